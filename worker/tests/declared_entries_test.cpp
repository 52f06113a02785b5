// The reading of an archive before it is opened, one row for each rule: the end record taken and
// its ZIP64 record, the limits, the consistency of the records, other end records that libzip
// could take, the walk of the central directory, and files that are no archive.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/release/delivery_job.hpp"
#include "testing/release/zip_writer.hpp"
#include "worker/declared_entries.hpp"
#include "worker/entry_rules.hpp"

namespace sorvel::worker::testing {
namespace {

using Verdict = ArchiveReading::Verdict;

// An end record on disk 0 of `entries` whose directory of `size` bytes lies at `offset`.
std::string end_record(std::uint16_t entries, std::uint32_t size = 0, std::uint32_t offset = 0,
                       std::uint16_t comment_length = 0) {
    // The fields add up to the 22 bytes of an end record: signature 4, disk numbers 2 + 2, counts
    // 2 + 2, directory size 4, offset 4, comment length 2. Cases that patch a stray record rely on
    // these places: in end_record(0) + "x", 19 bytes before the end is byte 4, the record's disk
    // number.
    std::string record("PK\x05\x06", 4);
    record += std::string(4, '\0');
    // The count for this disk and the total count are separate fields that have to agree. The
    // stray record with differing counts keeps 1 in the first and gets 2 in the second, at byte
    // 10.
    put16(record, entries);
    put16(record, entries);
    put32(record, size);
    // The offset counts from the start of the whole file, not from this record, so a record
    // embedded by `holding` names 31 for a directory at the start of the entry's data.
    put32(record, offset);
    // Just the length is written, without comment bytes: 0xFFFF gives a record whose comment would
    // run past the end of a short file.
    put16(record, comment_length);
    return record;
}

// A directory record's fixed part whose name is `name_length` bytes long.
std::string record_header(std::uint16_t name_length) {
    // A record has 46 bytes before its name: the signature, 24 bytes up to the name length at byte
    // 28, that length, and 16 more. With length 0 this is a whole record; with 60,000 it promises
    // a name that the file does not hold.
    std::string record("PK\x01\x02", 4);
    record += std::string(24, '\0');
    put16(record, name_length);
    // These zeros cover the lengths of the extra field and the comment and the disk number, so the
    // record ends right after its name and its entry lies on disk 0.
    return record + std::string(16, '\0');
}

// The archive with `value` (`width` bytes, little-endian) written `from_end` bytes before its end.
std::string with_value(std::string archive, std::size_t from_end, std::uint64_t value,
                       std::size_t width) {
    // The lowest byte goes first: 0x00010001 in 4 bytes at `end_disk` writes 01 00 01 00 and so
    // sets both 16-bit disk numbers to 1. `from_end` must be at least `width` and at most the
    // archive's size, because the index is not checked.
    for (std::size_t k = 0; k < width; ++k) {
        archive[archive.size() - from_end + k] = static_cast<char>(value >> (8 * k) & 0xFF);
    }
    return archive;
}

// Where fields lie counted from the end of an archive that ends in a ZIP64 end record, its
// locator and an end record without a comment.
constexpr std::size_t end_disk = 22 - 4;
// This is the 16-bit field right after `end_disk`, so a 4-byte value written at `end_disk` changes
// both, and a 2-byte one leaves this field as it was.
constexpr std::size_t end_directory_disk = 22 - 6;
constexpr std::size_t end_comment_length = 22 - 20;
// The locator takes the 20 bytes before the end record. Its disk number is at byte 4 and the ZIP64
// record's offset at byte 8, which the cases reach as 22 + 20 - 8.
constexpr std::size_t locator_disk = 22 + 20 - 4;
// A ZIP64 record without extensible data is 56 bytes long, so it begins 98 bytes before the end,
// and its disk number at byte 16 lies 82 bytes before the end. Bytes between the records would
// shift these places.
constexpr std::size_t zip64_disk = 22 + 20 + 56 - 16;
// As in the plain end record, the count for this disk comes before the total, here 8 bytes each.
// Changing one alone makes the two disagree.
constexpr std::size_t zip64_disk_entries = 22 + 20 + 56 - 24;
constexpr std::size_t zip64_entries = 22 + 20 + 56 - 32;
constexpr std::size_t zip64_size = 22 + 20 + 56 - 40;
constexpr std::size_t zip64_offset = 22 + 20 + 56 - 48;

// Where record `index` of repeated_records begins: after the local header of "a".
constexpr std::size_t record_at(std::size_t index) {
    // A local header is 30 bytes and the name 1, and each directory record is 46 + 1 bytes: record
    // 5 begins at 31 + 47 * 5 = 266. This holds while the names are one byte long and the entry
    // has no data.
    return 31 + 47 * index;
}

std::string with_damaged_record(std::string archive, std::size_t index) {
    // Overwriting the 'P' breaks the signature, so the walk cannot take this record. With record 5
    // of 20 damaged, five records are found where 20 are declared.
    archive[record_at(index)] = 'X';
    return archive;
}

// The end records of an empty directory (ZIP64 ones with `zip64`) as they stand at `at` of a
// file, the directory at its start.
std::string empty_end_at(std::uint64_t at, bool zip64) {
    // An empty directory has offset 0 and size 0, which stay valid wherever these bytes are put,
    // so a plain end record needs no change for `at`.
    std::string end = zip64 ? with_zip64_end(zip_archive({}), 0) : zip_archive({});
    // The locator holds an absolute file offset, so it has to name the place where the bytes will
    // finally stand: 31 inside `holding`. With 0 it points at the local header instead, and the
    // stray records are passed over.
    if (zip64) end = with_value(end, 22 + 20 - 8, at, 8);  // the locator's record offset
    return end;
}

// The ZIP64 end records of a directory of one record of `size` bytes at 31, as they stand at 77
// of a file (right after that record).
std::string stray_zip64_end_of_one_record(std::uint64_t size) {
    // 77 is 31 + 46: the data starts at 31 with a nameless directory record, and these end records
    // follow. Both counts are set to 1, since differing counts would disqualify the record for
    // another reason than the one under test.
    std::string end = with_value(empty_end_at(77, true), zip64_disk_entries, 1, 8);
    end = with_value(end, zip64_entries, 1, 8);
    // With 46 the size fits the one record and the stray end could be taken, so the archive is
    // damaged. With 0 it cannot hold the declared record, and the real directory is read.
    end = with_value(end, zip64_size, size, 8);
    return with_value(end, zip64_offset, 31, 8);
}

// An archive of one stored entry "s" holding `data` (which starts at offset 31).
std::string holding(const std::string& data) {
    // The entry must be stored and its name one byte long: the signatures then stand in the file
    // as given, and the offsets 31 and 77 written into the stray records are right.
    return zip_archive({ZipEntry("s", data)});
}

ArchiveReading readable(std::uint64_t entries) {
    return {.verdict = Verdict::readable, .entries = entries};
}
// The count keeps its default here and in `damaged_archive`. The test compares it for refused
// archives as well, so a refusal must not report a partial count.
constexpr ArchiveReading too_many_entries{.verdict = Verdict::too_many};
constexpr ArchiveReading damaged_archive{.verdict = Verdict::damaged};

// The tail window is 22 + 65,535 = 65,557 bytes, an end record with the longest comment. An end
// record followed by 65,535 bytes is found, by 65,536 not. In the libzip rows 65,514 zeros put the
// earlier end record 22 + 65,514 + 22 = 65,558 bytes before the end, where libzip could still take
// it; one more zero puts it out of reach and the last record is read alone.
TEST(WorkerArchiveEntryCount, TakesOneReadingOfTheEndRecordsAndTheDirectory) {
    // A 16-bit count cannot be relied on for this limit: 65,536 + 4 records are declared as 4,
    // which is within it, so the walk itself has to count and stop.
    const std::uint64_t limit = max_archive_entries;
    // Each entry takes 31 bytes of local header and 47 of directory record, so this archive is 3 *
    // 31 + 3 * 47 + 22 = 256 bytes long.
    const std::string three = zip_archive({ZipEntry("a"), ZipEntry("b"), ZipEntry("c")});
    const std::string four =
        zip_archive({ZipEntry("a"), ZipEntry("b"), ZipEntry("c"), ZipEntry("d")});
    // The marks stand in the count, size and offset fields, while the disk numbers stay 0; the
    // rows on disk marks write those themselves. It ends in ZIP64 record, locator and end record,
    // as the places counted from the end require.
    const std::string marks = with_zip64_marks(four, 4);
    // The three records without their local headers, cut from byte 93. The last row puts them
    // after 4 other bytes and names offset 4, so the reading must follow the end record and needs
    // no local headers.
    const std::string directory_of_three = three.substr(three.size() - 22 - 3 * 47, 3 * 47);
    const struct {
        const char* name;
        std::string bytes;
        ArchiveReading reading;
        // Rows may leave this out. One row gives 3 for five records declared as 2: the fourth
        // record exceeds the limit and ends the walk as too many, before the wrong count could
        // make the archive damaged.
        std::uint64_t limit = max_archive_entries;
    } cases[] = {
        {"plain archive", three, readable(3)},
        {"empty archive", zip_archive({}), readable(0)},
        {"exactly the limit of records", repeated_records(limit), readable(limit)},

        // The end record taken is the last signature of the tail window.
        {"no end record", std::string(100'000, 'x'), damaged_archive},
        {"empty file", "", damaged_archive},
        {"shorter than an end record", std::string("PK\x05\x06", 4), damaged_archive},
        {"the end record at the start of the tail window",
         with_end(three, ArchiveEnd{.after_end = std::string(65'535, '\0')}), readable(3)},
        {"the end record one byte before the tail window",
         with_end(three, ArchiveEnd{.after_end = std::string(65'536, '\0')}), damaged_archive},
        {"an end record in data farther from the end than the tail window",
         zip_archive({ZipEntry("a", end_record(20'000) + std::string(70'000, 'x'))}), readable(1)},
        // ZIP64 records.
        {"ZIP64 marks and a ZIP64 record", marks, readable(4)},
        {"a ZIP64 record without marks", with_end(four, {.zip64_entries = 4, .plain_entries = 4}),
         readable(4)},
        {"a ZIP64 record and only the offset marked",
         with_end(four,
                  {.zip64_entries = 4, .plain_entries = 4, .plain_directory_offset = 0xFFFFFFFF}),
         readable(4)},
        {"a locator pointing at bytes without the ZIP64 record's signature",
         with_value(marks, 22 + 20 + 56, 0x58, 1), damaged_archive},
        {"a locator pointing at a ZIP64 record that runs into it",
         with_value(marks, 22 + 20 - 8, four.size() - 22 + 1, 8), damaged_archive},
        {"a locator pointing past the end", with_value(marks, 22 + 20 - 8, 0x7F7F7F7F7F7F7F7F, 8),
         damaged_archive},
        {"a locator naming disk 1", with_value(marks, locator_disk, 1, 4), damaged_archive},
        {"a count mark without a ZIP64 record", declaring_entries(four, 0xFFFF), damaged_archive},
        {"a size mark without a ZIP64 record", with_end(four, {.plain_directory_size = 0xFFFFFFFF}),
         damaged_archive},
        {"an offset mark without a ZIP64 record",
         with_end(four, {.plain_directory_offset = 0xFFFFFFFF}), damaged_archive},
        {"disk marks without a ZIP64 record", with_value(four, end_disk, 0xFFFFFFFF, 4),
         damaged_archive},
        {"marks and a locator 24 bytes before the end record",
         with_end(four, {.zip64_entries = 4,
                         .plain_directory_size = 0xFFFFFFFF,
                         .plain_directory_offset = 0xFFFFFFFF,
                         .before_end = "gap!"}),
         damaged_archive},

        // The limits come before the consistency.
        {"one record past the limit", repeated_records(limit + 1), too_many_entries},
        {"a ZIP64 count past the limit", with_zip64_end(three, 10'000'000), too_many_entries},
        {"ZIP64 marks and a ZIP64 count past the limit", with_zip64_marks(four, limit + 1),
         too_many_entries},
        {"a plain count past the limit beside a ZIP64 count within it",
         with_end(three, {.zip64_entries = 2, .plain_entries = 20'000}), too_many_entries},
        {"a plain count of this disk past the limit",
         with_end(three, {.plain_disk_entries = 20'000}), too_many_entries},
        {"a count past the limit in the last end record, inside the comment",
         with_comment(three, "note" + end_record(20'000)), too_many_entries},
        {"ZIP64 count of every record past the limit", repeated_records(70'000, true),
         too_many_entries},

        // The records agree.
        {"a comment running past the end", with_value(three, end_comment_length, 1, 2),
         damaged_archive},
        {"a ZIP64 count other than the plain number",
         with_end(four, {.zip64_entries = 3, .plain_entries = 4}), damaged_archive},
        {"a ZIP64 record of no entries behind a plain count",
         with_end(four, {.zip64_entries = 0, .plain_entries = 4}), damaged_archive},
        {"a plain offset other than the ZIP64 record's beside marks",
         with_end(
             four,
             {.zip64_entries = 4, .plain_directory_size = 0xFFFFFFFF, .plain_directory_offset = 0}),
         damaged_archive},
        // Neither library reads it.
        {"a plain size other than the ZIP64 record's",
         with_end(four, {.zip64_entries = 4, .plain_directory_size = 1}), readable(4)},
        {"plain counts that differ", with_end(four, {.plain_disk_entries = 3}), damaged_archive},
        {"a count mark beside a number",
         with_end(four, {.zip64_entries = 4, .plain_entries = 4, .plain_disk_entries = 0xFFFF}),
         damaged_archive},
        {"a disk mark beside disk 0", with_value(marks, end_disk, 0xFFFF, 2), damaged_archive},
        {"two disk marks", with_value(marks, end_disk, 0xFFFFFFFF, 4), readable(4)},
        {"a ZIP64 record on disk 1 behind disk marks",
         with_value(with_value(marks, end_disk, 0xFFFFFFFF, 4), zip64_disk, 1, 4), damaged_archive},
        {"a ZIP64 record on disk 1", with_value(marks, zip64_disk, 1, 4), damaged_archive},
        {"an end record on disk 1", with_value(four, end_disk, 0x00010001, 4), damaged_archive},
        {"an end record whose directory is on disk 1", with_value(four, end_directory_disk, 1, 2),
         damaged_archive},
        {"ZIP64 counts that differ", with_value(marks, zip64_disk_entries, 3, 8), damaged_archive},
        {"a directory running into the end record",
         with_end(four, {.plain_directory_size = 4 * 47 + 1}), damaged_archive},
        {"a directory running into the ZIP64 record", with_value(marks, zip64_size, 4 * 47 + 1, 8),
         damaged_archive},
        {"a directory size that overflows", with_value(marks, zip64_size, 0xFFFFFFFFFFFFFFFF, 8),
         damaged_archive},

        // Other end records that libzip could take.
        {"an end record in the comment of one declaring another directory",
         with_end(
             three,
             {.second_directory = 2, .plain_declares = Declared::second, .end_in_comment = true}),
         damaged_archive},
        // libzip looks one byte further back than .NET.
        {"an end record libzip could take one byte before the tail window",
         three + std::string(65'514, '\0') + three.substr(three.size() - 22), damaged_archive},
        {"an end record two bytes before the tail window",
         three + std::string(65'515, '\0') + three.substr(three.size() - 22), readable(3)},
        {"an end record in the comment of one declaring the same records",
         with_end(
             three,
             {.second_directory = 3, .plain_declares = Declared::second, .end_in_comment = true}),
         damaged_archive},
        {"stray signature bytes followed by text",
         holding(std::string("PK\x05\x06", 4) + " is no end record" + std::string(30, ' ')),
         readable(1)},
        {"a stray end record on disk 1",
         holding(with_value(end_record(0) + "x", 19, 1, 2) + std::string(30, ' ')), readable(1)},
        {"a stray end record whose counts differ",
         holding(with_value(end_record(1) + "x", 13, 2, 2) + std::string(30, ' ')), readable(1)},
        {"a stray end record whose comment runs past the end", holding(end_record(0, 0, 0, 0xFFFF)),
         readable(1)},
        {"a stray end record whose directory runs past it",
         holding(end_record(1, 46, 31) + std::string(30, ' ')), readable(1)},
        {"a stray end record whose directory starts with no record",
         holding(std::string(46, 'r') + end_record(1, 46, 31)), readable(1)},
        {"a stray end record of an empty directory", holding(end_record(0)), damaged_archive},
        {"a stray end record whose directory starts with a record",
         holding(record_header(0) + end_record(1, 46, 31)), damaged_archive},
        {"a stray ZIP64 end of an empty directory", holding(empty_end_at(31, true)),
         damaged_archive},
        {"a stray ZIP64 end whose locator points at no ZIP64 record",
         holding(empty_end_at(0, true)), readable(1)},
        {"a stray ZIP64 end declaring more records than its directory's size can hold",
         holding(record_header(0) + stray_zip64_end_of_one_record(0)), readable(1)},
        {"a stray ZIP64 end of one directory record",
         holding(record_header(0) + stray_zip64_end_of_one_record(46)), damaged_archive},
        {"a stray ZIP64 end whose locator names disk 0xFFFF: the ZIP64 record's",
         holding(with_value(empty_end_at(31, true), locator_disk, 0xFFFFFFFF, 4)), damaged_archive},
        {"a stray ZIP64 end whose locator names disk 1",
         holding(with_value(empty_end_at(31, true), locator_disk, 1, 4)), readable(1)},

        // The walk.
        {"a count that wrapped: the walk stops past the limit", repeated_records(65'536 + 4),
         too_many_entries},
        {"the walk stops past a smaller limit", declaring_entries(repeated_records(5), 2),
         too_many_entries, 3},
        {"more records than declared", declaring_entries(repeated_records(20), 3), damaged_archive},
        {"one record more than declared", with_end(three, {.second_directory = 1}),
         damaged_archive},
        {"one record more than a ZIP64 record declares",
         with_end(three, {.zip64_entries = 3, .second_directory = 1}), damaged_archive},
        {"two directories back to back", with_end(three, {.second_directory = 3}), damaged_archive},
        {"fewer records than declared", declaring_entries(three, 4), damaged_archive},
        {"a damaged record ends the walk",
         with_damaged_record(declaring_entries(repeated_records(20), 20), 5), damaged_archive},
        {"bytes between the directory and the end record", with_end(three, {.before_end = "gap!"}),
         readable(3)},
        {"a directory size that takes in the bytes after its records",
         with_end(three, {.plain_directory_size = 3 * 47 + 4, .before_end = "gap!"}),
         damaged_archive},
        {"a record running past the end of the file", record_header(60'000) + end_record(0),
         damaged_archive},
        {"a record naming disk 1",
         zip_archive({ZipEntry("a"), ZipEntry("b").on_disk(1), ZipEntry("c")}), damaged_archive},
        {"a record cut by the end of the file is none",
         record_header(1).substr(0, 20) + end_record(0), readable(0)},
        {"the directory found where the end record says",
         "lead" + directory_of_three + end_record(3, 3 * 47, 4), readable(3)},
    };
    const auto folder = make_temp_folder("worker-declared-");
    for (const auto& c : cases) {
        const std::string path = folder.path() + "/package.zip";
        // The rows share one path, so each write has to replace the previous file completely;
        // bytes left from a longer one would move the end that the reading starts from.
        write_file(path, c.bytes);
        const auto reading = archive_entry_count(path, c.limit);
        // A malformed archive, even an empty file, is a verdict and not an error. An error here
        // stops the test, because the checks below need a value; a wrong verdict lets the
        // remaining rows run.
        ASSERT_TRUE(reading) << c.name << ": " << reading.error();
        EXPECT_EQ(reading->verdict, c.reading.verdict) << c.name;
        EXPECT_EQ(reading->entries, c.reading.entries) << c.name;
    }
    // A file that cannot be opened is reported as an error with the system's message, apart from
    // the damaged verdict.
    const auto missing = archive_entry_count(folder.path() + "/missing.zip", max_archive_entries);
    ASSERT_FALSE(missing);
    // The comparison ends before the path, which depends on the temporary folder.
    EXPECT_TRUE(missing.error().starts_with("No such file or directory (os error 2) at path "))
        << missing.error();
}

}  // namespace
}  // namespace sorvel::worker::testing
