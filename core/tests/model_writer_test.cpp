// The records and enumerations of a project's cast, world, gameplay, motion and controls written
// as JSON, byte for byte: key order, keys left out, null for absent values, enumeration shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/model/cast.hpp"
#include "core/model/controls.hpp"
#include "core/model/defaults.hpp"
#include "core/model/gameplay.hpp"
#include "core/model/motion.hpp"
#include "core/model/story_values.hpp"
#include "core/model/world.hpp"
#include "core/tests/writer_checks.hpp"

namespace sorvel::test {
namespace {

using namespace model;

// Each row pairs a label and the written text with the exact text expected. The indented layout
// steps by two spaces and puts each array element on its own line, but empty maps stay {} on one
// line. Changing a space, a line break or the key order would fail a row.
TEST(ModelWriter, SamplesInBothLayouts) {
    const Activity coffee{
        "buy-coffee", "Buy a coffee", 1, {{"coins", 2}}, {{"coins", -2}, {"energy", 1}}};
    // These floats have no exact binary form, yet 0.045F must be written as 0.045. Widening it to
    // double and printing every digit needed for that would give a longer number. A whole float
    // keeps its fraction, so 24 becomes 24.0, while colour channels are integers and have none.
    const DialogueUi panel{{0.045F, 0.7F, 0.91F, 0.25F}, {17, 23, 31, 242}, 24.0F, {149, 205, 191}};
    // The value is held as StatEffect and not as the bare Add, and the expected text carries the
    // variant's name as an outer key.
    const StatEffect add = stat_effect::Add{"coins", 1};
    const StoryValue evening = story_value::Text{"Evening"};
    expect_texts({
        {"activity indented", write(coffee, indented), R"({
  "id": "buy-coffee",
  "name": "Buy a coffee",
  "time_cost": 1,
  "requires": {
    "coins": 2
  },
  "effects": {
    "coins": -2,
    "energy": 1
  }
})"},
        {"activity compact", write(coffee, compact),
         R"({"id":"buy-coffee","name":"Buy a coffee","time_cost":1,"requires":{"coins":2},"effects":{"coins":-2,"energy":1}})"},
        {"activity with empty maps", write(Activity{"a", "", 0, {}, {}}, indented),
         "{\n  \"id\": \"a\",\n  \"name\": \"\",\n  \"time_cost\": 0,\n  \"requires\": {},\n  "
         "\"effects\": {}\n}"},
        {"dialogue panel indented", write(panel, indented), R"({
  "rect": [
    0.045,
    0.7,
    0.91,
    0.25
  ],
  "panel_color": [
    17,
    23,
    31,
    242
  ],
  "text_size": 24.0,
  "accent": [
    149,
    205,
    191
  ]
})"},
        {"dialogue panel compact", write(panel, compact),
         R"({"rect":[0.045,0.7,0.91,0.25],"panel_color":[17,23,31,242],"text_size":24.0,"accent":[149,205,191]})"},
        {"stat effect indented", write(add, indented),
         "{\n  \"Add\": {\n    \"variable\": \"coins\",\n    \"value\": 1\n  }\n}"},
        {"stat effect compact", write(add, compact), R"({"Add":{"variable":"coins","value":1}})"},
        {"story value indented", write(evening, indented), "{\n  \"Text\": \"Evening\"\n}"},
        {"story value compact", write(evening, compact), R"({"Text":"Evening"})"},
        {"story value bool", write(StoryValue{story_value::Bool{true}}, compact),
         R"({"Bool":true})"},
    });
}

// Absent values are written in two ways. A character without a player leaves the key out, and so
// does a player without a setup screen, but a scene object without an asset and typography without
// a font write null. Moving a field from one way to the other changes the saved text.
TEST(ModelWriter, CastRecords) {
    Character plain{"mia", "Mia", {1, 2, 3}, std::nullopt};
    Character player = plain;
    // The player is now present but has nothing set, which must be written as "player":{} so that
    // it stays distinct from a character with no player at all.
    player.player = PlayerCharacter{};
    Character with_setup = plain;
    with_setup.player = PlayerCharacter{"setup"};
    // The rectangle mixes whole numbers and a fraction; since its members are floats, 0 and 1 are
    // written as 0.0 and 1.0.
    const SceneObject object{"door", "Door", {0, 0.5F, 1, 1}, {1, 2, 3, 4}, std::nullopt, true};
    expect_texts({
        {"no player", write(plain, compact), R"({"id":"mia","name":"Mia","color":[1,2,3]})"},
        {"player without setup screen", write(player, compact),
         R"({"id":"mia","name":"Mia","color":[1,2,3],"player":{}})"},
        {"player without setup screen, indented", write(player, indented),
         "{\n  \"id\": \"mia\",\n  \"name\": \"Mia\",\n  \"color\": [\n    1,\n    2,\n    3\n  ],"
         "\n  \"player\": {}\n}"},
        {"player with setup screen", write(with_setup, compact),
         R"({"id":"mia","name":"Mia","color":[1,2,3],"player":{"setup_screen":"setup"}})"},
        {"scene object without asset", write(object, compact),
         R"({"id":"door","name":"Door","rect":[0.0,0.5,1.0,1.0],"color":[1,2,3,4],"asset":null,"visible":true})"},
        {"asset kinds in lower case",
         write(Asset{"f", "F", "fonts/f.ttf", AssetKind::font}, compact),
         R"({"id":"f","name":"F","path":"fonts/f.ttf","kind":"font"})"},
        {"typography without font", write(Typography{std::nullopt, {"a"}}, compact),
         R"({"font":null,"fallbacks":["a"]})"},
        {"typography without fallbacks", write(Typography{"b", {}}, indented),
         "{\n  \"font\": \"b\",\n  \"fallbacks\": []\n}"},
        {"save settings", write(SaveSettings{}, compact),
         R"({"autosave":true,"interval_seconds":60})"},
    });
}

