// The outlined card of the hub's pages (an installation, a release, the preview, a news item):
// fill `surface`, a 1-point `border` outline, corner radius 7, inner margin 12, as wide as the
// space it is in.
#pragma once

#include <algorithm>

#include "studio/ui/frame.hpp"
#include "studio/ui/theme_application.hpp"

namespace sorvel::hub {

// Its content is drawn while the object lives.
class OutlinedCard {
public:
    explicit OutlinedCard(const studio_ui::ThemePalette& palette)
        : frame_({.fill = palette.surface,
                  .outline = studio_ui::Stroke{1, palette.border},
                  .corner_radius = 7,
                  .margin = 12}) {
        frame_.set_min_content_width(std::max(studio_ui::Frame::available_width() - 2, 0.0f));
    }

private:
    studio_ui::Frame frame_;
};

}  // namespace sorvel::hub
