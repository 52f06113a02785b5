// The central panel's content around the page: the page header, the job row, the status line and
// the page's scroll area.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "hub/hub_app.hpp"
#include "look/palette.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

inline constexpr float central_margin = 32;
// While a job runs, the page box asks for a frame this long after each one.
inline constexpr std::chrono::milliseconds job_frame_interval{100};

struct PageTexts {
    std::string_view title;
    std::string_view subtitle;
};
PageTexts page_texts(HubPage page);

// The central panel's content: header, job row, status line and the page in a scroll area.
void show_page_box(ui::Context& context, HubApp& app, const studio_ui::ThemePalette& palette);
void show_task_status(ui::Context& context, delivery::DeliveryTask& task);
void show_status_line(ui::Context& context, std::string& status,
                      const studio_ui::ThemePalette& palette);
// The page that `page` names.
void show_page_body(ui::Context& context, HubApp& app);
// A boxed card with a title and a body, as wide as the space it is in.
void show_section_card(ui::Context& context, std::string_view title, std::string_view body);

}  // namespace sorvel::hub
