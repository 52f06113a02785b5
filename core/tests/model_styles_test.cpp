// Reader, history and save-slot styles: defaults, both forms and field errors.
#include <gtest/gtest.h>

#include "core/model/styles.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using json::parse_document;
using test::RefusedCase;

// Style fields all have defaults, so an empty object and an empty array both give a complete
// style. This differs from records such as Condition, where a short array is an error. Streaming
// the text into each check shows which of the three forms failed.
TEST(ModelStyles, EmptyFormsGiveEachTypesOwnDefaults) {
    for (std::string_view text : {"{}", "[]", " [ ] "}) {
        EXPECT_EQ(parse_document<ReaderStyle>(text), ReaderStyle{}) << text;
        EXPECT_EQ(parse_document<HistoryStyle>(text), HistoryStyle{}) << text;
        EXPECT_EQ(parse_document<SaveSlotStyle>(text), SaveSlotStyle{}) << text;
    }
    // The defaults spelled out, so that a slip in one member initialiser shows.
    const ReaderStyle reader{26.0F, {236, 240, 250, 255}, {30, 40, 59, 245}, {166, 147, 255, 255},
                             8,     std::nullopt};
    EXPECT_EQ(ReaderStyle{}, reader);
    // A history style holds a whole reader style as its first member, so a changed reader default
    // changes this expected value as well.
    const HistoryStyle history{reader, {166, 147, 255, 255}, 20.0F, true, true, 40};
    EXPECT_EQ(HistoryStyle{}, history);
    // Save slots have defaults of their own, close to the reader's but not equal: the text size is
    // 22 instead of 26, the radius 10 instead of 8. Copying values from one style to the other
    // would fail here.
    const SaveSlotStyle slots{true,
                              3,
                              2,
                              20.0F,
                              22.0F,
                              {235, 240, 250, 255},
                              {30, 38, 58, 245},
                              {165, 145, 255, 255},
                              10,
                              std::nullopt,
                              std::nullopt,
                              std::nullopt};
    EXPECT_EQ(SaveSlotStyle{}, slots);
}

// An array fills the fields from the front and leaves the rest at their defaults, so [30] means
// the same as {"size": 30}. The whole number 30 is accepted for a float field.
TEST(ModelStyles, ReaderStyleReadsBothForms) {
    ReaderStyle sized;
    sized.size = 30.0F;
    EXPECT_EQ(parse_document<ReaderStyle>(R"({"size": 30})"), sized);
    EXPECT_EQ(parse_document<ReaderStyle>("[30]"), sized);
    // A key in other letter case is unknown and skipped.
    EXPECT_EQ(parse_document<ReaderStyle>(R"({"Size": 30})"), ReaderStyle{});

    // Each colour channel has a different number, so swapped channels or swapped colours cannot
    // pass unnoticed. The radius of 255 is the largest value a u8 holds.
    const ReaderStyle full{12.5F, {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, 255, "serif"};
    // The keys run in the reverse of field order, with an unknown nested one at the end, to show
    // that the object form depends on names alone.
    EXPECT_EQ(parse_document<ReaderStyle>(
                  R"({"font":"serif","radius":255,"accent":[9,10,11,12],"fill":[5,6,7,8],)"
                  R"("color":[1,2,3,4],"size":12.5,"extra":{"a":[1,{}]}})"),
              full);
    EXPECT_EQ(
        parse_document<ReaderStyle>(R"([12.5, [1,2,3,4], [5,6,7,8], [9,10,11,12], 255, "serif"])"),
        full);
    // The reader checks no references: any font id is kept as written; null gives none.
    EXPECT_EQ(parse_document<ReaderStyle>(R"({"font": null})"), ReaderStyle{});
    // The full array written with the default numbers equals the default style. The line break
    // inside the array counts as ordinary white space, and null in the last place leaves the font
    // empty.
    EXPECT_EQ(parse_document<ReaderStyle>(R"([26, [236,240,250,255], [30,40,59,245],
                                             [166,147,255,255], 8, null])"),
              ReaderStyle{});
}

// Fields left out of the nested style take the reader defaults, so giving only a radius of 4
// changes nothing else in the appearance.
TEST(ModelStyles, HistoryStyleReadsItsAppearanceAsAWholeRecord) {
    HistoryStyle rounded;
    rounded.appearance.radius = 4;
    EXPECT_EQ(parse_document<HistoryStyle>(R"({"appearance": {"radius": 4}})"), rounded);
    // In an array null does not skip a place: the first one stands where size is expected and is
    // refused at column 6. To set only the radius the nested style has to be an object, and the
    // two forms may be mixed, as the next check does with an object inside an array.
    EXPECT_EQ(parse_document<HistoryStyle>(R"([[null, null, null, null, 4]])"),
              std::unexpected("invalid type: null, expected f32 at line 1 column 6"));
    EXPECT_EQ(parse_document<HistoryStyle>(R"([{"radius": 4}])"), rounded);

    // The appearance stays at its default here, which the object form expresses by leaving the key
    // out and the array form by an empty array in first place. A page size of 0 is kept as given.
    const HistoryStyle full{ReaderStyle{}, {1, 2, 3, 4}, 5.0F, false, false, 0};
    EXPECT_EQ(parse_document<HistoryStyle>(
                  R"({"page_size":0,"show_search":false,"show_names":false,"spacing":5,)"
                  R"("name_color":[1,2,3,4]})"),
              full);
    EXPECT_EQ(parse_document<HistoryStyle>(R"([[], [1,2,3,4], 5, false, false, 0])"), full);
}

