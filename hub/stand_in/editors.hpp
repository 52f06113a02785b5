// Stand-in for the editor library operations until they land in editors/: the same interface.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "studio/library.hpp"
#include "studio/preferences.hpp"

namespace sorvel::editors {

// Declares the library operations that the hub's StudioOperations forwards to. The caller owns the
// library and passes it to each call: by mutable reference to remember, register and discover, and
// as const to save and launch. Failures come back as text in the result.
inline constexpr std::string_view hub_version = "0.2.0-preview.4";

std::expected<studio::Library, std::string> load_library();
std::expected<void, std::string> save_library(const studio::Library& library);
std::expected<void, std::string> remember_project(studio::Library& library, std::string_view folder,
                                                  bool record_last_saved);
std::expected<void, std::string> register_installation(studio::Library& library,
                                                       std::string_view folder);
// Returns nothing, so a caller can learn what was found only by looking at the library afterwards.
void discover_installations(studio::Library& library, const studio::Preferences& preferences);
std::expected<void, std::string> launch_editor(const studio::Library& library,
                                               const studio::ProjectEntry& entry);
std::expected<void, std::string> write_project_pin(std::string_view folder,
                                                   std::string_view version);

}  // namespace sorvel::editors
