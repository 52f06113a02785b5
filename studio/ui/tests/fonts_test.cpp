// Font definitions as data, and what the font bank bakes from them.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "studio/ui/font_files.hpp"
#include "studio/ui/fonts.hpp"
#include "studio/ui/tests/frame_driver.hpp"

namespace sorvel::studio_ui {
namespace {

using Names = std::vector<std::string>;

// The FontDefinitions tests build the font definitions as plain data and compare families and
// faces, without baking. The BakedFonts tests share one frame driver, set up once for the suite,
// and look glyphs up in the fonts it baked. Which face supplied a glyph is judged by its advance,
// measured against an atlas that holds Inter alone.
const std::string builtin(ui::builtin_face);

TEST(FontDefinitions, FamiliesInLookupOrder) {
    const ui::FontDefinitions definitions = make_ui_font_definitions();
    EXPECT_EQ(definitions.families.at(std::string(ui::proportional_family)),
              (Names{"Inter", builtin, "sorvel-japanese", "sorvel-arabic", "sorvel-replacement"}));
    // Order matters here: Inter is absent and the toolkit's own face leads, so fixed-width text
    // never picks up Inter's glyphs.
    EXPECT_EQ(definitions.families.at(std::string(ui::monospace_family)),
              (Names{builtin, "sorvel-japanese", "sorvel-arabic", "sorvel-replacement"}));
    EXPECT_EQ(definitions.families.at("sorvel-game"),
              (Names{builtin, "sorvel-japanese", "sorvel-arabic", "sorvel-replacement"}));
    EXPECT_EQ(definitions.families.size(), 3u);
}

TEST(FontDefinitions, FacesReferenceTheLinkedBytes) {
    const ui::FontDefinitions definitions = make_ui_font_definitions();
    EXPECT_EQ(definitions.faces.size(), 5u);
    const ui::FontFace& inter = definitions.faces.at("Inter");
    // Comparing addresses, not contents, shows that the face views the linked bytes rather than a
    // copy of them.
    EXPECT_EQ(inter.data.data(), inter_font_file().data());
    EXPECT_EQ(inter.data.size(), inter_font_file().size());
    EXPECT_EQ(definitions.faces.at("sorvel-japanese").data.data(), japanese_font_file().data());
    EXPECT_EQ(definitions.faces.at("sorvel-arabic").data.data(), arabic_font_file().data());
    for (const auto& [name, face] : definitions.faces) {
        EXPECT_EQ(face.index, 0) << name;
        EXPECT_EQ(face.scale, 1.0f) << name;
        EXPECT_EQ(face.y_offset, 0.0f) << name;
    }
}

bool same_face(const ui::FontFace& a, const ui::FontFace& b) {
    // The bytes are compared by address and length, so equal contents stored elsewhere count as
    // different faces.
    return a.data.data() == b.data.data() && a.data.size() == b.data.size() && a.index == b.index &&
           a.scale == b.scale && a.y_offset == b.y_offset && a.glyph_ranges == b.glyph_ranges &&
           a.only_at_points == b.only_at_points;
}

TEST(FontDefinitions, SetupTwiceGivesEqualDefinitions) {
    const ui::FontDefinitions first = make_ui_font_definitions();
    const ui::FontDefinitions second = make_ui_font_definitions();
    EXPECT_EQ(first.families, second.families);
    // With equal counts, finding every name of the first map in the second means that both hold
    // the same names; at() throws for a missing one.
    ASSERT_EQ(first.faces.size(), second.faces.size());
    for (const auto& [name, face] : first.faces)
        EXPECT_TRUE(same_face(face, second.faces.at(name)));
}

// Starts from empty definitions: the families come into being when the fallbacks are added, and
// they hold no leading face.
TEST(FontDefinitions, FallbacksAddedToDefinitionsWithoutFamilies) {
    ui::FontDefinitions definitions;
    add_fallback_fonts(definitions);
    EXPECT_EQ(definitions.families.at(std::string(ui::proportional_family)),
              (Names{"sorvel-japanese", "sorvel-arabic"}));
    EXPECT_EQ(definitions.families.at("sorvel-game"), (Names{"sorvel-japanese", "sorvel-arabic"}));
    // Registering again replaces the faces and appends the names again.
    register_embedded_fonts(definitions);
    // The faces are keyed by name, so the second registration leaves 2, while each family's list
    // grows from 2 names to 4.
    EXPECT_EQ(definitions.faces.size(), 2u);
    EXPECT_EQ(definitions.families.at(std::string(ui::monospace_family)).size(), 4u);
}

// The fonts installed and baked once for all the tests below (baking the Japanese face at its
// sizes is the costly part).
class BakedFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        driver_ = new test::FrameDriver;
        install_ui_fonts(driver_->context);
        // The game family at 14 points is requested before the bake because the tests below look
        // it up at that size.
        driver_->context.fonts().prepare({std::string(game_family), 14});
        driver_->bake_fonts();
    }
    static void TearDownTestSuite() { delete std::exchange(driver_, nullptr); }

    static ImFont* font(std::string_view family, float points) {
        return driver_->context.fonts().font(family, points);
    }
    // FindGlyph would hand back the fallback glyph for a missing character, so only the variant
    // without fallback can tell absence.
    static bool has_glyph(ImFont* font, ImWchar c) { return font->FindGlyphNoFallback(c); }

