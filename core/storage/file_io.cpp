// Size-limited reads and atomic writes with an optional backup copy.
#include "core/storage/file_io.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "core/platform/files.hpp"
#include "core/platform/temp.hpp"

namespace sorvel::storage {
namespace {

namespace fs = platform;

constexpr std::string_view temp_prefix = ".tmp";
constexpr std::size_t read_chunk = 65536;

std::string failed_at(std::string_view path, const fs::OsError& error) {
    return fs::display_path(path) + ": " + error.text;
}

std::string exceeds(std::string_view path, std::uint64_t limit) {
    return fs::display_path(path) + " exceeds the " + std::to_string(limit) + "-byte limit";
}

std::string persist_failed(const fs::OsError& error) {
    return "failed to persist temporary file: " + error.text;
}

// Copies the file at `source` into `target`. Reading errors are the system text alone; writing
// errors name the temporary file.
std::expected<void, std::string> copy_into(std::string_view source, fs::TempFile& target) {
    auto file = fs::open_for_reading(source);
    if (!file) return std::unexpected(file.error().text);
    std::array<char, read_chunk> buffer;
    for (;;) {
        auto count = file->read(buffer);
        if (!count) return std::unexpected(count.error().text);
        if (*count == 0) return {};
        if (auto written = target.write_all({buffer.data(), *count}); !written) return written;
    }
}

// Writes `bytes` to a new temporary file in `folder`, flushes it and moves it over `target`.
std::expected<void, std::string> write_through_temp(std::string_view folder,
                                                    std::string_view target,
                                                    std::string_view bytes) {
    auto temp = fs::TempFile::create_in(folder, temp_prefix);
    if (!temp) return std::unexpected(std::move(temp.error()));
    if (auto written = temp->write_all(bytes); !written) return written;
    if (auto synced = temp->sync(); !synced) return std::unexpected(synced.error().text);
    if (auto moved = temp->persist(target); !moved) {
        return std::unexpected(persist_failed(moved.error()));
    }
    return {};
}

std::expected<void, std::string> make_backup(std::string_view folder, std::string_view path) {
    auto temp = fs::TempFile::create_in(folder, temp_prefix);
    if (!temp) return std::unexpected(std::move(temp.error()));
    if (auto copied = copy_into(path, *temp); !copied) return copied;
    if (auto synced = temp->sync(); !synced) return std::unexpected(synced.error().text);
    if (auto moved = temp->persist(std::string(path) + ".bak"); !moved) {
        return std::unexpected(persist_failed(moved.error()));
    }
    return {};
}

}  // namespace

std::expected<std::string, std::string> read_file_limited(std::string_view path,
                                                          std::uint64_t limit) {
    auto info = fs::metadata(path);
    if (!info) return std::unexpected(failed_at(path, info.error()));
    if (info->size > limit) return std::unexpected(exceeds(path, limit));
    auto file = fs::open_for_reading(path);
    if (!file) return std::unexpected(failed_at(path, file.error()));

    // One byte past the limit is enough to know that the file is too large.
    const std::uint64_t most =
        std::min<std::uint64_t>(limit, std::numeric_limits<std::size_t>::max() - 1);
    const std::size_t cap = static_cast<std::size_t>(most) + 1;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info->size) + 1);
    while (bytes.size() < cap) {
        const std::size_t had = bytes.size();
        bytes.resize(had + std::min(read_chunk, cap - had));
        auto count = file->read({bytes.data() + had, bytes.size() - had});
        if (!count) return std::unexpected(failed_at(path, count.error()));
        bytes.resize(had + *count);
        if (*count == 0) break;
    }
    if (bytes.size() > limit) return std::unexpected(exceeds(path, limit));
    return bytes;
}

std::expected<void, std::string> write_file_atomically(std::string_view path,
                                                       std::string_view bytes, bool keep_backup) {
    const auto parent = fs::parent_path(path);
    if (!parent) return std::unexpected(std::string("Destination has no parent"));
    if (auto made = fs::create_folders(*parent); !made) return std::unexpected(made.error().text);
    if (keep_backup && fs::metadata(path)) {
        if (auto backup = make_backup(*parent, path); !backup) return backup;
    }
    return write_through_temp(*parent, path, bytes);
}

}  // namespace sorvel::storage
