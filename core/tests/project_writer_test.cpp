// Whole projects written as the manifest and as the compact checksum text: keys, order, parts
// left out, and the round trip.
#include <gtest/gtest.h>

#include "core/model/project_writer.hpp"
#include "core/tests/project_fixtures.hpp"
#include "core/tests/writer_checks.hpp"

namespace sorvel::test {
namespace {

using namespace model;

// The keys of the outermost object of a compact text, in order.
std::vector<std::string> top_keys(std::string_view text) {
    std::vector<std::string> keys;
    int depth = 0;
    bool expect_key = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = ++i;
            while (text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            if (depth == 1 && expect_key) keys.emplace_back(text.substr(start, i - start));
            expect_key = false;
        } else if (c == '{' || c == '[') {
            ++depth;
            expect_key = c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',') {
            expect_key = depth == 1;
        }
    }
    return keys;
}

using Keys = std::vector<std::string>;
const Keys required_keys{"format_version", "id",     "title",  "story",       "entry",
                         "characters",     "scenes", "assets", "dialogue_ui", "world"};

Keys with(Keys before, const Keys& keys, const Keys& after = {}) {
    before.insert(before.end(), keys.begin(), keys.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

TEST(ProjectWriter, StarterInBothLayouts) {
    const Project starter = starter_like();
    EXPECT_EQ(
        write_project_compact(starter),
        R"({"format_version":1,"id":"starter","title":"Starter","story":"story/main.sorvel",)"
        R"("entry":"start","characters":[{"id":"mia","name":"Mia","color":[240,128,64]}],)"
        R"("scenes":[{"id":"cafe","name":"Caf)"
        "\xC3\xA9"
        R"(","background":[20,24,32],"objects":[{"id":"door","name":"Door",)"
        R"("rect":[0.1,0.2,0.3,0.4],"color":[1,2,3,255],"asset":null,"visible":true}]}],)"
        R"("assets":[],"dialogue_ui":{"rect":[0.045,0.7,0.91,0.25],"panel_color":[17,23,31,242],)"
        R"("text_size":24.0,"accent":[149,205,191]},"world":{"slots":["Morning","Evening"],)"
        R"("locations":[{"id":"street","name":"Street","description":"A \"quiet\" street",)"
        R"("activities":[{"id":"buy-coffee","name":"Buy a coffee","time_cost":1,)"
        R"("requires":{"coins":2},"effects":{"coins":-2,"energy":1}}]}]}})");
    Project small;
    small.format_version = 1;
    small.characters = {Character{"mia", "Mia", {1, 2, 3}, std::nullopt}};
    EXPECT_EQ(write_project_pretty(small), R"({
  "format_version": 1,
  "id": "",
  "title": "",
  "story": "",
  "entry": "",
  "characters": [
    {
      "id": "mia",
      "name": "Mia",
      "color": [
        1,
        2,
        3
      ]
    }
  ],
  "scenes": [],
  "assets": [],
  "dialogue_ui": {
    "rect": [
      0.0,
      0.0,
      0.0,
      0.0
    ],
    "panel_color": [
      0,
      0,
      0,
      0
    ],
    "text_size": 0.0,
    "accent": [
      0,
      0,
      0
    ]
  },
  "world": {
    "slots": [],
    "locations": []
  }
})");
    EXPECT_EQ(top_keys(write_project_compact(starter)), required_keys);
    EXPECT_EQ(round_trip_fault(starter), "");
}

TEST(ProjectWriter, PartsLeftOutOrWritten) {
    struct Case {
        std::string name;
        void (*change)(Project&);
        Keys keys;
    };
    const Case cases[] = {
        {"autosave interval 61", [](Project& p) { p.saving.interval_seconds = 61; },
         with(required_keys, {"saving"})},
        {"autosave off",
         [](Project& p) {
             p.saving.autosave = false;
             p.history_screen = "h";
             p.player_toolbar = true;
         },
         with(required_keys, {"history_screen", "saving", "player_toolbar"})},
        {"gameplay with one quest", [](Project& p) { p.gameplay.quests.emplace_back(); },
         with({"gameplay"}, required_keys)},
        {"gameplay and motion",
         [](Project& p) {
             p.gameplay.inventory.unlocked = 8;
             p.motion.preload_budget_mb = 256;
         },
         with({"motion", "gameplay"}, required_keys)},
        {"typography with a font", [](Project& p) { p.typography.font = "serif"; },
         with(required_keys, {"typography"})},
        {"typography with a fallback", [](Project& p) { p.typography.fallbacks = {"sans"}; },
         with(required_keys, {"typography"})},
        {"lists and values",
         [](Project& p) {
             p.clips.emplace_back();
             p.values["a"] = story_value::Bool{};
             p.screens.emplace_back();
             p.sprites.emplace_back();
         },
         with(required_keys, {"screens", "values", "sprites", "clips"})},
        {"screen roles",
         [](Project& p) {
             p.settings_screen = "";
             p.main_menu = "";
             p.load_screen = "l";
             p.dialogue_screen = "d";
             p.save_screen = "s";
         },
         with(required_keys,
              {"main_menu", "dialogue_screen", "save_screen", "load_screen", "settings_screen"})},
        {"player toolbar off", [](Project& p) { p.player_toolbar = false; },
         with(required_keys, {"player_toolbar"})},
    };
    for (const auto& c : cases) {
        Project project = starter_like();
        c.change(project);
        EXPECT_EQ(top_keys(write_project_compact(project)), c.keys) << c.name;
        EXPECT_EQ(round_trip_fault(project), "") << c.name;
    }
}

TEST(ProjectWriter, WrittenParts) {
    Project project = starter_like();
    project.gameplay.quests = {QuestDefinition{"q", "Q", "D", "mia", 1, std::nullopt}};
    project.motion.preload_budget_mb = 256;
    project.typography.fallbacks = {"sans"};
    project.values = {{"mood", story_value::Text{"calm"}}};
    project.main_menu = "";
    project.player_toolbar = false;
    project.saving.autosave = false;
    const std::string text = write_project_compact(project);
    const std::string_view parts[] = {
        R"({"motion":{"clips":[],"transitions":[],"default_transition":null,"overrides":{},)"
        R"("scene_objects":{},"preload_scenes":2,"preload_budget_mb":256},)"
        R"("gameplay":{"items":[],"quests":[{"id":"q","title":"Q","description":"D",)"
        R"("giver":"mia","target":1,"item":null}],"inventory":{"capacity":28,"unlocked":7}},)"
        R"("format_version":1,)",
        R"(,"typography":{"font":null,"fallbacks":["sans"]},"values":{"mood":{"Text":"calm"}},)"
        R"("main_menu":"","saving":{"autosave":false,"interval_seconds":60},)"
        R"("player_toolbar":false})",
    };
    for (const auto part : parts) EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_TRUE(text.starts_with(parts[0]));
    EXPECT_TRUE(text.ends_with(parts[1]));
    const std::string pretty = write_project_pretty(project);
    EXPECT_NE(
        pretty.find("\n  \"values\": {\n    \"mood\": {\n      \"Text\": \"calm\"\n    }\n  },"
                    "\n  \"main_menu\": \"\",\n"),
        std::string::npos)
        << pretty;
}

TEST(ProjectWriter, ScreensAndControls) {
    UiNode node;
    node.id = "n";
    node.name = "N";
    GameScreen screen{"s", "S", {1, 2, 3, 4}, {node}, std::nullopt};
    const std::string_view node_text =
        R"({"id":"n","name":"N","rect":[0.0,0.0,0.0,0.0],"color":[0,0,0,0],"text_size":0.0,)"
        R"("kind":"Entity","visible_when":[],"requires":[],"effects":[]})";
    UiNode with_parent = node;
    with_parent.parent = "";
    with_parent.kind = ui_kind::Image{};
    GameScreen canvas = screen;
    canvas.nodes.clear();
    canvas.canvas = CanvasSettings{{1920, 1080}, 0.5F};
    UiNode transformed = node;
    transformed.transform = RectTransform{};
    transformed.components = {ui_component::Group{}};
    expect_texts({
        {"node without parent, transform and components", write(node, compact),
         std::string(node_text)},
        {"screen without canvas", write(screen, compact),
         R"({"id":"s","name":"S","background":[1,2,3,4],"nodes":[)" + std::string(node_text) +
             "]}"},
        {"parent that is an empty text", write(with_parent, compact),
         R"({"id":"n","name":"N","rect":[0.0,0.0,0.0,0.0],"color":[0,0,0,0],"text_size":0.0,)"
         R"("kind":{"Image":{"asset":null}},"visible_when":[],"requires":[],"effects":[],)"
         R"("parent":""})"},
        {"canvas last", write(canvas, compact),
         R"({"id":"s","name":"S","background":[1,2,3,4],"nodes":[],)"
         R"("canvas":{"reference":[1920.0,1080.0],"match_size":0.5}})"},
        {"transform and components", write(transformed, compact).substr(node_text.size() - 1),
         R"(,"transform":{"anchor_min":[0.0,0.0],"anchor_max":[0.0,0.0],"pivot":[0.0,0.0],)"
         R"("position":[0.0,0.0],"size":[0.0,0.0],"scale":[0.0,0.0],"rotation":0.0},)"
         R"("components":[{"Group":{"opacity":0.0,"clip":false,"interactable":false,)"
         R"("visible":false}}]})"},
        {"video clip without audio", write(VideoClip{"v", "f", 30, 2, 640, 480, {}}, compact),
         R"({"asset":"v","frames":"f","fps":30,"frame_count":2,"width":640,"height":480,)"
         R"("audio":null})"},
        {"sprite", write(Sprite{"s", "S", "a", {1, 2, 3, 4}, {0, 0, 0, 0.5F}, {0.5F, 1}}, compact),
         R"({"id":"s","name":"S","asset":"a","rect":[1,2,3,4],"border":[0.0,0.0,0.0,0.5],)"
         R"("pivot":[0.5,1.0]})"},
    });
}

TEST(ProjectWriter, Components) {
    namespace c = ui_component;
    AnimationKey key;
    key.time = 1;
    c::Image bordered;
    bordered.border = std::array<float, 4>{1, 2, 3, 4};
    expect_texts({
        {"video without on_end", write(UiComponent{c::Video{"v", true, false, {}}}, compact),
         R"({"Video":{"asset":"v","looping":true,"muted":false,"on_end":null}})"},
        {"control holding Entity", write(UiComponent{c::Control{}}, compact),
         R"({"Control":"Entity"})"},
        {"control holding Entity, indented", write(UiComponent{c::Control{}}, indented),
         "{\n  \"Control\": \"Entity\"\n}"},
        {"image without border", write(UiComponent{c::Image{}}, compact),
         R"({"Image":{"asset":null,"sprite":null,"mode":"Stretch","tint":[0,0,0,0],)"
         R"("border":null,"hover_sprite":null,"pressed_sprite":null}})"},
        {"image with border", write(UiComponent{bordered}, compact),
         R"({"Image":{"asset":null,"sprite":null,"mode":"Stretch","tint":[0,0,0,0],)"
         R"("border":[1.0,2.0,3.0,4.0],"hover_sprite":null,"pressed_sprite":null}})"},
        {"preference",
         write(UiComponent{c::Preference{PreferenceSetting::Muted, "M", {}}}, compact),
         R"({"Preference":{"setting":"Muted","label":"M","style":{"size":26.0,)"
         R"("color":[236,240,250,255],"fill":[30,40,59,245],"accent":[166,147,255,255],)"
         R"("radius":8,"font":null}}})"},
        {"animation keys at full reveal",
         write(UiComponent{c::Animation{2, false, true, {key, key}}}, compact),
         R"({"Animation":{"duration":2.0,"looping":false,"ping_pong":true,"keys":[)"
         R"({"time":1.0,"position":[0.0,0.0],"scale":[0.0,0.0],"rotation":0.0,"opacity":0.0},)"
         R"({"time":1.0,"position":[0.0,0.0],"scale":[0.0,0.0],"rotation":0.0,"opacity":0.0}]}})"},
        {"animator",
         write(UiComponent{c::Animator{AnimatorBinding{"c", AnimatorTrigger::Pressed, 1, 0.5F}}},
               indented),
         R"({
  "Animator": {
    "clip": "c",
    "trigger": "Pressed",
    "speed": 1.0,
    "delay": 0.5
  }
})"},
        {"history list", write(UiComponent{c::HistoryList{}}, compact),
         R"({"HistoryList":{"style":{"appearance":{"size":26.0,"color":[236,240,250,255],)"
         R"("fill":[30,40,59,245],"accent":[166,147,255,255],"radius":8,"font":null},)"
         R"("name_color":[166,147,255,255],"spacing":20.0,"show_names":true,"show_search":true,)"
         R"("page_size":40}}})"},
        {"save slots", write(UiComponent{c::SaveSlots{}}, compact),
         R"({"SaveSlots":{"style":{"show_modes":true,"columns":3,"rows":2,"spacing":20.0,)"
         R"("size":22.0,"color":[235,240,250,255],"fill":[30,38,58,245],)"
         R"("accent":[165,145,255,255],"radius":10,"font":null,"sprite":null,)"
         R"("hover_sprite":null}}})"},
        {"layout", write(UiComponent{c::Layout{LayoutKind::Vertical, {}, {}, {}, 2}}, compact),
         R"({"Layout":{"kind":"Vertical","padding":[0.0,0.0,0.0,0.0],"spacing":[0.0,0.0],)"
         R"("cell":[0.0,0.0],"columns":2}})"},
        {"story choices", write(UiComponent{c::StoryChoices{}}, compact),
         R"({"StoryChoices":{"font":null,"size":0.0,"color":[0,0,0,0],"fill":[0,0,0,0],)"
         R"("spacing":0.0,"sprite":null,"hover_sprite":null}})"},
    });
    for (const UiComponent& component : every_component()) {
        EXPECT_EQ(round_trip_fault(component), "") << component.index();
    }
}

TEST(ProjectWriter, RichProjectRoundTrips) {
    const Project project = rich();
    EXPECT_EQ(round_trip_fault(project), "");
    EXPECT_EQ(top_keys(write_project_compact(project)),
              with({"motion", "gameplay"}, required_keys,
                   {"typography", "screens", "values", "sprites", "clips", "main_menu",
                    "dialogue_screen", "history_screen", "saving", "player_toolbar"}));
    EXPECT_EQ(write_project_pretty(project), write(project, indented));
    const std::string text = write_project_compact(project);
    EXPECT_NE(text.find(R"("player":{})"), std::string::npos);
    EXPECT_NE(text.find(R"("text_size":1e-45)"), std::string::npos);
    EXPECT_NE(text.find(R"("rotation":-0.0})"), std::string::npos);
    EXPECT_NE(text.find(R"("id":"\t\u0001","name":")"
                        "\xE2\x80\xA8\""),
              std::string::npos);
}

}  // namespace
}  // namespace sorvel::test
