// Reading game screens, canvas settings, nodes and their layout boxes.
#include <gtest/gtest.h>

#include "core/model/screens.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;

// Opaque black, the background of the expected screens below; the last number is the alpha.
constexpr std::array<std::uint8_t, 4> black{0, 0, 0, 255};

// Sets just the six members a node must have and leaves the others at their defaults. Tests copy
// it and change single members, so a case that expects this node also checks that the optional
// members came out at their defaults.
UiNode minimal_node() {
    UiNode node;
    node.id = "title";
    node.name = "Title";
    node.rect = {0.1F, 0.2F, 0.5F, 0.25F};
    node.color = {255, 255, 255, 255};
    node.text_size = 32.0F;
    node.kind = ui_kind::Entity{};
    return node;
}

// The JSON spelling of minimal_node(); the two must be changed together. The text spans two lines,
// which is harmless in a case that is read without error.
constexpr std::string_view minimal_node_object =
    R"({"id": "title", "name": "Title", "rect": [0.1, 0.2, 0.5, 0.25],
        "color": [255, 255, 255, 255], "text_size": 32, "kind": "Entity"})";

TEST(ModelScreens, ReadsNodes) {
    UiNode with_conditions = minimal_node();
    // One condition is written as an object and the other as an array in the matching case, so
    // both spellings are covered by a single expected node.
    with_conditions.visible_when = {Condition{"trust", ">=", 3}};
    with_conditions.requires_ = {Condition{"coins", ">", 0}};
    UiNode with_parent = minimal_node();
    with_parent.parent = "nowhere";  // an unknown parent is the validator's concern
    with_parent.effects = {StatEffect{stat_effect::Add{"coins", -1}}};
    // A Control component wraps a whole kind, so {"Control": "Entity"} nests one tagged value
    // inside another.
    with_parent.components = {UiComponent{ui_component::Control{UiKind{ui_kind::Entity{}}}}};
    UiNode with_transform = minimal_node();
    // The values follow the order of the array form: both anchors, pivot, position, size, scale
    // and rotation. The object and the array case below must both give this transform.
    with_transform.transform =
        RectTransform{{0, 0}, {1, 1}, {0.5F, 0.5F}, {10, -20}, {200, 100}, {1, 1}, 45.0F};

    // In the array form the six required members come first, then visible_when, requires, effects,
    // parent, transform and components, which may be cut off at the end. "Entity" and {"Entity":
    // null} mean the same kind. Keys are case-sensitive: "Parent" is skipped as unknown, and the
    // real parent stays empty.
    const ReadCase<UiNode> cases[] = {
        {minimal_node_object, minimal_node()},
        {R"(["title", "Title", [0.1, 0.2, 0.5, 0.25], [255, 255, 255, 255], 32, "Entity"])",
         minimal_node()},
        {R"(["title", "Title", [0.1, 0.2, 0.5, 0.25], [255, 255, 255, 255], 32, {"Entity": null},
             [{"variable": "trust", "comparator": ">=", "value": 3}],
             [["coins", ">", 0]]])",
         with_conditions},
        {R"(["title", "Title", [0.1, 0.2, 0.5, 0.25], [255, 255, 255, 255], 32, "Entity",
             [], [], [], null, null, []])",
         minimal_node()},
        {R"({"Parent": "x", "transform": null, "id": "title", "name": "Title",
             "rect": [0.1, 0.2, 0.5, 0.25], "color": [255, 255, 255, 255], "text_size": 32,
             "kind": "Entity", "parent": null})",
         minimal_node()},
        {R"({"id": "title", "name": "Title", "rect": [0.1, 0.2, 0.5, 0.25],
             "color": [255, 255, 255, 255], "text_size": 32, "kind": "Entity",
             "parent": "nowhere", "effects": [{"Add": {"variable": "coins", "value": -1}}],
             "components": [{"Control": "Entity"}]})",
         with_parent},
        {R"({"id": "title", "name": "Title", "rect": [0.1, 0.2, 0.5, 0.25],
             "color": [255, 255, 255, 255], "text_size": 32, "kind": "Entity",
             "transform": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5],
                           "position": [10, -20], "size": [200, 100], "scale": [1, 1],
                           "rotation": 45}})",
         with_transform},
        {R"(["title", "Title", [0.1, 0.2, 0.5, 0.25], [255, 255, 255, 255], 32, "Entity",
             [], [], [], null, [[0, 0], [1, 1], [0.5, 0.5], [10, -20], [200, 100], [1, 1], 45]])",
         with_transform},
    };
    test::expect_read<UiNode>(cases);
}

