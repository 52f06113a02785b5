// Component checks: each kind's rule, passed or failed as a whole, reported with its label.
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
namespace c = model::ui_component;
namespace act = model::gameplay_action;

// A button control component, which makes the node interactive.
const model::UiComponent button = c::Control{kind::Button{"Go", action::Continue{}}};

// One component on one Entity node "n" of a project with a font, an image, a video asset, a
// sprite, an item, a quest, a motion clip and two typed values; the node's name is "N:n".
struct ComponentCase {
    // Printed by expect_components when a case fails, so it should be distinct enough to find the
    // row. It is a view, which the string literals in the tables outlive.
    std::string_view label;
    model::UiComponent component;
    std::string_view failure;  // the label in the message, or empty when the component passes
};

// Extends minimal_project with one valid entry for each kind of thing a component can refer to. A
// case then passes or fails through its component alone, as the surrounding project yields no
// messages.
model::Project component_project(std::vector<model::UiComponent> components) {
    model::Project p = minimal_project();
    // Three asset kinds let a case name an asset that exists but has the wrong kind: "film" for an
    // Image, "pic" for a Video or a font. Each of those must fail just as a missing id does.
    p.assets = {asset("serif", AssetKind::font), asset("pic", AssetKind::image),
                asset("film", AssetKind::video)};
    // Sprite ids and asset ids are looked up separately: "sp" is accepted where a sprite is
    // wanted, while "pic", the asset behind it, is not.
    p.sprites = {sprite("sp", "pic")};
    p.gameplay.items = {item("key", "Key")};
    p.gameplay.quests = {quest("hunt", "Hunt")};
    p.motion.clips = {clip("fade")};
    // The two values differ in type so that the ValueEffects test can assign a Text to the Bool
    // "flag" and expect a failure.
    p.values = {{"flag", Bool{true}}, {"nick", Text{"Ana"}}};
    // The screen list is replaced as a whole, so screens[0].nodes[0] is the node "n". Later tests
    // rely on those indexes when they edit the project.
    p.screens = {screen("s", {entity_node("n", std::move(components))})};
    return p;
}

// Each case gets a fresh project, so nothing leaks from one row to the next.
void expect_components(std::span<const ComponentCase> cases) {
    for (const auto& k : cases) {
        // A failing row must yield exactly one message: "Shape" becomes "N:n: invalid Shape
        // component". The whole list is compared, so a second message or a different label also
        // fails the row.
        const Messages expected =
            k.failure.empty() ? Messages{}
                              : Messages{"N:n: invalid " + std::string(k.failure) + " component"};
        EXPECT_EQ(validate::validate_project(component_project({k.component})), expected)
            << k.label;
    }
}

// The default size of 18 lies inside the accepted range of 6 to 300, so a case that varies only
// the content or the font isn't rejected for its size. The font is the id of a font asset.
c::Text text(std::string content, float size = 18, std::optional<std::string> font = {}) {
    c::Text t;
    t.text = std::move(content);
    t.size = size;
    t.font = std::move(font);
    return t;
}

// Every key gets the same harmless values apart from its time, so the duration and the order of
// the times decide the result.
c::Animation animation(float duration, std::vector<float> times) {
    c::Animation a;
    a.duration = duration;
    for (const float t : times) {
        a.keys.push_back(model::AnimationKey{.reveal = 1,
                                             .time = t,
                                             .position = {0, 0},
                                             .scale = {1, 1},
                                             .rotation = 0,
                                             .opacity = 1});
    }
    return a;
}

c::Layout layout(std::uint64_t columns) {
    c::Layout l;
    l.columns = columns;
    return l;
}

c::Image image() {
    return c::Image{};
}

