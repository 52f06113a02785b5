// The test archive writer: local headers, data, central directory, end records (ZIP 2.0, ZIP64
// end records on request), stored or deflated with zlib.
#include "testing/release/zip_writer.hpp"

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace sorvel::worker::testing {

// Builds ZIP archives in memory by appending fields to strings, low byte first. For each entry,
// zip_archive appends a local header and the data to the archive while it collects the central
// records in a second string, which can follow only once all the offsets are known. with_end takes
// such an archive, reads its end record back and writes a new tail from the options it is given.
// write_repeated_records instead hands its output over in pieces and works out the directory's
// place by arithmetic, since earlier pieces are gone by then.
void put16(std::string& out, std::uint32_t value) {
    // Only the low 16 bits are kept, so a wider value wraps: 0x1234 becomes the bytes 34 12, and
    // 0x11234 becomes the same two.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    // The low half goes first, so that the signature 0x04034b50 comes out as 50 4B 03 04, "PK" and
    // two more bytes.
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

namespace {

// The length of an end record with an empty comment: a 4-byte signature, four 2-byte fields, two
// 4-byte fields and the 2-byte comment length. with_end counts back this far to find the record,
// so it must match put_end_record.
constexpr std::size_t end_size = 22;

std::string raw_deflate(const std::string& data) {
    z_stream stream{};
    // Negative window bits make zlib leave out its own header and checksum, because ZIP's method 8
    // holds a bare deflate stream.
    if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound gives the worst-case size, so that one deflate call with Z_FINISH can take all
    // the input and end the stream.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    // The buffer shrinks from the bound to the bytes really written, which then become the entry's
    // stored size.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// What the local header and the directory record of an entry share.
struct Header {
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    // `stored` counts the bytes that lie in the archive, after any compression; `size` is the
    // unpacked length, which an entry may declare falsely.
    std::uint32_t stored = 0;
    std::uint32_t size = 0;
};

// Writes the 24 bytes that both kinds of record hold in the same order, up to the length of the
// extra field. The name itself is left to the caller, because a central record has more fields
// before it.
void put_common(std::string& out, const Header& header, const std::string& name) {
    put16(out, 0);  // flags
    put16(out, header.method);
    put16(out, 0);     // time
    // Months and days count from 1, so an all-zero date would be no date: year 0 after 1980, month
    // 1 << 5 and day 1 give 0x21.
    put16(out, 0x21);  // date: 1980-01-01
    put32(out, header.crc);
    put32(out, header.stored);
    put32(out, header.size);
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0);  // extra
}

void put_local_header(std::string& out, const Header& header, const std::string& name) {
    put32(out, 0x04034b50);
    put16(out, 20);  // version needed
    put_common(out, header, name);
    out += name;
}

void put_central_record(std::string& out, const Header& header, const std::string& name,
                        std::uint32_t attributes, std::uint32_t offset, std::uint16_t disk) {
    put32(out, 0x02014b50);
    // The high byte 3 tells readers that the upper 16 bits of the external attributes are a Unix
    // mode, which is why the entries shift theirs left by 16.
    put16(out, 3 << 8 | 20);  // made by Unix
    put16(out, 20);
    put_common(out, header, name);
    put16(out, 0);  // comment
    put16(out, disk);
    put16(out, 0);  // internal attributes
    put32(out, attributes);
    put32(out, offset);
    out += name;
}

// A directory as a record declares it.
struct DirectorySpan {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t records = 0;
};

// A ZIP64 end record declaring `entries` of `directory`, at `record_offset` of the file, and its
// locator.
void put_zip64_end(std::string& out, const DirectorySpan& directory, std::uint64_t entries,
                   std::uint64_t record_offset) {
    put32(out, 0x06064b50);
    // The count leaves out the signature and this field itself: two 2-byte, two 4-byte and four
    // 8-byte fields make 44, of a record of 56 bytes.
    put64(out, 44);  // the size of the rest of the record
    put16(out, 3 << 8 | 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    // The count is written twice, for this disk and for the whole archive, which are the same
    // here.
    put64(out, entries);
    put64(out, entries);
    put64(out, directory.size);
    put64(out, directory.offset);
    // The locator follows its record directly and leads a reader from the end of the file back to
    // `record_offset`.
    put32(out, 0x07064b50);
    put32(out, 0);
    put64(out, record_offset);
    put32(out, 1);
}

// The fields of an end record.
struct EndRecord {
    // The two counts are separate fields so that with_end can make them disagree.
    std::uint16_t disk_entries = 0;
    std::uint16_t entries = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

void put_end_record(std::string& out, const EndRecord& end, const std::string& comment) {
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, end.disk_entries);
    put16(out, end.entries);
    put32(out, end.size);
    put32(out, end.offset);
    put16(out, static_cast<std::uint32_t>(comment.size()));
    out += comment;
}

// The end record that declares all of `directory` (a count above 65,535 wrapped).
EndRecord end_record_of(const DirectorySpan& directory) {
    // 70,000 records, for example, are declared as 4,464.
    const auto entries = static_cast<std::uint16_t>(directory.records);
    return {entries, entries, static_cast<std::uint32_t>(directory.size),
            static_cast<std::uint32_t>(directory.offset)};
}

// The length of the first `records` records of a central directory.
std::size_t records_length(const std::string& directory, std::size_t records) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < records; ++k) {
        // Reads a 2-byte length of the current record. The bytes go through unsigned char, since a
        // negative char would spoil the sum, and at() throws when the directory holds fewer
        // records than asked for.
        const auto length = [&](std::size_t field) {
            return static_cast<unsigned char>(directory.at(at + field)) |
                   static_cast<std::size_t>(
                       static_cast<unsigned char>(directory.at(at + field + 1)))
                       << 8;
        };
        // A record is 46 fixed bytes, then its name, extra field and comment, whose lengths stand
        // at 28, 30 and 32. For the name "a" alone that makes 47.
        at += 46 + length(28) + length(30) + length(32);
    }
    return at;
}

}  // namespace

std::string zip_archive(const std::vector<ZipEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const auto& entry : entries) {
        const std::string stored = entry.deflate ? raw_deflate(entry.data) : entry.data;
        // The CRC and the size describe the unpacked data, and a false value given by the entry
        // reaches both the local header and the central record.
        const Header header{
            .method = static_cast<std::uint16_t>(entry.deflate ? 8 : 0),
            .crc = entry.crc.value_or(static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                      static_cast<uInt>(entry.data.size())))),
            .stored = static_cast<std::uint32_t>(stored.size()),
            .size = entry.declared_size.value_or(static_cast<std::uint32_t>(entry.data.size())),
        };
        // Taken before the header is appended, because the central record must point to the
        // header's first byte.
        const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
        put_local_header(archive, header, entry.name);
        archive += stored;
        put_central_record(directory, header, entry.name, entry.external_attributes, offset,
                           entry.disk);
    }
    // Measured before the directory is appended, while the archive's size is still the directory's
    // offset.
    const DirectorySpan span{
        .offset = archive.size(), .size = directory.size(), .records = entries.size()};
    archive += directory;
    put_end_record(archive, end_record_of(span), "");
    return archive;
}

