// Checking a whole project against the rules and limits of the project model. Every check is a
// pure function of the in-memory project: no file access, no state kept between calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/model/gameplay.hpp"
#include "core/model/project.hpp"
#include "core/validate/rules.hpp"

namespace sorvel::validate {

// Problems found, in the order the checks ran; empty when everything passed.
using Messages = std::vector<std::string>;

// Every problem of the project, in a fixed order: gameplay, then canvas and media (beginning with
// the motion library), typed story values and numeric stats, characters, version, id, title, story
// path, world, shared ids, fonts, asset paths, scene objects, dialogue panel, and last the screens
// and their controls. Never stops at the first problem.
[[nodiscard]] Messages validate_project(const model::Project& project);

// Ids seen so far by check_project_id. The set refers to the texts it was given: they must outlive
// it.
using IdSet = std::unordered_set<std::string_view>;

// Appends "Invalid ID: <id>" when `id` is not an identifier, then records it (even when invalid)
// and appends "Duplicate project ID: <id>" when it was recorded before.
void check_project_id(Messages& messages, IdSet& ids, std::string_view id);

// The motion library, the role screens, the autosave interval, the converted videos, the sprites
// and, for every custom screen, its canvas scaler, video budget and the structure and components
// of its nodes. Messages name screens, nodes and sprites by their name.
[[nodiscard]] Messages validate_canvas(const model::Project& project);

// The inventory budgets and the item and quest definitions.
[[nodiscard]] Messages validate_gameplay(const model::Project& project);

// The first problem of one inventory or quest action against the gameplay's definitions, or none.
[[nodiscard]] std::optional<std::string> validate_gameplay_actions(
    const model::GameplayAction& action, const model::Gameplay& gameplay);

// The motion library's budgets, clips, transitions, their references and the scene animators.
[[nodiscard]] Messages validate_motion_library(const model::Project& project);

}  // namespace sorvel::validate
