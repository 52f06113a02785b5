// What a screen node does, as the checks see it: its effective kind, its action, interactivity.
#include "core/validate/node_behaviour.hpp"

#include <variant>

namespace sorvel::validate {
namespace {

namespace kind = model::ui_kind;
namespace component = model::ui_component;

// The first Video component's end action, or null.
const model::UiAction* video_end_action(const model::UiNode& node) {
    for (const auto& c : node.components) {
        const auto* video = std::get_if<component::Video>(&c);
        if (video != nullptr && video->on_end) return &*video->on_end;
    }
    return nullptr;
}

}  // namespace

const model::UiKind& effective_kind(const model::UiNode& node) {
    for (const auto& c : node.components) {
        if (const auto* control = std::get_if<component::Control>(&c)) return control->kind;
    }
    return node.kind;
}

const model::UiAction* node_action(const model::UiNode& node) {
    const model::UiKind& kind = effective_kind(node);
    if (const auto* button = std::get_if<kind::Button>(&kind)) return &button->action;
    if (const auto* hotspot = std::get_if<kind::Hotspot>(&kind)) return &hotspot->action;
    return video_end_action(node);
}

bool is_interactive(const model::UiNode& node) {
    const model::UiKind& kind = effective_kind(node);
    return std::holds_alternative<kind::Button>(kind) ||
           std::holds_alternative<kind::Hotspot>(kind) || video_end_action(node) != nullptr;
}

}  // namespace sorvel::validate
