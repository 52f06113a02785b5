// The JSON text writer: one writer, two layouts (indented by two spaces per level, or compact).
#pragma once

#include <algorithm>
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

// The text `"name": ` of a member name that needs no escaping, made when compiling, padded with
// spaces to a whole number of 16-byte chunks so that it is copied at a fixed size.
template <std::size_t Padded>
struct PreparedKey {
    std::array<char, Padded> text{};
    std::size_t size = 0;  // bytes of `"name": `
};

// Whether every byte of `name` is written as it is inside quotes.
constexpr bool needs_no_escape(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
    }
    return true;
}

// The prepared key of the name that `Name{}()` gives (`Name` is a lambda without captures), which
// must need no escaping:  prepare_key([] { return std::string_view("id"); }).
template <class Name>
constexpr auto prepare_key(Name) {
    constexpr std::string_view name = Name{}();
    static_assert(needs_no_escape(name), "a prepared key is written without escaping");
    PreparedKey<(name.size() + 4 + 15) / 16 * 16> key;
    key.text.fill(' ');
    key.text[0] = '"';
    for (std::size_t i = 0; i < name.size(); ++i) key.text[1 + i] = name[i];
    key.text[1 + name.size()] = '"';
    key.text[2 + name.size()] = ':';
    key.size = name.size() + 4;
    return key;
}

// Appends one document to a buffer in memory: its own, or a caller's std::string that it writes
// after the text the string already holds. Appending cannot fail, so nothing returns a status.
// The text is written in place into the string's room, which grows by doubling; a caller's string
// that already has room for the document (one used before) is written without allocating, so
// writing into a reused buffer touches no new memory.
//
// A container's members and elements are introduced by key() and element(), which write the
// separator (and, indented, the line break and indentation) before the value that follows. A
// container that received nothing closes on its opening line ("{}", "[]"). Nothing follows the
// last closing bracket. Callers keep the calls balanced; the writer checks nothing.
class TextWriter {
public:
    // The first room of the writer's own buffer: the `reserve` asked, at least min_block and at
    // most max_block bytes (a longer text grows the room as it is written).
    static constexpr std::size_t min_block = 128;
    static constexpr std::size_t max_block = std::size_t{1} << 20;

    explicit TextWriter(Layout layout, std::size_t reserve = min_block)
        : out_(&own_), layout_(layout) {
        claim(std::clamp(reserve, min_block, max_block));
    }
    // Writes after the text that `out` holds. While the writer lives, `out` also holds spare
    // room past the text; the writer leaves `out` holding exactly the text when it is finished
    // (finish(), take() or its end).
    TextWriter(Layout layout, std::string& out) : out_(&out), start_(out.size()), layout_(layout) {
        claim(min_block);
    }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter() { finish(); }

    // Leaves the buffer holding exactly the text written (the room stays reserved in it).
    void finish() { out_->resize(static_cast<std::size_t>(at_ - out_->data())); }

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
    // The same for a key prepared when compiling: its text is copied at a fixed size, without
    // looking at its bytes.
    template <std::size_t Padded>
    void key(const PreparedKey<Padded>& prepared) {
        separate();
        std::memcpy(room(Padded), prepared.text.data(), Padded);
        at_ += layout_ == Layout::indented ? prepared.size : prepared.size - 1;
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
        if (static_cast<std::size_t>(end_ - at_) < n) grow(n);
        return at_;
    }
    // Makes the buffer's whole capacity, and at least `n` bytes past its text, the room to write
    // in, without initialising it.
    void claim(std::size_t n);
    // Room for `n` more bytes: the buffer's room at least doubles.
    void grow(std::size_t n);
    // string() for a text with at least one byte to escape.
    void escaped_string(std::string_view text);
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
        if (layout_ == Layout::indented && !first_) line_break(1);
        put(bracket);
        first_ = false;
    }
    // Before a member or element: a comma unless it is the container's first, then, indented, a
    // line break and the indentation.
    void separate() {
        const bool first = first_;
        first_ = false;
        if (layout_ == Layout::indented) {
            line_break(first ? 1 : 0);
        } else if (!first) {
            put(',');
        }
    }
    // Indented only: the part from `skip` (0 with the comma, 1 without) of ",\n" and two spaces
    // per level of the current depth. Up to `levels` levels the prepared line is copied in chunks
    // of 16 bytes (copies of fixed size), the last one only partly kept.
    void line_break(std::size_t skip) {
        static constexpr std::size_t levels = 32;
        static constexpr std::size_t chunk = 16;
        static constexpr auto line = [] {
            std::array<char, 2 + 2 * levels + chunk> text{};
            text.fill(' ');
            text[0] = ',';
            text[1] = '\n';
            return text;
        }();
        if (depth_ <= levels) {
            const std::size_t length = 2 - skip + 2 * depth_;
            char* at = room(length + chunk);
            for (std::size_t k = 0; k < length; k += chunk)
                std::memcpy(at + k, line.data() + skip + k, chunk);
            at_ += length;
        } else {
            put(line.data() + skip, 2 - skip);
            for (std::size_t i = 0; i < depth_; ++i) put("  ", 2);
        }
    }

    std::string own_;        // the writer's own buffer, when it was given none
    std::string* out_;       // the buffer: text, then spare room from at_ to end_
    std::size_t start_ = 0;  // where this writer's text starts in the buffer
    char* at_ = nullptr;
    char* end_ = nullptr;
    Layout layout_;
    std::size_t depth_ = 0;
    bool first_ = true;  // nothing written yet into the innermost open container
};

}  // namespace sorvel::json
