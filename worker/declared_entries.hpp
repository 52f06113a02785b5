// The number of entries a ZIP archive holds by its end records and its central directory, read
// before any library parses the directory, so that an archive of too many entries is refused at
// the cost of a few kilobytes whatever its size and whatever counts it declares.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace sorvel::worker {

// The larger of two counts, none when the archive has no end record:
// - the largest entry count declared by an end-of-central-directory record in the archive's last
//   65,557 bytes (the record and the longest comment) or by the ZIP64 record its locator points
//   at: every candidate a reader may take is counted, the entries of this disk and in all;
// - the central directory records met walking from the directory offset of each of those
//   records (each offset once), record after record by the lengths in their headers, until a
//   record lacks its signature or the file ends: all walks counted together, and only until they
//   pass `limit`.
// Where a ZIP64 record is found (the locator before the end record points at bytes with its
// signature), a field of the end record holding all ones (a count of 0xFFFF, a directory offset of
// 0xFFFFFFFF) is the mark that the value is in the ZIP64 record: that count is not counted and that
// offset not walked. Without a ZIP64 record such a field is read as the number it holds.
// A count that wrapped around the 16 bits of the end record, or a directory that holds more
// records than its end record declares, therefore cannot pass. Memory stays at two buffers of
// 64 KiB and the directory offsets walked (two at most for each end record in the tail) whatever
// the archive holds. The failure is the system's text and the path.
[[nodiscard]] std::expected<std::optional<std::uint64_t>, std::string> archive_entry_count(
    const std::string& package, std::uint64_t limit);

}  // namespace sorvel::worker
