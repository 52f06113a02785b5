// Gameplay checks: inventory budgets, item and quest definitions, single actions, the default.
#include <gtest/gtest.h>

#include "core/model/defaults.hpp"
#include "core/tests/validate_fixtures.hpp"

namespace sorvel::test {
namespace {

using model::AssetKind;
namespace act = model::gameplay_action;

TEST(ValidateGameplay, DefaultGameplay) {
    model::Gameplay gameplay;
    EXPECT_TRUE(model::is_default_gameplay(gameplay));
    model::Project project = minimal_project();
    // A capacity of 27 is valid but not the default, which separates the two questions:
    // is_default_gameplay says no while the validator reports nothing.
    project.gameplay.inventory.capacity = 27;
    EXPECT_FALSE(model::is_default_gameplay(project.gameplay));
    EXPECT_EQ(validate::validate_gameplay(project), Messages{});
    // Back to the default first, so that the added quest alone makes the next check false.
    project.gameplay = {};
    project.gameplay.quests.push_back(quest("q", "Q"));
    EXPECT_FALSE(model::is_default_gameplay(project.gameplay));
}

TEST(ValidateGameplay, Budgets) {
    // The rows' lambdas can't capture this string, because ProjectCase stores a plain function
    // pointer. It is used only in the expected messages.
    const std::string budget = "Invalid gameplay inventory/definition budgets";
    const ProjectCase cases[] = {
        {"capacity 0",
         [](auto& p) { p.gameplay.inventory = {.capacity = 0, .unlocked = 0}; },
         {budget}},
        {"capacity 513",
         [](auto& p) { p.gameplay.inventory = {.capacity = 513, .unlocked = 0}; },
         {budget}},
        {"capacity 512, all unlocked",
         [](auto& p) { p.gameplay.inventory = {.capacity = 512, .unlocked = 512}; },
         {}},
        {"capacity 1", [](auto& p) { p.gameplay.inventory = {.capacity = 1, .unlocked = 0}; }, {}},
        {"more unlocked than slots",
         [](auto& p) { p.gameplay.inventory = {.capacity = 8, .unlocked = 9}; },
         {budget}},
        {"several faults, one message",
         [](auto& p) {
             // Three faults at once: no capacity, 9 unlocked out of 0, and 4097 quests. They share
             // one budget check and so give one message.
             p.gameplay.inventory = {.capacity = 0, .unlocked = 9};
             for (int i = 0; i < 4097; ++i)
                 p.gameplay.quests.push_back(quest("q" + std::to_string(i), "Q"));
         },
         {budget}},
        {"4096 items",
         [](auto& p) {
             // The ids are numbered because equal ones would add duplicate messages and spoil the
             // expected empty list.
             for (int i = 0; i < 4096; ++i)
                 p.gameplay.items.push_back(item("i" + std::to_string(i), "I"));
         },
         {}},
        {"4097 items",
         [](auto& p) {
             for (int i = 0; i < 4097; ++i)
                 p.gameplay.items.push_back(item("i" + std::to_string(i), "I"));
         },
         {budget}},
    };
    expect_messages(cases);
}

TEST(ValidateGameplay, Definitions) {
    const ProjectCase cases[] = {
        {"two items with one id",
         [](auto& p) {
             // The first item keeps the id and the second is reported, by its name. The message
             // about the duplicate project ID names the id and comes after the item messages.
             p.gameplay.items = {item("key", "Key"), item("key", "Spare key")};
         },
         {"Invalid item 'Spare key'", "Duplicate project ID: key"}},
        {"an invalid id is not recorded",
         [](auto& p) {
             // The space makes the id invalid, so both items fail. The project-wide ID messages
             // follow, and they still include the duplicate although the id itself is invalid.
             p.gameplay.items = {item("a b", "First"), item("a b", "Second")};
         },
         {"Invalid item 'First'", "Invalid item 'Second'", "Invalid ID: a b", "Invalid ID: a b",
          "Duplicate project ID: a b"}},
        {"an invalid item still records its id",
         [](auto& p) {
             // The empty name fails the item, yet its id still counts as taken, so the otherwise
             // valid quest fails as well. Items and quests therefore share one set of ids.
             p.gameplay.items = {item("key", "")};
             p.gameplay.quests = {quest("key", "Find it")};
         },
         {"Invalid item ''", "Invalid quest 'Find it'", "Duplicate project ID: key"}},
        {"name of 256 bytes",
         [](auto& p) { p.gameplay.items = {item("a", std::string(256, 'n'))}; },
         {}},
        {"name of 257 bytes",
         [](auto& p) { p.gameplay.items = {item("a", std::string(257, 'n'))}; },
         {"Invalid item '" + std::string(257, 'n') + "'"}},
        {"name of 129 two-byte characters counts bytes",
         [](auto& p) {
             std::string name;
             // Each pass appends two bytes, so 129 characters make 258 bytes, over the limit of
             // 256. A check that counted characters would accept the name.
             for (int i = 0; i < 129; ++i) name += "\xC3\xA9";
             p.gameplay.items = {item("a", name)};
         },
         {"Invalid item '" +
          [] {
              // Built a second time because the lambda that changes the project can't share a
              // local variable with this one. Both loops must stay equal for the message to match.
              std::string name;
              for (int i = 0; i < 129; ++i) name += "\xC3\xA9";
              return name;
          }() +
          "'"}},
        {"name of spaces",
         [](auto& p) { p.gameplay.items = {item("a", "   ")}; },
         {"Invalid item '   '"}},
        {"stack limits",
         [](auto& p) {
             p.gameplay.items = {item("a", "A"), item("b", "B"), item("c", "C")};
             // 9999 is the largest stack accepted; the next two items lie just above the range and
             // just below it.
             p.gameplay.items[0].max_stack = 9999;
             p.gameplay.items[1].max_stack = 10000;
             p.gameplay.items[2].max_stack = 0;
         },
         {"Invalid item 'B'", "Invalid item 'C'"}},
        {"descriptions",
         [](auto& p) {
             p.gameplay.items = {item("a", "A"), item("b", "B")};
             p.gameplay.items[0].description = std::string(16384, 'd');
             p.gameplay.items[1].description = std::string(16385, 'd');
         },
         {"Invalid item 'B'"}},
        {"icons",
         [](auto& p) {
             // The font exists as an asset, so item B fails because of its kind, while item C
             // fails because nothing has the id "none".
             p.assets = {asset("pic", AssetKind::image), asset("serif", AssetKind::font)};
             p.gameplay.items = {item("a", "A"), item("b", "B"), item("c", "C")};
             p.gameplay.items[0].icon = "pic";
             p.gameplay.items[1].icon = "serif";
             p.gameplay.items[2].icon = "none";
         },
         {"Invalid item 'B'", "Invalid item 'C'"}},
        {"quest targets",
         [](auto& p) {
             p.gameplay.quests = {quest("a", "A"), quest("b", "B"), quest("c", "C")};
             p.gameplay.quests[0].target = 1000000;
             p.gameplay.quests[1].target = 1000001;
             p.gameplay.quests[2].target = 0;
         },
         {"Invalid quest 'B'", "Invalid quest 'C'"}},
        {"quest texts",
         [](auto& p) {
             // Quest B's title is one three-byte character, far below any length limit, and is
             // still rejected, as the name made of spaces was.
             p.gameplay.quests = {quest("a", "A"), quest("b", "\xE2\x80\x83"), quest("c", "C"),
                                  quest("d", "D")};
             p.gameplay.quests[0].giver = std::string(256, 'g');
             // One byte over the giver's limit, which quest A meets exactly with 256.
             p.gameplay.quests[2].giver = std::string(257, 'g');
             p.gameplay.quests[3].description = std::string(16385, 'd');
         },
         {"Invalid quest '\xE2\x80\x83'", "Invalid quest 'C'", "Invalid quest 'D'"}},
        {"quest items name items, not quests",
         [](auto& p) {
             p.gameplay.items = {item("key", "Key")};
             p.gameplay.quests = {quest("a", "A"), quest("b", "B")};
             p.gameplay.quests[0].item = "key";
             // "a" is a valid id in this project but belongs to a quest, so the item lookup must
             // not find it.
             p.gameplay.quests[1].item = "a";
         },
         {"Invalid quest 'B'"}},
    };
    expect_messages(cases);
}

TEST(ValidateGameplay, SingleActions) {
    model::Gameplay gameplay;
    // The item and the quest have different ids, so that taking "hunt" or starting "key" shows
    // each lookup staying within its own kind.
    gameplay.items = {item("key", "Key")};
    gameplay.quests = {quest("hunt", "Hunt")};
    const std::string amount = "Gameplay amount must be between 1 and 1000000";
    struct Case {
        model::GameplayAction action;
        // Empty when the action is valid; otherwise the one problem that must be returned.
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {act::Sort{}, std::nullopt},
        {act::Unlock{.slots = 0}, amount},
        {act::Unlock{.slots = 1000000}, std::nullopt},
        {act::Unlock{.slots = 1000001}, amount},
        {act::Give{.item = "key", .amount = 5, .partial = false}, std::nullopt},
        {act::Give{.item = "gem", .amount = 5, .partial = true}, "Missing item 'gem'"},
        {act::Give{.item = "gem", .amount = 0, .partial = true}, amount},
        {act::Take{.item = "hunt", .amount = 1}, "Missing item 'hunt'"},
        {act::StartQuest{.quest = "hunt"}, std::nullopt},
        {act::StartQuest{.quest = "key"}, "Missing quest 'key'"},
        {act::AdvanceQuest{.quest = "none", .amount = 0}, amount},
        {act::AdvanceQuest{.quest = "none", .amount = 2}, "Missing quest 'none'"},
        {act::CompleteQuest{.quest = ""}, "Missing quest ''"},
    };
    // At most one problem comes back, so the order of the checks shows: giving 0 of the missing
    // "gem" reports the amount, and only with a valid amount such as 5 is the missing item named.
    for (const auto& c : cases)
        EXPECT_EQ(validate::validate_gameplay_actions(c.action, gameplay), c.problem);
}

}  // namespace
}  // namespace sorvel::test
