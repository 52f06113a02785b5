// The settings window's sections: Appearance (theme choice, scale, density, custom palette and
// theme files), Workflow, Projects & versions, and Media & diagnostics.
#include "kit/settings_sections.hpp"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/platform/file_dialogs.hpp"
#include "core/platform/files.hpp"
#include "kit/buttons.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"
#include "studio/theme_files.hpp"

namespace sorvel::studio_ui {
namespace {

using studio::Rgb;
using studio::Theme;

// ---- Controls -------------------------------------------------------------------------------

// The toolkit's controls take their label through a C string.
std::string label_of(std::string_view text) {
    // A string_view need not end in a null byte, so the copy supplies one. Used inside a call, as
    // in `label_of(id).c_str()`, the temporary lives until that call has returned.
    return std::string(text);
}

// A check box with its text; where the text does not fit on the box's line, it wraps beside the
// box and a click on it toggles the value as a click on the box does.
void show_checkbox(std::string_view label, bool& value) {
    const std::string text = label_of(label);
    const float gap = ImGui::GetStyle().ItemInnerSpacing.x;
    // This is the width the one-line check box takes: a square as high as a frame, the inner gap
    // and the text. With a frame height of 20, a gap of 4 and a text of 200 points, it needs 224.
    if (ImGui::GetFrameHeight() + gap + ImGui::CalcTextSize(text.c_str()).x <=
        ImGui::GetContentRegionAvail().x) {
        ImGui::Checkbox(text.c_str(), &value);
        return;
    }
    // The "##" hides the text from the toolkit's own drawing but keeps it as the source of the
    // control's ID, so boxes with different texts stay distinct.
    ImGui::Checkbox(("##" + text).c_str(), &value);
    ImGui::SameLine(0, gap);
    // A wrap position of 0 means the right edge of the content region. It must be popped again, or
    // later text in the window would wrap too.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    // This asks about the last item drawn, so it has to come after the text and before any other
    // item.
    if (ImGui::IsItemClicked()) value = !value;
}

// The toolkit's width for a control with its text after it, narrowed so that the text stays
// whole in the space there is.
void fit_next_item_width(std::string_view label) {
    // The last argument leaves out anything after "##", so only the part of the label that is
    // drawn takes up room.
    const float text = ImGui::CalcTextSize(label_of(label).c_str(), nullptr, true).x;
    const float room =
        ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemInnerSpacing.x - text;
    // With 350 points available, a gap of 4 and a text of 100, the room is 246, so a default width
    // of 300 becomes 246. The floor of 1 matters because the toolkit reads zero as its default
    // width and a negative width as a distance from the right edge.
    ImGui::SetNextItemWidth(std::max(std::min(ImGui::CalcItemWidth(), room), 1.0f));
}

// A slider with its text beside it; the value is clamped into the range first.
void show_float_slider(std::string_view label, float& value, float min, float max) {
    // The reference leads to the stored setting, so drawing the slider rewrites an out-of-range
    // value without any input from the user.
    value = std::clamp(value, min, max);
    fit_next_item_width(label);
    // The clamp flag also covers a number typed into the slider, which could otherwise leave the
    // range.
    ImGui::SliderFloat(label_of(label).c_str(), &value, min, max, "%.3f",
                       ImGuiSliderFlags_AlwaysClamp);
}

// A slider of whole numbers; the value is clamped into the range first.
template <class T>
void show_whole_slider(std::string_view label, T& value, T min, T max) {
    // Any type other than the 64-bit one falls to U8 in the choice below. The toolkit accesses the
    // value through an untyped pointer, so a wrong type here would make it read and write the
    // wrong number of bytes.
    static_assert(std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::uint8_t>);
    constexpr ImGuiDataType type =
        std::is_same_v<T, std::uint64_t> ? ImGuiDataType_U64 : ImGuiDataType_U8;
    value = std::clamp(value, min, max);
    fit_next_item_width(label);
    ImGui::SliderScalar(label_of(label).c_str(), type, &value, &min, &max, nullptr,
                        ImGuiSliderFlags_AlwaysClamp);
}

// A single-line text field at the toolkit's default width; true when its text changed. The text's
// characters are baked into the fonts (what is typed draws from the next frame on).
bool show_text_field(ui::Context& context, std::string_view id, std::string& text) {
    const bool changed = ImGui::InputText(label_of(id).c_str(), &text);
    // This runs on every draw and not just after an edit, so a text that was loaded or replaced
    // elsewhere is covered as well.
    context.fonts().cover(text);
    return changed;
}

void show_path_label(ui::Context& context, std::string_view path) {
    show_path(context, platform::display_path(path), active_look(context).text_sizes.body,
              load_active_palette(context).text);
}

// Takes what a dialog gave: the chosen path into `target`, or the dialog's failure into the
// window's status line; a cancel changes nothing.
template <class Target>
void take_dialog_choice(studio::DialogChoice chosen, Target& target, SettingsWindowState& state) {
    // The choice has two layers: the outer one is empty of a value when the dialog failed, the
    // inner one when the user cancelled. `Target` is a template parameter because the path goes
    // into a plain string for folders and into an optional for the FFmpeg path.
    if (!chosen) {
        state.status = std::move(chosen.error());
    } else if (*chosen) {
        target = std::move(**chosen);
    }
}

// A folder picker button: a picked folder replaces `folder`, a dialog's failure goes to the
// window's status line, a cancel changes nothing. The button's label is also the dialog's title.
void show_folder_choice(ui::Context& context, std::string_view label, std::string& folder,
                        SettingsWindowState& state, studio::FileDialogs& dialogs) {
    if (!show_button(context, label).clicked) return;
    take_dialog_choice(dialogs.pick_folder(label), folder, state);
}

// ---- Appearance -----------------------------------------------------------------------------

struct ColourRow {
    std::string_view label;
    // A pointer to member lets the one constant table reach the matching colour in whichever theme
    // is being edited.
    Rgb Theme::*colour;
};
// The rows are drawn in this order. Each label also forms the ID of its colour button, so two rows
// must not share one.
constexpr ColourRow colour_rows[] = {
    {"Workspace", &Theme::background},
    {"Panels", &Theme::panel},
    {"Raised surfaces", &Theme::surface},
    {"Borders", &Theme::border},
    {"Text", &Theme::text},
    {"Secondary text", &Theme::muted},
    {"Accent", &Theme::accent},
    {"Success", &Theme::success},
};

Rgba rgba_of(const Rgb& rgb) {
    return {rgb[0], rgb[1], rgb[2], 255};
}

// The toolkit's colour button for an opaque colour: bytes to the picker's floats and back.
bool show_colour_button(std::string_view id, Rgb& colour) {
    float channels[3];
    // A byte of 51 becomes 0.2 here. The bytes are written back only when the picker reports an
    // edit, so an untouched colour never passes through the conversion.
    for (int i = 0; i < 3; ++i) channels[i] = static_cast<float>(colour[i]) / 255.0f;
    if (!ImGui::ColorEdit3(label_of(id).c_str(), channels,
                           ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        // Rounding keeps a product such as 50.99999 at 51, where a plain cast would cut it to 50.
        // The clamp keeps the result within what a byte can hold.
        colour[i] =
            static_cast<std::uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
    }
    return true;
}

void show_colour_and_comfort(ui::Context& context, studio::Preferences& preferences) {
    show_theme_presets(context, preferences.appearance.active, preferences.appearance.custom);
    show_float_slider("Interface scale", preferences.ui_scale, 0.8f, 1.6f);
    // This must directly follow the slider, since it asks about the last item.
    // show_settings_window reads the flag after drawing and keeps the old zoom while it is set.
    set_scale_slider_held(context, ImGui::IsItemActive());
    show_checkbox("Compact spacing", preferences.compact);
    if (ImGui::IsItemHovered()) {
        show_hover_text("Use shorter controls and less vertical spacing on small displays.");
    }
}

// ---- Workflow -------------------------------------------------------------------------------

void show_opening_and_recovery(ui::Context& context, studio::Preferences& preferences) {
    show_checkbox("Reopen my last saved project when launching an editor",
                  preferences.reopen_last_project);
    show_checkbox("Keep recovery snapshots", preferences.autosave);
    {
        // The inner braces end the scope before the hint below is drawn. The slider is still
        // called while snapshots are off, so a stored 300 becomes 120 even then.
        DisabledScope faded(!preferences.autosave);
        // The type is spelled out because the limits are int literals, which would conflict with
        // the value's type in deduction.
        show_whole_slider<std::uint64_t>("Seconds between snapshots", preferences.autosave_seconds,
                                         5, 120);
    }
    show_small(context,
               "Recovery preserves unsaved drafts separately; it never silently replaces your "
               "source.");
}

void show_canvas_defaults(studio::Preferences& preferences) {
    show_checkbox("Enable snapping in new editor sessions", preferences.snap);
    show_float_slider("Grid spacing", preferences.snap_grid, 1.0f, 100.0f);
}

// ---- Projects & versions --------------------------------------------------------------------

void show_projects(ui::Context& context, studio::Preferences& preferences,
                   SettingsWindowState& state, studio::FileDialogs& dialogs) {
    show_label(context, "Default project folder");
    show_path_label(context, preferences.projects_root);
    show_folder_choice(context, "Choose project folder", preferences.projects_root, state, dialogs);
}

void show_editor_installations(ui::Context& context, studio::Preferences& preferences,
                               SettingsWindowState& state, studio::FileDialogs& dialogs) {
    show_path_label(context, preferences.install_root);
    show_folder_choice(context, "Choose installation folder", preferences.install_root, state,
                       dialogs);
    show_small(context,
               "Versions install side by side. Moving this preference does not move or delete "
               "existing versions.");
    show_checkbox("Refresh available versions when the hub starts", preferences.check_updates);
    if (ImGui::CollapsingHeader("Release service")) {
        show_label(context, "Wrenmoor-LTD / SorvelEditor");
        // The result can be ignored: show_settings_window finds edits by comparing the preferences
        // before and after drawing.
        show_text_field(context, "##catalog", preferences.catalog_url);
        show_small(context, "Installed versions and projects work offline.");
    }
}

// ---- Media & diagnostics --------------------------------------------------------------------

void show_preview(studio::Preferences& preferences) {
    show_checkbox("Start editor previews muted", preferences.preview_muted);
    show_whole_slider<std::uint8_t>("Default preview volume", preferences.preview_volume, 0, 100);
    show_checkbox("Show playback diagnostics in Game preview", preferences.media_stats);
}

void show_video_import_tool(ui::Context& context, studio::Preferences& preferences,
                            SettingsWindowState& state, studio::FileDialogs& dialogs) {
    // An empty optional stands for automatic discovery, so there is no path to show in that case.
    if (preferences.ffmpeg_path) {
        show_path_label(context, *preferences.ffmpeg_path);
    } else {
        show_label(context, "Use the bundled tool or PATH");
    }
    if (show_button(context, "Locate FFmpeg").clicked) {
        // Only where programs have an extension does a filter help; elsewhere every file shows.
        const std::vector<std::string> extensions = platform::program_file_extensions();
        std::optional<studio::FileFilter> filter;
        if (!extensions.empty()) filter = studio::FileFilter{"FFmpeg", extensions};
        take_dialog_choice(dialogs.open_file(filter, "Locate FFmpeg"), preferences.ffmpeg_path,
                           state);
    }
    // The path is tested again here because the dialog above may just have set it; the button then
    // appears in the same frame.
    if (preferences.ffmpeg_path && show_button(context, "Use automatic discovery").clicked) {
        preferences.ffmpeg_path.reset();
    }
    show_small(context, "Only video import uses this tool. Exported games do not require it.");
}

constexpr ui::Id scale_slider_held_id = ui::Id::of("sorvel.studio.scale-slider-held");

}  // namespace

bool scale_slider_held(ui::Context& context) {
    // The lookup gives a null pointer when no flag is stored, which counts as not held.
    const bool* held = context.data().get<bool>(scale_slider_held_id);
    return held && *held;
}

void set_scale_slider_held(ui::Context& context, bool held) {
    context.data().insert(scale_slider_held_id, held);
}

ThemeChoice chosen_themes(const Theme& active, const Theme& custom) {
    ThemeChoice choice;
    const auto& presets = studio::theme_presets();
    // Whole themes are compared, so several entries can be true at once, for example when the
    // custom theme equals a preset. `ThemeChoice::presets` has three places, so there must be no
    // more presets than that.
    for (std::size_t i = 0; i < presets.size(); ++i) choice.presets[i] = active == presets[i];
    choice.custom = active == custom;
    return choice;
}

std::string contrast_text(const Theme& theme) {
    const float ratio = compute_contrast_ratio(rgba_of(theme.text), rgba_of(theme.panel));
    char number[32];
    // One decimal is shown, so the number is rounded: a ratio of 4.46 reads as "4.5".
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(ratio));
    return std::string("Text contrast ") + number + ":1; aim for at least 4.5:1.";
}

void show_theme_presets(ui::Context& context, Theme& active, Theme& custom) {
    // The selection is worked out once before any click is handled, so a click changes the marked
    // entry from the next frame on.
    const ThemeChoice choice = chosen_themes(active, custom);
    WrappingRow row;
    const auto& presets = studio::theme_presets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // The row is given each entry's width before the entry is drawn, while it can still move
        // to a new line.
        row.next(button_width(context, presets[i].name));
        if (show_selectable(context, presets[i].name, choice.presets[i]).clicked) {
            // Only the active theme is overwritten; the custom one stays, so "Custom" can bring it
            // back.
            active = presets[i];
        }
    }
    row.next(button_width(context, "Custom"));
    if (show_selectable(context, "Custom", choice.custom).clicked) active = custom;
}

