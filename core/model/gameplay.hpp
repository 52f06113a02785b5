// Gameplay of a project: item and quest definitions, the inventory, and the inventory and quest
// actions that screens carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "core/json/schema.hpp"

namespace sorvel::model {

// Describes a kind of item, not how many a player holds; no count is kept here. Gameplay actions
// refer to it by id, so changing an id means changing the actions and quests that name it.
struct ItemDefinition {
    std::string id;
    std::string name;
    std::string description;
    // Id of an image asset.
    std::optional<std::string> icon;
    // The zero is just the value in memory before anything is set; the schema entry is not marked
    // defaulted, so a document has to give the number.
    std::uint32_t max_stack = 0;
    bool operator==(const ItemDefinition&) const = default;
};

// The inventory's size in slots. Both fields are required wherever an inventory is written.
struct InventoryConfig {
    // Both members start at 0 here, not at the project defaults. An InventoryConfig built on its
    // own has 0 slots with 0 unlocked; the 28 and 7 come from the initialiser in Gameplay.
    std::uint32_t capacity = 0;
    std::uint32_t unlocked = 0;
    bool operator==(const InventoryConfig&) const = default;
};

// The item link is optional: a quest without one holds no value, which is not the same as an empty
// id.
struct QuestDefinition {
    std::string id;
    std::string title;
    std::string description;
    std::string giver;
    std::uint32_t target = 0;
    // Id of an item definition.
    std::optional<std::string> item;
    bool operator==(const QuestDefinition&) const = default;
};

// Every field is required when read; a value-initialised Gameplay is the gameplay of a project
// without one: no items, no quests and 7 of 28 slots unlocked.
struct Gameplay {
    std::vector<ItemDefinition> items;
    std::vector<QuestDefinition> quests;
    // is_default_gameplay repeats the numbers 28 and 7, so change both places together. With no
    // items or quests, 28 and 7 count as default, but 28 and 8 do not. If only this initialiser
    // changed, a value-initialised Gameplay would no longer be recognised as default.
    InventoryConfig inventory{.capacity = 28, .unlocked = 7};
    bool operator==(const Gameplay&) const = default;
};

// Items and quests are named by their ids.
namespace gameplay_action {
// The first alternative of GameplayAction, so a default-constructed action is a Give with an empty
// item id, an amount of 0 and partial off.
struct Give {
    std::string item;
    std::uint32_t amount = 0;
    // Only Give has this switch; Take has no counterpart, so the two actions cannot share one
    // field table.
    bool partial = false;
    bool operator==(const Give&) const = default;
};
struct Take {
    std::string item;
    std::uint32_t amount = 0;
    bool operator==(const Take&) const = default;
};
struct Unlock {
    std::uint32_t slots = 0;
    bool operator==(const Unlock&) const = default;
};
// Has no members, so it is listed with unit in the GameplayAction schema and needs no body schema.
struct Sort {
    bool operator==(const Sort&) const = default;
};
struct StartQuest {
    // QuestOnlyBody takes a pointer to this member by name, in CompleteQuest as well, so renaming
    // it means changing the shared template and both structs.
    std::string quest;
    bool operator==(const StartQuest&) const = default;
};
struct AdvanceQuest {
    std::string quest;
    std::uint32_t amount = 0;
    bool operator==(const AdvanceQuest&) const = default;
};
struct CompleteQuest {
    std::string quest;
    bool operator==(const CompleteQuest&) const = default;
};
}  // namespace gameplay_action

// One inventory or quest action.
using GameplayAction =
    std::variant<gameplay_action::Give, gameplay_action::Take, gameplay_action::Unlock,
                 gameplay_action::Sort, gameplay_action::StartQuest, gameplay_action::AdvanceQuest,
                 gameplay_action::CompleteQuest>;

}  // namespace sorvel::model

