// The form of every editor version text, and the release channel that follows from it.
#pragma once

#include <cstddef>
#include <string_view>

namespace sorvel::editors {

// The longest valid version text, in bytes.
inline constexpr std::size_t max_version_length = 79;

// Whether `version` is `MAJOR.MINOR.PATCH` with an optional `-PRERELEASE`: 1 to 79 bytes; three
// ASCII-digit numbers without leading zeros (of any size); a pre-release of `.`-separated
// non-empty identifiers of ASCII letters, digits and `-`. No build part: `+` is never valid.
bool check_editor_version(std::string_view version);

// "preview" for a version with a pre-release part (one holding a `-`), otherwise "stable".
std::string_view channel_of_version(std::string_view version);

}  // namespace sorvel::editors
