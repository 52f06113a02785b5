// Reading gameplay: items, quests, the inventory and gameplay actions.
#include <gtest/gtest.h>

#include "core/model/gameplay.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;

// Fixes the values of a default-constructed `Gameplay`, which the reading test below also compares
// against: a capacity of 28 with 7 slots unlocked. Changing these defaults breaks both tests.
TEST(ModelGameplay, DefaultHoldsTheStarterInventory) {
    const Gameplay gameplay{};
    EXPECT_TRUE(gameplay.items.empty());
    EXPECT_TRUE(gameplay.quests.empty());
    EXPECT_EQ(gameplay.inventory, (InventoryConfig{28, 7}));
}

// Checks that the object and array forms agree, down to nested records. The array order is items,
// quests, inventory, which is also the order of the initialisers in `full`.
TEST(ModelGameplay, ReadsGameplay) {
    const Gameplay full{
        {{"key", "Key", "Opens doors", "icon-key", 1}},
        {{"find", "Find it", "Look around", "Mara", 3, std::nullopt}},
        {10, 2},
    };
    // The first two inputs spell out the default values in full, since a default is not filled in
    // for a missing part. The last one lists its keys in reverse order, adds an unknown `extra`
    // key that must be skipped, and mixes the forms: the quest and inventory are arrays while the
    // item is an object.
    const ReadCase<Gameplay> cases[] = {
        {R"({"items":[],"quests":[],"inventory":{"capacity":28,"unlocked":7}})", Gameplay{}},
        {R"([[],[],[28,7]])", Gameplay{}},
        {R"({"inventory":[10,2],"extra":{"a":[1]},
            "quests":[["find","Find it","Look around","Mara",3,null]],
            "items":[{"id":"key","name":"Key","description":"Opens doors","icon":"icon-key",
                      "max_stack":1}]})",
         full},
    };
    test::expect_read<Gameplay>(cases);
}

// The defaults of `Gameplay` do not make its fields optional: an empty object is refused at
// `items`, the first field, and null is not read as a default value.
TEST(ModelGameplay, RefusesGameplay) {
    // An error inside a nested record keeps its position in the whole document. With only
    // `capacity` given, the missing `unlocked` is reported at column 50, the brace closing the
    // inventory, and not at the outer brace after it.
    const RefusedCase cases[] = {
        {R"({"items":[],"quests":[]})", "missing field `inventory` at line 1 column 24"},
        {"{}", "missing field `items` at line 1 column 2"},
        {"[[],[]]",
         "invalid length 2, expected struct Gameplay with 3 elements at line 1 column 7"},
        {R"({"items":[],"quests":[],"inventory":{"capacity":5}})",
         "missing field `unlocked` at line 1 column 50"},
        {"null", "invalid type: null, expected struct Gameplay at line 1 column 4"},
    };
    test::expect_refused<Gameplay>(cases);
}

// Both numbers must be present although the type has defaults for them, so giving a capacity of 5
// never silently pairs it with the default 7.
TEST(ModelGameplay, RefusesIncompleteInventories) {
    // Arrays that are too short and too long fail differently. `[5]` ends early and is reported as
    // length 1 at its closing bracket. `[5,1,0]` already has its two values, so the third element
    // is trailing text, reported where it starts, at column 6. The value -1 is a well-formed
    // integer, hence "invalid value" and not "invalid type".
    const RefusedCase cases[] = {
        {R"({"capacity":5})", "missing field `unlocked` at line 1 column 14"},
        {R"({"unlocked":5})", "missing field `capacity` at line 1 column 14"},
        {"[5]",
         "invalid length 1, expected struct InventoryConfig with 2 elements at line 1 column 3"},
        {"[]",
         "invalid length 0, expected struct InventoryConfig with 2 elements at line 1 column 2"},
        {"3", "invalid type: integer `3`, expected struct InventoryConfig at line 1 column 1"},
        {"[5,-1]", "invalid value: integer `-1`, expected u32 at line 1 column 5"},
        {"[5,1,0]", "trailing characters at line 1 column 6"},
    };
    test::expect_refused<InventoryConfig>(cases);
}