TEST(ModelScreens, RefusesNodes) {
    const RefusedCase cases[] = {
        {R"({"id": "a", "name": "A", "rect": [0, 0, 1, 1], "color": [0, 0, 0, 0],
             "text_size": 1})",
         "missing field `kind` at line 2 column 28"},
        {R"({"id": "a", "name": "A", "color": [0, 0, 0, 0], "text_size": 1})",
         "missing field `rect` at line 1 column 63"},
        {R"(["a", "A", [0, 0, 1, 1], [0, 0, 0, 0], 1])",
         "invalid length 5, expected struct UiNode with 12 elements at line 1 column 41"},
        {R"(["a", "A", [0, 0, 1, 1], [0, 0, 0, 0], 1, "Entity", null])",
         "invalid type: null, expected a sequence at line 1 column 56"},
        {R"(["a", "A", [0, 0, 1, 1], [0, 0, 0, 0], 1, "Entity", [], [], [], null, null, [], 1])",
         "trailing characters at line 1 column 81"},
        {R"({"kind": "Entity", "parent": nil})", "expected ident at line 1 column 31"},
        {R"({"kind": "Button"})",
         "invalid type: unit variant, expected struct variant at line 1 column 18"},
        {R"({"components": [], "components": []})",
         "duplicate field `components` at line 1 column 31"},
        {R"({"transform": {"anchor_min": [0, 0], "anchor_max": [1, 1], "position": [0, 0]}})",
         "missing field `pivot` at line 1 column 78"},
        {R"({"transform": [[0, 0], [1, 1], [0, 0], [0, 0], [1, 1], [1, 1]]})",
         "invalid length 6, expected struct RectTransform with 7 elements at line 1 column 62"},
        {R"({"transform": 0})",
         "invalid type: integer `0`, expected struct RectTransform at line 1 column 15"},
        {"5", "invalid type: integer `5`, expected struct UiNode at line 1 column 1"},
    };
    test::expect_refused<UiNode>(cases);
}

TEST(ModelScreens, ReadsScreens) {
    // The canvas is empty here, and the first four cases reach that in different ways: left out or
    // null, as an object member or as the fifth array element.
    const GameScreen bare{"menu", "Main menu", black, {}, std::nullopt};
    // The same screen with one node and a canvas, read from nested arrays and from nested objects.
    // In the object case match_size precedes reference, which must make no difference.
    const GameScreen scaled{
        "menu", "Main menu", black, {minimal_node()}, CanvasSettings{{1920, 1080}, 0.5F}};
    const ReadCase<GameScreen> cases[] = {
        {R"({"id": "menu", "name": "Main menu", "background": [0, 0, 0, 255], "nodes": []})", bare},
        {R"({"canvas": null, "id": "menu", "name": "Main menu", "background": [0, 0, 0, 255],
             "nodes": []})",
         bare},
        {R"(["menu", "Main menu", [0, 0, 0, 255], []])", bare},
        {R"(["menu", "Main menu", [0, 0, 0, 255], [], null])", bare},
        {R"(["menu", "Main menu", [0, 0, 0, 255],
             [["title", "Title", [0.1, 0.2, 0.5, 0.25], [255, 255, 255, 255], 32, "Entity"]],
             [[1920, 1080], 0.5]])",
         scaled},
        {R"({"id": "menu", "name": "Main menu", "background": [0, 0, 0, 255],
             "nodes": [{"id": "title", "name": "Title", "rect": [0.1, 0.2, 0.5, 0.25],
                        "color": [255, 255, 255, 255], "text_size": 32, "kind": "Entity"}],
             "canvas": {"match_size": 0.5, "reference": [1920, 1080]}})",
         scaled},
    };
    test::expect_read<GameScreen>(cases);
}

