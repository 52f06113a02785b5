// The central panel's content around the page: header, job row, status line, scroll area.
#include "hub/page_box.hpp"

#include <algorithm>

#include <imgui.h>

#include "hub/news_page.hpp"
#include "hub/projects_page.hpp"
#include "hub/versions_page.hpp"
#include "kit/box.hpp"
#include "kit/buttons.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"

namespace sorvel::hub {

// The views point at string literals, so they stay valid after the return. The switch has no
// default, which lets a compiler warn when a new page is not handled; Projects leaves it for the
// final return.
PageTexts page_texts(HubPage page) {
    switch (page) {
        case HubPage::EditorVersions:
            return {"Your workspace, versioned",
                    "Keep the editor that works for your game. Explore new releases at your own "
                    "pace."};
        case HubPage::WhatsNew:
            return {"From the studio", "Updates, tools and ideas for the worlds you're building."};
        case HubPage::Projects:
            break;
    }
    return {"Your stories", "Pick up where you left off, or start a new adventure."};
}

// The header, job row and status line are drawn outside the scroll area, so they stay in place
// while the page scrolls.
void show_page_box(ui::Context& context, HubApp& app, const studio_ui::ThemePalette& palette) {
    using namespace studio_ui;
    const PageTexts texts = page_texts(app.page);
    add_space(8);
    show_strong(context, texts.title, 32);
    add_space(7);
    show_text(context, texts.subtitle, 14, palette.muted);
    add_space(28);
    if (app.task) {
        {
            // The inner scope closes the box before the gap is added, so the gap falls below the
            // box and not inside it.
            Box row({.fill = palette.surface, .corner_radius = 8, .margin = 12});
            show_task_status(context, *app.task);
        }
        add_space(12);
        // Keeps the spinner and progress text moving without any input. The request is repeated in
        // each frame that has a task, and stops once the task is gone.
        context.request_repaint_after(job_frame_interval);
    }
    if (!app.status.empty()) {
        show_status_line(context, app.status, palette);
        add_space(12);
    }
    // A size of zero takes all the room that is left, so this must come after the other rows.
    // EndChild has to follow whatever BeginChild returns.
    ImGui::BeginChild("page", {0, 0}, false);
    show_page_body(context, app);
    ImGui::EndChild();
}

void show_task_status(ui::Context& context, delivery::DeliveryTask& task) {
    using namespace studio_ui;
    show_spinner(context);
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    show_label(context, delivery::read_delivery_progress_at(task, context.now()));
    ImGui::SameLine();
    // Cancelling leaves app.task set, so this row stays until the task is reset elsewhere.
    if (show_button(context, "Cancel").clicked) delivery::cancel_delivery_job(task);
}

// The status is taken by reference because "Dismiss" empties it, and show_page_box leaves out the
// row when it is empty, from the next frame on.
void show_status_line(ui::Context& context, std::string& status,
                      const studio_ui::ThemePalette& palette) {
    using namespace studio_ui;
    // The text wraps before "Dismiss", so that the button stays whole.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x -
                        button_width(context, "Dismiss") - ImGui::GetStyle().ItemSpacing.x;
    ImGui::AlignTextToFramePadding();
    {
        WrapAt wrap(right);
        show_text(context, status, active_look(context).text_sizes.body, palette.muted);
    }
    ImGui::SameLine();
    if (show_button(context, "Dismiss").clicked) status.clear();
}

// Each page draws itself from the same state; a value outside the enumeration draws nothing.
void show_page_body(ui::Context& context, HubApp& app) {
    switch (app.page) {
        case HubPage::Projects:
            show_projects_page(app, context);
            return;
        case HubPage::EditorVersions:
            show_versions_page(app, context);
            return;
        case HubPage::WhatsNew:
            show_news_page(app, context);
            return;
    }
}

void show_section_card(ui::Context& context, std::string_view title, std::string_view body) {
    using namespace studio_ui;
    const ThemePalette palette = load_active_palette(context);
    Box card({.fill = palette.panel, .corner_radius = 12, .margin = 32});
    // Keeps one point free and never goes below zero: 400 available gives 399, and 0.5 gives 0
    // instead of -0.5.
    card.set_min_content_width(std::max(Box::available_width() - 1, 0.0f));
    show_strong(context, title, 24);
    add_space(10);
    show_text(context, body, 15, palette.muted);
    add_space(12);
}

}  // namespace sorvel::hub
