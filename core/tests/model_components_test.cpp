// Reading UI components: the visual, behaviour and reader-facing variants and their enumerations.
#include <gtest/gtest.h>

#include "core/model/components.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;
namespace uc = ui_component;

// Reads UI components from JSON and checks the value or the exact error message. A component is a
// map with one entry: the key picks the variant and the content is its body, written as an object
// read by key or as an array read by position. Two tests cover accepted bodies, one covers refused
// ones, and the last reads whole lists, where an error is positioned within the list's text.
// Control and Animator wrap another type directly, so their content is that type's own form with
// no field name around it.
constexpr std::array<std::uint8_t, 4> white{255, 255, 255, 255};

// Rows with the keys out of order tie each name to its slot. For Group, an object with clip true
// and opacity 0.5 must give {0.5, true, false, false}, so opacity is first and clip second. For
// Shape, vertical true and gradient false give false, true in the middle, so gradient comes before
// vertical, and the 4s of radius land ahead of the 3s of stroke. A swap of two slots would go
// unnoticed in a row where both hold the same value.
TEST(ModelComponents, ReadsVisualComponents) {
    // Optional fields follow two rules. In an object they may be missing or null. In an array only
    // those at the end may be missing: Text reads with four elements and no font, Video with three
    // and no on_end, and Image with five, leaving out the last two. The border of an Image is
    // different, as its slot must be filled in an array, with null if there is none, while an
    // object may omit it. Unknown keys such as shadow are skipped together with all they contain.
    const ReadCase<UiComponent> cases[] = {
        {R"({"Image": {"mode": "Fit", "tint": [255, 255, 255, 255]}})",
         uc::Image{std::nullopt, std::nullopt, ImageMode::Fit, white, std::nullopt, std::nullopt,
                   std::nullopt}},
        {R"({"Image": {"mode": {"Fit": null}, "tint": [255, 255, 255, 255], "border": null}})",
         uc::Image{std::nullopt, std::nullopt, ImageMode::Fit, white, std::nullopt, std::nullopt,
                   std::nullopt}},
        {R"({"Image": [null, "panel", "Sliced", [255, 255, 255, 255], [8, 8, 8, 8]]})",
         uc::Image{std::nullopt, "panel", ImageMode::Sliced, white,
                   std::array<float, 4>{8, 8, 8, 8}, std::nullopt, std::nullopt}},
        {R"({"Image": ["bg", null, "Stretch", [1, 2, 3, 4], null, "hover", "down"]})",
         uc::Image{
             "bg", std::nullopt, ImageMode::Stretch, {1, 2, 3, 4}, std::nullopt, "hover", "down"}},
        {R"({"Text": ["Hello {name}", 24, [255, 255, 255, 255], true]})",
         uc::Text{"Hello {name}", 24.0F, white, true, std::nullopt}},
        {R"({"Text": {"text": "a", "size": 1.5, "color": [255, 255, 255, 255], "center": false,
                      "font": null, "shadow": {"x": [1, {"y": null}]}}})",
         uc::Text{"a", 1.5F, white, false, std::nullopt}},
        {R"({"Text": {"font": "serif", "text": "", "size": 0, "color": [0, 0, 0, 0], "center": true}})",
         uc::Text{"", 0.0F, {0, 0, 0, 0}, true, "serif"}},
        {R"({"Shape": ["Diamond", [1, 1, 1, 1], [2, 2, 2, 2], true, false, [1, 2, 3, 4],
                       [3, 3, 3, 3], 1.5]})",
         uc::Shape{ShapeKind::Diamond,
                   {1, 1, 1, 1},
                   {2, 2, 2, 2},
                   true,
                   false,
                   {1, 2, 3, 4},
                   {3, 3, 3, 3},
                   1.5F}},
        {R"({"Layout": {"kind": "Grid", "padding": [0, 0, 0, 0], "spacing": [4, 4],
                        "cell": [64, 64], "columns": 3}})",
         uc::Layout{LayoutKind::Grid, {0, 0, 0, 0}, {4, 4}, {64, 64}, 3}},
        {R"({"Layout": ["Vertical", [1, 2, 3, 4], [5, 6], [7, 8], 0]})",
         uc::Layout{LayoutKind::Vertical, {1, 2, 3, 4}, {5, 6}, {7, 8}, 0}},
        {R"({"Group": [1.0, false, true, true]})", uc::Group{1.0F, false, true, true}},
        {R"({"Group": {"visible": false, "interactable": false, "clip": true, "opacity": 0.5}})",
         uc::Group{0.5F, true, false, false}},
        {R"({"Shape": {"width": 2, "stroke": [3, 3, 3, 3], "radius": [4, 4, 4, 4],
                       "vertical": true, "gradient": false, "end_color": [2, 2, 2, 2],
                       "color": [1, 1, 1, 1], "kind": {"Ellipse": null}}})",
         uc::Shape{ShapeKind::Ellipse,
                   {1, 1, 1, 1},
                   {2, 2, 2, 2},
                   false,
                   true,
                   {4, 4, 4, 4},
                   {3, 3, 3, 3},
                   2.0F}},
        {R"({"Animation": {"duration": 1.5, "looping": false, "ping_pong": false, "keys": []}})",
         uc::Animation{1.5F, false, false, {}}},
        {R"({"Animation": [2, true, true, [{"time": 0.5, "position": [1, 2], "scale": [1, 1],
                                              "rotation": 90, "opacity": 0.25}]]})",
         uc::Animation{2.0F, true, true, {AnimationKey{1.0F, 0.5F, {1, 2}, {1, 1}, 90.0F, 0.25F}}}},
        {R"({"Video": {"looping": true, "muted": false}})",
         uc::Video{std::nullopt, true, false, std::nullopt}},
        {R"({"Video": [null, true, false]})", uc::Video{std::nullopt, true, false, std::nullopt}},
        {R"({"Video": ["intro", false, true, "Continue"]})",
         uc::Video{"intro", false, true, UiAction{ui_action::Continue{}}}},
        {R"({"Video": {"on_end": {"Jump": "chapter-2"}, "looping": true, "muted": true}})",
         uc::Video{std::nullopt, true, true, UiAction{ui_action::Jump{"chapter-2"}}}},
        {R"({"Video": {"on_end": null, "looping": true, "muted": true}})",
         uc::Video{std::nullopt, true, true, std::nullopt}},
        {R"({"Control": "Entity"})", uc::Control{UiKind{ui_kind::Entity{}}}},
        {R"({"Control": {"Text": ["Press start"]}})",
         uc::Control{UiKind{ui_kind::Text{"Press start"}}}},
        {R"({"Animator": {"clip": "pulse"}})", uc::Animator{AnimatorBinding{"pulse"}}},
    };
    // The animation row lists five entries for its key, yet the expected AnimationKey has six
    // values: the 1.0 in front has no entry in the text, and the time of 0.5 comes second. The
    // action in on_end has the tagged form too, a bare name for Continue, which has no content,
    // and a map for Jump, which carries its target.
    test::expect_read<UiComponent>(cases);
}

