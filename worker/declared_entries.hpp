// The number of entries a ZIP archive declares at its end, read before any library parses the
// archive's central directory, so that an archive of too many entries is refused at the cost of
// a few kilobytes whatever its size.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace sorvel::worker {

// The largest entry count declared by an end-of-central-directory record in the archive's last
// 65,557 bytes (the record and the longest comment) and by the ZIP64 record its locator points
// at: every candidate a reader may take is counted, the entries of this disk and in all. None
// when no record is found. Reads at most those bytes and 56 more; the failure is the system's
// text and the path.
[[nodiscard]] std::expected<std::optional<std::uint64_t>, std::string> declared_entry_count(
    const std::string& package);

}  // namespace sorvel::worker
