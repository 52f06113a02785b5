// Strings, integers and floats as JSON text.
#include "core/json/text_writer.hpp"

#include <array>
#include <cmath>

#include "core/json/number_text.hpp"
#include "core/json/string_scan.hpp"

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
    const char* data = text.data();
    const std::size_t size = text.size();
    for (std::size_t run = 0;;) {
        const std::size_t i = detail::plain_run_end<false>(data, run, size);
        out_.append(data + run, i - run);
        if (i == size) break;
        const auto c = static_cast<unsigned char>(data[i]);
        if (escapes[c] == 'u') {
            constexpr std::string_view hex = "0123456789abcdef";
            const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out_.append(code, sizeof code);
        } else {
            const char code[] = {'\\', escapes[c]};
            out_.append(code, sizeof code);
        }
        run = i + 1;
    }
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
