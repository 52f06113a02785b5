// Screen and control checks: names, sizes, kind rules (through Control components too), bounds,
// image and screen references, conditions, effects and click behaviour.
#include <gtest/gtest.h>

#include <limits>

#include "core/tests/validate_fixtures.hpp"

namespace sorvel::test {
namespace {

using model::AssetKind;
using model::story_value::Bool;
using model::story_value::Text;
namespace kind = model::ui_kind;
namespace action = model::ui_action;
namespace component = model::ui_component;

// A project with one screen "s" holding the given nodes, and typed values `flag` (Bool) and
// `nick` (Text).
void one_screen(model::Project& p, std::vector<model::UiNode> nodes) {
    // The values are assigned, not merged, so whatever a case stored in `p.values` before this
    // call is lost. Cases that need other values, or none, push their screen directly. Assets are
    // left alone and can be set before the call.
    p.values = {{"flag", Bool{true}}, {"nick", Text{"Ana"}}};
    p.screens.push_back(screen("s", std::move(nodes)));
}

// Puts the kind inside a Control component, so a kind rule can be tested on that route as well as
// through `legacy_node`.
model::UiNode with_control(std::string id, model::UiKind inner) {
    return entity_node(std::move(id), {component::Control{std::move(inner)}});
}

kind::Select select(std::vector<model::ValueOption> options) {
    return kind::Select{.label = "Pick", .options = std::move(options)};
}

// The bindings sit in a std::map, so they are walked in name order, whatever order a case writes
// them in. The expected messages for "flag" and "nick" follow that order.
model::ValueOption option(std::string label, std::map<std::string, model::StoryValue> values) {
    return model::ValueOption{.label = std::move(label), .values = std::move(values)};
}

kind::TextInput input(std::string variable, std::uint64_t max_chars) {
    kind::TextInput i;
    i.variable = std::move(variable);
    i.max_chars = max_chars;
    return i;
}

// The compared value is fixed at 1, so a condition built here can be wrong in its variable name or
// its comparator but not in its number.
model::Condition condition(std::string variable, std::string comparator) {
    return model::Condition{
        .variable = std::move(variable), .comparator = std::move(comparator), .value = 1};
}

TEST(ValidateScreens, NamesAndSizes) {
    const ProjectCase cases[] = {
        {"name of spaces",
         [](auto& p) {
             p.screens.push_back(screen("s"));
             // The last two bytes are a no-break space in UTF-8. Trimming ASCII blanks alone would
             // leave them behind and accept the name.
             p.screens[0].name = "  \xC2\xA0";
         },
         {"Screen s needs a name"}},
        {"512 nodes",
         [](auto& p) {
             // 512 is the largest accepted count, so this case expects no message at all.
             p.screens.push_back(screen("s"));
             for (int i = 0; i < 512; ++i)
                 p.screens[0].nodes.push_back(entity_node("n" + std::to_string(i)));
         },
         {}},
        {"513 nodes, all still checked",
         [](auto& p) {
             p.screens.push_back(screen("s"));
             for (int i = 0; i < 513; ++i)
                 p.screens[0].nodes.push_back(entity_node("n" + std::to_string(i)));
             // The broken node is the 513th, the one past the limit. Its own message must still
             // follow the count message, so the check may neither stop at the limit nor skip the
             // surplus nodes.
             p.screens[0].nodes[512].text_size = 0;
         },
         {"Screen s exceeds 512 controls", "Control n512 has invalid bounds or text size"}},
    };
    expect_messages(cases);
}

TEST(ValidateScreens, KindRules) {
    const ProjectCase cases[] = {
        {"Control component toggle on a Bool",
         [](auto& p) {
             one_screen(p, {with_control("t", kind::Toggle{"T", "flag"})});
         },
         {}},
        {"Control component toggle on a Text",
         [](auto& p) {
             one_screen(p, {with_control("t", kind::Toggle{"T", "nick"})});
         },
         {"Toggle t needs a declared boolean value"}},
        {"the first Control component replaces the kind",
         [](auto& p) {
             // Three toggles compete here: the node's own on a Text value, the first Control on a
             // Bool and the second on an undeclared name. Checking the first or the third would
             // add a "needs a declared boolean value" message. Its absence from the expected list
             // shows that the first Control was used. The two messages that do appear concern the
             // component list itself.
             model::UiNode node = legacy_node("t", kind::Toggle{"T", "nick"});
             node.transform = valid_transform();
             node.components = {component::Control{kind::Toggle{"T", "flag"}},
                                component::Control{kind::Toggle{"T", "none"}}};
             one_screen(p, {node});
         },
         {"N:t: upgrade the legacy object before adding components",
          "N:t supports up to 16 components and one interaction component"}},
        {"legacy toggle on an undeclared value",
         [](auto& p) {
             // An undeclared name gives the same message as a declared value of the wrong type.
             one_screen(p, {legacy_node("t", kind::Toggle{"T", "none"})});
         },
         {"Toggle t needs a declared boolean value"}},
        {"text input limits",
         [](auto& p) {
             // 1 and 128 are the accepted ends of the limit, and 0 and 129 lie just outside. `e`
             // names a Bool and `f` an undeclared value, each with a good limit of 10. One message
             // covers both causes, so each faulty input yields a single line.
             one_screen(p,
                        {legacy_node("a", input("nick", 1)), legacy_node("b", input("nick", 128)),
                         legacy_node("c", input("nick", 0)), legacy_node("d", input("nick", 129)),
                         legacy_node("e", input("flag", 10)), legacy_node("f", input("x", 10))});
         },
         {"Input c needs a declared text value and a character limit from 1 to 128",
          "Input d needs a declared text value and a character limit from 1 to 128",
          "Input e needs a declared text value and a character limit from 1 to 128",
          "Input f needs a declared text value and a character limit from 1 to 128"}},
        {"text with placeholders of typed values only",
         [](auto& p) {
             // `b` holds two unknown placeholders but gets one message, for the first of them.
             // `speaker_name` counts as unknown because the check looks at the project's declared
             // values, not at the runtime texts that `build_builtin_text_values` adds.
             one_screen(p, {legacy_node("a", kind::Text{"{nick}: {flag}"}),
                            legacy_node("b", kind::Text{"{speaker_name} {x}"})});
         },
         {"Control b: Unknown story value '{speaker_name}'; declare it in Story values, or use "
          "double braces for literal text"}},
        {"text without any typed values",
         [](auto& p) {
             // The screen is pushed directly because `one_screen` would declare `flag` and `nick`.
             // Without typed values the placeholder is plain text, just as interpolation leaves a
             // text unchanged when it gets no values.
             p.screens.push_back(screen("s", {legacy_node("a", kind::Text{"{speaker_name}"})}));
         },
         {}},
    };
    expect_messages(cases);
}

TEST(ValidateScreens, SelectorRules) {
    // This message is given once per faulty option, so the cases below repeat it as often as
    // options break the rule.
    const std::string options_message =
        "Selector sel options need labels and the same 1 to 16 value bindings";
    const ProjectCase cases[] = {
        {"valid selector",
         [](auto& p) {
             // Options must bind the same names, while the values bound to them may differ.
             one_screen(p, {legacy_node("sel", select({option("A", {{"flag", Bool{true}}}),
                                                       option("B", {{"flag", Bool{false}}})}))});
         },
         {}},
        {"no options: only the count",
         [](auto& p) { one_screen(p, {legacy_node("sel", select({}))}); },
         {"Selector sel needs between 1 and 16 options"}},
        {"17 options: the count, then every option",
         [](auto& p) {
             // The other 16 options are valid and the blank label is on the 17th. One option
             // message after the count message therefore proves that options beyond the limit are
             // still checked.
             std::vector<model::ValueOption> options(17, option("A", {{"flag", Bool{true}}}));
             options[16].label = "";
             one_screen(p, {legacy_node("sel", select(options))});
         },
         {"Selector sel needs between 1 and 16 options", options_message}},
        {"second option binds another name (option messages first, then bindings)",
         [](auto& p) {
             // The second option binds an extra name, and the third has the right names but a
             // blank label, which gives two option messages. `mood` is not declared, so its
             // binding fails too. That message comes last although it belongs to the second
             // option: all options are checked before the bindings are.
             one_screen(
                 p, {legacy_node("sel",
                                 select({option("A", {{"flag", Bool{true}}}),
                                         option("B", {{"flag", Bool{true}}, {"mood", Text{"x"}}}),
                                         option(" ", {{"flag", Bool{false}}})}))});
         },
         {options_message, options_message, "Selector sel has an invalid binding for 'mood'"}},
        {"bindings of the wrong kind or too long",
         [](auto& p) {
             // Labels and names agree here, so no option message is due. In A, `flag` has the
             // wrong type and `nick` has 1025 characters, one over the text limit. In B, `flag` is
             // right and `nick` is a Bool. That makes three messages: one for `flag`, then two for
             // `nick`.
             one_screen(
                 p,
                 {legacy_node(
                     "sel", select({option("A", {{"flag", Text{"yes"}},
                                                 {"nick", Text{std::string(1025, 'x')}}}),
                                    option("B", {{"flag", Bool{true}}, {"nick", Bool{true}}})}))});
         },
         {"Selector sel has an invalid binding for 'flag'",
          "Selector sel has an invalid binding for 'nick'",
          "Selector sel has an invalid binding for 'nick'"}},
        {"an option without bindings",
         [](auto& p) {
             // The two sets of names are equal, but each is empty and at least one binding is
             // required, so both options are reported.
             one_screen(p, {legacy_node("sel", select({option("A", {}), option("B", {})}))});
         },
         {options_message, options_message}},
        {"17 bindings in every option",
         [](auto& p) {
             // Each of the 17 names is also declared as a Bool in the project, so the bindings
             // themselves are valid and the count is the one fault left.
             std::map<std::string, model::StoryValue> values;
             for (int i = 0; i < 17; ++i) {
                 values["v" + std::to_string(i)] = Bool{true};
                 p.values["v" + std::to_string(i)] = Bool{true};
             }
             // `one_screen` would replace `p.values` and drop v0 to v16, which would make every
             // binding here undeclared.
             p.screens.push_back(screen("s", {legacy_node("sel", select({option("A", values)}))}));
         },
         {options_message}},
    };
    expect_messages(cases);
}

TEST(ValidateScreens, BoundsImagesAndScreens) {
    const ProjectCase cases[] = {
        {"text sizes",
         [](auto& p) {
             std::vector<model::UiNode> nodes;
             // The id is built from the list's size before the node is added, so the sizes 10,
             // 160, 9.9 and 160.1 belong to n0, n1, n2 and n3. The limits themselves are accepted,
             // which leaves n2 and n3 to be reported.
             for (const float size : {10.0f, 160.0f, 9.9f, 160.1f}) {
                 nodes.push_back(entity_node("n" + std::to_string(nodes.size())));
                 nodes.back().text_size = size;
             }
             nodes.push_back(entity_node("w"));
             // A width of zero breaks the rectangle rule. It shares its message with the text
             // size, so the message alone does not tell which of the two was wrong.
             nodes.back().rect[2] = 0;
             one_screen(p, nodes);
         },
         {"Control n2 has invalid bounds or text size",
          "Control n3 has invalid bounds or text size",
          "Control w has invalid bounds or text size"}},
        {"images",
         [](auto& p) {
             // An image without an asset is accepted, but a name that is given must belong to an
             // image asset. `song` exists as audio and is still reported as a missing image, in
             // the same words as the absent `none`.
             p.assets = {asset("pic", AssetKind::image), asset("song", AssetKind::audio)};
             one_screen(
                 p, {legacy_node("a", kind::Image{"pic"}), legacy_node("b", kind::Image{}),
                     legacy_node("c", kind::Image{"song"}), legacy_node("d", kind::Image{"none"})});
         },
         {"Control c references missing image song", "Control d references missing image none"}},
        {"button opening a missing screen",
         [](auto& p) {
             // A button may open the screen it is on, as `c` does. An empty target is not taken as
             // "no target": it is looked up and reported, which leaves the message ending in a
             // space.
             one_screen(p, {legacy_node("b", kind::Button{"Go", action::Open{"shop"}}),
                            legacy_node("c", kind::Button{"Go", action::Open{"s"}}),
                            legacy_node("d", kind::Hotspot{"Go", action::Open{""}})});
         },
         {"Control b references missing screen shop", "Control d references missing screen "}},
        {"video end actions: the first one set counts",
         [](auto& p) {
             // The first video has no end action and is passed over, so the missing `x` counts for
             // v1 and the valid `s` after it does not help. In v2 the order is reversed: `s`
             // counts and the missing `x` is not reported.
             model::UiNode first =
                 entity_node("v1", {video(), video(action::Open{"x"}), video(action::Open{"s"})});
             model::UiNode second =
                 entity_node("v2", {video(action::Open{"s"}), video(action::Open{"x"})});
             one_screen(p, {first, second});
         },
         {"Control v1 references missing screen x"}},
        {"a button's own action comes before video end actions",
         [](auto& p) {
             // Staying on the screen is an action in its own right. It takes precedence over the
             // video's, so the missing screen `x` is not looked up.
             one_screen(p,
                        {entity_node("b", {component::Control{kind::Button{"Go", action::Stay{}}},
                                           video(action::Open{"x"})})});
         },
         {}},
    };
    expect_messages(cases);
}

TEST(ValidateScreens, ConditionsEffectsAndClicks) {
    const ProjectCase cases[] = {
        {"9 requirements: the count, then each bad one",
         [](auto& p) {
             model::UiNode node = legacy_node("b", kind::Button{"Go", action::Continue{}});
             // `gold` is not among the typed values that `one_screen` declares, and a condition
             // may name it. Nine requirements are one over the limit. The bad comparators are at
             // index 2 and index 8, the second being the ninth and surplus entry, so checking must
             // go on past the limit.
             node.requires_.assign(9, condition("gold", ">="));
             node.requires_[2].comparator = "=";
             node.requires_[8].comparator = "=<";
             one_screen(p, {node});
         },
         {"Control b has too many conditions/effects", "Control b has an invalid condition",
          "Control b has an invalid condition"}},
        {"comparators and variables",
         [](auto& p) {
             model::UiNode node = legacy_node("b", kind::Button{"Go", action::Continue{}});
             // These six are the accepted comparators, and none of them adds a message.
             for (const char* comparator : {"<", ">", "==", "!=", ">=", "<="})
                 node.requires_.push_back(condition("gold", comparator));
             // Each of the three conditions has one fault: a typed value, a name that is not an
             // identifier, and a comparator with a leading space. Comparators are matched exactly,
             // without trimming.
             node.visible_when = {condition("flag", "=="), condition("a b", "=="),
                                  condition("gold", " ==")};
             one_screen(p, {node});
         },
         {"Control b has an invalid condition", "Control b has an invalid condition",
          "Control b has an invalid condition"}},
        {"requirements before visibility conditions",
         [](auto& p) {
             model::UiNode node = legacy_node("b", kind::Button{"Go", action::Continue{}});
             // Nine visibility conditions exceed the limit and each has a bad comparator. With the
             // one requirement on the typed value `nick` that makes ten invalid conditions after a
             // single count message.
             node.visible_when.assign(9, condition("gold", "x"));
             node.requires_ = {condition("nick", "==")};
             one_screen(p, {node});
         },
         {"Control b has too many conditions/effects", "Control b has an invalid condition",
          "Control b has an invalid condition", "Control b has an invalid condition",
          "Control b has an invalid condition", "Control b has an invalid condition",
          "Control b has an invalid condition", "Control b has an invalid condition",
          "Control b has an invalid condition", "Control b has an invalid condition",
          "Control b has an invalid condition"}},
        {"effects",
         [](auto& p) {
             model::UiNode node = legacy_node("b", kind::Button{"Go", action::Continue{}});
             // Seventeen effects are one over the limit. The first is then changed to a typed
             // value and the second to an empty name, so two invalid effects follow the count
             // message, and the 15 left on `gold` are accepted.
             node.effects.assign(17, model::stat_effect::Add{"gold", 1});
             node.effects[0] = model::stat_effect::Set{"flag", 1};
             node.effects[1] = model::stat_effect::Add{"", 1};
             one_screen(p, {node});
         },
         {"Control b has too many conditions/effects", "Control b has an invalid effect",
          "Control b has an invalid effect"}},
        {"16 effects and 8 conditions of each kind",
         [](auto& p) {
             model::UiNode node = legacy_node("b", kind::Hotspot{"Go", action::Continue{}});
             // Requirements and visibility conditions are counted separately: eight of each pass,
             // although together they make 16.
             node.effects.assign(16, model::stat_effect::Add{"gold", 1});
             node.requires_.assign(8, condition("gold", ">"));
             node.visible_when.assign(8, condition("gold", ">"));
             one_screen(p, {node});
         },
         {}},
        {"non-interactive controls",
         [](auto& p) {
             // Requirements and effects need something to click, so the text `t` and the image `i`
             // are refused. A visibility condition does not, so `v` passes. `w` has no Control,
             // but its video end action is enough to let it carry effects.
             model::UiNode text = legacy_node("t", kind::Text{"Hi"});
             text.requires_ = {condition("gold", ">")};
             model::UiNode visible = legacy_node("v", kind::Text{"Hi"});
             visible.visible_when = {condition("gold", ">")};
             model::UiNode image = legacy_node("i", kind::Image{});
             image.effects = {model::stat_effect::Set{"gold", 1}};
             model::UiNode ending = entity_node("w", {video(action::Back{})});
             ending.effects = {model::stat_effect::Set{"gold", 1}};
             one_screen(p, {text, visible, image, ending});
         },
         {"Non-interactive control t cannot have click effects or requirements",
          "Non-interactive control i cannot have click effects or requirements"}},
        {"an Image control with a video end action may carry effects",
         [](auto& p) {
             // Effects on an image are refused in the case above. Here the video end action lifts
             // that refusal, and the one message left is about adding components to a legacy
             // object.
             model::UiNode image = legacy_node("i", kind::Image{});
             image.transform = valid_transform();
             image.components = {video(action::Back{})};
             image.effects = {model::stat_effect::Set{"gold", 1}};
             one_screen(p, {image});
         },
         {"N:i: upgrade the legacy object before adding components"}},
    };
    expect_messages(cases);
}

}  // namespace
}  // namespace sorvel::test
