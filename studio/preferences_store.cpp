// The preference rules, loading and saving the preferences file, and its live reload.
#include "studio/preferences_store.hpp"

#include <cmath>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "core/text/unicode.hpp"
#include "studio/studio_home.hpp"

namespace sorvel::studio {
namespace {

// Both bounds are inclusive, so a ui_scale of exactly 0.8f or 1.6f passes; NaN and the infinities
// fail.
bool finite_within(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

bool is_https_address(std::string_view address) {
    return address.size() >= https_prefix.size() && address.starts_with(https_prefix) &&
           !text::contains_white_space(address);
}

}  // namespace

std::string preferences_path() {
    return platform::join_path(resolve_studio_home(), preferences_file_name);
}

std::string make_https_error() {
    return "Release service must use an HTTPS address";
}

std::expected<void, std::string> validate_preferences(const Preferences& p) {
    // One message covers this whole group, so a caller cannot tell which value broke a rule;
    // themes and the address report their own messages.
    const bool values_hold = p.schema == 1 && finite_within(p.ui_scale, 0.8f, 1.6f) &&
                             p.autosave_seconds >= 5 && p.autosave_seconds <= 600 &&
                             finite_within(p.snap_grid, 1.0f, 200.0f) && p.preview_volume <= 100 &&
                             !p.install_root.empty() && !p.projects_root.empty();
    if (!values_hold) return std::unexpected(std::string(invalid_preferences_message));
    if (auto active = validate_theme(p.appearance.active); !active) return active;
    if (auto custom = validate_theme(p.appearance.custom); !custom) return custom;
    if (!is_https_address(p.catalog_url)) return std::unexpected(make_https_error());
    return {};
}

std::expected<Preferences, std::string> load_preferences() {
    const std::string path = preferences_path();
    // Asking for the metadata first separates a missing file, which gives the defaults, from a
    // file that exists but cannot be read, which is an error.
    if (!platform::metadata(path)) return make_default_preferences();
    auto bytes = storage::read_file_limited(path, storage::studio_settings_limit);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    auto preferences = parse_preferences_json(*bytes);
    if (!preferences) return preferences;
    // Nothing is clamped: a file with autosave_seconds 3 parses, then is refused whole.
    if (auto valid = validate_preferences(*preferences); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    return preferences;
}

std::expected<void, std::string> save_preferences(const Preferences& preferences) {
    if (auto valid = validate_preferences(preferences); !valid) return valid;
    const auto text = write_preferences_pretty(preferences);
    if (!text) return std::unexpected(text.error());
    return storage::write_file_atomically(preferences_path(), *text, true);
}

SettingsWatch start_settings_watch(const platform::MonotonicClock& clock) {
    SettingsWatch watch;
    // Counting from now means the first reload look comes at least one interval after the start.
    watch.last_check = clock();
    if (const auto modified = platform::modification_time(preferences_path())) {
        watch.exists = true;
        watch.modified = *modified;
    }
    return watch;
}

bool reload_preferences_if_changed(SettingsWatch& watch, const ApplyPreferences& apply,
                                   Preferences& preferences, bool paused,
                                   const platform::MonotonicClock& clock) {
    // Leaves last_check alone, so the first call after a pause longer than the interval looks at
    // once.
    if (paused) return false;
    const platform::MonotonicInstant now = clock();
    if (now - watch.last_check < settings_look_interval) return false;
    // Set before the look, so an unchanged or broken file also waits a full interval.
    watch.last_check = now;
    const auto modified = platform::modification_time(preferences_path());
    if (!modified) {
        if (!watch.exists) return false;
        // A file that has just disappeared goes on to load_preferences, which returns the
        // defaults.
        watch.exists = false;
    } else {
        // Any different time counts, even an earlier one, and a file that reappears counts even
        // with its old time.
        if (watch.exists && *modified == watch.modified) return false;
        watch.exists = true;
        watch.modified = *modified;
    }
    auto loaded = load_preferences();
    // The caller's preferences stay as they were, and apply is not called.
    if (!loaded) return false;
    preferences = std::move(*loaded);
    if (apply) apply(preferences);
    return true;
}

}  // namespace sorvel::studio
