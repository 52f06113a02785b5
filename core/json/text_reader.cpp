// The JSON text rules: strings, numbers, literals, skipping, refusing, separators and positions.
#include "core/json/text_reader.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>
#include <type_traits>

#include "core/json/kernels.hpp"
#include "core/json/number_text.hpp"
#include "core/text/utf8.hpp"

namespace sorvel::json {
namespace {

// The end-of-input messages depend on what was being read when the text ran out, not just on where
// it ended. A text that stops inside a number, a literal or before an awaited value gets
// eof_value, while one that stops between array elements or object members gets the message of
// that container.
constexpr std::string_view eof_value = "EOF while parsing a value";
constexpr std::string_view eof_string = "EOF while parsing a string";
constexpr std::string_view eof_list = "EOF while parsing a list";
constexpr std::string_view eof_object = "EOF while parsing an object";

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for any other byte, so a caller has
// to test the sign before using the result as a digit.
int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

using text::append_utf8;
using text::utf8_sequence;

}  // namespace

// Whitespace is exactly space, tab, line feed and carriage return.
int TextReader::peek_after_whitespace() {
    // The cursor moves past the blanks even when nothing follows them, so a later error at the end
    // of the text is placed at its full length. The byte is returned as an unsigned value: one of
    // 0x80 and above comes back as 128 to 255 whatever the signedness of char.
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    const std::size_t i = kernels::blank_run_end(data, cursor_, size);
    cursor_ = i;
    return i < size ? static_cast<unsigned char>(data[i]) : end_of_text;
}

// For an offending byte that is still at the cursor: the offset counts that byte as if it had been
// taken. With the cursor at 2 the offset is 3; at the end of a 5-byte text it is held at 5 instead
// of 6.
bool TextReader::fail_at_byte(std::string_view message) {
    failed_ = true;
    error_ = Error{std::string(message), std::min(cursor_ + 1, text_.size()), true};
    return false;
}

// For errors noticed after the offending bytes were taken, where the cursor already counts them. A
// bad byte at index 2 gives offset 3 here once it is taken, the same as fail_at_byte() gives
// before it is taken.
bool TextReader::fail_at_cursor(std::string_view message) {
    failed_ = true;
    error_ = Error{std::string(message), cursor_, true};
    return false;
}

// For errors about meaning rather than syntax, such as a duplicate or missing field. The offset
// stays open until close_after_error() or take_error() fills it in from the cursor.
bool TextReader::fail_unpositioned(std::string message) {
    failed_ = true;
    error_ = Error{std::move(message), 0, false};
    return false;
}

// Gives an unpositioned error from inside a container its place: the closing bracket is tried
// first, and the offset is wherever that attempt leaves the cursor. An error that already has a
// position is left alone, so in nested containers the innermost one to get here decides. The
// result is false in every case, so a caller can return it directly.
bool TextReader::close_after_error(char open) {
    if (error_.positioned) return false;
    // The attempt to close can itself fail and overwrite error_, so the body's error is set aside
    // and put back afterwards. The outcome of closing matters only through the cursor.
    Error body_error = std::move(error_);
    (void)(open == '[' ? close_array() : close_object());
    error_ = std::move(body_error);
    error_.offset = cursor_;
    error_.positioned = true;
    return false;
}

// Moves the error out, so it can be taken once. An error that no enclosing container has
// positioned gets the current cursor.
Error TextReader::take_error() {
    if (!error_.positioned) {
        error_.offset = cursor_;
        error_.positioned = true;
    }
    return std::move(error_);
}

// Must be called with the cursor on the opening quote, which is stepped over unchecked. A string
// without escapes is returned as a view into the input and nothing is copied; one with an escape
// is decoded into scratch_, so its view holds only until scratch_ is next changed. A caller that
// keeps the text has to copy it before reading another string.
bool TextReader::string_token(std::string_view& out) {
    ++cursor_;  // the opening quote
    const std::size_t start = cursor_;
    const char* data = text_.data();
    const std::size_t size = text_.size();
    std::size_t i = start;
    for (;;) {
        i = kernels::plain_run_end<true>(data, i, size);
        if (i == size) {
            cursor_ = size;
            return fail_at_cursor(eof_string);
        }
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
            cursor_ = i + 1;
            out = text_.substr(start, i - start);
            return true;
        }
        if (c == '\\') break;
        if (c < 0x20) {
            cursor_ = i + 1;
            return fail_at_cursor(
                "control character (\\u0000-\\u001F) found while parsing a string");
        }
        // Only bytes of 0x80 and above get this far. A positive length is a whole valid sequence
        // to step over; a negative one tells how many bytes the error position should count.
        const int length =
            utf8_sequence(reinterpret_cast<const unsigned char*>(data + i), size - i);
        if (length < 0) {
            cursor_ = i + static_cast<std::size_t>(-length);
            return fail_at_cursor("invalid UTF-8 in string");
        }
        i += static_cast<std::size_t>(length);
    }
    // The first backslash ends the view approach. The text before it has already been checked, so
    // it is copied as it stands, and scan_string_rest() goes on from the backslash itself.
    scratch_.assign(data + start, i - start);
    cursor_ = i;
    if (!scan_string_rest(i, true)) return false;
    out = scratch_;
    return true;
}

