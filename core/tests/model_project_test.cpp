// Reading whole project manifests and interrupted-save journals through the document entries.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/model/project.hpp"

namespace sorvel::model {
namespace {

// A document built at run time and the exact error it gives through the document entry.
struct BuiltCase {
    // The text is owned because some cases are put together at run time, and a view would outlive
    // the temporary it pointed into. The expected errors are string literals, so views are enough
    // for them.
    std::string text;
    std::string_view error;
};

// Entry is a template parameter because the tests pass two functions with different result types,
// parse_project_json and parse_pending_save_json. The helper needs a call on a string, a test for
// success and error(). A mismatch is a non-fatal EXPECT, so the cases after it still run.
template <class Entry>
void expect_entry_errors(Entry entry, std::span<const BuiltCase> cases) {
    for (const auto& c : cases) {
        auto result = entry(c.text);
        // error() may be read only when the result holds no value, so an accepted document is
        // turned into the marker "(accepted)". It equals none of the expected messages, so the
        // case then fails, and the document is printed to show which table entry it was.
        EXPECT_EQ(result ? std::string("(accepted)") : result.error(), c.error) << c.text;
    }
}

// Like the built-in starter: only the required members, on several lines.
constexpr std::string_view starter_like = R"({
  "format_version": 1,
  "id": "first-light",
  "title": "First Light",
  "story": "story/main.sorvel",
  "entry": "start",
  "characters": [
    {"id": "mira", "name": "Mira", "color": [149, 205, 191]}
  ],
  "scenes": [
    {
      "id": "courtyard",
      "name": "The courtyard",
      "background": [33, 46, 57],
      "objects": [
        {"id": "courtyard-horizon", "name": "Horizon", "rect": [0.0, 0.54, 1.0, 0.46],
         "color": [45, 67, 68, 255], "asset": null, "visible": true}
      ]
    }
  ],
  "assets": [],
  "dialogue_ui": {"rect": [0.045, 0.7, 0.91, 0.25], "panel_color": [17, 23, 31, 242],
                  "text_size": 24.0, "accent": [149, 205, 191]},
  "world": {
    "slots": ["Morning", "Afternoon", "Evening", "Night"],
    "locations": [
      {"id": "campus", "name": "Campus", "description": "A quiet courtyard and a fresh start.",
       "activities": [{"id": "study", "name": "Study in the library", "time_cost": 1,
                       "requires": {}, "effects": {"knowledge": 1}}]}
    ]
  }
}
)";

// The text leaves out motion, gameplay, typography, screens, saving and other members, so the
// second half of the checks pins down what the reader fills in. Changing a default in the model
// means changing it here as well.
TEST(ModelProject, StarterManifestReadsWithEveryDefault) {
    auto project = parse_project_json(starter_like);
    // ASSERT stops the test here on failure, because each check below dereferences the result,
    // which is undefined when it holds an error.
    ASSERT_TRUE(project) << project.error();
    EXPECT_EQ(project->format_version, 1U);
    EXPECT_EQ(project->id, "first-light");
    EXPECT_EQ(project->title, "First Light");
    EXPECT_EQ(project->story, "story/main.sorvel");
    EXPECT_EQ(project->entry, "start");
    ASSERT_EQ(project->characters.size(), 1U);
    // The parentheses around the expected value are needed: the macro splits its arguments at
    // commas, and braces do not protect them as parentheses do. The same holds for the other
    // bracketed values in these tests.
    EXPECT_EQ(project->characters[0].color, (std::array<std::uint8_t, 3>{149, 205, 191}));
    ASSERT_EQ(project->scenes.size(), 1U);
    ASSERT_EQ(project->scenes[0].objects.size(), 1U);
    EXPECT_TRUE(project->assets.empty());
    EXPECT_EQ(project->dialogue_ui.text_size, 24.0F);
    EXPECT_EQ(project->world.slots.size(), 4U);
    ASSERT_EQ(project->world.locations.size(), 1U);
    EXPECT_EQ(project->world.locations[0].activities[0].effects.at("knowledge"), 1);

    // The defaults of every member the manifest leaves out, spelled out.
    EXPECT_TRUE(project->motion.clips.empty());
    EXPECT_TRUE(project->motion.transitions.empty());
    EXPECT_EQ(project->motion.default_transition, std::nullopt);
    EXPECT_TRUE(project->motion.overrides.empty());
    EXPECT_TRUE(project->motion.scene_objects.empty());
    // Defaults apply per member and not just per block: the full manifest below sets
    // preload_scenes to 4 inside motion and still gets the budget of 128.
    EXPECT_EQ(project->motion.preload_scenes, 2);
    EXPECT_EQ(project->motion.preload_budget_mb, 128U);
    EXPECT_TRUE(project->gameplay.items.empty());
    EXPECT_TRUE(project->gameplay.quests.empty());
    // The array documents further down write the inventory out as [28, 7], capacity before
    // unlocked. They compare equal to an object manifest without gameplay because that pair
    // matches these two defaults.
    EXPECT_EQ(project->gameplay.inventory.capacity, 28U);
    EXPECT_EQ(project->gameplay.inventory.unlocked, 7U);
    EXPECT_EQ(project->typography.font, std::nullopt);
    EXPECT_TRUE(project->typography.fallbacks.empty());
    EXPECT_TRUE(project->screens.empty());
    EXPECT_TRUE(project->values.empty());
    EXPECT_TRUE(project->sprites.empty());
    EXPECT_TRUE(project->clips.empty());
    // The list holds pointers so that the optionals are not copied; a failure inside the loop does
    // not say which of the six was set.
    for (const auto* screen :
         {&project->main_menu, &project->dialogue_screen, &project->save_screen,
          &project->load_screen, &project->settings_screen, &project->history_screen}) {
        EXPECT_EQ(*screen, std::nullopt);
    }
    EXPECT_TRUE(project->saving.autosave);
    EXPECT_EQ(project->saving.interval_seconds, 60U);
    EXPECT_EQ(project->player_toolbar, std::nullopt);
}

