// The JSON text rules under every reader: whitespace, numbers, strings, literals, skipped values
// and the line and column of each error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "testing/documents/read_support.hpp"
#include "testing/documents/test_types.hpp"

namespace sorvel::test {
namespace {

using namespace std::string_view_literals;

// A byte outside space, tab, line feed and carriage return is refused wherever it stands between
// tokens, even if another standard calls it blank. Which message it draws depends on what the
// reader was waiting for at that spot.
TEST(JsonText, OnlyFourBytesAreWhitespace) {
    // Puts all four accepted bytes into every gap of a one-field record, including before the
    // opening brace and after the closing one, so a gap where whitespace is not skipped fails
    // here.
    read_ok<Sample>(" \t\n\r{ \t\n\r\"id\" \t\n\r: \t\n\r\"a\" \t\n\r} \t\n\r");
    // The form feed moves through the record one gap at a time: before the key it spoils the key,
    // after the key the colon, after the colon the value, and after the value the comma or brace.
    // Past the closing brace it is trailing text at column 11, since the record itself takes ten
    // bytes. The NUL case needs the sv suffix: built from a plain pointer, the view would stop at
    // the NUL and hold a correct document.
    const ErrorCase cases[] = {
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"\f{}", "expected value at line 1 column 1"},
        {"\v{}", "expected value at line 1 column 1"},
        {"\xC2\xA0{}", "expected value at line 1 column 1"},
        {"{\f\"id\":\"a\"}", "key must be a string at line 1 column 2"},
        {"{\"id\"\f:\"a\"}", "expected `:` at line 1 column 6"},
        {"{\"id\":\f\"a\"}", "expected value at line 1 column 7"},
        {"{\"id\":\"a\"\f}", "expected `,` or `}` at line 1 column 10"},
        {"{\"id\":\"a\"}\f", "trailing characters at line 1 column 11"},
        {"{\"id\":\"a\"}\xC2\xA0", "trailing characters at line 1 column 11"},
        {"{\"id\":\"a\"}\xEF\xBB\xBF", "trailing characters at line 1 column 11"},
        {"{\"id\":\"a\"}\0"sv, "trailing characters at line 1 column 11"},
    };
    expect_errors<Sample>(cases);
}

// A column is the number of bytes of the current line up to and including the one reported, so
// empty input fails at column 0. Only a line feed starts a new line, and it sets the column back
// to 0.
TEST(JsonText, LinesCountLineFeedsAndColumnsCountBytes) {
    // In the last case the accented letter takes two bytes, columns 8 and 9, so the exclamation
    // mark is at column 12; counting characters would give 11. In the duplicate case two spaces
    // and the four bytes of the quoted key make column 6, which shows that a repeated key is
    // reported at its closing quote, before its value is read.
    const ErrorCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\n", "EOF while parsing a value at line 2 column 0"},
        {" \n \n", "EOF while parsing a value at line 3 column 0"},
        {"{\n", "EOF while parsing an object at line 2 column 0"},
        {"{\n}", "missing field `id` at line 2 column 1"},
        {"{\"id\":\n!", "expected value at line 2 column 1"},
        // A carriage return is an ordinary byte of its line.
        {"{\r!", "key must be a string at line 1 column 3"},
        {"{\r\n\"id\"\r\n:\r\n5}",
         "invalid type: integer `5`, expected a string at line 4 column 1"},
        // The position right after a taken line feed is column 0 of the next line.
        {"{\"id\":\"a\nb\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
        {"{\n  \"id\": \"a\",\n  \"id\": \"b\"\n}", "duplicate field `id` at line 3 column 6"},
        {"{\"id\":\"\xC3\xA9\",!", "key must be a string at line 1 column 12"},
    };
    expect_errors<Sample>(cases);
}

// Pairs a document with the whole record it must produce, not just the member it names.
struct KindsCase {
    std::string_view text;
    Kinds value;
};

// A default Kinds with one member set.
template <class M>
Kinds kinds_with(M Kinds::*member, M value) {
    // M is deduced from both parameters, so the value must have exactly the member's type. A bare
    // 0 for an 8-bit member would deduce int and fail to compile, which is why the callers spell
    // out the type.
    Kinds kinds;
    kinds.*member = value;
    return kinds;
}

TEST(JsonText, IntegersAreReadInTheirRanges) {
    // Covers both ends of the ranges. The lowest signed value comes from numeric_limits because
    // 9223372036854775808 without its minus sign does not fit a signed 64-bit literal.
    const KindsCase cases[] = {
        {R"({"u8":0})", kinds_with(&Kinds::u8, std::uint8_t{0})},
        {R"({"u8":255})", kinds_with(&Kinds::u8, std::uint8_t{255})},
        {R"({"u32":4294967295})", kinds_with(&Kinds::u32, std::uint32_t{4294967295U})},
        {R"({"u64":18446744073709551615})",
         kinds_with(&Kinds::u64, std::uint64_t{18446744073709551615U})},
        {R"({"usize":18446744073709551615})",
         kinds_with(&Kinds::usize, std::uint64_t{18446744073709551615U})},
        {R"({"i64":-9223372036854775808})",
         kinds_with(&Kinds::i64, std::numeric_limits<std::int64_t>::min())},
        {R"({"i64":9223372036854775807})",
         kinds_with(&Kinds::i64, std::int64_t{9223372036854775807})},
        {R"({"i64":-1})", kinds_with(&Kinds::i64, std::int64_t{-1})},
        {R"({"i64":0})", kinds_with(&Kinds::i64, std::int64_t{0})},
    };
    // Comparing whole records also catches a number stored in the wrong member, since the members
    // not named must keep their defaults.
    for (const KindsCase& c : cases) EXPECT_EQ(read_ok<Kinds>(c.text), c.value) << c.text;
}

// The class of a number is settled by its text before the field's type is considered. Without a
// point or exponent it is an integer from -9223372036854775808 to 18446744073709551615; everything
// else is a float. An integer that does not fit the field is an invalid value, while a float is an
// invalid type even when it is whole, as 1e0 is.
TEST(JsonText, IntegerRangeAndClassErrors) {
    // Errors point at the last byte of the number: in the first case six bytes precede 256, so its
    // final digit is column 9. Minus zero counts as a float because an integer cannot keep the
    // sign of zero. One past the largest unsigned value, 18446744073709551616, also turns into a
    // float, so its message changes from invalid value to invalid type and shows the rounded
    // number.
    const ErrorCase cases[] = {
        {R"({"u8":256})", "invalid value: integer `256`, expected u8 at line 1 column 9"},
        {R"({"u8":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 8"},
        {R"({"u8":-0})", "invalid type: floating point `-0.0`, expected u8 at line 1 column 8"},
        {R"({"u32":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 17"},
        {R"({"u32":0.5})", "invalid type: floating point `0.5`, expected u32 at line 1 column 10"},
        {R"({"u64":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 9"},
        {R"({"u64":-9223372036854775808})",
         "invalid value: integer `-9223372036854775808`, expected u64 at line 1 column 27"},
        {R"({"usize":18446744073709551616})",
         "invalid type: floating point `1.8446744073709552e+19`, expected usize at line 1 column "
         "29"},
        {R"({"usize":-5})", "invalid value: integer `-5`, expected usize at line 1 column 11"},
        {R"({"usize":1.5})",
         "invalid type: floating point `1.5`, expected usize at line 1 column 12"},
        {R"({"i64":9223372036854775808})",
         "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 26"},
        {R"({"i64":18446744073709551615})",
         "invalid value: integer `18446744073709551615`, expected i64 at line 1 column 27"},
        // Beyond the magnitude of a signed integer a negative number is a float.
        {R"({"i64":-9223372036854775809})",
         "invalid type: floating point `-9.223372036854776e+18`, expected i64 at line 1 column "
         "27"},
        {R"({"i64":-0})", "invalid type: floating point `-0.0`, expected i64 at line 1 column 9"},
        {R"({"i64":1e0})", "invalid type: floating point `1.0`, expected i64 at line 1 column 10"},
    };
    expect_errors<Kinds>(cases);
}

// Syntax errors come before any check against the field's type, so 1.e5 is an invalid number here
// and not a float given to an integer field.
TEST(JsonText, NumberSyntaxErrors) {
    // A text that breaks off inside a number is reported as an unfinished value at its last byte.
    // The final group shows where a number stops: 0x10 is a complete 0 followed by a stray x at
    // column 8, and 1.5.3 is a complete 1.5, refused for its type at column 9 before the second
    // point matters.
    const ErrorCase cases[] = {
        // A leading zero and a point without a digit: at the byte looked at.
        {R"({"u8":01})", "invalid number at line 1 column 8"},
        {R"({"u8":00})", "invalid number at line 1 column 8"},
        {R"({"u8":-01})", "invalid number at line 1 column 9"},
        {R"({"u8":1.})", "invalid number at line 1 column 9"},
        {R"({"u8":1.e5})", "invalid number at line 1 column 9"},
        {R"({"u8":1.)", "EOF while parsing a value at line 1 column 8"},
        // After a minus sign or in an exponent: after the wrong byte, which is taken.
        {R"({"u8":-})", "invalid number at line 1 column 8"},
        {R"({"u8":-a})", "invalid number at line 1 column 8"},
        {R"({"u8":- 1})", "invalid number at line 1 column 8"},
        {R"({"u8":-Infinity})", "invalid number at line 1 column 8"},
        {R"({"u8":-)", "EOF while parsing a value at line 1 column 7"},
        {R"({"u8":1e})", "invalid number at line 1 column 9"},
        {R"({"u8":1e+})", "invalid number at line 1 column 10"},
        {R"({"u8":1e+-1})", "invalid number at line 1 column 10"},
        {R"({"u8":1e)", "EOF while parsing a value at line 1 column 8"},
        {R"({"u8":1E-)", "EOF while parsing a value at line 1 column 9"},
        // What cannot begin a number cannot begin a value.
        {R"({"u8":.5})", "expected value at line 1 column 7"},
        {R"({"u8":+1})", "expected value at line 1 column 7"},
        {R"({"u8":NaN})", "expected value at line 1 column 7"},
        {R"({"f32":Infinity})", "expected value at line 1 column 8"},
        // A number ends at the first byte that cannot continue it.
        {R"({"u8":1 2})", "expected `,` or `}` at line 1 column 9"},
        {R"({"u8":0x10})", "expected `,` or `}` at line 1 column 8"},
        {R"({"u8":1.5.3})", "invalid type: floating point `1.5`, expected u8 at line 1 column 9"},
    };
    expect_errors<Kinds>(cases);
}

// A number too large for a 64-bit float is an error of its own, raised while the number is read.
// It therefore wins over a type mismatch, as in the 8-bit field that would refuse a float anyway.
TEST(JsonText, NumbersBeyondTheFloatRange) {
    // The exponent of twenty nines does not fit a 64-bit integer itself, so it must not wrap round
    // to a small one. 1.7976931348623159e308 lies more than half a step above the largest finite
    // value, 1.7976931348623157e308, and so rounds to infinity.
    const ErrorCase cases[] = {
        {R"({"f32":1e400})", "number out of range at line 1 column 12"},
        {R"({"f32":-1e400})", "number out of range at line 1 column 13"},
        {R"({"f32":1e99999999999999999999})", "number out of range at line 1 column 29"},
        {R"({"f32":1.7976931348623159e308})", "number out of range at line 1 column 29"},
        {R"({"u8":1e400})", "number out of range at line 1 column 11"},
        {R"({"list":[1e400]})", "number out of range at line 1 column 14"},
    };
    expect_errors<Kinds>(cases);
    // The same order holds for a field that wants a string: the range error comes out, not the
    // type error.
    EXPECT_EQ(error_of<Sample>(R"({"id":1e400})"), "number out of range at line 1 column 11");
    // An integer without point or exponent can overflow too. Seven bytes before the number, the 1
    // and its 400 zeros put the last digit at column 408.
    const std::string long_integer = R"({"f32":1)" + std::string(400, '0') + "}";
    EXPECT_EQ(error_of<Kinds>(long_integer), "number out of range at line 1 column 408");
}

// Underflow is not an error, unlike overflow: a number too small for a 64-bit float becomes zero
// and keeps its sign. Narrowing to 32 bits does not fail either, so 1e39 gives infinity, while
// 1e400 is refused before narrowing.
TEST(JsonText, TinyNumbersBecomeZeroAndF32Narrows) {
    struct F32Case {
        std::string_view text;
        float value;
        bool negative;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A zero mantissa stays zero whatever its exponent. The decimal just above 1 + 2^-24 would
    // become 1 + 2^-23 if converted to 32 bits in one step. The integer 1152921573326323713 is
    // 2^60 + 2^36 + 1, just over halfway between the 32-bit neighbours 2^60 and 2^60 + 2^37, so it
    // rounds up. A 64-bit float would drop the final 1 and leave a tie that goes down to 2^60.
    const F32Case cases[] = {
        {R"({"f32":1e-400})", 0.0F, false},
        {R"({"f32":-1e-400})", -0.0F, true},
        {R"({"f32":1e-99999999999999999999})", 0.0F, false},
        {R"({"f32":0e99999999999999999999})", 0.0F, false},
        {R"({"f32":-0e400})", -0.0F, true},
        {R"({"f32":-0})", -0.0F, true},
        {R"({"f32":1e-50})", 0.0F, false},
        {R"({"f32":1e300})", inf, false},
        {R"({"f32":-1e300})", -inf, true},
        {R"({"f32":1e39})", inf, false},
        {R"({"f32":3.4028234663852886e38})", std::numeric_limits<float>::max(), false},
        {R"({"f32":1.5})", 1.5F, false},
        {R"({"f32":25e-1})", 2.5F, false},
        {R"({"f32":1E+2})", 100.0F, false},
        // A 64-bit float is narrowed: the decimal first rounds to 1 + 2^-24, a tie between two
        // 32-bit floats that goes to the even one.
        {R"({"f32":1.000000059604644775390625000000001})", 1.0F, false},
        // Integers are converted directly, not through a 64-bit float.
        {R"({"f32":16777217})", 16777216.0F, false},
        {R"({"f32":1152921573326323713})", 1152921642045800448.0F, false},
        {R"({"f32":-1152921573326323713})", -1152921642045800448.0F, true},
        {R"({"f32":18446744073709551615})", 18446744073709551616.0F, false},
    };
    for (const F32Case& c : cases) {
        const float value = read_ok<Kinds>(c.text).f32;
        EXPECT_EQ(value, c.value) << c.text;
        // Negative and positive zero compare equal, so the check above cannot see a lost sign;
        // signbit can.
        EXPECT_EQ(std::signbit(value), c.negative) << c.text;
    }
    // An integer field makes the rounded number visible in the message. The smallest positive
    // 64-bit float is about 4.94e-324, so 2e-324 is below half of it and becomes zero, while
    // 3e-324 is above half and is shown as 5e-324.
    const ErrorCase underflow[] = {
        {R"({"u8":1e-400})", "invalid type: floating point `0.0`, expected u8 at line 1 column 12"},
        {R"({"u8":-1e-400})",
         "invalid type: floating point `-0.0`, expected u8 at line 1 column 13"},
        {R"({"u8":2e-324})", "invalid type: floating point `0.0`, expected u8 at line 1 column 12"},
        {R"({"u8":3e-324})",
         "invalid type: floating point `5e-324`, expected u8 at line 1 column 12"},
        {R"({"u8":1e-310})",
         "invalid type: floating point `1e-310`, expected u8 at line 1 column 12"},
    };
    expect_errors<Kinds>(underflow);
}

// A 32-bit unsigned field refuses every float, so its error message exposes how the reader prints
// the number it parsed.
TEST(JsonText, FloatsInMessagesUseTheShortestRoundTripText) {
    struct FloatText {
        std::string_view number;
        std::string_view shown;
    };
    // Plain decimal notation is used from 0.00001 up to but not including 1e16, with .0 added to
    // whole numbers; outside that span an exponent is written, with a plus sign when positive. The
    // text follows the value and not the input, so 123e-2 is shown as 1.23. Integers beyond 64
    // bits, such as 1 with twenty zeros, take the same path because they are read as floats.
    const FloatText cases[] = {
        {"1.0", "1.0"},
        {"1e2", "100.0"},
        {"1.5", "1.5"},
        {"-1.5", "-1.5"},
        {"0.1", "0.1"},
        {"123.456", "123.456"},
        {"123e-2", "1.23"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"1e15", "1000000000000000.0"},
        {"9999999999999998.0", "9999999999999998.0"},
        {"1e16", "1e+16"},
        {"1.5e16", "1.5e+16"},
        {"-1e20", "-1e+20"},
        {"100000000000000000000", "1e+20"},
        {"12345678901234567890123", "1.2345678901234568e+22"},
        {"0.00001", "0.00001"},
        {"1e-5", "0.00001"},
        {"0.000015", "0.000015"},
        {"0.0000099", "9.9e-6"},
        {"2.5e-7", "2.5e-7"},
        {"-2.5e-7", "-2.5e-7"},
        {"1.7976931348623157e308", "1.7976931348623157e+308"},
        {"5e-324", "5e-324"},
        {"0.0", "0.0"},
        {"0e5", "0.0"},
        {"-0", "-0.0"},
        {"-0.0", "-0.0"},
    };
    for (const FloatText& c : cases) {
        const std::string text = R"({"u32":)" + std::string(c.number) + "}";
        // The number ends right before the closing brace, so the expected column is the text's
        // length less one: 1.0 makes an eleven-byte document and an error at column 10.
        EXPECT_EQ(error_of<Kinds>(text), "invalid type: floating point `" + std::string(c.shown) +
                                             "`, expected u32 at line 1 column " +
                                             std::to_string(text.size() - 1));
    }
}

// Reads the JSON string whose text between the quotes is `body` as One::only.
std::string only_of(std::string_view body) {
    // The body is pasted in without escaping, so it must already be valid inside JSON quotes: a
    // caller who wants a quote in the result has to pass a backslash and a quote.
    return read_ok<One>(R"({"only":")" + std::string(body) + "\"}").only;
}

TEST(JsonText, StringEscapesAreDecoded) {
    struct Decoded {
        std::string_view body;
        std::string_view text;
    };
    // A surrogate pair joins into one character: D83D and DE00 give 0x10000 + 0x3D * 0x400 + 0x200
    // = 0x1F600, four bytes of UTF-8. The pairs after it reach both ends of that range, U+10000
    // and U+10FFFF, and D7FF and E000 are the neighbours of the surrogates that stand alone. The
    // literals ending in \xAC are split before the digits because a C++ hex escape would otherwise
    // swallow them.
    const Decoded cases[] = {
        {R"(\"\\\/\b\f\n\r\t)", "\"\\/\b\f\n\r\t"},
        {R"(\u0041\u00e9\u00E9\u20AC)", "A\xC3\xA9\xC3\xA9\xE2\x82\xAC"},
        {R"(a\u0000b)", "a\0b"sv},
        {R"(\uD83D\uDE00)", "\xF0\x9F\x98\x80"},
        {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
        {R"(\uD800\uDC00)", "\xF0\x90\x80\x80"},
        {R"(\uDBFF\uDFFF)", "\xF4\x8F\xBF\xBF"},
        {R"(\uD7FF\uE000\uFFFF)", "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
        {"\xC3\xA9\xF0\x9F\x98\x80\x7F", "\xC3\xA9\xF0\x9F\x98\x80\x7F"},
        {"abcdefghijklmnop\xC3\xA9qrstuvwxyz\xE2\x82\xAC"
         "0123456789",
         "abcdefghijklmnop\xC3\xA9qrstuvwxyz\xE2\x82\xAC"
         "0123456789"},
        {R"(abcdefghijklmnop\nqrstuvwxyz)", "abcdefghijklmnop\nqrstuvwxyz"},
    };
    for (const Decoded& c : cases) EXPECT_EQ(only_of(c.body), c.text) << c.body;
}

TEST(JsonText, StringErrors) {
    const ErrorCase cases[] = {
        // Raw control bytes, positioned after the byte.
        {"{\"only\":\"a\tb\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"},
        {"{\"only\":\"\0\"}"sv,
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 10"},
        {"{\"only\":\"\x1F\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 10"},
        {"{\"only\":\"abcdefghijklmnop\x01\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 26"},
        {"{\"only\":\"\\n\x01\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 12"},
        // Unknown escapes, positioned after the escape; bad hex digits after all four.
        {R"({"only":"\q"})", "invalid escape at line 1 column 11"},
        {R"({"only":"\U0041"})", "invalid escape at line 1 column 11"},
        {R"({"only":"\'"})", "invalid escape at line 1 column 11"},
        {R"({"only":"\x41"})", "invalid escape at line 1 column 11"},
        {R"({"only":"\u00G1"})", "invalid escape at line 1 column 15"},
        {R"({"only":"\u 041"})", "invalid escape at line 1 column 15"},
        {R"({"only":"\u12"})", "invalid escape at line 1 column 15"},
        // The end of the text inside a string or an escape.
        {R"({"only":")", "EOF while parsing a string at line 1 column 9"},
        {R"({"only":"ab)", "EOF while parsing a string at line 1 column 11"},
        {R"({"only":"a\)", "EOF while parsing a string at line 1 column 11"},
        {R"({"only":"\u00)", "EOF while parsing a string at line 1 column 13"},
        {R"({"only":"\uD83D)", "EOF while parsing a string at line 1 column 15"},
        {R"({"only":"\uD83D\)", "EOF while parsing a string at line 1 column 16"},
        {R"({"only":"\uD83D\u)", "EOF while parsing a string at line 1 column 17"},
        {R"({"only":"\uD83D\uDE)", "EOF while parsing a string at line 1 column 19"},
        // Surrogates: a high one must be followed at once by an escaped low one.
        {R"({"only":"\uD800"})", "unexpected end of hex escape at line 1 column 16"},
        {R"({"only":"\uD800x"})", "unexpected end of hex escape at line 1 column 16"},
        {R"({"only":"\uD800\n"})", "unexpected end of hex escape at line 1 column 17"},
        {R"({"only":"\uD800\\"})", "unexpected end of hex escape at line 1 column 17"},
        {R"({"only":"\uDC00"})", "lone leading surrogate in hex escape at line 1 column 15"},
        {R"({"only":"\uDFFF"})", "lone leading surrogate in hex escape at line 1 column 15"},
        {R"({"only":"\uD800\u0041"})", "lone leading surrogate in hex escape at line 1 column 21"},
        {R"({"only":"\uD800\uD800"})", "lone leading surrogate in hex escape at line 1 column 21"},
        {R"({"only":"\uDBFF\uE000"})", "lone leading surrogate in hex escape at line 1 column 21"},
        {R"({"only":"\uD800\u00G0"})", "invalid escape at line 1 column 21"},
    };
    expect_errors<One>(cases);
}

// The string rules hold in each place a string can stand. A string meant for an integer field is
// read to its end before its type is refused, so a fault inside it is reported in place of the
// type mismatch.
TEST(JsonText, StringErrorsWhereverAStringIsRead) {
    const ErrorCase cases[] = {
        // A record's key.
        {R"({"ab)", "EOF while parsing a string at line 1 column 4"},
        {R"({"a\qb":1})", "invalid escape at line 1 column 5"},
        {"{\"a\tb\":1}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 4"},
        // A map's key.
        {R"({"map":{"ab)", "EOF while parsing a string at line 1 column 11"},
        {R"({"map":{"a\q":1}})", "invalid escape at line 1 column 12"},
        // A variant name in both forms.
        {R"({"shape":"Ell)", "EOF while parsing a string at line 1 column 13"},
        {R"({"shape":"\q"})", "invalid escape at line 1 column 12"},
        {R"({"shape":{"Ell)", "EOF while parsing a string at line 1 column 14"},
        {R"({"shape":{"\uDC00":null}})",
         "lone leading surrogate in hex escape at line 1 column 17"},
        // A list element, a refused string, a skipped key.
        {R"({"list":["a\q"]})", "invalid escape at line 1 column 13"},
        {R"({"u8":"ab)", "EOF while parsing a string at line 1 column 9"},
        {R"({"u8":"\uD800"})", "unexpected end of hex escape at line 1 column 14"},
        {R"({"x":{"ab)", "EOF while parsing a string at line 1 column 9"},
        {R"({"x":{"a\q":1}})", "invalid escape at line 1 column 10"},
    };
    expect_errors<Kinds>(cases);
}

// The column counts the good bytes and then the longest start of a sequence that could still have
// been completed. E2 82 28 gives 9 + 2 = 11, because E2 82 is a valid beginning, but E0 80 AF
// gives 10, because 80 may not follow E0.
TEST(JsonText, InvalidUtf8InStrings) {
    struct Bytes {
        std::string_view bytes;  // inside the string of One::only, which starts at offset 9
        std::size_t column;      // after the maximal ill-formed subsequence
    };
    const Bytes cases[] = {
        {"\xC0\xAF", 10},              // overlong
        {"\xC1\xBF", 10},              // overlong
        {"\xE0\x80\xAF", 10},          // overlong
        {"\xE0\x9F\xBF", 10},          // overlong
        {"\xF0\x80\x80\x80", 10},      // overlong
        {"\xF0\x8F\xBF\xBF", 10},      // overlong
        {"\xED\xA0\x80", 10},          // an encoded surrogate
        {"\xED\xBF\xBF", 10},          // an encoded surrogate
        {"\xF4\x90\x80\x80", 10},      // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 10},      // never a lead byte
        {"\xFE", 10},                  // never a lead byte
        {"\xFF", 10},                  // never a lead byte
        {"\x80", 10},                  // a continuation byte alone
        {"\xBF", 10},                  // a continuation byte alone
        {"\xC3", 10},                  // truncated by the closing quote
        {"\xE2\x82", 11},              // truncated by the closing quote
        {"\xF0\x9F\x98", 12},          // truncated by the closing quote
        {"\xC3\x28", 10},              // bad continuation
        {"\xE2\x28\xA1", 10},          // bad continuation
        {"\xE2\x82\x28", 11},          // bad continuation
        {"\xF0\x28\x8C\xBC", 10},      // bad continuation
        {"\xF0\x9F\x98\x28", 12},      // bad continuation
        {"abcdefghijkl\xFF", 22},      // after plain text
        {"\\n\xFF", 12},               // after an escape
        {"\\n\xE2\x82\x28", 13},       // after an escape
        {"\xC3\xA9\xE2\x82\x28", 13},  // after a good sequence
    };
    for (const Bytes& c : cases) {
        // The closing quote directly follows the bytes, so a sequence cut short meets a quote
        // where a continuation byte should be.
        const std::string text = R"({"only":")" + std::string(c.bytes) + "\"}";
        EXPECT_EQ(error_of<One>(text),
                  "invalid UTF-8 in string at line 1 column " + std::to_string(c.column))
            << text;
    }
    // Keys, skipped strings and refused strings are checked too.
    EXPECT_EQ(error_of<One>("{\"\xFF\":1}"), "invalid UTF-8 in string at line 1 column 3");
    // No field is called x, so this string is skipped, yet its bytes are still checked. Escaped
    // lone surrogates, by contrast, are let through in skipped values.
    EXPECT_EQ(error_of<One>("{\"x\":\"\xFF\"}"), "invalid UTF-8 in string at line 1 column 7");
    EXPECT_EQ(error_of<One>("{\"x\":{\"\xFF\":1}}"), "invalid UTF-8 in string at line 1 column 8");
    EXPECT_EQ(error_of<Kinds>("{\"u8\":\"\xFF\"}"), "invalid UTF-8 in string at line 1 column 8");
}

// Keys are compared as decoded bytes, in full length and with case. An escaped quote or NUL makes
// a different key, which is skipped like any unknown one; a comparison that stopped at the NUL
// would report a duplicate in the third read.
TEST(JsonText, KeysAreMatchedAfterDecoding) {
    EXPECT_EQ(read_ok<One>(R"({"\u006fnly":"x"})").only, "x");
    EXPECT_EQ(read_ok<One>(R"({"on\"ly":"x","only":"y"})").only, "y");
    EXPECT_EQ(read_ok<One>(R"({"only\u0000":"x","only":"y"})").only, "y");
    // The escaped and the plain spelling are the same key, so the second one is a duplicate,
    // reported at its closing quote in column 23. A key that differs only in case is not an error
    // itself; the missing field shows up at the closing brace.
    const ErrorCase cases[] = {
        {R"({"\u006Fnly":"x","only":"y"})", "duplicate field `only` at line 1 column 23"},
        {R"({"Only":"x"})", "missing field `only` at line 1 column 12"},
        // A key is decoded even when no field has its name.
        {R"({"\uDC00":1})", "lone leading surrogate in hex escape at line 1 column 8"},
        {R"({"\uD800":1})", "unexpected end of hex escape at line 1 column 9"},
    };
    expect_errors<One>(cases);
}

TEST(JsonText, RefusedStringsAreShownAsQuotedLiterals) {
    struct Literal {
        std::string_view body;
        std::string_view shown;
    };
    const Literal cases[] = {
        {R"(a\"b)", R"("a\"b")"},
        {R"(\\)", R"("\\")"},
        {R"(\t\r\n)", R"("\t\r\n")"},
        {R"(\u0000)", R"("\0")"},
        {R"(\u0001\u001f\u007f\b\f)", R"("\u{1}\u{1f}\u{7f}\u{8}\u{c}")"},
        {R"(\u0085\u009F)", R"("\u{85}\u{9f}")"},
        {"\xC3\xA9\xF0\x9F\x98\x80'/", "\"\xC3\xA9\xF0\x9F\x98\x80'/\""},
        {R"(\u00e9)", "\"\xC3\xA9\""},
        {"", R"("")"},
    };
    for (const Literal& c : cases) {
        const std::string text = R"({"u8":")" + std::string(c.body) + "\"}";
        // The refusal is placed at the string's closing quote, the last byte before the brace.
        EXPECT_EQ(error_of<Kinds>(text), "invalid type: string " + std::string(c.shown) +
                                             ", expected u8 at line 1 column " +
                                             std::to_string(text.size() - 1));
    }
}

TEST(JsonText, Literals) {
    EXPECT_EQ(read_ok<Kinds>(R"({"flag":true})").flag, true);
    EXPECT_EQ(read_ok<Kinds>(R"({"flag":false})").flag, false);
    // A null is accepted for this field and leaves it without a value, which is distinct from
    // false.
    EXPECT_EQ(read_ok<Kinds>(R"({"flag":null})").flag, std::nullopt);
    // A wrong byte inside a literal is reported at that byte: eight bytes come before the value,
    // so in tru} the brace is column 12. A literal ends with its last letter whatever follows, so
    // truex is a complete true and then a stray x at column 13.
    const ErrorCase cases[] = {
        {R"({"flag":tru})", "expected ident at line 1 column 12"},
        {R"({"flag":trUe})", "expected ident at line 1 column 11"},
        {R"({"flag":fals})", "expected ident at line 1 column 13"},
        {R"({"flag":nulL})", "expected ident at line 1 column 12"},
        {R"({"flag":nx})", "expected ident at line 1 column 10"},
        {R"({"flag":tr)", "EOF while parsing a value at line 1 column 10"},
        {R"({"flag":fa)", "EOF while parsing a value at line 1 column 10"},
        {R"({"flag":nul)", "EOF while parsing a value at line 1 column 11"},
        {R"({"flag":True})", "expected value at line 1 column 9"},
        {R"({"flag":truex})", "expected `,` or `}` at line 1 column 13"},
        {R"({"flag":5})", "invalid type: integer `5`, expected a boolean at line 1 column 9"},
        {R"({"flag":"true"})",
         "invalid type: string \"true\", expected a boolean at line 1 column 14"},
        // A refused literal is read whole first.
        {R"({"u8":true})", "invalid type: boolean `true`, expected u8 at line 1 column 10"},
        {R"({"u8":false})", "invalid type: boolean `false`, expected u8 at line 1 column 11"},
        {R"({"u8":null})", "invalid type: null, expected u8 at line 1 column 10"},
        {R"({"u8":nulx})", "expected ident at line 1 column 10"},
        {R"({"u8":t)", "EOF while parsing a value at line 1 column 7"},
        {R"({"u8":fals)", "EOF while parsing a value at line 1 column 10"},
        {R"({"shape":{"Ellipse":nul}})", "expected ident at line 1 column 24"},
        {R"({"shape":{"Ellipse":nul)", "EOF while parsing a value at line 1 column 23"},
    };
    expect_errors<Kinds>(cases);
}

TEST(JsonText, SkippedValuesAreWellFormedButNotConverted) {
    // None of these is turned into a value, so numbers beyond the float range and lone surrogate
    // escapes pass, though both are errors in a field that is read. Keys may repeat inside a
    // skipped object, and the nested id must not be taken for the record's own.
    const std::string_view accepted[] = {
        "null",
        "true",
        "false",
        "0",
        "-0",
        "-1.5e-3",
        "1e400",
        "-1e400",
        "123456789012345678901234567890",
        R"("")",
        R"("\u0000\uDC00\uD800\"\\\/\b\f\n\r\t")",
        R"("\uD800\n")",
        "[]",
        "{}",
        R"([1,"a",null,[{}],{"a":[true]}])",
        R"( { "a" : [ 1 , 2 ] , "a" : { } } )",
        R"({"id":5})",
    };
    for (const std::string_view value : accepted) {
        // The real field follows the skipped value, so it is found only if skipping stops exactly
        // at the value's end.
        const std::string text = R"({"x":)" + std::string(value) + R"(,"id":"a"})";
        EXPECT_EQ(read_ok<Sample>(text).id, "a") << text;
    }
    // An unknown name may occur repeatedly, before and after the known field; the duplicate rule
    // applies to fields of the record.
    read_ok<Sample>(R"({"x":1,"x":2,"id":"a","x":3})");
    // A comma before a closing brace gives a different message by level: in a skipped object the
    // brace is seen as a key that is not a string, whereas the record itself reports a trailing
    // comma. At the end of the text the message names what was open: after [1 it is the list, but
    // after [1, it is the value that had to follow.
    const ErrorCase cases[] = {
        {R"({"x":[1,]})", "expected value at line 1 column 9"},
        {R"({"x":{"a":1,}})", "key must be a string at line 1 column 13"},
        {R"({"x":[1 2]})", "expected `,` or `]` at line 1 column 9"},
        {R"({"x":[1}})", "expected `,` or `]` at line 1 column 8"},
        {R"({"x":{"a":1 "b":2}})", "expected `,` or `}` at line 1 column 13"},
        {R"({"x":{"a":1]})", "expected `,` or `}` at line 1 column 12"},
        {R"({"x":{1:2}})", "key must be a string at line 1 column 7"},
        {R"({"x":{]})", "key must be a string at line 1 column 7"},
        {R"({"x":{"a" 1}})", "expected `:` at line 1 column 11"},
        {R"({"x":{"a"}})", "expected `:` at line 1 column 10"},
        {R"({"x":]})", "expected value at line 1 column 6"},
        {R"({"x":})", "expected value at line 1 column 6"},
        {R"({"x":[}})", "expected value at line 1 column 7"},
        {R"({"x":+1})", "expected value at line 1 column 6"},
        {R"({"x":[)", "EOF while parsing a list at line 1 column 6"},
        {R"({"x":[1)", "EOF while parsing a list at line 1 column 7"},
        {R"({"x":[1,)", "EOF while parsing a value at line 1 column 8"},
        {R"({"x":{)", "EOF while parsing an object at line 1 column 6"},
        {R"({"x":{"a")", "EOF while parsing an object at line 1 column 9"},
        {R"({"x":{"a":)", "EOF while parsing a value at line 1 column 10"},
        {R"({"x":{"a":1)", "EOF while parsing an object at line 1 column 11"},
        {R"({"x":{"a":1,)", "EOF while parsing an object at line 1 column 12"},
        {R"({"x":)", "EOF while parsing a value at line 1 column 5"},
        {R"({"x")", "EOF while parsing an object at line 1 column 4"},
        {R"({"x":-)", "EOF while parsing a value at line 1 column 6"},
        {R"({"x":1.)", "EOF while parsing a value at line 1 column 7"},
        {R"({"x":1e)", "EOF while parsing a value at line 1 column 7"},
        {R"({"x":nul)", "EOF while parsing a value at line 1 column 8"},
        {R"({"x":01})", "invalid number at line 1 column 7"},
        {R"({"x":-a})", "invalid number at line 1 column 7"},
        {R"({"x":1.a})", "invalid number at line 1 column 8"},
        {R"({"x":1e+a})", "invalid number at line 1 column 9"},
        {R"({"x":tru})", "expected ident at line 1 column 9"},
        {R"({"x":"\q"})", "invalid escape at line 1 column 8"},
        {R"({"x":"\u12G4"})", "invalid escape at line 1 column 12"},
        {"{\"x\":\"\t\"}",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"},
        {R"({"x":"ab)", "EOF while parsing a string at line 1 column 8"},
        {R"({"x":"\u00)", "EOF while parsing a string at line 1 column 10"},
        // After the skipped value the record's own rules apply again.
        {R"({"x":[1]])", "expected `,` or `}` at line 1 column 9"},
        {R"({"x":{"a":1},})", "trailing comma at line 1 column 14"},
    };
    expect_errors<Sample>(cases);
}

TEST(JsonText, SkippedValuesNestToAnyDepth) {
    // Each step opens an array and an object, so the value nests 200000 containers deep. Skipping
    // must not use call stack in proportion to the depth, or inputs like this could exhaust it.
    constexpr std::size_t depth = 100000;
    std::string open;
    std::string close;
    for (std::size_t i = 0; i < depth; ++i) {
        open += R"([{"a":)";
        close += "}]";
    }
    EXPECT_EQ(read_ok<Sample>(R"({"x":)" + open + "1" + close + R"(,"id":"a"})").id, "a");
    // The innermost container still open is an object, so the message names an object.
    const std::string unclosed = R"({"x":)" + open + "1";
    EXPECT_EQ(error_of<Sample>(unclosed),
              "EOF while parsing an object at line 1 column " + std::to_string(unclosed.size()));
    const std::string arrays = R"({"x":)" + std::string(depth, '[');
    // The arrays are balanced here, so skipping succeeds and the record fails only at its closing
    // brace. Five bytes of prefix, 200000 brackets and the brace make column 200006.
    EXPECT_EQ(error_of<Sample>(arrays + std::string(depth, ']') + "}"),
              "missing field `id` at line 1 column " + std::to_string(5 + 2 * depth + 1));
    EXPECT_EQ(error_of<Sample>(arrays),
              "EOF while parsing a list at line 1 column " + std::to_string(arrays.size()));
    // One closing bracket leaves 99999 arrays open, so the text still ends inside a list, one
    // column later. This fails if the depth count is lost after the first close.
    EXPECT_EQ(error_of<Sample>(arrays + "]"),
              "EOF while parsing a list at line 1 column " + std::to_string(arrays.size() + 1));
}

}  // namespace
}  // namespace sorvel::test