namespace sorvel::json {

// Only icon is marked optional, matching its std::optional member. The strings are the keys used
// in documents, so renaming a C++ member leaves the format alone, while changing a string does
// not.
template <>
struct Schema<model::ItemDefinition> {
    static constexpr std::string_view name = "ItemDefinition";
    static constexpr auto fields = std::tuple{
        field("id", &model::ItemDefinition::id),
        field("name", &model::ItemDefinition::name),
        field("description", &model::ItemDefinition::description),
        field("icon", &model::ItemDefinition::icon, optional),
        field("max_stack", &model::ItemDefinition::max_stack),
    };
};

// Neither entry is marked defaulted, so a written inventory gives both numbers; a missing one is
// not filled in with 28 or 7.
template <>
struct Schema<model::InventoryConfig> {
    static constexpr std::string_view name = "InventoryConfig";
    static constexpr auto fields = std::tuple{
        field("capacity", &model::InventoryConfig::capacity),
        field("unlocked", &model::InventoryConfig::unlocked),
    };
};

template <>
struct Schema<model::QuestDefinition> {
    static constexpr std::string_view name = "QuestDefinition";
    static constexpr auto fields = std::tuple{
        field("id", &model::QuestDefinition::id),
        field("title", &model::QuestDefinition::title),
        field("description", &model::QuestDefinition::description),
        field("giver", &model::QuestDefinition::giver),
        field("target", &model::QuestDefinition::target),
        field("item", &model::QuestDefinition::item, optional),
    };
};

// These entries are required once a gameplay section exists. Leaving out the whole section is
// handled one level up, where Project marks its gameplay field defaulted and omit_default.
template <>
struct Schema<model::Gameplay> {
    static constexpr std::string_view name = "Gameplay";
    static constexpr auto fields = std::tuple{
        field("items", &model::Gameplay::items),
        field("quests", &model::Gameplay::quests),
        field("inventory", &model::Gameplay::inventory),
    };
};

template <>
struct Schema<model::gameplay_action::Give> {
    static constexpr std::string_view name = "GameplayAction::Give";
    // Marks a body used inside GameplayAction through struct_variant; the schemas of standalone
    // records such as ItemDefinition do not set it.
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("item", &model::gameplay_action::Give::item),
        field("amount", &model::gameplay_action::Give::amount),
        field("partial", &model::gameplay_action::Give::partial),
    };
};

template <>
struct Schema<model::gameplay_action::Take> {
    static constexpr std::string_view name = "GameplayAction::Take";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("item", &model::gameplay_action::Take::item),
        field("amount", &model::gameplay_action::Take::amount),
    };
};

template <>
struct Schema<model::gameplay_action::Unlock> {
    static constexpr std::string_view name = "GameplayAction::Unlock";
    static constexpr bool variant_body = true;
    static constexpr auto fields =
        std::tuple{field("slots", &model::gameplay_action::Unlock::slots)};
};

// Starting and completing a quest name only the quest.
template <class Action>
struct QuestOnlyBody {
    static constexpr bool variant_body = true;
    // For StartQuest this resolves to &StartQuest::quest and for CompleteQuest to
    // &CompleteQuest::quest. AdvanceQuest also has an amount, so it keeps its own table instead of
    // deriving from this template.
    static constexpr auto fields = std::tuple{field("quest", &Action::quest)};
};
template <>
struct Schema<model::gameplay_action::StartQuest>
    : QuestOnlyBody<model::gameplay_action::StartQuest> {
    static constexpr std::string_view name = "GameplayAction::StartQuest";
};
template <>
struct Schema<model::gameplay_action::CompleteQuest>
    : QuestOnlyBody<model::gameplay_action::CompleteQuest> {
    static constexpr std::string_view name = "GameplayAction::CompleteQuest";
};

template <>
struct Schema<model::gameplay_action::AdvanceQuest> {
    static constexpr std::string_view name = "GameplayAction::AdvanceQuest";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("quest", &model::gameplay_action::AdvanceQuest::quest),
        field("amount", &model::gameplay_action::AdvanceQuest::amount),
    };
};

// Lists the actions in the order of the GameplayAction variant. A new action needs a struct, an
// alternative in the variant, a body schema if it has members, and an entry here; one without
// members uses unit, as Sort does.
template <>
struct Schema<model::GameplayAction> {
    static constexpr std::string_view name = "GameplayAction";
    static constexpr auto variants = std::tuple{
        struct_variant<model::gameplay_action::Give>("Give"),
        struct_variant<model::gameplay_action::Take>("Take"),
        struct_variant<model::gameplay_action::Unlock>("Unlock"),
        unit<model::gameplay_action::Sort>("Sort"),
        struct_variant<model::gameplay_action::StartQuest>("StartQuest"),
        struct_variant<model::gameplay_action::AdvanceQuest>("AdvanceQuest"),
        struct_variant<model::gameplay_action::CompleteQuest>("CompleteQuest"),
    };
};

}  // namespace sorvel::json
