// The preferences document "studio-settings.json": the studio's shared configuration, its JSON
// reader and its two written forms.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/schema.hpp"
#include "studio/path_codec.hpp"
#include "studio/theme.hpp"

namespace sorvel::studio {

// The folders and the address of the machine-dependent defaults.
inline constexpr std::string_view default_install_folder = "editors";  // in the studio home
inline constexpr std::string_view default_projects_folder = "Sorvel Projects";
inline constexpr std::string_view default_catalog_url =
    "https://releases.wrenmoor.example/downloads/sorvel-editor/catalog.json";

// Members missing from a file take the values of make_default_preferences at the moment of
// reading; the initialisers below are the defaults that do not depend on the machine.
struct Preferences {
    std::uint32_t schema = 1;
    Appearance appearance = make_default_appearance();
    float ui_scale = 1.0f;
    bool compact = false;
    bool reopen_last_project = true;
    bool autosave = true;
    std::uint64_t autosave_seconds = 20;
    bool preview_muted = false;
    std::uint8_t preview_volume = 80;
    bool snap = false;
    float snap_grid = 10.0f;
    bool media_stats = false;
    std::string install_root;   // path; studio home + "editors" by default
    std::string projects_root;  // path; documents folder (else studio home) + "Sorvel Projects"
    std::string catalog_url;    // the release service's catalogue address by default
    bool check_updates = true;
    std::optional<std::string> ffmpeg_path;  // path; none means automatic discovery

    bool operator==(const Preferences&) const = default;
};

// Every default, with the three that depend on the machine (install folder, projects folder,
// catalogue address) filled in from the current studio home and user folders.
Preferences make_default_preferences();

// The bytes of a preferences file as Preferences; the error is the reader's message with
// " at line L column C". The preference rules are not applied.
[[nodiscard]] std::expected<Preferences, std::string> parse_preferences_json(
    std::string_view bytes);

// The preferences file's text (indented); fails only with "path contains invalid UTF-8
// characters".
[[nodiscard]] std::expected<std::string, std::string> write_preferences_pretty(
    const Preferences& preferences);

// The document's compact text into `out` (replacing its content); fails only with "path contains
// invalid UTF-8 characters", leaving `out` empty.
[[nodiscard]] std::expected<void, std::string> serialize_preferences_compact(
    const Preferences& preferences, std::string& out);

}  // namespace sorvel::studio

namespace sorvel::json {

// Every member may be missing; keys that are not fields are skipped.
template <>
struct Schema<studio::Preferences> {
    using P = studio::Preferences;
    static constexpr std::string_view name = "Preferences";
    static P initial() { return studio::make_default_preferences(); }
    static constexpr auto fields = std::tuple{
        field("schema", &P::schema, defaulted),
        field("appearance", &P::appearance, defaulted),
        field("ui_scale", &P::ui_scale, defaulted),
        field("compact", &P::compact, defaulted),
        field("reopen_last_project", &P::reopen_last_project, defaulted),
        field("autosave", &P::autosave, defaulted),
        field<U64>("autosave_seconds", &P::autosave_seconds, defaulted),
        field("preview_muted", &P::preview_muted, defaulted),
        field("preview_volume", &P::preview_volume, defaulted),
        field("snap", &P::snap, defaulted),
        field("snap_grid", &P::snap_grid, defaulted),
        field("media_stats", &P::media_stats, defaulted),
        field<studio::PathCodec>("install_root", &P::install_root, defaulted),
        field<studio::PathCodec>("projects_root", &P::projects_root, defaulted),
        field("catalog_url", &P::catalog_url, defaulted),
        field("check_updates", &P::check_updates, defaulted),
        field<Optional<studio::PathCodec>>("ffmpeg_path", &P::ffmpeg_path, defaulted),
    };
};

}  // namespace sorvel::json
