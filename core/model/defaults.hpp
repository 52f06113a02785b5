// Whether a project's gameplay or motion library is the default one, which the manifest leaves out.
#pragma once

#include "core/model/gameplay.hpp"
#include "core/model/motion.hpp"

namespace sorvel::model {

// No items, no quests, and an inventory of 28 slots with 7 unlocked.
bool is_default_gameplay(const Gameplay& gameplay);

// No clips, transitions, default transition, overrides or scene-object animators; 2 scenes
// preloaded within 128 megabytes.
bool is_default_motion_library(const MotionLibrary& library);

}  // namespace sorvel::model