TEST(ModelStyles, SaveSlotStyleReadsBothForms) {
    // Every field differs from its default, so a field that was dropped while reading would show
    // up as a mismatch.
    const SaveSlotStyle full{
        false,        4, 1,      8.0F,   18.0F,       {1, 1, 1, 1}, {2, 2, 2, 2},
        {3, 3, 3, 3}, 0, "mono", "slot", "slot-hover"};
    EXPECT_EQ(parse_document<SaveSlotStyle>(
                  R"({"hover_sprite":"slot-hover","sprite":"slot","font":"mono","radius":0,)"
                  R"("accent":[3,3,3,3],"fill":[2,2,2,2],"color":[1,1,1,1],"size":18,)"
                  R"("spacing":8,"rows":1,"columns":4,"show_modes":false})"),
              full);
    EXPECT_EQ(parse_document<SaveSlotStyle>(
                  R"([false, 4, 1, 8, 18, [1,1,1,1], [2,2,2,2], [3,3,3,3], 0, "mono", "slot",
                      "slot-hover"])"),
              full);
    // Two elements set show_modes and columns; the ten fields after them keep their defaults.
    SaveSlotStyle two_columns;
    two_columns.show_modes = false;
    two_columns.columns = 2;
    EXPECT_EQ(parse_document<SaveSlotStyle>("[false, 2]"), two_columns);
    // A null hover sprite equals one that was left out, and it does not affect the sprite given
    // beside it.
    SaveSlotStyle unsprited;
    unsprited.sprite = "s";
    EXPECT_EQ(parse_document<SaveSlotStyle>(R"({"sprite":"s","hover_sprite":null})"), unsprited);
}

TEST(ModelStyles, Errors) {
    // The text "(accepted)" stands where an error is expected and marks input that reads without
    // one. It lets a limit be tested from both sides: radius 255 is accepted and 256 refused. Null
    // is a value for the font only, and it counts as given, so a second font key after it is a
    // duplicate. Colours do not fill up from defaults as styles do: three channels are an invalid
    // length, and a fifth is trailing characters.
    const RefusedCase reader[] = {
        {"null", "invalid type: null, expected struct ReaderStyle at line 1 column 4"},
        {R"("x")", "invalid type: string \"x\", expected struct ReaderStyle at line 1 column 3"},
        {"[30,[1,2,3,4],[1,2,3,4],[1,2,3,4],8,null,7]", "trailing characters at line 1 column 42"},
        {"[30,]", "trailing comma at line 1 column 5"},
        {R"({"size":1,"size":2})", "duplicate field `size` at line 1 column 16"},
        {R"({"font":null,"font":"a"})", "duplicate field `font` at line 1 column 19"},
        {R"({"size":null})", "invalid type: null, expected f32 at line 1 column 12"},
        {R"({"size":"big"})", "invalid type: string \"big\", expected f32 at line 1 column 13"},
        {R"({"radius":255})", "(accepted)"},
        {R"({"radius":256})", "invalid value: integer `256`, expected u8 at line 1 column 13"},
        {R"({"radius":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 12"},
        {R"({"radius":8.5})",
         "invalid type: floating point `8.5`, expected u8 at line 1 column 13"},
        {R"({"color":[1,2,3]})",
         "invalid length 3, expected an array of length 4 at line 1 column 16"},
        {R"({"color":[1,2,3,4,5]})", "trailing characters at line 1 column 19"},
        {R"({"color":"red"})",
         "invalid type: string \"red\", expected an array of length 4 at line 1 column 14"},
        {R"({"fill":[0,0,0,300]})",
         "invalid value: integer `300`, expected u8 at line 1 column 18"},
        {R"({"font":7})", "invalid type: integer `7`, expected a string at line 1 column 9"},
    };
    test::expect_refused<ReaderStyle>(reader);

    const RefusedCase history[] = {
        {"5", "invalid type: integer `5`, expected struct HistoryStyle at line 1 column 1"},
        {R"({"show_names":true,"show_names":true})",
         "duplicate field `show_names` at line 1 column 31"},
        {R"({"page_size":0})", "(accepted)"},
        {R"({"page_size":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 15"},
        {R"({"page_size":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 23"},
        {R"({"show_search":1})",
         "invalid type: integer `1`, expected a boolean at line 1 column 16"},
        {R"({"appearance":null})",
         "invalid type: null, expected struct ReaderStyle at line 1 column 18"},
        {"{\n  \"appearance\": {\"radius\": 300}\n}",
         "invalid value: integer `300`, expected u8 at line 2 column 30"},
        {"[{},[1,2,3,4],1,true,true,1,2]", "trailing characters at line 1 column 29"},
    };
    test::expect_refused<HistoryStyle>(history);

    // Repeating hover_sprite is an error even though both values are null, so duplicates are
    // judged by the key having been seen and not by a value being present. In the last row the
    // thirteenth element starts at column 65 and is refused there, at its first letter, before it
    // is read as a value.
    const RefusedCase slots[] = {
        {"true", "invalid type: boolean `true`, expected struct SaveSlotStyle at line 1 column 4"},
        {R"({"columns":1.5})",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 14"},
        {R"({"hover_sprite":null,"hover_sprite":null})",
         "duplicate field `hover_sprite` at line 1 column 35"},
        {R"({"sprite":false})",
         "invalid type: boolean `false`, expected a string at line 1 column 15"},
        {R"([true,3,2,20,22,[1,2,3,4],[1,2,3,4],[1,2,3,4],10,null,null,null,null])",
         "trailing characters at line 1 column 65"},
    };
    test::expect_refused<SaveSlotStyle>(slots);
}

}  // namespace
}  // namespace sorvel::model
