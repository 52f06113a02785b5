// The one reading of a ZIP archive's central directory that both delivery programs take (libzip in
// the native program, .NET in the script), checked by hand before either library parses the
// directory: an archive of too many entries is refused at the cost of a few kilobytes whatever its
// size and whatever counts it declares, and so is one that the two libraries could read
// differently.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace sorvel::worker {

// What the count makes of an archive.
struct ArchiveReading {
    enum class Verdict : std::uint8_t {
        readable,  // one reading, of `entries` entries, within the limit
        too_many,  // more entries than the limit, declared or met
        damaged,   // no reading, or one that the two libraries could take differently
    };
    Verdict verdict = Verdict::damaged;
    std::uint64_t entries = 0;  // the count, when readable
};

// The archive's reading, checked in this order (positions are byte offsets in the file; the tail
// window, where .NET looks for the end record, is the positions p with
// max(0, size - 65,557) <= p <= size - 22):
// A. Structure, each failure damaged: the end record taken is the end-record signature at the
//    largest p of the tail window (none: damaged). A ZIP64 locator is the signature exactly 20
//    bytes before it; when there is one, the ZIP64 record it points at must end before the
//    locator and carry its signature, and the locator's disk must be 0. A mark (a disk number or a
//    count of 0xFFFF, a directory size or offset of 0xFFFFFFFF) without a ZIP64 record is damaged.
// B. Limits: the taken count (the ZIP64 record's, else the end record's) or a count of the end
//    record that is not a mark above `limit`: too many.
// C. Consistency, each failure damaged: the end record's comment ends within the file; with a
//    ZIP64 record, each field of the end record that is not a mark (but its directory size, which
//    neither library reads then) equals the ZIP64 record's, whose values are taken; the end
//    record's two disk numbers are equal and so are its two counts (a mark beside a number
//    differs); the taken disk numbers are 0 and the taken counts equal; the directory ends at or
//    before the record after it (the ZIP64 record, else the end record); and no other end-record
//    signature where libzip looks (the tail window and, in a file of 65,578 bytes or more, the
//    byte before it) is one that libzip could take instead: its comment within the file, its
//    directory (or its ZIP64 record's) on disk 0 with equal counts and before it, and empty or
//    starting with a directory record.
// D. The walk: central directory records back to back from the taken offset, at most `limit` + 1,
//    until a record lacks its signature or the file ends. More than `limit`: too many; otherwise
//    the records met must be exactly the taken count, end exactly at the directory's end and each
//    name disk 0, or the archive is damaged.
// Memory stays at the tail (libzip's 65,578 bytes), one buffer of 64 KiB for the walk and a few
// small reads, whatever the archive holds. The failure is a failure to read the file: the
// system's text and the path.
[[nodiscard]] std::expected<ArchiveReading, std::string> archive_entry_count(
    const std::string& package, std::uint64_t limit);

}  // namespace sorvel::worker
