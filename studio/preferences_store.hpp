// The preferences file "studio-settings.json" in the studio home: the preference rules, loading,
// saving, and the live reload that follows changes made by the editors or by hand.
#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "core/platform/clock.hpp"
#include "core/platform/file_times.hpp"
#include "studio/preferences.hpp"

namespace sorvel::studio {

inline constexpr std::string_view preferences_file_name = "studio-settings.json";
inline constexpr std::string_view invalid_preferences_message =
    "Unsupported or invalid editor preferences";
inline constexpr std::string_view https_prefix = "https://";
// The least time between two looks at the preferences file.
inline constexpr std::chrono::seconds settings_look_interval{1};

// The studio home (resolved now) joined with "studio-settings.json".
std::string preferences_path();

// "Release service must use an HTTPS address".
std::string make_https_error();

// Nothing when every rule holds, else the message of the first rule broken, in this order:
// schema 1, ui_scale finite in [0.8, 1.6], autosave_seconds in [5, 600], snap_grid finite in
// [1, 200], preview_volume at most 100, folders not empty, both themes pass validate_theme, and
// catalog_url starts with "https://" and holds no Unicode white space.
[[nodiscard]] std::expected<void, std::string> validate_preferences(const Preferences& preferences);

// The validated preferences of the file, or the defaults when the file's metadata cannot be read
// (it does not exist). Otherwise fails with the read message, the reader's message with its
// position, or the broken rule's message.
[[nodiscard]] std::expected<Preferences, std::string> load_preferences();

// Validates, then replaces the file with the indented document, keeping the previous file as
// "studio-settings.json.bak". Writes nothing when a rule is broken or a path is not UTF-8.
[[nodiscard]] std::expected<void, std::string> save_preferences(const Preferences& preferences);

// The stamp of the preferences file that the live reload compares against.
struct SettingsWatch {
    platform::MonotonicInstant last_check{};
    bool exists = false;
    platform::FileTime modified = 0;  // meaningful only while `exists`
};

// Applies loaded preferences to the interface (zoom, theme, density); bound by the window code.
using ApplyPreferences = std::function<void(const Preferences&)>;

// The first stamp: now, and the file's modification time when its metadata can be read.
SettingsWatch start_settings_watch(const platform::MonotonicClock& clock = platform::monotonic_now);

// Looks at the file when not paused and at least a second has passed since the last look. When
// its stamp changed (it appeared, disappeared or was modified) and it loads cleanly (a missing
// file loads as the defaults), replaces `preferences`, calls `apply` with them and gives true.
// A file that fails to load is dropped silently and not read again until its stamp changes.
bool reload_preferences_if_changed(SettingsWatch& watch, const ApplyPreferences& apply,
                                   Preferences& preferences, bool paused,
                                   const platform::MonotonicClock& clock = platform::monotonic_now);

}  // namespace sorvel::studio