constexpr std::string_view full_manifest = R"({
  "format_version": 1,
  "id": "night-train",
  "title": "Night Train",
  "story": "story/main.sorvel",
  "entry": "platform",
  "characters": [["ren", "Ren", [10, 20, 30], {"setup_screen": "setup"}]],
  "scenes": [],
  "assets": [{"id": "menu-bg", "name": "Menu", "path": "assets/menu.png", "kind": "image"}],
  "dialogue_ui": [[0, 0.7, 1, 0.3], [0, 0, 0, 200], 22, [255, 200, 0]],
  "world": [[], []],
  "motion": {"preload_scenes": 4},
  "gameplay": {"items": [], "quests": [], "inventory": {"capacity": 10, "unlocked": 10}},
  "values": {"name": {"Text": "Ren"}, "brave": {"Bool": true}},
  "sprites": [{"id": "btn", "name": "Button", "asset": "menu-bg", "rect": [0, 0, 64, 32],
               "border": [4, 4, 4, 4], "pivot": [0.5, 0.5]}],
  "clips": [],
  "main_menu": "title",
  "settings_screen": null,
  "saving": {"interval_seconds": 300},
  "player_toolbar": false,
  "screens": [
    {
      "id": "title",
      "name": "Title screen",
      "background": [8, 8, 16, 255],
      "canvas": {"reference": [1920, 1080], "match_size": 0.5},
      "nodes": [
        {
          "id": "root", "name": "Root", "rect": [0, 0, 1, 1], "color": [0, 0, 0, 0],
          "text_size": 16, "kind": "Entity",
          "components": [
            {"Image": {"asset": "menu-bg", "mode": "Fill", "tint": [255, 255, 255, 255]}},
            {"SaveSlots": {"style": {"columns": 4}}}
          ]
        },
        {
          "id": "start", "name": "Start", "rect": [0.4, 0.6, 0.2, 0.08],
          "color": [255, 255, 255, 255], "text_size": 28,
          "kind": {"Button": {"label": "Start", "action": {"Jump": "platform"}}},
          "parent": "root",
          "visible_when": [{"variable": "chapter", "comparator": ">=", "value": 1}],
          "effects": [{"Set": {"variable": "chapter", "value": 1}}]
        }
      ]
    }
  ]
}
)";

