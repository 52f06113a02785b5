// Real runs of the delivery program in fixture mode (envelope and package copied from a folder):
// the catalogue's and the package's messages, and what each failure leaves behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ostream>
#include <thread>

#include <string>
#include <vector>

#include "core/platform/held_folder.hpp"
#include "editors/delivery/script_messages.hpp"
#include "testing/base/scarce_resources.hpp"
#include "testing/release/delivery_job.hpp"
#include "testing/release/test_pki.hpp"
#include "testing/release/zip_writer.hpp"
#include "worker/delivery_run.hpp"
#include "worker/progress_file.hpp"
#include "worker/staging_folder.hpp"
#include "worker/unpack.hpp"

namespace sorvel::worker::testing {
namespace {

class WorkerFixtureRun : public ::testing::Test {
protected:
    // Installs `version` from a package and a catalogue describing it (unless `releases` says
    // otherwise); gives the exit code.
    int install(const std::string& package, std::vector<TestRelease> releases = {},
                const std::string& version = "1.2.3") {
        if (releases.empty()) releases.push_back(release_of(package));
        job.write_fixtures(envelope(catalog_json(releases), test_pki().publisher_key.get()),
                           package);
        job.write_request("install", "https://127.0.0.1:1/catalog.json", version);
        return job.run(true);
    }
    int install_entries(const std::vector<ZipEntry>& entries) {
        return install(zip_archive(entries));
    }

    void expect_failure(int code, std::string_view message) {
        EXPECT_EQ(code, exit_failure);
        EXPECT_EQ(job.error(), std::string(message));
        EXPECT_EQ(job.result(), std::nullopt);
    }
    // After a failure before the staging folder: nothing in the installation folder.
    void expect_nothing_installed() {
        EXPECT_EQ(folder_names(job.sandbox()), std::vector<std::string>{});
    }
    // After a failure while unpacking or checking: the installation folder was made, and the
    // staging folder made in it is gone again.
    void expect_staging_folder_removed() {
        EXPECT_EQ(folder_names(job.sandbox()), std::vector<std::string>{"editors"});
        EXPECT_EQ(folder_names(job.install_root()), std::vector<std::string>{});
    }

    // Unpacks `entries` in this process into a new staging folder, as an install does; gives
    // the failure (empty on success) and leaves what was unpacked in `unpacked_folder`.
    std::string unpack_here(const std::vector<ZipEntry>& entries) {
        const std::string package = scratch.path() + "/editor.zip";
        write_file(package, zip_archive(entries));
        EXPECT_TRUE(platform::create_folder(unpacked_folder));
        auto staging = platform::hold_folder(unpacked_folder);
        if (!staging) return staging.error().text;
        const auto unpacked = unpack_package(package, *staging);
        return unpacked ? std::string() : unpacked.error();
    }

