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
#include <vector>

namespace sorvel::json {

enum class Layout : std::uint8_t {
    indented,  // one member or element per line, two spaces per level of depth
    compact,   // no whitespace outside strings
};

// Appends one document to an in-memory buffer. Appending cannot fail, so nothing returns a status.
// The text is kept in blocks of growing size (from `min_block` up to `max_block` bytes, or
// one value's room) that
// are joined once, when the text is taken: growing never copies or re-touches what was written.
//
// A container's members and elements are introduced by key() and element(), which write the
// separator (and, indented, the line break and indentation) before the value that follows. A
// container that received nothing closes on its opening line ("{}", "[]"). Nothing follows the
// last closing bracket. Callers keep the calls balanced; the writer checks nothing.
class TextWriter {
public:
    static constexpr std::size_t min_block = 128;
    static constexpr std::size_t max_block = std::size_t{1} << 20;

    explicit TextWriter(Layout layout, std::size_t reserve = min_block) : layout_(layout) {
        at_ = end_ = block_.data();
        next_block(reserve);
    }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    Layout layout() const { return layout_; }
    // A copy of the text written so far.
    std::string text() const;
    // The text written so far; the writer is left empty.
    std::string take();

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
        at_ = std::to_chars(at, at + 20, value).ptr;
    }
    // The shortest text that reads back as the same float; null when it is not finite.
    void f32(float value);

private:
    // Spare room for `n` more contiguous bytes, at the end of the text.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) next_block(n);
        return at_;
    }
    // Closes the current block at the end of its text and starts one with room for `n` bytes.
    void next_block(std::size_t n);
    void put(char c) {
        *room(1) = c;
        ++at_;
    }
    void put(const char* bytes, std::size_t n) {
        std::memcpy(room(n), bytes, n);
        at_ += n;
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
            at_ += length;
        } else {
            put('\n');
            for (std::size_t i = 0; i < depth_; ++i) put("  ", 2);
        }
    }

    std::vector<std::string> full_;  // the earlier blocks, each holding only its text
    std::string block_;              // the current block: text, then spare room from at_ to end_
    char* at_ = nullptr;
    char* end_ = nullptr;
    Layout layout_;
    std::size_t depth_ = 0;
    bool first_ = true;  // nothing written yet into the innermost open container
};

}  // namespace sorvel::json
