// The JSON text rules under every reader: whitespace, strings, numbers, literals, skipping
// unknown values, refusing a value of the wrong kind, and where each error is positioned.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/json/error.hpp"
#include "core/json/kernels.hpp"

namespace sorvel::json {

namespace detail {
// Powers of ten that are exact doubles.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace detail

enum class NumberKind : std::uint8_t { unsigned_integer, signed_integer, floating };

// A number token, classified: unsigned (no sign, fraction or exponent, fits 64 bits), signed
// (minus sign, magnitude 1 to 2^63), or a 64-bit float (everything else, -0 included).
struct Number {
    NumberKind kind = NumberKind::unsigned_integer;
    std::uint64_t unsigned_value = 0;
    std::int64_t signed_value = 0;
    double float_value = 0;
};

// A member name that needs no escaping as the bytes `name":` (its string token after the opening
// quote, and the colon right after it), padded to 32 bytes, for TextReader::take_key(). `size` is 0
// for a name too long for it.
struct KeyPattern {
    std::array<char, 32> bytes{};
    std::size_t size = 0;
};

constexpr KeyPattern key_pattern(std::string_view name) {
    KeyPattern pattern;
    if (name.size() + 2 > pattern.bytes.size()) return pattern;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return pattern;
    }
    for (std::size_t i = 0; i < name.size(); ++i) pattern.bytes[i] = name[i];
    pattern.bytes[name.size()] = '"';
    pattern.bytes[name.size() + 1] = ':';
    pattern.size = name.size() + 2;
    return pattern;
}

// Reading state of one document: the text, the cursor, the nesting budget and the first error.
// Every method that reads a value first skips whitespace; each leaves the cursor right after what
// it took. A step that fails gives false and leaves its error in the reader (error()); errors are
// final: a read stops at the first one. Errors carry their position as the text rules say (at the
// byte or at the cursor).
class TextReader {
public:
    static constexpr int end_of_text = -1;
    static constexpr int nesting_budget = 128;

    explicit TextReader(std::string_view text)
        : text_(text), runs_end_inside_(ends_outside_runs(text)) {}

    std::string_view text() const { return text_; }
    std::size_t cursor() const { return cursor_; }

    // Whether a step has failed, and its error.
    bool failed() const { return failed_; }
    [[nodiscard]] const Error& error() const { return error_; }
    // The error with the cursor as its position when it has none yet (for the top-level entry).
    [[nodiscard]] Error take_error();

    // Skips whitespace and returns the next byte without taking it, or end_of_text.
    // Always inlined: it is the reader's most frequent step. A line break and the indentation
    // after it, as before a member or an element of indented text, take one step.
    [[gnu::always_inline]] int peek() {
        if (const int c = peek_near(); c != more_whitespace) return c;
        // A line break and the indentation of up to fifteen levels, in one step.
        if (text_.size() - cursor_ > 32 && text_[cursor_] == '\n') {
            const char* const line = text_.data() + cursor_ + 1;
            const std::uint32_t spaces = kernels::space_mask32(line);
            // Most lines are indented as the line before: the cursor moves by that guess,
            // which the spaces only confirm, so what follows need not wait for them.
            const std::uint32_t guessed = (std::uint32_t{1} << indent_) - 1;
            const auto after_guess = static_cast<unsigned char>(line[indent_]);
            if ((spaces & (guessed << 1 | 1)) == guessed && after_guess > ' ') {
                cursor_ += 1 + indent_;
                return after_guess;
            }
            const int indent = std::countr_one(spaces);
            if (indent < 32) {
                const auto next = static_cast<unsigned char>(line[indent]);
                if (next > ' ') {
                    indent_ = static_cast<std::size_t>(indent);
                    cursor_ += 1 + static_cast<std::size_t>(indent);
                    return next;
                }
            }
        }
        return peek_after_whitespace();
    }
    // peek() before a value, which follows a colon and at most one space in the texts that the
    // writers write (a line break before a value is left to the general step).
    [[gnu::always_inline]] int peek_value() {
        if (const int c = peek_near(); c != more_whitespace) return c;
        return peek_after_whitespace();
    }
    void take() { ++cursor_; }

