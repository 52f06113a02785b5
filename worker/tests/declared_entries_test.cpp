// The entry count an archive declares at its end: plain and ZIP64 end records, candidates in the
// comment, and files that are no archive.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/release/delivery_job.hpp"
#include "testing/release/zip_writer.hpp"
#include "worker/declared_entries.hpp"

namespace sorvel::worker::testing {
namespace {

std::string end_record(std::uint16_t entries, std::uint16_t comment_length = 0) {
    std::string record("PK\x05\x06", 4);
    record += std::string(4, '\0');
    for (int k = 0; k < 2; ++k) {
        record += static_cast<char>(entries & 0xFF);
        record += static_cast<char>(entries >> 8);
    }
    record += std::string(8, '\0');
    record += static_cast<char>(comment_length & 0xFF);
    record += static_cast<char>(comment_length >> 8);
    return record;
}

TEST(WorkerDeclaredEntries, CountsEveryCandidateRecord) {
    const std::string three = zip_archive({ZipEntry("a"), ZipEntry("b"), ZipEntry("c")});
    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::uint64_t> count;
    } cases[] = {
        {"plain archive", three, 3},
        {"empty archive", zip_archive({}), 0},
        {"ZIP64 end record", with_zip64_end(three, 10'000'000), 10'000'000},
        {"ZIP64 count below the plain one", with_zip64_end(three, 2), 0xFFFF},
        {"a larger count inside the comment",
         with_comment(three, "note" + end_record(20'000) + "end"), 20'000},
        {"a record farther from the end than the longest comment is out of reach",
         zip_archive({ZipEntry("a", end_record(20'000) + std::string(70'000, 'x'))}), 1},
        {"no record", std::string(100'000, 'x'), std::nullopt},
        {"shorter than a record", std::string("PK\x05\x06", 4), std::nullopt},
        {"a locator pointing past the end",
         std::string("PK\x06\x07", 4) + std::string(4, '\0') + std::string(8, '\x7f') +
             std::string(4, '\0') + end_record(0xFFFF),
         0xFFFF},
    };
    const auto folder = make_temp_folder("worker-declared-");
    for (const auto& c : cases) {
        const std::string path = folder.path() + "/package.zip";
        write_file(path, c.bytes);
        const auto count = declared_entry_count(path);
        ASSERT_TRUE(count) << c.name << ": " << count.error();
        EXPECT_EQ(*count, c.count) << c.name;
    }
    const auto missing = declared_entry_count(folder.path() + "/missing.zip");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("No such file or directory (os error 2) at path "))
        << missing.error();
}

}  // namespace
}  // namespace sorvel::worker::testing
