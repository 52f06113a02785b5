// The library and editor-version documents: exact bytes, round trips and reader messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "studio/documents.hpp"
#include "studio/library.hpp"
#include "testing/documents/round_trip.hpp"

namespace sorvel::studio {
namespace {

// Takes a result of either document type. The text "(accepted)" matches none of the expected
// messages, so an input that parses by mistake fails its case without error() being called on a
// value.
std::string error_or_accepted(const auto& result) {
    return result ? std::string("(accepted)") : result.error();
}

Library sample_library() {
    Library library;
    // The second project carries what the writer must treat specially: backslashes and quotes to
    // escape, and no editor version, which is written as null.
    library.projects = {
        {"/p/a", "A", "1.4.0"},
        {"C:\\p\\b", "B \"quoted\"", std::nullopt},
    };
    library.installations = {{"1.4.0", "/e/1.4.0", "stable"}};
    // The keys are given out of order on purpose. The map sorts them as text, not as version
    // numbers, so "1.10.0" comes before "1.4.0" because '1' is less than '4'.
    library.last_saved = {{"1.4.0", "/p/c"}, {"1.10.0", "/p/b"}, {"0.9.0", "/p/a"}};
    return library;
}

TEST(LibraryDocument, ExactIndentedBytes) {
    // The raw string is compared byte for byte, so its lines must keep their exact indentation and
    // cannot be aligned with the code around them. The text ends at the closing brace, with no
    // final line break.
    EXPECT_EQ(write_library_pretty(sample_library()),
              R"({
  "projects": [
    {
      "root": "/p/a",
      "title": "A",
      "editor_version": "1.4.0"
    },
    {
      "root": "C:\\p\\b",
      "title": "B \"quoted\"",
      "editor_version": null
    }
  ],
  "installations": [
    {
      "version": "1.4.0",
      "root": "/e/1.4.0",
      "channel": "stable"
    }
  ],
  "last_saved": {
    "0.9.0": "/p/a",
    "1.10.0": "/p/b",
    "1.4.0": "/p/c"
  }
})");
    // Empty lists and maps stay on one line even in the indented layout.
    EXPECT_EQ(write_library_pretty(Library{}),
              "{\n  \"projects\": [],\n  \"installations\": [],\n  \"last_saved\": {}\n}");
}

TEST(LibraryDocument, ExactCompactBytes) {
    // Comparing the whole result with a text checks two things at once: that the write succeeded
    // and that its bytes match.
    EXPECT_EQ(write_document(sample_library(), json::Layout::compact),
              R"({"projects":[{"root":"/p/a","title":"A","editor_version":"1.4.0"},)"
              R"({"root":"C:\\p\\b","title":"B \"quoted\"","editor_version":null}],)"
              R"("installations":[{"version":"1.4.0","root":"/e/1.4.0","channel":"stable"}],)"
              R"("last_saved":{"0.9.0":"/p/a","1.10.0":"/p/b","1.4.0":"/p/c"}})");
    EXPECT_EQ(write_document(Library{}, json::Layout::compact),
              R"({"projects":[],"installations":[],"last_saved":{}})");
}

TEST(LibraryDocument, RoundTrips) {
    EXPECT_EQ(test::round_trip_fault(sample_library()), "");
    EXPECT_EQ(test::round_trip_fault(Library{}), "");
    // The dereference needs a successful write, which holds here because every path in the sample
    // is valid UTF-8.
    EXPECT_EQ(parse_library_json(*write_library_pretty(sample_library())), sample_library());
}

