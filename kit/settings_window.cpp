// The settings window: its window, navigation and cards, and the change detection and debounced
// save around its content.
#include "kit/settings_window.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <utility>

#include "kit/box.hpp"
#include "kit/imgui_painter.hpp"
#include "kit/outlined_card.hpp"
#include "kit/settings_sections.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"
#include "kit/window_fit.hpp"
#include "studio/preferences_store.hpp"

namespace sorvel::studio_ui {
namespace {

constexpr std::string_view heading_text = "Your workspace, your way";
constexpr std::string_view caption_text =
    "Shared by the hub and every installed editor. Game presentation stays independent.";
constexpr std::string_view footer_text = "Changes preview live and are saved automatically.";

constexpr Vec2f navigation_size{160, 400};
constexpr float content_height = 470;
constexpr float content_min_width = 440;
// The columns' least height, below which the window scrolls as well.
constexpr float content_min_height = 120;
constexpr float separator_spacing = 6;
// Set while a change of the interface scale waits for its slider to be let go.
constexpr ui::Id zoom_waits_id = ui::Id::of("sorvel.studio.zoom-waits");

// Saves the pending change now: the status tells how it went, and nothing is pending after.
void save_pending(SettingsWindowState& state, const studio::Preferences& preferences) {
    const auto saved = studio::save_preferences(preferences);
    state.status = saved ? std::string(preferences_saved_message) : saved.error();
    state.pending.reset();
}

std::string compact_text(const studio::Preferences& preferences) {
    std::string text;
    text.reserve(128);
    if (!studio::serialize_preferences_compact(preferences, text)) text.clear();
    return text;
}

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
    ImGui::Dummy({width, spacing});
    const ImVec2 min = ImGui::GetItemRectMin();
    const float y = min.y + spacing * 0.5f;
    ImGui::GetWindowDrawList()->AddLine({min.x, y}, {min.x + width, y},
                                        ImGui::GetColorU32(ImGuiCol_Separator));
}

// The height below the columns: the separator, the status line when there is one and the
// footer text, with the gaps before each.
float footer_height(ui::Context& context, const SettingsWindowState& state) {
    const StudioStyle& look = active_look(context);
    const float gap = ImGui::GetStyle().ItemSpacing.y;
    float height = gap + separator_spacing + gap;
    if (!state.status.empty()) {
        ImFont* font = proportional_font(context, look.text_sizes.body);
        const float wrap = ImGui::GetContentRegionAvail().x;
        height +=
            (font ? font->CalcTextSizeA(look.text_sizes.body, FLT_MAX, wrap, state.status.data(),
                                        state.status.data() + state.status.size())
                        .y
                  : look.text_sizes.body) +
            gap;
    }
    return height + text_size(context, footer_text, look.text_sizes.small).y;
}

void show_content(ui::Context& context, SettingsWindowState& state,
                  studio::Preferences& preferences, studio::FileDialogs& dialogs) {
    show_heading(context, heading_text);
    show_caption(context, caption_text);
    add_space(16);

    // In a window too small for the columns' heights they give up height to the footer, and
    // too narrow for the section's width the section gives up width: only the section scrolls.
    const float height = std::max(
        std::min(ImGui::GetContentRegionAvail().y - footer_height(context, state), content_height),
        content_min_height);
    ImGui::BeginChild("navigation", {navigation_size.x, std::min(navigation_size.y, height)});
    show_navigation(context, state);
    ImGui::EndChild();
    add_row_space(8);
    const float room = ImGui::GetContentRegionAvail().x;
    const float min_width = std::min(content_min_width, std::max(room, 0.0f));
    const float width = std::max(room - 12, min_width);
    ImGui::BeginChild("content", {width, height}, false, ImGuiWindowFlags_AlwaysVerticalScrollbar);
    {
        // The section asks for at least 440 points of width, or all there is.
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        const float section_width = std::min(min_width, ImGui::GetContentRegionAvail().x);
        window->DC.CursorMaxPos.x =
            std::max(window->DC.CursorMaxPos.x, window->DC.CursorPos.x + section_width);
    }
    show_settings_section(context, state.section, preferences, state, dialogs);
    ImGui::EndChild();

    show_separator(separator_spacing);
    if (!state.status.empty()) show_label(context, state.status);
    show_small(context, footer_text);
}

// Outer size of the window for a content size: the padding on both sides and the title bar.
ImVec2 outer_size(Vec2f content) {
    const ImGuiStyle& style = ImGui::GetStyle();
    return {content.x + 2 * style.WindowPadding.x,
            content.y + 2 * style.WindowPadding.y + ImGui::GetFrameHeight()};
}

}  // namespace

