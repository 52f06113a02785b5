// What a screen node does, as the checks see it: its effective kind, its action and whether it is
// interactive. Internal to the validator.
#pragma once

#include "core/model/screens.hpp"

namespace sorvel::validate {

// The kind held by the node's first Control component, or the node's own kind when it has none.
const model::UiKind& effective_kind(const model::UiNode& node);

// For an effective Button or Hotspot its action; otherwise the `on_end` of the first Video
// component that has one; otherwise null.
const model::UiAction* node_action(const model::UiNode& node);

// An effective Button or Hotspot, or a node with a Video component whose `on_end` is set.
bool is_interactive(const model::UiNode& node);

}  // namespace sorvel::validate
