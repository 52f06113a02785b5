// Motion library checks: budgets, clips, transitions, their references and scene animators.
#include <cmath>

#include "core/validate/checks.hpp"

namespace sorvel::validate {
namespace {

// The id is recorded first, so a clip with bad keys still claims its id against later clips and
// transitions.
bool valid_clip(const model::MotionClip& clip, IdSet& ids) {
    const bool new_id = record_new_identifier(ids, clip.id);
    return new_id && clip.name.size() <= 512 &&
           valid_keyframes(clip.duration, clip.keys, /*check_reveal=*/true);
}

// The clip exists and plays once.
bool non_looping_clip(std::string_view id, const ProjectIndex& index) {
    // A null result means that no clip has this id, so it is tested before `looping` is read. If
    // several clips share the id, the first one decides.
    const model::MotionClip* clip = index.clip(id);
    return clip != nullptr && !clip->looping;
}

bool valid_transition(const model::TransitionPreset& transition, IdSet& ids,
                      const ProjectIndex& index) {
    const bool new_id = record_new_identifier(ids, transition.id);
    return new_id && non_looping_clip(transition.incoming, index) &&
           non_looping_clip(transition.outgoing, index);
}

// "scene:" + a scene's id or "screen:" + a screen's id.
bool valid_override_target(std::string_view key, const ProjectIndex& index) {
    constexpr std::string_view scene = "scene:";
    constexpr std::string_view screen = "screen:";
    if (key.starts_with(scene)) return index.has_scene(key.substr(scene.size()));
    if (key.starts_with(screen)) return index.has_screen(key.substr(screen.size()));
    return false;
}

}  // namespace

bool valid_keyframes(float duration, const std::vector<model::AnimationKey>& keys,
                     bool check_reveal) {
    // Comes before the loop because key times are measured against `duration`, which must be
    // finite by then.
    if (!finite_in(duration, 0.01f, 3600.0f) || keys.empty() || keys.size() > 128) return false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const model::AnimationKey& key = keys[i];
        // Written as a negated `>` so that a NaN time fails too. Equal times also fail: 0, 0.5,
        // 0.5 is rejected at the third key.
        if (i > 0 && !(key.time > keys[i - 1].time)) return false;
        // The first key need not be at 0 nor the last at `duration`. Position and rotation have no
        // range, just the demand to be finite.
        if (!finite_in(key.time, 0.0f, duration) || !std::isfinite(key.position[0]) ||
            !std::isfinite(key.position[1]) || !finite_scale(key.scale[0]) ||
            !finite_scale(key.scale[1]) || !std::isfinite(key.rotation) ||
            !finite_in(key.opacity, 0.0f, 1.0f))
            return false;
        if (check_reveal && !finite_in(key.reveal, 0.0f, 1.0f)) return false;
    }
    return true;
}

// Used for both scene bindings and Animator components. It doesn't look at the trigger, which
// check_motion_library tests itself for scenes.
bool valid_animator(const model::AnimatorBinding& binding, const ProjectIndex& index) {
    return index.clip(binding.clip) != nullptr && finite_in(binding.speed, 0.01f, 20.0f) &&
           finite_in(binding.delay, 0.0f, 3600.0f);
}

void check_motion_library(const ProjectIndex& index, Messages& messages) {
    const model::Project& project = index.project();
    const model::MotionLibrary& motion = project.motion;
    // The transition count, clip count and preload settings share one message. Preloading 0 scenes
    // is allowed, but the budget must still lie between 16 and 512.
    if (motion.clips.size() > 4096 || motion.transitions.size() > 256 ||
        motion.preload_scenes > 4 || motion.preload_budget_mb < 16 ||
        motion.preload_budget_mb > 512)
        messages.emplace_back("Motion library exceeds its clip/transition/preload limits");

    // Clips and transitions share this set, so a transition with the id of a clip is invalid.
    // Clips go first and keep the id.
    IdSet ids;
    for (const auto& clip : motion.clips) {
        if (!valid_clip(clip, ids)) messages.push_back("Invalid animation clip '" + clip.id + "'");
    }
    for (const auto& transition : motion.transitions) {
        if (!valid_transition(transition, ids, index)) {
            messages.push_back("Invalid transition '" + transition.id +
                               "' (use non-looping clips)");
        }
    }

    if (motion.default_transition && !index.has_transition(*motion.default_transition))
        messages.push_back("Missing transition '" + *motion.default_transition + "'");
    // The overrides are walked twice so that all missing transitions are reported before any
    // missing target. One entry can cause both messages.
    for (const auto& [target, transition] : motion.overrides) {
        if (!index.has_transition(transition))
            messages.push_back("Missing transition '" + transition + "'");
    }
    for (const auto& [target, transition] : motion.overrides) {
        if (!valid_override_target(target, index))
            messages.push_back("Missing transition target '" + target + "'");
    }

    for (const auto& [key, bindings] : motion.scene_objects) {
        // A missing target doesn't end the work on this entry: its bindings are still counted and
        // checked, so one key can yield several messages.
        if (!index.has_scene_object(key))
            messages.push_back("Missing animator target '" + key + "'");
        if (bindings.size() > 16) messages.emplace_back("Too many scene animator bindings");
        for (const auto& binding : bindings) {
            // Scene animators must use the Enter trigger, a limit that the Animator component rule
            // doesn't have. Each failing binding adds its own message with the same key.
            if (!valid_animator(binding, index) || binding.trigger != model::AnimatorTrigger::Enter)
                messages.push_back("Invalid scene animator '" + key + "'");
        }
    }
}

// Builds an index for this one check. The temporary index lasts until the call returns, and the
// messages hold their own text.
Messages validate_motion_library(const model::Project& project) {
    Messages messages;
    check_motion_library(ProjectIndex(project), messages);
    return messages;
}

}  // namespace sorvel::validate
