// The download progress text: "Downloaded N MB", N in tenths of a mebibyte.
#pragma once

#include <cstdint>
#include <string>

namespace sorvel::worker {

// "Downloaded " + bytes / 1,048,576 rounded to one decimal (halves to even) + " MB", with a dot
// as the decimal mark whatever the locale and no ".0": 262,144 bytes give "Downloaded 0.2 MB",
// 1,048,576 give "Downloaded 1 MB". Exact for every count below 2^60.
std::string progress_text(std::uint64_t bytes);

}  // namespace sorvel::worker
