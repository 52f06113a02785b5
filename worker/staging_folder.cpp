// Holding the staging folder, and removing a link swapped in for it before it was held.
#include "worker/staging_folder.hpp"

#include <sys/stat.h>

#include "core/platform/files.hpp"
#include "editors/delivery/script_messages.hpp"

namespace sorvel::worker {

namespace {

// Whether `path` is a symbolic link (not followed).
bool is_link(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

std::expected<platform::HeldFolder, std::string> hold_staging_folder(const std::string& path) {
    auto held = platform::hold_folder(path);
    if (held) return std::move(*held);
    if (is_link(path)) {
        // Removing a name never follows it, and never removes a folder put back in the link's
        // place meanwhile. The folder made under the name is wherever the link's maker moved it.
        (void)platform::remove_file(path);  // a failure changes nothing about the refusal
        return std::unexpected(std::string(delivery::script_message::entry_escapes));
    }
    return std::unexpected(held.error().text + " at path " + platform::quoted_path(path));
}

}  // namespace sorvel::worker