// Several of these bodies hold a style, and the two levels choose their form independently. In
// {"SaveSlots": [[true, 5]]} the outer array is the body and the inner one the style, while
// {"HistoryList": [{"page_size": 10}]} puts an object inside an array. The GameplayEffects row
// nests its list of actions in the same way, so one pair of brackets fewer would make "Sort" the
// whole list.
TEST(ModelComponents, ReadsReaderFacingComponents) {
    // Each style starts from its defaults and changes one field, because the texts below set just
    // that field and every other one must keep its default. The array [40] sets size alone, which
    // makes size the first slot of ReaderStyle.
    ReaderStyle large;
    large.size = 40.0F;
    HistoryStyle paged;
    paged.page_size = 10;
    // The text for this value is [true, 5], so columns is the second slot, and the true before it
    // has to equal the default of the first slot for the row to match.
    SaveSlotStyle wide;
    wide.columns = 5;
    // A name repeated in the values map is allowed and the later entry wins: seen is false and
    // then true, and true is expected. That differs from a repeated field of a body, which is
    // refused. StoryChoices needs all seven slots in an array, with null for the font and the last
    // two where unused, although an object may leave those three out. A radius of 255 is the
    // largest that fits its 8 bits.
    const ReadCase<UiComponent> cases[] = {
        {R"({"Preference": {"setting": "Muted", "label": "Mute", "style": {}}})",
         uc::Preference{PreferenceSetting::Muted, "Mute", ReaderStyle{}}},
        {R"({"Preference": [{"TextSpeed": null}, "Speed", [40]]})",
         uc::Preference{PreferenceSetting::TextSpeed, "Speed", large}},
        {R"({"HistoryList": {"style": {}}})", uc::HistoryList{HistoryStyle{}}},
        {R"({"HistoryList": [{"page_size": 10}]})", uc::HistoryList{paged}},
        {R"({"SaveSlots": {"style": []}})", uc::SaveSlots{SaveSlotStyle{}}},
        {R"({"SaveSlots": [[true, 5]]})", uc::SaveSlots{wide}},
        {R"({"GameplayEffects": {"actions": []}})", uc::GameplayEffects{}},
        {R"({"GameplayEffects": [["Sort", {"Give": {"item": "key", "amount": 2, "partial": true}}]]})",
         uc::GameplayEffects{{GameplayAction{gameplay_action::Sort{}},
                              GameplayAction{gameplay_action::Give{"key", 2, true}}}}},
        {R"({"InventoryGrid": {"columns": 4, "cell": [64, 48], "spacing": 6, "fill": [1, 2, 3, 4],
                               "text": [5, 6, 7, 8]}})",
         uc::InventoryGrid{4, {64, 48}, 6.0F, {1, 2, 3, 4}, {5, 6, 7, 8}}},
        {R"({"QuestJournal": [true, 18, [9, 9, 9, 9]]})",
         uc::QuestJournal{true, 18.0F, {9, 9, 9, 9}}},
        {R"({"StoryChoices": {"size": 20, "color": [1, 1, 1, 1], "fill": [2, 2, 2, 2], "spacing": 8}})",
         uc::StoryChoices{
             std::nullopt, 20.0F, {1, 1, 1, 1}, {2, 2, 2, 2}, 8.0F, std::nullopt, std::nullopt}},
        {R"({"StoryChoices": [null, 20, [1, 1, 1, 1], [2, 2, 2, 2], 8, null, null]})",
         uc::StoryChoices{
             std::nullopt, 20.0F, {1, 1, 1, 1}, {2, 2, 2, 2}, 8.0F, std::nullopt, std::nullopt}},
        {R"({"StoryChoices": ["serif", 20, [1, 1, 1, 1], [2, 2, 2, 2], 8, "choice", "choice-hot"]})",
         uc::StoryChoices{
             "serif", 20.0F, {1, 1, 1, 1}, {2, 2, 2, 2}, 8.0F, "choice", "choice-hot"}},
        {R"({"ControlStyle": [[1, 1, 1, 1], [2, 2, 2, 2], [3, 3, 3, 3], [4, 4, 4, 4], 255]})",
         uc::ControlStyle{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, 255}},
        {R"({"ValueEffects": {"values": {}}})", uc::ValueEffects{}},
        {R"({"InventoryGrid": [4, [64, 48], 6, [1, 2, 3, 4], [5, 6, 7, 8]]})",
         uc::InventoryGrid{4, {64, 48}, 6.0F, {1, 2, 3, 4}, {5, 6, 7, 8}}},
        {R"({"ControlStyle": {"radius": 0, "accent": [4, 4, 4, 4], "border": [3, 3, 3, 3],
                              "text": [2, 2, 2, 2], "fill": [1, 1, 1, 1]}})",
         uc::ControlStyle{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, 0}},
        {R"({"ValueEffects": [{"seen": {"Bool": false}, "name": {"Text": "Ada"},
                               "seen": {"Bool": true}}]})",
         uc::ValueEffects{{{"name", story_value::Text{"Ada"}}, {"seen", story_value::Bool{true}}}}},
        {R"({"QuestJournal": {"extra": [[{}], {"a": [1, 2]}], "show_completed": false,
                              "text_size": 1, "color": [0, 0, 0, 0]}})",
         uc::QuestJournal{false, 1.0F, {0, 0, 0, 0}}},
    };
    test::expect_read<UiComponent>(cases);
}

