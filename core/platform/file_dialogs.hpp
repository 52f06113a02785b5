// The platform's native file dialogs: choose a file to open, a place to save, or a folder. On
// POSIX they are zenity's (started directly, no shell), on Windows the shell's common item
// dialogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// One filter of an open-file dialog: its shown name and the extensions it lets through (without
// the dot).
struct DialogFilter {
    std::string name;
    std::vector<std::string> extensions;
};

// Each dialog has no starting folder, shows `title` (none when empty), blocks until the user
// closes it and gives the chosen path, or none when the user cancels. A dialog that cannot be
// shown at all (zenity missing, the shell's dialog unavailable) counts as cancelled.
std::optional<std::string> open_file_dialog(const std::optional<DialogFilter>& filter,
                                            std::string_view title);
// Proposes `default_name`; no filter and no title. The dialog asks before an existing file is
// chosen.
std::optional<std::string> save_file_dialog(std::string_view default_name);
std::optional<std::string> pick_folder_dialog(std::string_view title);

// ---- The POSIX dialogs' parts, shown for tests -------------------------------------------------

inline constexpr std::string_view zenity_program = "/usr/bin/zenity";

// zenity's arguments for each dialog.
std::vector<std::string> zenity_open_arguments(const std::optional<DialogFilter>& filter,
                                               std::string_view title);
std::vector<std::string> zenity_save_arguments(std::string_view default_name);
std::vector<std::string> zenity_folder_arguments(std::string_view title);

// The chosen path from zenity's exit code and output: the output with one final line feed
// removed when zenity ended with 0 and gave a path; none otherwise (1 is a cancel; any other
// code, or an empty answer, is taken as one too).
std::optional<std::string> zenity_choice(std::uint32_t exit_code, std::string output);

}  // namespace sorvel::platform
