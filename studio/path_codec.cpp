// The UTF-8 rule of paths written into studio documents.
#include "studio/path_codec.hpp"

#include "core/text/utf8.hpp"

namespace sorvel::studio {

bool is_valid_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = text::utf8_sequence(bytes + i, text.size() - i);
        if (length < 0) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace sorvel::studio