TEST(ModelProject, FullManifestReadsIntoTheRightValues) {
    auto project = parse_project_json(full_manifest);
    ASSERT_TRUE(project) << project.error();
    EXPECT_EQ(project->id, "night-train");
    ASSERT_EQ(project->characters.size(), 1U);
    // The fourth element of the character array fills player; without this check the next line
    // could dereference an empty value.
    ASSERT_TRUE(project->characters[0].player);
    EXPECT_EQ(project->characters[0].player->setup_screen, "setup");
    EXPECT_EQ(project->dialogue_ui.accent, (std::array<std::uint8_t, 3>{255, 200, 0}));
    EXPECT_EQ(project->motion.preload_scenes, 4);
    EXPECT_EQ(project->motion.preload_budget_mb, 128U);
    EXPECT_EQ(project->gameplay.inventory.capacity, 10U);
    // Each story value is an object whose single key names its type, as in {"Text": "Ren"}. The
    // text gives name before brave, but a std::map is ordered by key, so the order in the manifest
    // has no effect on the comparison.
    EXPECT_EQ(project->values,
              (std::map<std::string, StoryValue>{{"brave", story_value::Bool{true}},
                                                 {"name", story_value::Text{"Ren"}}}));
    ASSERT_EQ(project->sprites.size(), 1U);
    EXPECT_EQ(project->sprites[0].rect, (std::array<std::uint32_t, 4>{0, 0, 64, 32}));
    EXPECT_EQ(project->main_menu, "title");
    // An explicit null gives the same empty optional as leaving the member out.
    EXPECT_EQ(project->settings_screen, std::nullopt);
    // The saving block holds just interval_seconds, so autosave keeps its default while the
    // interval changes from 60 to 300.
    EXPECT_TRUE(project->saving.autosave);
    EXPECT_EQ(project->saving.interval_seconds, 300U);
    // An empty optional does not equal false, so this check also tells a toolbar switched off
    // apart from one that was not mentioned.
    EXPECT_EQ(project->player_toolbar, false);

    ASSERT_EQ(project->screens.size(), 1U);
    const GameScreen& screen = project->screens[0];
    EXPECT_EQ(screen.canvas, (CanvasSettings{{1920, 1080}, 0.5F}));
    ASSERT_EQ(screen.nodes.size(), 2U);
    const UiNode& root = screen.nodes[0];
    EXPECT_EQ(root.kind, UiKind{ui_kind::Entity{}});
    ASSERT_EQ(root.components.size(), 2U);
    // The nullopt entries stand for the Image members that the text leaves out. Brace
    // initialisation goes by declaration order, so a member added to or moved within Image changes
    // which value lands where.
    const UiComponent background{ui_component::Image{"menu-bg",
                                                     std::nullopt,
                                                     ImageMode::Fill,
                                                     {255, 255, 255, 255},
                                                     std::nullopt,
                                                     std::nullopt,
                                                     std::nullopt}};
    EXPECT_EQ(root.components[0], background);
    // Starting from a default style and changing one member shows that the other style members
    // keep their defaults when the text names just columns.
    SaveSlotStyle four_columns;
    four_columns.columns = 4;
    EXPECT_EQ(root.components[1], UiComponent{ui_component::SaveSlots{four_columns}});
    const UiNode& start = screen.nodes[1];
    // A kind that carries members is written as an object with one key, {"Button": {...}}, and the
    // action inside it has the same shape. A kind without members, like the root's "Entity", can
    // be a bare string.
    EXPECT_EQ(start.kind, UiKind{(ui_kind::Button{"Start", ui_action::Jump{"platform"}})});
    EXPECT_EQ(start.parent, "root");
    EXPECT_EQ(start.visible_when, (std::vector<Condition>{{"chapter", ">=", 1}}));
    // The member is called requires_ because requires is a keyword in C++20; this node has no such
    // conditions in the text, so the list stays empty.
    EXPECT_TRUE(start.requires_.empty());
    EXPECT_EQ(start.effects, (std::vector<StatEffect>{stat_effect::Set{"chapter", 1}}));
    EXPECT_TRUE(start.components.empty());
}

