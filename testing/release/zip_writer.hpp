// Writes ZIP archives for the tests byte by byte, so that an entry can carry any name, external
// attributes, declared size or CRC, including the ones that a normal archiver refuses to write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvel::worker::testing {

// Appends `value` to `out` as the archive's records hold numbers: little-endian, in 2, 4 or 8
// bytes.
void put16(std::string& out, std::uint32_t value);
void put32(std::string& out, std::uint32_t value);
void put64(std::string& out, std::uint64_t value);

struct ZipEntry {
    explicit ZipEntry(std::string entry_name = {}, std::string entry_data = {})
        : name(std::move(entry_name)), data(std::move(entry_data)) {}
    ZipEntry& with_attributes(std::uint32_t value) {
        external_attributes = value;
        return *this;
    }
    ZipEntry& deflated() {
        deflate = true;
        return *this;
    }
    ZipEntry& declaring(std::uint32_t size) {
        declared_size = size;
        return *this;
    }
    ZipEntry& with_crc(std::uint32_t value) {
        crc = value;
        return *this;
    }
    ZipEntry& on_disk(std::uint16_t value) {
        disk = value;
        return *this;
    }

    std::string name;
    std::string data;
    std::uint32_t external_attributes = 0100644u << 16;  // a Unix regular file, rw-r--r--
    bool deflate = false;
    std::optional<std::uint32_t> declared_size;  // instead of the data's true size
    std::optional<std::uint32_t> crc;            // instead of the data's true CRC-32
    std::uint16_t disk = 0;                      // the disk its directory record says it starts on
};

// The archive's end record declares the number of entries in 16 bits: a count above 65,535 wraps,
// as some writers let it.
std::string zip_archive(const std::vector<ZipEntry>& entries);

// Which of the two directories of ArchiveEnd::second_directory a record declares.
enum class Declared : std::uint8_t { first, second };

// Changes to the end of an archive as zip_archive writes it (an end record without a comment).
struct ArchiveEnd {
    // When set, a ZIP64 end record declaring this many entries, and its locator, come before the
    // end record, which then declares 0xFFFF entries.
    std::optional<std::uint64_t> zip64_entries = std::nullopt;
    std::string comment = {};                                   // the archive's comment, any bytes
    std::optional<std::uint16_t> plain_entries = std::nullopt;  // the end record's count
    // The end record's count of the entries on this disk, when it is not its count.
    std::optional<std::uint16_t> plain_disk_entries = std::nullopt;
    // The end record's directory size and offset, instead of the declared directory's true ones
    // (the ZIP64 record keeps the true ones).
    std::optional<std::uint32_t> plain_directory_size = std::nullopt;
    std::optional<std::uint32_t> plain_directory_offset = std::nullopt;
    // A second directory right after the first: the first's first `n` records again.
    std::optional<std::size_t> second_directory = std::nullopt;
    // The directory that the end record and the ZIP64 record declare (count, size and offset).
    Declared plain_declares = Declared::first;
    Declared zip64_declares = Declared::first;
    // Another end record right before the end record, holding the end record and its comment as
    // its own comment and declaring the directory that the end record does not.
    bool end_in_comment = false;
    std::string before_end = {};  // bytes right before the end record (after a ZIP64 locator)
    std::string after_end = {};   // bytes after the end record and its comment
};
std::string with_end(const std::string& archive, const ArchiveEnd& end);
inline std::string with_zip64_end(const std::string& archive, std::uint64_t entries) {
    return with_end(archive, ArchiveEnd{.zip64_entries = entries});
}
// A ZIP64 end record declaring `entries` with the directory's true size and offset, and an end
// record holding in their place the marks that send a reader to the ZIP64 record (0xFFFF entries,
// 0xFFFFFFFF for the size and the offset), as ZIP64 writers lay it out.
inline std::string with_zip64_marks(const std::string& archive, std::uint64_t entries) {
    return with_end(archive, ArchiveEnd{.zip64_entries = entries,
                                        .plain_directory_size = 0xFFFFFFFF,
                                        .plain_directory_offset = 0xFFFFFFFF});
}
inline std::string with_comment(const std::string& archive, std::string comment) {
    return with_end(archive, ArchiveEnd{.comment = std::move(comment)});
}
inline std::string declaring_entries(const std::string& archive, std::uint16_t entries) {
    return with_end(archive, ArchiveEnd{.plain_entries = entries});
}

// An archive of one empty stored file "a" that its central directory names `records` times (47
// bytes a record), handed to `put` in pieces of about a mebibyte, so that millions of records take
// no more memory than a piece. The end record declares the count's low 16 bits, as a writer that
// lets the count wrap does; with `zip64`, ZIP64 end records declare the whole count and the plain
// record 0xFFFF.
void write_repeated_records(std::uint64_t records, bool zip64,
                            const std::function<void(const std::string&)>& put);
// The same archive whole.
std::string repeated_records(std::uint64_t records, bool zip64 = false);

// The entries of a package that passes every check for `version`, with `extra` after them.
std::vector<ZipEntry> package_entries(const std::string& version);

}  // namespace sorvel::worker::testing