// The tagged form is checked before the body. A bare name is refused for a variant with content,
// and the message tells a struct variant such as Image from a newtype variant such as Control. An
// unknown name lists the accepted ones in a fixed order, so adding or moving a variant changes
// each message with that list. After the body the map must close: with Group ending at column 31,
// a comma and a second entry give "expected value", and the end of the text gives the EOF message,
// both at column 31.
TEST(ModelComponents, RefusesComponents) {
    // Raw strings that run over several lines keep their indentation, and it counts towards the
    // column. In the Text row the second line begins with 22 spaces, the first "font" fills
    // columns 23 to 28 and the repeated one ends at 42, the column expected. Indenting such a line
    // anew therefore changes its message. Line numbers start at 1 and the column starts over after
    // each line break.
    const RefusedCase cases[] = {
        // Shape of the tagged form.
        {R"("Image")", "invalid type: unit variant, expected struct variant at line 1 column 7"},
        {R"("Preference")",
         "invalid type: unit variant, expected struct variant at line 1 column 12"},
        {R"("Control")", "invalid type: unit variant, expected newtype variant at line 1 column 9"},
        {R"("Animator")",
         "invalid type: unit variant, expected newtype variant at line 1 column 10"},
        {R"("Sprite")",
         "unknown variant `Sprite`, expected one of `Animator`, `Preference`, `HistoryList`, "
         "`SaveSlots`, `GameplayEffects`, `InventoryGrid`, `QuestJournal`, `StoryChoices`, "
         "`ControlStyle`, `ValueEffects`, `Image`, `Text`, `Shape`, `Layout`, `Group`, "
         "`Control`, `Animation`, `Video` at line 1 column 8"},
        {R"({"image": {}})",
         "unknown variant `image`, expected one of `Animator`, `Preference`, `HistoryList`, "
         "`SaveSlots`, `GameplayEffects`, `InventoryGrid`, `QuestJournal`, `StoryChoices`, "
         "`ControlStyle`, `ValueEffects`, `Image`, `Text`, `Shape`, `Layout`, `Group`, "
         "`Control`, `Animation`, `Video` at line 1 column 8"},
        {R"({"Group": [1, true, true, true], "Image": {}})", "expected value at line 1 column 31"},
        {"{}", "expected value at line 1 column 2"},
        {"5", "expected value at line 1 column 1"},
        {"[]", "expected value at line 1 column 1"},
        {R"({"Group": [1, true, true, true])", "EOF while parsing an object at line 1 column 31"},
        {R"({"Group" [1, true, true, true]})", "expected `:` at line 1 column 10"},
        {R"({5: {}})", "invalid type: integer `5`, expected variant identifier at line 1 column 2"},
        // Visual bodies.
        {R"({"Image": {"tint": [255, 255, 255, 255]}})",
         "missing field `mode` at line 1 column 40"},
        {R"({"Image": {}})", "missing field `mode` at line 1 column 12"},
        {R"({"Image": [null, "panel", "Sliced", [255, 255, 255, 255]]})",
         "invalid length 4, expected struct variant UiComponent::Image with 7 elements at line 1 "
         "column 57"},
        {R"({"Image": [null, null, "Fit", [0, 0, 0, 0], [8, 8, 8]]})",
         "invalid length 3, expected an array of length 4 at line 1 column 53"},
        {R"({"Image": {"mode": "fit", "tint": [0, 0, 0, 0]}})",
         "unknown variant `fit`, expected one of `Stretch`, `Fit`, `Fill`, `Sliced` at line 1 "
         "column 24"},
        {R"({"Image": {"mode": {"Fit": 1}, "tint": [0, 0, 0, 0]}})",
         "invalid type: integer `1`, expected unit at line 1 column 28"},
        {R"({"Image": {"mode": {"Fit": null, "Fill": null}, "tint": [0, 0, 0, 0]}})",
         "expected value at line 1 column 31"},
        {R"({"Text": 5})",
         "invalid type: integer `5`, expected struct variant UiComponent::Text at line 1 column "
         "10"},
        {R"({"Text": {"text": "a", "size": 1, "color": [0, 0, 0, 0], "center": true,
                      "font": null, "font": "b"}})",
         "duplicate field `font` at line 2 column 42"},
        {R"({"Shape": {"kind": "rectangle"}})",
         "unknown variant `rectangle`, expected one of `Rectangle`, `Ellipse`, `Diamond` at line "
         "1 column 30"},
        {R"({"Shape": {"kind": "Ellipse", "color": [0, 0, 0, 0], "end_color": [0, 0, 0, 0],
                       "gradient": false, "vertical": false, "radius": [0, 0, 0, 0],
                       "stroke": [0, 0, 0, 0]}})",
         "missing field `width` at line 3 column 46"},
        {R"({"Shape": ["Ellipse", [0, 0, 0, 0], [0, 0, 0, 0], false, false, [0, 0, 0, 0],
                       [0, 0, 0, 0]]})",
         "invalid length 7, expected struct variant UiComponent::Shape with 8 elements at line 2 "
         "column 36"},
        {R"({"Layout": {"kind": "grid"}})",
         "unknown variant `grid`, expected one of `Horizontal`, `Vertical`, `Grid` at line 1 "
         "column 26"},
        {R"({"Layout": ["Grid", [0, 0, 0, 0], [4, 4], [64, 64], -1]})",
         "invalid value: integer `-1`, expected usize at line 1 column 54"},
        {R"({"Layout": ["Grid", [0, 0, 0, 0], [4, 4], [64, 64], 3.5]})",
         "invalid type: floating point `3.5`, expected usize at line 1 column 55"},
        {R"({"Video": ["intro", true]})",
         "invalid length 2, expected struct variant UiComponent::Video with 4 elements at line 1 "
         "column 25"},
        {R"({"Video": [null, true, false, null, null]})",
         "trailing characters at line 1 column 37"},
        {R"({"Video": {"looping": true, "muted": true, "on_end": "Jump"}})",
         "invalid type: unit variant, expected newtype variant at line 1 column 60"},
        {R"({"Control": null})", "expected value at line 1 column 13"},
        {R"({"Animation": {"duration": 1, "looping": true, "ping_pong": true}})",
         "missing field `keys` at line 1 column 65"},
        // Reader-facing bodies.
        {R"({"Preference": {"setting": "Muted", "label": "Mute"}})",
         "missing field `style` at line 1 column 52"},
        {R"({"Preference": {}})", "missing field `setting` at line 1 column 17"},
        {R"({"Preference": {"setting": "Muted"}})", "missing field `label` at line 1 column 35"},
        {R"({"Preference": {"setting": {"TextSpeed": 0}}})",
         "invalid type: integer `0`, expected unit at line 1 column 42"},
        {R"({"Preference": {"setting": {"TextSpeed": null, "Muted": null}}})",
         "expected value at line 1 column 45"},
        {R"({"Preference": {"setting": "textscale"}})",
         "unknown variant `textscale`, expected one of `TextScale`, `TextSpeed`, `AutoDelay`, "
         "`MasterVolume`, `MusicVolume`, `EffectsVolume`, `Muted` at line 1 column 38"},
        {R"({"Preference": {"setting": null}})", "expected value at line 1 column 28"},
        {R"({"Preference": ["Muted", "Mute"]})",
         "invalid length 2, expected struct variant UiComponent::Preference with 3 elements at "
         "line 1 column 32"},
        {R"({"Preference": {"label": "a", "label": "b"}})",
         "duplicate field `label` at line 1 column 37"},
        {R"({"HistoryList": {}})", "missing field `style` at line 1 column 18"},
        {R"({"HistoryList": []})",
         "invalid length 0, expected struct variant UiComponent::HistoryList with 1 element at "
         "line 1 column 18"},
        {R"({"SaveSlots": {}})", "missing field `style` at line 1 column 16"},
        {R"({"GameplayEffects": {"actions": {}}})",
         "invalid type: map, expected a sequence at line 1 column 32"},
        {R"({"InventoryGrid": 5})",
         "invalid type: integer `5`, expected struct variant UiComponent::InventoryGrid at line "
         "1 column 19"},
        {R"({"InventoryGrid": [3, [64, 64, 64], 4, [0, 0, 0, 0], [0, 0, 0, 0]]})",
         "trailing characters at line 1 column 32"},
        {R"({"InventoryGrid": [3, [64], 4, [0, 0, 0, 0], [0, 0, 0, 0]]})",
         "invalid length 1, expected an array of length 2 at line 1 column 26"},
        {R"({"QuestJournal": {"show_completed": true, "show_completed": true}})",
         "duplicate field `show_completed` at line 1 column 58"},
        {R"({"StoryChoices": [null, 20, [1, 1, 1, 1], [2, 2, 2, 2]]})",
         "invalid length 4, expected struct variant UiComponent::StoryChoices with 7 elements "
         "at line 1 column 55"},
        {R"({"StoryChoices": [null, 20, [1, 1, 1, 1], [2, 2, 2, 2], 8, null]})",
         "invalid length 6, expected struct variant UiComponent::StoryChoices with 7 elements "
         "at line 1 column 64"},
        {R"({"StoryChoices": {"color": [1, 1, 1, 1], "fill": [2, 2, 2, 2]}})",
         "missing field `size` at line 1 column 62"},
        {R"({"ControlStyle": [[1, 1, 1, 1], [2, 2, 2, 2], [3, 3, 3, 3], [4, 4, 4, 4], 256]})",
         "invalid value: integer `256`, expected u8 at line 1 column 77"},
        {R"({"ValueEffects": {"values": []}})",
         "invalid type: sequence, expected a map at line 1 column 28"},
    };
    // The element count in a message is the full number of fields, not the least that is accepted:
    // Image reads five elements but asks for 7 when it gets four. Missing fields are named in
    // field order, so Preference asks for setting, then label, then style as each is supplied. A
    // style key is required even though the style itself may be empty. For a cell of two numbers,
    // [64] fails at its closing bracket, while [64, 64, 64] fails where the third number starts.
    test::expect_refused<UiComponent>(cases);
}

