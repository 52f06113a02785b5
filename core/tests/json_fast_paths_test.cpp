// The reader's fast paths (expected keys compared in place, short numbers read in one
// pass, indentation skipped in wide steps) take only texts with room after them: each case is
// read with and without that room and must give the same value or the same error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/documents/read_support.hpp"
#include "testing/documents/test_types.hpp"

namespace sorvel::test {
namespace {

// The value read, or the error, as text that two readings can be compared by.
template <class T, class Show>
std::string outcome(std::string_view text, Show show) {
    auto result = json::parse_document<T>(text);
    return result ? show(*result) : "error: " + result.error();
}

std::string show_kinds(const Kinds& k) {
    char f32[64];
    std::snprintf(f32, sizeof f32, "%a%s", static_cast<double>(k.f32),
                  std::signbit(k.f32) ? " (negative)" : "");
    return "u8 " + std::to_string(k.u8) + " u32 " + std::to_string(k.u32) + " i64 " +
           std::to_string(k.i64) + " f32 " + f32;
}

// Every number text below as each numeric field, followed by no room and by enough room for
// the fast path (its errors lie at or before the number, so their columns agree).
TEST(JsonFastPaths, NumbersReadAlikeWithAndWithoutRoomAfterThem) {
    const std::string_view numbers[] = {
        "0",
        "7",
        "255",
        "256",
        "1234567",
        "12345678",
        "99999999",
        "4294967295",
        "4294967296",
        "123456789012",
        "0.5",
        "0.125",
        "18.5",
        "320.0",
        "1.0000001",
        "0.12345678",
        "1234567.1234567",
        "1.5",
        "01",
        "00",
        "1.",
        "1.e5",
        "1e5",
        "1.5E3",
        "1.5e",
        "-1",
        "-0",
        "0.0",
        "-0.5",
        "1.5.3",
        "9.99999999999999999999",
        "12345678901234567890123",
        "0.1234567e1",
        "3.4028235e38",
        "7.0000005",
        "16777217",
        "16777216.5",
        "2.5x",
    };
    for (const std::string_view field : {"u8", "u32", "i64", "f32"}) {
        for (const std::string_view number : numbers) {
            const std::string text = "{\"" + std::string(field) + "\":" + std::string(number);
            const std::string expected = outcome<Kinds>(text + "}", show_kinds);
            for (std::size_t room = 1; room <= 40; ++room) {
                EXPECT_EQ(outcome<Kinds>(text + std::string(room, ' ') + "}", show_kinds), expected)
                    << text << " with room " << room;
            }
        }
    }
}

// The error text with its column moved `room` bytes on, for the errors that lie after the room
// (those the closing bracket positions).
std::string moved_on(const std::string& error, std::size_t room) {
    const std::size_t at = error.rfind("column ");
    if (at == std::string::npos) return error;
    return error.substr(0, at + 7) + std::to_string(std::stoul(error.substr(at + 7)) + room);
}

// A document that ends in a digit or '.' is read without the unchecked digit runs. Each number
// that the end of the text does not cut short, alone and ending a truncated object, reads as it
// does with a space after it, although the bytes after the text (not part of it) are digits.
TEST(JsonFastPaths, NumbersAtTheEndOfTheTextReadAlike) {
    const std::string_view numbers[] = {"0",
                                        "7",
                                        "255",
                                        "0.125",
                                        "320.0",
                                        "01",
                                        "-3",
                                        "1e5",
                                        "0.35",
                                        "2.5.1",
                                        "1.0",
                                        "2e0",
                                        "99999999999999999999"};
    const auto show_float = [](float value) {
        char text[64];
        std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
        return std::string(text);
    };
    const auto ending_in_digits = [](const std::string& backing, std::size_t size) {
        return std::string_view(backing.data(), size);
    };
    for (const std::string_view number : numbers) {
        const std::string alone(number);
        const std::string backing = alone + "123";
        const std::string expected = outcome<float>(alone + " ", show_float);
        const std::string actual =
            outcome<float>(ending_in_digits(backing, alone.size()), show_float);
        EXPECT_TRUE(actual == expected || moved_on(actual, 1) == expected)
            << alone << ": " << actual << " / " << expected;

        const std::string truncated = "{\"f32\":" + alone;
        const std::string truncated_backing = truncated + "123";
        const std::string expected_in_object = outcome<Kinds>(truncated + " ", show_kinds);
        const std::string actual_in_object =
            outcome<Kinds>(ending_in_digits(truncated_backing, truncated.size()), show_kinds);
        EXPECT_TRUE(actual_in_object == expected_in_object ||
                    moved_on(actual_in_object, 1) == expected_in_object)
            << truncated << ": " << actual_in_object << " / " << expected_in_object;
    }
}

std::string show_arrays(const Kinds& k) {
    std::string text;
    const auto add = [&text](double value) {
        char number[64];
        std::snprintf(number, sizeof number, " %a", value);
        text += number;
    };
    for (const auto value : k.rgb) add(value);
    for (const auto value : k.rgba) add(value);
    for (const auto value : k.pair) add(value);
    for (const auto value : k.quad) add(value);
    for (const auto value : k.rect) add(value);
    return text;
}

// An error without its position, for texts whose bytes lie at other columns.
std::string without_position(const std::string& outcome) {
    return outcome.substr(0, outcome.rfind(" at line "));
}

// Arrays of numbers written as the writers write them, `[1, 2]` and `[1,2]`, are read in one
// step; any other array takes the general steps. Each array, with every element in turn replaced
// by one of the numbers below and with one element too few or too many, reads as its twin
// `[1 ,2]` (general steps, every element at the same column) does: the same value or error.
TEST(JsonFastPaths, NumberArraysReadAlikeInTheWritersFormAndOtherwise) {
    const std::string_view numbers[] = {
        "0",         "7",     "255", "256",        "0.125",      "1.5",
        "-1",        "1e5",   "01",  "4294967295", "4294967296", "16777217",
        "7.0000005", "320.0", "1.",  "\"1\"",      "null",       "[1]"};
    const std::pair<std::string_view, std::size_t> fields[] = {
        {"rgb", 3}, {"rgba", 4}, {"pair", 2}, {"quad", 4}, {"rect", 4}};
    const auto joined = [](const std::vector<std::string>& elements, std::string_view between) {
        std::string text = "[";
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) text += between;
            text += elements[i];
        }
        return text + "]";
    };
    for (const auto& [field, length] : fields) {
        std::vector<std::vector<std::string>> arrays;
        for (std::size_t at = 0; at < length; ++at) {
            for (const std::string_view number : numbers) {
                std::vector<std::string> elements(length, "1");
                elements[at] = number;
                arrays.push_back(elements);
            }
        }
        arrays.emplace_back(length - 1, "2");
        arrays.emplace_back(length + 1, "2");
        for (const auto& elements : arrays) {
            const std::string key = "{\"" + std::string(field) + "\":";
            const std::string twin =
                outcome<Kinds>(key + joined(elements, " ,") + "}", show_arrays);
            const std::string spaced = key + joined(elements, ", ") + "}";
            EXPECT_EQ(outcome<Kinds>(spaced, show_arrays), twin) << spaced;
            const std::string compact = key + joined(elements, ",") + "}";
            EXPECT_EQ(without_position(outcome<Kinds>(compact, show_arrays)),
                      without_position(twin))
                << compact;
        }
    }
}

