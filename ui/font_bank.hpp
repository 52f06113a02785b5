// Fonts of a user-interface context: font definitions (faces and families) registered by the
// application, baked into the toolkit's atlas for each point size asked for.
//
// Fonts are baked between frames at size × pixels per point, so text stays sharp at every zoom.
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

// The name of the toolkit's built-in face (a small monospace bitmap face, ASCII only).
inline constexpr std::string_view builtin_face = "builtin";

// One face. The bytes are referenced where they lie, never copied: they must outlive the
// context (fonts compiled into the program do).
struct FontFace {
    std::string_view data;  // TrueType or OpenType bytes; empty means the toolkit's built-in face
    int index = 0;          // face index within the font file
    float scale = 1.0f;     // size adjustment of this face within its family
    float y_offset = 0.0f;  // vertical adjustment in points
    // Sizes in points at which the face is baked into its families; empty means every size.
    // (Large faces are costly in the atlas at each size.)
    std::vector<float> only_at_points{};
    // Pairs of first and last code point to bake; empty means Basic Latin and Latin-1.
    std::vector<ImWchar> glyph_ranges;
};

// Faces by name and families as ordered lists of face names: for each character, the first face
// of the family that has a glyph for it draws it.
struct FontDefinitions {
    std::map<std::string, FontFace, std::less<>> faces;
    std::map<std::string, std::vector<std::string>, std::less<>> families;

    // The toolkit's own definitions: the built-in face alone in both families.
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

    FontDefinitions definitions_;
    std::optional<FontDefinitions> pending_;  // kept apart until the bake: the atlas uses the old
    FontRequest default_{std::string(proportional_family), 13.0f};
    std::set<FontRequest> requests_;
    std::map<FontRequest, ImFont*> baked_;
    bool dirty_ = true;       // a request or the definitions changed since the last bake
    float baked_ppp_ = 0.0f;  // 0 before the first bake
    float current_ppp_ = 1.0f;
    Clock::time_point ppp_since_{};
};

}  // namespace sorvel::ui
