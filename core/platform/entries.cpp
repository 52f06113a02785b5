// Questions about entries that the metadata answers the same way on every platform.
#include "core/platform/files.hpp"

namespace sorvel::platform {

OsResult<bool> exists(std::string_view path) {
    auto info = metadata(path);
    if (info) return true;
    if (info.error().kind == ErrorKind::not_found) return false;
    return std::unexpected(std::move(info.error()));
}

bool is_file(std::string_view path) {
    const auto info = metadata(path);
    return info && info->kind == FileKind::file;
}

}  // namespace sorvel::platform