// The icon is optional. In an object the key may be missing or null with the same result, but an
// array has to keep its place with null, because later elements are found by position.
TEST(ModelGameplay, ReadsItems) {
    const ItemDefinition plain{"key", "Key", "Opens", std::nullopt, 1};
    const ItemDefinition with_icon{"key", "Key", "Opens", "icon-key", 1};
    const ReadCase<ItemDefinition> cases[] = {
        {R"({"id":"key","name":"Key","description":"Opens","max_stack":1})", plain},
        {R"({"id":"key","name":"Key","description":"Opens","icon":null,"max_stack":1})", plain},
        {R"(["key","Key","Opens",null,1])", plain},
        {R"(["key","Key","Opens","icon-key",1])", with_icon},
        {R"({"max_stack":1,"icon":"icon-key","description":"Opens","name":"Key","id":"key"})",
         with_icon},
    };
    test::expect_read<ItemDefinition>(cases);
}

// Shows the cost of dropping a position and how repeats are found.
TEST(ModelGameplay, RefusesItems) {
    // In the first case the fourth element, null, is taken as the icon and the array then ends
    // without a stack size, giving length 4. In the second the icon was left out, so the stack
    // size 1 lands in its place and is refused as not being a string. A second `icon` counts as a
    // duplicate even though the first was null.
    const RefusedCase cases[] = {
        {R"(["key","Key","Opens",null])",
         "invalid length 4, expected struct ItemDefinition with 5 elements at line 1 column 26"},
        {R"(["key","Key","Opens",1])",
         "invalid type: integer `1`, expected a string at line 1 column 22"},
        {R"({"icon":null,"icon":"a"})", "duplicate field `icon` at line 1 column 19"},
        {R"({"id":"a","name":"b","description":"c"})",
         "missing field `max_stack` at line 1 column 39"},
    };
    test::expect_refused<ItemDefinition>(cases);
}

// The last field of a quest is optional in the same way as an item's icon: absent in the object
// form, null in the array form.
TEST(ModelGameplay, ReadsQuests) {
    const QuestDefinition plain{"q", "Q", "d", "g", 3, std::nullopt};
    // `reward` is not a name the reader knows, so its value `[1]` is skipped and the quest still
    // equals `plain`. If a field with that name were added, this case would have to change. The
    // array form has no names, so there the sixth value is read by position as "key".
    const ReadCase<QuestDefinition> cases[] = {
        {R"({"id":"q","title":"Q","description":"d","giver":"g","target":3})", plain},
        {R"({"id":"q","title":"Q","description":"d","giver":"g","target":3,"reward":[1]})", plain},
        {R"(["q","Q","d","g",3,null])", plain},
        {R"(["q","Q","d","g",3,"key"])", {"q", "Q", "d", "g", 3, "key"}},
    };
    test::expect_read<QuestDefinition>(cases);
}

