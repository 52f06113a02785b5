// Reading the end records of a ZIP archive (APPNOTE 4.3.14 to 4.3.16) and walking its central
// directory records (4.3.12) by hand.
#include "worker/declared_entries.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::worker {

namespace {

using Verdict = ArchiveReading::Verdict;

constexpr std::string_view end_signature("PK\x05\x06", 4);
constexpr std::uint32_t zip64_locator_signature = 0x07064b50;
constexpr std::uint32_t zip64_end_signature = 0x06064b50;
constexpr std::uint32_t record_signature = 0x02014b50;
constexpr std::size_t end_size = 22;
constexpr std::size_t zip64_locator_size = 20;
constexpr std::size_t zip64_end_size = 56;
constexpr std::size_t record_size = 46;  // without its name, extra field and comment
constexpr std::size_t longest_comment = 65'535;
// libzip looks for end records in its last bytes read as one buffer, sized for a comment one byte
// longer than the longest, with room for a ZIP64 locator before the earliest.
constexpr std::size_t libzip_buffer = zip64_locator_size + end_size + longest_comment + 1;
constexpr std::size_t walk_buffer_size = 65'536;

// The fields that the end record and the ZIP64 end record share, in this order.
enum Field : std::uint8_t {
    disk,
    directory_disk,
    disk_entries,
    entries,
    directory_size,
    directory_offset,
};
using Fields = std::array<std::uint64_t, 6>;

// Where a field lies in its record, and its width in bytes.
struct Place {
    std::size_t at = 0;
    std::size_t width = 0;
};
constexpr std::array<Place, 6> end_places{{{4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}, {16, 4}}};
constexpr std::array<Place, 6> zip64_places{{{16, 4}, {20, 4}, {24, 8}, {32, 8}, {40, 8}, {48, 8}}};

std::uint64_t little_endian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t k = width; k > 0; --k) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + k - 1]);
    }
    return value;
}

Fields read_fields(std::string_view record, const std::array<Place, 6>& places) {
    Fields fields{};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        fields[k] = little_endian(record, places[k].at, places[k].width);
    }
    return fields;
}

// Whether a field of the end record holds all ones: the mark that sends a reader to the ZIP64
// record for its value.
bool is_mark(const Fields& end, Field field) {
    return end[field] == (std::uint64_t{1} << (8 * end_places[field].width)) - 1;
}

bool has_mark(const Fields& end) {
    for (std::size_t k = 0; k < end.size(); ++k) {
        if (is_mark(end, static_cast<Field>(k))) return true;
    }
    return false;
}

// Whether a directory of `size` bytes at `offset` ends at or before `next`, without overflow.
bool ends_by(std::uint64_t offset, std::uint64_t size, std::uint64_t next) {
    return offset <= next && size <= next - offset;
}

std::string read_failure(const platform::OsError& error, const std::string& package) {
    return error.text + " at path " + platform::quoted_path(package);
}

// The package's bytes: its last ones (libzip's buffer, which holds every end record that either
// library may take and the ZIP64 locator before the earliest) in one buffer, and small reads
// anywhere else.
class PackageBytes {
public:
    PackageBytes(platform::File& file, std::uint64_t size, const std::string& package)
        : file_(file), size_(size), package_(package) {}

    [[nodiscard]] std::expected<void, std::string> read_tail() {
        const auto length = std::min<std::uint64_t>(size_, libzip_buffer);
        auto tail = read(size_ - length, static_cast<std::size_t>(length));
        if (!tail) return std::unexpected(tail.error());
        tail_ = std::move(*tail);
        tail_start_ = size_ - length;
        return {};
    }

    // `count` bytes at `offset`; fewer only at the end of the file.
    [[nodiscard]] std::expected<std::string, std::string> read(std::uint64_t offset,
                                                               std::size_t count) const {
        std::string bytes(count, '\0');
        auto read = file_.read_at(offset, bytes);
        if (!read) return std::unexpected(read_failure(read.error(), package_));
        bytes.resize(*read);
        return bytes;
    }

