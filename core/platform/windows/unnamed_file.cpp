// Unnamed files on Windows: there are none, so temporary files are named from the start.
#include "core/platform/unnamed_file.hpp"
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {

OsResult<File> create_unnamed(std::string_view, std::optional<std::uint32_t>) {
    return std::unexpected(os_error(ERROR_NOT_SUPPORTED));
}

OsResult<void> name_unnamed(const File&, std::string_view) {
    return std::unexpected(os_error(ERROR_NOT_SUPPORTED));
}

}  // namespace sorvel::platform
