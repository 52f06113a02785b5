// Text of the studio: at a size and colour in the proportional family, the small, strong,
// heading and caption styles, and spacing between items.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "look/colour.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// The proportional family's font at `points`, for this frame.
ImFont* proportional_font(ui::Context& context, float points);

// The size of one line of text at `points` (no wrapping).
ImVec2 text_size(ui::Context& context, std::string_view text, float points);

// A label wrapping at the right edge of the available space, or at the edge a WrapAt in force
// sets.
void show_text(ui::Context& context, std::string_view text, float points, Rgba colour);
// Body-size text in the palette's text colour.
void show_label(ui::Context& context, std::string_view text);
// Body-size text in the palette's muted colour.
void show_weak(ui::Context& context, std::string_view text);
// The toolkit's small text style: 11.5 points in the text colour.
void show_small(ui::Context& context, std::string_view text);
// Strong text at `points`: the emphasis colour, which is the palette's text colour (the faces
// have one weight).
void show_strong(ui::Context& context, std::string_view text, float points);
// The heading style: 19 points in the text colour.
void show_heading(ui::Context& context, std::string_view text);
// A small muted label: caption_points in `muted`, wrapping.
inline constexpr float caption_points = 11;
void show_caption(ui::Context& context, std::string_view text);

// A folder or file path as show_text shows text, but broken into lines after its separators
// ('/' and '\\') where it does not fit, so that folder names stay whole; a name wider than a
// whole line wraps as other text does.
void show_path(ui::Context& context, std::string_view path, float points, Rgba colour);
// `path` with a line break after each separator where the rest up to the next separator would
// reach past `width`, as `measure` gives widths.
std::string break_path(std::string_view path, float width,
                       const std::function<float(std::string_view)>& measure);

// While the object lives, the texts shown wrap at `right` (a screen position) instead of the
// right edge of the available space: for a column that shares its row with other items.
class WrapAt {
public:
    explicit WrapAt(float right);
    ~WrapAt();
    WrapAt(const WrapAt&) = delete;
    WrapAt& operator=(const WrapAt&) = delete;
};

// Adds `points` to the gap before the next item (not another gap); in a column it also counts
// towards the height of the enclosing group or box.
void add_space(float points);

// In a horizontal row: the next item follows after `points` in addition to the usual gap.
void add_row_space(float points);

}  // namespace sorvel::studio_ui