std::string with_end(const std::string& archive, const ArchiveEnd& end) {
    // Holds only for an archive whose end record has no comment and is the last thing in it.
    const std::size_t record = archive.size() - end_size;
    const auto field = [&](std::size_t at, std::size_t width) {
        std::uint64_t value = 0;
        // Goes from the last byte to the first, since the numbers are little-endian: the bytes 05
        // 01 give 0x0105.
        for (std::size_t k = width; k > 0; --k) {
            value = value << 8 | static_cast<unsigned char>(archive[record + at + k - 1]);
        }
        return value;
    };
    const DirectorySpan first{
        .offset = field(16, 4), .size = field(12, 4), .records = field(10, 2)};
    std::string out = archive.substr(0, record);
    // Without a second directory this stays an empty span right after the first, which a record
    // can still be told to declare.
    DirectorySpan second{.offset = first.offset + first.size, .size = 0, .records = 0};
    if (end.second_directory) {
        const std::string directory = archive.substr(first.offset, first.size);
        second.size = records_length(directory, *end.second_directory);
        second.records = *end.second_directory;
        out += directory.substr(0, second.size);
    }
    const auto declared = [&](Declared which) { return which == Declared::first ? first : second; };
    if (end.zip64_entries) {
        // `out.size()` is the offset at which the ZIP64 record is about to begin, as its locator
        // needs it.
        put_zip64_end(out, declared(end.zip64_declares), *end.zip64_entries, out.size());
    }
    out += end.before_end;
    const DirectorySpan plain = declared(end.plain_declares);
    EndRecord last = end_record_of(plain);
    // An explicit count wins, then the 0xFFFF mark beside a ZIP64 record, then the directory's own
    // count.
    last.entries = end.plain_entries.value_or(end.zip64_entries ? 0xFFFF : last.entries);
    // Follows the count settled above, so setting `plain_entries` to 7 alone puts 7 in both
    // fields.
    last.disk_entries = end.plain_disk_entries.value_or(last.entries);
    last.size = end.plain_directory_size.value_or(last.size);
    last.offset = end.plain_directory_offset.value_or(last.offset);
    std::string records;
    put_end_record(records, last, end.comment);
    if (end.end_in_comment) {
        std::string outer;
        put_end_record(
            outer,
            end_record_of(declared(end.plain_declares == Declared::first ? Declared::second
                                                                         : Declared::first)),
            records);
        // The outer record's comment length covers the whole inner record, so both records end at
        // the same byte.
        records = std::move(outer);
    }
    return out + records + end.after_end;
}

