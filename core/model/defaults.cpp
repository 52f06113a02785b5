// Whether a project's optional sections equal their defaults (writers leave such sections out).
#include "core/model/defaults.hpp"

namespace sorvel::model {

bool is_default_gameplay(const Gameplay& gameplay) {
    return gameplay.items.empty() && gameplay.quests.empty() && gameplay.inventory.capacity == 28 &&
           gameplay.inventory.unlocked == 7;
}

bool is_default_motion_library(const MotionLibrary& motion) {
    return motion.clips.empty() && motion.transitions.empty() && !motion.default_transition &&
           motion.overrides.empty() && motion.scene_objects.empty() && motion.preload_scenes == 2 &&
           motion.preload_budget_mb == 128;
}

}  // namespace sorvel::model