// Reads the string from `start` (inside it) to its closing quote. With `decode`, appends the
// decoded text to the scratch buffer and checks surrogate pairs; without, only checks the text.
bool TextReader::scan_string_rest(std::size_t start, bool decode) {
    const char* data = text_.data();
    const std::size_t size = text_.size();
    std::size_t i = start;
    for (;;) {
        const std::size_t plain_end = kernels::plain_run_end<true>(data, i, size);
        // Runs between escapes are appended whole. This text is still only known to be free of
        // quotes, backslashes, control bytes and bytes of 0x80 and above, which are handled one at
        // a time below.
        if (decode) scratch_.append(data + i, plain_end - i);
        i = plain_end;
        if (i == size) {
            cursor_ = size;
            return fail_at_cursor(eof_string);
        }
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '"') {
            cursor_ = i + 1;
            return true;
        }
        if (c == '\\') {
            // decode_escape() works on cursor_ while this loop works on i, so the position is
            // handed over before the call and taken back after it.
            cursor_ = i + 1;
            if (!decode_escape(decode)) return false;
            i = cursor_;
            continue;
        }
        if (c < 0x20) {
            cursor_ = i + 1;
            return fail_at_cursor(
                "control character (\\u0000-\\u001F) found while parsing a string");
        }
        const int length =
            utf8_sequence(reinterpret_cast<const unsigned char*>(data + i), size - i);
        if (length < 0) {
            cursor_ = i + static_cast<std::size_t>(-length);
            return fail_at_cursor("invalid UTF-8 in string");
        }
        if (decode) scratch_.append(data + i, static_cast<std::size_t>(length));
        i += static_cast<std::size_t>(length);
    }
}

bool TextReader::hex_escape(std::uint16_t& out) {
    if (text_.size() - cursor_ < 4) {
        cursor_ = text_.size();
        return fail_at_cursor(eof_string);
    }
    unsigned value = 0;
    bool valid = true;
    for (int k = 0; k < 4; ++k) {
        const int digit = hex_value(static_cast<unsigned char>(text_[cursor_ + k]));
        valid = valid && digit >= 0;
        // A bad digit is -1 and counts as 0 here, which keeps the sum well defined; `valid`
        // already remembers the failure.
        value = value * 16 + static_cast<unsigned>(std::max(digit, 0));
    }
    cursor_ += 4;
    if (!valid) return fail_at_cursor("invalid escape");
    out = static_cast<std::uint16_t>(value);
    return true;
}

// The escape whose backslash was just taken. Without `decode`, a \u escape needs only its digits.
bool TextReader::decode_escape(bool decode) {
    if (cursor_ == text_.size()) return fail_at_cursor(eof_string);
    const char c = text_[cursor_++];
    char plain = 0;
    switch (c) {
        case '"':
            plain = '"';
            break;
        case '\\':
            plain = '\\';
            break;
        case '/':
            plain = '/';
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u':
            break;
        default:
            return fail_at_cursor("invalid escape");
    }
    if (c != 'u') {
        if (decode) scratch_.push_back(plain);
        return true;
    }
    std::uint16_t high = 0;
    if (!hex_escape(high)) return false;
    // Without decoding, surrogates are not paired up, so a skipped string may hold a lone
    // surrogate escape that string_token() would refuse.
    if (!decode) return true;
    // A low surrogate cannot come first. Values outside the surrogate range are complete code
    // points and are appended directly below; only a high surrogate goes on to need a second
    // escape.
    if (high >= 0xDC00 && high <= 0xDFFF) {
        return fail_at_cursor("lone leading surrogate in hex escape");
    }
    if (high < 0xD800 || high > 0xDBFF) {
        append_utf8(scratch_, high);
        return true;
    }
    for (const char expected : {'\\', 'u'}) {
        if (cursor_ == text_.size()) return fail_at_cursor(eof_string);
        if (text_[cursor_++] != expected) {
            return fail_at_cursor("unexpected end of hex escape");
        }
    }
    std::uint16_t low = 0;
    if (!hex_escape(low)) return false;
    // The two halves carry ten bits each above 0x10000. For D83D and DE00 that is 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (low < 0xDC00 || low > 0xDFFF) {
        return fail_at_cursor("lone leading surrogate in hex escape");
    }
    append_utf8(scratch_,
                0x10000 + ((static_cast<std::uint32_t>(high) - 0xD800) << 10) + (low - 0xDC00));
    return true;
}

