// Size-limited reads and atomic writes with an optional backup copy.
#include "core/storage/file_io.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/platform/temp.hpp"

namespace sorvel::storage {
namespace {

namespace fs = platform;

constexpr std::size_t copy_chunk = 65536;
// Reads beyond the size that the metadata reported (a file that grew, a device, a pipe).
constexpr std::size_t extra_chunk = 16384;

std::string persist_failed(const fs::OsError& error) {
    return "failed to persist temporary file: " + error.text;
}

std::string not_a_regular_file(std::string_view path) {
    return "Cannot keep a backup of " + fs::display_path(path) + ": not a regular file";
}

// Reads up to `count` bytes into a string of exactly that size (short at the end of the file),
// without filling it with zeros first: a regular file arrives in one read.
[[nodiscard]] fs::OsResult<std::string> read_up_to(fs::File& file, std::size_t count) {
    std::optional<fs::OsError> error;
    std::string bytes;
    bytes.resize_and_overwrite(count, [&](char* data, std::size_t room) {
        std::size_t got = 0;
        while (got < room) {
            auto read = file.read({data + got, room - got});
            if (!read) {
                error = std::move(read.error());
                break;
            }
            if (*read == 0) break;
            got += *read;
        }
        return got;
    });
    if (error) return std::unexpected(std::move(*error));
    return bytes;
}

// Copies at most `size` bytes of `source` into `target`, so that a file that grows meanwhile
// cannot make the copy endless. Reading errors are the system text alone; writing errors name
// the temporary file.
[[nodiscard]] std::expected<void, std::string> copy_into(fs::File& source, std::uint64_t size,
                                                         fs::TempFile& target) {
    std::array<char, copy_chunk> buffer;
    while (size > 0) {
        auto count = source.read({buffer.data(), std::min<std::uint64_t>(buffer.size(), size)});
        if (!count) return std::unexpected(count.error().text);
        if (*count == 0) return {};
        if (auto written = target.write_all({buffer.data(), *count}); !written) return written;
        size -= *count;
    }
    return {};
}

// Flushes `temp` and moves it over `target`.
[[nodiscard]] std::expected<void, std::string> persist(fs::TempFile& temp,
                                                       std::string_view target) {
    if (auto synced = temp.sync(); !synced) return std::unexpected(synced.error().text);
    if (auto moved = temp.persist(target); !moved) {
        return std::unexpected(persist_failed(moved.error()));
    }
    return {};
}

// Writes `bytes` to a new temporary file in `folder` with `permissions`, flushes it and moves
// it over `target`.
[[nodiscard]] std::expected<void, std::string> write_through_temp(
    std::string_view folder, std::string_view target, std::string_view bytes,
    std::optional<std::uint32_t> permissions) {
    auto temp = fs::TempFile::create_in(folder, temp_prefix, permissions);
    if (!temp) return std::unexpected(std::move(temp.error()));
    if (auto written = temp->write_all(bytes); !written) return written;
    return persist(*temp, target);
}

// Copies the regular file at `path` (links followed; a pipe never waited on, a device never
// read) to `path` + ".bak", with its permissions.
[[nodiscard]] std::expected<void, std::string> make_backup(std::string_view folder,
                                                           std::string_view path) {
    auto source = fs::open_regular(path);
    if (!source) {
        if (source.error().kind == fs::ErrorKind::not_regular) {
            return std::unexpected(not_a_regular_file(path));
        }
        return std::unexpected(std::move(source.error().text));
    }
    auto& [file, info] = *source;
    auto temp = fs::TempFile::create_in(folder, temp_prefix, info.permissions);
    if (!temp) return std::unexpected(std::move(temp.error()));
    if (auto copied = copy_into(file, info.size, *temp); !copied) return copied;
    return persist(*temp, std::string(path) + ".bak");
}

}  // namespace

std::string failed_at(std::string_view path, const fs::OsError& error) {
    return fs::display_path(path) + ": " + error.text;
}

std::string exceeds_limit(std::string_view path, std::uint64_t limit) {
    return fs::display_path(path) + " exceeds the " + std::to_string(limit) + "-byte limit";
}

std::expected<std::string, std::string> read_open_file_limited(fs::File& file,
                                                               std::string_view path,
                                                               std::uint64_t size,
                                                               std::uint64_t limit) {
    if (size > limit) return std::unexpected(exceeds_limit(path, limit));
    // One byte past the limit is enough to know that the file is too large.
    const std::uint64_t most =
        std::min<std::uint64_t>(limit, std::numeric_limits<std::size_t>::max() - 1);
    const std::size_t cap = static_cast<std::size_t>(most) + 1;
    auto bytes = read_up_to(file, static_cast<std::size_t>(std::min(size, most)));
    if (!bytes) return std::unexpected(failed_at(path, bytes.error()));
    std::array<char, extra_chunk> extra;
    while (bytes->size() < cap) {
        auto count = file.read({extra.data(), std::min(extra.size(), cap - bytes->size())});
        if (!count) return std::unexpected(failed_at(path, count.error()));
        if (*count == 0) break;
        bytes->append(extra.data(), *count);
    }
    if (bytes->size() > limit) return std::unexpected(exceeds_limit(path, limit));
    return std::move(*bytes);
}

std::expected<std::string, std::string> read_file_limited(std::string_view path,
                                                          std::uint64_t limit) {
    auto info = fs::metadata(path);
    if (!info) return std::unexpected(failed_at(path, info.error()));
    if (info->size > limit) return std::unexpected(exceeds_limit(path, limit));
    auto file = fs::open_for_reading(path);
    if (!file) return std::unexpected(failed_at(path, file.error()));
    // The size of the file that was opened, which a swap after the check may have changed.
    auto opened = fs::metadata(*file);
    if (!opened) return std::unexpected(failed_at(path, opened.error()));
    return read_open_file_limited(*file, path, opened->size, limit);
}

std::expected<void, std::string> write_file_atomically(std::string_view path,
                                                       std::string_view bytes, bool keep_backup) {
    const auto parent = fs::parent_path(path);
    if (!parent) return std::unexpected(std::string("Destination has no parent"));
    if (auto made = fs::create_folders(*parent); !made) return std::unexpected(made.error().text);
    // The file being replaced passes its permissions on; a new file gets the usual ones.
    const auto existing = fs::metadata(path);
    std::optional<std::uint32_t> permissions;
    if (existing && existing->kind == fs::FileKind::file) permissions = existing->permissions;
    if (keep_backup && existing) {
        if (auto backup = make_backup(*parent, path); !backup) return backup;
    }
    return write_through_temp(*parent, path, bytes, permissions);
}

}  // namespace sorvel::storage
