// The projects page: the toolbar, the empty-state card and one card per matching project.
#include "hub/projects_page.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "core/platform/files.hpp"
#include "hub/page_box.hpp"
#include "hub/project_actions.hpp"
#include "hub/text_field.hpp"
#include "kit/box.hpp"
#include "kit/buttons.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"
#include "look/accent_look.hpp"

namespace sorvel::hub {

namespace {

constexpr float search_width = 260;
constexpr float min_search_width = 120;
constexpr std::string_view use_hover_text =
    "Changes the version pin for future launches. Back up before opening with a newer editor.";

void show_projects_toolbar(ui::Context& context, HubApp& app) {
    using namespace studio_ui;
    // The search field gives up width where the row is too narrow for it and both buttons (at a
    // large interface scale or in a small window), down to a floor; below that it takes a line
    // of its own and the buttons follow, wrapping as they must, so that no button is cut.
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    const float room = ImGui::GetContentRegionAvail().x;
    const float add_width = accent_button_width(context, "Add project");
    const float new_width = accent_button_width(context, "New project");
    const float beside = room - (gap + add_width + gap + new_width);
    const bool one_row = beside >= min_search_width;
    {
        // As tall as the buttons beside it, whatever the spacing.
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            {ImGui::GetStyle().FramePadding.x,
                             std::max(accent_button_min_height - ImGui::GetFontSize(), 0.0f) / 2});
        show_text_field(context, "search", app.project_search, "Search projects\u2026",
                        std::min(one_row ? beside : room, search_width));
        ImGui::PopStyleVar();
    }
    WrappingRow row;
    if (one_row) ImGui::SameLine();
    row.next(add_width);
    if (show_accent_button(context, StudioIcon::Folder, "Add project", false).clicked) {
        add_project(app);
    }
    row.next(new_width);
    if (show_accent_button(context, StudioIcon::Plus, "New project", true).clicked) {
        app.create_dialog_open = true;
    }
}

void show_project_summary(ui::Context& context, const studio::ProjectEntry& entry,
                          studio_ui::Rgba muted) {
    using namespace studio_ui;
    ImGui::BeginGroup();
    show_strong(context, entry.title, 18);
    add_space(4);
    show_path(context, platform::display_path(entry.root), active_look(context).text_sizes.body,
              muted);
    show_small(context, version_line(entry));
    ImGui::EndGroup();
}

void show_project_menu(ui::Context& context, const studio::ProjectEntry& entry, HubApp& app) {
    using namespace studio_ui;
    if (show_button(context, "Show folder").clicked) {
        show_project_folder(app, entry);
        ImGui::CloseCurrentPopup();
    }
    // Using a version reloads the library, so the version clicked is used once its list is drawn.
    std::optional<std::string> chosen;
    const std::vector<studio::Installation>& installations = app.library.installations;
    for (std::size_t i = 0; i < installations.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const std::string label = "Use " + installations[i].version;
        const Response use = show_button(context, label);
        if (use.hovered) show_popup_entry_hover_text(use_hover_text);
        if (use.clicked) chosen = installations[i].version;
        ImGui::PopID();
    }
    if (chosen && use_editor_version(app, entry, *chosen)) ImGui::CloseCurrentPopup();
    if (show_button(context, "Remove from list").clicked && remove_from_list(app, entry)) {
        ImGui::CloseCurrentPopup();
    }
}

// The width of a card's right side: "More", the gap between items, "Open".
float project_actions_width(ui::Context& context) {
    using namespace studio_ui;
    return button_width(context, "More") + ImGui::GetStyle().ItemSpacing.x +
           accent_button_width(context, "Open");
}

// "More" then "Open", starting at `left` (screen x) and centred on the summary's height.
void show_project_actions(ui::Context& context, const studio::ProjectEntry& entry, HubApp& app,
                          float left, float top, float summary_height) {
    using namespace studio_ui;
    const StudioStyle& look = active_look(context);
    const float height = std::max(accent_button_min_height, look.spacing.min_interactive_height);
    ImGui::SetCursorScreenPos({left, top + std::max(0.0f, (summary_height - height) * 0.5f)});
    ImGui::BeginGroup();
    if (begin_menu_button(context, "More")) {
        show_project_menu(context, entry, app);
        end_menu_button();
    }
    ImGui::SameLine();
    {
        DisabledScope disabled(!can_open_project(app.library, entry));
        if (show_accent_button(context, StudioIcon::Play, "Open", true).clicked) {
            open_project_in_editor(app, entry);
        }
    }
    ImGui::EndGroup();
}

void show_project_card(ui::Context& context, const studio::ProjectEntry& entry,
                       studio_ui::Rgba muted, HubApp& app) {
    using namespace studio_ui;
    const ThemePalette palette = load_active_palette(context);
    Box card({.fill = palette.panel,
              .outline = Stroke{1, palette.border},
              .corner_radius = 10,
              .margin = 18});
    const float content_width = std::max(Box::available_width() - 1, 0.0f);
    card.set_min_content_width(content_width);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float actions_left = top.x + content_width - project_actions_width(context);
    {
        // A long title or folder wraps before the buttons rather than running under them.
        WrapAt wrap(actions_left - ImGui::GetStyle().ItemSpacing.x);
        show_project_summary(context, entry, muted);
    }
    const float summary_height = ImGui::GetItemRectSize().y;
    show_project_actions(context, entry, app, actions_left, top.y, summary_height);
    // The row ends below the taller of its two sides.
    ImGui::SetCursorScreenPos({top.x, std::max(top.y + summary_height, ImGui::GetItemRectMax().y)});
    ImGui::Dummy({0, 0});
}

}  // namespace

void show_projects_page(HubApp& app, ui::Context& context) {
    using namespace studio_ui;
    const ThemePalette palette = load_active_palette(context);
    show_projects_toolbar(context, app);
    add_space(22);
    if (app.library.projects.empty()) {
        show_section_card(context, "Every story starts here",
                          "Create a project with working menus, dialogue and choices. Add "
                          "artwork and make it yours.");
    }
    // Actions on a card change the library at once; this frame's cards come from the copy.
    const std::vector<studio::ProjectEntry> projects = app.library.projects;
    const std::string search = search_key(app.project_search);
    for (std::size_t i = 0; i < projects.size(); ++i) {
        if (!project_matches(projects[i], search)) continue;
        ImGui::PushID(static_cast<int>(i));
        show_project_card(context, projects[i], palette.muted, app);
        ImGui::PopID();
        add_space(10);
    }
}

}  // namespace sorvel::hub