TEST(ValidateComponents, VisualComponents) {
    c::Image with_asset = image();
    with_asset.asset = "pic";
    with_asset.sprite = with_asset.hover_sprite = with_asset.pressed_sprite = "sp";
    // Negative zero compares equal to zero and so isn't a negative border, and 1e30 shows that a
    // very large finite width is still accepted.
    with_asset.border = std::array<float, 4>{0, -0.0f, 1e30f, 4};
    c::Image video_asset = image();
    video_asset.asset = "film";
    c::Image missing_sprite = image();
    // The other two sprites stay unset, which proves that the pressed sprite is looked up in its
    // own right.
    missing_sprite.pressed_sprite = "none";
    c::Image negative_border = image();
    negative_border.border = std::array<float, 4>{0, 0, -1, 0};
    c::Image infinite_border = image();
    infinite_border.border = std::array<float, 4>{inf, 0, 0, 0};
    c::Video film;
    film.asset = "film";
    c::Video picture;
    picture.asset = "pic";
    c::Layout padded = layout(512);
    // The largest accepted padding shares a case with the largest column count, 512, so one
    // passing row covers both upper limits.
    padded.padding = {0, 100000, 0, 0};
    c::Layout too_padded = layout(1);
    // Floats near 100000 are 0.0078125 apart, so this literal is stored as about 100000.0078,
    // still above the limit. A smaller excess such as 0.001 would round back to 100000 and the
    // case would pass.
    too_padded.cell = {0, 100000.01f};
    c::Shape round;
    // Radius and width both sit at their upper limits here. The two failing shapes below exceed
    // one limit each.
    round.radius = {0, 10000, 0, 0};
    round.width = 1000;
    c::Shape too_round;
    too_round.radius = {0, 0, 0, 10001};
    c::Shape wide;
    wide.width = 1000.5f;
    const ComponentCase cases[] = {
        {"style",
         c::ControlStyle{.fill = {}, .text = {}, .border = {}, .accent = {}, .radius = 255}, ""},
        {"image with everything", with_asset, ""},
        {"image without anything", image(), ""},
        {"image of a video asset", video_asset, "Image"},
        {"image with a missing sprite", missing_sprite, "Image"},
        {"image with a negative border", negative_border, "Image"},
        {"image with an infinite border", infinite_border, "Image"},
        {"video", film, ""},
        {"video without asset", c::Video{}, ""},
        {"video of an image asset", picture, "Video"},
        {"text with a built-in value", text("{speaker_name} {nick} {flag}"), ""},
        {"text with an undeclared value", text("{who}"), "Text"},
        {"text with escapes", text("{{who}}"), ""},
        {"text size 6", text("x", 6), ""},
        {"text size 300", text("x", 300), ""},
        {"text size 5.9", text("x", 5.9f), "Text"},
        {"text in the font", text("x", 18, "serif"), ""},
        {"text in an image", text("x", 18, "pic"), "Text"},
        {"shape limits", round, ""},
        {"shape radius 10001", too_round, "Shape"},
        {"shape width 1000.5", wide, "Shape"},
        {"layout columns 1", layout(1), ""},
        {"layout columns 512", padded, ""},
        {"layout columns 0", layout(0), "Layout group"},
        {"layout columns 513", layout(513), "Layout group"},
        {"layout cell over the limit", too_padded, "Layout group"},
        {"group opacity 1", c::Group{.opacity = 1}, ""},
        {"group opacity -0", c::Group{.opacity = -0.0f}, ""},
        {"group opacity NaN", c::Group{.opacity = nan}, "Canvas group"},
        {"animation 0, 0.5", animation(1, {0, 0.5f}), ""},
        {"animation 0, 0.5, 0.5", animation(1, {0, 0.5f, 0.5f}), "Animation"},
        {"animation key after the duration", animation(1, {0, 1.5f}), "Animation"},
        {"animation without keys", animation(1, {}), "Animation"},
        {"animation duration 0.009", animation(0.009f, {0}), "Animation"},
    };
    // Key times must start within the duration and rise strictly: 0, 0.5 passes, while 0, 0.5, 0.5
    // fails on the repeated time. The NaN opacity matters because every ordered comparison with
    // NaN is false, so a check for "below 0 or above 1" alone would let it through.
    expect_components(cases);

    c::Animation no_scale = animation(1, {0});
    // One zero axis is enough to reject the key.
    no_scale.keys[0].scale = {1, 0};
    c::Animation any_reveal = animation(1, {0});
    // NaN would fail a range check, so this passing row pins down that reveal has none. Adding
    // such a check means changing this expectation.
    any_reveal.keys[0].reveal = nan;
    const ComponentCase keys[] = {
        {"animation key with scale 0", no_scale, "Animation"},
        {"animation key reveal is not checked", any_reveal, ""},
    };
    expect_components(keys);
}