TEST(ModelScreens, RefusesScreens) {
    // Nodes may be an empty list but neither missing nor null, while canvas may be both. Once a
    // canvas is given, reference and match_size are both required. A colour channel must fit in
    // eight bits, so 256 is refused at its last digit, column 28. A surplus sixth element is
    // reported at its first byte, column 36.
    const RefusedCase cases[] = {
        {R"({"id": "m", "name": "M", "background": [0, 0, 0, 0], "canvas": null})",
         "missing field `nodes` at line 1 column 68"},
        {R"(["m", "M", [0, 0, 0, 0]])",
         "invalid length 3, expected struct GameScreen with 5 elements at line 1 column 24"},
        {R"(["m", "M", [0, 0, 0, 0], [], null, null])", "trailing characters at line 1 column 36"},
        {R"({"canvas": null, "canvas": null})", "duplicate field `canvas` at line 1 column 25"},
        {R"({"canvas": {"match_size": 1}})", "missing field `reference` at line 1 column 28"},
        {R"({"canvas": [[1920, 1080]]})",
         "invalid length 1, expected struct CanvasSettings with 2 elements at line 1 column 25"},
        {R"({"nodes": null})", "invalid type: null, expected a sequence at line 1 column 14"},
        {R"({"background": [0, 0, 0, 256]})",
         "invalid value: integer `256`, expected u8 at line 1 column 28"},
    };
    test::expect_refused<GameScreen>(cases);
}

// An error deep inside a screen of several lines is positioned by bytes from the last line feed.
TEST(ModelScreens, PositionsErrorsInMultiLineText) {
    // The line and column asserted below are counted in this text, so its line breaks and leading
    // spaces are part of the test. The fault is the -2 for columns, a count that cannot be
    // negative.
    const std::string_view text =
        "{\n"
        "  \"id\": \"menu\",\n"
        "  \"name\": \"Main menu\",\n"
        "  \"background\": [0, 0, 0, 255],\n"
        "  \"nodes\": [\n"
        "    {\n"
        "      \"id\": \"start\", \"name\": \"Start\", \"rect\": [0, 0, 1, 1],\n"
        "      \"color\": [0, 0, 0, 255], \"text_size\": 24, \"kind\": \"Entity\",\n"
        "      \"components\": [\n"
        "        {\"Layout\": {\"kind\": \"Grid\", \"padding\": [0, 0, 0, 0],\n"
        "                    \"spacing\": [4, 4], \"cell\": [64, 64], \"columns\": -2}}\n"
        "      ]\n"
        "    }\n"
        "  ]\n"
        "}\n";
    EXPECT_EQ(test::reading_error<GameScreen>(text),
              "invalid value: integer `-2`, expected usize at line 11 column 70");

    const std::string_view missing =
        "{\"id\": \"menu\", \"name\": \"Main menu\", \"background\": [0, 0, 0, 255],\n"
        " \"nodes\": [\n"
        "  {\"id\": \"a\", \"name\": \"A\", \"rect\": [0, 0, 1, 1], \"color\": [0, 0, 0, 255],\n"
        "   \"text_size\": 24, \"kind\": \"Entity\",\n"
        "   \"transform\": {\"anchor_min\": [0, 0], \"anchor_max\": [1, 1]\n"
        "   }\n"
        "  }\n"
        " ]\n"
        "}";
    EXPECT_EQ(test::reading_error<GameScreen>(missing), "missing field `pivot` at line 6 column 4");
}

}  // namespace
}  // namespace sorvel::model
