// Reading the end records of a ZIP archive (APPNOTE 4.3.14 to 4.3.16) and walking its central
// directory records (4.3.12) by hand.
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
constexpr std::uint32_t record_signature = 0x02014b50;
constexpr std::size_t end_size = 22;
constexpr std::size_t zip64_locator_size = 20;
constexpr std::size_t zip64_end_size = 56;
constexpr std::size_t record_size = 46;  // without its name, extra field and comment
constexpr std::size_t longest_comment = 65'535;
constexpr std::size_t walk_buffer_size = 65'536;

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

// The ZIP64 end record that a locator just before the end record at `at` of the tail points at;
// none without a locator or when the bytes it points at lack the record's signature.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> zip64_end(
    platform::File& file, std::uint64_t size, std::string_view tail, std::size_t at,
    const std::string& package) {
    if (at < zip64_locator_size) return std::nullopt;
    const std::size_t locator = at - zip64_locator_size;
    if (little_endian(tail, locator, 4) != zip64_locator_signature) return std::nullopt;
    const std::uint64_t record_at = little_endian(tail, locator + 8, 8);
    if (size < zip64_end_size || record_at > size - zip64_end_size) return std::nullopt;
    auto record = read_span(file, record_at, zip64_end_size, package);
    if (!record) return std::unexpected(record.error());
    if (record->size() != zip64_end_size || little_endian(*record, 0, 4) != zip64_end_signature) {
        return std::nullopt;
    }
    return std::move(*record);
}

// Walks central directory records through one buffer, reading the file only where a record's
// fixed part lies outside the bytes last read.
class RecordWalk {
public:
    RecordWalk(platform::File& file, std::uint64_t size, const std::string& package)
        : file_(file), size_(size), package_(package) {}

    // The records met from `offset` on, at most `most`.
    [[nodiscard]] std::expected<std::uint64_t, std::string> count_from(std::uint64_t offset,
                                                                       std::uint64_t most) {
        std::uint64_t count = 0;
        while (count < most && size_ >= record_size && offset <= size_ - record_size) {
            if (offset < start_ || offset - start_ + record_size > length_) {
                auto read = file_.read_at(offset, buffer_);
                if (!read) return std::unexpected(read_failure(read.error(), package_));
                start_ = offset;
                length_ = *read;
                if (length_ < record_size) break;
            }
            const std::string_view record(buffer_.data() + (offset - start_), record_size);
            if (little_endian(record, 0, 4) != record_signature) break;
            ++count;
            offset += record_size + little_endian(record, 28, 2) + little_endian(record, 30, 2) +
                      little_endian(record, 32, 2);
        }
        return count;
    }

private:
    platform::File& file_;
    std::uint64_t size_;
    const std::string& package_;
    std::string buffer_ = std::string(walk_buffer_size, '\0');
    std::uint64_t start_ = 0;  // the offset of the buffer's bytes
    std::size_t length_ = 0;   // and how many were read
};

}  // namespace

std::expected<std::optional<std::uint64_t>, std::string> archive_entry_count(
    const std::string& package, std::uint64_t limit) {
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
    RecordWalk records(*file, size, package);
    std::vector<std::uint64_t> walked_from;
    std::uint64_t walked = 0;
    const auto walk = [&](std::uint64_t offset) -> std::expected<void, std::string> {
        if (walked > limit || std::ranges::find(walked_from, offset) != walked_from.end()) {
            return {};
        }
        walked_from.push_back(offset);
        const auto met = records.count_from(offset, limit + 1 - walked);
        if (!met) return std::unexpected(met.error());
        walked += *met;
        return {};
    };

    const std::size_t first =
        tail->size() > end_size + longest_comment ? tail->size() - end_size - longest_comment : 0;
    for (std::size_t at = tail->size() - end_size + 1; at-- > first;) {
        if (little_endian(*tail, at, 4) != end_signature) continue;
        const auto zip64 = zip64_end(*file, size, *tail, at, package);
        if (!zip64) return std::unexpected(zip64.error());
        // With a ZIP64 record, a field of the end record that holds all ones stands for the
        // ZIP64 record's value.
        const auto field = [&](std::size_t offset, std::size_t width) {
            const std::uint64_t value = little_endian(*tail, at + offset, width);
            const std::uint64_t all_ones = (std::uint64_t{1} << (8 * width)) - 1;
            return *zip64 && value == all_ones ? std::nullopt : std::optional(value);
        };
        for (const auto entries : {field(8, 2), field(10, 2)}) {
            if (entries) count(*entries);
        }
        std::optional<std::uint64_t> zip64_offset;
        if (*zip64) {
            count(little_endian(**zip64, 24, 8));
            count(little_endian(**zip64, 32, 8));
            zip64_offset = little_endian(**zip64, 48, 8);
        }
        for (const auto offset : {field(16, 4), zip64_offset}) {
            if (!offset) continue;
            if (auto walked_from_offset = walk(*offset); !walked_from_offset) {
                return std::unexpected(walked_from_offset.error());
            }
        }
    }
    if (largest) largest = std::max(*largest, walked);
    return largest;
}

}  // namespace sorvel::worker
