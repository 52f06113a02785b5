// The hub's fonts: Inter for the interface, with Japanese and Arabic faces as fallbacks, and the
// game-text family that holds the fallbacks but not Inter.
#pragma once

#include <string_view>

#include "ui/context.hpp"
#include "ui/font_bank.hpp"

namespace sorvel::studio_ui {

inline constexpr std::string_view inter_face = "Inter";
inline constexpr std::string_view japanese_face = "sorvel-japanese";
inline constexpr std::string_view arabic_face = "sorvel-arabic";
inline constexpr std::string_view game_family = "sorvel-game";

// Every size of proportional text the studio draws, in points, and the monospace size.
inline constexpr float proportional_text_points[] = {9,  11, 11.5f, 12, 13, 14,
                                                     15, 18, 19,    21, 24, 32};
inline constexpr float monospace_text_points = 13;

// Registers the Japanese and then the Arabic face (replacing faces of those names) and appends
// each to the proportional and then the monospace family (creating a missing family).
void register_embedded_fonts(ui::FontDefinitions& definitions);

// Registers the fallback faces, then makes the game family a copy of the proportional family as
// it now stands (empty when there is none), replacing any list stored under that name.
void add_fallback_fonts(ui::FontDefinitions& definitions);

// The toolkit's default definitions with the fallbacks added, then Inter registered and put at
// the front of the proportional family. Each face draws every character the font bank is asked
// for that it has and no face before it has (the replacement character U+FFFD, shown for text
// that is not valid Unicode, comes from the toolkit's emoji face). The same every time.
ui::FontDefinitions make_ui_font_definitions();

// Hands the definitions to the context (in effect from the next frame on) and asks for every
// text size the studio draws and the characters of its own texts, so that the first frame bakes
// them all at once.
void install_ui_fonts(ui::Context& context);

}  // namespace sorvel::studio_ui