TEST(ValidateComponents, ReaderComponents) {
    c::Preference preference;
    preference.style.font = "serif";
    // Copied after the font is set, so the size is the only thing that differs from the passing
    // preference. The variants below follow the same pattern: copy a valid component, then break
    // one field.
    c::Preference small = preference;
    small.style.size = 9.5f;
    c::Preference long_label = preference;
    // One byte over the limit. The table builds the passing label of 512 bytes from the same
    // preference.
    long_label.label = std::string(513, 'l');
    c::HistoryList history;
    c::HistoryList short_pages;
    short_pages.style.page_size = 9;
    c::HistoryList wide_spacing;
    wide_spacing.style.spacing = 100.5f;
    c::SaveSlots slots;
    slots.style.columns = 6;
    slots.style.rows = 4;
    // Both sprites name "sp", which also makes the copies below valid in everything but the field
    // they change.
    slots.style.sprite = slots.style.hover_sprite = "sp";
    c::SaveSlots seven = slots;
    seven.style.columns = 7;
    c::SaveSlots no_rows = slots;
    no_rows.style.rows = 0;
    c::SaveSlots bad_sprite = slots;
    // "pic" exists, but as an image asset and not as a sprite, so the lookup fails.
    bad_sprite.style.hover_sprite = "pic";
    // Several limits in one passing row: 32 columns, a cell with one side at 20 and the other at
    // 1000, and a spacing of 200.
    c::InventoryGrid grid{
        .columns = 32, .cell = {20, 1000}, .spacing = 200, .fill = {}, .text = {}};
    c::InventoryGrid tight = grid;
    // Only the first side is too small; 40 is well within the range.
    tight.cell = {19.9f, 40};
    c::InventoryGrid wide = grid;
    wide.columns = 33;
    c::StoryChoices choices;
    // A size must be set here because a default StoryChoices fails, as the last row of the table
    // shows.
    choices.size = 6;
    choices.spacing = 1000;
    choices.font = "serif";
    c::StoryChoices big_choices = choices;
    big_choices.size = 300.5f;
    const ComponentCase cases[] = {
        {"preference", preference, ""},
        {"preference label of 512 bytes",
         [&] {
             // Works on a copy, since the lambda captures by reference and the first row uses the
             // same preference.
             c::Preference p = preference;
             p.label = std::string(512, 'l');
             return p;
         }(),
         ""},
        {"preference label of 513 bytes", long_label, "Player preference"},
        {"preference text size 9.5", small, "Player preference"},
        {"history", history, ""},
        {"history pages of 9", short_pages, "Dialogue history"},
        {"history spacing 100.5", wide_spacing, "Dialogue history"},
        {"save slots 6 x 4", slots, ""},
        {"save slots 7 columns", seven, "Save slot grid"},
        {"save slots without rows", no_rows, "Save slot grid"},
        {"save slots with an image as sprite", bad_sprite, "Save slot grid"},
        {"inventory grid limits", grid, ""},
        {"inventory grid cell 19.9", tight, "Inventory grid"},
        {"inventory grid 33 columns", wide, "Inventory grid"},
        {"quest journal 100",
         c::QuestJournal{.show_completed = true, .text_size = 100, .color = {}}, ""},
        {"quest journal 9.9",
         c::QuestJournal{.show_completed = true, .text_size = 9.9f, .color = {}}, "Quest journal"},
        {"story choices limits", choices, ""},
        {"story choices size 300.5", big_choices, "Story choices"},
        {"story choices default size", c::StoryChoices{}, "Story choices"},
    };
    expect_components(cases);
}

TEST(ValidateComponents, BehaviourComponents) {
    // Sort names no item, quest or amount, so only the length of the list can make these two cases
    // differ: 64 passes and 65 fails.
    std::vector<model::GameplayAction> actions(64, act::Sort{});
    std::vector<model::GameplayAction> too_many(65, act::Sort{});
    const ComponentCase cases[] = {
        {"animator", c::Animator{{.clip = "fade", .speed = 20, .delay = 3600}}, ""},
        {"animator speed 0.01", c::Animator{{.clip = "fade", .speed = 0.01f}}, ""},
        {"animator speed 0.009", c::Animator{{.clip = "fade", .speed = 0.009f}}, "Animator"},
        {"animator speed 20.5", c::Animator{{.clip = "fade", .speed = 20.5f}}, "Animator"},
        {"animator of a missing clip", c::Animator{{.clip = "none"}}, "Animator"},
        {"animator on hover",
         c::Animator{{.clip = "fade", .trigger = model::AnimatorTrigger::Hover}}, ""},
        {"64 actions", c::GameplayEffects{actions}, ""},
        {"65 actions", c::GameplayEffects{too_many}, "Inventory / quest actions"},
        {"giving a missing item",
         c::GameplayEffects{{act::Give{.item = "gem", .amount = 1, .partial = false}}},
         "Inventory / quest actions"},
        {"advancing a quest", c::GameplayEffects{{act::AdvanceQuest{.quest = "hunt", .amount = 1}}},
         ""},
        {"control button", button, ""},
        {"control text", c::Control{kind::Text{"x"}}, "Button / actions"},
        {"control image", c::Control{kind::Image{}}, "Button / actions"},
        {"control entity", c::Control{kind::Entity{}}, "Button / actions"},
    };
    // An Animator takes speeds from 0.01 to 20. Of the four control kinds tried here, only Button
    // is accepted as a component; the others fail under the label "Button / actions".
    expect_components(cases);
}

