// Reading the files that a delivery job writes.
#include "editors/delivery/job_files.hpp"

#include <array>

namespace sorvel::delivery {

// Gathers a file in pieces of up to 16384 bytes until a read gives zero, which marks the end; an
// error on opening or on a later piece discards what was read.
platform::OsResult<std::string> read_job_file(const std::string& path) {
    auto file = platform::open_for_reading(path);
    if (!file) return std::unexpected(std::move(file.error()));
    std::string text;
    std::array<char, 16384> buffer;
    for (;;) {
        auto count = file->read(buffer);
        if (!count) return std::unexpected(std::move(count.error()));
        if (*count == 0) return text;
        text.append(buffer.data(), *count);
    }
}

}  // namespace sorvel::delivery
