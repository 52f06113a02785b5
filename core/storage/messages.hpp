// Validator messages joined into one message text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvel::storage {

// The messages in their order with `separator` between each two and nothing after the last.
inline std::string join_messages(const std::vector<std::string>& messages,
                                 std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) text += separator;
        text += messages[i];
    }
    return text;
}

}  // namespace sorvel::storage
