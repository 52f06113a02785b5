// The download progress text, computed in exact integer tenths.
#include "worker/progress_text.hpp"

namespace sorvel::worker {

// Builds the text from whole tenths with integer arithmetic alone, so no floating-point rounding
// or locale is involved.
std::string progress_text(std::uint64_t bytes) {
    constexpr std::uint64_t mebibyte = 1'048'576;
    const std::uint64_t scaled = bytes * 10;
    std::uint64_t tenths = scaled / mebibyte;
    const std::uint64_t twice_rest = (scaled % mebibyte) * 2;
    // For 786,432 bytes the quotient is 7 with exactly half left over; 7 is odd, so it becomes 8,
    // giving 0.8.
    if (twice_rest > mebibyte || (twice_rest == mebibyte && tenths % 2 == 1)) ++tenths;
    std::string text = "Downloaded " + std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
    return text + " MB";
}

}  // namespace sorvel::worker
