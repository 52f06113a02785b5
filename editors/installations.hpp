// Editor installations: whether a folder is a complete installation, registering it in the
// library (at most one per version), and scanning the usual places for installations.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editors/delivery/package.hpp"
#include "studio/library.hpp"
#include "studio/preferences.hpp"

namespace sorvel::editors {

inline constexpr std::string_view version_record_file = "editor-version.json";
inline constexpr std::string_view editor_subfolder = "editor";
// A complete installation holds what a delivered package must hold: its programs, in the order
// they are looked for, and last the version record.
static_assert(delivery::required_package_files.back() == version_record_file);
inline constexpr auto installation_programs =
    std::span(delivery::required_package_files)
        .first<delivery::required_package_files.size() - 1>();
inline constexpr std::string_view incomplete_installation_message =
    "Choose a complete Sorvel Editor installation with valid version metadata";

// Registers the installation in `folder`: canonicalises it, reads and checks its version record
// and programs, reloads the library (a failed reload is silent), and unless an installation of
// the same version, root and channel is listed (success without a write), replaces every
// installation of that version by the new one at the end and saves. Errors: the system's text
// for a folder that cannot be canonicalised, the read's or the reader's message for the version
// record, "Choose a complete Sorvel Editor installation with valid version metadata", and the
// save's message (the new entry then stays in `library`).
[[nodiscard]] std::expected<void, std::string> register_installation(studio::Library& library,
                                                                     std::string_view folder);

// Registers every installation found in the running program's folder, its "editor" subfolder and
// the folders directly in the preferences' `install_root` whose names do not begin with "." and
// that are not links; a candidate is registered when it holds a file "editor-version.json".
// Every failure is ignored.
void discover_installations(studio::Library& library, const studio::Preferences& preferences);

// The first installation of exactly this version text (whatever its channel), or none.
const studio::Installation* installation_of_version(
    const std::vector<studio::Installation>& installations, std::string_view version);

// Whether an installation with the same version and channel texts and the same root (by
// compare_roots) is listed.
bool find_installation(const std::vector<studio::Installation>& installations,
                       std::string_view version, std::string_view root, std::string_view channel);

// Removes every installation of exactly this version text, keeping the order of the others.
void remove_installations_with_version(std::vector<studio::Installation>& installations,
                                       std::string_view version);

}  // namespace sorvel::editors
