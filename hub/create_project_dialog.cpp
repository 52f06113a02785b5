// The body of the "Create your project" window: name, parent folder, editor version, confirmation.
#include "hub/create_project_dialog.hpp"

#include <imgui.h>

#include "core/platform/files.hpp"
#include "core/text/unicode.hpp"
#include "hub/text_field.hpp"
#include "kit/buttons.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"

namespace sorvel::hub {

namespace {

// The path is drawn first, then the button on the same row. A pick that succeeds replaces the
// new-project folder; a failure goes to the status line, and a cancelled dialog changes neither.
void show_folder_row(ui::Context& context, HubApp& app) {
    using namespace studio_ui;
    // The folder wraps before the button, so that the button stays whole.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x -
                        button_width(context, "Browse\u2026") - ImGui::GetStyle().ItemSpacing.x;
    // Lines the path's first line up with the text inside the framed button that follows on the
    // row.
    ImGui::AlignTextToFramePadding();
    {
        WrapAt wrap(right);
        show_path(context, platform::display_path(app.new_project_folder),
                  active_look(context).text_sizes.body, load_active_palette(context).text);
    }
    ImGui::SameLine();
    // The button is drawn before review mode is tested, so it still appears there, but a click
    // opens no dialog.
    if (!show_button(context, "Browse\u2026").clicked || app.review_mode) return;
    auto folder = app.services.dialogs->pick_folder(parent_folder_dialog_title);
    // The result has two layers: no outer value is an error, and an empty inner value means that
    // no folder was picked.
    if (!folder) {
        app.status = std::move(folder.error());
    } else if (*folder) {
        app.new_project_folder = std::move(**folder);
    }
}

void show_version_choices(ui::Context& context, HubApp& app) {
    const auto& installations = app.library.installations;
    for (std::size_t i = 0; i < installations.size(); ++i) {
        // The index is the ID, so two installations with the same version text remain separate
        // items for ImGui.
        ImGui::PushID(static_cast<int>(i));
        const bool selected = installations[i].version == app.new_project_version;
        context.fonts().cover(installations[i].version);
        if (ImGui::Selectable(installations[i].version.c_str(), selected)) {
            app.new_project_version = installations[i].version;
        }
        ImGui::PopID();
    }
}

}  // namespace

// Characters are not judged here: "a/b" enables the button, and confirm_create_project then
// refuses it with a message.
bool create_project_confirmable(const HubApp& app) {
    return !app.new_project_version.empty() && !text::is_blank(app.new_project_name);
}

bool show_create_project_dialog(HubApp& app, ui::Context& context) {
    using namespace studio_ui;
    show_label(context, "One project. Every kind of story.");
    add_space(12);
    show_label(context, "Project name");
    show_text_field(context, "name", app.new_project_name);
    add_space(10);
    show_label(context, "Parent folder");
    show_folder_row(context, app);
    add_space(10);
    // This view borrows new_project_version, which a click in the list below reassigns, so it must
    // not be read after begin_combo.
    const std::string_view preview = app.new_project_version.empty()
                                         ? std::string_view("Install an editor first")
                                         : std::string_view(app.new_project_version);
    if (begin_combo(context, "Editor version", preview)) {
        show_version_choices(context, app);
        end_combo();
    }
    add_space(16);
    // Tested after the name field and the version list, so an edit made in this frame already
    // counts. The scope lasts through the return expression, which draws the button.
    DisabledScope disabled(!create_project_confirmable(app));
    return show_accent_button(context, StudioIcon::Plus, "Create and open", true).clicked;
}

}  // namespace sorvel::hub
