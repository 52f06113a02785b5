// Reading control kinds, actions and host commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "core/model/controls.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;

// Pairs JSON text with the value it must read as, so the accepted spellings of one control can be
// checked against each other. A kind without content is a bare name or a one-key object holding
// null. A kind with content takes an object, whose keys may come in any order, or an array in
// field order.
TEST(ModelControls, ReadsUiKinds) {
    // Shared option for the last `Select` case. There the option is itself an array, label first
    // and then the variables it sets, and the value of `mood` is tagged with its type, so
    // `{"Text": "warm"}` becomes a text value.
    const ValueOption red{"Red", {{"mood", story_value::Text{"warm"}}}};
    // The four empty `Image` spellings must give the same value: the asset may be left out of the
    // object or be null, but the array form still needs its one element, as in `[null]`. The
    // `style` key of `Text` is unknown and is skipped with its nested content. The limit
    // 18446744073709551615 is the largest unsigned 64-bit number and must arrive without rounding.
    const ReadCase<UiKind> cases[] = {
        {R"("Entity")", ui_kind::Entity{}},
        {R"({"Entity": null})", ui_kind::Entity{}},
        {R"({"Image": {}})", ui_kind::Image{}},
        {R"({"Image": {"asset": null}})", ui_kind::Image{}},
        {R"({"Image": [null]})", ui_kind::Image{}},
        {R"({"Image": ["bg"]})", ui_kind::Image{"bg"}},
        {R"({"Text": {"text": "Hi", "style": {"x": [1, {}]}}})", ui_kind::Text{"Hi"}},
        {R"({"Button": {"label": "Go", "action": {"Jump": "reunion"}}})",
         ui_kind::Button{"Go", ui_action::Jump{"reunion"}}},
        {R"({"Hotspot": ["Door", "Continue"]})", ui_kind::Hotspot{"Door", ui_action::Continue{}}},
        {R"({"TextInput": ["Name", "name", "Type", 0, true]})",
         ui_kind::TextInput{"Name", "name", "Type", 0, true}},
        {R"({"TextInput": {"required": false, "max_chars": 18446744073709551615, "label": "L",
             "placeholder": "", "variable": "v"}})",
         ui_kind::TextInput{"L", "v", "", std::numeric_limits<std::uint64_t>::max(), false}},
        {R"({"Select": {"label": "Pick", "options": []}})", ui_kind::Select{"Pick", {}}},
        {R"({"Select": ["Pick", [["Red", {"mood": {"Text": "warm"}}]]]})",
         ui_kind::Select{"Pick", {red}}},
        {R"({"Toggle": {"label": "Music", "variable": "music_on"}})",
         ui_kind::Toggle{"Music", "music_on"}},
    };
    test::expect_read<UiKind>(cases);
}

// Pins the exact message and position of refused controls. Columns count from 1 and depend on the
// literal JSON text, so adding even a space to an input moves the expected number.
TEST(ModelControls, RefusesUiKinds) {
    // The column tells how far reading got. A map or sequence of the wrong type is reported before
    // its opening bracket: in `{"Entity": {}}` the inner brace is character 12 and the error says
    // 11. A wrong number or string is reported at its last character, a repeated key at its
    // closing quote before its value is read, and a missing field at the brace closing the record.
    // When several fields are missing, the first in declaration order is named, so `max_chars`
    // comes before `required`.
    const RefusedCase cases[] = {
        {R"({"Entity": {}})", "invalid type: map, expected unit at line 1 column 11"},
        {R"("Button")", "invalid type: unit variant, expected struct variant at line 1 column 8"},
        {R"({"Image": []})",
         "invalid length 0, expected struct variant UiKind::Image with 1 element at line 1 column "
         "12"},
        {R"({"Image":{"asset":"a","asset":null}})", "duplicate field `asset` at line 1 column 29"},
        {R"({"TextInput":{"label":"a","variable":"b","placeholder":"c"}})",
         "missing field `max_chars` at line 1 column 59"},
        {R"({"TextInput":{"label":"a","variable":"b","placeholder":"c","max_chars":5}})",
         "missing field `required` at line 1 column 73"},
        {R"({"TextInput":["a","b","c",5]})",
         "invalid length 4, expected struct variant UiKind::TextInput with 5 elements at line 1 "
         "column 28"},
        {R"({"TextInput":["a","b","c",-1,true]})",
         "invalid value: integer `-1`, expected usize at line 1 column 28"},
        {R"({"TextInput":["a","b","c",1.5,true]})",
         "invalid type: floating point `1.5`, expected usize at line 1 column 29"},
        {R"({"TextInput":{"label":"a","variable":"b","placeholder":"c","max_chars":5,"required":"yes"}})",
         "invalid type: string \"yes\", expected a boolean at line 1 column 89"},
        {R"("entity")",
         "unknown variant `entity`, expected one of `Entity`, `Text`, `Image`, `Button`, "
         "`Hotspot`, `TextInput`, `Select`, `Toggle` at line 1 column 8"},
        {R"({"Text":5})",
         "invalid type: integer `5`, expected struct variant UiKind::Text at line 1 column 9"},
        {R"({"Text":{"text":"a","text":"b"}})", "duplicate field `text` at line 1 column 26"},
        {R"({"Text":{}})", "missing field `text` at line 1 column 10"},
        {R"({"Select":{"label":"a","options":{}}})",
         "invalid type: map, expected a sequence at line 1 column 33"},
        {R"({"Toggle":["a"]})",
         "invalid length 1, expected struct variant UiKind::Toggle with 2 elements at line 1 "
         "column 15"},
        {R"({"Button":["a"]})",
         "invalid length 1, expected struct variant UiKind::Button with 2 elements at line 1 "
         "column 15"},
        {R"({"Hotspot":{"action":"Stay"}})", "missing field `label` at line 1 column 28"},
        // A bare name of a variant with content is refused where the record holding it ends.
        {R"({"Button":{"label":"a","action":"Jump"}})",
         "invalid type: unit variant, expected newtype variant at line 1 column 39"},
        {R"({"Button":{"label":"a","action":{"Host":"OpenUrl"}}})",
         "invalid type: unit variant, expected newtype variant at line 1 column 50"},
    };
    test::expect_refused<UiKind>(cases);
}