// Reveal is the one key field left out when it holds its default of 1.0; otherwise it is written
// ahead of time. Position, scale, rotation and opacity are written even when they are zero.
TEST(ModelWriter, MotionRecords) {
    AnimationKey key;
    key.time = 0.5F;
    AnimationKey half = key;
    half.reveal = 0.5F;
    // JSON has no form for a value that is not a number, so null takes its place. Such a value
    // compares unequal to 1.0, so the key is written and not left out.
    AnimationKey not_a_number = key;
    not_a_number.reveal = std::nanf("");
    // Only the budget differs from the default of 128. The library is still written in full, with
    // empty lists and maps and a null default transition.
    MotionLibrary budget;
    budget.preload_budget_mb = 256;
    MotionLibrary full;
    full.clips = {MotionClip{"c", "C", 1.5F, true, false, Easing::OutBack, {key}}};
    full.transitions = {TransitionPreset{"t", "T", "c", "c", TransitionMask::Up, {0, 0, 0, 255}}};
    full.default_transition = "t";
    // The overrides are given with "screen:b" first but are written with "scene:a" first, because
    // the keys come out sorted; "e" sorts before "r" at the third place where the names part.
    full.overrides = {{"screen:b", "t"}, {"scene:a", "t"}};
    full.scene_objects = {{"a/door", {AnimatorBinding{"c", AnimatorTrigger::Hover, 1, 0}}}};
    expect_texts({
        {"reveal 1.0 left out", write(key, compact),
         R"({"time":0.5,"position":[0.0,0.0],"scale":[0.0,0.0],"rotation":0.0,"opacity":0.0})"},
        {"reveal first", write(half, compact),
         R"({"reveal":0.5,"time":0.5,"position":[0.0,0.0],"scale":[0.0,0.0],"rotation":0.0,"opacity":0.0})"},
        {"reveal not a number", write(not_a_number, compact),
         R"({"reveal":null,"time":0.5,"position":[0.0,0.0],"scale":[0.0,0.0],"rotation":0.0,"opacity":0.0})"},
        {"library differing only in budget", write(budget, compact),
         R"({"clips":[],"transitions":[],"default_transition":null,"overrides":{},)"
         R"("scene_objects":{},"preload_scenes":2,"preload_budget_mb":256})"},
        {"full library", write(full, compact),
         R"({"clips":[{"id":"c","name":"C","duration":1.5,"looping":true,"ping_pong":false,)"
         R"("easing":"OutBack","keys":[{"time":0.5,"position":[0.0,0.0],"scale":[0.0,0.0],)"
         R"("rotation":0.0,"opacity":0.0}]}],"transitions":[{"id":"t","name":"T","incoming":"c",)"
         R"("outgoing":"c","mask":"Up","background":[0,0,0,255]}],"default_transition":"t",)"
         R"("overrides":{"scene:a":"t","screen:b":"t"},"scene_objects":{"a/door":[{"clip":"c",)"
         R"("trigger":"Hover","speed":1.0,"delay":0.0}]},"preload_scenes":2,)"
         R"("preload_budget_mb":128})"},
    });
    // One changed number is enough to make a library no longer default, even when it has no clips
    // or transitions. The check therefore has to cover every setting and not just whether the
    // lists are empty.
    EXPECT_TRUE(is_default_motion_library(MotionLibrary{}));
    EXPECT_FALSE(is_default_motion_library(budget));
    // An empty string is the passing result. The clip's key holds the default reveal, which is
    // left out of the text, so getting an equal library back depends on the reader supplying 1.0
    // again.
    EXPECT_EQ(round_trip_fault(full), "");
}

