// The hub's command-line switches.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sorvel::hub {

inline constexpr std::string_view capture_switch = "--capture-ui=";

// The rest of the first argument that begins with "--capture-ui=" (possibly empty); none when no
// argument does.
std::optional<std::string> find_capture_path(std::span<const std::string> arguments);

// Whether an argument is exactly "--hub-review".
bool has_review_switch(std::span<const std::string> arguments);

}  // namespace sorvel::hub
