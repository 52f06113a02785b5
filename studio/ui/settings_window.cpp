// The settings window's frame, navigation and cards, and the change detection and debounced
// save around its content.
#include "studio/ui/settings_window.hpp"

#include <imgui_internal.h>

#include <algorithm>

#include "studio/preferences_store.hpp"
#include "studio/ui/frame.hpp"
#include "studio/ui/imgui_painter.hpp"
#include "studio/ui/kit.hpp"
#include "studio/ui/outlined_card.hpp"
#include "studio/ui/settings_sections.hpp"
#include "studio/ui/text.hpp"
#include "studio/ui/theme_application.hpp"
#include "studio/ui/widgets.hpp"

namespace sorvel::studio_ui {
namespace {

// Draws the settings window for one frame and decides when edited preferences are applied and
// saved. Controls edit the preferences in place, so a change is found by comparing their
// serialized text from before and after drawing. A change is applied to the interface in the same
// frame and stamps a pending time, and a later frame writes the file once the changes have paused
// for long enough. The window state carries the section, the status and the pending time from
// frame to frame.
constexpr std::string_view heading_text = "Your workspace, your way";
constexpr std::string_view caption_text =
    "Shared by the hub and every installed editor. Game presentation stays independent.";
constexpr std::string_view footer_text = "Changes preview live and are saved automatically.";

constexpr Vec2f navigation_size{160, 400};
constexpr float content_height = 470;
constexpr float content_min_width = 440;

std::string compact_text(const studio::Preferences& preferences) {
    std::string text;
    text.reserve(128);
    // A failed serialization may leave part of the text behind, so it is cleared to give a defined
    // value for comparison.
    if (!studio::serialize_preferences_compact(preferences, text)) text.clear();
    return text;
}

// Runs before the section is drawn, so a click shows the new section in the same frame.
void show_navigation(ui::Context& context, SettingsWindowState& state) {
    for (SettingsSection section : settings_sections) {
        add_space(4);
        if (show_selectable(context, settings_section_label(section), state.section == section)
                .clicked) {
            state.section = section;
        }
    }
}

// A separator line across the available width in the middle of `spacing` points.
void show_separator(float spacing) {
    const float width = ImGui::GetContentRegionAvail().x;
    // The empty item reserves the space in the layout, and the rectangle read next is that of the
    // last item, so nothing may be drawn between the two. With a spacing of 6 the line lies 3
    // points below the top.
    ImGui::Dummy({width, spacing});
    const ImVec2 min = ImGui::GetItemRectMin();
    const float y = min.y + spacing * 0.5f;
    ImGui::GetWindowDrawList()->AddLine({min.x, y}, {min.x + width, y},
                                        ImGui::GetColorU32(ImGuiCol_Separator));
}

void show_content(ui::Context& context, SettingsWindowState& state,
                  studio::Preferences& preferences, studio::FileDialogs& dialogs) {
    show_heading(context, heading_text);
    show_caption(context, caption_text);
    add_space(16);

    ImGui::BeginChild("navigation", {navigation_size.x, navigation_size.y});
    show_navigation(context, state);
    // Dear ImGui needs this call whatever BeginChild returned, which is why the result is not
    // tested.
    ImGui::EndChild();
    add_row_space(8);
    // Keeps 12 points free on the right but never goes below 440: 700 available points give 688,
    // and 300 give 440.
    const float width = std::max(ImGui::GetContentRegionAvail().x - 12, content_min_width);
    ImGui::BeginChild("content", {width, content_height}, false,
                      ImGuiWindowFlags_AlwaysVerticalScrollbar);
    {
        // The section asks for at least 440 points of width.
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        // Raises the furthest point the child window has recorded, which its content size is
        // measured from, without drawing anything. Taking the maximum keeps a wider extent that is
        // already there.
        window->DC.CursorMaxPos.x =
            std::max(window->DC.CursorMaxPos.x, window->DC.CursorPos.x + content_min_width);
    }
    show_settings_section(context, state.section, preferences, state, dialogs);
    ImGui::EndChild();

    show_separator(6);
    if (!state.status.empty()) show_label(context, state.status);
    show_small(context, footer_text);
}

// Outer size of the window for a content size: the padding on both sides and the title bar.
ImVec2 outer_size(Vec2f content) {
    // With a padding of 8 and a title bar of 19, for example, a content size of 900 by 450 gives
    // 916 by 485.
    const ImGuiStyle& style = ImGui::GetStyle();
    return {content.x + 2 * style.WindowPadding.x,
            content.y + 2 * style.WindowPadding.y + ImGui::GetFrameHeight()};
}

}  // namespace

std::string_view settings_section_label(SettingsSection section) {
    // There is no default label, so compilers can warn when a new section has no case here. The
    // empty text after the switch covers values outside the enumeration.
    switch (section) {
        case SettingsSection::Appearance:
            return "Appearance";
        case SettingsSection::Workflow:
            return "Workflow";
        case SettingsSection::ProjectsAndVersions:
            return "Projects & versions";
        case SettingsSection::Media:
            return "Media & diagnostics";
    }
    return "";
}

SettingsWindowGeometry settings_window_geometry(Vec2f screen_min, Vec2f screen_size) {
    SettingsWindowGeometry geometry;
    // A screen 1080 points high allows 1020 of content; one of 480 would leave 420, so the floor
    // of 450 applies.
    geometry.max_content_size = {900, std::max(screen_size.y - 60, 450.0f)};
    // Adds the screen's origin because the main viewport need not start at zero. A 1920 by 1080
    // screen at the origin gives 530, 210.
    geometry.default_position = {screen_min.x + screen_size.x * 0.5f - 430,
                                 screen_min.y + screen_size.y * 0.5f - 330};
    return geometry;
}

void show_settings_card(ui::Context& context, std::string_view title,
                        const std::function<void()>& body) {
    // The card object lives until the function returns, so the title and the body are both drawn
    // during its lifetime.
    OutlinedCard card(load_active_palette(context));
    show_strong(context, title, 12);
    add_space(4);
    // Puts the body's controls in an ID scope of their own, so equal labels in two cards do not
    // clash. Both ends are passed because a string view need not end in a zero.
    ImGui::PushID(title.data(), title.data() + title.size());
    body();
    ImGui::PopID();
}

void show_settings_window(SettingsWindowState& state, ui::Context& context,
                          studio::Preferences& preferences, bool allow_saving,
                          const SettingsServices& services) {
    if (!state.open) return;
    // Must be taken before the content is drawn, because the controls write straight into
    // `preferences`.
    const std::string before = compact_text(preferences);
    const std::string status_before = state.status;
    bool open = state.open;

    const ImGuiViewport* screen = ImGui::GetMainViewport();
    const SettingsWindowGeometry geometry =
        settings_window_geometry(to_vec(screen->Pos), to_vec(screen->Size));
    // The position and size apply only when the toolkit has no stored ones, so a window the user
    // moved stays put. These calls affect the next window begun and therefore come before Begin.
    ImGui::SetNextWindowPos(to_imvec(geometry.default_position), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(outer_size(geometry.default_content_size), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(
        {outer_size({geometry.min_content_width, 0}).x, ImGui::GetStyle().WindowMinSize.y},
        outer_size(geometry.max_content_size));
    const std::string title(settings_window_title);
    if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoCollapse)) {
        show_content(context, state, preferences, services.dialogs);
    }
    // Called even when Begin returned false, as Dear ImGui requires.
    ImGui::End();

    if (compact_text(preferences) != before) {
        // Each further change restarts the wait, so dragging a slider does not write the file on
        // every frame.
        state.pending = services.clock();
        apply_preferences_to_interface(context, preferences);
        // The delay is only checked while a frame is drawn, so a later frame is requested in case
        // no input arrives.
        context.request_repaint_after(settings_frame_delay);
    }
    // While saving is not allowed the pending time is kept, so the change can still be written
    // once it is.
    if (allow_saving && state.pending) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            services.clock() - *state.pending);
        // Closing saves at once, because the next call returns early for a closed window and would
        // not reach this check.
        if (elapsed > settings_save_delay || !open) {
            const auto saved = studio::save_preferences(preferences);
            state.status = saved ? std::string(preferences_saved_message) : saved.error();
            state.pending.reset();
        }
    }
    // The status is drawn before the save sets it: a frame shows it without waiting for input.
    if (state.status != status_before) context.request_repaint();
    state.open = open;
}

}  // namespace sorvel::studio_ui
