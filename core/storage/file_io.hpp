// Size-limited reads and atomic writes: how every document of the system is read and written.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::storage {

// Byte limits of the files read whole, one per kind of file.
inline constexpr std::uint64_t project_manifest_limit = 16'777'216;
inline constexpr std::uint64_t story_script_limit = 16'777'216;
inline constexpr std::uint64_t pending_save_limit = 67'108'864;
inline constexpr std::uint64_t studio_settings_limit = 262'144;
inline constexpr std::uint64_t studio_library_limit = 1'048'576;
inline constexpr std::uint64_t editor_version_limit = 4'096;
inline constexpr std::uint64_t project_editor_limit = 4'096;
inline constexpr std::uint64_t theme_file_limit = 65'536;

// The name prefix of the temporary files of atomic writes and the temporary folders of new
// projects.
inline constexpr std::string_view temp_prefix = ".tmp";

// Reads the whole file when it holds at most `limit` bytes. Never reads more than `limit` + 1
// bytes, so a file that grows after its size was checked, a device or a pipe is refused as
// well. Errors name the file: "<path>: <system text>" or "<path> exceeds the <limit>-byte limit".
// Creates, changes and locks nothing.
[[nodiscard]] std::expected<std::string, std::string> read_file_limited(std::string_view path,
                                                                        std::uint64_t limit);

// The reading of read_file_limited from a file already open whose metadata reported `size`:
// the size checked against the limit, the bytes read, errors naming `path`.
[[nodiscard]] std::expected<std::string, std::string> read_open_file_limited(platform::File& file,
                                                                             std::string_view path,
                                                                             std::uint64_t size,
                                                                             std::uint64_t limit);

// "<path> exceeds the <limit>-byte limit" and "<path>: <system text>".
std::string exceeds_limit(std::string_view path, std::uint64_t limit);
std::string failed_at(std::string_view path, const platform::OsError& error);

// Replaces the file at `path` with `bytes` so that the file holds either its old or its new
// content, never a mixture: the bytes go to a temporary file in the same folder, which is flushed
// to the disk and moved over the destination. With `keep_backup`, a copy of the current file is
// first made (the same way) at `path` + ".bak"; only a regular file is copied (a link is followed
// to it, and the new file then replaces the link itself), and no more of it than its size. The new
// file and the backup keep the permissions of the file they replace. Missing folders above the file
// are created. On failure the destination is unchanged and no temporary file remains.
[[nodiscard]] std::expected<void, std::string> write_file_atomically(std::string_view path,
                                                                     std::string_view bytes,
                                                                     bool keep_backup);

}  // namespace sorvel::storage
