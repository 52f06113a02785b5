// Interrupted-save recovery: the checksum against digests computed elsewhere, the order of the
// journal's checks and their messages, and a journal that is never changed.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/model/project.hpp"
#include "core/storage/pending_save.hpp"
#include "core/storage/project_folder.hpp"
#include "core/tests/storage_fixtures.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::test {
namespace {

using storage::compute_pending_save_checksum;
using storage::open_project;

// The story script beside the manifest. Without a journal the project opens from these files, so
// both must be present for the plain open to succeed.
constexpr std::string_view manifest_story = "label start\n@finished end\n";

// The parse result is dereferenced unchecked, so the starter manifest must stay parseable or each
// test built on it breaks here.
model::Project starter_project() {
    return *model::parse_project_json(starter_manifest());
}

// A project folder "p" with a manifest, its story script and, when given, a journal.
void write_project(const ScratchFolder& scratch, std::string_view manifest,
                   std::string_view journal_text) {
    scratch.write("p/project.sorvel.json", manifest);
    scratch.write("p/story/main.sorvel", manifest_story);
    // Empty text means no journal and no `.sorvel` folder at all. An empty journal file therefore
    // cannot be made through this helper; SizeLimits writes one directly.
    if (!journal_text.empty()) scratch.write("p/.sorvel/pending-save.json", journal_text);
}

// Turns success into a text as well, so one comparison covers both outcomes: a refusal gives its
// message, and an unexpected open shows up as "(opened)" or "(opened from the journal)", which
// also tells which source was used.
std::string open_error(const ScratchFolder& scratch) {
    auto opened = open_project(scratch.path("p"));
    return opened ? std::string(opened->from_journal ? "(opened from the journal)" : "(opened)")
                  : opened.error();
}

TEST(PendingSaveChecksum, MatchesDigestsComputedElsewhere) {
    // The digest covers only the project and the source, not the format version, so a changed
    // version has to be caught by a check of its own.
    EXPECT_EQ(compute_pending_save_checksum(starter_project(), journal_source), journal_checksum);
    // "[" + compact project + "," + "\"\"" + "]"
    EXPECT_EQ(compute_pending_save_checksum(starter_project(), ""),
              "865be0960f2d8249635890da55caf22978c347b82d603572257e051ac768eb46");
}

TEST(PendingSave, ValidJournalIsUsedAndLeftInPlace) {
    ScratchFolder scratch;
    write_project(scratch, starter_manifest(), valid_journal());
    // The snapshot holds file contents as well as names, so the comparison at the end would notice
    // a journal that was deleted, rewritten or applied to the manifest.
    const auto before = scratch.snapshot();
    auto opened = open_project(scratch.path("p"));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(opened->from_journal);
    EXPECT_EQ(opened->root, canonical_form(scratch.path("p")));
    EXPECT_EQ(opened->project, starter_project());
    EXPECT_EQ(opened->source, journal_source);
    EXPECT_EQ(scratch.snapshot(), before);
}

// The manifest would fail validation and its story file is missing: the journal still wins.
TEST(PendingSave, ValidJournalWinsOverAnInvalidManifest) {
    ScratchFolder scratch;
    write_project(scratch, invalid_manifest(), valid_journal());
    // write_project always writes the story, so it is removed afterwards. The snapshot is taken
    // after this step, so the removal does not count as a change made by the open.
    std::filesystem::remove(scratch.path("p/story/main.sorvel"));
    const auto before = scratch.snapshot();
    auto opened = open_project(scratch.path("p"));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_TRUE(opened->from_journal);
    EXPECT_EQ(opened->project, starter_project());
    EXPECT_EQ(scratch.snapshot(), before);
}

TEST(PendingSave, NoJournalOpensTheManifest) {
    struct Case {
        std::string_view name;
        // A plain function pointer is enough because the lambdas below capture nothing; each gets
        // the scratch folder as its argument.
        void (*prepare)(const ScratchFolder&);
    };
    // In the last case the journal's path runs through a file. The system reports that differently
    // from a missing entry on POSIX (ENOTDIR, not ENOENT), yet it must still count as having no
    // journal.
    const Case cases[] = {
        {"no .sorvel folder", [](const ScratchFolder&) {}},
        {"empty .sorvel folder", [](const ScratchFolder& s) { s.make_folder("p/.sorvel"); }},
        {".sorvel is a file", [](const ScratchFolder& s) { s.write("p/.sorvel", "x"); }},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        write_project(scratch, starter_manifest(), {});
        c.prepare(scratch);
        EXPECT_EQ(open_error(scratch), "(opened)") << c.name;
    }
}

// One case per check, in the order of the checks; nothing on disk changes.
TEST(PendingSave, RefusedJournalsInCheckOrder) {
    // Shared by each refusal below except the last, where the journal itself is sound and its
    // project fails validation.
    const std::string intact = "; source files were left intact";
    const std::string starter = starter_manifest();
    const std::string valid = valid_journal();
    const auto valid_lines = std::count(valid.begin(), valid.end(), '\n');
    struct Case {
        std::string_view name;
        std::string journal;  // empty: prepared by `special`
        std::string message;
    };
    // A case may break a later check too, which is what proves the order. The journal with another
    // id keeps the old checksum, yet the id is what gets reported. The last case carries a
    // checksum made for its invalid project, so it passes the checksum and reaches validation,
    // whose problems are joined with "; ".
    const Case cases[] = {
        {"not a journal", "{}",
         "Interrupted-save journal is invalid" + intact +
             ": missing field `format_version` at line 1 column 2"},
        {"trailing text", valid + "x",
         "Interrupted-save journal is invalid" + intact + ": trailing characters at line " +
             std::to_string(valid_lines + 1) + " column 1"},
        {"version 0", journal("0", starter, journal_source_json, journal_checksum),
         "Unsupported interrupted-save journal version" + intact},
        {"version 2", journal("2", starter, journal_source_json, journal_checksum),
         "Unsupported interrupted-save journal version" + intact},
        {"id differs in case",
         journal("1", replaced(starter, R"("id": "first-light")", R"("id": "First-Light")"),
                 journal_source_json, journal_checksum),
         "Interrupted-save journal belongs to a different project" + intact},
        {"checksum in upper case",
         journal("1", starter, journal_source_json,
                 "E830F20C0AA26604186F6766AD8D74882E7CBF4A93C6B4018E4EE1811594D383"),
         "Interrupted-save journal checksum failed" + intact},
        {"checksum with a prefix",
         journal("1", starter, journal_source_json, "sha256:" + std::string(journal_checksum)),
         "Interrupted-save journal checksum failed" + intact},
        {"source changed", journal("1", starter, R"("label start\n")", journal_checksum),
         "Interrupted-save journal checksum failed" + intact},
        {"project changed",
         journal("1", replaced(starter, R"("entry": "start")", R"("entry": "begin")"),
                 journal_source_json, journal_checksum),
         "Interrupted-save journal checksum failed" + intact},
        {"project invalid",
         journal("1", invalid_manifest(), R"("label start\n")",
                 "805ebe2daf1475775821bc6f5b46d30a7d999233f7be4e0109447750aa488d7a"),
         "Interrupted-save project is invalid: Project title cannot be empty; World needs at "
         "least one time slot"},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        // The manifest on disk is the intact starter in each case, so the refusal can only come
        // from the journal. It also shows that a bad journal stops the open instead of falling
        // back to the manifest.
        write_project(scratch, starter, c.journal);
        const auto before = scratch.snapshot();
        EXPECT_EQ(open_error(scratch), c.message) << c.name;
        EXPECT_EQ(scratch.snapshot(), before) << c.name;
    }
}

TEST(PendingSave, JournalMustBeAFileInsideTheProject) {
    const std::string message = "Path must be a file inside the project: .sorvel/pending-save.json";
    {
        ScratchFolder scratch;
        write_project(scratch, starter_manifest(), {});
        // A folder under the journal's name is an error, not a missing journal.
        scratch.make_folder("p/.sorvel/pending-save.json");
        EXPECT_EQ(open_error(scratch), message);
    }
    {
        ScratchFolder scratch;
        write_project(scratch, starter_manifest(), {});
        // The journal outside is valid, so only its place can be the reason for the refusal: the
        // link has to be resolved before the file is accepted.
        scratch.write("outside.json", valid_journal());
        scratch.make_folder("p/.sorvel");
        // Only where this system can make a file link here.
        if (make_file_link(scratch.path("outside.json"),
                           scratch.path("p/.sorvel/pending-save.json"))) {
            EXPECT_EQ(open_error(scratch), message);
        }
    }
}

TEST(PendingSave, SizeLimits) {
    ScratchFolder scratch;
    write_project(scratch, starter_manifest(), {});
    // Builds a journal whose source is one character repeated. The character must need no JSON
    // escape, so that the length in the file is also the length after parsing.
    const auto journal_with_source = [&](char fill, std::size_t length, std::string_view checksum) {
        return journal("1", starter_manifest(), "\"" + std::string(length, fill) + "\"", checksum);
    };
    // The limit is inclusive: 16777216 bytes (16 * 1024 * 1024) still open. The whole journal
    // stays far below the 67108864-byte file limit, so only the source limit is at work here.
    scratch.write(
        "p/.sorvel/pending-save.json",
        journal_with_source('x', 16777216,
                            "aae57bab6ad6a032800ee49093a0a703849b6bce2359588267197153229f0c99"));
    auto at_limit = open_project(scratch.path("p"));
    ASSERT_TRUE(at_limit) << at_limit.error();
    EXPECT_TRUE(at_limit->from_journal);
    EXPECT_EQ(at_limit->source.size(), 16777216u);

    // One byte over the source limit, with the file itself still well under its own limit.
    scratch.write(
        "p/.sorvel/pending-save.json",
        journal_with_source('x', 16777217,
                            "33d56cd8ddbfe57477a738169fe3064b365c76a78d9102cd56fdbddbdde380c3"));
    EXPECT_EQ(open_error(scratch), "Interrupted story exceeds the source size limit");

    scratch.write("p/.sorvel/pending-save.json", "");
    // Growing the empty file fills it with zero bytes, one more than the limit. That is no JSON
    // either, so the expected message shows that the size is checked before the text is parsed.
    std::filesystem::resize_file(scratch.path("p/.sorvel/pending-save.json"), 67108865);
    EXPECT_EQ(open_error(scratch), canonical_form(scratch.path("p/.sorvel/pending-save.json")) +
                                       " exceeds the 67108864-byte limit");
}

#ifndef _WIN32
// Root may look into any folder, so this runs only as another user.
TEST(PendingSave, UnreadableMetadataFolderFailsTheOpen) {
    if (running_as_root()) GTEST_SKIP() << "permissions do not bind root";
    ScratchFolder scratch;
    write_project(scratch, starter_manifest(), valid_journal());
    // Without search permission the journal's presence cannot be determined. The open must fail
    // rather than take this for no journal, or a pending save would be passed over silently.
    ASSERT_EQ(::chmod(scratch.path("p/.sorvel").c_str(), 0), 0);
    EXPECT_EQ(open_error(scratch), "Permission denied (os error 13)");
    // The check above is an EXPECT, so this line runs even when it fails, and the folder's content
    // can be reached and deleted again.
    ASSERT_EQ(::chmod(scratch.path("p/.sorvel").c_str(), 0700), 0);
}
#endif

}  // namespace
}  // namespace sorvel::test