// Items are written before quests although the quests are assigned first here: the order comes
// from the record. The inventory is not touched and is still written, with its defaults of 28 and
// 7. An absent icon and an absent quest item are both written as null.
TEST(ModelWriter, GameplayRecords) {
    Gameplay gameplay;
    gameplay.quests = {QuestDefinition{"q", "Q", "", "mia", 3, std::nullopt}};
    gameplay.items = {ItemDefinition{"i", "I", "d", std::nullopt, 5}};
    // Sort carries no data and is written as the bare string "Sort", while the actions with fields
    // become objects with one key. A list may hold both shapes side by side.
    const std::vector<GameplayAction> actions{
        gameplay_action::Give{"i", 2, true}, gameplay_action::Sort{},
        gameplay_action::AdvanceQuest{"q", 1}, gameplay_action::Unlock{4}};
    expect_texts({
        {"gameplay", write(gameplay, compact),
         R"({"items":[{"id":"i","name":"I","description":"d","icon":null,"max_stack":5}],)"
         R"("quests":[{"id":"q","title":"Q","description":"","giver":"mia","target":3,)"
         R"("item":null}],"inventory":{"capacity":28,"unlocked":7}})"},
        {"actions", write(actions, compact),
         R"([{"Give":{"item":"i","amount":2,"partial":true}},"Sort",)"
         R"({"AdvanceQuest":{"quest":"q","amount":1}},{"Unlock":{"slots":4}}])"},
        {"unit variant indented",
         write(std::vector<GameplayAction>(actions.begin(), actions.begin() + 2), indented),
         R"([
  {
    "Give": {
      "item": "i",
      "amount": 2,
      "partial": true
    }
  },
  "Sort"
])"},
    });
    EXPECT_TRUE(is_default_gameplay(Gameplay{}));
    EXPECT_FALSE(is_default_gameplay(gameplay));
    // The capacity is one below the default of 28 and both lists stay empty, so this fails if the
    // default check looks only at items and quests.
    Gameplay smaller;
    smaller.inventory.capacity = 27;
    EXPECT_FALSE(is_default_gameplay(smaller));
    EXPECT_EQ(round_trip_fault(gameplay), "");
}

// Three shapes occur here. A variant without data is a bare name, one with named fields wraps an
// object, and one with a single unnamed value wraps that value directly, as in {"Jump":"start"}.
// Image has a field, so even without an asset it is written as an object holding null and not as a
// bare name.
TEST(ModelWriter, ControlKindsAndActions) {
    const UiKind button = ui_kind::Button{"Go", ui_action::Jump{"start"}};
    // Enumerations nest: the outer action gives the key "Host", and the host action inside follows
    // the same rules. Quit has no data and becomes a string, while OpenUrl becomes another object
    // around its text.
    const UiAction quit = ui_action::Host{host_action::Quit{}};
    const UiAction url = ui_action::Host{host_action::OpenUrl{"https://example.com"}};
    // The limit is the largest unsigned 64-bit number, 2 to the power of 64 minus 1. It is too big
    // for a signed 64-bit integer and would lose digits as a double, so it shows that the number
    // is written as an unsigned integer.
    const UiKind input = ui_kind::TextInput{"Name", "name", "Type", 18446744073709551615U, true};
    // Mood is listed before brave but written after it, since the map sorts its keys. An empty
    // Bool holds false and is written out as such, not left out.
    ValueOption option{"Calm",
                       {{"mood", story_value::Text{"calm"}}, {"brave", story_value::Bool{}}}};
    const UiKind select = ui_kind::Select{"Mood", {option, ValueOption{"None", {}}}};
    expect_texts({
        {"entity", write(UiKind{ui_kind::Entity{}}, compact), R"("Entity")"},
        {"image without asset", write(UiKind{ui_kind::Image{}}, compact),
         R"({"Image":{"asset":null}})"},
        {"button jump", write(button, compact),
         R"({"Button":{"label":"Go","action":{"Jump":"start"}}})"},
        {"button jump indented", write(button, indented), R"({
  "Button": {
    "label": "Go",
    "action": {
      "Jump": "start"
    }
  }
})"},
        {"host quit", write(quit, compact), R"({"Host":"Quit"})"},
        {"host open url", write(url, compact), R"({"Host":{"OpenUrl":"https://example.com"}})"},
        {"host open url indented", write(url, indented),
         "{\n  \"Host\": {\n    \"OpenUrl\": \"https://example.com\"\n  }\n}"},
        {"continue", write(UiAction{ui_action::Continue{}}, compact), R"("Continue")"},
        {"text input", write(input, compact),
         R"({"TextInput":{"label":"Name","variable":"name","placeholder":"Type",)"
         R"("max_chars":18446744073709551615,"required":true}})"},
        {"select", write(select, compact),
         R"({"Select":{"label":"Mood","options":[{"label":"Calm","values":{"brave":{"Bool":false},)"
         R"("mood":{"Text":"calm"}}},{"label":"None","values":{}}]}})"},
    });
    // Toggle appears only in this loop, so its exact text is not pinned above. The text input
    // takes its 64-bit limit through the same check, which needs the reader to accept the full
    // unsigned range as well.
    for (const auto& value : {button, input, select, UiKind{ui_kind::Toggle{"T", "v"}}}) {
        EXPECT_EQ(round_trip_fault(value), "");
    }
    EXPECT_EQ(round_trip_fault(url), "");
}

}  // namespace
}  // namespace sorvel::test
