// Font definitions as data, then handed to the framework's font bank.
#include "kit/fonts.hpp"

#include <algorithm>
#include <string>

#include "look/font_files.hpp"

namespace sorvel::studio_ui {
namespace {

// An entry already stored under `name` is overwritten, so registering a face twice leaves one
// entry.
void register_face(ui::FontDefinitions& definitions, std::string_view name, ui::FontFace face) {
    definitions.faces.insert_or_assign(std::string(name), std::move(face));
}

// A missing family is created empty, so callers can append or insert without checking first. The
// result refers to the list inside `definitions`, so edits through it change the definitions
// themselves.
std::vector<std::string>& family(ui::FontDefinitions& definitions, std::string_view name) {
    auto found = definitions.families.find(name);
    if (found == definitions.families.end()) {
        found = definitions.families.emplace(std::string(name), std::vector<std::string>{}).first;
    }
    return found->second;
}

// The characters beyond Basic Latin in the studio's own texts ("…", "·"): baked with the first
// fonts, so that the first frame needs no second bake for them.
constexpr std::string_view own_text_characters = "\u2026\u00B7";

}  // namespace

void register_embedded_fonts(ui::FontDefinitions& definitions) {
    register_face(definitions, japanese_face, ui::FontFace{.data = japanese_font_file()});
    register_face(definitions, arabic_face, ui::FontFace{.data = arabic_font_file()});
    // The order matters: Japanese is listed ahead of Arabic, so it is asked first for a character
    // both have. Names are appended without a check for duplicates, so a second call on the same
    // definitions would list both twice, although their faces are only replaced.
    for (std::string_view name : {japanese_face, arabic_face}) {
        family(definitions, ui::proportional_family).emplace_back(name);
        family(definitions, ui::monospace_family).emplace_back(name);
    }
}

void add_fallback_fonts(ui::FontDefinitions& definitions) {
    register_embedded_fonts(definitions);
    auto proportional = definitions.families.find(ui::proportional_family);
    std::vector<std::string> copy;
    // A copy rather than a shared list, so that later changes to the proportional family do not
    // reach the game family.
    if (proportional != definitions.families.end()) copy = proportional->second;
    definitions.families.insert_or_assign(std::string(game_family), std::move(copy));
}

ui::FontDefinitions make_ui_font_definitions() {
    ui::FontDefinitions definitions = ui::FontDefinitions::defaults();
    // This has to come before Inter is put in the proportional family, because the game family is
    // copied here and must not contain Inter.
    add_fallback_fonts(definitions);
    register_face(definitions, inter_face, ui::FontFace{.data = inter_font_file()});
    auto& proportional = family(definitions, ui::proportional_family);
    // With defaults A and B, the proportional family is now Inter, A, B, Japanese, Arabic, while
    // the game family stays A, B, Japanese, Arabic.
    proportional.insert(proportional.begin(), std::string(inter_face));
    return definitions;
}

void install_ui_fonts(ui::Context& context) {
    ui::FontBank& bank = context.fonts();
    bank.set_definitions(make_ui_font_definitions());
    for (float points : proportional_text_points) {
        bank.prepare({std::string(ui::proportional_family), points});
    }
    bank.prepare({std::string(ui::monospace_family), monospace_text_points});
    bank.cover(own_text_characters);
}

}  // namespace sorvel::studio_ui