// An array cut short after its bracket or a separator, with the text ending there (in memory of
// exactly its size, so that a read past its end is caught by the address checks), reads as its
// twin `[1 ,` does.
TEST(JsonFastPaths, NumberArraysCutShortAtTheEndOfTheText) {
    for (const std::string_view cut :
         {"[", "[1,", "[1, ", "[1, 2,", "[1,2, ", "[1, 2", "[1, 2.5"}) {
        for (const std::string_view field : {"rgb", "pair", "rect"}) {
            const std::string text = "{\"" + std::string(field) + "\":" + std::string(cut);
            const auto exact = std::make_unique<char[]>(text.size());
            std::memcpy(exact.get(), text.data(), text.size());
            std::string twin = text;
            if (const std::size_t comma = twin.find(", "); comma != std::string::npos)
                twin.replace(comma, 2, " ,");
            EXPECT_EQ(outcome<Kinds>(std::string_view(exact.get(), text.size()), show_arrays),
                      outcome<Kinds>(twin, show_arrays))
                << text;
        }
    }
}

std::string show_one(const One& one) {
    return "only " + one.only;
}

// Keys that equal the expected name, begin or end like it, hold escapes, or are too long to be
// compared in place.
TEST(JsonFastPaths, KeysMatchAlikeWithAndWithoutRoomAfterThem) {
    const std::string_view documents[] = {
        R"({"only":"x")",
        R"({"onl":"x")",
        R"({"onlyy":"x")",
        R"({"Only":"x")",
        R"({"\u006fnly":"x")",
        R"({"only":"x","only":"y")",
        R"({"only":"x","\u006fnly":"y")",
        R"({"on\"ly":"x","only":"y")",
        R"({"only\u0000":"x","only":"y")",
        R"({"a key far longer than thirty-two bytes":1,"only":"y")",
        R"({"only")",
        R"({"only" : "x")",
        "{\"only\":\"x\",\n      \"other\":[1,\n  2]",
        "{\n\t\r \"only\":\"x\"",
    };
    for (const std::string_view document : documents) {
        const std::string text(document);
        const std::string expected = outcome<One>(text + "}", show_one);
        for (std::size_t room = 1; room <= 40; ++room) {
            const std::string actual = outcome<One>(text + std::string(room, ' ') + "}", show_one);
            EXPECT_TRUE(actual == expected || actual == moved_on(expected, room))
                << text << " with room " << room << ": " << actual << " / " << expected;
        }
    }
}

