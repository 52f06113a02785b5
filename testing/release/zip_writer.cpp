// The test archive writer: local headers, data, central directory, end records (ZIP 2.0, ZIP64
// end records on request), stored or deflated with zlib.
#include "testing/release/zip_writer.hpp"

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace sorvel::worker::testing {

namespace {

constexpr std::size_t end_size = 22;

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

std::string raw_deflate(const std::string& data) {
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// What the local header and the directory record of an entry share.
struct Header {
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t stored = 0;
    std::uint32_t size = 0;
};

void put_common(std::string& out, const Header& header, const std::string& name) {
    put16(out, 0);  // flags
    put16(out, header.method);
    put16(out, 0);     // time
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
                        std::uint32_t attributes, std::uint32_t offset) {
    put32(out, 0x02014b50);
    put16(out, 3 << 8 | 20);  // made by Unix
    put16(out, 20);
    put_common(out, header, name);
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, attributes);
    put32(out, offset);
    out += name;
}

// Where the central directory lies and what the end records declare of it.
struct Directory {
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
    std::uint16_t plain_entries = 0;
    std::optional<std::uint64_t> zip64_entries = std::nullopt;
    // What the plain record holds instead of the size and offset, when set.
    std::optional<std::uint32_t> plain_size = std::nullopt;
    std::optional<std::uint32_t> plain_offset = std::nullopt;
};

// The end records after the directory: with `zip64_entries`, a ZIP64 end record declaring them and
// its locator; then the plain record.
std::string end_records(const Directory& directory, const std::string& comment) {
    std::string out;
    if (directory.zip64_entries) {
        const std::uint64_t record_offset = directory.offset + directory.size;
        put32(out, 0x06064b50);
        put64(out, 44);  // the size of the rest of the record
        put16(out, 3 << 8 | 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, *directory.zip64_entries);
        put64(out, *directory.zip64_entries);
        put64(out, directory.size);
        put64(out, directory.offset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, record_offset);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, directory.plain_entries);
    put16(out, directory.plain_entries);
    put32(out, directory.plain_size.value_or(static_cast<std::uint32_t>(directory.size)));
    put32(out, directory.plain_offset.value_or(static_cast<std::uint32_t>(directory.offset)));
    put16(out, static_cast<std::uint32_t>(comment.size()));
    return out + comment;
}

}  // namespace

std::string zip_archive(const std::vector<ZipEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const auto& entry : entries) {
        const std::string stored = entry.deflate ? raw_deflate(entry.data) : entry.data;
        const Header header{
            .method = static_cast<std::uint16_t>(entry.deflate ? 8 : 0),
            .crc = entry.crc.value_or(static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                      static_cast<uInt>(entry.data.size())))),
            .stored = static_cast<std::uint32_t>(stored.size()),
            .size = entry.declared_size.value_or(static_cast<std::uint32_t>(entry.data.size())),
        };
        const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
        put_local_header(archive, header, entry.name);
        archive += stored;
        put_central_record(directory, header, entry.name, entry.external_attributes, offset);
    }
    const std::uint64_t directory_offset = archive.size();
    archive += directory;
    return archive +
           end_records(Directory{.size = directory.size(),
                                 .offset = directory_offset,
                                 .plain_entries = static_cast<std::uint16_t>(entries.size())},
                       "");
}

std::string with_end(const std::string& archive, const ArchiveEnd& end) {
    const std::size_t record = archive.size() - end_size;
    const auto field = [&](std::size_t at, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t k = width; k > 0; --k) {
            value = value << 8 | static_cast<unsigned char>(archive[record + at + k - 1]);
        }
        return value;
    };
    std::string out = archive.substr(0, record);
    const auto plain = end.plain_entries.value_or(
        end.zip64_entries ? 0xFFFF : static_cast<std::uint16_t>(field(10, 2)));
    return out + end_records(Directory{.size = field(12, 4),
                                       .offset = field(16, 4),
                                       .plain_entries = plain,
                                       .zip64_entries = end.zip64_entries,
                                       .plain_size = end.plain_directory_size,
                                       .plain_offset = end.plain_directory_offset},
                             end.comment);
}

void write_repeated_records(std::uint64_t records, bool zip64,
                            const std::function<void(const std::string&)>& put) {
    const Header empty;  // stored, no bytes, the CRC-32 of nothing
    std::string piece;
    put_local_header(piece, empty, "a");
    const std::uint64_t directory_offset = piece.size();
    std::string record;
    put_central_record(record, empty, "a", 0100644u << 16, 0);
    for (std::uint64_t i = 0; i < records; ++i) {
        piece += record;
        if (piece.size() >= (1u << 20)) {
            put(piece);
            piece.clear();
        }
    }
    const std::uint64_t directory_size = records * record.size();
    piece += end_records(Directory{.size = directory_size,
                                   .offset = directory_offset,
                                   .plain_entries = zip64 ? std::uint16_t{0xFFFF}
                                                          : static_cast<std::uint16_t>(records),
                                   .zip64_entries = zip64 ? std::optional(records) : std::nullopt},
                         "");
    put(piece);
}

std::string repeated_records(std::uint64_t records, bool zip64) {
    std::string archive;
    write_repeated_records(records, zip64, [&](const std::string& piece) { archive += piece; });
    return archive;
}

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
