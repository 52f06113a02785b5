// The JSON text writer: one writer, two layouts (indented by two spaces per level, or compact).
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace sorvel::json {

enum class Layout : std::uint8_t {
    indented,  // one member or element per line, two spaces per level of depth
    compact,   // no whitespace outside strings
};

// Appends one document to an in-memory buffer. Appending cannot fail, so nothing returns a status.
// The buffer grows by doubling; its bytes past the written text are spare room.
//
// A container's members and elements are introduced by key() and element(), which write the
// separator (and, indented, the line break and indentation) before the value that follows. A
// container that received nothing closes on its opening line ("{}", "[]"). Nothing follows the
// last closing bracket. Callers keep the calls balanced; the writer checks nothing.
class TextWriter {
public:
    explicit TextWriter(Layout layout, std::size_t reserve = 128) : layout_(layout) {
        grow(reserve);
    }

    Layout layout() const { return layout_; }
    std::string_view text() const { return {out_.data(), used_}; }
    std::string take() {
        out_.resize(used_);
        used_ = 0;
        return std::move(out_);
    }

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // Starts a member of the open object: the separator, the key as a JSON string and the colon
    // (followed by one space when indented).
    void key(std::string_view name) {
        separate();
        string(name);
        if (layout_ == Layout::indented) {
            put(": ", 2);
        } else {
            put(':');
        }
    }
    // Starts an element of the open array.
    void element() { separate(); }

    // A JSON string: quote, backslash and control bytes escaped, every other byte as it is.
    void string(std::string_view text);
    void boolean(bool value) { value ? put("true", 4) : put("false", 5); }
    void null() { put("null", 4); }
    // Decimal digits, "-" before a negative value's magnitude.
    template <std::integral Int>
    void integer(Int value) {
        char* at = room(20);
        used_ = static_cast<std::size_t>(std::to_chars(at, at + 20, value).ptr - out_.data());
    }
    // The shortest text that reads back as the same float; null when it is not finite.
    void f32(float value);

private:
    // Spare room for `n` more bytes, at the end of the text.
    char* room(std::size_t n) {
        if (out_.size() - used_ < n) grow(n);
        return out_.data() + used_;
    }
    void grow(std::size_t n);
    void put(char c) {
        *room(1) = c;
        ++used_;
    }
    void put(const char* bytes, std::size_t n) {
        std::memcpy(room(n), bytes, n);
        used_ += n;
    }

    void open(char bracket) {
        put(bracket);
        ++depth_;
        first_ = true;
    }
    // The closed container is itself a value of the enclosing one, which is then no longer empty.
    void close(char bracket) {
        --depth_;
        if (layout_ == Layout::indented && !first_) new_line();
        put(bracket);
        first_ = false;
    }
    void separate() {
        if (!first_) put(',');
        first_ = false;
        if (layout_ == Layout::indented) new_line();
    }
    // A line feed and two spaces per level. Up to `levels` levels, the prepared line is copied in
    // chunks of 16 bytes (copies of fixed size), the last one only partly kept.
    void new_line() {
        static constexpr std::size_t levels = 32;
        static constexpr std::size_t chunk = 16;
        static constexpr auto line = [] {
            std::array<char, 1 + 2 * levels + chunk> text{};
            text.fill(' ');
            text[0] = '\n';
            return text;
        }();
        if (depth_ <= levels) {
            const std::size_t length = 1 + 2 * depth_;
            char* at = room(length + chunk);
            for (std::size_t k = 0; k < length; k += chunk)
                std::memcpy(at + k, line.data() + k, chunk);
            used_ += length;
        } else {
            put('\n');
            for (std::size_t i = 0; i < depth_; ++i) put("  ", 2);
        }
    }

    std::string out_;  // the text, then spare room
    std::size_t used_ = 0;
    Layout layout_;
    std::size_t depth_ = 0;
    bool first_ = true;  // nothing written yet into the innermost open container
};

}  // namespace sorvel::json