// Errors deep inside a screen of the manifest point at their own line and column.
TEST(ModelProject, PositionsErrorsInsideScreens) {
    // Each pair is a piece of full_manifest and its replacement. The search takes the first match,
    // so a piece must not also occur earlier: the root node's text size is 16, which keeps the 28
    // here unambiguous.
    const std::pair<std::string_view, std::string_view> edits[] = {
        {R"("columns": 4)", R"("columns": -4)"},
        {R"("action": {"Jump": "platform"})", R"("action": {"Jump": 5})"},
        {R"("text_size": 28,)", R"("text_size": 28)"},
    };
    const std::string_view errors[] = {
        "invalid value: integer `-4`, expected u32 at line 34 column 50",
        "invalid type: integer `5`, expected a string at line 40 column 68",
        "expected `,` or `}` at line 40 column 11",
    };
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        // Each edit works on a fresh copy, so one broken spot cannot hide the next.
        std::string text(full_manifest);
        const auto at = text.find(edits[i].first);
        // If the manifest no longer contains the piece, the test ends here; replace would throw
        // when given npos as its position.
        ASSERT_NE(at, std::string::npos) << edits[i].first;
        text.replace(at, edits[i].first.size(), edits[i].second);
        auto result = parse_project_json(text);
        EXPECT_EQ(result ? std::string("(accepted)") : result.error(), errors[i]);
    }
}

// The required members of a manifest, on one line, for the error cases below.
constexpr std::string_view required_members =
    R"("format_version":1,"id":"p","title":"T","story":"s","entry":"e","characters":[],)"
    R"("scenes":[],"assets":[],"dialogue_ui":[[0,0,1,1],[0,0,0,0],1,[0,0,0]],)"
    R"("world":[[],[]])";

// The extra text goes in front of the closing brace, so unless empty it must bring its own leading
// comma. The required members take 165 bytes: with the opening brace, extra starts at column 167,
// and the bare manifest is 167 bytes long. Error columns in the tests below rest on these numbers
// and shift when required_members changes.
std::string manifest_with(std::string_view extra) {
    return "{" + std::string(required_members) + std::string(extra) + "}";
}

TEST(ModelProject, ReadsOptionalMembersAndUnknownKeys) {
    auto nulls = parse_project_json(manifest_with(R"(,"main_menu":null,"player_toolbar":null)"));
    ASSERT_TRUE(nulls) << nulls.error();
    EXPECT_EQ(nulls->main_menu, std::nullopt);
    EXPECT_EQ(nulls->player_toolbar, std::nullopt);
    auto off = parse_project_json(manifest_with(R"(,"player_toolbar":false)"));
    ASSERT_TRUE(off) << off.error();
    EXPECT_EQ(off->player_toolbar, false);
    // The value of an unknown key is skipped at any depth shown here and leaves no trace in the
    // project. It must still be valid JSON, as the [1,] case in RefusesManifests shows.
    auto unknown = parse_project_json(manifest_with(R"(,"editor_notes":{"a":[1,2,{"b":null}]})"));
    ASSERT_TRUE(unknown) << unknown.error();
    EXPECT_EQ(*unknown, *parse_project_json(manifest_with("")));
    // Position 1 skips the opening brace, and the count covers exactly the old member. The reader
    // takes version 2 as it stands and does not turn it down.
    auto version_two = parse_project_json(manifest_with("").replace(
        1, std::string_view(R"("format_version":1)").size(), R"("format_version":2)"));
    ASSERT_TRUE(version_two) << version_two.error();
    EXPECT_EQ(version_two->format_version, 2U);

    // The array form: the first twelve fields in order, every later one at its default.
    auto array = parse_project_json(
        R"([{}, {"items": [], "quests": [], "inventory": [28, 7]}, 1, "p", "T", "s", "e",
            [], [], [], [[0,0,1,1],[0,0,0,0],1,[0,0,0]], [[],[]]])");
    ASSERT_TRUE(array) << array.error();
    EXPECT_EQ(*array, *parse_project_json(manifest_with("")));
    // This spells out all 25 elements. After world come typography, screens, values, sprites,
    // clips, six optional screen names, saving and player_toolbar; [null] and the empty containers
    // read as the same defaults as leaving them out.
    auto nulls_in_array = parse_project_json(
        R"([{}, {"items": [], "quests": [], "inventory": [28, 7]}, 1, "p", "T", "s", "e",
            [], [], [], [[0,0,1,1],[0,0,0,0],1,[0,0,0]], [[],[]], [null], [], {}, [], [],
            null, null, null, null, null, null, [], null])");
    ASSERT_TRUE(nulls_in_array) << nulls_in_array.error();
    EXPECT_EQ(*nulls_in_array, *array);
}

