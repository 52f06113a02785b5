// Files created without a name, given one only when they are complete, so that a writer killed
// half-way leaves nothing behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// Creates a file without a name in `folder`, open for reading and writing, with the
// permissions of create_new. Fails where the system or the file system has no such files.
[[nodiscard]] OsResult<File> create_unnamed(
    std::string_view folder, std::optional<std::uint32_t> permissions = std::nullopt);

// Gives the unnamed file `file` the name `path` in its folder; fails with `already_exists` when
// the name is taken.
[[nodiscard]] OsResult<void> name_unnamed(const File& file, std::string_view path);

}  // namespace sorvel::platform
