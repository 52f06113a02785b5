// One frame of the hub: what happened outside the window, the window's panels and dialogs, the
// create-project confirmation and the capture.
#include "hub/update_frame.hpp"

#include <imgui.h>

#include "hub/capture.hpp"
#include "hub/create_project_dialog.hpp"
#include "hub/page_box.hpp"
#include "hub/project_creation.hpp"
#include "hub/sidebar.hpp"
#include "kit/imgui_painter.hpp"
#include "kit/theme_application.hpp"
#include "kit/window_fit.hpp"

namespace sorvel::hub {

namespace {

constexpr float create_dialog_width = 470;
constexpr std::string_view create_window_title = "Create your project";

// A borderless window filling a part of the main window, with its fill and inner margin; it
// shows no scroll bar unless `extra` lacks ImGuiWindowFlags_NoScrollbar.
class Panel {
public:
    Panel(const char* name, ImVec2 at, ImVec2 size, studio_ui::Rgba fill, float margin,
          ImGuiWindowFlags extra = ImGuiWindowFlags_NoScrollbar) {
        ImGui::SetNextWindowPos(at);
        ImGui::SetNextWindowSize(size);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, studio_ui::to_imcolour(fill));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {margin, margin});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
        ImGui::Begin(name, nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoMove | extra);
    }
    ~Panel() {
        ImGui::End();
        ImGui::PopStyleVar(3);
        ImGui::PopStyleColor();
    }
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
};

}  // namespace

void take_focus(HubApp& app, bool focused) {
    if (focused && !app.was_focused && !app.review_mode) {
        // A library that cannot be read again keeps the one in memory, and nothing is scanned.
        if (auto library = app.services.operations->load_library()) {
            app.library = std::move(*library);
            app.services.operations->discover_installations(app.library, app.preferences);
        }
    }
    app.was_focused = focused;
}

void take_delivery_outcome(HubApp& app) {
    if (!app.task) return;
    std::optional<delivery::DeliveryOutcome> outcome = delivery::poll_delivery_outcome(*app.task);
    if (!outcome) return;
    delivery::drop_delivery_task(std::move(*app.task));
    app.task.reset();
    if (auto* installed = std::get_if<delivery::delivery_outcome::Installed>(&*outcome)) {
        auto registered =
            app.services.operations->register_installation(app.library, installed->path);
        app.status = registered ? "Editor installed and ready" : std::move(registered.error());
        if (app.new_project_version.empty() && !app.library.installations.empty()) {
            app.new_project_version = app.library.installations.back().version;
        }
    } else if (auto* failed = std::get_if<delivery::delivery_outcome::Failed>(&*outcome)) {
        app.status = std::move(failed->text);
    } else if (auto* received = std::get_if<delivery::delivery_outcome::Catalog>(&*outcome)) {
        app.catalog = std::move(received->catalog);
        app.status = "Release catalogue is up to date";
    }
}

void take_opener_failures(HubApp& app, ui::Context& context) {
    std::vector<std::string> failures = app.services.links->take_failures();
    if (!failures.empty()) {
        app.status = std::move(failures.back());
        context.request_repaint();
    }
    if (app.services.links->watching()) context.request_repaint_after(opener_look_interval);
}

void reload_changed_preferences(HubApp& app, ui::Context& context) {
    if (app.review_mode) return;
    const bool reloaded = studio::reload_preferences_if_changed(
        app.settings_watch,
        [&context](const studio::Preferences& preferences) {
            studio_ui::apply_preferences_to_interface(context, preferences);
        },
        app.preferences, app.settings_window.open, app.services.clock);
    // Applied mid-frame without input: one more frame shows whatever settles a frame late.
    if (reloaded) context.request_repaint();
}

void update_hub_frame(HubApp& app, ui::Context& context) {
    take_focus(app, context.focused());
    take_delivery_outcome(app);
    reload_changed_preferences(app, context);
    const studio_ui::ThemePalette palette = studio_ui::load_active_palette(context);

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    {
        // Where the window is too low for the side panel's content, the panel scrolls.
        Panel side("Sidebar", {0, 0}, {sidebar_width, display.y}, palette.panel, sidebar_margin, 0);
        show_sidebar(context, palette, app.page, app.settings_window.open, *app.services.links);
        // The toolkit's separator line along the panel's right edge.
        ImDrawList& list = *ImGui::GetWindowDrawList();
        list.PushClipRect({0, 0}, {sidebar_width, display.y});
        list.AddLine({sidebar_width - 0.5f, 0}, {sidebar_width - 0.5f, display.y},
                     ImGui::GetColorU32(ImGuiCol_Separator));
        list.PopClipRect();
    }
    {
        Panel central("Page", {sidebar_width, 0}, {display.x - sidebar_width, display.y},
                      palette.background, central_margin, ImGuiWindowFlags_NoScrollbar);
        show_page_box(context, app, palette);
    }

    bool create_clicked = false;
    if (app.create_dialog_open) {
        bool open = true;
        // Its width stays; its height follows the content.
        ImGui::SetNextWindowSize({create_dialog_width, 0});
        // Centred across, a third down; whole inside the hub's window: narrower and scrolling
        // where the window is smaller.
        studio_ui::WindowLimits limits;
        limits.content_height = true;
        limits.appearing_position = ImVec2(display.x / 2, display.y / 3);
        limits.appearing_pivot = {0.5f, 0};
        studio_ui::fit_next_window(context, create_window_title, limits);
        // Its size and place are set each time it appears: the saved state keeps nothing of it
        // (a height fitted to a small hub's window least of all).
        if (ImGui::Begin(create_window_title.data(), &open,
                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings)) {
            create_clicked = show_create_project_dialog(app, context);
        }
        ImGui::End();
        app.create_dialog_open = open;
    }
    if (create_clicked && !app.review_mode) confirm_create_project(app);

    studio_ui::show_settings_window(app.settings_window, context, app.preferences, !app.review_mode,
                                    {app.services.clock, *app.services.dialogs});
    take_opener_failures(app, context);
    drive_capture(app, context);
}

}  // namespace sorvel::hub
