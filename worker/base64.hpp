// Base64 as .NET's Convert.FromBase64String reads it: the standard alphabet with padding, and
// whitespace skipped.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace sorvel::worker {

// The bytes that `text` encodes. Spaces, tabs, carriage returns and line feeds are skipped
// anywhere; the bits of a padded group that no byte takes are ignored. Refused: a length
// without the whitespace that is not a multiple of 4, any other byte outside the standard
// alphabet, and '=' anywhere but as the last one or two characters.
[[nodiscard]] std::expected<std::string, std::string> decode_base64(std::string_view text);

}  // namespace sorvel::worker