    // Whether a directory record's signature stands at `offset`.
    [[nodiscard]] std::expected<bool, std::string> record_at(std::uint64_t offset) const {
        if (offset > size_ || size_ - offset < 4) return false;
        if (offset >= tail_start_) return tail_value(offset, 4) == record_signature;
        auto bytes = read(offset, 4);
        if (!bytes) return std::unexpected(bytes.error());
        return bytes->size() == 4 && little_endian(*bytes, 0, 4) == record_signature;
    }

    // A number of the tail at the file's `offset`.
    std::uint64_t tail_value(std::uint64_t offset, std::size_t width) const {
        return little_endian(tail_, static_cast<std::size_t>(offset - tail_start_), width);
    }
    Fields end_fields(std::uint64_t at) const {
        return read_fields(std::string_view(tail_).substr(at - tail_start_), end_places);
    }

    // The last end-record signature before `before` and at or after `first`, none when there is
    // none; `first` is at or after first_for_libzip().
    std::optional<std::uint64_t> end_signature_before(std::uint64_t before,
                                                      std::uint64_t first) const {
        if (size_ < end_size || before <= first) return std::nullopt;
        const std::size_t found = std::string_view(tail_).rfind(
            end_signature,
            static_cast<std::size_t>(std::min(before - 1, size_ - end_size) - tail_start_));
        if (found == std::string_view::npos || tail_start_ + found < first) return std::nullopt;
        return tail_start_ + found;
    }

    // The first position where .NET takes an end record: the last 65,557 bytes hold the record
    // and the longest comment (the tail window).
    std::uint64_t first_for_dotnet() const {
        return size_ > end_size + longest_comment ? size_ - end_size - longest_comment : 0;
    }
    // The first position where libzip takes one: its buffer's after the room for a locator, or
    // the file's start when the file is shorter than the buffer.
    std::uint64_t first_for_libzip() const {
        return size_ >= libzip_buffer ? size_ - libzip_buffer + zip64_locator_size : 0;
    }

    std::uint64_t size() const { return size_; }

private:
    platform::File& file_;
    std::uint64_t size_;
    const std::string& package_;
    std::string tail_;
    std::uint64_t tail_start_ = 0;
};

// The ZIP64 end record that a locator 20 bytes before an end record points at.
struct Zip64End {
    std::uint64_t at = 0;
    std::uint64_t locator = 0;  // where its locator starts
    Fields fields{};
};
enum class Locator : std::uint8_t { absent, found, broken };
struct Zip64Lookup {
    Locator locator = Locator::absent;
    Zip64End end = {};
};

// The ZIP64 record of the end record at `end_at`: broken when the record the locator points at
// does not end before the locator or lacks its signature.
[[nodiscard]] std::expected<Zip64Lookup, std::string> zip64_end_of(const PackageBytes& bytes,
                                                                   std::uint64_t end_at) {
    if (end_at < zip64_locator_size) return Zip64Lookup{};
    const std::uint64_t locator = end_at - zip64_locator_size;
    if (bytes.tail_value(locator, 4) != zip64_locator_signature) return Zip64Lookup{};
    const std::uint64_t record_at = bytes.tail_value(locator + 8, 8);
    if (!ends_by(record_at, zip64_end_size, locator)) {
        return Zip64Lookup{.locator = Locator::broken};
    }
    const auto record = bytes.read(record_at, zip64_end_size);
    if (!record) return std::unexpected(record.error());
    if (little_endian(*record, 0, 4) != zip64_end_signature) {
        return Zip64Lookup{.locator = Locator::broken};
    }
    return Zip64Lookup{.locator = Locator::found,
                       .end = {record_at, locator, read_fields(*record, zip64_places)}};
}

bool comment_fits(const PackageBytes& bytes, std::uint64_t end_at) {
    return end_at + end_size + bytes.tail_value(end_at + 20, 2) <= bytes.size();
}