// String values of every length around the sixteen bytes read inline, ending in a quote or
// holding an escape, a control byte or a byte of 0x80 and above at each place.
TEST(JsonFastPaths, StringsReadAlikeWithAndWithoutRoomAfterThem) {
    std::vector<std::string> strings;
    for (std::size_t length = 0; length <= 20; ++length) {
        strings.push_back(std::string(length, 'a'));
        for (const std::string_view odd : {"\\\"", "\\u00e9", "\x01", "\xc3\xa9", "\xff", "\\q"}) {
            for (std::size_t at = 0; at <= length; at += 4) {
                std::string text(length, 'a');
                strings.push_back(text.insert(at, odd));
            }
        }
    }
    for (const std::string& string : strings) {
        const std::string text = "{\"only\":\"" + string + "\"";
        const std::string expected = outcome<One>(text + "}", show_one);
        for (const std::size_t room : {1, 8, 16, 17, 40}) {
            const std::string actual = outcome<One>(text + std::string(room, ' ') + "}", show_one);
            EXPECT_TRUE(actual == expected || actual == moved_on(expected, room))
                << text << " with room " << room << ": " << actual << " / " << expected;
        }
    }
}

// Whitespace runs of every length up to two wide steps, of each whitespace byte, and runs broken
// by a byte that is not whitespace.
TEST(JsonFastPaths, WhitespaceRunsOfEveryLength) {
    for (std::size_t length = 0; length <= 70; ++length) {
        for (const char blank : {' ', '\n', '\t', '\r'}) {
            const std::string run(length, blank);
            EXPECT_EQ(
                read_ok<One>("{" + run + "\"only\"" + run + ":" + run + "\"x\"" + run + "}").only,
                "x")
                << length;
            const std::string broken = "{\"only\":\"x\"," + run + "\x0b" + run + "}";
            EXPECT_EQ(error_of<One>(broken).substr(0, 24), "key must be a string at ") << length;
        }
    }
}

// Lines indented as the line before and otherwise, one byte more or less, and a guessed
// indentation followed by other whitespace, each with and without room after it.
TEST(JsonFastPaths, IndentationGuessedFromTheLineBefore) {
    for (std::size_t a = 0; a <= 34; ++a) {
        for (std::size_t b = 0; b <= 34; ++b) {
            const std::string first = "\n" + std::string(a, ' ');
            const std::string second = "\n" + std::string(b, ' ');
            for (const std::string& tail : {std::string(), std::string(40, ' ')}) {
                const std::string text = "{" + first + "\"only\"" + second + ":" + first + "\"x\"" +
                                         second + "\t" + first + "}" + tail;
                EXPECT_EQ(read_ok<One>(text).only, "x") << a << " " << b;
                const std::string broken = "{" + first + "\"only\"" + first + ":" + first +
                                           "\"x\"," + second + "\x0b" + first + "}" + tail;
                EXPECT_EQ(error_of<One>(broken),
                          "key must be a string at line 5 column " + std::to_string(b + 1))
                    << a << " " << b;
            }
        }
    }
}

}  // namespace
}  // namespace sorvel::test