TEST(ModelProject, RefusesManifests) {
    // A missing member is noticed when the object ends, so the position is that of the closing
    // brace. Story and entry are absent too, but the first missing one in field order is named.
    const std::string without_title = "{\n  \"format_version\": 1,\n  \"id\": \"p\"\n}\n";
    EXPECT_EQ(parse_project_json(without_title).error(),
              "missing field `title` at line 4 column 1");
    const std::string without_dialogue_and_world =
        R"({"format_version":1,"id":"p","title":"T","story":"s","entry":"e","characters":[],)"
        R"("scenes":[],"assets":[]})";
    EXPECT_EQ(parse_project_json(without_dialogue_and_world).error(),
              "missing field `dialogue_ui` at line 1 column 105");

    // The array has one element more than a project has fields. The error points at the first byte
    // of that extra 0, column 204, and not at the comma before it.
    const std::string trailing_26 =
        R"([{}, {"items": [], "quests": [], "inventory": [28, 7]}, 1, "p", "T", "s", "e",)"
        R"( [], [], [], [[0,0,1,1],[0,0,0,0],1,[0,0,0]], [[],[]], [null], [], {}, [], [],)"
        R"( null, null, null, null, null, null, [], null, 0])";
    // Motion and gameplay, the first two array elements, may be absent. That is why [] and [{}]
    // both report length 2: the count is the index of the first element that cannot be left out,
    // format_version. With eleven elements it is world, at index 11. Null is refused for saving
    // and screens, unlike for the optional screen names.
    const BuiltCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"  \n ", "EOF while parsing a value at line 2 column 1"},
        {"null", "invalid type: null, expected struct Project at line 1 column 4"},
        {"[]", "invalid length 2, expected struct Project with 25 elements at line 1 column 2"},
        {"[{}]", "invalid length 2, expected struct Project with 25 elements at line 1 column 4"},
        {"[{}, [[], [], [1, 1]]]",
         "invalid length 2, expected struct Project with 25 elements at line 1 column 22"},
        {R"([{}, [[], [], [1, 1]], 1, "p", "T", "s", "e", [], [], [], [[0,0,1,1],[0,0,0,0],1,[0,0,0]]])",
         "invalid length 11, expected struct Project with 25 elements at line 1 column 90"},
        {trailing_26, "trailing characters at line 1 column 204"},
        {manifest_with(R"(,"saving":null)"),
         "invalid type: null, expected struct SaveSettings at line 1 column 180"},
        {manifest_with(R"(,"screens":null)"),
         "invalid type: null, expected a sequence at line 1 column 181"},
        {manifest_with(R"(,"format_version":1)"),
         "duplicate field `format_version` at line 1 column 183"},
        {manifest_with(R"(,"id":"p")"), "duplicate field `id` at line 1 column 171"},
        {manifest_with(R"(,"editor_notes":[1,])"), "expected value at line 1 column 186"},
        {manifest_with("") + " x", "trailing characters at line 1 column 169"},
        {manifest_with("") + "{}", "trailing characters at line 1 column 168"},
        {R"({"format_version":"1"})",
         "invalid type: string \"1\", expected u32 at line 1 column 21"},
    };
    expect_entry_errors(parse_project_json, cases);
}

