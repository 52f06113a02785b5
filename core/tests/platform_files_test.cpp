// The POSIX file layer: path rules, metadata, canonical paths, temporary entries, the no-replace
// folder move, tree removal, error texts and SHA-256.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/platform/files.hpp"
#include "core/platform/posix/internal.hpp"
#include "core/platform/temp.hpp"
#include "core/tests/scratch_folder.hpp"

namespace sorvel::test {
namespace {

namespace fs = platform;

std::string hex(const fs::Sha256Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

std::string error_of(const fs::OsResult<void>& result) {
    return result ? std::string("(succeeded)") : result.error().text;
}

TEST(PlatformPaths, ComparesByComponents) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    const Case cases[] = {
        {"/a/b", "/a//b/", true}, {"/a/./b", "/a/b", true}, {"/a/../b", "/b", false},
        {"a/b", "/a/b", false},   {"/A", "/a", false},      {"./a", "a", false},
        {"/a/b/.", "/a/b", true}, {"", "", true},           {"/", "//", true},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::same_path(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(PlatformPaths, WithinByComponentsNotByText) {
    struct Case {
        std::string_view path, base;
        bool within;
    };
    const Case cases[] = {
        {"/p/story/main.sorvel", "/p", true},
        {"/p2/main.sorvel", "/p", false},
        {"/p", "/p", true},
        {"/p", "/p/story", false},
        {"/x", "/", true},
        {"p/x", "/p", false},
        {"/p/../q", "/p", true},  // `..` is a component like any other; canonical paths hold none
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::path_within(c.path, c.base), c.within) << c.path << " in " << c.base;
    }
}

TEST(PlatformPaths, ParentAndJoin) {
    struct ParentCase {
        std::string_view path;
        std::optional<std::string> parent;
    };
    const ParentCase parents[] = {
        {"/a/b", "/a"}, {"/a", "/"},   {"/", std::nullopt}, {"", std::nullopt},
        {"a", ""},      {"a/b/", "a"}, {"//a//b", "/a"},
    };
    for (const auto& c : parents) EXPECT_EQ(fs::parent_path(c.path), c.parent) << c.path;

    EXPECT_EQ(fs::join_path("/root", "story/main.sorvel"), "/root/story/main.sorvel");
    EXPECT_EQ(fs::join_path("/root/", ".sorvel/pending-save.json"),
              "/root/.sorvel/pending-save.json");
    EXPECT_EQ(fs::join_path("", "a/b"), "a/b");
}

TEST(PlatformPaths, DisplayAndQuotedForms) {
    struct Case {
        std::string_view path, shown;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE2\x82", "\xEF\xBF\xBD"},                              // cut short: one
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: three
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
    };
    for (const auto& c : cases) EXPECT_EQ(fs::display_path(c.path), c.shown);
    EXPECT_EQ(fs::quoted_path(R"(C:\p\.tmpAb12Cd)"), R"("C:\\p\\.tmpAb12Cd")");
}

TEST(PlatformErrors, TextNamesTheCode) {
    EXPECT_EQ(fs::os_error(ENOENT).text, "No such file or directory (os error 2)");
    EXPECT_EQ(fs::os_error(ENOENT).kind, fs::ErrorKind::not_found);
    EXPECT_EQ(fs::os_error(EEXIST).text, "File exists (os error 17)");
    EXPECT_EQ(fs::os_error(EEXIST).kind, fs::ErrorKind::already_exists);
    EXPECT_EQ(fs::os_error(EACCES).kind, fs::ErrorKind::other);
}

TEST(PlatformFiles, MetadataExistsAndCanonical) {
    ScratchFolder scratch;
    scratch.write("real/file.txt", "12345");
    std::filesystem::create_directory_symlink(scratch.path("real"), scratch.path("link"));

    auto file = fs::metadata(scratch.path("link/file.txt"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, fs::FileKind::file);
    EXPECT_EQ(file->size, 5u);
    EXPECT_EQ(fs::metadata(scratch.path("link"))->kind, fs::FileKind::folder);
    EXPECT_EQ(fs::metadata(scratch.path("none")).error().kind, fs::ErrorKind::not_found);

    EXPECT_EQ(fs::exists(scratch.path("real/file.txt")), true);
    EXPECT_EQ(fs::exists(scratch.path("none/file.txt")), false);
    EXPECT_EQ(fs::exists(scratch.path("real/file.txt/child")), false);

    EXPECT_EQ(fs::canonical(scratch.path("link/../link/file.txt")), scratch.path("real/file.txt"));
    EXPECT_EQ(fs::canonical(scratch.path("none")).error().text,
              "No such file or directory (os error 2)");
}

TEST(PlatformTemp, FileNamesAreRandomAndDroppedFilesRemoved) {
    ScratchFolder scratch;
    std::string first;
    {
        auto temp = fs::TempFile::create_in(scratch.path(), ".tmp");
        ASSERT_TRUE(temp) << temp.error();
        first = temp->path();
        EXPECT_TRUE(matches_random_name(first, scratch.path(".tmp"), 6, "")) << first;
        auto other = fs::TempFile::create_in(scratch.path(), ".tmp");
        ASSERT_TRUE(other);
        EXPECT_NE(other->path(), first);
        ASSERT_TRUE(temp->write_all("kept"));
        ASSERT_TRUE(temp->persist(scratch.path("kept.txt")));
        EXPECT_TRUE(temp->path().empty());
    }
    EXPECT_EQ(scratch.snapshot(), (std::set<std::string>{"kept.txt=kept"}));
}

TEST(PlatformTemp, FoldersAreRemovedWithTheirContent) {
    ScratchFolder scratch;
    {
        auto temp = fs::TempFolder::create_in(scratch.path(), "sorvel-delivery-");
        ASSERT_TRUE(temp) << temp.error();
        EXPECT_TRUE(std::filesystem::path(temp->path())
                        .filename()
                        .string()
                        .starts_with("sorvel-delivery-"));
        std::filesystem::create_directories(temp->path() + "/a/b");
        std::ofstream(temp->path() + "/a/b/c.txt") << "x";
    }
    EXPECT_TRUE(scratch.snapshot().empty());
}

TEST(PlatformTemp, CreationErrorNamesTheAttemptedPath) {
    ScratchFolder scratch;
    auto file = fs::TempFile::create_in(scratch.path("missing"), ".tmp");
    ASSERT_FALSE(file);
    EXPECT_TRUE(matches_random_name(
        file.error(),
        "No such file or directory (os error 2) at path \"" + scratch.path("missing/.tmp"), 6,
        "\""))
        << file.error();
}

// Both the no-replace rename and its fallback refuse every entry that stands at the target.
TEST(PlatformFolders, MoveNeverReplaces) {
    using Move = fs::OsResult<void> (*)(std::string_view, std::string_view);
    const Move moves[] = {&fs::move_folder_no_replace, &fs::posix::move_folder_by_claiming_name};
    for (const Move move : moves) {
        ScratchFolder scratch;
        scratch.write("source/file.txt", "new");
        scratch.make_folder("empty");
        scratch.write("full/keep.txt", "old");
        scratch.write("file", "old");
        const auto before = scratch.snapshot();
        for (const std::string_view target : {"empty", "full", "file"}) {
            EXPECT_EQ(error_of(move(scratch.path("source"), scratch.path(target))),
                      "File exists (os error 17)")
                << target;
        }
        EXPECT_EQ(scratch.snapshot(), before);
        EXPECT_TRUE(move(scratch.path("source"), scratch.path("moved")));
        EXPECT_EQ(scratch.read("moved/file.txt"), "new");
        EXPECT_FALSE(scratch.exists("source"));
    }
}

TEST(PlatformFolders, CreateFoldersMakesEveryMissingLevel) {
    ScratchFolder scratch;
    EXPECT_TRUE(fs::create_folders(scratch.path("a/b/c")));
    EXPECT_TRUE(fs::create_folders(scratch.path("a/b/c")));
    scratch.write("file", "x");
    EXPECT_EQ(error_of(fs::create_folders(scratch.path("file/sub"))),
              "Not a directory (os error 20)");
    EXPECT_EQ(error_of(fs::create_folder(scratch.path("a"))), "File exists (os error 17)");
}

TEST(PlatformFolders, RemoveTreeDoesNotFollowLinks) {
    ScratchFolder scratch;
    scratch.write("outside/keep.txt", "keep");
    scratch.write("tree/inner/file.txt", "x");
    std::filesystem::create_directory_symlink(scratch.path("outside"), scratch.path("tree/link"));
    fs::remove_tree(scratch.path("tree"));
    EXPECT_EQ(scratch.snapshot(), (std::set<std::string>{"outside/", "outside/keep.txt=keep"}));
}

TEST(PlatformDigest, Sha256KnownAnswers) {
    EXPECT_EQ(hex(*fs::sha256("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(*fs::sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(*fs::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
}  // namespace sorvel::test
#endif
