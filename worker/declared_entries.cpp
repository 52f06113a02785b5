// Reading the end records of a ZIP archive (APPNOTE 4.3.14 to 4.3.16) by hand.
#include "worker/declared_entries.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/platform/files.hpp"

namespace sorvel::worker {

namespace {

constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint32_t zip64_locator_signature = 0x07064b50;
constexpr std::uint32_t zip64_end_signature = 0x06064b50;
constexpr std::size_t end_size = 22;
constexpr std::size_t zip64_locator_size = 20;
constexpr std::size_t zip64_end_size = 56;
constexpr std::size_t longest_comment = 65'535;

std::uint64_t little_endian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t k = width; k > 0; --k) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + k - 1]);
    }
    return value;
}

std::string read_failure(const platform::OsError& error, const std::string& package) {
    return error.text + " at path " + platform::quoted_path(package);
}

// `count` bytes at `offset`; fewer only at the end of the file.
[[nodiscard]] std::expected<std::string, std::string> read_span(platform::File& file,
                                                                std::uint64_t offset,
                                                                std::size_t count,
                                                                const std::string& package) {
    std::string bytes(count, '\0');
    auto read = file.read_at(offset, bytes);
    if (!read) return std::unexpected(read_failure(read.error(), package));
    bytes.resize(*read);
    return bytes;
}

}  // namespace

std::expected<std::optional<std::uint64_t>, std::string> declared_entry_count(
    const std::string& package) {
    auto file = platform::open_for_reading(package);
    if (!file) return std::unexpected(read_failure(file.error(), package));
    const auto info = platform::metadata(*file);
    if (!info) return std::unexpected(read_failure(info.error(), package));
    const std::uint64_t size = info->size;
    if (size < end_size) return std::nullopt;

    // The tail, with room before the earliest record for its ZIP64 locator.
    const std::uint64_t tail_length =
        std::min<std::uint64_t>(size, end_size + longest_comment + zip64_locator_size);
    const std::uint64_t tail_start = size - tail_length;
    const auto tail = read_span(*file, tail_start, static_cast<std::size_t>(tail_length), package);
    if (!tail) return std::unexpected(tail.error());

    std::optional<std::uint64_t> largest;
    const auto count = [&](std::uint64_t entries) {
        largest = std::max(largest.value_or(0), entries);
    };
    const std::size_t first =
        tail->size() > end_size + longest_comment ? tail->size() - end_size - longest_comment : 0;
    for (std::size_t at = tail->size() - end_size + 1; at-- > first;) {
        if (little_endian(*tail, at, 4) != end_signature) continue;
        count(little_endian(*tail, at + 8, 2));
        count(little_endian(*tail, at + 10, 2));
        if (at < zip64_locator_size) continue;
        const std::size_t locator = at - zip64_locator_size;
        if (little_endian(*tail, locator, 4) != zip64_locator_signature) continue;
        const std::uint64_t record_at = little_endian(*tail, locator + 8, 8);
        if (size < zip64_end_size || record_at > size - zip64_end_size) continue;
        const auto record = read_span(*file, record_at, zip64_end_size, package);
        if (!record) return std::unexpected(record.error());
        if (record->size() != zip64_end_size ||
            little_endian(*record, 0, 4) != zip64_end_signature) {
            continue;
        }
        count(little_endian(*record, 24, 8));
        count(little_endian(*record, 32, 8));
    }
    return largest;
}

}  // namespace sorvel::worker