// Every key of a project refuses a second occurrence, null included, with its own name.
TEST(ModelProject, EveryKeyRefusesARepeat) {
    // The keys stand in field order, and each value is valid for its key, so the first occurrence
    // reads without error and the second one is what fails.
    const std::pair<std::string_view, std::string_view> samples[] = {
        {"motion", "{}"},
        {"gameplay", R"({"items":[],"quests":[],"inventory":[1,1]})"},
        {"format_version", "1"},
        {"id", R"("p")"},
        {"title", R"("T")"},
        {"story", R"("s")"},
        {"entry", R"("e")"},
        {"characters", "[]"},
        {"scenes", "[]"},
        {"assets", "[]"},
        {"dialogue_ui", "[[0,0,1,1],[0,0,0,0],1,[0,0,0]]"},
        {"world", "[[],[]]"},
        {"typography", "[null]"},
        {"screens", "[]"},
        {"values", "{}"},
        {"sprites", "[]"},
        {"clips", "[]"},
        {"main_menu", "null"},
        {"dialogue_screen", "null"},
        {"save_screen", "null"},
        {"load_screen", "null"},
        {"settings_screen", "null"},
        {"history_screen", "null"},
        {"saving", "{}"},
        {"player_toolbar", "null"},
    };
    // The count matches the "25 elements" in the length errors above; a new project field needs a
    // sample here too.
    static_assert(std::size(samples) == 25);
    for (const auto& [key, value] : samples) {
        // The head ends right after the closing quote of the repeated key, so its size is the
        // expected column. For id it is {"id":"p","id", which is 14 bytes, and the error is at
        // column 14.
        const std::string head =
            "{\"" + std::string(key) + "\":" + std::string(value) + ",\"" + std::string(key) + "\"";
        // The other required members are missing as well, but the repeat is reported first,
        // because keys are checked as they are read and missing members only at the closing brace.
        EXPECT_EQ(parse_project_json(head + ":" + std::string(value) + "}").error(),
                  "duplicate field `" + std::string(key) + "` at line 1 column " +
                      std::to_string(head.size()));
    }
}

TEST(ModelProject, ReadsJournals) {
    const std::string project = manifest_with("");
    // Members may come in any order in the object form. In the raw literal, \n is a JSON escape of
    // two characters, which the reader turns into one line feed.
    auto object = parse_pending_save_json(R"({"checksum": "abc", "source": "@1 say hi\n",)"
                                          R"( "format_version": 1, "project": )" +
                                          project + "}");
    ASSERT_TRUE(object) << object.error();
    EXPECT_EQ(object->format_version, 1U);
    EXPECT_EQ(object->project, *parse_project_json(project));
    EXPECT_EQ(object->source, "@1 say hi\n");
    EXPECT_EQ(object->checksum, "abc");
    // The array form fixes the order: version, project, source, checksum.
    auto array = parse_pending_save_json(R"([1, )" + project + R"(, "@1 say hi\n", "abc"])");
    ASSERT_TRUE(array) << array.error();
    EXPECT_EQ(*array, *object);
}

TEST(ModelProject, RefusesJournals) {
    const std::string project = manifest_with("");
    // The project lacks `world`: the error points at the project's own closing brace.
    const std::string without_world =
        "{\n"
        "  \"format_version\": 1,\n"
        "  \"project\": {\"format_version\": 1, \"id\": \"p\", \"title\": \"T\", \"story\": "
        "\"s\",\n"
        "    \"entry\": \"e\", \"characters\": [], \"scenes\": [], \"assets\": [],\n"
        "    \"dialogue_ui\": [[0, 0, 1, 1], [0, 0, 0, 0], 1, [0, 0, 0]]\n"
        "  },\n"
        "  \"source\": \"\",\n"
        "  \"checksum\": \"\"\n"
        "}\n";
    // The text before the project is 33 bytes and the project 167, so the journal's own closing
    // brace falls on column 215.
    const std::string without_checksum =
        R"({"format_version": 1, "project": )" + project + R"(, "source": ""})";
    // An empty array reports length 0 here, not 2 as for a project, because the journal's first
    // element is already required. In the last case both structs have a format_version, and the
    // column tells them apart: 35 is the closing brace of the inner, empty project.
    const BuiltCase cases[] = {
        {without_world, "missing field `world` at line 6 column 3"},
        {without_checksum, "missing field `checksum` at line 1 column 215"},
        {"{}", "missing field `format_version` at line 1 column 2"},
        {R"({"format_version": 1, "project": null})",
         "invalid type: null, expected struct Project at line 1 column 37"},
        {"[]", "invalid length 0, expected struct PendingSave with 4 elements at line 1 column 2"},
        {"[1, " + project + R"(, ""])",
         "invalid length 3, expected struct PendingSave with 4 elements at line 1 column 176"},
        {"[1, " + project + R"(, "", "", ""])", "trailing characters at line 1 column 182"},
        {R"({"source": "", "source": ""})", "duplicate field `source` at line 1 column 23"},
        {R"({"format_version": 1, "project": {}} )",
         "missing field `format_version` at line 1 column 35"},
    };
    expect_entry_errors(parse_pending_save_json, cases);
}

}  // namespace
}  // namespace sorvel::model