std::string_view settings_section_label(SettingsSection section) {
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
    geometry.max_content_size = {900, std::max(screen_size.y - 60, 450.0f)};
    geometry.default_position = {screen_min.x + screen_size.x * 0.5f - 430,
                                 screen_min.y + screen_size.y * 0.5f - 330};
    return geometry;
}

void show_settings_card(ui::Context& context, std::string_view title,
                        const std::function<void()>& body) {
    OutlinedCard card(load_active_palette(context));
    show_strong(context, title, 12);
    add_space(4);
    ImGui::PushID(title.data(), title.data() + title.size());
    body();
    ImGui::PopID();
}

void show_settings_window(SettingsWindowState& state, ui::Context& context,
                          studio::Preferences& preferences, bool allow_saving,
                          const SettingsServices& services) {
    if (!state.open) return;
    const std::string before = compact_text(preferences);
    const float zoom_before = context.zoom();
    set_scale_slider_held(context, false);
    const std::string status_before = state.status;
    bool open = state.open;

    const ImGuiViewport* screen = ImGui::GetMainViewport();
    const SettingsWindowGeometry geometry =
        settings_window_geometry(to_vec(screen->Pos), to_vec(screen->Size));
    // Whole inside the hub's window: the limits and the first place are lowered to it.
    WindowLimits limits;
    limits.min_size = {outer_size({geometry.min_content_width, 0}).x,
                       ImGui::GetStyle().WindowMinSize.y};
    limits.max_size = outer_size(geometry.max_content_size);
    limits.user_sized = true;
    limits.first_size = outer_size(geometry.default_content_size);
    limits.first_position = to_imvec(geometry.default_position);
    fit_next_window(context, settings_window_title, limits);
    const std::string title(settings_window_title);
    if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoCollapse)) {
        note_window_size(context, settings_window_title);
        show_content(context, state, preferences, services.dialogs);
    }
    ImGui::End();

    // While the scale slider is held the zoom stays, so the slider stays under the pointer and
    // the value under the pointer is the one chosen; the theme and density still preview live.
    // The zoom follows once the slider is let go.
    const bool held = scale_slider_held(context);
    bool& zoom_waits = context.data().get_or_insert_with<bool>(zoom_waits_id, [] { return false; });
    if (compact_text(preferences) != before) {
        state.pending = services.clock();
        apply_preferences_to_interface(context, preferences);
        if (held) {
            context.set_zoom(zoom_before);
            zoom_waits = true;
        }
        context.request_repaint_after(settings_frame_delay);
    }
    if (!held && std::exchange(zoom_waits, false)) context.set_zoom(preferences.ui_scale);
    if (allow_saving && state.pending) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            services.clock() - *state.pending);
        if (elapsed > settings_save_delay || !open) save_pending(state, preferences);
    }
    // The status is drawn before the save sets it: a frame shows it without waiting for input.
    if (state.status != status_before) context.request_repaint();
    state.open = open;
}

void close_settings_window(SettingsWindowState& state, const studio::Preferences& preferences,
                           bool allow_saving) {
    if (allow_saving && state.pending) save_pending(state, preferences);
    state.open = false;
}

}  // namespace sorvel::studio_ui
