// Holding the staging folder of an install once it is made, and what is done when something
// else stands at its name by then.
#pragma once

#include <expected>
#include <string>

#include "core/platform/held_folder.hpp"

namespace sorvel::worker {

// Holds the staging folder just made at `path`. A link found at its name instead, swapped in
// before the folder could be held, is removed (the link itself, never what it leads to) and the
// failure is the script's "Archive escapes installation folder."; any other failure is the
// system's text with the path.
[[nodiscard]] std::expected<platform::HeldFolder, std::string> hold_staging_folder(
    const std::string& path);

}  // namespace sorvel::worker
