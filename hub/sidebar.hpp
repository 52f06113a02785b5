// The side panel's content: brand, tagline, page buttons and the footer.
#pragma once

#include <string_view>

#include "hub/hub_app.hpp"
#include "look/link_opener.hpp"
#include "look/palette.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

inline constexpr float sidebar_width = 220;  // outer width, margin included
inline constexpr float sidebar_margin = 22;
// The maker's product page, linked from the side panel's footer.
inline constexpr std::string_view maker_page = "https://wrenmoor.example/apps/sorvel-editor";

// The side panel's content: the brand, the tagline, the page buttons and the footer.
void show_sidebar(ui::Context& context, const studio_ui::ThemePalette& palette, HubPage& page,
                  bool& settings_open, studio_ui::LinkOpener& links);
void show_brand_mark(ui::Context& context, const studio_ui::ThemePalette& palette);
// The footer, placed against the bottom of the panel: the maker's link, "Settings", the version.
void show_sidebar_footer(ui::Context& context, bool& settings_open, studio_ui::LinkOpener& links);

}  // namespace sorvel::hub
