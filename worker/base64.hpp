// Strict Base64: the standard alphabet with padding, nothing else.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace sorvel::worker {

// The bytes that `text` encodes. Refused: a length that is not a multiple of 4, any byte outside
// the standard alphabet (whitespace included), '=' anywhere but as the last one or two
// characters, and padded groups whose unused bits are not zero.
std::expected<std::string, std::string> decode_base64(std::string_view text);

}  // namespace sorvel::worker
