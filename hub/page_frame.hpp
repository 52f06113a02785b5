// The fixed parts of the hub's window around the pages: the side panel's content, and in the
// central panel the page header, the job row, the status line and the page's scroll area.
#pragma once

#include <string>
#include <string_view>

#include "hub/hub_app.hpp"
#include "look/palette.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

inline constexpr float sidebar_width = 220;  // outer width, margin included
inline constexpr float sidebar_margin = 22;
inline constexpr float central_margin = 32;
// While a job runs, the page frame asks for a frame this long after each one.
inline constexpr std::chrono::milliseconds job_frame_interval{100};
// The maker's product page, linked from the side panel's footer.
inline constexpr std::string_view maker_page = "https://wrenmoor.example/apps/sorvel-editor";

struct PageTexts {
    std::string_view title;
    std::string_view subtitle;
};
PageTexts page_texts(HubPage page);

// The side panel's content: the brand, the tagline, the page buttons and the footer.
void show_sidebar(ui::Context& context, const studio_ui::ThemePalette& palette, HubPage& page,
                  bool& settings_open, studio_ui::LinkOpener& links);
void show_brand_mark(ui::Context& context, const studio_ui::ThemePalette& palette);
// The footer, placed against the bottom of the panel: the maker's link, "Settings", the version.
void show_sidebar_footer(ui::Context& context, bool& settings_open, studio_ui::LinkOpener& links);

// The central panel's content: header, job row, status line and the page in a scroll area.
void show_page_frame(ui::Context& context, HubApp& app, const studio_ui::ThemePalette& palette);
void show_task_status(ui::Context& context, delivery::DeliveryTask& task);
void show_status_line(ui::Context& context, std::string& status,
                      const studio_ui::ThemePalette& palette);
// The page that `page` names.
void show_page_body(ui::Context& context, HubApp& app);
// A boxed card with a title and a body, as wide as the space it is in.
void show_section_card(ui::Context& context, std::string_view title, std::string_view body);

}  // namespace sorvel::hub