// Whether the end record's values and the ZIP64 record's (when there is one) declare one
// directory on disk 0 that ends before the record after it.
bool consistent(const PackageBytes& bytes, std::uint64_t end_at, const Fields& end,
                const std::optional<Zip64End>& zip64) {
    if (!comment_fits(bytes, end_at)) return false;
    // Neither library reads the end record's directory size when there is a ZIP64 record.
    for (std::size_t k = 0; zip64 && k < end.size(); ++k) {
        if (k != directory_size && !is_mark(end, static_cast<Field>(k)) &&
            end[k] != zip64->fields[k]) {
            return false;
        }
    }
    const Fields& taken = zip64 ? zip64->fields : end;
    return end[disk] == end[directory_disk] && end[disk_entries] == end[entries] &&
           taken[disk] == 0 && taken[directory_disk] == 0 &&
           taken[disk_entries] == taken[entries] &&
           ends_by(taken[directory_offset], taken[directory_size], zip64 ? zip64->at : end_at);
}

// The directory that libzip would read for the end record at `at` other than the last one
// (its checks of the record and of the ZIP64 record a locator before it points at), none when
// libzip refuses it.
[[nodiscard]] std::expected<std::optional<Fields>, std::string> directory_libzip_takes(
    const PackageBytes& bytes, std::uint64_t at) {
    if (!comment_fits(bytes, at)) return std::nullopt;
    const auto zip64 = zip64_end_of(bytes, at);
    if (!zip64) return std::unexpected(zip64.error());
    if (zip64->locator == Locator::broken) return std::nullopt;
    if (zip64->locator == Locator::absent) {
        // Without a ZIP64 record libzip's checks are the count's own.
        const Fields end = bytes.end_fields(at);
        if (!consistent(bytes, at, end, std::nullopt)) return std::nullopt;
        return end;
    }
    // libzip reads the locator's disk field as two numbers of 16 bits, 0xFFFF standing for the
    // ZIP64 record's disk numbers.
    const Fields& record = zip64->end.fields;
    const auto disk_number = [&](std::size_t at_locator, Field field) {
        const std::uint64_t value = bytes.tail_value(zip64->end.locator + at_locator, 2);
        return value == 0xFFFF ? record[field] : value;
    };
    if (disk_number(4, disk) != 0 || disk_number(6, directory_disk) != 0 ||
        record[disk_entries] != record[entries] ||
        record[entries] > record[directory_size] / record_size ||
        !ends_by(record[directory_offset], record[directory_size], at)) {
        return std::nullopt;
    }
    return record;
}

// Whether an end record before the last one is one that libzip could take instead: one it
// reads whose directory is empty or starts with a directory record. Most signatures in entry
// data fail on their own bytes.
[[nodiscard]] std::expected<bool, std::string> another_end_to_take(const PackageBytes& bytes,
                                                                   std::uint64_t last) {
    const std::uint64_t first = bytes.first_for_libzip();
    for (auto at = bytes.end_signature_before(last, first); at;
         at = bytes.end_signature_before(*at, first)) {
        const auto directory = directory_libzip_takes(bytes, *at);
        if (!directory) return std::unexpected(directory.error());
        if (!*directory) continue;
        const Fields& taken = **directory;
        if (taken[entries] == 0 && taken[directory_size] == 0) return true;
        const auto leads = bytes.record_at(taken[directory_offset]);
        if (!leads) return std::unexpected(leads.error());
        if (*leads) return true;
    }
    return false;
}

// Walks central directory records through one buffer, reading the file only where a record's
// fixed part lies outside the bytes last read.
class RecordWalk {
public:
    RecordWalk(platform::File& file, std::uint64_t size, const std::string& package)
        : file_(file), size_(size), package_(package) {}

    struct Walked {
        std::uint64_t records = 0;
        std::uint64_t end = 0;         // where the last record met ends
        bool on_another_disk = false;  // whether a record met names a disk other than 0
    };