// Takes the bytes of a number by the JSON syntax, gathering its first 19 significant digits.
bool TextReader::scan_number(ScannedNumber& n) {
    // Works on the pointer p and stores it in cursor_ only on failure or once the syntax is
    // accepted. The caller passes a fresh ScannedNumber, since the digits, the power and the flags
    // build on what it already holds.
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + cursor_;
    auto digit_at = [end](const char* q) {
        return q < end && static_cast<unsigned char>(*q - '0') < 10;
    };
    auto stop_at_cursor = [&](std::string_view message) {
        cursor_ = static_cast<std::size_t>(p - begin);
        return this->fail_at_cursor(message);
    };
    auto stop_at_byte = [&](std::string_view message) {
        cursor_ = static_cast<std::size_t>(p - begin);
        return this->fail_at_byte(message);
    };
    if (p < end && *p == '-') {
        n.negative = true;
        ++p;
    }
    if (p == end) return stop_at_cursor(eof_value);
    const char* const integer = p;
    const char first = *p++;
    if (first == '0') {
        // JSON allows no leading zeros: 0, 0.5 and 0e1 pass, but 01 is refused at the 1.
        if (digit_at(p)) return stop_at_byte("invalid number");
    } else if (static_cast<unsigned char>(first - '1') < 9) {
        while (digit_at(p)) ++p;
    } else {
        return stop_at_cursor("invalid number");
    }
    const char* const integer_end = p;
    const char* fraction = p;
    if (p < end && *p == '.') {
        n.is_integer = false;
        fraction = ++p;
        // A point needs at least one digit after it, so "1." ends in one of two errors depending
        // on whether the text stops there or goes on with something else.
        if (!digit_at(p)) return stop_at_byte(p == end ? eof_value : "invalid number");
        while (digit_at(p)) ++p;
    }
    const char* const fraction_end = p;
    if (p < end && (*p == 'e' || *p == 'E')) {
        n.is_integer = false;
        ++p;
        const bool exponent_negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end) return stop_at_cursor(eof_value);
        // The byte is taken first because stop_at_cursor() counts only taken bytes, whereas
        // stop_at_byte() adds the offending one itself.
        if (!digit_at(p)) {
            ++p;
            return stop_at_cursor("invalid number");
        }
        long long exponent = 0;
        // The exponent is capped at 1,000,000,000 on every step, so however many digits it has,
        // the multiplication cannot overflow.
        for (; digit_at(p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
        n.power = exponent_negative ? -exponent : exponent;
    }
    cursor_ = static_cast<std::size_t>(p - begin);
    // The significant digits: leading zeros dropped, at most 19 kept, the rest only scale.
    auto gather = [&n](const char* from, const char* to, bool in_fraction) {
        // Keeps the value equal to mantissa * 10^power. For 0.00125e3 the power starts at 3; the
        // two zeros after the point lower it to 1, and the digits 1, 2 and 5 lower it to -2 while
        // the mantissa becomes 125, giving 1.25.
        for (; from < to; ++from) {
            const auto digit = static_cast<unsigned>(*from - '0');
            if (n.significant == 0 && digit == 0) {
                n.power -= in_fraction;
            } else if (n.significant < 19) {
                n.mantissa = n.mantissa * 10 + digit;
                ++n.significant;
                n.power -= in_fraction;
            } else {
                // Nineteen digits always fit 64 bits, so further ones are dropped. A dropped
                // integer digit raises the power by one to keep the scale; a dropped fraction
                // digit changes nothing. The flag is set even when the dropped digit is 0.
                n.truncated = true;
                n.power += !in_fraction;
            }
        }
    };
    gather(integer, integer_end, false);
    gather(fraction, fraction_end, true);
    return true;
}

// Picks the narrowest kind that holds the value: unsigned for integers without a sign, signed for
// negative ones in range, and floating for everything else, including integers too large for 64
// bits.
bool TextReader::number_token_rest(Number& number) {
    const std::size_t start = cursor_;
    ScannedNumber scanned;
    if (!scan_number(scanned)) return false;
    if (scanned.is_integer && scanned.truncated) {
        // Twenty digits may still fit 64 bits.
        const std::string_view digits =
            text_.substr(start, cursor_ - start).substr(scanned.negative ? 1 : 0);
        // The mantissa is reread from all the digits, without the sign. For 18446744073709551615
        // this succeeds and clears the truncation; one more and from_chars reports overflow, so
        // the number continues as a floating one.
        const auto [end, errc] =
            std::from_chars(digits.data(), digits.data() + digits.size(), scanned.mantissa);
        scanned.truncated = errc != std::errc{} || end != digits.data() + digits.size();
    }
    if (scanned.is_integer && !scanned.truncated) {
        constexpr std::uint64_t min_magnitude = std::uint64_t{1} << 63;
        if (!scanned.negative) {
            number.kind = NumberKind::unsigned_integer;
            number.unsigned_value = scanned.mantissa;
            return true;
        }
        // The lower bound sends -0 on to the floating path, where it keeps its sign as -0.0. The
        // upper bound lets in 9223372036854775808, the magnitude of the smallest 64-bit integer,
        // which is why the negation is done in unsigned arithmetic.
        if (scanned.mantissa >= 1 && scanned.mantissa <= min_magnitude) {
            number.kind = NumberKind::signed_integer;
            number.signed_value = static_cast<std::int64_t>(0 - scanned.mantissa);
            return true;
        }
    }
    number.kind = NumberKind::floating;
    // Exact when the digits and the power of ten are both exact doubles: one correctly rounded
    // multiplication or division.

    if (!scanned.truncated && scanned.mantissa <= (std::uint64_t{1} << 53) &&
        scanned.power >= -22 && scanned.power <= 22) {
        const auto mantissa = static_cast<double>(scanned.mantissa);
        const double magnitude = scanned.power < 0
                                     ? mantissa / detail::exact_powers_of_ten[-scanned.power]
                                     : mantissa * detail::exact_powers_of_ten[scanned.power];
        number.float_value = scanned.negative ? -magnitude : magnitude;
        return true;
    }
    // The slow path converts the original text, sign included, because the mantissa may have lost
    // digits.
    const std::string_view token = text_.substr(start, cursor_ - start);
    const auto [end, errc] =
        std::from_chars(token.data(), token.data() + token.size(), number.float_value);
    (void)end;
    // from_chars gives the same error for values too large and too small. For 1e400 the sum below
    // is 400 + 1 - 1 = 400, so the number is refused; for 1e-400 it is -400, and the result
    // becomes a zero that keeps the sign.
    if (errc == std::errc::result_out_of_range) {
        // The decimal exponent of the leading significant digit tells overflow from underflow.
        if (scanned.power + scanned.significant - 1 >= 0) {
            return fail_at_cursor("number out of range");
        }
        number.float_value = scanned.negative ? -0.0 : 0.0;
    }
    return true;
}

// A quick attempt at a whole array of `count` short numbers, with the cursor on its opening
// bracket. False means only that the row does not fit this narrow form: the cursor is back where
// it was and the array has to be read the general way. Elements of `out` may already have been
// overwritten by then.
template <class V>
bool TextReader::short_number_row(V* out, std::size_t count) {
    if (budget_ <= 1) return false;
    const std::size_t start = cursor_;
    ++cursor_;
    for (std::size_t i = 0; i < count; ++i) {
        Number number;
        if (cursor_ == text_.size() || !short_number(number)) break;
        if constexpr (std::is_same_v<V, float>) {
            out[i] = number.kind == NumberKind::floating
                         ? static_cast<float>(number.float_value)
                         : static_cast<float>(number.unsigned_value);
        } else {
            // A value that does not fit the element type, such as 256 for a std::uint8_t, ends the
            // attempt instead of being narrowed.
            if (number.kind != NumberKind::unsigned_integer ||
                number.unsigned_value > std::numeric_limits<V>::max())
                break;
            out[i] = static_cast<V>(number.unsigned_value);
        }
        // A short number is never the text's last byte, so the byte after it exists.
        const char* const after = text_.data() + cursor_;
        // The last number must be followed directly by the closing bracket. A blank before it, or
        // an extra element, sends the row back to the general path.
        if (i + 1 == count) {
            if (*after != ']') break;
            ++cursor_;
            return true;
        }
        // At least two bytes must remain, the comma and the one after it, since after[1] is read
        // next. A single space after the comma is stepped over here.
        if (*after != ',' || text_.size() - cursor_ < 2) break;
        cursor_ += after[1] == ' ' ? 2 : 1;
    }
    cursor_ = start;
    return false;
}
// The template's body is in this source file, so these are the element types other files can link
// against; another one needs its own line here.
template bool TextReader::short_number_row(float*, std::size_t);
template bool TextReader::short_number_row(std::uint8_t*, std::size_t);
template bool TextReader::short_number_row(std::uint32_t*, std::size_t);

// Compares the rest of a literal byte by byte to find out which error applies: "nu" at the end of
// the text is an end-of-input error, while "nux" is refused just after the x. It returns true if
// the whole rest matches after all.
bool TextReader::literal_mismatch(std::string_view rest) {
    for (const char expected : rest) {
        if (cursor_ == text_.size()) return fail_at_cursor(eof_value);
        if (text_[cursor_++] != expected) return fail_at_cursor("expected ident");
    }
    return true;
}

// Checks the syntax of one value of any kind and steps over it without keeping anything. Nesting
// is held in a string, one byte per open container, instead of in recursive calls, so deep input
// does not use up the call stack. For {"a":[1,2]} the frames go {, {[, {, empty, and the last step
// returns.
bool TextReader::skip_value() {
    std::string frames;  // the open containers, innermost last
    for (;;) {
        const int c = peek();
        bool opened = false;
        switch (c) {
            case end_of_text:
                return fail_at_byte(eof_value);
            case 'n':
                take();
                if (!literal_rest("ull")) return false;
                break;
            case 't':
                take();
                if (!literal_rest("rue")) return false;
                break;
            case 'f':
                take();
                if (!literal_rest("alse")) return false;
                break;
            case '"':
                take();
                if (!scan_string_rest(cursor_, false)) return false;
                break;
            case '[':
            case '{':
                take();
                frames.push_back(static_cast<char>(c));
                opened = true;
                break;
            default:
                if (c == '-' || is_digit(c)) {
                    // Only the syntax of a number is checked: 1e999 is skipped without complaint,
                    // though number_token_rest() would refuse it as out of range.
                    ScannedNumber ignored;
                    if (!scan_number(ignored)) return false;
                    break;
                }
                return fail_at_byte("expected value");
        }
        // After a value (or an opening bracket): close every container that ends here, then find
        // where the next value starts.
        bool accept_comma = !opened;
        for (;;) {
            if (frames.empty()) return true;
            const char frame = frames.back();
            const int next = peek();
            if (next == end_of_text) {
                return fail_at_byte(frame == '[' ? eof_list : eof_object);
            }
            // After the comma the next round demands a value or a key, so a trailing comma is
            // caught there: [1,] fails with "expected value" and {"a":1,} with "key must be a
            // string".
            if (accept_comma && next == ',') {
                take();
                break;
            }
            if ((frame == '[' && next == ']') || (frame == '{' && next == '}')) {
                take();
                frames.pop_back();
                // The container just closed is itself a complete value in the one around it, so a
                // comma or another closing bracket may follow.
                accept_comma = true;
                continue;
            }
            if (accept_comma) {
                return fail_at_byte(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
            }
            break;
        }
        // There is an open container here, as the loop above returns when none is left. In an
        // object the key and its colon are taken now, which leaves the outer loop at the start of
        // a value in both kinds of container.
        if (frames.back() == '{') {
            const int quote = peek();
            if (quote == end_of_text) return fail_at_byte(eof_object);
            if (quote != '"') return fail_at_byte("key must be a string");
            take();
            if (!scan_string_rest(cursor_, false)) return false;
            if (!colon()) return false;
        }
    }
}

// Reports a value of the wrong type, and returns false in every case. Scalars are read in full so
// that the message can quote them, as in "invalid type: boolean `true`, expected struct X"; if the
// value is itself malformed, that error is reported instead.
bool TextReader::refuse(std::string_view expecting) {
    const int c = peek();
    std::string found;
    switch (c) {
        case end_of_text:
            return fail_at_byte(eof_value);
        case 'n':
            take();
            if (!literal_rest("ull")) return false;
            found = "null";
            break;
        case 't':
            take();
            if (!literal_rest("rue")) return false;
            found = "boolean `true`";
            break;
        case 'f':
            take();
            if (!literal_rest("alse")) return false;
            found = "boolean `false`";
            break;
        case '"': {
            std::string_view text;
            if (!string_token(text)) return false;
            found = "string " + quoted_literal(text);
            break;
        }
        case '[':
            // A container is named but not entered, so the error is placed before its bracket
            // rather than after the value as with scalars.
            found = "sequence";
            break;
        case '{':
            found = "map";
            break;
        default: {
            if (c != '-' && !is_digit(c)) return fail_at_byte("expected value");
            Number number;
            if (!number_token(number)) return false;
            found = number.kind == NumberKind::floating ? found_float(number.float_value)
                                                        : found_integer(number);
        }
    }
    return fail_at_cursor(invalid_type(found, expecting));
}

// Reports without looking for a colon, so it may be called only once the next byte is known not to
// be one.
bool TextReader::colon_missing() {
    const int c = peek();
    return fail_at_byte(c == end_of_text ? eof_object : "expected `:`");
}

bool TextReader::close_array_rest() {
    const int c = peek();
    if (c == ']') {
        take();
        return true;
    }
    // The reader of the elements wanted no more, so a comma is an error either way; the byte after
    // it picks the message. With two elements expected, [1,2,] has a trailing comma and [1,2,3]
    // trailing characters.
    if (c == ',') {
        take();
        return fail_at_byte(peek() == ']' ? "trailing comma" : "trailing characters");
    }
    return fail_at_byte(c == end_of_text ? eof_list : "trailing characters");
}

bool TextReader::close_object_rest() {
    const int c = peek();
    if (c == '}') {
        take();
        return true;
    }
    // Unlike in close_array_rest(), the comma is not taken and what follows it is not examined.
    if (c == ',') return fail_at_byte("trailing comma");
    return fail_at_byte(c == end_of_text ? eof_object : "trailing characters");
}

// False means either that the object has ended or that an error was recorded, so the caller must
// check failed() after its loop, as Record::read_object() does. The closing brace is left for the
// code that closes the object; on true the cursor is on the quote of the next key.
bool TextReader::next_member_rest(bool first) {
    int c = peek();
    if (c == '}') return false;
    if (c == end_of_text) return fail_at_byte(eof_object);
    if (!first) {
        if (c != ',') return fail_at_byte("expected `,` or `}`");
        take();
        c = peek();
        if (c == '}') return fail_at_byte("trailing comma");
        if (c == end_of_text) return fail_at_byte(eof_value);
    }
    if (c != '"') return fail_at_byte("key must be a string");
    return true;
}

// Follows the same convention as next_member_rest(): false for the end or for an error, with the
// closing bracket left in place. On true a value is still only expected, and its own reader
// refuses whatever else stands there.
bool TextReader::next_element_rest(bool first) {
    const int c = peek();
    if (c == end_of_text) return fail_at_byte(eof_list);
    if (c == ']') return false;
    if (first) return true;
    if (c != ',') return fail_at_byte("expected `,` or `]`");
    take();
    const int next = peek();
    if (next == ']') return fail_at_byte("trailing comma");
    if (next == end_of_text) return fail_at_byte(eof_value);
    return true;
}

std::string invalid_type(std::string_view found, std::string_view expecting) {
    std::string text = "invalid type: ";
    text += found;
    text += ", expected ";
    text += expecting;
    return text;
}

// Expects an integer kind: anything not marked signed is printed from unsigned_value, so refuse()
// sends floating numbers to found_float() instead.
std::string found_integer(const Number& number) {
    const std::string digits = number.kind == NumberKind::signed_integer
                                   ? std::to_string(number.signed_value)
                                   : std::to_string(number.unsigned_value);
    return "integer `" + digits + "`";
}

std::string found_float(double value) {
    return "floating point `" + message_float_text(value) + "`";
}

}  // namespace sorvel::json
