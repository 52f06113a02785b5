// The font bank: what it bakes, for which pixels per point, and when.
#include "ui/font_bank.hpp"

#include <gtest/gtest.h>

#include "core/storage/file_io.hpp"
#include "ui/context.hpp"

namespace sorvel::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A context for its toolkit IO and atlas, and a bank baked once at 1 pixel per point.
struct BakedBank {
    // Declared first because members are initialised in declaration order: bank is taken from this
    // context, and the toolkit's IO needs a live toolkit context behind it.
    Context context;
    FontBank& bank = context.fonts();
    ImGuiIO& io = ImGui::GetIO();
    // Read once and then only added to, so the tests state times as offsets from it and need no
    // sleeping.
    Clock::time_point t0 = Clock::now();

    BakedBank() {
        bank.note_pixels_per_point(1.0f, t0);
        bank.bake(*io.Fonts, io);
    }
};

// Follows a fresh bank through its first bake: a bake is due although no size or scale was asked
// for, and afterwards nothing is pending.
TEST(FontBank, BakesTheDefaultFontFirst) {
    Context context;
    FontBank& bank = context.fonts();
    EXPECT_TRUE(bank.bake_due(Clock::now()));
    // Before the first bake there is no font at all to stand in, so callers have to cope with null
    // here.
    EXPECT_EQ(bank.font(proportional_family, 13.0f), nullptr);
    ImGuiIO& io = ImGui::GetIO();
    bank.bake(*io.Fonts, io);
    ImFont* font = bank.font(proportional_family, 13.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(io.FontDefault, font);
    EXPECT_FLOAT_EQ(font->FontSize, 13.0f);
    EXPECT_FALSE(bank.bake_due(Clock::now()));
}

// Looking up a size that is not baked has two effects: it returns the nearest baked font at once,
// and it records the size for the next bake.
TEST(FontBank, AnUnbakedSizeStandsInWithTheNearestAndIsBakedNext) {
    BakedBank f;
    // Asks for 20 points without drawing with it, so that the bank holds 13 and 20 when 18 is
    // looked up: 20 is 2 away and 13 is 5 away, so 20 stands in.
    f.bank.prepare({std::string(proportional_family), 20.0f});
    f.bank.bake(*f.io.Fonts, f.io);
    ImFont* stand_in = f.bank.font(proportional_family, 18.0f);
    ASSERT_NE(stand_in, nullptr);
    EXPECT_FLOAT_EQ(stand_in->FontSize, 20.0f);
    EXPECT_TRUE(f.bank.wants_frame());
    // Due at t0 itself: a missing size does not wait for the delay that a zoom change does.
    EXPECT_TRUE(f.bank.bake_due(f.t0));
    f.bank.bake(*f.io.Fonts, f.io);
    // Looked up anew after the bake, since stand_in was the answer for the earlier set of fonts.
    EXPECT_FLOAT_EQ(f.bank.font(proportional_family, 18.0f)->FontSize, 18.0f);
    // An unknown family draws with the proportional one.
    EXPECT_NE(f.bank.font("no such family", 13.0f), nullptr);
}

TEST(FontBank, BakesAgainOnlyOnceTheZoomHasSettled) {
    BakedBank f;
    f.bank.note_pixels_per_point(1.25f, f.t0 + 1s);
    EXPECT_FALSE(f.bank.bake_due(f.t0 + 1s + 299ms));
    f.bank.note_pixels_per_point(1.6f, f.t0 + 1s + 200ms);
    EXPECT_FALSE(f.bank.bake_due(f.t0 + 1s + 400ms));
    EXPECT_EQ(f.bank.next_bake_time(), f.t0 + 1s + 200ms + FontBank::rebake_delay);
    EXPECT_TRUE(f.bank.bake_due(f.t0 + 1s + 500ms));
    f.bank.bake(*f.io.Fonts, f.io);
    // Only the last scale is baked; 1.25 was replaced before its delay ran out.
    EXPECT_FLOAT_EQ(f.bank.baked_pixels_per_point(), 1.6f);
    // Fonts are baked in pixels but laid out in points: 13 × 1.6 gives a font of 20.8 pixels, and
    // the global scale of 0.625 brings it back to 13 points.
    EXPECT_FLOAT_EQ(f.io.FontGlobalScale, 1.0f / 1.6f);
    EXPECT_FLOAT_EQ(f.bank.font(proportional_family, 13.0f)->FontSize, 13.0f * 1.6f);
    EXPECT_FALSE(f.bank.next_bake_time());
}

TEST(FontBank, FamiliesTakeEachCharacterFromTheirFirstFaceThatHasIt) {
    auto dejavu =
        storage::read_file_limited("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 4'000'000);
    if (!dejavu) GTEST_SKIP() << dejavu.error();
    BakedBank f;
    FontDefinitions definitions = FontDefinitions::defaults();
    // The ranges are pairs of first and last code point. The second pair, 0x391 to 0x3C9, contains
    // Omega (0x3A9), which is checked at the end.
    definitions.faces["dejavu"] =
        FontFace{.data = *dejavu, .glyph_ranges = {0x20, 0x7E, 0x391, 0x3C9}};
    // The order decides: both faces have 'A', and the one listed first supplies it.
    definitions.families["proportional"] = {"builtin", "dejavu"};
    definitions.families["greek"] = {"dejavu"};
    f.bank.set_definitions(definitions);
    // New definitions make a bake due at once, without the zoom delay.
    EXPECT_TRUE(f.bank.bake_due(f.t0));
    f.bank.bake(*f.io.Fonts, f.io);
    ImFont* proportional = f.bank.font(proportional_family, 13.0f);
    // The family has not been asked for at this size before, so this lookup requests it and a
    // second bake is needed.
    ImFont* greek = f.bank.font("greek", 13.0f);
    EXPECT_TRUE(f.bank.bake_due(f.t0));  // the new family's size is asked for
    f.bank.bake(*f.io.Fonts, f.io);
    proportional = f.bank.font(proportional_family, 13.0f);
    greek = f.bank.font("greek", 13.0f);
    ASSERT_NE(proportional, greek);
    // 'A' comes from the built-in face in the proportional family, from DejaVu in "greek";
    // Omega only DejaVu has.
    EXPECT_NE(proportional->FindGlyphNoFallback(u'A')->AdvanceX,
              greek->FindGlyphNoFallback(u'A')->AdvanceX);
    // The lookup without fallback returns null for a missing glyph, where FindGlyph would return
    // the fallback and hide the gap.
    EXPECT_NE(proportional->FindGlyphNoFallback(u'Ω'), nullptr);
}

TEST(FontBank, CoveredCharactersAreBakedAtEverySizeFromTheNextBake) {
    auto dejavu =
        storage::read_file_limited("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 4'000'000);
    if (!dejavu) GTEST_SKIP() << dejavu.error();
    BakedBank f;
    // Starts empty instead of from the defaults, so that DejaVu is the family's only face and no
    // emoji or symbol face can supply a glyph.
    FontDefinitions definitions;
    definitions.faces["dejavu"] = FontFace{.data = *dejavu};
    definitions.families["proportional"] = {"dejavu"};
    f.bank.set_definitions(definitions);
    // A second size beside 13 points, so that the checks can tell "every size" from "the size in
    // use".
    f.bank.prepare({std::string(proportional_family), 20.0f});
    f.bank.bake(*f.io.Fonts, f.io);
    // Fetches the font on each call, so the same helper is right before and after every bake.
    const auto has = [&f](float points, ImWchar c) {
        return f.bank.font(proportional_family, points)->FindGlyphNoFallback(c) != nullptr;
    };
    // Basic Latin from the start; nothing else.
    for (float points : {13.0f, 20.0f}) {
        EXPECT_TRUE(has(points, 'A') && has(points, '~')) << points;
        EXPECT_FALSE(has(points, 0x03A9) || has(points, 0x00E9) || has(points, 0xFFFD)) << points;
    }
    EXPECT_FALSE(f.bank.covers(0x03A9));

    // Omega and e-acute asked for (once, twice): baked at every size, and nothing else.
    f.bank.cover("\u03A9 caf\u00E9");
    f.bank.cover("\u03A9");
    // Covering tells what has been asked for, not what is baked: it is already true here, one bake
    // before the glyphs exist.
    EXPECT_TRUE(f.bank.covers(0x03A9) && f.bank.covers(0x00E9));
    EXPECT_TRUE(f.bank.wants_frame());
    EXPECT_TRUE(f.bank.bake_due(f.t0));
    f.bank.bake(*f.io.Fonts, f.io);
    for (float points : {13.0f, 20.0f}) {
        EXPECT_TRUE(has(points, 0x03A9) && has(points, 0x00E9)) << points;
        EXPECT_FALSE(has(points, 0xFFFD)) << points;
    }
    // Every character here is covered or Basic Latin, so repeating text costs no bake.
    f.bank.cover("\u03A9\u00E9 plain");
    EXPECT_FALSE(f.bank.bake_due(f.t0));

    // An emoji above U+FFFF, which DejaVu Sans lacks: the bake that finds it missing asks for the
    // replacement character, as which it then draws.
    f.bank.cover("\U0001F319");
    // True even though no face has the emoji; otherwise every frame that shows it would ask for it
    // again.
    EXPECT_TRUE(f.bank.covers(0x1F319));
    f.bank.bake(*f.io.Fonts, f.io);
    // Needs an ImWchar of 32 bits: 16 bits would cut 0x1F319 down to 0xF319.
    EXPECT_FALSE(has(13.0f, 0x1F319));
    EXPECT_TRUE(f.bank.bake_due(f.t0));
    f.bank.bake(*f.io.Fonts, f.io);
    for (float points : {13.0f, 20.0f}) EXPECT_TRUE(has(points, 0xFFFD)) << points;
    // This lookup does use the fallback, so it shows what is drawn in the emoji's place.
    EXPECT_EQ(f.bank.font(proportional_family, 13.0f)->FindGlyph(0x1F319)->Codepoint, 0xFFFDu);
    // The missing emoji does not keep asking, so bakes come to an end.
    EXPECT_FALSE(f.bank.bake_due(f.t0));
}

TEST(FontBank, BytesThatAreNotUtf8AskForTheReplacementCharacter) {
    BakedBank f;
    f.bank.cover("plain");
    EXPECT_FALSE(f.bank.bake_due(f.t0));
    // Two kinds of broken input: 0xC3 opens a two-byte sequence but a space follows it, and 0xFF
    // never occurs in UTF-8.
    f.bank.cover("caf\xC3 \xFF");
    EXPECT_TRUE(f.bank.covers(0xFFFD));
    EXPECT_TRUE(f.bank.bake_due(f.t0));
}

TEST(FontBank, TheDefaultFacesAreTheBuiltInEmojiAndSymbolFaces) {
    const FontDefinitions definitions = FontDefinitions::defaults();
    const std::vector<std::string> faces{"builtin", "emoji", "symbols"};
    EXPECT_EQ(definitions.families.at(std::string(proportional_family)), faces);
    EXPECT_EQ(definitions.families.at(std::string(monospace_family)), faces);
    // This face carries no bytes of its own, unlike the other two, so code that walks the faces
    // must accept empty data.
    EXPECT_TRUE(definitions.faces.at("builtin").data.empty());
    EXPECT_FALSE(definitions.faces.at("emoji").data.empty());
    EXPECT_FALSE(definitions.faces.at("symbols").data.empty());
}

}  // namespace
}  // namespace sorvel::ui
