// Project pins: exact bytes written, the backup of a replaced pin, and what reading refuses.
#include <gtest/gtest.h>

#include "editors/pins.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::test {
namespace {

using editors::read_project_pin;
using editors::write_project_pin;

// Writes and reads project pins in scratch folders, comparing whole files, error texts and what is
// left on disk. The expected text comes from pin_bytes, which spells out the layout by hand with
// no final newline, so a change of spacing or field order in the writer fails here. The same text
// also serves as input to the reader.
std::string pin_bytes(std::string_view version, std::string_view channel) {
    return "{\n  \"schema\": 1,\n  \"version\": \"" + std::string(version) +
           "\",\n  \"project_format\": 1,\n  \"channel\": \"" + std::string(channel) + "\"\n}";
}

TEST(ProjectPin, WrittenExactlyAndReadBack) {
    ScratchFolder scratch;
    const std::string folder = scratch.path();
    // A folder without a pin is a successful read that holds no version, not an error.
    EXPECT_EQ(read_project_pin(folder), std::nullopt);
    ASSERT_TRUE(write_project_pin(folder, "2.0.0").has_value());
    EXPECT_EQ(scratch.read("project.editor.json"), pin_bytes("2.0.0", "stable"));
    EXPECT_EQ(read_project_pin(folder), "2.0.0");
    ASSERT_TRUE(write_project_pin(folder, "2.0.0-beta.1").has_value());
    EXPECT_EQ(scratch.read("project.editor.json"), pin_bytes("2.0.0-beta.1", "preview"));
    EXPECT_EQ(scratch.read("project.editor.json.bak"), pin_bytes("2.0.0", "stable"));
    EXPECT_EQ(read_project_pin(folder), "2.0.0-beta.1");
}

TEST(ProjectPin, InvalidVersionWritesNothing) {
    ScratchFolder scratch;
    ASSERT_TRUE(write_project_pin(scratch.path(), "1.0.0").has_value());
    // "1.0" lacks its third number and "1.0.0+b" carries a build part.
    EXPECT_EQ(write_project_pin(scratch.path(), "1.0").error(), "Invalid editor version");
    EXPECT_EQ(write_project_pin(scratch.path(), "1.0.0+b").error(), "Invalid editor version");
    EXPECT_EQ(scratch.read("project.editor.json"), pin_bytes("1.0.0", "stable"));
    // The first write had nothing to replace, so a backup here could only come from a refused
    // write.
    EXPECT_FALSE(scratch.exists("project.editor.json.bak"));
}

TEST(ProjectPin, MissingProjectFolderIsNotCreated) {
    ScratchFolder scratch;
    scratch.write("plain-file", "x");
    // A missing folder, one whose parent is missing too, and a file in the folder's place all give
    // the same message.
    for (const char* name : {"deleted", "deleted/deeper", "plain-file"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(write_project_pin(scratch.path(name), "1.0.0").error(),
                  "Project folder is no longer available; use Locate project");
    }
    EXPECT_FALSE(scratch.exists("deleted"));
    EXPECT_EQ(scratch.read("plain-file"), "x");
}

TEST(ProjectPin, ReadingRefuses) {
    struct Case {
        std::string bytes;
        std::string result;  // the version, or the message
    };
    // Columns count from 1: the 49th byte is the closing brace, where `channel` is known to be
    // absent, and the 12th is the last digit of -1.
    const Case cases[] = {
        {pin_bytes("1.2.0", "preview"), "1.2.0"},  // the channel is not looked at
        {pin_bytes("1.02.0", "stable"), "Invalid project editor-version file"},
        {"{\"schema\":2,\"version\":\"1.0.0\",\"project_format\":1,\"channel\":\"stable\"}",
         "Invalid project editor-version file"},
        {"{\"schema\":1,\"version\":\"1.0.0\",\"project_format\":2,\"channel\":\"stable\"}",
         "Invalid project editor-version file"},
        {"{\"schema\":1,\"version\":\"1.0.0\",\"project_format\":1}",
         "missing field `channel` at line 1 column 49"},
        {"{\"schema\":-1,\"version\":\"1.0.0\",\"project_format\":1,\"channel\":\"x\"}",
         "invalid value: integer `-1`, expected u32 at line 1 column 12"},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        scratch.write("project.editor.json", c.bytes);
        const auto read = read_project_pin(scratch.path());
        // Folds the three outcomes into one text; "(none)" keeps a pin taken as absent from
        // matching any case.
        EXPECT_EQ(read ? read->value_or("(none)") : read.error(), c.result) << c.bytes;
    }
}

TEST(ProjectPin, ReadLimit) {
    ScratchFolder scratch;
    std::string bytes = pin_bytes("1.0.0", "stable");
    // Trailing spaces are valid JSON whitespace, so only the size differs: 4096 bytes read, 4097
    // do not.
    bytes.resize(4096, ' ');
    scratch.write("project.editor.json", bytes);
    EXPECT_EQ(read_project_pin(scratch.path()), "1.0.0");
    scratch.write("project.editor.json", bytes + " ");
    EXPECT_EQ(read_project_pin(scratch.path()).error(),
              scratch.path("project.editor.json") + " exceeds the 4096-byte limit");
}

}  // namespace
}  // namespace sorvel::test
