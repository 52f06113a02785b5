// Strings, integers and floats as JSON text.
#include "core/json/text_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/json/kernels.hpp"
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

void TextWriter::claim(std::size_t n) {
    const std::size_t used = out_->size();
    const std::size_t size = std::max(out_->capacity(), used + n);
    // The room is written before it is read, so it needs no initialising.
    out_->resize_and_overwrite(size, [](char*, std::size_t count) { return count; });
    at_ = out_->data() + used;
    end_ = out_->data() + size;
}

void TextWriter::grow(std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(at_ - out_->data());
    out_->resize(used);  // only the text is copied when the buffer moves
    claim(std::max(n, used));
}

std::string TextWriter::text() const {
    return std::string(out_->data() + start_, at_);
}

std::string TextWriter::take() {
    finish();
    std::string text;
    if (start_ == 0) {
        text = std::move(*out_);
        *out_ = std::string();
    } else {
        text.assign(*out_, start_);
        out_->resize(start_);
    }
    claim(min_block);
    return text;
}

void TextWriter::string(std::string_view text) {
    const std::size_t size = text.size();
    char* at = room(size + 2);
    if (kernels::copy_if_plain(text.data(), size, at + 1)) {
        at[0] = '"';
        at[size + 1] = '"';
        at_ = at + size + 2;
        return;
    }
    escaped_string(text);
}

void TextWriter::escaped_string(std::string_view text) {
    put('"');
    const char* data = text.data();
    const std::size_t size = text.size();
    for (std::size_t run = 0;;) {
        const std::size_t i = kernels::plain_run_end<false>(data, run, size);
        if (i > run) put(data + run, i - run);  // an empty view may hold no pointer to copy from
        if (i == size) break;
        const auto c = static_cast<unsigned char>(data[i]);
        if (escapes[c] == 'u') {
            constexpr std::string_view hex = "0123456789abcdef";
            const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            put(code, sizeof code);
        } else {
            const char code[] = {'\\', escapes[c]};
            put(code, sizeof code);
        }
        run = i + 1;
    }
    put('"');
}

void TextWriter::f32(float value) {
    if (!std::isfinite(value)) {
        null();
        return;
    }
    char* at = room(max_f32_text);
    at_ = at + f32_text(value, at);
}

}  // namespace sorvel::json
