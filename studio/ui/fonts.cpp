// Font definitions as data, then handed to the framework's font bank.
#include "studio/ui/fonts.hpp"

#include <algorithm>
#include <string>

#include "studio/ui/font_files.hpp"

namespace sorvel::studio_ui {
namespace {

// Basic Latin, Latin-1, Latin Extended-A, General Punctuation (for "…" and "·" among others)
// and the euro sign.
constexpr ImWchar latin_ranges[] = {0x0020, 0x017F, 0x2000, 0x206F, 0x20AC, 0x20AC};
// Arabic, Arabic Supplement, and the Arabic presentation forms A and B.
constexpr ImWchar arabic_ranges[] = {0x0600, 0x06FF, 0x0750, 0x077F,
                                     0xFB50, 0xFDFF, 0xFE70, 0xFEFF};

std::vector<ImWchar> japanese_ranges() {
    // Kana, CJK punctuation, half-width forms and the common kanji; the table is the toolkit's
    // and needs no context.
    ImFontAtlas atlas;
    const ImWchar* ranges = atlas.GetGlyphRangesJapanese();
    std::vector<ImWchar> copy;
    // The toolkit's table is a run of first and last pairs ended by a zero. The zero is left out
    // of the copy, in line with the Latin and Arabic tables above, which have none.
    for (const ImWchar* r = ranges; *r != 0; ++r) copy.push_back(*r);
    return copy;
}

// An empty `only_at_points` is passed for the faces that are not tied to particular sizes.
ui::FontFace embedded_face(std::string_view bytes, std::vector<ImWchar> ranges,
                           std::span<const float> only_at_points) {
    ui::FontFace face;
    face.data = bytes;
    face.glyph_ranges = std::move(ranges);
    face.only_at_points.assign(only_at_points.begin(), only_at_points.end());
    return face;
}

// Replaces a face already stored under the same name. It does not put the face in a family; that
// is a separate step.
void register_face(ui::FontDefinitions& definitions, std::string_view name, ui::FontFace face) {
    definitions.faces.insert_or_assign(std::string(name), std::move(face));
}

// Creates an empty list when the family is missing, so callers can add to the result without
// checking.
std::vector<std::string>& family(ui::FontDefinitions& definitions, std::string_view name) {
    auto found = definitions.families.find(name);
    if (found == definitions.families.end()) {
        found = definitions.families.emplace(std::string(name), std::vector<std::string>{}).first;
    }
    return found->second;
}

}  // namespace

void register_embedded_fonts(ui::FontDefinitions& definitions) {
    register_face(definitions, japanese_face,
                  embedded_face(japanese_font_file(), japanese_ranges(), user_text_points));
    register_face(
        definitions, arabic_face,
        embedded_face(arabic_font_file(), {std::begin(arabic_ranges), std::end(arabic_ranges)},
                      user_text_points));
    // Appending keeps the faces already in each family first, then Japanese, then Arabic.
    for (std::string_view name : {japanese_face, arabic_face}) {
        family(definitions, ui::proportional_family).emplace_back(name);
        family(definitions, ui::monospace_family).emplace_back(name);
    }
}

void add_fallback_fonts(ui::FontDefinitions& definitions) {
    register_embedded_fonts(definitions);
    // The copy is taken after the Japanese and Arabic faces have been added and before the caller
    // puts Inter in front, so the game family gets the former and never the latter.
    auto proportional = definitions.families.find(ui::proportional_family);
    std::vector<std::string> copy;
    if (proportional != definitions.families.end()) copy = proportional->second;
    definitions.families.insert_or_assign(std::string(game_family), std::move(copy));
}

// The order of the steps decides each list. Proportional ends up as Inter, the defaults, Japanese,
// Arabic, replacement; monospace and the game family have the same shape without Inter.
ui::FontDefinitions make_ui_font_definitions() {
    ui::FontDefinitions definitions = ui::FontDefinitions::defaults();
    add_fallback_fonts(definitions);
    register_face(
        definitions, inter_face,
        embedded_face(inter_font_file(), {std::begin(latin_ranges), std::end(latin_ranges)}, {}));
    auto& proportional = family(definitions, ui::proportional_family);
    proportional.insert(proportional.begin(), std::string(inter_face));
    // A range is a first and last code point, both included, so this pair loads the single
    // character U+FFFD.
    register_face(definitions, replacement_face,
                  embedded_face(replacement_font_file(), {0xFFFD, 0xFFFD}, {}));
    // Has to stay the last step: a family created later would miss the replacement face, and a
    // face appended later would come after it.
    for (auto& [name, faces] : definitions.families) faces.emplace_back(replacement_face);
    return definitions;
}

void install_ui_fonts(ui::Context& context) {
    ui::FontBank& bank = context.fonts();
    // The definitions go in before any size is prepared, since preparing looks up families by the
    // names they define.
    bank.set_definitions(make_ui_font_definitions());
    for (float points : proportional_text_points) {
        bank.prepare({std::string(ui::proportional_family), points});
    }
    bank.prepare({std::string(ui::monospace_family), monospace_text_points});
}

}  // namespace sorvel::studio_ui
