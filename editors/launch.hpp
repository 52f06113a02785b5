// Starting the editor of a project's pinned version on the project folder.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "editors/installations.hpp"
#include "studio/library.hpp"

namespace sorvel::editors {

// The editor itself: the first of an installation's programs.
inline constexpr std::string_view editor_program = installation_programs.front();
inline constexpr std::string_view no_pin_message = "Choose an editor version for this project";
inline constexpr std::string_view not_installed_message =
    "Install this project's editor version first";
inline constexpr std::string_view project_gone_message =
    "Project folder is no longer available; use Locate project";

// Starts "Sorvel Editor.exe" of the first installation of the entry's pinned version with the
// entry's root, unchanged, as its only argument, and does not wait for it. Checked in this
// order: a pin, an installation of exactly that version, the project's manifest as a file; then
// a program that cannot be started gives the system's text. Changes nothing.
[[nodiscard]] std::expected<void, std::string> launch_editor(const studio::Library& library,
                                                             const studio::ProjectEntry& entry);

}  // namespace sorvel::editors