TEST(LibraryDocument, PathsThatAreNotUtf8FailTheWrite) {
    // The byte 0xC3 opens a two-byte sequence and must be followed by a byte from 0x80 to 0xBF;
    // 0x28 is outside that range.
    const std::string bad = "/p/\xc3\x28";
    // Each copy gets one bad path and keeps the rest valid, so a failure to check project roots,
    // installation roots or last_saved values shows up separately.
    std::vector<Library> libraries(3, sample_library());
    libraries[0].projects[1].root = bad;
    libraries[1].installations[0].root = bad;
    libraries[2].last_saved["2.0.0"] = bad;
    for (const Library& library : libraries) {
        EXPECT_EQ(write_library_pretty(library),
                  std::unexpected(std::string("path contains invalid UTF-8 characters")));
        // The path check must hold for both layouts, not just for the indented one.
        EXPECT_FALSE(write_document(library, json::Layout::compact));
    }
    // Other texts are not paths.
    Library titled = sample_library();
    // Three bytes that form one character, U+65E5, so text outside ASCII is written without
    // complaint.
    titled.projects[0].title = "\xe6\x97\xa5";
    EXPECT_TRUE(write_library_pretty(titled));
}

TEST(LibraryDocument, ReadsDefaultsAndForms) {
    // Both forms may be empty: each member missing from an object or an array takes its default.
    EXPECT_EQ(parse_library_json("{}"), Library{});
    EXPECT_EQ(parse_library_json("[]"), Library{});
    // The first project has no editor_version, the second has null and the third uses the array
    // form; the first two must read alike. The unknown "other" member is skipped with everything
    // inside it.
    const auto pinless = parse_library_json(
        R"({"projects":[{"root":"/a","title":"A"},{"root":"/b","title":"B","editor_version":null},)"
        R"(["/c","C","1.0.0"]],"other":[{"x":1}]})");
    ASSERT_TRUE(pinless) << pinless.error();
    ASSERT_EQ(pinless->projects.size(), 3u);
    EXPECT_EQ(pinless->projects[0], (ProjectEntry{"/a", "A", std::nullopt}));
    EXPECT_EQ(pinless->projects[1], (ProjectEntry{"/b", "B", std::nullopt}));
    EXPECT_EQ(pinless->projects[2], (ProjectEntry{"/c", "C", "1.0.0"}));
    // Positions stand for projects, installations and last_saved. The first list is empty and the
    // third value is absent, so last_saved stays empty.
    const auto array = parse_library_json(R"([[],[["1.0.0","/e","stable"]]])");
    ASSERT_TRUE(array) << array.error();
    EXPECT_EQ(array->installations, (std::vector<Installation>{{"1.0.0", "/e", "stable"}}));
    EXPECT_TRUE(array->last_saved.empty());
    // A key given twice in last_saved keeps its last value.
    const auto twice = parse_library_json(R"({"last_saved":{"1.0.0":"/a","1.0.0":"/b"}})");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->last_saved, (std::map<std::string, std::string>{{"1.0.0", "/b"}}));
}

TEST(LibraryDocument, ReaderMessagesWithPositions) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    const std::vector<Case> cases{
        {R"({"projects":[{"root":"/a"}]})", "missing field `title` at line 1 column 26"},
        {"{\n  \"projects\": [\n    {\"title\": \"A\"}\n  ]\n}",
         "missing field `root` at line 3 column 18"},
        {R"({"installations":[["1.0.0","/e"]]})",
         "invalid length 2, expected struct Installation with 3 elements at line 1 column 32"},
        {R"({"projects":[["/a","A"]]})",
         "invalid length 2, expected struct ProjectEntry with 3 elements at line 1 column 23"},
        {R"({"installations":[["1.0.0","/e","stable","x"]]})",
         "trailing characters at line 1 column 42"},
        {R"({"installations":[["1.0.0","/e","stable",]]})", "trailing comma at line 1 column 42"},
        {R"({"projects":{}})", "invalid type: map, expected a sequence at line 1 column 12"},
        {R"({"last_saved":[]})", "invalid type: sequence, expected a map at line 1 column 14"},
        {R"({"last_saved":{"1.0.0":7}})",
         "invalid type: integer `7`, expected path string at line 1 column 24"},
        {R"({"projects":[{"root":7,"title":"A"}]})",
         "invalid type: integer `7`, expected path string at line 1 column 22"},
        {R"({"projects":[{"root":"/a","title":null}]})",
         "invalid type: null, expected a string at line 1 column 38"},
        {R"({"projects":[7]})",
         "invalid type: integer `7`, expected struct ProjectEntry at line 1 column 14"},
        {R"("library")",
         "invalid type: string \"library\", expected struct Library at line 1 column 9"},
        {R"({"projects":[],"projects":[]})", "duplicate field `projects` at line 1 column 25"},
        {R"({} {})", "trailing characters at line 1 column 4"},
        {R"([[],[],{},1])", "trailing characters at line 1 column 11"},
        {R"([[],])", "trailing comma at line 1 column 5"},
        {"{\"projects\":[{\"root\":\"\xff\",\"title\":\"A\"}]}",
         "invalid UTF-8 in string at line 1 column 23"},
        {"{", "EOF while parsing an object at line 1 column 1"},
    };
    for (const Case& c : cases) {
        // The input is printed on failure, since the loop gives each case the same source
        // position.
        EXPECT_EQ(error_or_accepted(parse_library_json(c.text)), c.error) << c.text;
    }
}

