// Fonts of a user-interface context: font definitions (faces and families) registered by the
// application, baked into the toolkit's atlas for each point size asked for and for each character
// asked for.
//
// Fonts are baked between frames at size × pixels per point, so text stays sharp at every zoom.
// Every size holds the same characters: Basic Latin from the start, and every character of the
// texts handed to `cover` from the bake after. A character met for the first time may thus draw
// one frame late (as the toolkit's "?" or the replacement mark, for that frame only); one that no
// face of a family has draws as the replacement character U+FFFD, which is baked from the bake
// after that in which it was found missing (as are bytes that are not UTF-8).
// An ImFont* handed out is valid for the current frame only: a bake replaces every font, so
// nothing may keep one across frames.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>

namespace sorvel::ui {

// The two families every set of definitions has; other families are named freely.
inline constexpr std::string_view proportional_family = "proportional";
inline constexpr std::string_view monospace_family = "monospace";

// The toolkit's default faces: its built-in face (a small monospace bitmap face, ASCII only),
// an emoji face and a symbol face.
inline constexpr std::string_view builtin_face = "builtin";
inline constexpr std::string_view emoji_face = "emoji";
inline constexpr std::string_view symbol_face = "symbols";

// One face. The bytes are referenced where they lie, never copied: they must outlive the
// context (fonts compiled into the program do).
struct FontFace {
    std::string_view data;  // TrueType or OpenType bytes; empty means the toolkit's built-in face
    int index = 0;          // face index within the font file
    float scale = 1.0f;     // size adjustment of this face within its family
    float y_offset = 0.0f;  // vertical adjustment in points
    // Pairs of first and last code point: when not empty, the only characters the face draws;
    // empty means every character asked for.
    std::vector<ImWchar> glyph_ranges{};
};

// Faces by name and families as ordered lists of face names: for each character, the first face
// of the family that has a glyph for it draws it.
struct FontDefinitions {
    std::map<std::string, FontFace, std::less<>> faces;
    std::map<std::string, std::vector<std::string>, std::less<>> families;

    // The toolkit's own definitions: the built-in, emoji and symbol faces, in that order, in
    // both families.
    static FontDefinitions defaults();
};

// A family at a size in points.
struct FontRequest {
    std::string family;
    float points = 13.0f;
    friend auto operator<=>(const FontRequest&, const FontRequest&) = default;
};

class FontBank {
public:
    using Clock = std::chrono::steady_clock;

    // How long the pixels per point must stay unchanged before the fonts are baked again for it;
    // until then the fonts baked before are drawn scaled.
    static constexpr std::chrono::milliseconds rebake_delay{300};

    FontBank();

    // Replaces the definitions; they take effect from the next frame on. Sizes asked for before
    // stay baked (in the new families).
    void set_definitions(FontDefinitions definitions);
    const FontDefinitions& definitions() const { return pending_ ? *pending_ : definitions_; }

    // The font of text that names none (initially the proportional family at 13 points).
    void set_default_font(FontRequest request);
    const FontRequest& default_font() const { return default_; }

    // Asks for a family at a size, to be baked before the next frame.
    void prepare(FontRequest request);

    // Asks for every character of a UTF-8 text that is about to be drawn (or measured), at every
    // size; those not asked for before are baked before the next frame (which is asked for).
    // Bytes that are not UTF-8 ask for the replacement character, as which they draw. Cheap for
    // text asked for before: call it for every text each frame.
    void cover(std::string_view text);
    // Whether the character is asked for (baked, or to be baked before the next frame).
    bool covers(char32_t character) const;

    // The font of the family at the size, for this frame only. A size not baked yet is baked
    // before the next frame (which is asked for); until then the nearest baked size of the family
    // stands in, else the default font. Null only before the first bake. An unknown family gives
    // the proportional family.
    ImFont* font(std::string_view family, float points);

    // ---- For the frame loop (and tests) --------------------------------------------------

    // Tells the bank the pixels per point of the coming frame at `now`.
    void note_pixels_per_point(float pixels_per_point, Clock::time_point now);
    // Whether the atlas must be baked before the coming frame.
    bool bake_due(Clock::time_point now) const;
    // When a bake will be due without anything else happening (a zoom waiting to settle).
    std::optional<Clock::time_point> next_bake_time() const;
    // Clears the atlas and bakes every requested font at the current pixels per point; sets the
    // toolkit's default font and the global font scale. The caller uploads the atlas texture.
    void bake(ImFontAtlas& atlas, ImGuiIO& io);
    float baked_pixels_per_point() const { return baked_ppp_; }
    // Whether a font was asked for that is not baked (the loop then asks for another frame).
    bool wants_frame() const { return dirty_; }

private:
    const std::vector<std::string>* family_faces(std::string_view family) const;
    // The characters asked for, as the toolkit's zero-terminated list of ranges.
    std::vector<ImWchar> character_ranges() const;
    // After a bake: asks for the replacement character when some font lacks a glyph of a
    // character asked for (it then draws as that character).
    void ask_for_replacement_where_missing();

    FontDefinitions definitions_;
    std::optional<FontDefinitions> pending_;  // kept apart until the bake: the atlas uses the old
    FontRequest default_{std::string(proportional_family), 13.0f};
    std::set<FontRequest> requests_;
    std::map<FontRequest, ImFont*> baked_;
    std::set<char32_t> characters_;      // asked for beyond Basic Latin
    std::vector<ImWchar> baked_ranges_;  // the atlas reads them until the next bake
    bool dirty_ = true;                  // a request or the definitions changed since the last bake
    float baked_ppp_ = 0.0f;             // 0 before the first bake
    float current_ppp_ = 1.0f;
    Clock::time_point ppp_since_{};
};

}  // namespace sorvel::ui