void show_palette_colour_editors(ui::Context& context, Theme& theme, bool& changed) {
    float label_width = 0;
    const float points = active_look(context).text_sizes.body;
    for (const ColourRow& row : colour_rows) {
        label_width = std::max(label_width, text_size(context, row.label, points).x);
    }
    // The buttons share one column, 20 points past the widest label: with the cursor at 12 and a
    // widest label of 110, it starts at 142. All labels are therefore measured before the first
    // row is drawn.
    const float column_x = ImGui::GetCursorPosX() + label_width + 20;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {20, 10});
    for (const ColourRow& row : colour_rows) {
        ImGui::AlignTextToFramePadding();
        show_label(context, row.label);
        ImGui::SameLine(column_x);
        // The flag is only ever raised here, so an edit of the name noted earlier by
        // show_custom_palette is kept.
        if (show_colour_button("##" + label_of(row.label), theme.*row.colour)) changed = true;
    }
    ImGui::PopStyleVar();
}

void show_custom_palette(ui::Context& context, Theme& active, Theme& custom,
                         SettingsWindowState& state, studio::FileDialogs& dialogs) {
    bool changed = show_text_field(context, "##theme name", active.name);
    show_palette_colour_editors(context, active, changed);
    // The controls edit the active theme in place, even when it came from a preset; the preset
    // itself is a separate copy. This comes before the file actions so that an import starts from
    // the updated custom theme.
    if (changed) custom = active;
    show_small(context, contrast_text(active));
    show_theme_file_actions(context, active, custom, state, dialogs);
}

