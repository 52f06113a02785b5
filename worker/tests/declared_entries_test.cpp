// The entry count of an archive before it is opened: plain and ZIP64 end records, candidates in
// the comment, the records of the central directory, and files that are no archive.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/release/delivery_job.hpp"
#include "testing/release/zip_writer.hpp"
#include "worker/declared_entries.hpp"
#include "worker/entry_rules.hpp"

namespace sorvel::worker::testing {
namespace {

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// An end record of `entries` whose directory lies at `directory_offset`.
std::string end_record(std::uint16_t entries, std::uint16_t comment_length = 0,
                       std::uint32_t directory_offset = 0) {
    std::string record("PK\x05\x06", 4);
    record += std::string(4, '\0');
    put16(record, entries);
    put16(record, entries);
    record += std::string(4, '\0');
    put16(record, directory_offset & 0xFFFF);
    put16(record, directory_offset >> 16);
    put16(record, comment_length);
    return record;
}

// A directory record's fixed part whose name is `name_length` bytes long.
std::string record_header(std::uint16_t name_length) {
    std::string record("PK\x01\x02", 4);
    record += std::string(24, '\0');
    put16(record, name_length);
    return record + std::string(16, '\0');
}

// Where record `index` of repeated_records begins: after the local header of "a".
constexpr std::size_t record_at(std::size_t index) {
    return 31 + 47 * index;
}

std::string with_damaged_record(std::string archive, std::size_t index) {
    archive[record_at(index)] = 'X';
    return archive;
}

// The archive with the ZIP64 end record before its locator and end record damaged.
std::string without_zip64_signature(std::string archive) {
    archive[archive.size() - 22 - 20 - 56] = 'X';
    return archive;
}

TEST(WorkerArchiveEntryCount, CountsEveryCandidateRecordAndTheRecordsOfTheDirectory) {
    const std::uint64_t past_limit = max_archive_entries + 1;
    const std::string three = zip_archive({ZipEntry("a"), ZipEntry("b"), ZipEntry("c")});
    const std::string four =
        zip_archive({ZipEntry("a"), ZipEntry("b"), ZipEntry("c"), ZipEntry("d")});
    const std::string six_thousand = repeated_records(6'000);
    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::uint64_t> count;
    } cases[] = {
        {"plain archive", three, 3},
        {"empty archive", zip_archive({}), 0},
        {"exactly the limit of records", repeated_records(max_archive_entries), 10'000},
        {"one record past the limit", repeated_records(past_limit), past_limit},
        {"ZIP64 end record", with_zip64_end(three, 10'000'000), 10'000'000},
        {"ZIP64 count below the plain one",
         with_end(three, ArchiveEnd{.zip64_entries = 2, .plain_entries = 20'000}), 20'000},
        {"ZIP64 count of every record", repeated_records(70'000, true), 70'000},
        // With a ZIP64 record, fields of all ones in the end record stand for its values.
        {"ZIP64 marks and a ZIP64 record", with_zip64_marks(four, 4), 4},
        {"ZIP64 marks and a ZIP64 record past the limit", with_zip64_marks(four, past_limit),
         past_limit},
        {"a count of all ones with a ZIP64 record counts the records", with_zip64_end(three, 2), 3},
        {"ZIP64 marks but the directory offset, which points elsewhere",
         with_end(four, ArchiveEnd{.zip64_entries = 4,
                                   .plain_directory_size = 0xFFFFFFFF,
                                   .plain_directory_offset = 0}),
         4},
        {"ZIP64 marks without a ZIP64 record are numbers",
         with_end(four, ArchiveEnd{.plain_entries = 0xFFFF,
                                   .plain_directory_size = 0xFFFFFFFF,
                                   .plain_directory_offset = 0xFFFFFFFF}),
         0xFFFF},
        {"ZIP64 marks and a locator pointing at no ZIP64 record",
         without_zip64_signature(with_zip64_marks(four, 4)), 0xFFFF},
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
        // The records tell where the end records do not.
        {"a count that wrapped: the walk stops past the limit", repeated_records(65'536 + 4),
         past_limit},
        {"more records than declared", declaring_entries(repeated_records(20), 3), 20},
        {"a directory too small for the declared count keeps the count",
         declaring_entries(three, 20'000), 20'000},
        {"a damaged record ends the walk",
         with_damaged_record(declaring_entries(repeated_records(20), 3), 5), 5},
        {"a record running past the end of the file is the last",
         record_header(60'000) + end_record(0), 1},
        {"a record cut by the end of the file is none",
         record_header(1).substr(0, 20) + end_record(0), 0},
        {"a directory offset past the end walks nothing",
         three.substr(0, three.size() - 22) + end_record(1, 0, 0xFFFFFFFF), 1},
        {"the same directory is walked once",
         with_comment(six_thousand, end_record(2, 0, record_at(0))), 6'000},
        {"the records of every directory are counted together",
         with_comment(six_thousand, end_record(2, 0, record_at(1))), past_limit},
    };
    const auto folder = make_temp_folder("worker-declared-");
    for (const auto& c : cases) {
        const std::string path = folder.path() + "/package.zip";
        write_file(path, c.bytes);
        const auto count = archive_entry_count(path, max_archive_entries);
        ASSERT_TRUE(count) << c.name << ": " << count.error();
        EXPECT_EQ(*count, c.count) << c.name;
    }
    const auto missing = archive_entry_count(folder.path() + "/missing.zip", max_archive_entries);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("No such file or directory (os error 2) at path "))
        << missing.error();
}

}  // namespace
}  // namespace sorvel::worker::testing