    // Each records its error and gives false: "at the byte" (the byte being looked at, or the end
    // of the text), "at the cursor", or unpositioned (it takes the cursor of the innermost
    // container reader that owns it, at that reader's closing step).
    [[gnu::cold, gnu::noinline]] bool fail_at_byte(std::string_view message);
    [[gnu::cold, gnu::noinline]] bool fail_at_cursor(std::string_view message);
    [[gnu::cold, gnu::noinline]] bool fail_unpositioned(std::string message);
    // After the body of a container failed (the bracket `open` read): a positioned error stands;
    // an unpositioned one takes the cursor after the container's closing step, whose own error
    // is dropped. Gives false.
    [[gnu::cold, gnu::noinline]] bool close_after_error(char open);

    // Takes one from the nesting budget before a reader opens a bracket of its own; the bracket is
    // the next byte. Fails with "recursion limit exceeded" at the bracket when the budget runs out.
    bool enter() {
        if (--budget_ == 0) return fail_at_byte("recursion limit exceeded");
        return true;
    }
    void leave() { ++budget_; }

    // The string token whose opening quote is the next byte, into `out`. The view points into the
    // text when the string has no escapes and into the reader's scratch buffer otherwise; it stays
    // valid until the next string is read.
    bool string_token(std::string_view& out);
    // string_token() with a string of fewer than sixteen plain bytes taken inline.
    [[gnu::always_inline]] bool short_string_token(std::string_view& out) {
        if (text_.size() - cursor_ > 16) {
            const char* const start = text_.data() + cursor_ + 1;
            const unsigned special = kernels::special_mask16<true>(start);
            const auto length = static_cast<std::size_t>(std::countr_zero(special));
            if (special != 0 && start[length] == '"') {
                out = std::string_view(start, length);
                cursor_ += length + 2;
                return true;
            }
        }
        return string_token(out);
    }
    // With the cursor on the opening quote of a key: takes the key and gives true when it is the
    // name of `pattern` and a colon follows it at once (the cursor is then on the colon); otherwise
    // gives false and moves nothing. Compares 32 bytes at once.
    [[gnu::always_inline]] bool take_key(const KeyPattern& pattern) {
        const std::size_t start = cursor_ + 1;
        if (pattern.size == 0 || text_.size() - start < pattern.bytes.size()) return false;
        const std::uint32_t same =
            kernels::equal_mask32(text_.data() + start, pattern.bytes.data());
        const std::uint32_t wanted =
            pattern.size == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << pattern.size) - 1;
        if ((same & wanted) != wanted) return false;
        cursor_ = start + pattern.size - 1;
        return true;
    }
    // The number token whose first byte (`-` or a digit) is the next byte, given to
    // `take(const Number&)`, whose result this gives. The common short forms reach `take` in
    // registers, with their kind known where it is inlined.
    template <class Take>
    [[gnu::always_inline]] bool visit_number(Take&& take) {
        if (Number number; short_number(number)) return take(number);
        Number number;
        return number_token_rest(number) && take(number);
    }
    // With the cursor on the `[` of an array of `count` numbers of type V (float, or an unsigned
    // integer type): reads it at once into `out` when it is written as the writers write it,
    // `[1, 2.5, 3]` or `[1,2.5,3]`, with short numbers that fit V, and gives true with the cursor
    // after the `]`. Otherwise gives false and moves nothing, leaving the array, and any error in
    // it, to the general steps.
    template <class V>
    bool short_number_row(V* out, std::size_t count);
    bool number_token(Number& number) {
        return visit_number([&number](const Number& token) {
            number = token;
            return true;
        });
    }
    // Takes the rest of a literal whose first byte was just taken ("rue", "alse", "ull"). The
    // whole rest is compared at once; only a mismatch is taken byte by byte, for its position.
    [[gnu::always_inline]] bool literal_rest(std::string_view rest) {
        if (text_.size() - cursor_ >= rest.size() &&
            std::memcmp(text_.data() + cursor_, rest.data(), rest.size()) == 0) {
            cursor_ += rest.size();
            return true;
        }
        return literal_mismatch(rest);
    }
    // Skips one well-formed value of any nesting depth, using no nesting budget.
    bool skip_value();
    // Refuses the value at the cursor: "invalid type: {found}, expected {expecting}", reading the
    // value's first token; a `[` or `{` is only looked at. Gives the token's own error if
    // malformed. Always gives false.
    [[gnu::cold, gnu::noinline]] bool refuse(std::string_view expecting);