    // The records met from `offset` on, at most `most`, until one lacks its signature or the
    // file ends.
    [[nodiscard]] std::expected<Walked, std::string> walk_from(std::uint64_t offset,
                                                               std::uint64_t most) {
        Walked walked{.records = 0, .end = offset, .on_another_disk = false};
        while (walked.records < most && size_ >= record_size && walked.end <= size_ - record_size) {
            if (walked.end < start_ || walked.end - start_ + record_size > length_) {
                auto read = file_.read_at(walked.end, buffer_);
                if (!read) return std::unexpected(read_failure(read.error(), package_));
                start_ = walked.end;
                length_ = *read;
                if (length_ < record_size) break;
            }
            const std::string_view record(buffer_.data() + (walked.end - start_), record_size);
            if (little_endian(record, 0, 4) != record_signature) break;
            ++walked.records;
            walked.on_another_disk = walked.on_another_disk || little_endian(record, 34, 2) != 0;
            walked.end += record_size + little_endian(record, 28, 2) +
                          little_endian(record, 30, 2) + little_endian(record, 32, 2);
        }
        return walked;
    }

private:
    platform::File& file_;
    std::uint64_t size_;
    const std::string& package_;
    std::string buffer_ = std::string(walk_buffer_size, '\0');
    std::uint64_t start_ = 0;  // the offset of the buffer's bytes
    std::size_t length_ = 0;   // and how many were read
};

ArchiveReading verdict(Verdict verdict) {
    return ArchiveReading{.verdict = verdict};
}

// The steps of the contract, on a package whose tail has been read.
[[nodiscard]] std::expected<ArchiveReading, std::string> reading_of(PackageBytes& bytes,
                                                                    RecordWalk& walk,
                                                                    std::uint64_t limit) {
    // A. Structure.
    const auto end_at = bytes.end_signature_before(bytes.size(), bytes.first_for_dotnet());
    if (!end_at) return verdict(Verdict::damaged);
    const Fields end = bytes.end_fields(*end_at);
    const auto lookup = zip64_end_of(bytes, *end_at);
    if (!lookup) return std::unexpected(lookup.error());
    if (lookup->locator == Locator::broken ||
        (lookup->locator == Locator::found && bytes.tail_value(lookup->end.locator + 4, 4) != 0)) {
        return verdict(Verdict::damaged);
    }
    const auto zip64 =
        lookup->locator == Locator::found ? std::optional(lookup->end) : std::nullopt;
    if (!zip64 && has_mark(end)) return verdict(Verdict::damaged);
    const Fields& taken = zip64 ? zip64->fields : end;

    // B. Limits.
    const auto above_limit = [&](Field field) {
        return !is_mark(end, field) && end[field] > limit;
    };
    if (taken[entries] > limit || above_limit(disk_entries) || above_limit(entries)) {
        return verdict(Verdict::too_many);
    }

    // C. Consistency.
    if (!consistent(bytes, *end_at, end, zip64)) return verdict(Verdict::damaged);
    const auto other = another_end_to_take(bytes, *end_at);
    if (!other) return std::unexpected(other.error());
    if (*other) return verdict(Verdict::damaged);

    // D. The walk.
    const auto walked = walk.walk_from(taken[directory_offset], limit + 1);
    if (!walked) return std::unexpected(walked.error());
    if (walked->records > limit) return verdict(Verdict::too_many);
    if (walked->records != taken[entries] ||
        walked->end != taken[directory_offset] + taken[directory_size] || walked->on_another_disk) {
        return verdict(Verdict::damaged);
    }
    return ArchiveReading{.verdict = Verdict::readable, .entries = walked->records};
}

}  // namespace

std::expected<ArchiveReading, std::string> archive_entry_count(const std::string& package,
                                                               std::uint64_t limit) {
    auto file = platform::open_for_reading(package);
    if (!file) return std::unexpected(read_failure(file.error(), package));
    const auto info = platform::metadata(*file);
    if (!info) return std::unexpected(read_failure(info.error(), package));
    PackageBytes bytes(*file, info->size, package);
    if (auto tail = bytes.read_tail(); !tail) return std::unexpected(tail.error());
    RecordWalk walk(*file, info->size, package);
    return reading_of(bytes, walk, limit);
}

}  // namespace sorvel::worker
