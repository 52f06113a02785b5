// Canvas and media checks: role screens, autosave, converted videos, sprites, canvas scalers,
// video budgets, web addresses, legacy objects, parent hierarchies, layout boxes and component
// counts. These messages name screens, nodes and sprites by their name.
#include <gtest/gtest.h>

#include <limits>

#include "core/tests/validate_fixtures.hpp"

namespace sorvel::test {
namespace {

using model::AssetKind;
namespace kind = model::ui_kind;
namespace action = model::ui_action;
namespace component = model::ui_component;

// A clip that passes as built, so each case below can break one field and know what caused the
// message. Its size sits on the limit: the cases refuse a width of 1281 and a height of 721.
model::VideoClip converted(std::string asset_id) {
    model::VideoClip clip;
    clip.asset = std::move(asset_id);
    clip.frames = "frames/intro";
    clip.fps = 30;
    clip.frame_count = 300;
    clip.width = 1280;
    clip.height = 720;
    return clip;
}

// Wraps the address in a button's host action, so the address check has to reach it through the
// node's control rather than through a plain field.
model::UiNode opening(std::string id, std::string url) {
    return legacy_node(
        std::move(id),
        kind::Button{"Web", action::Host{model::host_action::OpenUrl{std::move(url)}}});
}

// A screen whose nodes form a chain: node i's parent is node i + 1, and the last has none.
model::GameScreen chain(std::size_t length) {
    // Ids run from n0 upward and each parent is pushed after its child, so lookups must also find
    // later nodes. Node n0 has length - 1 ancestors: chain(64) gives it 63, which passes, while
    // chain(65) gives it 64. In chain(65), n1 still has only 63, so n0 alone is reported.
    model::GameScreen s = screen("s");
    for (std::size_t i = 0; i < length; ++i) {
        s.nodes.push_back(entity_node("n" + std::to_string(i)));
        // The last node has no successor to name; without this test its parent would be an id that
        // isn't on the screen, and the missing parent would be reported instead of the depth.
        if (i + 1 < length) s.nodes.back().parent = "n" + std::to_string(i + 1);
    }
    return s;
}

TEST(ValidateCanvas, RolesAutosaveAndVideos) {
    const ProjectCase cases[] = {
        {"role screens",
         [](auto& p) {
             // Only "menu" exists, so the dialogue role resolves and gives no message. The load
             // and settings roles are not touched here, and no message is expected for them.
             p.screens = {screen("menu")};
             p.main_menu = "title";
             p.dialogue_screen = "menu";
             p.history_screen = "log";
             // A role set to empty text still counts as set: it is looked up and reported with
             // empty quotes.
             p.save_screen = "";
         },
         {"Missing main menu 'title'", "Missing save screen ''", "Missing history screen 'log'"}},
        {"every role",
         [](auto& p) {
             // One unknown id in all six roles must give six messages, one per role, not one per
             // missing id.
             p.main_menu = p.dialogue_screen = p.save_screen = p.load_screen = p.settings_screen =
                 p.history_screen = "x";
         },
         {"Missing main menu 'x'", "Missing dialogue screen 'x'", "Missing save screen 'x'",
          "Missing load screen 'x'", "Missing settings screen 'x'", "Missing history screen 'x'"}},
        {"autosave 10", [](auto& p) { p.saving.interval_seconds = 10; }, {}},
        {"autosave 3600", [](auto& p) { p.saving.interval_seconds = 3600; }, {}},
        {"autosave 9, off",
         [](auto& p) {
             // The interval is checked even while autosave is off, so a bad value can't wait
             // unnoticed until it is switched on.
             p.saving.autosave = false;
             p.saving.interval_seconds = 9;
         },
         {"Autosave interval must be between 10 and 3600 seconds"}},
        {"autosave 3601",
         [](auto& p) { p.saving.interval_seconds = 3601; },
         {"Autosave interval must be between 10 and 3600 seconds"}},
        {"converted video limits",
         [](auto& p) {
             // One asset of each kind lets a clip name an asset that exists but has the wrong
             // kind, which is a different failure from a missing one.
             p.assets = {asset("v", AssetKind::video), asset("a", AssetKind::audio),
                         asset("pic", AssetKind::image)};
             // Ten clips start out identical. Clip 0 must pass and clips 1 to 9 must each give one
             // message, which makes the nine expected below. Sharing the asset "v" is not an error
             // in itself.
             std::vector<model::VideoClip> clips(10, converted("v"));
             // Clip 0 gathers the accepted edges: 14399 frames, one below the refused 14400, an
             // audio asset of the right kind, and a width and height of zero.
             clips[0].frame_count = 14399;
             clips[0].audio = "a";
             clips[0].width = clips[0].height = 0;
             clips[1].frame_count = 14400;
             clips[2].fps = 0;
             clips[3].fps = 61;
             clips[4].width = 1281;
             clips[5].height = 721;
             clips[6].audio = "pic";
             // The path climbs out of its folder through "..", and that alone makes the clip
             // invalid.
             clips[7].frames = "../frames";
             clips[8].asset = "a";
             // The message quotes the clip's asset id, so this clip is the one reported as 'a', in
             // eighth place.
             clips[9].frame_count = 0;
             p.clips = clips;
         },
         {"Invalid converted video 'v'", "Invalid converted video 'v'",
          "Invalid converted video 'v'", "Invalid converted video 'v'",
          "Invalid converted video 'v'", "Invalid converted video 'v'",
          "Invalid converted video 'v'", "Invalid converted video 'a'",
          "Invalid converted video 'v'"}},
    };
    expect_messages(cases);
}

TEST(ValidateCanvas, Sprites) {
    struct Case {
        std::string_view label;
        // A plain function pointer: the generic lambdas below convert to it because they capture
        // nothing, and auto becomes model::Sprite. A lambda with a capture would not compile here.
        void (*change)(model::Sprite&);
        bool valid;
    };
    const Case cases[] = {
        {"as built", [](auto&) {}, true},
        {"borders filling 8 x 8",
         [](auto& s) {
             // Opposite borders may use up the whole side: 4 + 4 = 8 is still accepted.
             s.border = {4, 4, 4, 4};
         },
         true},
        {"borders wider than 8",
         [](auto& s) {
             // The first and third borders share the width: 5 + 4 = 9 is more than 8, though each
             // fits alone.
             s.border = {5, 0, 4, 0};
         },
         false},
        {"borders taller than 8",
         [](auto& s) {
             // The second and fourth borders share the height, again 5 + 4 = 9 against 8.
             s.border = {0, 5, 0, 4};
         },
         false},
        {"negative zero border",
         [](auto& s) {
             // Negative zero compares equal to zero, so it must pass; a test of the sign bit would
             // wrongly refuse it.
             s.border = {-0.0f, 0, 0, 0};
         },
         true},
        {"negative border",
         [](auto& s) {
             s.border = {-1, 0, 0, 0};
         },
         false},
        {"NaN border",
         [](auto& s) {
             // NaN makes every ordering comparison false, so a check that only looks for values
             // below zero would let it through.
             s.border = {0, 0, 0, nan};
         },
         false},
        {"pivot 1",
         [](auto& s) {
             s.pivot = {1, 0};
         },
         true},
        {"pivot 1.01",
         [](auto& s) {
             s.pivot = {1.01f, 0};
         },
         false},
        {"zero width",
         [](auto& s) {
             s.rect = {0, 0, 0, 8};
         },
         false},
        {"zero height",
         [](auto& s) {
             s.rect = {0, 0, 8, 0};
         },
         false},
        {"any x and y",
         [](auto& s) {
             // The source position has no upper limit here. These are the largest 32-bit values,
             // and adding the width of 8 in 32 bits would wrap to 7, so a check built on that sum
             // would be misleading.
             s.rect = {4294967295u, 4294967295u, 8, 8};
         },
         true},
        {"blank name", [](auto& s) { s.name = "\t"; }, false},
        {"font asset", [](auto& s) { s.asset = "serif"; }, false},
        {"id with a dot", [](auto& s) { s.id = "s.1"; }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh project, so one change can't carry over into the next
        // case.
        model::Project project = minimal_project();
        // The font exists as an asset, so the "serif" case fails because of its kind and not
        // because the reference is missing.
        project.assets = {asset("pic", AssetKind::image), asset("serif", AssetKind::font)};
        project.sprites = {sprite("sp", "pic")};
        c.change(project.sprites[0]);
        // Read after the change, because the message quotes the current name: the blank-name case
        // expects a tab between the quotes.
        const model::Sprite& s = project.sprites[0];
        Messages expected;
        if (!c.valid) {
            expected.push_back("Sprite '" + s.name +
                               "' has invalid source pixels, borders, pivot or image reference");
        }
        // A dotted id gives two messages, and the comparison is ordered: the sprite's own message
        // comes first, then the general id message.
        if (s.id == "s.1") expected.push_back("Invalid ID: s.1");
        EXPECT_EQ(validate::validate_project(project), expected) << c.label;
    }
}

TEST(ValidateCanvas, ScreensAndNodes) {
    const ProjectCase cases[] = {
        {"canvas scalers",
         [](auto& p) {
             // Screens a and b sit on the accepted limits, 100 and 8192 for the size and 0 and 1
             // for the second value. The other three each break one value: 99.9, 8193 and NaN.
             p.screens = {screen("a"), screen("b"), screen("c"), screen("d"), screen("e")};
             p.screens[0].canvas = model::CanvasSettings{{100, 8192}, 0};
             p.screens[1].canvas = model::CanvasSettings{{1920, 1080}, 1};
             p.screens[2].canvas = model::CanvasSettings{{99.9f, 1080}, 0.5f};
             p.screens[3].canvas = model::CanvasSettings{{1920, 8193}, 0.5f};
             p.screens[4].canvas = model::CanvasSettings{{1920, 1080}, nan};
         },
         {"S:c has an invalid canvas scaler", "S:d has an invalid canvas scaler",
          "S:e has an invalid canvas scaler"}},
        {"eight videos pass",
         [](auto& p) {
             // The budget adds up videos over all nodes of a screen: 4 + 4 = 8 is the most that
             // passes.
             p.screens = {
                 screen("s", {entity_node("a", std::vector<model::UiComponent>(4, video())),
                              entity_node("b", std::vector<model::UiComponent>(4, video()))})};
         },
         {}},
        {"nine videos",
         [](auto& p) {
             // 4 + 5 = 9 goes over the budget although neither node does so alone, and the screen
             // is named once, not its nodes.
             p.screens = {
                 screen("s", {entity_node("a", std::vector<model::UiComponent>(4, video())),
                              entity_node("b", std::vector<model::UiComponent>(5, video()))})};
         },
         {"S:s exceeds the initial eight-video screen budget"}},
        {"web addresses",
         [](auto& p) {
             // The prefix has 8 characters, so address c is 8 + 2040 = 2048 long and passes, while
             // d at 2049 is refused. The prefix alone is not enough, upper-case HTTPS is not
             // accepted, and g ends in an ideographic space, which counts as white space.
             p.screens = {screen(
                 "s", {opening("a", "https://a"), opening("b", "https://"),
                       opening("c", "https://" + std::string(2040, 'x')),
                       opening("d", "https://" + std::string(2041, 'x')),
                       opening("e", "http://example.org"), opening("f", "https://exa mple.org"),
                       opening("g", "https://example.org/\xE3\x80\x80"),
                       opening("h", "HTTPS://example.org")})};
         },
         {"N:b: use a complete HTTPS web address", "N:d: use a complete HTTPS web address",
          "N:e: use a complete HTTPS web address", "N:f: use a complete HTTPS web address",
          "N:g: use a complete HTTPS web address", "N:h: use a complete HTTPS web address"}},
        {"a video's end action opening a web page",
         [](auto& p) {
             // The action sits inside a video component here, so the address check must cover
             // actions outside buttons too.
             p.screens = {screen(
                 "s", {entity_node(
                          "v", {video(action::Host{model::host_action::OpenUrl{"ftp://x"}})})})};
         },
         {"N:v: use a complete HTTPS web address"}},
        {"legacy objects and layout boxes",
         [](auto& p) {
             model::UiNode legacy = legacy_node("t", kind::Text{"Hi"});
             legacy.components = {component::ControlStyle{}};
             model::UiNode bare = entity_node("e");
             // An entity node must carry a transform, so removing it gives a message.
             bare.transform.reset();
             p.screens = {screen("s", {legacy, bare, legacy_node("i", kind::Image{})})};
         },
         {"N:t: upgrade the legacy object before adding components", "N:e needs a Rect Transform"}},
        {"missing parent, and parents in another screen",
         [](auto& p) {
             // The id "root" does exist, but on screen t. Parents are looked up only within the
             // child's own screen, so it counts as missing.
             model::UiNode child = entity_node("c");
             child.parent = "root";
             p.screens = {screen("s", {child}), screen("t", {entity_node("root")})};
         },
         {"N:c: missing parent 'root'"}},
        {"missing grandparent",
         [](auto& p) {
             // The walk goes on past the direct parent: c reaches p and then "gone", so both c and
             // p report the same missing id.
             model::UiNode child = entity_node("c");
             child.parent = "p";
             model::UiNode parent = entity_node("p");
             parent.parent = "gone";
             p.screens = {screen("s", {child, parent})};
         },
         {"N:c: missing parent 'gone'", "N:p: missing parent 'gone'"}},
        {"two nodes naming each other",
         [](auto& p) {
             // Neither walk ever reaches a node without a parent, so each member of the loop gets
             // its own message.
             model::UiNode a = entity_node("a");
             a.parent = "b";
             model::UiNode b = entity_node("b");
             b.parent = "a";
             p.screens = {screen("s", {a, b})};
         },
         {"N:a: parent hierarchy has a cycle or exceeds 64 levels",
          "N:b: parent hierarchy has a cycle or exceeds 64 levels"}},
        {"own parent",
         [](auto& p) {
             model::UiNode a = entity_node("a");
             a.parent = "a";
             p.screens = {screen("s", {a})};
         },
         {"N:a: parent hierarchy has a cycle or exceeds 64 levels"}},
        {"63 ancestors pass", [](auto& p) { p.screens = {chain(64)}; }, {}},
        {"64 ancestors",
         [](auto& p) { p.screens = {chain(65)}; },
         {"N:n0: parent hierarchy has a cycle or exceeds 64 levels"}},
        {"the first node of an id is the parent",
         [](auto& p) {
             // The child must resolve to the first p, which has no parent, and so gets no message.
             // If the second p won, c would report 'nowhere' as well. The second p is still
             // checked itself, and the repeated id is reported separately.
             model::UiNode child = entity_node("c");
             child.parent = "p";
             model::UiNode first = entity_node("p");
             model::UiNode second = entity_node("p");
             second.parent = "nowhere";
             p.screens = {screen("s", {child, first, second})};
         },
         {"N:p: missing parent 'nowhere'", "Duplicate project ID: p"}},
        {"component counts",
         [](auto& p) {
             model::UiNode many =
                 entity_node("m", std::vector<model::UiComponent>(17, component::ControlStyle{}));
             // Sixteen is the accepted limit, and repeating the same style component is not an
             // error in itself.
             model::UiNode sixteen =
                 entity_node("s16", std::vector<model::UiComponent>(16, component::ControlStyle{}));
             // Only three components, far below sixteen, but two of them are controls, so the
             // limit of one interaction component is what fails here.
             model::UiNode two = entity_node(
                 "two", {component::Control{kind::Button{"A", action::Continue{}}},
                         component::ControlStyle{}, component::Control{kind::Text{"x"}}});
             p.screens = {screen("s", {many, sixteen, two})};
         },
         {"N:m supports up to 16 components and one interaction component",
          "N:two supports up to 16 components and one interaction component",
          "N:two: invalid Button / actions component"}},
    };
    expect_messages(cases);
}

TEST(ValidateCanvas, RectTransforms) {
    struct Case {
        std::string_view label;
        void (*change)(model::RectTransform&);
        bool valid;
    };
    const Case cases[] = {
        {"as built", [](auto&) {}, true},
        {"anchors crossed in x",
         [](auto& t) {
             // Each axis is compared on its own: x is crossed with 0.6 above 0.5, while y runs
             // properly from 0 to 1.
             t.anchor_min = {0.6f, 0}, t.anchor_max = {0.5f, 1};
         },
         false},
        {"anchors crossed in y",
         [](auto& t) {
             t.anchor_min = {0, 0.6f}, t.anchor_max = {1, 0.5f};
         },
         false},
        {"equal anchors",
         [](auto& t) {
             // The minimum may equal the maximum, so the anchors can meet in one point.
             t.anchor_min = t.anchor_max = {0.5f, 0.5f};
         },
         true},
        {"anchor above 1",
         [](auto& t) {
             t.anchor_max = {1.01f, 1};
         },
         false},
        {"pivot NaN",
         [](auto& t) {
             t.pivot = {nan, 0};
         },
         false},
        {"scale 0",
         [](auto& t) {
             // One bad axis is enough: x is zero while y is a valid 1.
             t.scale = {0, 1};
         },
         false},
        {"scale 100",
         [](auto& t) {
             t.scale = {100, 100};
         },
         true},
        {"scale 100.5",
         [](auto& t) {
             t.scale = {1, 100.5f};
         },
         false},
        {"negative size",
         [](auto& t) {
             // Sizes may be negative, down to and including minus a million.
             t.size = {-10, -1000000};
         },
         true},
        {"size beyond a million",
         [](auto& t) {
             // A float holds 1000001 exactly, so this value really lies one above the limit and
             // does not round back onto it.
             t.size = {1000001, 0};
         },
         false},
        {"position at minus a million",
         [](auto& t) {
             t.position = {-1000000, 1000000};
         },
         true},
        {"position infinite",
         [](auto& t) {
             t.position = {std::numeric_limits<float>::infinity(), 0};
         },
         false},
        {"rotation any finite", [](auto& t) { t.rotation = -12345.5f; }, true},
        {"rotation NaN", [](auto& t) { t.rotation = nan; }, false},
    };
    for (const auto& c : cases) {
        model::Project project = minimal_project();
        model::UiNode node = legacy_node("n", kind::Text{"x"});  // any kind may carry one
        // The transform must be set before the change runs, because the next line dereferences it
        // and an empty optional may not be dereferenced.
        node.transform = valid_transform();
        c.change(*node.transform);
        project.screens = {screen("s", {node})};
        EXPECT_EQ(validate::validate_project(project),
                  c.valid ? Messages{} : Messages{"N:n has an invalid Rect Transform"})
            << c.label;
    }
}

}  // namespace
}  // namespace sorvel::test