    // The closing steps of the containers. Each skips whitespace and takes the closing bracket when
    // it is next (the array step takes a `,` and the whitespace after it when that is next).
    // Each of these steps takes its common case here and leaves every other case, from the same
    // cursor, to its general form (the *_rest functions).
    bool close_array() {
        if (peek() != ']') return close_array_rest();
        take();
        return true;
    }
    bool close_object() {
        if (peek() != '}') return close_object_rest();
        take();
        return true;
    }
    // After the `{` of an object form and after each member: whether another member follows (the
    // cursor is then on the key's opening quote). False when the object's `}` is next (not taken)
    // or when the text is malformed (failed()).
    [[gnu::always_inline]] bool next_member(bool first) {
        const int c = peek();
        if (c == '}') return false;
        if (first) {
            if (c == '"') return true;
        } else if (c == ',') {
            const std::size_t comma = cursor_;
            take();
            if (peek() == '"') return true;
            cursor_ = comma;
        }
        return next_member_rest(first);
    }
    // After the `[` of an array and after each element: whether another element follows. False
    // when the `]` is next (not taken) or when the text is malformed (failed()).
    [[gnu::always_inline]] bool next_element(bool first) {
        const int c = peek();
        if (c == ']') return false;
        if (first) {
            if (c != end_of_text) return true;
        } else if (c == ',') {
            const std::size_t comma = cursor_;
            take();
            if (const int next = peek(); next != ']' && next != end_of_text) return true;
            cursor_ = comma;
        }
        return next_element_rest(first);
    }
    // The length of the last list of the kind that `kind` names read in this document (0 when
    // none was, or its record was since taken by another kind), a first guess at the next one's.
    std::size_t list_length_guess(const void* kind) const {
        const ListLength& entry = list_lengths_[list_slot(kind)];
        return entry.kind == kind ? entry.length : 0;
    }
    void remember_list_length(const void* kind, std::size_t length) {
        list_lengths_[list_slot(kind)] = {kind, length};
    }
    // The `:` after a key.
    bool colon() {
        if (peek() != ':') return colon_missing();
        take();
        return true;
    }

private:
    [[gnu::noinline]] bool close_array_rest();
    [[gnu::noinline]] bool close_object_rest();
    [[gnu::noinline]] bool next_member_rest(bool first);
    [[gnu::noinline]] bool next_element_rest(bool first);
    // literal_rest() where the text differs from `rest` or ends within it.
    [[gnu::cold, gnu::noinline]] bool literal_mismatch(std::string_view rest);
    // The error where a colon was expected.
    [[gnu::cold, gnu::noinline]] bool colon_missing();
    static constexpr int more_whitespace = -2;
    // The next byte when it is not whitespace, or the byte after a single space (taking the
    // space); more_whitespace when neither is, with the cursor unmoved.
    [[gnu::always_inline]] int peek_near() {
        if (cursor_ >= text_.size()) return more_whitespace;
        const auto c = static_cast<unsigned char>(text_[cursor_]);
        if (c > ' ') return c;
        if (c == ' ' && cursor_ + 1 < text_.size()) {
            const auto next = static_cast<unsigned char>(text_[cursor_ + 1]);
            if (next > ' ') {
                ++cursor_;
                return next;
            }
        }
        return more_whitespace;
    }
    int peek_after_whitespace();
    // The common short forms, an unsigned integer or a plain decimal of at most 19 digits (255,
    // 0.125, 16.0), read in one pass; false leaves the cursor for the general scan. Inlined so
    // that the number stays in registers on its way to the codec. The digit runs are read without
    // a bounds check: in a text that ends in neither a digit nor '.', every run of digits, and
    // the byte after a '.', lies before its end (the general scan takes the other texts).
    [[gnu::always_inline]] bool short_number(Number& number) {
        if (!runs_end_inside_) return false;
        const char* const begin = text_.data();
        const char* const start = begin + cursor_;
        const char* p = start;
        std::uint64_t mantissa = 0;
        const auto take_digits = [&p, &mantissa] {
            for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
                mantissa = mantissa * 10 + digit;
        };
        take_digits();
        const auto integer_digits = p - start;
        if (integer_digits == 0 || integer_digits > 19 || (*start == '0' && integer_digits > 1))
            return false;
        long fraction_digits = 0;
        if (*p == '.') {
            const char* const fraction = ++p;
            take_digits();
            fraction_digits = p - fraction;
            if (fraction_digits == 0 || integer_digits + fraction_digits > 19) return false;
        }
        if ((*p | 0x20) == 'e') return false;
        if (fraction_digits == 0) {
            number.kind = NumberKind::unsigned_integer;
            number.unsigned_value = mantissa;
        } else {
            if (mantissa > (std::uint64_t{1} << 53)) return false;
            number.kind = NumberKind::floating;
            // Both are exact doubles, so one division rounds correctly.
            number.float_value =
                static_cast<double>(mantissa) / detail::exact_powers_of_ten[fraction_digits];
        }
        cursor_ = static_cast<std::size_t>(p - begin);
        return true;
    }
    static bool ends_outside_runs(std::string_view text) {
        if (text.empty()) return false;
        const char last = text.back();
        return (last < '0' || last > '9') && last != '.';
    }
    // number_token() for the forms that short_number() leaves.
    [[gnu::noinline]] bool number_token_rest(Number& number);
    bool scan_string_rest(std::size_t start, bool decode);
    bool decode_escape(bool decode);
    bool hex_escape(std::uint16_t& value);
    // The first 19 significant digits of a number, and the power of ten that scales them.
    struct ScannedNumber {
        bool negative = false;
        bool is_integer = true;
        bool truncated = false;  // significant digits beyond the 19th were left out
        int significant = 0;
        std::uint64_t mantissa = 0;
        long long power = 0;  // magnitude = mantissa * 10^power, when not truncated
    };
    bool scan_number(ScannedNumber& number);

    struct ListLength {
        const void* kind = nullptr;
        std::size_t length = 0;
    };
    static std::size_t list_slot(const void* kind) {
        return (reinterpret_cast<std::uintptr_t>(kind) >> 3) % 16;
    }

    std::string_view text_;
    bool runs_end_inside_ = false;  // see short_number()
    std::size_t cursor_ = 0;
    std::size_t indent_ = 0;  // spaces after the last line break taken in one step, below 32
    int budget_ = nesting_budget;
    bool failed_ = false;
    Error error_;
    std::string scratch_;
    std::array<ListLength, 16> list_lengths_{};
};

// "invalid type: " + found + ", expected " + expecting.
std::string invalid_type(std::string_view found, std::string_view expecting);
// The {found} text of an integer: "integer `-3`".
std::string found_integer(const Number& number);
// The {found} text of a float: "floating point `1.5`".
std::string found_float(double value);
// A string as a quoted literal: quotes and backslashes escaped, controls as \t \r \n \0 or \u{..}.
std::string quoted_literal(std::string_view text);

}  // namespace sorvel::json