void show_theme_file_actions(ui::Context& context, Theme& active, Theme& custom,
                             SettingsWindowState& state, studio::FileDialogs& dialogs) {
    if (show_button(context, "Import theme").clicked) {
        // The import works on copies. When it returns a message, only the status changes and both
        // themes stay as they were.
        studio::Appearance appearance{active, custom};
        if (auto message = studio::import_theme(dialogs, appearance)) {
            state.status = std::move(*message);
        } else {
            active = std::move(appearance.active);
            custom = std::move(appearance.custom);
        }
    }
    ImGui::SameLine();
    if (show_button(context, "Export theme").clicked) {
        if (auto message = studio::export_theme(dialogs, active))
            state.status = std::move(*message);
    }
}

void show_settings_section(ui::Context& context, SettingsSection section,
                           studio::Preferences& preferences, SettingsWindowState& state,
                           studio::FileDialogs& dialogs) {
    studio::Appearance& appearance = preferences.appearance;
    // Only the chosen section's controls run, so the clamping done by sliders in the other
    // sections does not happen until those are shown.
    switch (section) {
        case SettingsSection::Appearance:
            // The body runs inside this call, so capturing by reference is enough. The title also
            // serves as the ID scope of the card's controls, so the cards of one section need
            // different titles.
            show_settings_card(context, "COLOUR & COMFORT",
                               [&] { show_colour_and_comfort(context, preferences); });
            show_settings_card(context, "CUSTOM PALETTE", [&] {
                show_custom_palette(context, appearance.active, appearance.custom, state, dialogs);
            });
            break;
        case SettingsSection::Workflow:
            show_settings_card(context, "OPENING & RECOVERY",
                               [&] { show_opening_and_recovery(context, preferences); });
            show_settings_card(context, "CANVAS DEFAULTS",
                               [&] { show_canvas_defaults(preferences); });
            break;
        case SettingsSection::ProjectsAndVersions:
            show_settings_card(context, "PROJECTS",
                               [&] { show_projects(context, preferences, state, dialogs); });
            show_settings_card(context, "EDITOR INSTALLATIONS", [&] {
                show_editor_installations(context, preferences, state, dialogs);
            });
            break;
        case SettingsSection::Media:
            show_settings_card(context, "PREVIEW", [&] { show_preview(preferences); });
            show_settings_card(context, "VIDEO IMPORT TOOL", [&] {
                show_video_import_tool(context, preferences, state, dialogs);
            });
            break;
    }
}

}  // namespace sorvel::studio_ui