    DeliveryJob job;
    platform::TempFolder scratch = make_temp_folder("worker-unpack-");
    std::string unpacked_folder = scratch.path() + "/staging";
};

TEST_F(WorkerFixtureRun, CatalogActionWritesTheVerifiedPayload) {
    const std::string payload = catalog_json({release_of("x")});
    job.write_fixtures(envelope(payload, test_pki().publisher_key.get()));
    job.write_request("Catalog", "https://127.0.0.1:1/catalog.json", std::nullopt);
    EXPECT_EQ(job.run(true), exit_success);
    EXPECT_EQ(job.result(), payload);
    EXPECT_EQ(job.progress(), "Complete");
    EXPECT_EQ(job.error(), std::nullopt);
    EXPECT_EQ(read_file(job.path("catalog.signed.json")),
              envelope(payload, test_pki().publisher_key.get()));
}

TEST_F(WorkerFixtureRun, InstallUnpacksAndMovesIntoPlace) {
    EXPECT_EQ(install_entries(package_entries("1.2.3")), exit_success);
    const std::string target = job.install_root() + "/1.2.3";
    EXPECT_EQ(job.result(), target);
    EXPECT_EQ(job.progress(), "Complete");
    EXPECT_EQ(folder_names(job.install_root()), std::vector<std::string>{"1.2.3"});
    EXPECT_EQ(folder_names(target),
              (std::vector<std::string>{"Sorvel Editor.exe", "editor-version.json", "resources",
                                        "sorvel-cli.exe", "sorvel-player.exe"}));
    EXPECT_EQ(read_file(target + "/resources/readme.txt"), std::string(10'000, 'r'));
    struct stat info {};
    ASSERT_EQ(::stat((target + "/Sorvel Editor.exe").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    EXPECT_FALSE(info.st_mode & (S_ISUID | S_ISGID));
    ASSERT_EQ(::stat((target + "/sorvel-cli.exe").c_str(), &info), 0);
    EXPECT_FALSE(info.st_mode & S_IXUSR);

    // The same version again fails before the package is copied.
    ::unlink(job.path("editor.zip").c_str());
    ::unlink(job.path("result.json").c_str());
    expect_failure(install_entries(package_entries("1.2.3")),
                   delivery::script_message::destination_taken);
    EXPECT_EQ(read_file(job.path("editor.zip")), std::nullopt);
}

TEST_F(WorkerFixtureRun, ADanglingLinkCountsAsAnInstalledVersion) {
    ASSERT_EQ(::mkdir(job.install_root().c_str(), 0755), 0);
    ASSERT_EQ(::symlink("/nonexistent/target", (job.install_root() + "/1.2.3").c_str()), 0);
    expect_failure(install_entries(package_entries("1.2.3")),
                   delivery::script_message::destination_taken);
}

TEST_F(WorkerFixtureRun, EnvelopeSignatureAndSchema) {
    const std::string payload = catalog_json({});
    const auto run_catalog = [&](const std::string& envelope_text) {
        job.write_fixtures(envelope_text);
        job.write_request("catalog", "https://127.0.0.1:1/catalog.json", std::nullopt);
        return job.run(true);
    };
    EVP_PKEY* publisher = test_pki().publisher_key.get();

    // A payload changed after signing.
    const std::string other = catalog_json({}, 1, "SorvelEditorX");
    const std::string tampered = "{\"Payload\":\"" + base64(other) + "\",\"Signature\":\"" +
                                 base64(sign(publisher, payload)) + "\"}";
    expect_failure(run_catalog(tampered), delivery::script_message::bad_signature);
    expect_failure(run_catalog(envelope(payload, impostor_key())),
                   delivery::script_message::bad_signature);
    expect_failure(run_catalog("{\"payload\":\"" + base64(payload) + "\"}"),
                   delivery::script_message::bad_signature);
    expect_failure(run_catalog(envelope(catalog_json({}, 2), publisher)),
                   delivery::script_message::unsupported_catalog);
    expect_failure(run_catalog(envelope(catalog_json({}, 1, "OtherEditor"), publisher)),
                   delivery::script_message::unsupported_catalog);

    // Member names and the product are compared without regard to case.
    const std::string lower = catalog_json({}, 1, "sorveleditor");
    EXPECT_EQ(run_catalog("{\"PAYLOAD\":\"" + base64(lower) + "\",\"signature\":\"" +
                          base64(sign(publisher, lower)) + "\"}"),
              exit_success);
    EXPECT_EQ(job.result(), lower);
}

TEST_F(WorkerFixtureRun, EnvelopeSizeLimitOnTheFile) {
    const std::string exact = envelope(catalog_json({}), test_pki().publisher_key.get());
    const std::string padded = exact + std::string(262'144 - exact.size(), ' ');
    job.write_fixtures(padded);
    job.write_request("catalog", "https://127.0.0.1:1/catalog.json", std::nullopt);
    EXPECT_EQ(job.run(true), exit_success);

    ::unlink(job.path("result.json").c_str());
    job.write_fixtures(padded + " ");
    expect_failure(job.run(true), delivery::script_message::catalog_too_large);
}

TEST_F(WorkerFixtureRun, MalformedEnvelopesCarryTheReadersText) {
    job.write_request("catalog", "https://127.0.0.1:1/catalog.json", std::nullopt);
    job.write_fixtures("{\"Payload\":\"Zg=\",\"Signature\":\"\"}");
    EXPECT_EQ(job.run(true), exit_failure);
    EXPECT_EQ(job.error(), "Invalid length for a Base-64 char array or string.");
    job.write_fixtures("{\"Payload\":\"\"} x");
    EXPECT_EQ(job.run(true), exit_failure);
    EXPECT_EQ(job.error(), "trailing characters at line 1 column 16");
}

TEST_F(WorkerFixtureRun, UnknownActionAfterTheCatalogue) {
    job.write_fixtures(envelope(catalog_json({}), test_pki().publisher_key.get()));
    job.write_request("uninstall", "https://127.0.0.1:1/catalog.json", std::nullopt);
    expect_failure(job.run(true), delivery::script_message::unknown_action);
}

TEST_F(WorkerFixtureRun, SetUpFailuresWriteNoErrorFile) {
    EXPECT_EQ(job.run(true), exit_setup_failure);  // no request file
    write_file(job.path("request.json"), "{\"action\":");
    EXPECT_EQ(job.run(true), exit_setup_failure);
    EXPECT_EQ(job.error(), std::nullopt);
}

TEST_F(WorkerFixtureRun, ReleaseSelection) {
    const std::string package = zip_archive(package_entries("1.2.3"));
    expect_failure(install(package, {}, "1.2"), delivery::script_message::invalid_version);
    expect_failure(install(package, {}, "1.2.3 "), delivery::script_message::invalid_version);
    expect_failure(install(package, {release_of(package, "1.2.4")}),
                   delivery::script_message::version_not_unique);
    expect_failure(install(package, {release_of(package), release_of(package, "1.2.3")}),
                   delivery::script_message::version_not_unique);
    expect_nothing_installed();
}

TEST_F(WorkerFixtureRun, PackageDescription) {
    const std::string package = zip_archive(package_entries("1.2.3"));
    const auto described = [&](auto change) {
        TestRelease release = release_of(package);
        change(release);
        return install(package, {release});
    };
    expect_failure(described([](TestRelease& r) { r.bytes = 0; }),
                   delivery::script_message::bad_package_description);
    expect_failure(described([](TestRelease& r) { r.bytes = 2'147'483'649; }),
                   delivery::script_message::bad_package_description);
    expect_failure(described([](TestRelease& r) { r.project_format = 2; }),
                   delivery::script_message::bad_package_description);
    expect_failure(described([](TestRelease& r) { r.sha256.pop_back(); }),
                   delivery::script_message::bad_package_description);
    expect_failure(described([](TestRelease& r) { r.sha256[0] = 'g'; }),
                   delivery::script_message::bad_package_description);
    expect_nothing_installed();
}

TEST_F(WorkerFixtureRun, VersionsMatchIgnoringCaseAndDigestsInEitherCase) {
    const std::string package = zip_archive(package_entries("1.2.3-BETA"));
    TestRelease release = release_of(package, "1.2.3-BETA");
    for (char& c : release.sha256) c = static_cast<char>(std::toupper(c));
    EXPECT_EQ(install(package, {release}, "1.2.3-beta"), exit_success) << job.error().value_or("");
    EXPECT_EQ(job.result(), job.install_root() + "/1.2.3-beta");
}

TEST_F(WorkerFixtureRun, ChecksumOrLengthMismatchLeavesNoStagingFolder) {
    const std::string package = zip_archive(package_entries("1.2.3"));
    TestRelease wrong_digest = release_of(package);
    wrong_digest.sha256 = sha256_hex("something else");
    expect_failure(install(package, {wrong_digest}), delivery::script_message::package_mismatch);
    TestRelease wrong_size = release_of(package);
    wrong_size.bytes += 1;
    expect_failure(install(package, {wrong_size}), delivery::script_message::package_mismatch);
    expect_nothing_installed();
}

TEST_F(WorkerFixtureRun, TooManyEntries) {
    std::vector<ZipEntry> entries(10'001);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].name = "f" + std::to_string(i);
    expect_failure(install_entries(entries), delivery::script_message::too_many_entries);
    expect_staging_folder_removed();
}

// The count is taken from the archive's end records before libzip reads the directory: a ZIP64
// record declaring ten million entries is refused as too many, whatever the directory holds.
TEST_F(WorkerFixtureRun, TooManyEntriesDeclaredAtTheEnd) {
    expect_failure(install(with_zip64_end(zip_archive(package_entries("1.2.3")), 10'000'000)),
                   delivery::script_message::too_many_entries);
    expect_staging_folder_removed();
    expect_failure(install(with_comment(zip_archive(package_entries("1.2.3")),
                                        std::string("PK\x05\x06\0\0\0\0\x11\x27\x11\x27", 12) +
                                            std::string(10, '\0'))),
                   delivery::script_message::too_many_entries);
}

struct UnsafeEntry {
    const char* name;
    std::uint32_t attributes = 0100644u << 16;
};

// A case shows as its entry name, with the mode when it is not a plain file's.
void PrintTo(const UnsafeEntry& entry, std::ostream* out) {
    *out << '"' << entry.name << '"';
    if (entry.attributes != UnsafeEntry{""}.attributes) {
        *out << " mode 0" << std::oct << (entry.attributes >> 16) << std::dec;
    }
}

// The entry name with every character but letters and digits as '_'.
std::string unsafe_entry_test_name(const ::testing::TestParamInfo<UnsafeEntry>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class WorkerUnsafeEntry : public WorkerFixtureRun,
                          public ::testing::WithParamInterface<UnsafeEntry> {};

TEST_P(WorkerUnsafeEntry, FailsAndLeavesNothingBehind) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    entries.insert(entries.begin() + 1,
                   ZipEntry(GetParam().name, "../../etc").with_attributes(GetParam().attributes));
    expect_failure(install_entries(entries), delivery::script_message::unsafe_entry);
    expect_staging_folder_removed();
    // Only the entry before the unsafe one was unpacked.
    EXPECT_EQ(unpack_here(entries), delivery::script_message::unsafe_entry);
    EXPECT_EQ(folder_names(unpacked_folder), std::vector<std::string>{"Sorvel Editor.exe"});
}

INSTANTIATE_TEST_SUITE_P(Names, WorkerUnsafeEntry,
                         ::testing::Values(UnsafeEntry{"bin/../../escape.txt"},
                                           UnsafeEntry{"bin/./x.txt"}, UnsafeEntry{"C:/x.txt"},
                                           UnsafeEntry{"x.txt:stream"}, UnsafeEntry{"/etc/x.txt"},
                                           UnsafeEntry{"\\x.txt"}, UnsafeEntry{"folder./x.txt"},
                                           UnsafeEntry{"x.txt "},
                                           // repeats the first entry in another case
                                           UnsafeEntry{"Sorvel editor.EXE"},
                                           UnsafeEntry{"link", 0120777u << 16}),
                         unsafe_entry_test_name);

TEST_F(WorkerFixtureRun, DeclaredSizesAboveFourGibibytes) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    entries.insert(entries.begin(),
                   {ZipEntry("a/").declaring(0xFFFFFFFEu), ZipEntry("b/").declaring(3)});
    expect_failure(install_entries(entries), delivery::script_message::expanded_too_large);
    expect_staging_folder_removed();
    EXPECT_EQ(unpack_here(entries), delivery::script_message::expanded_too_large);
    EXPECT_EQ(folder_names(unpacked_folder), std::vector<std::string>{"a"});
}

TEST_F(WorkerFixtureRun, AnEmptyNameEscapesTheStagingFolder) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    entries.push_back(ZipEntry("", "x"));
    expect_failure(install_entries(entries), delivery::script_message::entry_escapes);
}

TEST_F(WorkerFixtureRun, EntriesThatLieAboutTheirContentFail) {
    const std::string lying_name = "resources/big.bin";
    const ZipEntry cases[] = {
        ZipEntry(lying_name, std::string(1'000'000, 'z')).deflated().declaring(100),
        ZipEntry(lying_name, std::string(1'000, 'z')).deflated().declaring(5'000),
        ZipEntry(lying_name, "content").with_crc(1234),
    };
    for (const auto& entry : cases) {
        DeliveryJob fresh;
        std::swap(job, fresh);
        std::vector<ZipEntry> entries = package_entries("1.2.3");
        entries.push_back(entry);
        EXPECT_EQ(install_entries(entries), exit_failure);
        EXPECT_TRUE(job.error().value_or("").starts_with(std::string(damaged_entry) + lying_name))
            << job.error().value_or("");
        expect_staging_folder_removed();
        platform::remove_tree(unpacked_folder);
        EXPECT_TRUE(unpack_here(entries).starts_with(std::string(damaged_entry) + lying_name));
        // Never more than declared on the disk.
        EXPECT_LE(read_file(unpacked_folder + "/" + lying_name).value_or("").size(),
                  entry.declared_size.value_or(entry.data.size()));
    }
}

TEST_F(WorkerFixtureRun, ExistingEntriesAreNeverReplaced) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    entries.push_back(ZipEntry("resources/readme.txt/"));
    EXPECT_EQ(install_entries(entries), exit_failure);
    expect_staging_folder_removed();
    EXPECT_NE(unpack_here(entries), "");
    EXPECT_EQ(read_file(unpacked_folder + "/resources/readme.txt"), std::string(10'000, 'r'));
}

// The folders of one entry are kept open for the next: entries that go deeper, come back up
// past the levels that are not kept open, and move to neighbouring folders all land where
// their names say.
TEST_F(WorkerFixtureRun, DeepTreesLandWhereTheirNamesSay) {
    const auto deep = [](std::size_t levels) {
        std::string path;
        for (std::size_t level = 1; level <= levels; ++level)
            path += "d" + std::to_string(level) + "/";
        return path;
    };
    std::vector<ZipEntry> entries;
    std::vector<std::string> files;
    for (const std::size_t levels : {700u, 700u, 300u, 65u, 699u, 64u, 257u, 256u, 1u, 0u, 520u}) {
        const std::string name = deep(levels) + "f" + std::to_string(files.size());
        entries.push_back(ZipEntry(name, name));
        files.push_back(name);
    }
    entries.push_back(ZipEntry(deep(300) + "x/"));
    entries.push_back(ZipEntry(deep(299) + "y/z/f"));
    files.push_back(deep(299) + "y/z/f");
    entries.back().data = files.back();
    ASSERT_EQ(unpack_here(entries), "");
    for (const std::string& file : files) {
        EXPECT_EQ(read_file(unpacked_folder + "/" + file), file) << file.size();
    }
    EXPECT_EQ(folder_names(unpacked_folder + "/" + deep(300) + "x"), std::vector<std::string>{});
    EXPECT_EQ(folder_names(unpacked_folder + "/" + deep(299)),
              (std::vector<std::string>{"d300", "y"}));
}

// The target of the link at `path`, or none.
std::optional<std::string> read_link(const std::string& path) {
    char target[4096];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length < 0) return std::nullopt;
    return std::string(target, static_cast<std::size_t>(length));
}

// Waits (20 s at most) for an entry to be made in the watched folder; its name, or none.
std::optional<std::string> next_made(int watch) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 20'000) != 1) return std::nullopt;
    alignas(inotify_event) char buffer[4096];
    const ssize_t length = ::read(watch, buffer, sizeof buffer);
    if (length < static_cast<ssize_t>(sizeof(inotify_event))) return std::nullopt;
    const auto* event = reinterpret_cast<const inotify_event*>(buffer);
    return std::string(event->len > 0 ? event->name : "");
}

// Another user of the installation folder swaps the staging folder for a link to a complete
// editor folder that the program never wrote, as soon as the first entry has been unpacked. The
// program goes on unpacking into the folder it made, finds its files there, and refuses to move
// anything into place; it then empties the folder it made, and leaves the link and what it leads
// to alone.
TEST_F(WorkerFixtureRun, AStagingFolderSwappedForALinkIsNeverMovedIntoPlace) {
    const std::string decoy = scratch.path() + "/decoy";
    for (const ZipEntry& entry : package_entries("1.2.3")) {
        if (entry.name.ends_with('/')) continue;
        ASSERT_TRUE(
            platform::create_folders(platform::parent_path(decoy + "/" + entry.name).value()));
        write_file(decoy + "/" + entry.name, entry.data);
    }
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    for (int i = 0; i < 3000; ++i) entries.push_back(ZipEntry("data/" + std::to_string(i), "x"));
    ASSERT_TRUE(platform::create_folders(job.install_root()));
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, job.install_root().c_str(), IN_CREATE), 0);
    const std::string moved = scratch.path() + "/moved";
    std::string staging;
    std::thread swapper([&] {
        const auto made = next_made(watch);
        if (!made) return;
        staging = job.install_root() + "/" + *made;
        ::inotify_add_watch(watch, staging.c_str(), IN_CREATE);
        if (folder_names(staging).empty() && !next_made(watch)) return;
        ::rename(staging.c_str(), moved.c_str());
        ::symlink(decoy.c_str(), staging.c_str());
    });
    const int code = install_entries(entries);
    swapper.join();
    ::close(watch);
    expect_failure(code, delivery::script_message::entry_escapes);
    ASSERT_TRUE(staging.starts_with(job.install_root() + "/.install-")) << staging;
    EXPECT_EQ(folder_names(job.install_root()),
              std::vector<std::string>{staging.substr(job.install_root().size() + 1)});
    EXPECT_EQ(read_link(staging), decoy);
    EXPECT_EQ(folder_names(moved), std::vector<std::string>{});
    EXPECT_EQ(read_file(decoy + "/editor-version.json"), package_entries("1.2.3")[3].data);
}

// Another user of the installation folder puts a link to a folder of theirs in the staging
// folder's place after it was made and before it is held: the install is refused, the link is
// removed as a link, and the folder it leads to keeps what it held.
TEST_F(WorkerFixtureRun, ALinkSwappedInBeforeTheStagingFolderIsHeldIsRemovedAsALink) {
    const std::string outside = scratch.path() + "/outside";
    ASSERT_TRUE(platform::create_folders(outside + "/kept"));
    write_file(outside + "/kept.txt", "kept");
    const std::string staging = scratch.path() + "/.install-0123456789abcdef0123456789abcdef";
    ASSERT_EQ(::symlink(outside.c_str(), staging.c_str()), 0);
    const auto held = hold_staging_folder(staging);
    ASSERT_FALSE(held);
    EXPECT_EQ(held.error(), delivery::script_message::entry_escapes);
    EXPECT_EQ(read_link(staging), std::nullopt);
    EXPECT_EQ(folder_names(scratch.path()), std::vector<std::string>{"outside"});
    EXPECT_EQ(folder_names(outside), (std::vector<std::string>{"kept", "kept.txt"}));
    EXPECT_EQ(read_file(outside + "/kept.txt"), std::string("kept"));
}

// A link standing in a folder's place inside the staging folder is never written through: the
// entry below it is refused as escaping, and nothing reaches the folder it leads to.
TEST_F(WorkerFixtureRun, AFolderThatIsALinkIsRefusedAsEscaping) {
    const std::string outside = scratch.path() + "/outside";
    const std::string package = scratch.path() + "/editor.zip";
    write_file(package, zip_archive({ZipEntry("a.txt", "a"), ZipEntry("d/x.txt", "x")}));
    ASSERT_TRUE(platform::create_folder(outside));
    ASSERT_TRUE(platform::create_folder(unpacked_folder));
    ASSERT_EQ(::symlink(outside.c_str(), (unpacked_folder + "/d").c_str()), 0);
    auto staging = platform::hold_folder(unpacked_folder);
    ASSERT_TRUE(staging);
    const auto unpacked = unpack_package(package, *staging);
    ASSERT_FALSE(unpacked);
    EXPECT_EQ(unpacked.error(), delivery::script_message::entry_escapes);
    EXPECT_EQ(folder_names(outside), std::vector<std::string>{});
}

TEST_F(WorkerFixtureRun, MissingRequiredFileRemovesTheStagingFolder) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    std::erase_if(entries, [](const ZipEntry& e) { return e.name == "sorvel-cli.exe"; });
    expect_failure(install_entries(entries),
                   std::string(delivery::script_message::package_missing) + "sorvel-cli.exe");
    expect_staging_folder_removed();
}

// A package whose folders are nested far deeper than the files the program may hold open
// fails the same way, and its staging folder is removed all the same.
TEST_F(WorkerFixtureRun, ADeepPackageIsRemovedWithFewOpenFiles) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    std::erase_if(entries, [](const ZipEntry& e) { return e.name == "sorvel-cli.exe"; });
    std::string deep = "resources/";
    for (int level = 0; level < 1'000; ++level) {
        deep += "d/";
        if (level % 250 == 0) entries.emplace_back(deep + "file.txt", "x");
    }
    entries.emplace_back(deep + "bottom.txt", "x");
    int code = 0;
    {
        const sorvel::test::OpenFileLimit limit(256);
        ASSERT_TRUE(limit.lowered());
        code = install_entries(entries);
    }
    expect_failure(code, std::string(delivery::script_message::package_missing) + "sorvel-cli.exe");
    expect_staging_folder_removed();
}

TEST_F(WorkerFixtureRun, RequiredFilesMustBeFiles) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    std::erase_if(entries, [](const ZipEntry& e) { return e.name == "sorvel-player.exe"; });
    entries.push_back(ZipEntry("sorvel-player.exe/"));
    expect_failure(install_entries(entries),
                   std::string(delivery::script_message::package_missing) + "sorvel-player.exe");
}

class WorkerVersionRecord : public WorkerFixtureRun,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(WorkerVersionRecord, ThatDoesNotMatchFails) {
    std::vector<ZipEntry> entries = package_entries("1.2.3");
    entries[3].data = GetParam();
    expect_failure(install_entries(entries), delivery::script_message::metadata_mismatch);
    expect_staging_folder_removed();
}

INSTANTIATE_TEST_SUITE_P(Records, WorkerVersionRecord,
                         ::testing::Values(R"({"schema":1,"version":"1.2.4","project_format":1})",
                                           R"({"schema":"1","version":"1.2.3","project_format":1})",
                                           R"({"schema":1,"version":"1.2.3","project_format":1.0})",
                                           R"({"schema":1,"version":"1.2.3"})",
                                           R"({"schema":2,"version":"1.2.3","project_format":1})"));

TEST_F(WorkerFixtureRun, VersionRecordNamesAndVersionIgnoreCase) {
    std::vector<ZipEntry> entries = package_entries("1.2.3-rc");
    entries[3].data = R"({"SCHEMA":1,"Version":"1.2.3-RC","Project_Format":1})";
    TestRelease release = release_of(zip_archive(entries), "1.2.3-rc");
    EXPECT_EQ(install(zip_archive(entries), {release}, "1.2.3-rc"), exit_success);
}

}  // namespace
}  // namespace sorvel::worker::testing

namespace sorvel::worker::testing {
namespace {

TEST(WorkerProgressFile, EachRewriteLeavesExactlyTheNewText) {
    DeliveryJob job;
    const std::string path = job.path("progress.txt");
    write_file(path, "an older and much longer text");
    ProgressFile progress(path);
    for (const std::string text : {"Downloaded 9.9 MB", "Downloaded 10 MB", "Downloaded 10.1 MB",
                                   "Downloaded 10.1 MB", "x"}) {
        ASSERT_TRUE(progress.write(text));
        EXPECT_EQ(read_file(path), text);
    }
}

}  // namespace
}  // namespace sorvel::worker::testing
