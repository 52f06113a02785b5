// The JSON text writer: one writer, two layouts (indented by two spaces per level, or compact).
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace sorvel::json {

enum class Layout : std::uint8_t {
    indented,  // one member or element per line, two spaces per level of depth
    compact,   // no whitespace outside strings
};

// Appends one document to an in-memory buffer. Appending cannot fail, so nothing returns a status.
//
// A container's members and elements are introduced by key() and element(), which write the
// separator (and, indented, the line break and indentation) before the value that follows. A
// container that received nothing closes on its opening line ("{}", "[]"). Nothing follows the
// last closing bracket. Callers keep the calls balanced; the writer checks nothing.
class TextWriter {
public:
    explicit TextWriter(Layout layout, std::size_t reserve = 128) : layout_(layout) {
        out_.reserve(reserve);
    }

    Layout layout() const { return layout_; }
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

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
            out_.append(": ", 2);
        } else {
            out_.push_back(':');
        }
    }
    // Starts an element of the open array.
    void element() { separate(); }

    // A JSON string: quote, backslash and control bytes escaped, every other byte as it is.
    void string(std::string_view text);
    void boolean(bool value) { value ? out_.append("true", 4) : out_.append("false", 5); }
    void null() { out_.append("null", 4); }
    // Decimal digits, "-" before a negative value's magnitude.
    template <std::integral Int>
    void integer(Int value) {
        char buffer[20];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, result.ptr);
    }
    // The shortest text that reads back as the same float; null when it is not finite.
    void f32(float value);

private:
    void open(char bracket) {
        out_.push_back(bracket);
        ++depth_;
        first_ = true;
    }
    // The closed container is itself a value of the enclosing one, which is then no longer empty.
    void close(char bracket) {
        --depth_;
        if (layout_ == Layout::indented && !first_) new_line();
        out_.push_back(bracket);
        first_ = false;
    }
    void separate() {
        if (!first_) out_.push_back(',');
        first_ = false;
        if (layout_ == Layout::indented) new_line();
    }
    // A line feed and two spaces per level, copied from one line of the deepest usual indent.
    void new_line() {
        static constexpr std::size_t levels = 32;
        static constexpr auto line = [] {
            std::array<char, 1 + 2 * levels> text{};
            text.fill(' ');
            text[0] = '\n';
            return text;
        }();
        if (depth_ <= levels) {
            out_.append(line.data(), 1 + 2 * depth_);
        } else {
            out_.push_back('\n');
            out_.append(2 * depth_, ' ');
        }
    }

    std::string out_;
    Layout layout_;
    std::size_t depth_ = 0;
    bool first_ = true;  // nothing written yet into the innermost open container
};

}  // namespace sorvel::json
