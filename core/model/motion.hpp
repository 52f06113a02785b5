// The motion library of a project: animation clips and their keys, transitions between scenes and
// screens, animator bindings and the preload settings.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/json/schema.hpp"

namespace sorvel::model {

// The easing curve of a clip.
enum class Easing : std::uint8_t {
    Linear,
    Smooth,
    InQuad,
    OutQuad,
    InOutCubic,
    OutBack,
    OutBounce,
    Step
};

// The direction of a transition's mask; None is an ordinary direction, not an absent value.
enum class TransitionMask : std::uint8_t { None, Left, Right, Up, Down };

// What starts an animator's clip.
enum class AnimatorTrigger : std::uint8_t { Enter, Hover, Pressed };

// The state of the animated element at one time of a clip.
struct AnimationKey {
    float reveal = 1.0f;
    float time = 0.0f;
    std::array<float, 2> position{};
    std::array<float, 2> scale{};
    float rotation = 0.0f;
    float opacity = 0.0f;
    bool operator==(const AnimationKey&) const = default;
};

struct MotionClip {
    std::string id;
    std::string name;
    float duration = 0.0f;
    bool looping = false;
    bool ping_pong = false;
    Easing easing = Easing::Linear;
    std::vector<AnimationKey> keys;
    bool operator==(const MotionClip&) const = default;
};

// One clip that an element plays (named by the clip's id), with what starts it.
struct AnimatorBinding {
    std::string clip;
    AnimatorTrigger trigger = AnimatorTrigger::Enter;
    float speed = 1.0f;
    float delay = 0.0f;
    bool operator==(const AnimatorBinding&) const = default;
};

// A transition: the clips of its incoming and outgoing sides, by id, its mask and background.
struct TransitionPreset {
    std::string id;
    std::string name;
    std::string incoming;
    std::string outgoing;
    TransitionMask mask = TransitionMask::None;
    std::array<std::uint8_t, 4> background{};
    bool operator==(const TransitionPreset&) const = default;
};

// Every field has a default: a value-initialised library is the library of a project without one.
struct MotionLibrary {
    std::vector<MotionClip> clips;
    std::vector<TransitionPreset> transitions;
    std::optional<std::string> default_transition;
    // "scene:" + scene id or "screen:" + screen id, to a transition's id.
    std::map<std::string, std::string> overrides;
    // Scene id, "/" and object id, to the object's animators.
    std::map<std::string, std::vector<AnimatorBinding>> scene_objects;
    std::uint8_t preload_scenes = 2;
    std::uint32_t preload_budget_mb = 128;
    bool operator==(const MotionLibrary&) const = default;
};

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::Easing> {
    static constexpr std::string_view name = "Easing";
    static constexpr std::array<std::string_view, 8> names{
        "Linear", "Smooth", "InQuad", "OutQuad", "InOutCubic", "OutBack", "OutBounce", "Step"};
};

template <>
struct Schema<model::TransitionMask> {
    static constexpr std::string_view name = "TransitionMask";
    static constexpr std::array<std::string_view, 5> names{"None", "Left", "Right", "Up", "Down"};
};

template <>
struct Schema<model::AnimatorTrigger> {
    static constexpr std::string_view name = "AnimatorTrigger";
    static constexpr std::array<std::string_view, 3> names{"Enter", "Hover", "Pressed"};
};

template <>
struct Schema<model::AnimationKey> {
    static constexpr std::string_view name = "AnimationKey";
    static constexpr auto fields = std::tuple{
        field("reveal", &model::AnimationKey::reveal, defaulted, omit_default),
        field("time", &model::AnimationKey::time),
        field("position", &model::AnimationKey::position),
        field("scale", &model::AnimationKey::scale),
        field("rotation", &model::AnimationKey::rotation),
        field("opacity", &model::AnimationKey::opacity),
    };
};

template <>
struct Schema<model::MotionClip> {
    static constexpr std::string_view name = "MotionClip";
    static constexpr auto fields = std::tuple{
        field("id", &model::MotionClip::id),
        field("name", &model::MotionClip::name),
        field("duration", &model::MotionClip::duration),
        field("looping", &model::MotionClip::looping),
        field("ping_pong", &model::MotionClip::ping_pong),
        field("easing", &model::MotionClip::easing),
        field("keys", &model::MotionClip::keys),
    };
};

template <>
struct Schema<model::AnimatorBinding> {
    static constexpr std::string_view name = "AnimatorBinding";
    static constexpr auto fields = std::tuple{
        field("clip", &model::AnimatorBinding::clip),
        field("trigger", &model::AnimatorBinding::trigger, defaulted),
        field("speed", &model::AnimatorBinding::speed, defaulted),
        field("delay", &model::AnimatorBinding::delay, defaulted),
    };
};

template <>
struct Schema<model::TransitionPreset> {
    static constexpr std::string_view name = "TransitionPreset";
    static constexpr auto fields = std::tuple{
        field("id", &model::TransitionPreset::id),
        field("name", &model::TransitionPreset::name),
        field("incoming", &model::TransitionPreset::incoming),
        field("outgoing", &model::TransitionPreset::outgoing),
        field("mask", &model::TransitionPreset::mask),
        field("background", &model::TransitionPreset::background),
    };
};

template <>
struct Schema<model::MotionLibrary> {
    static constexpr std::string_view name = "MotionLibrary";
    static constexpr auto fields = std::tuple{
        field("clips", &model::MotionLibrary::clips, defaulted),
        field("transitions", &model::MotionLibrary::transitions, defaulted),
        field("default_transition", &model::MotionLibrary::default_transition, defaulted),
        field("overrides", &model::MotionLibrary::overrides, defaulted),
        field("scene_objects", &model::MotionLibrary::scene_objects, defaulted),
        field("preload_scenes", &model::MotionLibrary::preload_scenes, defaulted),
        field("preload_budget_mb", &model::MotionLibrary::preload_budget_mb, defaulted),
    };
};

}  // namespace sorvel::json
