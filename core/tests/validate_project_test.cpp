// The project validator's own checks: identity, story path, world, characters, shared ids, fonts,
// asset paths, scene objects, dialogue panel, typed story values, and the order across all checks.
#include <gtest/gtest.h>

#include <limits>

#include "core/tests/validate_fixtures.hpp"

namespace sorvel::test {
namespace {

using model::AssetKind;
using model::story_value::Bool;
using model::story_value::Text;

// The baseline for the other tests: they compare complete message lists, so a single message from
// the fixture itself would upset them.
TEST(ValidateProject, MinimalProjectIsValid) {
    EXPECT_EQ(validate::validate_project(minimal_project()), Messages{});
}

// A bad project id gives two messages, one from the identity check and one from the shared id
// check. Blankness goes beyond ASCII: a title of space, tab and a three-byte UTF-8 character is
// empty, while a zero-width space counts as content. Reserved paths are matched without regard to
// ASCII case and as written: .sorvel/../x is both unsafe and reserved. The bare name .sorvel is
// allowed, since the reservation covers what lies below the folder.
TEST(ValidateProject, IdentityAndStoryPath) {
    const ProjectCase cases[] = {
        {"version 0",
         [](auto& p) { p.format_version = 0; },
         {"Unsupported project version 0 (expected 1)"}},
        {"version max",
         [](auto& p) { p.format_version = 4294967295u; },
         {"Unsupported project version 4294967295 (expected 1)"}},
        {"id with a space",
         [](auto& p) { p.id = "my novel"; },
         {"Project ID must contain only letters, numbers, _ and -", "Invalid ID: my novel"}},
        {"id of 96 letters", [](auto& p) { p.id = std::string(96, 'a'); }, {}},
        {"id of 97 letters",
         [](auto& p) { p.id = std::string(97, 'a'); },
         {"Project ID must contain only letters, numbers, _ and -",
          "Invalid ID: " + std::string(97, 'a')}},
        {"empty id",
         [](auto& p) { p.id = ""; },
         {"Project ID must contain only letters, numbers, _ and -", "Invalid ID: "}},
        {"blank title",
         [](auto& p) { p.title = " \t\xE3\x80\x80"; },
         {"Project title cannot be empty"}},
        {"title of a zero-width space", [](auto& p) { p.title = "\xE2\x80\x8B"; }, {}},
        {"story is the manifest in capitals",
         [](auto& p) { p.story = "PROJECT.SORVEL.JSON"; },
         {"Story path conflicts with reserved project metadata"}},
        {"story in the metadata folder",
         [](auto& p) { p.story = ".Sorvel/pending.sorvel"; },
         {"Story path conflicts with reserved project metadata"}},
        {"story named like the folder", [](auto& p) { p.story = ".sorvel"; }, {}},
        {"story from the root",
         [](auto& p) { p.story = "/story/main.sorvel"; },
         {"Story path must be relative and stay inside the project"}},
        {"story both unsafe and reserved",
         [](auto& p) { p.story = ".sorvel/../x"; },
         {"Story path must be relative and stay inside the project",
          "Story path conflicts with reserved project metadata"}},
        {"no time slot",
         [](auto& p) { p.world.slots.clear(); },
         {"World needs at least one time slot"}},
        {"everything wrong at once",
         [](auto& p) {
             // Shows that no identity fault stops the later checks. The bad id appears second and
             // again at the very end, because shared ids are checked after the world.
             p.format_version = 2;
             p.id = "a.b";
             p.title = "";
             p.story = "";
             p.world.slots.clear();
         },
         {"Unsupported project version 2 (expected 1)",
          "Project ID must contain only letters, numbers, _ and -", "Project title cannot be empty",
          "Story path must be relative and stay inside the project",
          "World needs at least one time slot", "Invalid ID: a.b"}},
    };
    expect_messages(cases);
}

// Project, characters, screens, nodes, scenes, assets, sprites, items, locations and activities
// draw on one set of ids. The message names the id but not the kinds that collide.
TEST(ValidateProject, SharedIdsInTheirOrder) {
    const ProjectCase cases[] = {
        {"character and screen share an id",
         [](auto& p) {
             // One repeat gives one message: the first holder takes the id and the second is
             // reported.
             p.characters.push_back(character("hero", "Hero"));
             p.screens.push_back(screen("hero"));
         },
         {"Duplicate project ID: hero"}},
        {"item shares the project id",
         [](auto& p) { p.gameplay.items.push_back(item("novel", "Novel")); },
         {"Duplicate project ID: novel"}},
        {"an invalid id twice is reported each time",
         [](auto& p) {
             // An invalid id is still recorded, so its second use is reported both as invalid and
             // as a duplicate, in that order.
             p.scenes.push_back(scene("a b"));
             p.assets.push_back(asset("a b", AssetKind::audio, "a.ogg"));
         },
         {"Invalid ID: a b", "Invalid ID: a b", "Duplicate project ID: a b"}},
        {"ids across every kind",
         [](auto& p) {
             // Three holders of x give two messages, because the first is accepted: sprite, node
             // and scene. The activity img clashes with the asset, and its message comes last
             // because both repeats of x are met before it.
             p.sprites.push_back(sprite("x", "img"));
             p.assets.push_back(asset("img", AssetKind::image, "img.png"));
             p.screens.push_back(screen("s", {entity_node("x")}));
             p.scenes.push_back(scene("x"));
             p.world.locations.push_back(location("loc", {activity("img")}));
         },
         {"Duplicate project ID: x", "Duplicate project ID: x", "Duplicate project ID: img"}},
        {"motion clips and story values are not shared ids",
         [](auto& p) {
             // novel is the id of the minimal project, as the item case above shows. Clips and
             // story values keep names of their own, so neither clashes with it.
             p.motion.clips.push_back(clip("novel"));
             p.values["novel"] = Bool{true};
         },
         {}},
    };
    expect_messages(cases);
}

// Calls the helper directly to pin down what a single call adds. The third call repeats a refused
// id and yields two messages, which shows that refusal does not keep an id out of the set.
TEST(ValidateProject, CheckProjectIdRecordsInvalidIds) {
    Messages messages;
    // The set carries the memory between calls. Ids that must not clash have to go through the
    // same set, since a fresh one would accept them again.
    validate::IdSet ids;
    validate::check_project_id(messages, ids, "a");
    validate::check_project_id(messages, ids, "");
    validate::check_project_id(messages, ids, "");
    validate::check_project_id(messages, ids, "a");
    EXPECT_EQ(messages, (Messages{"Invalid ID: ", "Invalid ID: ", "Duplicate project ID: ",
                                  "Duplicate project ID: a"}));
}

// The font stack is the main font followed by the fallbacks, and its entries are checked in that
// order.
TEST(ValidateProject, Fonts) {
    const ProjectCase cases[] = {
        {"nine fallbacks",
         [](auto& p) {
             // Nine fallbacks exceed the limit and f4 gets no asset. Both messages are expected,
             // so going over the limit does not end the check of the entries.
             for (int i = 0; i < 9; ++i) {
                 p.typography.fallbacks.push_back("f" + std::to_string(i));
                 if (i != 4) p.assets.push_back(asset("f" + std::to_string(i), AssetKind::font));
             }
         },
         {"Use at most eight fallback fonts", "Missing font asset 'f4'"}},
        {"eight fallbacks",
         [](auto& p) {
             // Each fallback has its font asset, so this row tests the limit alone: eight is still
             // accepted.
             for (int i = 0; i < 8; ++i) {
                 p.typography.fallbacks.push_back("f" + std::to_string(i));
                 p.assets.push_back(asset("f" + std::to_string(i), AssetKind::font));
             }
         },
         {}},
        {"the same missing font twice",
         [](auto& p) {
             // The missing asset is reported once per use, not once per id. For the second use,
             // the repetition message comes before the missing one.
             p.typography.font = "serif";
             p.typography.fallbacks = {"serif"};
         },
         {"Missing font asset 'serif'", "Font serif appears more than once in the font stack",
          "Missing font asset 'serif'"}},
        {"a font id held by an image and a font asset",
         [](auto& p) {
             // The image comes first in the list but does not hide the font: the lookup needs id
             // and kind to match. What remains is the clash between the two asset ids.
             p.typography.font = "serif";
             p.assets.push_back(asset("serif", AssetKind::image, "a.png"));
             p.assets.push_back(asset("serif", AssetKind::font, "a.ttf"));
         },
         {"Duplicate project ID: serif"}},
        {"a font id held by an image only",
         [](auto& p) {
             // The id exists, but an image cannot serve as a font, so the font counts as missing.
             p.typography.fallbacks = {"serif"};
             p.assets.push_back(asset("serif", AssetKind::image, "a.png"));
         },
         {"Missing font asset 'serif'"}},
    };
    expect_messages(cases);
}

// An asset path may clash with the story, the manifest, the metadata folder or an earlier asset.
// These causes share one message, and paths are compared without regard to ASCII case.
TEST(ValidateProject, AssetPaths) {
    const ProjectCase cases[] = {
        {"paths differing in case",
         [](auto& p) {
             // The first asset keeps the path and the later one is reported, so the message names
             // b. The order in which assets are listed decides who is blamed.
             p.assets.push_back(asset("a", AssetKind::image, "Images/BG.png"));
             p.assets.push_back(asset("b", AssetKind::image, "images/bg.PNG"));
         },
         {"Asset b has a duplicate or reserved path"}},
        {"the story path in other case",
         [](auto& p) { p.assets.push_back(asset("a", AssetKind::audio, "Story/Main.sorvel")); },
         {"Asset a has a duplicate or reserved path"}},
        {"the manifest",
         [](auto& p) { p.assets.push_back(asset("a", AssetKind::audio, "project.sorvel.JSON")); },
         {"Asset a has a duplicate or reserved path"}},
        {"metadata folder, twice",
         [](auto& p) {
             // Both paths are reserved, and the second also repeats the first. One message covers
             // both causes, so b is reported once.
             p.assets.push_back(asset("a", AssetKind::audio, ".SORVEL/x"));
             p.assets.push_back(asset("b", AssetKind::audio, ".sorvel/x"));
         },
         {"Asset a has a duplicate or reserved path", "Asset b has a duplicate or reserved path"}},
        {"unsafe paths are still compared",
         [](auto& p) {
             // An unsafe path is still remembered for comparison. So b gets two messages, first
             // for the unsafe path and then for repeating ../x in another case.
             p.assets.push_back(asset("a", AssetKind::audio, "../x"));
             p.assets.push_back(asset("b", AssetKind::audio, "../X"));
         },
         {"Asset a has an unsafe path", "Asset b has an unsafe path",
          "Asset b has a duplicate or reserved path"}},
        {"non-ASCII letters are not folded",
         [](auto& p) {
             // The names differ in one byte, 0x89 against 0xA9. Case folding leaves bytes outside
             // ASCII alone, so these stay two different paths. When editing such literals, keep a
             // non-hex character after an escape: a letter such as e would be read as part of it.
             p.assets.push_back(asset("a", AssetKind::audio, "\xC3\x89t\xC3\xA9.ogg"));
             p.assets.push_back(asset("b", AssetKind::audio, "\xC3\xA9t\xC3\xA9.ogg"));
         },
         {}},
    };
    expect_messages(cases);
}

TEST(ValidateProject, SceneObjectsAndDialoguePanel) {
    struct RectCase {
        // Left, top, width and height as fractions of the stage.
        std::array<float, 4> rect;
        bool valid;
    };
    // Starts must not be negative, sizes must be above zero, and the far edge has a small
    // tolerance: 0.5 + 0.501 = 1.001 passes, while 0.5 + 0.502 = 1.002 fails. Negative zero equals
    // zero and passes, while NaN and infinity are refused.
    const RectCase rects[] = {
        {{0, 0, 1, 1}, true},    {{0.5f, 0, 0.501f, 1}, true}, {{0.5f, 0, 0.502f, 1}, false},
        {{0, 0, 0, 1}, false},   {{-0.1f, 0, 0.5f, 1}, false}, {{nan, 0, 0.5f, 1}, false},
        {{0, 0, inf, 1}, false}, {{-0.0f, 0, 1, 1}, true},
    };
    // Builds a new project for each rectangle, so a fault from one row cannot leak into the next.
    for (const auto& r : rects) {
        model::Project p = minimal_project();
        p.scenes.push_back(scene("sc", {object("obj", r.rect)}));
        EXPECT_EQ(validate::validate_project(p),
                  r.valid ? Messages{} : Messages{"Object obj has invalid bounds"})
            << r.rect[0] << " " << r.rect[1] << " " << r.rect[2] << " " << r.rect[3];
    }
    const ProjectCase cases[] = {
        {"object assets",
         [](auto& p) {
             // Object a has a width of 2 and an unknown asset, and its bounds are reported before
             // the reference. Object b finds its asset, but audio is the wrong kind, which has a
             // message of its own.
             p.assets.push_back(asset("song", AssetKind::audio));
             p.scenes.push_back(scene(
                 "sc", {object("a", {0, 0, 2, 1}, "nothing"), object("b", {0, 0, 1, 1}, "song")}));
         },
         {"Object a has invalid bounds", "Object a references missing asset nothing",
          "Object b requires an image asset"}},
        {"dialogue text size 10", [](auto& p) { p.dialogue_ui.text_size = 10; }, {}},
        {"dialogue text size 72", [](auto& p) { p.dialogue_ui.text_size = 72; }, {}},
        {"dialogue text size 9.5",
         [](auto& p) { p.dialogue_ui.text_size = 9.5f; },
         {"Dialogue UI bounds or text size are invalid"}},
        {"dialogue text size 72.5",
         [](auto& p) { p.dialogue_ui.text_size = 72.5f; },
         {"Dialogue UI bounds or text size are invalid"}},
        {"dialogue text size NaN",
         [](auto& p) { p.dialogue_ui.text_size = nan; },
         {"Dialogue UI bounds or text size are invalid"}},
        {"dialogue panel off the stage",
         [](auto& p) {
             // The panel would end at 0.5 + 0.6 = 1.1, beyond the stage and well past the
             // tolerance. Bounds and text size share one message, so the text alone does not tell
             // which of them failed.
             p.dialogue_ui.rect = {0.5f, 0, 0.6f, 1};
         },
         {"Dialogue UI bounds or text size are invalid"}},
    };
    expect_messages(cases);
}

TEST(ValidateProject, CharactersAndStoryValues) {
    const ProjectCase cases[] = {
        {"name with an undeclared placeholder",
         [](auto& p) {
             // Declaring any story value is what turns the placeholder check on. In the next row
             // nothing is declared, and the same {nick} passes as literal text.
             p.values["met"] = Bool{true};
             p.characters.push_back(character("hero", "{nick}"));
         },
         {"Character hero: Unknown story value '{nick}'; declare it in Story values, or use "
          "double braces for literal text"}},
        {"placeholders without declared values stay literal",
         [](auto& p) { p.characters.push_back(character("hero", "{nick}")); },
         {}},
        {"missing setup screen",
         [](auto& p) { p.characters.push_back(character("hero", "Hero", "setup")); },
         {"Character hero references missing setup screen 'setup'"}},
        {"player without a setup screen",
         [](auto& p) { p.characters.push_back(character("hero", "Hero", std::nullopt, true)); },
         {}},
        {"257 values",
         [](auto& p) {
             // 256 good values plus the one below make 257. The count is reported first, and the
             // single values are checked all the same.
             for (int i = 0; i < 256; ++i) p.values["v" + std::to_string(i)] = Bool{false};
             // Wrong twice over, with a dot in the name and a text that is too long, but reported
             // once: a value gets at most one message here.
             p.values["a.b"] = Text{std::string(1025, 'x')};
         },
         {"A project supports at most 256 typed story values", "Invalid story value 'a.b'"}},
        {"256 values",
         [](auto& p) {
             // Exactly at the limit, with good names and short texts, so nothing is reported.
             for (int i = 0; i < 256; ++i) p.values["v" + std::to_string(i)] = Text{"x"};
         },
         {}},
        {"invalid values in byte order of their names",
         [](auto& p) {
             // Added out of order on purpose. The messages follow the bytes of the names: A
             // (0x41), then l, n and z, and 0xC3 last.
             p.values["\xC3\xA9"] = Bool{true};
             p.values["z z"] = Bool{true};
             p.values["A."] = Text{std::string(1024, 'x')};
             p.values["long"] = Text{std::string(1025, 'x')};
             // The length of 3 is needed: without it the string would end at the zero byte and
             // hold just "a", an ordinary text with nothing to refuse.
             p.values["nul"] = Text{std::string("a\0b", 3)};
         },
         {"Invalid story value 'A.'", "Invalid story value 'long'", "Invalid story value 'nul'",
          "Invalid story value 'z z'", "Invalid story value '\xC3\xA9'"}},
        {"activity stats that are typed values",
         [](auto& p) {
             // The two stat maps of the activity are walked one after the other, each in key
             // order: courage comes before gold although gold is written first, then courage again
             // from the second map. hp is not a story value, so it may be a numeric stat.
             p.values["courage"] = Bool{true};
             p.values["gold"] = Text{"x"};
             p.world.locations.push_back(location(
                 "town",
                 {activity("train", {{"gold", 1}, {"courage", 2}, {"hp", 1}}, {{"courage", 1}})}));
         },
         {"Activity train uses typed story value 'courage' as a numeric stat",
          "Activity train uses typed story value 'gold' as a numeric stat",
          "Activity train uses typed story value 'courage' as a numeric stat"}},
    };
    expect_messages(cases);
}

// One fault in each step, added in the reverse of the order in which they are reported.
TEST(ValidateProject, MessagesFollowTheOrderOfTheChecks) {
    // Some faults need two statements to exist, so removing one line can make more than one
    // expected message disappear. The comments on the assignments name the step that each fault
    // belongs to.
    model::Project p = minimal_project();
    p.screens.push_back(screen("menu", {entity_node("btn")}));
    p.screens[0].nodes[0].text_size = 5;      // screens and controls
    // The same node fails in two distant steps: the missing transform is reported among the first
    // messages, its text size as the very last.
    p.screens[0].nodes[0].transform.reset();  // node structure (canvas)
    p.dialogue_ui.text_size = 0;              // dialogue panel
    // This one scene feeds two steps. Its id clashes with the character added below, and the empty
    // braces give its object a rectangle of zero size.
    p.scenes.push_back(scene("hero", {object("o", {})}));
    p.assets.push_back(asset("pic", AssetKind::image, "/pic.png"));  // asset paths
    p.typography.font = "serif";                                     // fonts
    // {who} is a fault just because story values are declared further down. Without them it would
    // pass as literal text.
    p.characters.push_back(character("hero", "{who}"));              // shared ids, character
    p.world.slots.clear();                                           // world
    p.story = "Project.sorvel.json";                                 // reserved story path
    p.title = " ";                                                   // title
    // Gives two messages far apart, one from the identity check and one from the shared id check
    // after the world.
    p.id = "a b";                                                    // project id
    p.format_version = 3;                                            // version
    // The stat x is harmless by itself. It becomes a fault through the next line, which declares a
    // story value of the same name.
    p.world.locations.push_back(location("l", {activity("act", {}, {{"x", 1}})}));
    p.values["x"] = Bool{true};         // numeric stats
    p.values["bad name"] = Bool{true};  // story values
    p.saving.interval_seconds = 0;      // canvas
    p.motion.preload_scenes = 9;        // motion library
    // Set last but reported first, since the gameplay check leads the list.
    p.gameplay.inventory.capacity = 0;  // gameplay
    // Compares the whole list, order included. Moving a check within the validator breaks this
    // test even if every message is still produced.
    EXPECT_EQ(validate::validate_project(p),
              (Messages{
                  "Invalid gameplay inventory/definition budgets",
                  "Motion library exceeds its clip/transition/preload limits",
                  "Autosave interval must be between 10 and 3600 seconds",
                  "N:btn needs a Rect Transform",
                  "Invalid story value 'bad name'",
                  "Activity act uses typed story value 'x' as a numeric stat",
                  "Character hero: Unknown story value '{who}'; declare it in Story values, or "
                  "use double braces for literal text",
                  "Unsupported project version 3 (expected 1)",
                  "Project ID must contain only letters, numbers, _ and -",
                  "Project title cannot be empty",
                  "Story path conflicts with reserved project metadata",
                  "World needs at least one time slot",
                  "Invalid ID: a b",
                  "Duplicate project ID: hero",
                  "Missing font asset 'serif'",
                  "Asset pic has an unsafe path",
                  "Object o has invalid bounds",
                  "Dialogue UI bounds or text size are invalid",
                  "Control btn has invalid bounds or text size",
              }));
}

}  // namespace
}  // namespace sorvel::test