    static test::FrameDriver* driver_;
};
test::FrameDriver* BakedFonts::driver_ = nullptr;

TEST_F(BakedFonts, BodyFontHasJapaneseArabicAndPunctuation) {
    ImFont* body = font(ui::proportional_family, 14);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->FontSize, 14);
    // One sample for each kind of text: hiragana, Arabic, the ellipsis, the middle dot, the euro
    // sign, a Latin Extended letter and plain ASCII.
    for (ImWchar c : {ImWchar{0x3042}, ImWchar{0x0627}, ImWchar{0x2026}, ImWchar{0x00B7},
                      ImWchar{0x20AC}, ImWchar{0x0141}, ImWchar{0x41}}) {
        EXPECT_TRUE(has_glyph(body, c)) << std::hex << c;
    }
}

TEST_F(BakedFonts, JapaneseAndArabicOnlyAtTheSizesOfUserText) {
    for (float points : proportional_text_points) {
        const bool user_text =
            std::ranges::find(user_text_points, points) != std::end(user_text_points);
        ImFont* f = font(ui::proportional_family, points);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FontSize, points);
        // Equality checks both directions: the glyph must be there at user text sizes and must be
        // missing at the others.
        EXPECT_EQ(has_glyph(f, 0x3042), user_text) << points;
        EXPECT_EQ(has_glyph(f, 0x0627), user_text) << points;
        EXPECT_TRUE(has_glyph(f, 0x2026)) << points;
        EXPECT_TRUE(has_glyph(f, 0xFFFD)) << points;  // the replacement character
    }
}

// The advance of a glyph of Inter alone at a size, from an atlas of its own.
float inter_advance(ImWchar c, float points) {
    ImFontAtlas atlas;
    ImFontConfig config;
    // The bytes belong to the program, so the atlas must not take ownership and free them when it
    // is destroyed.
    config.FontDataOwnedByAtlas = false;
    // A zero-terminated list of first and last pairs. The atlas keeps the pointer, so the array
    // must live until Build; the range takes in the ellipsis at 0x2026.
    static constexpr ImWchar ranges[] = {0x0020, 0x206F, 0};
    config.GlyphRanges = ranges;
    const std::string_view inter = inter_font_file();
    ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<char*>(inter.data()),
                                              static_cast<int>(inter.size()), points, &config);
    atlas.Build();
    return font->FindGlyph(c)->AdvanceX;
}

// Whether the font draws the character as wide as Inter alone does.
bool as_wide_as_inter(ImFont* font, ImWchar c) {
    // Exact float equality holds only when both advances come from the same face at the same size,
    // hence the font's own FontSize. Each call builds a fresh atlas.
    return font->FindGlyph(c)->AdvanceX == inter_advance(c, font->FontSize);
}

TEST_F(BakedFonts, BakedFromTheLinkedBytesInPlace) {
    ImFont* body = font(ui::proportional_family, 14);
    const char* linked[] = {inter_font_file().data(), japanese_font_file().data(),
                            arabic_font_file().data()};
    int in_place = 0;
    // A merged font lists one config for each source face, in the order they were added.
    for (int i = 0; i < body->ConfigDataCount; ++i) {
        in_place += std::ranges::count(linked, body->ConfigData[i].FontData);
    }
    EXPECT_EQ(in_place, 3);  // all but the toolkit's own face
    // When sources overlap, the toolkit keeps the glyph of the earliest one, so Inter must be
    // first to supply the Latin text.
    EXPECT_EQ(body->ConfigData[0].FontData, inter_font_file().data());
}

TEST_F(BakedFonts, GameFamilyNeverUsesInter) {
    // Its first face is the toolkit's monospace one.
    ImFont* game = font(game_family, 14);
    ASSERT_NE(game, nullptr);
    // A narrow and a wide letter with equal advances show a monospace face.
    EXPECT_EQ(game->FindGlyph('i')->AdvanceX, game->FindGlyph('W')->AdvanceX);
    EXPECT_FALSE(as_wide_as_inter(game, 'W'));
    // The Japanese fallback is still merged in behind the monospace face.
    EXPECT_TRUE(has_glyph(game, 0x3042));
}

TEST_F(BakedFonts, LatinFromInterFirst) {
    for (float points : proportional_text_points) {
        ImFont* f = font(ui::proportional_family, points);
        // The ellipsis is tested along with the letters because punctuation must come from Inter
        // too, not from a later face.
        for (ImWchar c : {ImWchar{'W'}, ImWchar{'i'}, ImWchar{0x2026}}) {
            EXPECT_TRUE(as_wide_as_inter(f, c)) << points << " " << c;
        }
    }
    // The monospace family starts with the toolkit's face: every glyph equally wide.
    ImFont* mono = font(ui::monospace_family, 13);
    EXPECT_EQ(mono->FindGlyph('i')->AdvanceX, mono->FindGlyph('W')->AdvanceX);
    EXPECT_FALSE(as_wide_as_inter(mono, 'W'));
}

}  // namespace
}  // namespace sorvel::studio_ui
