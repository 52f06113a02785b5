// The outlined card of the hub's pages (an installation, a release, the preview, a news item)
// and of the settings window's sections:
// fill `surface`, a 1-point `border` outline, corner radius 7, inner margin 12, as wide as the
// space it is in.
#pragma once

#include <algorithm>

#include "kit/box.hpp"
#include "kit/theme_application.hpp"

namespace sorvel::studio_ui {

// Its content is drawn while the object lives.
class OutlinedCard {
public:
    explicit OutlinedCard(const ThemePalette& palette)
        : box_({.fill = palette.surface,
                .outline = Stroke{1, palette.border},
                .corner_radius = 7,
                .margin = 12}) {
        box_.set_min_content_width(std::max(Box::available_width() - 2, 0.0f));
    }

private:
    Box box_;
};

}  // namespace sorvel::studio_ui