// A list is read element by element in the form used above, and one bad element refuses the whole
// list. Columns run through the entire text: Sprite is the second element, and its name ends at
// column 33 of the list, not at column 9 of its own map.
TEST(ModelComponents, ReadsComponentLists) {
    using List = std::vector<UiComponent>;
    // Both variants keep their place, so the order of the components in the text is the order in
    // the vector.
    const ReadCase<List> cases[] = {
        {"[]", List{}},
        {R"([{"Group": [0.5, true, false, true]}, {"Control": "Entity"}])",
         List{uc::Group{0.5F, true, false, true}, uc::Control{UiKind{ui_kind::Entity{}}}}},
    };
    test::expect_read<List>(cases);
    // The name "Image" fills columns 3 to 9 and the comma is at 11, yet the error is placed at 12,
    // after the list has moved past the comma; read alone, the same name fails at its closing
    // quote. A value of the wrong container kind is reported one column before its opening brace,
    // which for a brace at the very start gives column 0.
    const RefusedCase refused[] = {
        {R"([{"Control": "Entity"}, {"Sprite": {}}])",
         "unknown variant `Sprite`, expected one of `Animator`, `Preference`, `HistoryList`, "
         "`SaveSlots`, `GameplayEffects`, `InventoryGrid`, `QuestJournal`, `StoryChoices`, "
         "`ControlStyle`, `ValueEffects`, `Image`, `Text`, `Shape`, `Layout`, `Group`, "
         "`Control`, `Animation`, `Video` at line 1 column 33"},
        // A bare name of a variant with content is positioned by the list that holds it.
        {R"([ "Image" , {"Group": [1, true, true, true]}])",
         "invalid type: unit variant, expected struct variant at line 1 column 12"},
        {R"({"Image": {}})", "invalid type: map, expected a sequence at line 1 column 0"},
    };
    test::expect_refused<List>(refused);
}

}  // namespace
}  // namespace sorvel::model
