// The test archive writer: local headers, data, central directory, end record (ZIP 2.0, no
// ZIP64), stored or deflated with zlib.
#include "testing/release/zip_writer.hpp"

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace sorvel::worker::testing {

namespace {

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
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

}  // namespace

std::string zip_archive(const std::vector<ZipEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const auto& entry : entries) {
        const std::string stored = entry.deflate ? raw_deflate(entry.data) : entry.data;
        const std::uint32_t crc = entry.crc.value_or(
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                             static_cast<uInt>(entry.data.size()))));
        const std::uint32_t size =
            entry.declared_size.value_or(static_cast<std::uint32_t>(entry.data.size()));
        const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
        const std::uint16_t method = entry.deflate ? 8 : 0;

        put32(archive, 0x04034b50);
        put16(archive, 20);  // version needed
        put16(archive, 0);   // flags
        put16(archive, method);
        put16(archive, 0);     // time
        put16(archive, 0x21);  // date: 1980-01-01
        put32(archive, crc);
        put32(archive, static_cast<std::uint32_t>(stored.size()));
        put32(archive, size);
        put16(archive, static_cast<std::uint32_t>(entry.name.size()));
        put16(archive, 0);
        archive += entry.name;
        archive += stored;

        put32(directory, 0x02014b50);
        put16(directory, 3 << 8 | 20);  // made by Unix
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, crc);
        put32(directory, static_cast<std::uint32_t>(stored.size()));
        put32(directory, size);
        put16(directory, static_cast<std::uint32_t>(entry.name.size()));
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, entry.external_attributes);
        put32(directory, offset);
        directory += entry.name;
    }
    const std::uint32_t directory_offset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put16(archive, static_cast<std::uint32_t>(entries.size()));
    put32(archive, static_cast<std::uint32_t>(directory.size()));
    put32(archive, directory_offset);
    put16(archive, 0);
    return archive;
}

std::string with_end(const std::string& archive, const ArchiveEnd& end) {
    constexpr std::size_t end_size = 22;
    std::string record = archive.substr(archive.size() - end_size);
    std::string out = archive.substr(0, archive.size() - end_size);
    if (end.zip64_entries) {
        const auto put64 = [](std::string& to, std::uint64_t value) {
            put32(to, static_cast<std::uint32_t>(value));
            put32(to, static_cast<std::uint32_t>(value >> 32));
        };
        const std::uint64_t record_offset = out.size();
        put32(out, 0x06064b50);
        put64(out, 44);  // the size of the rest of the record
        put16(out, 3 << 8 | 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, *end.zip64_entries);
        put64(out, *end.zip64_entries);
        const auto get32 = [&](std::size_t at) {
            std::uint64_t value = 0;
            for (std::size_t k = 4; k > 0; --k) {
                value = value << 8 | static_cast<unsigned char>(record[at + k - 1]);
            }
            return value;
        };
        put64(out, get32(12));  // the directory's size
        put64(out, get32(16));  // and offset
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, record_offset);
        put32(out, 1);
        record[8] = record[9] = record[10] = record[11] = static_cast<char>(0xFF);
    }
    record.resize(end_size - 2);
    put16(record, static_cast<std::uint32_t>(end.comment.size()));
    return out + record + end.comment;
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