// `Host` wraps a second tagged value, so the rule for names without content applies at both
// levels: `{"Host": "Save"}` and `{"Host": {"Save": null}}` are equal. `Jump` and `Open` carry
// their string directly, without a record around it.
TEST(ModelControls, ReadsUiActions) {
    const ReadCase<UiAction> cases[] = {
        {R"("Continue")", ui_action::Continue{}},
        {R"("Back")", ui_action::Back{}},
        {R"("Stay")", ui_action::Stay{}},
        {R"({"Back": null})", ui_action::Back{}},
        {R"({"Jump": "reunion"})", ui_action::Jump{"reunion"}},
        {R"({"Open": "settings"})", ui_action::Open{"settings"}},
        {R"({"Host": "Save"})", ui_action::Host{host_action::Save{}}},
        {R"({"Host": {"Save": null}})", ui_action::Host{host_action::Save{}}},
        {R"({"Host": "NewGame"})", ui_action::Host{host_action::NewGame{}}},
        {R"({"Host": "ResetReadingSettings"})",
         ui_action::Host{host_action::ResetReadingSettings{}}},
        {R"({"Host": "Quit"})", ui_action::Host{host_action::Quit{}}},
        {R"({"Host": {"OpenUrl": "https://example.com/news"}})",
         ui_action::Host{host_action::OpenUrl{"https://example.com/news"}}},
    };
    test::expect_read<UiAction>(cases);
}

// Refusals for the tagged form itself. Names are case-sensitive, and an unknown name lists the
// accepted ones in order, so adding or reordering a variant changes these strings too.
TEST(ModelControls, RefusesUiActions) {
    // A tagged object holds exactly one key. In `{"Jump":"a","Open":"b"}` the first value ends at
    // column 11, and the comma after it, where the closing brace was due, gives "expected value"
    // at 11. The same happens one level down with `Save` and `Load`. A number or an array is
    // refused at its first character, since a variant starts with a string or an object.
    const RefusedCase cases[] = {
        {R"("Jump")", "invalid type: unit variant, expected newtype variant at line 1 column 6"},
        {R"("Host")", "invalid type: unit variant, expected newtype variant at line 1 column 6"},
        {R"({"Open": null})", "invalid type: null, expected a string at line 1 column 13"},
        {R"({"Continue": 1})", "invalid type: integer `1`, expected unit at line 1 column 14"},
        {R"({"Jump":"a","Open":"b"})", "expected value at line 1 column 11"},
        {R"(5)", "expected value at line 1 column 1"},
        {R"(["Stay"])", "expected value at line 1 column 1"},
        {R"("continue")",
         "unknown variant `continue`, expected one of `Continue`, `Jump`, `Open`, `Back`, `Stay`, "
         "`Host` at line 1 column 10"},
        {R"({"Host": "Exit"})",
         "unknown variant `Exit`, expected one of `NewGame`, `Advance`, `ToggleAuto`, "
         "`ToggleSkip`, `Save`, `Load`, `QuickSave`, `QuickLoad`, `CloseSaves`, "
         "`ToggleSaveMode`, `Settings`, `History`, `CloseMenu`, `ResetReadingSettings`, "
         "`MainMenu`, `Quit`, `OpenUrl` at line 1 column 15"},
        {R"({"Host": {"OpenUrl": 5}})",
         "invalid type: integer `5`, expected a string at line 1 column 22"},
        {R"({"Host": {"Save": null, "Load": null}})", "expected value at line 1 column 22"},
    };
    test::expect_refused<UiAction>(cases);
}

// An optional action is either null or an ordinary action, with no extra wrapping, and white space
// around the value is allowed.
TEST(ModelControls, ReadsOptionalUiActions) {
    using OptionalAction = std::optional<UiAction>;
    const ReadCase<OptionalAction> cases[] = {
        {"null", std::nullopt},
        {R"( "Stay" )", ui_action::Stay{}},
        {R"({"Host": "Advance"})", ui_action::Host{host_action::Advance{}}},
    };
    test::expect_read<OptionalAction>(cases);
    // A leading `n` commits the reader to null. `nulx` therefore fails at its fourth character
    // instead of being tried as an action, while `nul` runs out of text at column 3. `OpenUrl` is
    // a host command, so at this outer level it is an unknown name and has to be wrapped in
    // `Host`.
    const RefusedCase refused[] = {
        {"nulx", "expected ident at line 1 column 4"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {R"("OpenUrl")",
         "unknown variant `OpenUrl`, expected one of `Continue`, `Jump`, `Open`, `Back`, `Stay`, "
         "`Host` at line 1 column 9"},
    };
    test::expect_refused<OptionalAction>(refused);
}

}  // namespace
}  // namespace sorvel::model