// A number with a fraction is refused as a type error instead of being rounded, and a five-element
// array fails even though the missing sixth value could have been null.
TEST(ModelGameplay, RefusesQuests) {
    const RefusedCase cases[] = {
        {R"(["q","Q","d","g",3])",
         "invalid length 5, expected struct QuestDefinition with 6 elements at line 1 column 19"},
        {R"({"id":"q","title":"Q","description":"d","target":3})",
         "missing field `giver` at line 1 column 51"},
        {R"(["q","Q","d","g",1.5,null])",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 20"},
    };
    test::expect_refused<QuestDefinition>(cases);
}

// `Sort` has no content and the other actions are records. A record with one field still needs its
// brackets, as in `{"Unlock":[4]}`, unlike the `Jump` action of the interface, which takes a bare
// value.
TEST(ModelGameplay, ReadsActions) {
    const ReadCase<GameplayAction> cases[] = {
        {R"("Sort")", gameplay_action::Sort{}},
        {R"({"Sort": null})", gameplay_action::Sort{}},
        {R"({"Give":["key",2,true]})", gameplay_action::Give{"key", 2, true}},
        {R"({"Give":{"partial":false,"item":"key","amount":2}})",
         gameplay_action::Give{"key", 2, false}},
        {R"({"Take":{"item":"key","amount":1}})", gameplay_action::Take{"key", 1}},
        {R"({"Unlock":[4]})", gameplay_action::Unlock{4}},
        {R"({"StartQuest":{"quest":"q"}})", gameplay_action::StartQuest{"q"}},
        {R"({"AdvanceQuest":["q",1]})", gameplay_action::AdvanceQuest{"q", 1}},
        {R"({"CompleteQuest":["q"]})", gameplay_action::CompleteQuest{"q"}},
    };
    test::expect_read<GameplayAction>(cases);
}

// Covers content of the wrong shape, wrong names and broken tagging for gameplay actions.
TEST(ModelGameplay, RefusesActions) {
    // Errors in the content name the variant, such as `GameplayAction::Give`, while a wrong number
    // of keys gives "expected value". `{"Unlock":[1],"Sort":null}` is refused at column 13, the
    // end of the first value. An object cut off after its content is reported as running out of
    // text, with the column of the last character read.
    const RefusedCase cases[] = {
        {R"({"Sort":1})", "invalid type: integer `1`, expected unit at line 1 column 9"},
        {R"("Give")", "invalid type: unit variant, expected struct variant at line 1 column 6"},
        {R"({"Give":{"item":"key","amount":2}})", "missing field `partial` at line 1 column 33"},
        {R"({"Give":["key",2]})",
         "invalid length 2, expected struct variant GameplayAction::Give with 3 elements at line "
         "1 column 17"},
        {R"({"Unlock":{}})", "missing field `slots` at line 1 column 12"},
        {R"({"Unlock":[]})",
         "invalid length 0, expected struct variant GameplayAction::Unlock with 1 element at line "
         "1 column 12"},
        {R"({"give":{}})",
         "unknown variant `give`, expected one of `Give`, `Take`, `Unlock`, `Sort`, `StartQuest`, "
         "`AdvanceQuest`, `CompleteQuest` at line 1 column 7"},
        {R"({"Unlock":[1],"Sort":null})", "expected value at line 1 column 13"},
        {"{}", "expected value at line 1 column 2"},
        {"[]", "expected value at line 1 column 1"},
        {R"({"Take":{"item":"a","amount":-1}})",
         "invalid value: integer `-1`, expected u32 at line 1 column 31"},
        {R"({"Unlock"})", "expected `:` at line 1 column 10"},
        {R"({"Unlock":[1])", "EOF while parsing an object at line 1 column 13"},
        {R"({"StartQuest":"q"})",
         "invalid type: string \"q\", expected struct variant GameplayAction::StartQuest at line 1 "
         "column 17"},
    };
    test::expect_refused<GameplayAction>(cases);
}

// Lists of actions may mix both spellings, and an error in one element refuses the whole list.
TEST(ModelGameplay, ReadsActionLists) {
    using Actions = std::vector<GameplayAction>;
    EXPECT_EQ(json::parse_document<Actions>("[]"), Actions{});
    EXPECT_EQ(json::parse_document<Actions>(R"(["Sort",{"Unlock":[2]}])"),
              (Actions{gameplay_action::Sort{}, gameplay_action::Unlock{2}}));
    // The list reader adds no element index to the message, so the column is what locates the
    // element: two `"Sort"` entries with their commas end at column 15, the third element opens at
    // 16 and its value 2 stands at 24.
    EXPECT_EQ(test::reading_error<Actions>(R"(["Sort","Sort",{"Sort":2}])"),
              "invalid type: integer `2`, expected unit at line 1 column 24");
    // A bare `Give` on its own is reported at column 6, the end of the name. Inside a list the
    // error is placed at the closing bracket that follows it, here 22, one past the name's last
    // character at 21.
    EXPECT_EQ(test::reading_error<Actions>(R"(["Sort","Sort","Give"])"),
              "invalid type: unit variant, expected struct variant at line 1 column 22");
}

}  // namespace
}  // namespace sorvel::model
