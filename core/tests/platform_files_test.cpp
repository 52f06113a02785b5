// The file layer on both platforms: path rules, metadata, canonical paths, temporary entries,
// the no-replace folder move, tree removal, error texts and SHA-256.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "core/platform/files.hpp"
#include "core/platform/temp.hpp"
#include "testing/base/platform_expect.hpp"
#include "testing/base/scratch_folder.hpp"

#ifdef _WIN32
#include "core/platform/windows/internal.hpp"
#else
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/posix/internal.hpp"
#endif

namespace sorvel::test {
namespace {

namespace fs = platform;

// Two lower-case digits for each byte, high half first: 0xE3 gives 14 and 3, so "e3".
std::string hex(const fs::Sha256Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

// Success becomes a text too, so a call that should have failed shows up as a readable mismatch.
std::string error_of(const fs::OsResult<void>& result) {
    return result ? std::string("(succeeded)") : result.error().text;
}

TEST(PlatformPaths, ComparesByComponents) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    // Repeated and trailing separators and inner `.` parts drop out, but a leading `.` counts, so
    // "./a" differs from "a". `..` is kept as a component, since removing it by text would give a
    // wrong path where the folder before it is a link. A root is compared too: "a/b" is not
    // "/a/b".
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
    // The base's components must be the first ones of the path. "/p2/main.sorvel" begins with the
    // text "/p", but its first component is "p2", so it lies outside. A path is within itself.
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
    // No parent and an empty parent are different answers: "/" and "" have none, while the single
    // relative name "a" has the empty path. The parent is rebuilt from components, so "//a//b"
    // gives "/a" with single separators.
    const ParentCase parents[] = {
        {"/a/b", "/a"}, {"/a", "/"},   {"/", std::nullopt}, {"", std::nullopt},
        {"a", ""},      {"a/b/", "a"}, {"//a//b", "/a"},
    };
    for (const auto& c : parents) {
        // `//a` starts a network path on Windows (see WindowsPrefixes).
        if (on_windows && c.path.starts_with("//")) continue;
        // The table is written with `/`; native() puts the expected parent into the system's
        // separators.
        const auto expected = c.parent ? std::optional(native(*c.parent)) : std::nullopt;
        EXPECT_EQ(fs::parent_path(c.path), expected) << c.path;
    }

    // The base is kept as given and only the relative part gets native separators. A separator is
    // added when the base lacks one, and none after an empty base, which would otherwise turn a
    // relative path into a rooted one.
    EXPECT_EQ(fs::join_path("/root", "story/main.sorvel"), "/root" + native("/story/main.sorvel"));
    EXPECT_EQ(fs::join_path("/root/", ".sorvel/pending-save.json"),
              "/root/" + native(".sorvel/pending-save.json"));
    EXPECT_EQ(fs::join_path("", "a/b"), native("a/b"));
}

#ifdef _WIN32
// Drive letters, network shares and the extended-length form; after `\\?\` only `\`
// separates, as the system takes such a path verbatim.
TEST(PlatformPaths, WindowsPrefixes) {
    struct Case {
        std::string_view path, prefix;
        bool has_root;
        std::vector<std::string_view> components;
    };
    // "C:a" has a drive but no root, because it is relative to that drive's current folder. In the
    // verbatim form "a/b" stays one component, while the same text after a plain "c:/" gives two.
    const Case cases[] = {
        {R"(C:\a\b)", "C:", true, {"a", "b"}},
        {"c:/a/b", "c:", true, {"a", "b"}},
        {"C:a", "C:", false, {"a"}},
        {R"(\\server\share\a)", R"(\\server\share)", true, {"a"}},
        {R"(\\?\C:\a\b)", R"(\\?\C:)", true, {"a", "b"}},
        {R"(\\?\C:\a/b)", R"(\\?\C:)", true, {"a/b"}},
        {R"(\\?\UNC\server\share\a)", R"(\\?\UNC\server\share)", true, {"a"}},
        {R"(\a)", "", true, {"a"}},
    };
    for (const auto& c : cases) {
        const fs::PathParts parts = fs::split_path(c.path);
        EXPECT_EQ(parts.prefix, c.prefix) << c.path;
        EXPECT_EQ(parts.has_root, c.has_root) << c.path;
        EXPECT_EQ(parts.components, c.components) << c.path;
    }
    // The drive letter is compared without regard to case, unlike the components after it.
    EXPECT_TRUE(fs::same_path(R"(C:\a\b)", "c:/a//b/"));
    EXPECT_FALSE(fs::same_path(R"(C:\a)", R"(C:\A)"));  // components compare byte for byte
    // The extended-length and plain forms of one path count as different, so both sides of a
    // comparison must be in the same form.
    EXPECT_FALSE(fs::same_path(R"(\\?\C:\a)", R"(C:\a)"));
    EXPECT_TRUE(fs::same_path(R"(\\?\C:\a)", R"(\\?\c:\a)"));
    EXPECT_TRUE(fs::path_within(R"(\\?\C:\p\story)", R"(\\?\C:\p)"));
    // The parent of a top-level entry keeps the separator: "C:" alone would mean the drive's
    // current folder.
    EXPECT_EQ(fs::parent_path(R"(C:\a)"), R"(C:\)");
    EXPECT_EQ(fs::parent_path(R"(C:\)"), std::nullopt);
    EXPECT_EQ(fs::parent_path(R"(\\server\share\a)"), R"(\\server\share\)");
    // The `/` must be converted here, as after this prefix it would be read as part of a name.
    EXPECT_EQ(fs::join_path(R"(\\?\C:\p)", "story/main.sorvel"), R"(\\?\C:\p\story\main.sorvel)");
}
#endif

TEST(PlatformPaths, DisplayAndQuotedForms) {
    struct Case {
        std::string_view path, shown;
    };
    // Bytes that are not UTF-8 become U+FFFD. E2 82 is the valid beginning of a longer sequence
    // and gives one mark; ED may not be followed by A0, so ED, A0 and 80 give one each. The
    // literals are split after \xFF because the "b" would otherwise be read as a further hex
    // digit.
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
    // The quoted form adds the quotes and doubles each backslash.
    EXPECT_EQ(fs::quoted_path(R"(C:\p\.tmpAb12Cd)"), R"("C:\\p\\.tmpAb12Cd")");
}

#ifdef _WIN32
// The description is the system's (FormatMessageW, in the system's language) without its line
// break, and the number is the Win32 error code.
TEST(PlatformErrors, TextNamesTheCode) {
    struct Case {
        std::uint32_t code;
        fs::ErrorKind kind;
    };
    // Two codes share each named kind, so callers can test the kind without knowing which code a
    // call gives. Access denied has no kind of its own.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, fs::ErrorKind::not_found},
        {ERROR_PATH_NOT_FOUND, fs::ErrorKind::not_found},
        {ERROR_FILE_EXISTS, fs::ErrorKind::already_exists},
        {ERROR_ALREADY_EXISTS, fs::ErrorKind::already_exists},
        {ERROR_ACCESS_DENIED, fs::ErrorKind::other},
    };
    for (const auto& c : cases) {
        const fs::OsError error = fs::os_error(c.code);
        const std::string suffix = " (os error " + std::to_string(c.code) + ")";
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.kind, c.kind) << error.text;
        ASSERT_TRUE(error.text.ends_with(suffix)) << error.text;
        // What remains once the number is cut off must be a non-empty single line, so that it can
        // stand inside a longer message.
        const std::string description = error.text.substr(0, error.text.size() - suffix.size());
        EXPECT_FALSE(description.empty()) << c.code;
        EXPECT_EQ(description.find_first_of("\r\n"), std::string::npos) << error.text;
        EXPECT_NE(description.back(), ' ') << error.text;
    }
    // The kind is the same for both, but the text still tells a missing file from a missing
    // folder.
    EXPECT_NE(fs::os_error(ERROR_FILE_NOT_FOUND).text, fs::os_error(ERROR_PATH_NOT_FOUND).text);
}
#else
TEST(PlatformErrors, TextNamesTheCode) {
    // The wording is the C library's, followed by the errno value.
    EXPECT_EQ(fs::os_error(ENOENT).text, "No such file or directory (os error 2)");
    EXPECT_EQ(fs::os_error(ENOENT).kind, fs::ErrorKind::not_found);
    EXPECT_EQ(fs::os_error(EEXIST).text, "File exists (os error 17)");
    EXPECT_EQ(fs::os_error(EEXIST).kind, fs::ErrorKind::already_exists);
    EXPECT_EQ(fs::os_error(EACCES).kind, fs::ErrorKind::other);
}
#endif