TEST(EditorVersionDocument, ExactBytesAndRoundTrip) {
    // Members are written in the order schema, version, project_format, channel, in both layouts.
    const EditorVersion pin{1, "1.4.0-preview.2", 1, "preview"};
    EXPECT_EQ(write_editor_version_pretty(pin),
              "{\n  \"schema\": 1,\n  \"version\": \"1.4.0-preview.2\",\n  \"project_format\": 1,\n"
              "  \"channel\": \"preview\"\n}");
    EXPECT_EQ(json::write_document(pin, json::Layout::compact),
              R"({"schema":1,"version":"1.4.0-preview.2","project_format":1,"channel":"preview"})");
    EXPECT_EQ(test::round_trip_fault(pin), "");
}

TEST(EditorVersionDocument, ReadsAnyValuesAndSkipsExtraMembers) {
    // The reader checks types, not meaning: schema 2, format 7 and version "x" all pass. The
    // members are also out of order, which an object allows.
    EXPECT_EQ(
        parse_editor_version_json(
            R"({"channel":"stable","build":{"n":1},"project_format":7,"version":"x","schema":2})"),
        (EditorVersion{2, "x", 7, "stable"}));
    // The array form needs all four values in order; the three-value case in the next test is
    // refused.
    EXPECT_EQ(parse_editor_version_json(R"([1,"1.0.0",1,"stable"])"),
              (EditorVersion{1, "1.0.0", 1, "stable"}));
    // The extra member is dropped and not written back.
    EXPECT_EQ(json::write_document(
                  *parse_editor_version_json(
                      R"({"schema":1,"version":"1.0.0","project_format":1,"channel":"s","x":1})"),
                  json::Layout::compact),
              R"({"schema":1,"version":"1.0.0","project_format":1,"channel":"s"})");
}

TEST(EditorVersionDocument, ReaderMessagesWithPositions) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // A wrong type is reported as soon as it is met: the text with version 1 also lacks
    // project_format and channel, but those would be noticed only at the closing brace. The
    // too-large format is 2^32, the first value that does not fit u32, and its error falls on the
    // last digit, column 57.
    const std::vector<Case> cases{
        {R"({"schema":-1,"version":"1.0.0","project_format":1,"channel":"stable"})",
         "invalid value: integer `-1`, expected u32 at line 1 column 12"},
        {R"({"schema":1,"version":"1.0.0","project_format":4294967296,"channel":"s"})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 57"},
        {R"({"schema":1,"version":"1.0.0","channel":"stable"})",
         "missing field `project_format` at line 1 column 49"},
        {R"({"schema":1,"version":1})",
         "invalid type: integer `1`, expected a string at line 1 column 23"},
        {R"([1,"1.0.0",1])",
         "invalid length 3, expected struct EditorVersion with 4 elements at line 1 column 13"},
        {R"({"schema":1,"version":"1.0.0","project_format":1,"channel":"s"}{})",
         "trailing characters at line 1 column 64"},
        {R"({"schema":1,"schema":1})", "duplicate field `schema` at line 1 column 20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_or_accepted(parse_editor_version_json(c.text)), c.error) << c.text;
    }
}

}  // namespace
}  // namespace sorvel::studio
