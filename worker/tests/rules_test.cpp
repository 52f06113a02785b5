// Pure tables: progress texts, the version form, address checks, strict Base64 and the archive
// entry rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/delivery/script_messages.hpp"
#include "worker/address.hpp"
#include "worker/base64.hpp"
#include "worker/delivery_run.hpp"
#include "worker/entry_rules.hpp"
#include "worker/fetch.hpp"
#include "worker/loose_object.hpp"
#include "worker/progress_text.hpp"
#include "worker/version_form.hpp"

namespace sorvel::worker {
namespace {

TEST(WorkerProgressText, TenthsOfMebibytesHalvesToEven) {
    const struct {
        std::uint64_t bytes;
        std::string_view text;
    } cases[] = {
        {0, "Downloaded 0 MB"},
        {1, "Downloaded 0 MB"},
        {52'428, "Downloaded 0 MB"},     // 0.049999 MiB
        {52'429, "Downloaded 0.1 MB"},   // just above 0.05
        {131'072, "Downloaded 0.1 MB"},  // 0.125
        {157'286, "Downloaded 0.1 MB"},  // 0.149999
        {157'287, "Downloaded 0.2 MB"},
        {262'144, "Downloaded 0.2 MB"},  // 0.25: the half goes to the even tenth
        {393'216, "Downloaded 0.4 MB"},  // 0.375
        {786'432, "Downloaded 0.8 MB"},  // 0.75: the half goes to the even tenth
        {1'048'576, "Downloaded 1 MB"},  // no ".0"
        {1'101'004, "Downloaded 1 MB"},  // 1.049999
        {1'101'005, "Downloaded 1.1 MB"},
        {5 * 1'048'576, "Downloaded 5 MB"},
        {12'897'485, "Downloaded 12.3 MB"},
        {2'147'483'648, "Downloaded 2048 MB"},
        {10 * 1'048'576 - 1, "Downloaded 10 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(progress_text(c.bytes), c.text) << c.bytes;
}

TEST(WorkerVersionForm, DigitsDotsAndAPreRelease) {
    const struct {
        std::string_view version;
        bool valid;
    } cases[] = {
        {"1.2.3", true},
        {"01.002.0003", true},  // leading zeros pass here
        {"1.2.3-beta", true},
        {"1.2.3-beta.1", true},
        {"1.2.3-rc-1.x2", true},
        {"1.2.3-0", true},
        {"", false},
        {"1.2", false},
        {"1.2.3.4", false},
        {"1..3", false},
        {"a.2.3", false},
        {"1.2.3-", false},
        {"1.2.3-beta..1", false},
        {"1.2.3-beta.", false},
        {"1.2.3-.beta", false},
        {"1.2.3-be_ta", false},
        {"1.2.3+build", false},
        {"1.2.3\n", false},  // the whole text, no final line break
        {" 1.2.3", false},
        {"1.2.3-b\xC3\xA9ta", false},
        {"\xD9\xA1.2.3", false},  // an Arabic-Indic digit is not an ASCII digit
    };
    for (const auto& c : cases) EXPECT_EQ(is_version_form(c.version), c.valid) << c.version;
}

TEST(WorkerAddress, HttpsWithoutUserInformation) {
    const struct {
        std::string_view address;
        bool allowed;
    } cases[] = {
        {"https://example.com/catalog.json", true},
        {"HTTPS://Example.com:8443/a?b=c#d", true},
        {"https://127.0.0.1/", true},
        {"http://example.com/catalog.json", false},
        {"ftp://example.com/x", false},
        {"https://user@example.com/x", false},
        {"https://user:secret@example.com/x", false},
        {"https://:secret@example.com/x", false},
        {"https://@example.com/x", false},
        {"/catalog.json", false},
        {"example.com/catalog.json", false},
        {"", false},
        {std::string_view("https://example.com/\0x", 22), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_https_without_credentials(c.address), c.allowed) << c.address;
}

TEST(WorkerAddress, LocationsResolveAgainstTheCurrentAddress) {
    const struct {
        std::string_view location;
        std::string_view resolved;
    } cases[] = {
        {"/b/c", "https://example.com/b/c"},
        {"c", "https://example.com/a/c"},
        {"../c?x=1", "https://example.com/c?x=1"},
        {"https://other.example/z", "https://other.example/z"},
        {"//other.example/z", "https://other.example/z"},
        {"http://example.com/a", "http://example.com/a"},
        {"#part", "https://example.com/a/b#part"},
        {"?x=1", "https://example.com/a/b?x=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve_location("https://example.com/a/b", c.location), c.resolved)
            << c.location;
    }
}

TEST(WorkerBase64, StandardAlphabetWithPaddingAndWhitespaceSkipped) {
    const struct {
        std::string_view text;
        std::optional<std::string_view> bytes;
    } cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"+/+/", "\xFB\xFF\xBF"},
        {"Zg=", std::nullopt},    // length
        {"Zm9vY", std::nullopt},  // length
        // Whitespace is skipped anywhere, padding included.
        {"Zm9v\n", "foo"},
        {"Zm9v\r\nYg==", "foob"},
        {" Z\tg = = ", "f"},
        {"Zm 9", std::nullopt},    // three characters once the space is skipped
        {"Zm9v\f", std::nullopt},  // a form feed is not whitespace here
        {"Zm-_", std::nullopt},    // the URL alphabet is not this one
        {"Z===", std::nullopt},
        {"====", std::nullopt},
        {"Zg==Zg==", std::nullopt},  // padding only at the end
        {"Z=g=", std::nullopt},
        // The bits of a padded group that no byte takes are ignored.
        {"Zh==", "f"},
        {"Zm9=", "fo"},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_base64(c.text);
        if (c.bytes) {
            ASSERT_TRUE(decoded) << c.text;
            EXPECT_EQ(*decoded, *c.bytes) << c.text;
        } else {
            EXPECT_FALSE(decoded) << c.text;
        }
    }
}

TEST(WorkerStatusFailure, BuiltFromTheStatus) {
    EXPECT_EQ(status_failure(404),
              "Response status code does not indicate success: 404 (Not Found).");
    EXPECT_EQ(status_failure(500),
              "Response status code does not indicate success: 500 (Internal Server Error).");
    EXPECT_EQ(status_failure(599), "Response status code does not indicate success: 599 ().");
    // The response's own phrase wins, even an empty one.
    EXPECT_EQ(status_failure(500, "Broken"),
              "Response status code does not indicate success: 500 (Broken).");
    EXPECT_EQ(status_failure(404, ""), "Response status code does not indicate success: 404 ().");
}

constexpr std::uint32_t unix_file = 0100644u << 16;
constexpr std::uint32_t unix_link = 0120777u << 16;
constexpr std::uint32_t dos_folder = 0x10;

TEST(WorkerEntryRules, EachEntryInOrder) {
    const struct {
        std::string_view name;
        std::uint32_t attributes;
        std::uint64_t size;
        std::optional<std::string_view> failure;
    } cases[] = {
        {"Sorvel Editor.exe", unix_file, 10, std::nullopt},
        {"bin/", dos_folder, 0, std::nullopt},
        {"bin\\tool.dll", 0, 10, std::nullopt},
        {"a//b", 0, 1, std::nullopt},
        {"..", 0, 1, delivery::script_message::unsafe_entry},
        {"a/../b", 0, 1, delivery::script_message::unsafe_entry},
        {"a/./b", 0, 1, delivery::script_message::unsafe_entry},
        {"./a", 0, 1, delivery::script_message::unsafe_entry},
        {"a\\..\\b", 0, 1, delivery::script_message::unsafe_entry},
        {"/etc/passwd", 0, 1, delivery::script_message::unsafe_entry},
        {"\\etc\\passwd", 0, 1, delivery::script_message::unsafe_entry},
        {"C:/x", 0, 1, delivery::script_message::unsafe_entry},
        {"a:stream", 0, 1, delivery::script_message::unsafe_entry},
        {"dir./x", 0, 1, delivery::script_message::unsafe_entry},
        {"file ", 0, 1, delivery::script_message::unsafe_entry},
        {"dir /x", 0, 1, delivery::script_message::unsafe_entry},
        {"link", unix_link, 1, delivery::script_message::unsafe_entry},
        {"link", 0xA000u << 16 | 0x20, 1, delivery::script_message::unsafe_entry},
        {"", 0, 0, delivery::script_message::entry_escapes},
        {"/", 0, 0, delivery::script_message::unsafe_entry},
        {"big", 0, 4'294'967'297, delivery::script_message::expanded_too_large},
    };
    for (const auto& c : cases) {
        EntryRules rules;
        EXPECT_EQ(rules.check(entry_name(c.name), c.attributes, c.size), c.failure) << c.name;
    }
}

TEST(WorkerEntryRules, RepeatsIgnoringCaseAndTheDeclaredTotal) {
    EntryRules rules;
    EXPECT_EQ(rules.check("Docs/Readme.txt", 0, 1), std::nullopt);
    EXPECT_EQ(rules.check("docs/README.TXT", 0, 1), delivery::script_message::unsafe_entry);
    EntryRules same;
    EXPECT_EQ(same.check(entry_name("a\\b"), 0, 1), std::nullopt);
    EXPECT_EQ(same.check("a/b", 0, 1), delivery::script_message::unsafe_entry);

    EntryRules total;
    EXPECT_EQ(total.check("one", 0, 2'147'483'648), std::nullopt);
    EXPECT_EQ(total.check("two", 0, 2'147'483'648), std::nullopt);  // exactly 4 GiB
    EXPECT_EQ(total.check("three", 0, 1), delivery::script_message::expanded_too_large);
    EntryRules huge;
    EXPECT_EQ(huge.check("one", 0, UINT64_MAX), delivery::script_message::expanded_too_large);
}

// Names repeated in another case are refused as the script's .NET ordinal ignore-case set
// refuses them: by simple upper-case mapping of every letter, not by ASCII alone, and not by
// full case folding.
TEST(WorkerEntryRules, RepeatsIgnoringCaseBeyondAscii) {
    const struct {
        std::string_view first;
        std::string_view second;
        bool refused;
    } cases[] = {
        {"\u00c9t\u00e9.txt", "\u00e9t\u00e9.txt", true},
        {"docs/\u0416.txt", "DOCS/\u0436.TXT", true},
        {"\u03a3\u03b1", "\u03c2\u0391", true},
        {"\U00010400.bin", "\U00010428.bin", true},
        {"\u00df.txt", "\u1e9e.txt", false},
        {"\u0131.txt", "I.txt", false},
        {"\u017f.txt", "s.txt", false},
        {"\u212a.txt", "k.txt", false},
    };
    for (const auto& c : cases) {
        EntryRules rules;
        EXPECT_EQ(rules.check(c.first, 0, 1), std::nullopt) << c.first;
        EXPECT_EQ(rules.check(c.second, 0, 1),
                  c.refused ? std::optional(delivery::script_message::unsafe_entry) : std::nullopt)
            << c.first << " then " << c.second;
    }
}

TEST(WorkerArguments, NamesIgnoringCase) {
    using Args = std::vector<std::string_view>;
    const auto parse = [](Args args) { return parse_arguments(args); };
    ASSERT_TRUE(parse({"-Request", "r.json"}));
    EXPECT_EQ(parse({"-request", "r.json"})->request, "r.json");
    const auto both = parse({"-FIXTUREDIRECTORY", "f", "-REQUEST", "r"});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->fixture_directory, "f");
    EXPECT_EQ(both->request, "r");
    EXPECT_FALSE(parse({}));
    EXPECT_FALSE(parse({"-Request"}));
    EXPECT_FALSE(parse({"-FixtureDirectory", "f"}));
    EXPECT_FALSE(parse({"-Request", "r", "-Other", "x"}));
}

// The two test-only bounds, -StallMilliseconds and -HeaderMilliseconds, take the same counts.
TEST(WorkerArguments, CountParameters) {
    using Args = std::vector<std::string_view>;
    const auto parse = [](Args args) { return parse_arguments(args); };
    EXPECT_EQ(parse({"-Request", "r"})->stall_timeout, std::chrono::minutes(1));
    EXPECT_EQ(parse({"-Request", "r"})->header_timeout, std::chrono::minutes(30));
    const struct {
        std::string_view name;
        std::chrono::milliseconds Invocation::*bound;
        std::chrono::milliseconds Invocation::*other;
    } parameters[] = {
        {"-stallmilliseconds", &Invocation::stall_timeout, &Invocation::header_timeout},
        {"-HEADERMILLISECONDS", &Invocation::header_timeout, &Invocation::stall_timeout},
    };
    const struct {
        std::string_view count;
        std::optional<std::int64_t> milliseconds;
    } cases[] = {
        {"1", 1},   {"250", 250},       {"2147483647", 2'147'483'647}, {"0", {}},
        {"-5", {}}, {"2147483648", {}}, {"12345678901", {}},           {"1.5", {}},
        {"", {}},   {" 5", {}},
    };
    const Invocation defaults;
    for (const auto& p : parameters) {
        for (const auto& c : cases) {
            const auto parsed = parse({"-Request", "r", p.name, c.count});
            ASSERT_EQ(parsed.has_value(), c.milliseconds.has_value()) << p.name << c.count;
            if (parsed) {
                EXPECT_EQ(((*parsed).*p.bound).count(), *c.milliseconds) << p.name << c.count;
                EXPECT_EQ((*parsed).*p.other, defaults.*p.other) << p.name;
            }
        }
        EXPECT_FALSE(parse({"-Request", "r", p.name, "5", p.name, "6"})) << p.name;
    }
    const auto both =
        parse({"-Request", "r", "-HeaderMilliseconds", "7", "-StallMilliseconds", "8"});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->header_timeout.count(), 7);
    EXPECT_EQ(both->stall_timeout.count(), 8);
}

}  // namespace
}  // namespace sorvel::worker

namespace sorvel::worker {
namespace {

TEST(WorkerLooseObject, NamesIgnoringCaseAndIntegersOnly) {
    const auto object = parse_loose_object(
        R"({"Schema":1,"VERSION":"1.2.3","project_format":1.0,"other":[1,{"a":2}],"n":null})");
    ASSERT_TRUE(object) << object.error();
    EXPECT_TRUE(object->is_one("schema"));
    EXPECT_EQ(object->text("version"), "1.2.3");
    EXPECT_FALSE(object->is_one("project_format"));  // 1.0 is not the integer 1
    EXPECT_FALSE(object->is_one("version"));
    EXPECT_EQ(object->text("other"), std::nullopt);
    EXPECT_EQ(object->text("n"), std::nullopt);
    EXPECT_EQ(object->text("missing"), std::nullopt);

    const auto quoted_one = parse_loose_object(R"({"schema":"1"})");
    ASSERT_TRUE(quoted_one);
    EXPECT_FALSE(quoted_one->is_one("schema"));
}

TEST(WorkerLooseMembers, AnyValueOtherThanAnObjectHasNoMembers) {
    for (const std::string_view text : {"[]", " [{\"schema\":1}] ", "null", "1", "\"x\"", "true"}) {
        const auto object = parse_loose_members(text);
        ASSERT_TRUE(object) << text << ": " << object.error();
        EXPECT_EQ(object->members.size(), 0u) << text;
    }
    const auto object = parse_loose_members(R"( {"Schema":1} )");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->is_one("schema"));
    const struct {
        std::string_view text;
        std::string_view error;
    } refused[] = {
        {"[1] x", "trailing characters at line 1 column 5"},
        {R"({"a":1,"A":2})", "duplicate field `A` at line 1 column 10"},
    };
    for (const auto& c : refused) {
        const auto refused_object = parse_loose_members(c.text);
        ASSERT_FALSE(refused_object) << c.text;
        EXPECT_EQ(refused_object.error(), c.error) << c.text;
    }
    EXPECT_FALSE(parse_loose_members(""));
    EXPECT_FALSE(parse_loose_members("[1,"));
}

TEST(WorkerLooseObject, ObjectsOfAMemberAsTheScriptListsThem) {
    const auto object = parse_loose_object(
        R"({"Releases":[1,{"Version":"a"},[{"version":"b"}],null,{"version":"c","x":{"y":1}}],)"
        R"("one":{"version":"d"},"n":5,"text":"e"})");
    ASSERT_TRUE(object) << object.error();
    const auto& releases = object->objects("releases");
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].text("version"), "a");
    EXPECT_EQ(releases[1].text("version"), "c");
    ASSERT_EQ(object->objects("one").size(), 1u);
    EXPECT_EQ(object->objects("one")[0].text("version"), "d");
    for (const char* key : {"n", "text", "missing"}) EXPECT_TRUE(object->objects(key).empty());
}

TEST(WorkerLooseObject, UnsignedIntegers) {
    const auto object = parse_loose_object(
        R"({"a":5,"b":-1,"c":1.0,"d":"5","e":18446744073709551615,"f":1e3,"g":null})");
    ASSERT_TRUE(object) << object.error();
    EXPECT_EQ(object->unsigned_integer("A"), 5u);
    EXPECT_EQ(object->unsigned_integer("e"), UINT64_MAX);
    for (const char* key : {"b", "c", "d", "f", "g", "missing"}) {
        EXPECT_EQ(object->unsigned_integer(key), std::nullopt) << key;
    }
}

TEST(WorkerLooseObject, RefusedDocuments) {
    const struct {
        std::string_view text;
        std::string_view error;
    } cases[] = {
        {R"({"a":1,"A":2})", "duplicate field `A` at line 1 column 10"},
        {"[]", "invalid type: sequence, expected a map at line 1 column 0"},
        {R"({"a":1} x)", "trailing characters at line 1 column 9"},
        {R"({"a":})", "expected value at line 1 column 6"},
    };
    for (const auto& c : cases) {
        const auto object = parse_loose_object(c.text);
        ASSERT_FALSE(object) << c.text;
        EXPECT_EQ(object.error(), c.error) << c.text;
    }
}

}  // namespace
}  // namespace sorvel::worker
