// Strings, integers and floats as JSON text.
#include "core/json/text_writer.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Index of the first byte at or after `i` that needs an escape, or `size`. Eight bytes at a time.
std::size_t plain_end(const char* data, std::size_t i, std::size_t size) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    while (i + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        const std::uint64_t quote = word ^ (ones * '"');
        const std::uint64_t slash = word ^ (ones * '\\');
        // A high bit survives for a byte below 0x20, a quote or a backslash.
        const std::uint64_t special =
            ((word - ones * 0x20) | (quote - ones) | (slash - ones)) & ~word & highs;
        if (special != 0) break;
        i += 8;
    }
    while (i < size && escapes[static_cast<unsigned char>(data[i])] == 0) ++i;
    return i;
}

}  // namespace

void TextWriter::string(std::string_view text) {
    out_.push_back('"');
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t run = 0;
    for (std::size_t i = plain_end(data, 0, size); i < size; i = plain_end(data, i, size)) {
        out_.append(data + run, i - run);
        const auto c = static_cast<unsigned char>(data[i]);
        const char escape = escapes[c];
        if (escape == 'u') {
            constexpr std::string_view hex = "0123456789abcdef";
            const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out_.append(code, sizeof code);
        } else {
            const char code[] = {'\\', escape};
            out_.append(code, sizeof code);
        }
        run = ++i;
    }
    out_.append(data + run, size - run);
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
