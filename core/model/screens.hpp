// Custom game screens: canvas settings, the nodes (controls) of a screen and their layout boxes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json/schema.hpp"
#include "core/model/components.hpp"
#include "core/model/controls.hpp"
#include "core/model/story_values.hpp"

namespace sorvel::model {

// The layout box of a node.
struct RectTransform {
    std::array<float, 2> anchor_min{};
    std::array<float, 2> anchor_max{};
    std::array<float, 2> pivot{};
    std::array<float, 2> position{};
    std::array<float, 2> size{};
    std::array<float, 2> scale{};
    float rotation = 0.0F;
    bool operator==(const RectTransform&) const = default;
};

// The canvas scaler settings of a screen.
struct CanvasSettings {
    std::array<float, 2> reference{};  // reference resolution: width, height
    float match_size = 0.0F;
    bool operator==(const CanvasSettings&) const = default;
};

// One node (control) of a screen. Nodes form a tree through `parent`, the id of another node of
// the same screen; reading resolves no reference.
struct UiNode {
    std::string id;
    std::string name;
    std::array<float, 4> rect{};  // x, y, width, height as fractions of the screen
    std::array<std::uint8_t, 4> color{};
    float text_size = 0.0F;
    UiKind kind;
    std::vector<Condition> visible_when;
    std::vector<Condition> requires_;  // JSON `requires`: conditions for a click
    std::vector<StatEffect> effects;   // applied on a click
    std::optional<std::string> parent;
    std::optional<RectTransform> transform;
    std::vector<UiComponent> components;
    bool operator==(const UiNode&) const = default;
};

// One custom game screen.
struct GameScreen {
    std::string id;
    std::string name;
    std::array<std::uint8_t, 4> background{};
    std::vector<UiNode> nodes;
    std::optional<CanvasSettings> canvas;
    bool operator==(const GameScreen&) const = default;
};

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::RectTransform> {
    using T = model::RectTransform;
    static constexpr std::string_view name = "RectTransform";
    static constexpr auto fields = std::tuple{
        field("anchor_min", &T::anchor_min),
        field("anchor_max", &T::anchor_max),
        field("pivot", &T::pivot),
        field("position", &T::position),
        field("size", &T::size),
        field("scale", &T::scale),
        field("rotation", &T::rotation),
    };
};
template <>
struct Schema<model::CanvasSettings> {
    using T = model::CanvasSettings;
    static constexpr std::string_view name = "CanvasSettings";
    static constexpr auto fields = std::tuple{
        field("reference", &T::reference),
        field("match_size", &T::match_size),
    };
};
template <>
struct Schema<model::UiNode> {
    using T = model::UiNode;
    static constexpr std::string_view name = "UiNode";
    static constexpr auto fields = std::tuple{
        field("id", &T::id),
        field("name", &T::name),
        field("rect", &T::rect),
        field("color", &T::color),
        field("text_size", &T::text_size),
        field("kind", &T::kind),
        field("visible_when", &T::visible_when, defaulted),
        field("requires", &T::requires_, defaulted),
        field("effects", &T::effects, defaulted),
        field("parent", &T::parent, defaulted, omit_default),
        field("transform", &T::transform, defaulted, omit_default),
        field("components", &T::components, defaulted, omit_default),
    };
};
template <>
struct Schema<model::GameScreen> {
    using T = model::GameScreen;
    static constexpr std::string_view name = "GameScreen";
    static constexpr auto fields = std::tuple{
        field("id", &T::id),
        field("name", &T::name),
        field("background", &T::background),
        field("nodes", &T::nodes),
        field("canvas", &T::canvas, defaulted, omit_default),
    };
};

}  // namespace sorvel::json
