// Font definitions as data, and what the font bank bakes from them.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/fonts.hpp"
#include "kit/tests/frame_driver.hpp"
#include "kit/text.hpp"
#include "look/font_files.hpp"
#include "ui/default_font_files.hpp"

namespace sorvel::studio_ui {
namespace {

using Names = std::vector<std::string>;

const std::string builtin(ui::builtin_face);
const std::string emoji(ui::emoji_face);
const std::string symbols(ui::symbol_face);

TEST(FontDefinitions, FamiliesInLookupOrder) {
    const ui::FontDefinitions definitions = make_ui_font_definitions();
    EXPECT_EQ(definitions.families.at(std::string(ui::proportional_family)),
              (Names{"Inter", builtin, emoji, symbols, "sorvel-japanese", "sorvel-arabic"}));
    EXPECT_EQ(definitions.families.at(std::string(ui::monospace_family)),
              (Names{builtin, emoji, symbols, "sorvel-japanese", "sorvel-arabic"}));
    EXPECT_EQ(definitions.families.at("sorvel-game"),
              (Names{builtin, emoji, symbols, "sorvel-japanese", "sorvel-arabic"}));
    EXPECT_EQ(definitions.families.size(), 3u);
}

TEST(FontDefinitions, FacesReferenceTheLinkedBytes) {
    const ui::FontDefinitions definitions = make_ui_font_definitions();
    EXPECT_EQ(definitions.faces.size(), 6u);
    const ui::FontFace& inter = definitions.faces.at("Inter");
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
    return a.data.data() == b.data.data() && a.data.size() == b.data.size() && a.index == b.index &&
           a.scale == b.scale && a.y_offset == b.y_offset && a.glyph_ranges == b.glyph_ranges;
}

TEST(FontDefinitions, SetupTwiceGivesEqualDefinitions) {
    const ui::FontDefinitions first = make_ui_font_definitions();
    const ui::FontDefinitions second = make_ui_font_definitions();
    EXPECT_EQ(first.families, second.families);
    ASSERT_EQ(first.faces.size(), second.faces.size());
    for (const auto& [name, face] : first.faces)
        EXPECT_TRUE(same_face(face, second.faces.at(name)));
}

TEST(FontDefinitions, FallbacksAddedToDefinitionsWithoutFamilies) {
    ui::FontDefinitions definitions;
    add_fallback_fonts(definitions);
    EXPECT_EQ(definitions.families.at(std::string(ui::proportional_family)),
              (Names{"sorvel-japanese", "sorvel-arabic"}));
    EXPECT_EQ(definitions.families.at("sorvel-game"), (Names{"sorvel-japanese", "sorvel-arabic"}));
    // Registering again replaces the faces and appends the names again.
    register_embedded_fonts(definitions);
    EXPECT_EQ(definitions.faces.size(), 2u);
    EXPECT_EQ(definitions.families.at(std::string(ui::monospace_family)).size(), 4u);
}

// Texts from outside the program in many scripts: each character must draw from a face that has
// it, at every size.
constexpr std::string_view outside_texts[] = {
    "\u039F \u03C6\u03CD\u03BB\u03B1\u03BA\u03B1\u03C2 \u03C4\u03BF\u03C5 "
    "\u03C6\u03AC\u03C1\u03BF\u03C5",  // Greek
    "\u0425\u0440\u0430\u043D\u0438\u0442\u0435\u043B\u044C "
    "\u043C\u0430\u044F\u043A\u0430",                                       // Cyrillic
    "Ng\u01B0\u1EDDi gi\u1EEF h\u1EA3i \u0111\u0103ng",                     // Vietnamese
    "\u9F98\u306E\u7269\u8A9E",                                             // a rare kanji
    "\U00020BB7\u91CE\u5BB6",                                               // above U+FFFF
    "\u062D\u0627\u0631\u0633 \u0627\u0644\u0645\u0646\u0627\u0631\u0629",  // Arabic
    "Moon \U0001F319 story \u2192 \u2605",                                  // emoji and symbols
    "\u00C9l\u00E8ve \u2026 \u00B7 \u20AC",  // Latin-1 and punctuation
    "not UTF-8: \xC3(",                      // drawn as the replacement character
};

// The fonts installed, the texts above covered and everything baked once for all the tests below.
class BakedFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        driver_ = new test::FrameDriver;
        install_ui_fonts(driver_->context);
        driver_->context.fonts().prepare({std::string(game_family), 14});
        for (std::string_view text : outside_texts) driver_->context.fonts().cover(text);
        driver_->bake_fonts();
    }
    static void TearDownTestSuite() { delete std::exchange(driver_, nullptr); }

    static ImFont* font(std::string_view family, float points) {
        return driver_->context.fonts().font(family, points);
    }
    static bool has_glyph(ImFont* font, ImWchar c) { return font->FindGlyphNoFallback(c); }

    static test::FrameDriver* driver_;
};
test::FrameDriver* BakedFonts::driver_ = nullptr;

TEST(InstalledFonts, TheFirstBakeHoldsTheCharactersOfTheStudiosOwnTexts) {
    test::FrameDriver driver;
    install_ui_fonts(driver.context);
    driver.bake_fonts();
    ImFont* body = driver.context.fonts().font(ui::proportional_family, 14);
    EXPECT_TRUE(body->FindGlyphNoFallback(0x2026) && body->FindGlyphNoFallback(0x00B7));
    driver.frame([&] {
        show_label(driver.context, "Search projects\u2026");
        show_small(driver.context, "PREVIEW \u00B7 0.2.0");
    });
    EXPECT_FALSE(driver.context.fonts().bake_due(driver.context.now()));
}

