// The studio's 27 line icons, drawn from a few shapes in units of their rectangle.
#pragma once

#include <cstdint>

#include "look/painter.hpp"

namespace sorvel::studio_ui {

enum class StudioIcon : std::uint8_t {
    ChevronLeft,
    ChevronRight,
    ChevronUp,
    ChevronDown,
    More,
    Close,
    Play,
    Pause,
    Stop,
    SkipForward,
    Refresh,
    Window,
    Upload,
    Search,
    Folder,
    Landscape,
    Selection,
    Person,
    Document,
    Code,
    Layout,
    Globe,
    Plus,
    Picture,
    Music,
    Letter,
    Page,
};

inline constexpr int studio_icon_count = 27;

// Width of every icon stroke, in points; it does not scale with the rectangle.
inline constexpr float icon_stroke_width = 1.4f;

// Adds the icon's shapes to the painter: centred in the rectangle, scaled by the shorter of its
// sides, stroked 1.4 points wide in the colour.
void paint_icon(Painter& painter, RectF rect, StudioIcon icon, Rgba colour);

}  // namespace sorvel::studio_ui
