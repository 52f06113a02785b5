// The "Studio settings" window: section navigation, cards, change detection, and the debounced
// save of the preferences that its controls edit in place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/clock.hpp"
#include "look/studio_style.hpp"
#include "studio/file_dialogs.hpp"
#include "studio/preferences.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

enum class SettingsSection : std::uint8_t { Appearance, Workflow, ProjectsAndVersions, Media };

inline constexpr std::array<SettingsSection, 4> settings_sections = {
    SettingsSection::Appearance, SettingsSection::Workflow, SettingsSection::ProjectsAndVersions,
    SettingsSection::Media};

// "Appearance", "Workflow", "Projects & versions", "Media & diagnostics".
std::string_view settings_section_label(SettingsSection section);

// The window's state, kept by the hub for the life of the window.
struct SettingsWindowState {
    std::string status;  // "Preferences saved", a save error or a theme file message
    std::optional<platform::MonotonicInstant> pending;  // the last change not saved yet
    SettingsSection section = SettingsSection::Appearance;
    bool open = false;
};

inline constexpr std::string_view settings_window_title = "Studio settings";
inline constexpr std::string_view preferences_saved_message = "Preferences saved";
// A change is saved once more than this has passed since it; a frame is asked for a little
// later so that the save happens without input.
inline constexpr std::chrono::milliseconds settings_save_delay{600};
inline constexpr std::chrono::milliseconds settings_frame_delay{650};

// What the window reaches outside itself: "now", and the file dialogs of its sections.
struct SettingsServices {
    const platform::MonotonicClock& clock;
    studio::FileDialogs& dialogs;
};

// The window's geometry in points for a screen: content sizes (the toolkit adds the padding and
// the title bar) and the default top-left corner.
struct SettingsWindowGeometry {
    Vec2f default_content_size{820, 600};
    float min_content_width = 650;
    Vec2f max_content_size;  // 900 wide, max(screen height - 60, 450) high
    Vec2f default_position;  // the screen's centre moved by (-430, -330)
};
SettingsWindowGeometry settings_window_geometry(Vec2f screen_min, Vec2f screen_size);

// One frame of the window, when `state.open`: draws it, and on a change of the preferences
// (their compact text before and after drawing differ) applies them to the interface, marks the
// change pending and asks for a frame 650 ms later. With `allow_saving`, a pending change is
// saved more than 600 ms after it, or at once when the window was closed in this frame; the
// status becomes "Preferences saved" or the save's error. Without it nothing is written.
void show_settings_window(SettingsWindowState& state, ui::Context& context,
                          studio::Preferences& preferences, bool allow_saving,
                          const SettingsServices& services);

// Closes the window as its close button does, for the end of the program: with `allow_saving` a
// pending change is saved at once and the status becomes "Preferences saved" or the save's
// error. Nothing pending, nothing is written; without `allow_saving` the change stays pending.
void close_settings_window(SettingsWindowState& state, const studio::Preferences& preferences,
                           bool allow_saving);

// One card of a section: a surface-filled box with a 1-point border outline, corner radius 7
// and a 12-point margin, as wide as the space allows; the title at 12 points, then the body.
void show_settings_card(ui::Context& context, std::string_view title,
                        const std::function<void()>& body);

}  // namespace sorvel::studio_ui
