// Whether a project's optional sections equal their defaults (writers leave such sections out).
#pragma once

#include "core/model/gameplay.hpp"
#include "core/model/motion.hpp"

namespace sorvel::model {

// No items, no quests, and an inventory of 28 slots with 7 unlocked.
bool is_default_gameplay(const Gameplay& gameplay);

// No clips, transitions, default transition, overrides or scene animators; 2 preloaded scenes and
// a 128 MB preload budget.
bool is_default_motion_library(const MotionLibrary& motion);

}  // namespace sorvel::model