void write_repeated_records(std::uint64_t records, bool zip64,
                            const std::function<void(const std::string&)>& put) {
    const Header empty;  // stored, no bytes, the CRC-32 of nothing
    std::string piece;
    put_local_header(piece, empty, "a");
    // 31 bytes: the 30-byte local header and its one-letter name. It must be read before any
    // record joins the piece.
    const std::uint64_t directory_offset = piece.size();
    std::string record;
    put_central_record(record, empty, "a", 0100644u << 16, 0, 0);
    for (std::uint64_t i = 0; i < records; ++i) {
        piece += record;
        if (piece.size() >= (1u << 20)) {
            put(piece);
            piece.clear();
        }
    }
    // Computed, not measured, because `piece` has been emptied along the way: 100,000 records give
    // 4,700,000 bytes at offset 31.
    const DirectorySpan directory{
        .offset = directory_offset, .size = records * record.size(), .records = records};
    EndRecord last = end_record_of(directory);
    if (zip64) {
        put_zip64_end(piece, directory, records, directory.offset + directory.size);
        // Only the counts take the mark; the size and offset stay those of the directory.
        last.entries = last.disk_entries = 0xFFFF;
    }
    put_end_record(piece, last, "");
    // The last piece carries the end records, so `put` is called at least once, even for zero
    // records.
    put(piece);
}

std::string repeated_records(std::uint64_t records, bool zip64) {
    std::string archive;
    write_repeated_records(records, zip64, [&](const std::string& piece) { archive += piece; });
    return archive;
}

// `version` goes into the JSON text unescaped, so it must hold no quotes or backslashes. The
// entries mix stored and deflated data, and a folder entry with its own mode.
std::vector<ZipEntry> package_entries(const std::string& version) {
    return {
        ZipEntry("Sorvel Editor.exe", "editor program").with_attributes(0100755u << 16),
        ZipEntry("sorvel-player.exe", "player program"),
        ZipEntry("sorvel-cli.exe", "command-line tool"),
        ZipEntry("editor-version.json", "{\"schema\":1,\"version\":\"" + version +
                                            "\",\"channel\":\"stable\",\"project_format\":1}"),
        ZipEntry("resources/").with_attributes(040755u << 16),
        ZipEntry("resources/readme.txt", std::string(10'000, 'r')).deflated(),
    };
}

}  // namespace sorvel::worker::testing