// Every character of the texts, decoded as the toolkit decodes what it draws.
std::vector<ImWchar> characters_of(std::string_view text) {
    std::vector<ImWchar> characters;
    for (const char* at = text.data(); at < text.data() + text.size();) {
        unsigned int c = 0;
        at += ImTextCharFromUtf8(&c, at, text.data() + text.size());
        characters.push_back(static_cast<ImWchar>(c));
    }
    return characters;
}

TEST_F(BakedFonts, EveryCoveredCharacterHasAGlyphAtEverySize) {
    std::vector<float> sizes(std::begin(proportional_text_points),
                             std::end(proportional_text_points));
    for (float points : sizes) {
        ImFont* f = font(ui::proportional_family, points);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FontSize, points);
        EXPECT_TRUE(has_glyph(f, 0xFFFD)) << points;  // the replacement character
        for (std::string_view text : outside_texts) {
            for (ImWchar c : characters_of(text)) {
                EXPECT_TRUE(has_glyph(f, c)) << points << " U+" << std::hex << c << " in " << text;
            }
        }
    }
    for (ImWchar c : characters_of(outside_texts[3])) {
        EXPECT_TRUE(has_glyph(font(ui::monospace_family, monospace_text_points), c));
        EXPECT_TRUE(has_glyph(font(game_family, 14), c));
    }
}

// The advance of a glyph of a face alone at a size, from an atlas of its own.
float advance_alone(std::string_view face, ImWchar c, float points) {
    ImFontAtlas atlas;
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;
    const ImWchar ranges[] = {c, c, 0};
    config.GlyphRanges = ranges;
    ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<char*>(face.data()),
                                              static_cast<int>(face.size()), points, &config);
    atlas.Build();
    const ImFontGlyph* glyph = font->FindGlyphNoFallback(c);
    return glyph ? glyph->AdvanceX : -1.0f;
}

TEST_F(BakedFonts, EachCharacterFromTheFirstFaceThatHasIt) {
    const struct {
        ImWchar character;
        std::string_view face;
    } cases[] = {
        {0x03C6, inter_font_file()},       // Greek: Inter (Symbola has it too)
        {0x1EEF, inter_font_file()},       // Vietnamese
        {0x1F319, ui::emoji_font_file()},  // the emoji face
        {0x9F98, japanese_font_file()},    // rare kanji: the Japanese face
        {0x20BB7, japanese_font_file()},   // above U+FFFF
        {0x0645, arabic_font_file()},      // Arabic
        {0xFFFD, ui::emoji_font_file()},   // the replacement character
    };
    for (const auto& c : cases) {
        ImFont* body = font(ui::proportional_family, 14);
        const ImFontGlyph* glyph = body->FindGlyphNoFallback(c.character);
        ASSERT_NE(glyph, nullptr) << std::hex << c.character;
        EXPECT_EQ(glyph->AdvanceX, advance_alone(c.face, c.character, 14))
            << std::hex << c.character;
    }
}

TEST_F(BakedFonts, ACharacterNotCoveredIsNotBakedUntilCovered) {
    ImFont* body = font(ui::proportional_family, 14);
    EXPECT_FALSE(has_glyph(body, 0x0416));  // Cyrillic Zhe, in none of the texts
    EXPECT_FALSE(driver_->context.fonts().bake_due(driver_->context.now()));
    driver_->context.fonts().cover("\u0416");
    EXPECT_TRUE(driver_->context.fonts().wants_frame());
    driver_->bake_fonts();
    EXPECT_TRUE(has_glyph(font(ui::proportional_family, 14), 0x0416));
}

// Whether the font draws the character as wide as Inter alone does.
bool as_wide_as_inter(ImFont* font, ImWchar c) {
    return font->FindGlyph(c)->AdvanceX == advance_alone(inter_font_file(), c, font->FontSize);
}

TEST_F(BakedFonts, BakedFromTheLinkedBytesInPlace) {
    ImFont* body = font(ui::proportional_family, 14);
    const char* linked[] = {inter_font_file().data(), ui::emoji_font_file().data(),
                            ui::symbol_font_file().data(), japanese_font_file().data(),
                            arabic_font_file().data()};
    // Every face of the family is added to the atlas for the font, the toolkit's built-in one
    // (which the toolkit unpacks) aside.
    int in_place = 0, faces = 0;
    for (const ImFontConfig& config : ImGui::GetIO().Fonts->ConfigData) {
        if (config.DstFont != body) continue;
        ++faces;
        in_place += std::ranges::count(linked, config.FontData);
    }
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(in_place, 5);
    EXPECT_EQ(body->ConfigData[0].FontData, inter_font_file().data());
}

TEST_F(BakedFonts, GameFamilyNeverUsesInter) {
    // Its first face is the toolkit's monospace one.
    ImFont* game = font(game_family, 14);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->FindGlyph('i')->AdvanceX, game->FindGlyph('W')->AdvanceX);
    EXPECT_FALSE(as_wide_as_inter(game, 'W'));
    EXPECT_TRUE(has_glyph(game, 0x306E));
}

TEST_F(BakedFonts, LatinFromInterFirst) {
    for (float points : proportional_text_points) {
        ImFont* f = font(ui::proportional_family, points);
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
