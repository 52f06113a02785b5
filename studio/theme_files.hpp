// Theme files: importing a theme file into the appearance and exporting the active theme, each
// from a chosen path or through the file dialogs.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "studio/file_dialogs.hpp"
#include "studio/theme.hpp"

namespace sorvel::studio {

inline constexpr std::string_view theme_filter_name = "Theme";
inline constexpr std::string_view theme_file_extension = "json";
inline constexpr std::string_view proposed_theme_file_name = "Studio.sorveltheme.json";
inline constexpr std::string_view theme_exported_message = "Theme exported";
inline constexpr std::string_view import_theme_dialog_title = "Import a theme file";
inline constexpr std::string_view export_theme_dialog_title = "Export the active theme";

// Reads the file (at most 65,536 bytes), parses it as a theme and applies the theme rule; on
// success both the active and the custom theme become it. On failure `appearance` is unchanged
// and the error is the read message, the reader's message with its position, or the rule's.
[[nodiscard]] std::expected<void, std::string> import_theme_file(std::string_view path,
                                                                 Appearance& appearance);

// Writes `active` indented to `path` atomically, keeping a previous file as `path` + ".bak".
[[nodiscard]] std::expected<void, std::string> export_theme_file(std::string_view path,
                                                                 const Theme& active);

// The "Import theme" action: asks for a file with the filter "Theme" (extension "json") and
// imports it. Gives the new status text (the import's error, or the system's text when the dialog
// could not be shown), or none to leave the status as it was (a cancelled dialog, or a successful
// import, which the settings window saves as any other change).
[[nodiscard]] std::optional<std::string> import_theme(FileDialogs& dialogs, Appearance& appearance);

// The "Export theme" action: asks where to save, proposing "Studio.sorveltheme.json", and exports
// the active theme. Gives "Theme exported", the write error or the system's text when the dialog
// could not be shown, or none when cancelled.
[[nodiscard]] std::optional<std::string> export_theme(FileDialogs& dialogs, const Theme& active);

}  // namespace sorvel::studio