// A failure of a real call carries the system's code: errno on POSIX, GetLastError on Windows.
TEST(PlatformErrors, FailedCallCarriesTheSystemCode) {
    ScratchFolder scratch;
    auto opened = fs::open_for_reading(scratch.path("missing/file.txt"));
    ASSERT_FALSE(opened);
    // The folder is missing, not just the file. Windows has a separate code for that, while POSIX
    // gives ENOENT for both; the kind is the same.
    EXPECT_EQ(opened.error().code, on_windows ? 3u : 2u);  // ERROR_PATH_NOT_FOUND, ENOENT
    EXPECT_EQ(opened.error().kind, fs::ErrorKind::not_found);
    EXPECT_EQ(opened.error().text, system_text("No such file or directory (os error 2)", 3));
}

TEST(PlatformFiles, MetadataExistsAndCanonical) {
    ScratchFolder scratch;
    scratch.write("real/file.txt", "12345");

    auto file = fs::metadata(scratch.path("real/file.txt"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, fs::FileKind::file);
    EXPECT_EQ(file->size, 5u);
    EXPECT_EQ(fs::metadata(scratch.path("real"))->kind, fs::FileKind::folder);
    EXPECT_EQ(fs::metadata(scratch.path("none")).error().kind, fs::ErrorKind::not_found);

    EXPECT_EQ(fs::exists(scratch.path("real/file.txt")), true);
    EXPECT_EQ(fs::exists(scratch.path("none/file.txt")), false);
    // A path that goes on below a file is a plain "no", although POSIX reports ENOTDIR for it and
    // not ENOENT.
    EXPECT_EQ(fs::exists(scratch.path("real/file.txt/child")), false);

    EXPECT_TRUE(fs::is_file(scratch.path("real/file.txt")));
    EXPECT_FALSE(fs::is_file(scratch.path("real")));
    EXPECT_FALSE(fs::is_file(scratch.path("none/file.txt")));

    // On Windows in the extended-length form, which begins with `\\?\`.
    const auto root = fs::canonical(scratch.path());
    ASSERT_TRUE(root) << root.error().text;
    EXPECT_EQ(*root, canonical_form(scratch.path()));
    EXPECT_EQ(root->starts_with(R"(\\?\)"), on_windows) << *root;
    // `..` is resolved here, unlike in the path comparisons, because the file system is asked.
    EXPECT_EQ(fs::canonical(scratch.path("real/../real/file.txt")),
              canonical_form(scratch.path("real/file.txt")));
    // Only the last name is missing, so Windows gives code 2 here, not the 3 it gives when a
    // folder on the way is missing.
    EXPECT_EQ(fs::canonical(scratch.path("none")).error().text,
              system_text("No such file or directory (os error 2)", 2));
}

// File names are case-insensitive on Windows: another spelling finds the entry, and the canonical
// path has the name as it was created. On POSIX another spelling names another entry.
TEST(PlatformFiles, CaseOfNames) {
    ScratchFolder scratch;
    scratch.write("Real/File.txt", "x");
    const auto found = fs::canonical(scratch.path("REAL/file.TXT"));
    if (on_windows) {
        EXPECT_EQ(found, canonical_form(scratch.path("Real/File.txt")));
        EXPECT_EQ(fs::exists(scratch.path("real/FILE.txt")), true);
    } else {
        EXPECT_EQ(found.error().kind, fs::ErrorKind::not_found);
        EXPECT_EQ(fs::exists(scratch.path("real/FILE.txt")), false);
    }
}

TEST(PlatformFiles, CanonicalResolvesLinks) {
    ScratchFolder scratch;
    scratch.write("real/file.txt", "12345");
    if (!make_folder_link(scratch.path("real"), scratch.path("link"))) {
        GTEST_SKIP() << "this system cannot make folder links here";
    }
    // Metadata describes what the link leads to, not the link: the file's 5 bytes here and a
    // folder below.
    EXPECT_EQ(fs::metadata(scratch.path("link/file.txt"))->size, 5u);
    EXPECT_EQ(fs::metadata(scratch.path("link"))->kind, fs::FileKind::folder);
    EXPECT_TRUE(fs::is_file(scratch.path("link/file.txt")));
    // Worked through by the system: "link" leads to "real", `..` goes up to the scratch folder,
    // and the second "link" leads to "real" again.
    EXPECT_EQ(fs::canonical(scratch.path("link/../link/file.txt")),
              canonical_form(scratch.path("real/file.txt")));
}

TEST(PlatformTemp, FileNamesAreRandomAndDroppedFilesRemoved) {
    ScratchFolder scratch;
    std::string first;
    {
        auto temp = fs::TempFile::create_in(scratch.path(), ".tmp");
        ASSERT_TRUE(temp) << temp.error();
        first = temp->path();
        EXPECT_TRUE(matches_random_name(first, scratch.path(".tmp"), 6, "")) << first;
        // A second file with the same prefix must get another name. It is not persisted, so it has
        // to be gone after the block.
        auto other = fs::TempFile::create_in(scratch.path(), ".tmp");
        ASSERT_TRUE(other);
        EXPECT_NE(other->path(), first);
        ASSERT_TRUE(temp->write_all("kept"));
        ASSERT_TRUE(temp->persist(scratch.path("kept.txt")));
        // An empty path marks that the object no longer owns a file; its end must not remove the
        // file that was just persisted.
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
        // These entries are made without the TempFolder's knowledge, so its removal has to go
        // through whatever the folder holds at the end of the block.
        std::filesystem::create_directories(temp->path() + "/a/b");
        std::ofstream(temp->path() + "/a/b/c.txt") << "x";
    }
    EXPECT_TRUE(scratch.snapshot().empty());
}

TEST(PlatformTemp, CreationErrorNamesTheAttemptedPath) {
    ScratchFolder scratch;
    auto file = fs::TempFile::create_in(scratch.path("missing"), ".tmp");
    ASSERT_FALSE(file);
    // Built with quoted_path because the message holds the quoted form, where Windows backslashes
    // are doubled. The message should end like "missing/.tmpAb12Cd" with a closing quote.
    std::string attempted = fs::quoted_path(scratch.path("missing/.tmp"));
    attempted.pop_back();  // the random characters and the closing quote follow
    EXPECT_TRUE(matches_random_name(
        file.error(),
        system_text("No such file or directory (os error 2)", 3) + " at path " + attempted, 6,
        "\""))
        << file.error();
}

// Both the no-replace rename and its fallback refuse every entry that stands at the target.
TEST(PlatformFolders, MoveNeverReplaces) {
    using Move = fs::OsResult<void> (*)(std::string_view, std::string_view);
#ifdef _WIN32
    const Move moves[] = {&fs::move_folder_no_replace};
#else
    // The fallback is called directly so that it is tested even on systems where the first
    // function has no need of it.
    const Move moves[] = {&fs::move_folder_no_replace, &fs::posix::move_folder_by_claiming_name};
#endif
    for (const Move move : moves) {
        // A fresh folder for each function, since the successful move at the end uses up the
        // source.
        ScratchFolder scratch;
        scratch.write("source/file.txt", "new");
        scratch.make_folder("empty");
        scratch.write("full/keep.txt", "old");
        scratch.write("file", "old");
        const auto before = scratch.snapshot();
        // The empty folder matters most: a plain POSIX rename would replace it without an error.
        for (const std::string_view target : {"empty", "full", "file"}) {
            EXPECT_EQ(error_of(move(scratch.path("source"), scratch.path(target))),
                      system_text("File exists (os error 17)", 183))
                << target;
        }
        // A refused move must leave the source whole as well as the target.
        EXPECT_EQ(scratch.snapshot(), before);
        EXPECT_TRUE(move(scratch.path("source"), scratch.path("moved")));
        EXPECT_EQ(scratch.read("moved/file.txt"), "new");
        EXPECT_FALSE(scratch.exists("source"));
    }
}

TEST(PlatformFolders, CreateFoldersMakesEveryMissingLevel) {
    ScratchFolder scratch;
    EXPECT_TRUE(fs::create_folders(scratch.path("a/b/c")));
    // Levels that already exist are no error, so the call can be repeated. create_folder, checked
    // last, does refuse an existing folder.
    EXPECT_TRUE(fs::create_folders(scratch.path("a/b/c")));
    scratch.write("file", "x");
    // On Windows the file stands where the folder above `sub` would be created.
    EXPECT_EQ(error_of(fs::create_folders(scratch.path("file/sub"))),
              system_text("Not a directory (os error 20)", 183));
    EXPECT_EQ(error_of(fs::create_folder(scratch.path("a"))),
              system_text("File exists (os error 17)", 183));
}

TEST(PlatformFolders, RemoveTreeDoesNotFollowLinks) {
    ScratchFolder scratch;
    scratch.write("outside/keep.txt", "keep");
    scratch.write("tree/inner/file.txt", "x");
    // The link stands inside the tree to be removed and leads out of it. Following it would delete
    // keep.txt; only the link itself may go.
    if (!make_folder_link(scratch.path("outside"), scratch.path("tree/link"))) {
        GTEST_SKIP() << "this system cannot make folder links here";
    }
    fs::remove_tree(scratch.path("tree"));
    // The outcome is judged from the disk: the tree's own folder is gone too, and the link's
    // target still has its content.
    EXPECT_EQ(scratch.snapshot(), (std::set<std::string>{"outside/", "outside/keep.txt=keep"}));
}

TEST(PlatformDigest, Sha256KnownAnswers) {
    EXPECT_EQ(hex(*fs::sha256("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(*fs::sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes need a second block: with the padding byte and the 8-byte length they come to
    // 65, one more than a 64-byte block holds. The two inputs above fit into one.
    EXPECT_EQ(hex(*fs::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
}  // namespace sorvel::test
