// Small projects for the validator's tests, built in code: a minimal valid project, the pieces
// that tests add to it, and a table runner comparing the exact messages.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/project.hpp"
#include "core/validate/validate.hpp"

namespace sorvel::test {

using validate::Messages;

inline constexpr float nan = std::numeric_limits<float>::quiet_NaN();
inline constexpr float inf = std::numeric_limits<float>::infinity();

// Valid with nothing in it: version 1, an id, a title, a safe story path, one time slot and a
// dialogue panel within the stage.
inline model::Project minimal_project() {
    model::Project project;
    project.format_version = 1;
    project.id = "novel";
    project.title = "Novel";
    project.story = "story/main.sorvel";
    project.entry = "start";
    project.world.slots = {"morning"};
    project.dialogue_ui.rect = {0.05f, 0.7f, 0.9f, 0.25f};
    project.dialogue_ui.text_size = 22.0f;
    return project;
}

inline model::Asset asset(std::string id, model::AssetKind kind, std::string path = {}) {
    if (path.empty()) path = "assets/" + id;
    return model::Asset{.id = id, .name = id, .path = std::move(path), .kind = kind};
}

inline model::Character character(std::string id, std::string name,
                                  std::optional<std::string> setup_screen = std::nullopt,
                                  bool player = false) {
    model::Character c;
    c.id = std::move(id);
    c.name = std::move(name);
    if (player || setup_screen) c.player = model::PlayerCharacter{std::move(setup_screen)};
    return c;
}

inline model::ItemDefinition item(std::string id, std::string name) {
    model::ItemDefinition i;
    i.id = std::move(id);
    i.name = std::move(name);
    i.max_stack = 1;
    return i;
}

inline model::QuestDefinition quest(std::string id, std::string title) {
    model::QuestDefinition q;
    q.id = std::move(id);
    q.title = std::move(title);
    q.target = 1;
    return q;
}

inline model::SceneObject object(std::string id, std::array<float, 4> rect = {0, 0, 1, 1},
                                 std::optional<std::string> asset = std::nullopt) {
    model::SceneObject o;
    o.id = std::move(id);
    o.rect = rect;
    o.asset = std::move(asset);
    return o;
}

inline model::Scene scene(std::string id, std::vector<model::SceneObject> objects = {}) {
    model::Scene s;
    s.id = std::move(id);
    s.objects = std::move(objects);
    return s;
}

inline model::Activity activity(std::string id, std::map<std::string, std::int64_t> requires_ = {},
                                std::map<std::string, std::int64_t> effects = {}) {
    model::Activity a;
    a.id = std::move(id);
    a.requires_ = std::move(requires_);
    a.effects = std::move(effects);
    return a;
}

inline model::Location location(std::string id, std::vector<model::Activity> activities = {}) {
    model::Location l;
    l.id = std::move(id);
    l.activities = std::move(activities);
    return l;
}

// A sprite over the whole of an image asset of `width` x `height` pixels.
inline model::Sprite sprite(std::string id, std::string asset, std::uint32_t width = 8,
                            std::uint32_t height = 8) {
    model::Sprite s;
    s.name = "Sprite " + id;
    s.id = std::move(id);
    s.asset = std::move(asset);
    s.rect = {0, 0, width, height};
    s.pivot = {0.5f, 0.5f};
    return s;
}

// A layout box that passes every check.
inline model::RectTransform valid_transform() {
    return model::RectTransform{.anchor_min = {0, 0},
                                .anchor_max = {1, 1},
                                .pivot = {0.5f, 0.5f},
                                .position = {0, 0},
                                .size = {100, 40},
                                .scale = {1, 1},
                                .rotation = 0};
}

// A node that passes every check: an Entity with valid bounds, text size and layout box. Its
// name is its id in capitals so that messages show which of the two they use.
inline model::UiNode entity_node(std::string id, std::vector<model::UiComponent> components = {}) {
    model::UiNode node;
    node.name = "N:" + id;
    node.id = std::move(id);
    node.rect = {0.1f, 0.1f, 0.5f, 0.2f};
    node.text_size = 18.0f;
    node.kind = model::ui_kind::Entity{};
    node.transform = valid_transform();
    node.components = std::move(components);
    return node;
}

// A legacy node of the given kind, without components or layout box.
inline model::UiNode legacy_node(std::string id, model::UiKind kind) {
    model::UiNode node = entity_node(std::move(id));
    node.kind = std::move(kind);
    node.transform.reset();
    return node;
}

// A Video component without asset whose end does `on_end`, when set.
inline model::UiComponent video(std::optional<model::UiAction> on_end = std::nullopt) {
    model::ui_component::Video v;
    v.on_end = std::move(on_end);
    return v;
}

inline model::GameScreen screen(std::string id, std::vector<model::UiNode> nodes = {}) {
    model::GameScreen s;
    s.name = "S:" + id;
    s.id = std::move(id);
    s.nodes = std::move(nodes);
    return s;
}

inline model::MotionClip clip(std::string id, bool looping = false) {
    model::MotionClip c;
    c.id = std::move(id);
    c.duration = 1.0f;
    c.looping = looping;
    c.keys = {model::AnimationKey{
        .reveal = 1, .time = 0, .position = {0, 0}, .scale = {1, 1}, .rotation = 0, .opacity = 1}};
    return c;
}

// One row of a table: a change to the minimal project and the exact messages it must yield.
struct ProjectCase {
    std::string_view label;
    void (*change)(model::Project&);
    std::vector<std::string> messages;
};

inline void expect_messages(std::span<const ProjectCase> cases) {
    for (const auto& c : cases) {
        model::Project project = minimal_project();
        c.change(project);
        EXPECT_EQ(validate::validate_project(project), c.messages) << c.label;
    }
}

}  // namespace sorvel::test