namespace sorvel::test {
namespace {

namespace c = model::ui_component;

// A large project with something of every kind, all valid: the validator must list nothing.
model::Project large_valid_project() {
    // Later parts refer to earlier ones by generated ids, so a changed count or prefix has to be
    // followed through the whole function. References may also point forward, since nothing is
    // validated until the project is complete.
    model::Project p = minimal_project();
    // Sixteen images and sprites, numbered 0 to 15, match the n % 16 used for the nodes below.
    // With fewer, some nodes would name missing assets.
    for (int a = 0; a < 16; ++a) {
        p.assets.push_back(asset("image-" + std::to_string(a), AssetKind::image));
        p.sprites.push_back(sprite("sprite-" + std::to_string(a), "image-" + std::to_string(a)));
    }
    p.assets.push_back(asset("serif", AssetKind::font));
    p.assets.push_back(asset("film", AssetKind::video));
    p.typography.font = "serif";
    p.clips.push_back(model::VideoClip{.asset = "film",
                                       .frames = "frames/film",
                                       .fps = 24,
                                       .frame_count = 240,
                                       .width = 640,
                                       .height = 360,
                                       .audio = std::nullopt});
    // Fills the story values to their limit of 256, so one more would be reported. Even numbers
    // hold Bool and odd ones Text, which makes value-0 a Bool and value-1 a Text for the uses
    // below.
    for (int v = 0; v < 256; ++v) {
        const std::string name = "value-" + std::to_string(v);
        if (v % 2 == 0)
            p.values[name] = Bool{true};
        else
            p.values[name] = Text{"text " + std::to_string(v)};
    }
    for (int i = 0; i < 64; ++i) {
        p.gameplay.items.push_back(item("item-" + std::to_string(i), "Item"));
        p.gameplay.quests.push_back(quest("quest-" + std::to_string(i), "Quest"));
    }
    // The transition, the scene objects and the node animators all play this clip, so it must
    // exist and must not loop.
    p.motion.clips = {clip("fade")};
    p.motion.transitions.push_back(model::TransitionPreset{.id = "cross",
                                                           .name = "Cross",
                                                           .incoming = "fade",
                                                           .outgoing = "fade",
                                                           .mask = {},
                                                           .background = {}});
    p.motion.default_transition = "cross";
    for (int s = 0; s < 8; ++s) {
        // Scene s shows image-s. The rectangle ends at 0.1 + 0.2 = 0.3 across and 0.1 + 0.3 = 0.4
        // down, well inside the stage.
        p.scenes.push_back(scene("scene-" + std::to_string(s),
                                 {object("object-" + std::to_string(s), {0.1f, 0.1f, 0.2f, 0.3f},
                                         "image-" + std::to_string(s))}));
        // Two key forms are in play: scene:scene-3 for the transition override, and
        // scene-3/object-3 for the animated object in the next statement.
        p.motion.overrides["scene:scene-" + std::to_string(s)] = "cross";
        p.motion.scene_objects["scene-" + std::to_string(s) + "/object-" + std::to_string(s)] = {
            {.clip = "fade"}};
    }
    // value-1 is declared above, as it must be now that story values exist. The setup screen
    // screen-0 is added further down.
    p.characters.push_back(character("hero", "{value-1} the brave", "screen-0"));
    // hp must not become the name of a story value, or both stat maps would be reported.
    p.world.locations.push_back(location("town", {activity("train", {{"hp", 1}}, {{"hp", 2}})}));
    // 200 screens of 40 nodes make 8000 nodes, which gives the checks across all ids and
    // references a real load.
    for (int s = 0; s < 200; ++s) {
        model::GameScreen sc = screen("screen-" + std::to_string(s));
        sc.canvas = model::CanvasSettings{{1920, 1080}, 0.5f};
        for (int n = 0; n < 40; ++n) {
            // Node ids must be unique across screens, not just within one. Steps of 1000 leave
            // room for the 40 nodes: node 7 of screen 3 is node-3007. More than 1000 nodes per
            // screen would collide.
            const std::string id = "node-" + std::to_string(s * 1000 + n);
            model::UiNode node = entity_node(id);
            // Node 0 is the root of its screen and the other 39 hang directly from it, so the tree
            // is two levels deep.
            if (n > 0) node.parent = "node-" + std::to_string(s * 1000);
            // Picks nodes 1, 5, 9 and so on up to 37: ten buttons per screen, none of them the
            // root.
            if (n % 4 == 1) {
                node.components.push_back(
                    c::Control{model::ui_kind::Button{"Go", model::ui_action::Open{"screen-0"}}});
                // courage works here as a numeric stat. It is not among the story values, which
                // are named value-0 to value-255, so the two uses do not clash.
                node.effects = {model::stat_effect::Add{"courage", 1}};
                node.requires_ = {model::Condition{"courage", ">=", 1}};
                // The value assigned must fit the declared one: value-0 has an even number and is
                // therefore a Bool.
                node.components.push_back(c::ValueEffects{{{"value-0", Bool{false}}}});
            }
            node.visible_when = {model::Condition{"courage", "<", 9}};
            c::Text text;
            // value-1 is a declared story value. speaker_name is not declared anywhere in this
            // project and is still expected to pass, unlike an unknown name such as {nick} in the
            // character test.
            text.text = "Hello {value-1}, {speaker_name}: screen " + std::to_string(s);
            text.size = 18;
            text.font = "serif";
            node.components.push_back(text);
            c::Image picture;
            // Image and sprite share the number n % 16, and sprite-k was built on image-k, so both
            // names point at the same picture.
            picture.asset = "image-" + std::to_string(n % 16);
            picture.sprite = "sprite-" + std::to_string(n % 16);
            node.components.push_back(picture);
            c::Layout layout;
            layout.columns = 2;
            node.components.push_back(layout);
            node.components.push_back(c::Group{.opacity = 0.875f});
            node.components.push_back(c::Animator{{.clip = "fade"}});
            sc.nodes.push_back(std::move(node));
        }
        p.screens.push_back(std::move(sc));
    }
    // Both ids come from the loop above, so at least two screens are needed for these references
    // to hold.
    p.main_menu = "screen-0";
    p.history_screen = "screen-1";
    return p;
}

// The counterpart to the fault tests: it catches a check that wrongly objects to valid content,
// above all where many kinds of references meet in one project.
TEST(ValidateProject, LargeValidProjectHasNoMessages) {
    EXPECT_EQ(validate::validate_project(large_valid_project()), Messages{});
}

}  // namespace
}  // namespace sorvel::test