TEST(ValidateComponents, AnimatorWithoutClips) {
    model::Project p = component_project({c::Animator{{.clip = "fade"}}});
    // The clips are cleared after the build because component_project puts "fade" in. The
    // component then names a clip that is gone.
    p.motion.clips.clear();
    EXPECT_EQ(validate::validate_project(p), Messages{"N:n: invalid Animator component"});
}

TEST(ValidateComponents, ValueEffects) {
    const auto effects = [](std::map<std::string, model::StoryValue> values) {
        return model::UiComponent{c::ValueEffects{std::move(values)}};
    };
    // Takes a list, unlike expect_components, because a ValueEffects component passes only next to
    // something that makes the node interactive.
    const auto run = [](std::vector<model::UiComponent> components) {
        return validate::validate_project(component_project(std::move(components)));
    };
    const Messages failed{"N:n: invalid Story value effects component"};
    // Not interactive: an Entity with this component and a Shape only.
    EXPECT_EQ(run({effects({{"flag", Bool{false}}}), c::Shape{}}), failed);
    EXPECT_EQ(run({effects({{"flag", Bool{false}}, {"nick", Text{"Bo"}}}), button}), Messages{});
    // A video whose end triggers an action counts as interactive too, without any button.
    EXPECT_EQ(run({effects({{"flag", Bool{false}}}), video(action::Back{})}), Messages{});
    // The button stays in these failing cases so that the value is the only fault: here a Text for
    // a value declared as Bool, then a Text of 1025 bytes, then an undeclared name.
    EXPECT_EQ(run({effects({{"flag", Text{"yes"}}}), button}), failed);
    EXPECT_EQ(run({effects({{"nick", Text{std::string(1025, 'x')}}}), button}), failed);
    EXPECT_EQ(run({effects({{"other", Bool{true}}}), button}), failed);
    std::map<std::string, model::StoryValue> seventeen;
    for (int i = 0; i < 17; ++i) seventeen["v" + std::to_string(i)] = Bool{true};
    model::Project p = component_project({effects(seventeen), button});
    // All seventeen values are declared with the matching type, which leaves their number as the
    // only reason to fail.
    for (int i = 0; i < 17; ++i) p.values["v" + std::to_string(i)] = Bool{true};
    EXPECT_EQ(validate::validate_project(p), failed);
}

TEST(ValidateComponents, TextComponentAgainstLegacyTextControl) {
    // The built-in speaker_name is offered to Text components, not to legacy Text controls.
    model::Project p = component_project({text("{speaker_name}")});
    // The same text sits on both nodes, and the single expected message names the legacy one, so
    // the Text component on "n" must have passed.
    p.screens[0].nodes.push_back(legacy_node("old", kind::Text{"{speaker_name}"}));
    EXPECT_EQ(validate::validate_project(p),
              Messages{"Control old: Unknown story value '{speaker_name}'; declare it in Story "
                       "values, or use double braces for literal text"});
}

TEST(ValidateComponents, TextComponentsAlwaysHaveTheBuiltInValues) {
    // With no declared values the built-in ones still make placeholders count.
    model::Project p = component_project({text("{speaker_name}: {{who}}")});
    p.values.clear();
    EXPECT_EQ(validate::validate_project(p), Messages{});
    // With the values still empty, an unknown name in single braces fails, whereas the doubled
    // braces above were literal text.
    p.screens[0].nodes[0].components = {text("{who}")};
    EXPECT_EQ(validate::validate_project(p), Messages{"N:n: invalid Text component"});
}

TEST(ValidateComponents, EveryFailingComponentIsReportedInOrder) {
    // The valid ControlStyle between the faulty ones adds no message, and the two equal Canvas
    // group messages are both kept, not merged.
    model::Project p = component_project(
        {c::Group{.opacity = 2}, c::ControlStyle{}, layout(0), c::Group{.opacity = 2}});
    // The parentheses around Messages are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(validate::validate_project(p), (Messages{"N:n: invalid Canvas group component",
                                                       "N:n: invalid Layout group component",
                                                       "N:n: invalid Canvas group component"}));
}

}  // namespace
}  // namespace sorvel::test
