// The validator's checks over a prebuilt project index, shared by its translation units. Internal
// to the validator: callers use validate.hpp.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/model/project.hpp"
#include "core/validate/project_index.hpp"
#include "core/validate/validate.hpp"

namespace sorvel::validate {

// Each appends its messages, in its own fixed order.
void check_gameplay(const ProjectIndex& index, Messages& messages);
void check_motion_library(const ProjectIndex& index, Messages& messages);
void check_canvas(const ProjectIndex& index, Messages& messages);
void check_story_values(const model::Project& project, Messages& messages);
void check_screens(const ProjectIndex& index, Messages& messages);

// True when `id` is an identifier not in `ids`; such an id is recorded, whatever else its record
// holds. An id that is not an identifier is not recorded.
bool record_new_identifier(IdSet& ids, std::string_view id);

// A story value bound by a control: valid story text, under a name that a typed story value of the
// same kind (Text or Bool) is declared with.
bool valid_value_binding(const std::map<std::string, model::StoryValue>& declared,
                         const std::string& name, const model::StoryValue& value);

// The first problem of a gameplay action; `has_item` and `has_quest` answer whether a definition
// with that id exists.
template <class HasItem, class HasQuest>
[[nodiscard]] std::optional<std::string> gameplay_action_problem(
    const model::GameplayAction& action, HasItem has_item, HasQuest has_quest);

// Keyframes of a clip or an Animation component: `duration` finite in [0.01, 3600], 1 to 128
// keys at strictly increasing times, each within [0, duration] with finite position and rotation,
// scale in (0, 100] and opacity in [0, 1]; `reveal` in [0, 1] too when `check_reveal`.
bool valid_keyframes(float duration, const std::vector<model::AnimationKey>& keys,
                     bool check_reveal);

// An animator's clip exists, `speed` is finite in [0.01, 20] and `delay` in [0, 3600].
bool valid_animator(const model::AnimatorBinding& binding, const ProjectIndex& index);

// Whether a component of `node` passes its own rule, and the component kind's display name.
bool component_passes(const model::UiComponent& component, const model::UiNode& node,
                      const ProjectIndex& index);
std::string_view component_label(const model::UiComponent& component);

// --- template definition ---

template <class HasItem, class HasQuest>
std::optional<std::string> gameplay_action_problem(const model::GameplayAction& action,
                                                   HasItem has_item, HasQuest has_quest) {
    namespace act = model::gameplay_action;
    std::optional<std::uint32_t> amount;
    if (const auto* give = std::get_if<act::Give>(&action)) amount = give->amount;
    if (const auto* take = std::get_if<act::Take>(&action)) amount = take->amount;
    if (const auto* unlock = std::get_if<act::Unlock>(&action)) amount = unlock->slots;
    if (const auto* advance = std::get_if<act::AdvanceQuest>(&action)) amount = advance->amount;
    if (amount && (*amount < 1 || *amount > 1'000'000))
        return "Gameplay amount must be between 1 and 1000000";

    const std::string* item = nullptr;
    if (const auto* give = std::get_if<act::Give>(&action)) item = &give->item;
    if (const auto* take = std::get_if<act::Take>(&action)) item = &take->item;
    if (item && !has_item(*item)) return "Missing item '" + *item + "'";

    const std::string* quest = nullptr;
    if (const auto* start = std::get_if<act::StartQuest>(&action)) quest = &start->quest;
    if (const auto* advance = std::get_if<act::AdvanceQuest>(&action)) quest = &advance->quest;
    if (const auto* complete = std::get_if<act::CompleteQuest>(&action)) quest = &complete->quest;
    if (quest && !has_quest(*quest)) return "Missing quest '" + *quest + "'";
    return std::nullopt;
}

}  // namespace sorvel::validate
