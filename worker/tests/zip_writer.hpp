// Writes ZIP archives for the tests byte by byte, so that an entry can carry any name, external
// attributes, declared size or CRC, including the ones that a normal archiver refuses to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvel::worker::testing {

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

    std::string name;
    std::string data;
    std::uint32_t external_attributes = 0100644u << 16;  // a Unix regular file, rw-r--r--
    bool deflate = false;
    std::optional<std::uint32_t> declared_size;  // instead of the data's true size
    std::optional<std::uint32_t> crc;            // instead of the data's true CRC-32
};

std::string zip_archive(const std::vector<ZipEntry>& entries);

// The entries of a package that passes every check for `version`, with `extra` after them.
std::vector<ZipEntry> package_entries(const std::string& version);

}  // namespace sorvel::worker::testing
