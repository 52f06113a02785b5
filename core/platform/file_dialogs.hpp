// The platform's native file dialogs: choose a file to open, a place to save, or a folder. On
// POSIX they are zenity's (started directly, no shell), on Windows the shell's common item
// dialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

// The window a dialog belongs to, by its native handle: an X11 window id on POSIX, an HWND on
// Windows; 0 for none. A dialog with an owner is modal to it and stays above it.
using DialogOwner = std::uintptr_t;

// What a dialog gives: the chosen path, none when the user cancelled, or the system's text when
// the dialog could not be shown at all (zenity missing, the shell's dialog unavailable); see
// dialog_start_failure for a dialog that could not be started.
using DialogResult = OsResult<std::optional<std::string>>;

// The failure of a dialog that could not be started, naming what was to show it (a program, or
// on Windows the dialog's interface): "Could not start the file dialog (", the name, "): " and the
// system's text; its kind and code are the system error's.
[[nodiscard]] OsError dialog_start_failure(std::string_view name, OsError error);

// Each dialog has no starting folder, shows `title` (none when empty) and blocks until the user
// closes it.
[[nodiscard]] DialogResult open_file_dialog(DialogOwner owner,
                                            const std::optional<DialogFilter>& filter,
                                            std::string_view title);
// Proposes `default_name`; no filter. The dialog asks before an existing file is chosen.
[[nodiscard]] DialogResult save_file_dialog(DialogOwner owner, std::string_view default_name,
                                            std::string_view title);
[[nodiscard]] DialogResult pick_folder_dialog(DialogOwner owner, std::string_view title);

// The extensions of program files on this system, for a filter that offers programs: "exe" on
// Windows, none on POSIX (where a program is any file that may be executed, with any name).
std::vector<std::string> program_file_extensions();

// ---- The POSIX dialogs' parts, shown for tests -------------------------------------------------

inline constexpr std::string_view zenity_program = "/usr/bin/zenity";
// The instance name (WM_CLASS) of zenity's windows.
inline constexpr std::string_view zenity_window_class = "zenity";

// zenity's arguments for each dialog; with an owner, "--modal" and "--attach=" with its id in
// decimal come first.
std::vector<std::string> zenity_open_arguments(DialogOwner owner,
                                               const std::optional<DialogFilter>& filter,
                                               std::string_view title);
std::vector<std::string> zenity_save_arguments(DialogOwner owner, std::string_view default_name,
                                               std::string_view title);
std::vector<std::string> zenity_folder_arguments(DialogOwner owner, std::string_view title);

// Runs the dialog program with the arguments and reads its answer (zenity_choice); a program that
// cannot start fails with dialog_start_failure under the program's file name ("zenity").
[[nodiscard]] DialogResult run_dialog_program(std::string_view program,
                                              std::span<const std::string> arguments);

// The chosen path from zenity's exit code and output: the output with one final line feed
// removed when zenity ended with 0 and gave a path; none otherwise (1 is a cancel; any other
// code, or an empty answer, is taken as one too).
std::optional<std::string> zenity_choice(std::uint32_t exit_code, std::string output);

}  // namespace sorvel::platform
