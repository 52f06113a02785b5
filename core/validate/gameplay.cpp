// Gameplay checks: inventory budgets, item and quest definitions, and single gameplay actions.
#include <algorithm>

#include "core/text/unicode.hpp"
#include "core/validate/checks.hpp"

namespace sorvel::validate {
namespace {

// Definition ids seen so far, shared by items and quests.
using DefinitionIds = IdSet;

// Not blank, and at most `max_bytes` bytes untrimmed.
bool valid_title(std::string_view text, std::size_t max_bytes) {
    // The size is measured on the text as given, so surrounding spaces count towards the limit.
    return !text::is_blank(text) && text.size() <= max_bytes;
}

bool valid_item(const model::ItemDefinition& item, DefinitionIds& ids, const ProjectIndex& index) {
    // Runs before the `&&` chain so that the id is recorded even when the name or stack size
    // fails. Inside the chain after a failed test it would be skipped, and a later duplicate would
    // go unnoticed.
    const bool new_id = record_new_identifier(ids, item.id);
    return new_id && valid_title(item.name, 256) && item.description.size() <= 16384 &&
           item.max_stack >= 1 && item.max_stack <= 9999 &&
           (!item.icon || index.has_asset(*item.icon, model::AssetKind::image));
}

bool valid_quest(const model::QuestDefinition& quest, DefinitionIds& ids,
                 const ProjectIndex& index) {
    const bool new_id = record_new_identifier(ids, quest.id);
    // `giver` may be empty, and an unset `item` passes. A set one needs just an item with that id
    // in the index, even if that item fails its own check.
    return new_id && valid_title(quest.title, 256) && quest.description.size() <= 16384 &&
           quest.giver.size() <= 256 && quest.target >= 1 && quest.target <= 1'000'000 &&
           (!quest.item || index.has_item(*quest.item));
}

}  // namespace

void check_gameplay(const ProjectIndex& index, Messages& messages) {
    const model::Gameplay& gameplay = index.project().gameplay;
    const auto& inventory = gameplay.inventory;
    // One message covers all of these limits, however many are broken. `unlocked` may be 0 or
    // equal to `capacity`: 20 of 20 passes, 21 of 20 fails.
    if (inventory.capacity < 1 || inventory.capacity > 512 ||
        inventory.unlocked > inventory.capacity || gameplay.items.size() > 4096 ||
        gameplay.quests.size() > 4096)
        messages.emplace_back("Invalid gameplay inventory/definition budgets");

    // One set serves both loops, so a quest that reuses an item's id is reported as an invalid
    // quest, because items are recorded first.
    DefinitionIds ids;
    for (const auto& item : gameplay.items) {
        if (!valid_item(item, ids, index)) messages.push_back("Invalid item '" + item.name + "'");
    }
    for (const auto& quest : gameplay.quests) {
        if (!valid_quest(quest, ids, index))
            messages.push_back("Invalid quest '" + quest.title + "'");
    }
}

Messages validate_gameplay(const model::Project& project) {
    Messages messages;
    check_gameplay(ProjectIndex(project), messages);
    return messages;
}

// Takes the definitions without a whole project, so it scans the lists instead of building an
// index. An amount problem is returned before a missing id: giving 0 of an unknown item reports
// the amount.
std::optional<std::string> validate_gameplay_actions(const model::GameplayAction& action,
                                                     const model::Gameplay& gameplay) {
    return gameplay_action_problem(
        action,
        [&](std::string_view id) {
            return std::ranges::any_of(gameplay.items, [&](const auto& i) { return i.id == id; });
        },
        [&](std::string_view id) {
            return std::ranges::any_of(gameplay.quests, [&](const auto& q) { return q.id == id; });
        });
}

}  // namespace sorvel::validate
