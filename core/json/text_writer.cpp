// Strings, integers and floats as JSON text.
#include "core/json/text_writer.hpp"

#include <array>
#include <cmath>

#include "core/json/number_text.hpp"

namespace sorvel::json {
namespace {

// The escape of each byte: 0 for a byte written as it is, 'u' for \u00XX, else the letter after
// the backslash.
constexpr std::array<char, 256> escapes = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

}  // namespace

void TextWriter::string(std::string_view text) {
    out_.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char escape = escapes[static_cast<unsigned char>(text[i])];
        if (escape == 0) continue;
        out_.append(text.data() + run, i - run);
        run = i + 1;
        if (escape == 'u') {
            constexpr std::string_view hex = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(text[i]);
            const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out_.append(code, sizeof code);
        } else {
            const char code[] = {'\\', escape};
            out_.append(code, sizeof code);
        }
    }
    out_.append(text.data() + run, text.size() - run);
    out_.push_back('"');
}

void TextWriter::f32(float value) {
    if (!std::isfinite(value)) {
        null();
        return;
    }
    char buffer[max_f32_text];
    out_.append(buffer, f32_text(value, buffer));
}

}  // namespace sorvel::json
