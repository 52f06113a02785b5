// The JSON writer: value texts, both layouts, enumeration shapes and fields left out, byte for
// byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/json/number_text.hpp"
#include "core/tests/writer_checks.hpp"
#include "testing/documents/writer_test_types.hpp"

namespace sorvel::test {
namespace {

using json::Layout;
using json::TextWriter;
using json::write_document;

// Uses a fresh writer for the one value, so the result is the bare number text with no separator
// or bracket around it.
std::string float_text(float value) {
    TextWriter w(compact);
    w.f32(value);
    return w.take();
}

// The table pins the shortest digits that still identify the float, not its exact decimal value.
// 123456789.0F is stored as 123456792, yet eight digits are enough, so 12345679 is padded with a
// zero to 123456790.0. In 4186027.25 and 2579129.75 the last digit is a tie, and the even one is
// expected: .2 and .8. Plain notation holds from 0.000001 up to 1e12; 1e-7 and 1e13 take an
// exponent. Whole numbers in plain notation keep ".0", and zero keeps its sign.
TEST(JsonWriter, FloatTexts) {
    struct Case {
        float value;
        std::string_view text;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0F, "1.0"},
        {24.0F, "24.0"},
        {-0.0F, "-0.0"},
        {0.0F, "0.0"},
        {-1.5F, "-1.5"},
        {0.1F, "0.1"},
        {1.0F / 3.0F, "0.33333334"},
        {123456789.0F, "123456790.0"},
        {12.5F, "12.5"},
        {1234.5677F, "1234.5677"},
        {3600.0F, "3600.0"},
        {16777216.0F, "16777216.0"},
        {1e12F, "1000000000000.0"},
        {1e13F, "1e+13"},
        {1.2e13F, "1.2e+13"},
        {0.5F, "0.5"},
        {0.045F, "0.045"},
        {0.000001F, "0.000001"},
        {0.0000001F, "1e-7"},
        {9.999999e-7F, "9.999999e-7"},
        {-1.5e-7F, "-1.5e-7"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {-std::numeric_limits<float>::max(), "-3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {4186027.25F, "4186027.2"},
        // Around the limits of the exact short decimals: below a million units of 10^-k, k up
        // to 6.
        {999999.0F, "999999.0"},
        {1000000.0F, "1000000.0"},
        {99999.5F, "99999.5"},
        {999999.5F, "999999.5"},
        {0.0625F, "0.0625"},
        {-0.875F, "-0.875"},
        {0.015625F, "0.015625"},
        {0.0078125F, "0.0078125"},
        {3.000001F, "3.000001"},
        {2579129.75F, "2579129.8"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

// Floats across the whole range (every 65521st bit pattern, both signs): each text reads back as
// the same float, through the float reader, and keeps to the layout.
TEST(JsonWriter, FloatTextsReadBack) {
    // The counter has 64 bits because a 32-bit one could never exceed the bound and the loop would
    // not end. The step is odd, so the low mantissa bits vary too; a step of 65536 would leave
    // them zero throughout.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFU; bits += 65521) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Infinities and NaNs are written as null, which has neither a point nor an exponent and
        // does not read back as the same bits.
        if (!std::isfinite(value)) continue;
        const std::string text = float_text(value);
        ASSERT_LE(text.size(), json::max_f32_text) << text;
        const auto point = text.find('.');
        const auto e = text.find('e');
        ASSERT_TRUE(point != std::string::npos || e != std::string::npos) << text;
        // Without an exponent, e is npos and substr takes the whole text, so the checks below
        // serve both notations.
        const std::string_view before_e = std::string_view(text).substr(0, e);
        ASSERT_FALSE(before_e.ends_with('.')) << text;
        // A final zero in the fraction is allowed only as the single ".0" of plain notation.
        // "24.0" passes, "0.50" fails the first check, and "1.0e+13" fails the second because the
        // exponent form must be "1e+13".
        if (point != std::string::npos && before_e.ends_with('0')) {
            ASSERT_TRUE(before_e.ends_with(".0")) << text;
            ASSERT_EQ(e, std::string::npos) << text;
        }
        // The number is wrapped as the f32 member of an otherwise empty object, so this also
        // relies on the reader accepting a Kinds document with the other members absent.
        auto back = json::parse_document<Kinds>(R"({"f32":)" + text + "}");
        ASSERT_TRUE(back) << back.error();
        // Bits are compared instead of values because -0.0F == 0.0F holds, and a lost sign would
        // go unnoticed.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back->f32), std::bit_cast<std::uint32_t>(value))
            << text;
    }
}

TEST(JsonWriter, IntegerTexts) {
    TextWriter w(compact);
    w.begin_array();
    for (const std::uint64_t v : {std::uint64_t{0}, std::uint64_t{255}, ~std::uint64_t{0}}) {
        // element() comes before each array value and supplies the separator; the first call adds
        // no comma.
        w.element();
        w.integer(v);
    }
    w.element();
    // An 8-bit value must come out as digits, not as the character with that code.
    w.integer(std::uint8_t{255});
    w.element();
    // The magnitude of this minimum, 9223372036854775808, does not fit in a signed 64-bit integer,
    // so simply negating the value before printing its digits would overflow.
    w.integer(std::numeric_limits<std::int64_t>::min());
    w.element();
    w.integer(std::int64_t{-2});
    w.end_array();
    EXPECT_EQ(w.text(), "[0,255,18446744073709551615,255,-9223372036854775808,-2]");
}

TEST(JsonWriter, StringEscapes) {
    struct Case {
        std::string_view text;
        std::string_view json;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {{}, R"("")"},
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"\x01|\x0b|\x1b|\x1f|\x7f|/", "\"\\u0001|\\u000b|\\u001b|\\u001f|\x7f|/\""},
        {"\0x"sv, R"("\u0000x")"},
        {"The caf\xC3\xA9", "\"The caf\xC3\xA9\""},
        {"\xE2\x80\xA8\xE2\x80\xA9", "\"\xE2\x80\xA8\xE2\x80\xA9\""},
    };
    for (const auto& c : cases) {
        TextWriter w(compact);
        w.string(c.text);
        EXPECT_EQ(w.text(), c.json) << c.json;
    }
    // Every position of a long text, with bytes above 0x7f around the escaped one.
    for (const char special : {'"', '\\', '\x1f', '\x00'}) {
        for (std::size_t at = 0; at < 20; ++at) {
            // 0xC3 is negative where char is signed, so a signed comparison with 0x20 would
            // wrongly escape it. The run is not valid UTF-8 either: the writer is expected to copy
            // such bytes as they are.
            std::string text(20, '\xC3');
            text[at] = special;
            TextWriter w(compact);
            w.string(text);
            const std::string escape = special == '"'    ? "\\\""
                                       : special == '\\' ? "\\\\"
                                       : special == 0    ? "\\u0000"
                                                         : "\\u001f";
            EXPECT_EQ(w.text(),
                      "\"" + std::string(at, '\xC3') + escape + std::string(19 - at, '\xC3') + "\"")
                << at;
        }
    }
}

// Texts longer than one block: many small values across block ends, and one value larger than a
// block; text() and take() give the same joined bytes, and a taken writer starts afresh.
TEST(JsonWriter, TextAcrossBlocks) {
    // Even without its quotes this string exceeds max_block, so it cannot fit in one block.
    const std::string large(TextWriter::max_block + 3, 'x');
    TextWriter w(compact, 1);
    std::string expected = "[";
    w.begin_array();
    // The numbers and commas come to nearly 1.3 million bytes, with value lengths from one to six
    // digits, so block ends can fall at varied places within a value or separator.
    for (int i = 0; i < 200000; ++i) {
        w.element();
        w.integer(i);
        expected += (i > 0 ? "," : "") + std::to_string(i);
    }
    w.element();
    w.string(large);
    w.end_array();
    expected += ",\"" + large + "\"]";
    // text() must leave the content in place, since take() is expected to return the same bytes
    // right after it.
    EXPECT_EQ(w.text(), expected);
    EXPECT_EQ(w.take(), expected);
    EXPECT_EQ(w.text(), "");
    // The null has to stand alone: a leftover separator or nesting state from the taken document
    // would show up here.
    w.null();
    EXPECT_EQ(w.take(), "null");
}

// Texts of every length around the copying piece sizes, plain or with one byte to escape at each
// position.
TEST(JsonWriter, StringLengths) {
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string text;
        // The bytes within a text are all different, so a piece copied twice or to the wrong place
        // changes the result. None needs escaping: odd positions start at 'b' and even ones at
        // 0xA0, and both rise from there.
        for (std::size_t i = 0; i < size; ++i)
            text += static_cast<char>(i % 2 ? 'a' + i : 0xA0 + i);
        TextWriter plain(compact);
        plain.string(text);
        EXPECT_EQ(plain.text(), "\"" + text + "\"") << size;
        for (std::size_t at = 0; at < size; ++at) {
            for (const char special : {'"', '\x1f'}) {
                std::string marked = text;
                marked[at] = special;
                TextWriter w(compact);
                w.string(marked);
                // The one marked byte grows to two or six, so what follows it lands at a shifted
                // output position and must still be copied in full.
                EXPECT_EQ(w.text(), "\"" + text.substr(0, at) +
                                        (special == '"' ? "\\\"" : "\\u001f") +
                                        text.substr(at + 1) + "\"")
                    << size << " " << at;
            }
        }
    }
}

// Empty containers stay on one line even when indented; the line break belongs to the first
// element, not to the opening bracket.
TEST(JsonWriter, EmptyContainersInBothLayouts) {
    for (const Layout layout : {indented, compact}) {
        TextWriter object(layout);
        object.begin_object();
        object.end_object();
        EXPECT_EQ(object.text(), "{}");
        TextWriter array(layout);
        array.begin_array();
        array.end_array();
        EXPECT_EQ(array.text(), "[]");
    }
}

TEST(JsonWriter, NotFiniteFloatsAreNull) {
    Kinds kinds;
    kinds.quad = {0, 0, std::nanf(""), 1};
    kinds.f32 = -std::numeric_limits<float>::infinity();
    const std::string text = write_document(kinds, compact);
    // The comma in the searched text pins the end of the value, so null cannot be followed by
    // stray characters.
    EXPECT_NE(text.find(R"("f32":null,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("quad":[0.0,0.0,null,1.0],)"), std::string::npos) << text;
}

TEST(JsonWriter, EveryValueKindIndented) {
    Kinds kinds;
    kinds.u64 = ~std::uint64_t{0};
    kinds.i64 = -5;
    kinds.f32 = 0.25F;
    kinds.list = {"x"};
    kinds.map = {{"k", 1}};
    kinds.shape = Shape::Diamond;
    kinds.action = action::Move{3, std::nullopt};
    // Pins member order and two spaces per level, with even short number arrays broken one element
    // to a line. An unset flag is written as null here, and Move becomes an object with its name
    // as the single key.
    EXPECT_EQ(write_document(kinds, indented), R"({
  "u8": 0,
  "u32": 0,
  "u64": 18446744073709551615,
  "usize": 0,
  "i64": -5,
  "f32": 0.25,
  "rgb": [
    0,
    0,
    0
  ],
  "rgba": [
    0,
    0,
    0,
    0
  ],
  "pair": [
    0.0,
    0.0
  ],
  "quad": [
    0.0,
    0.0,
    0.0,
    0.0
  ],
  "rect": [
    0,
    0,
    0,
    0
  ],
  "list": [
    "x"
  ],
  "map": {
    "k": 1
  },
  "flag": null,
  "shape": "Diamond",
  "action": {
    "Move": {
      "steps": 3,
      "target": null
    }
  }
})");
    kinds = Kinds{};
    kinds.flag = false;
    kinds.action = action::Jump{"start"};
    // The same record in compact form, with the other two shapes of action: Jump holds its value
    // directly under its name, and Stop further down is just a string.
    EXPECT_EQ(
        write_document(kinds, compact),
        R"({"u8":0,"u32":0,"u64":0,"usize":0,"i64":0,"f32":0.0,"rgb":[0,0,0],"rgba":[0,0,0,0],)"
        R"("pair":[0.0,0.0],"quad":[0.0,0.0,0.0,0.0],"rect":[0,0,0,0],"list":[],"map":{},)"
        R"("flag":false,"shape":"Rectangle","action":{"Jump":"start"}})");
    kinds.action = action::Stop{};
    EXPECT_TRUE(write_document(kinds, indented).ends_with("\"action\": \"Stop\"\n}"));
}

TEST(JsonWriter, DeepIndentation) {
    Node node;
    // Each pass wraps the record in a new parent, giving 40 records. A record adds two levels, its
    // object and its children array, so the innermost object closes at level 78, or 156 spaces,
    // and the array around it at 77, or 154.
    for (int i = 0; i < 39; ++i) node = Node{{node}};
    const std::string text = write_document(node, indented);
    // The innermost of the 40 records has its member 79 levels deep.
    EXPECT_NE(text.find("\n" + std::string(158, ' ') + "\"children\": []\n" +
                        std::string(156, ' ') + "}\n" + std::string(154, ' ') + "]"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\n  ]\n}"));
    EXPECT_EQ(round_trip_fault(node), "");
}

// Commas and line breaks at every depth around the prepared indentation's limit.
TEST(JsonWriter, SeparatorsAtEveryDepth) {
    TextWriter w(indented);
    std::string expected = "[";
    const auto line = [](std::size_t depth) { return "\n" + std::string(2 * depth, ' '); };
    w.begin_array();
    // Every level holds a null and then a nested array, so both separators are met at each depth:
    // a bare line break before the first element and a comma with a break before the second.
    for (std::size_t depth = 1; depth < 40; ++depth) {
        w.element();
        w.null();
        w.element();
        w.begin_array();
        expected += line(depth) + "null," + line(depth) + "[";
    }
    // The innermost array is empty, so its bracket closes at once without a line break. The loop
    // below closes the other 39, each one level shallower than its elements.
    expected += "]";
    w.end_array();
    for (std::size_t depth = 39; depth >= 1; --depth) {
        w.end_array();
        expected += line(depth - 1) + "]";
    }
    EXPECT_EQ(w.text(), expected);
}

TEST(JsonWriter, MapKeysInByteOrder) {
    Kinds kinds;
    // Inserted out of order on purpose. Bytes must compare as unsigned: "B" (0x42) precedes "a", a
    // prefix precedes the longer key, and 0xC3 comes after 0x7f, where a signed comparison would
    // put it first.
    for (const char* key : {"b", "\xC3\xA9", "aa", "a", "z", "B", "\x7f"}) kinds.map[key] = 0;
    const std::string text = write_document(kinds, compact);
    EXPECT_NE(
        text.find("\"map\":{\"B\":0,\"a\":0,\"aa\":0,\"b\":0,\"z\":0,\"\x7f\":0,\"\xC3\xA9\":0}"),
        std::string::npos)
        << text;
}

// Unset or default members are left out, except always, which is written as null. What counts is
// being set, not being empty or false: an empty note and a false flag still appear. A NaN reveal
// is set, so it becomes null instead of vanishing.
TEST(JsonWriter, FieldsLeftOutOrWrittenAsNull) {
    Sparse half;
    half.reveal = 0.5F;
    Sparse nan;
    nan.reveal = std::nanf("");
    Sparse present;
    present.note = "";
    present.flag = false;
    present.inner = Inner{};
    // Changing one setting brings out the whole settings object, including seconds at its default
    // of 60.
    present.settings.on = false;
    Sparse listed;
    listed.extras = {"e"};
    listed.values = {{"mood", action::Jump{"end"}}};
    expect_texts({
        {"defaults", write_document(Sparse{}, compact), R"({"always":null})"},
        {"defaults indented", write_document(Sparse{}, indented), "{\n  \"always\": null\n}"},
        {"reveal first", write_document(half, compact), R"({"reveal":0.5,"always":null})"},
        {"reveal not a number", write_document(nan, compact), R"({"reveal":null,"always":null})"},
        {"present values", write_document(present, compact),
         R"({"note":"","always":null,"inner":{"note":null},"flag":false,)"
         R"("settings":{"on":false,"seconds":60}})"},
        {"non-empty containers", write_document(listed, indented), R"({
  "always": null,
  "extras": [
    "e"
  ],
  "values": {
    "mood": {
      "Jump": "end"
    }
  }
})"},
    });
}

TEST(JsonWriter, RoundTrips) {
    Kinds kinds;
    kinds.u8 = 255;
    kinds.u64 = ~std::uint64_t{0};
    kinds.usize = 12;
    kinds.i64 = std::numeric_limits<std::int64_t>::min();
    kinds.f32 = 4186027.25F;
    kinds.rgb = {1, 2, 3};
    // The negative zero and the smallest positive float are values that careless formatting or
    // reading would turn into plain zero.
    kinds.pair = {-0.0F, 1e-45F};
    kinds.quad = {std::numeric_limits<float>::max(), 1.0F / 3.0F, 1e13F, 0.000001F};
    kinds.rect = {0, 1, 4294967295U, 7};
    // The explicit length keeps the zero byte; built from the literal alone, the string would be
    // empty.
    kinds.list = {"", "tab\there", "quote\"", std::string("\0", 1), "caf\xC3\xA9"};
    kinds.map = {{"", -1}, {"\x01", 2}};
    kinds.flag = true;
    kinds.shape = Shape::Ellipse;
    kinds.action = action::Move{9, "there"};
    Sparse sparse;
    sparse.reveal = 0.0F;
    sparse.always = "a";
    sparse.values = {{"x", action::Jump{"\n"}}, {"y", action::Stop{}}};
    sparse.inner = Inner{"n"};
    // Zero differs from the default of 60, so it must be written; if it were dropped as an empty
    // value, reading would bring back 60.
    sparse.settings.seconds = 0;
    EXPECT_EQ(round_trip_fault(kinds), "");
    EXPECT_EQ(round_trip_fault(Kinds{}), "");
    EXPECT_EQ(round_trip_fault(sparse), "");
    EXPECT_EQ(round_trip_fault(Sparse{}), "");
    // Siblings of different depth check that an empty children list and a nested one survive side
    // by side.
    EXPECT_EQ(round_trip_fault(Node{{Node{}, Node{{Node{}}}}}), "");
}

}  // namespace
}  // namespace sorvel::test
