// Stand-ins for the editor library until it lands: the library is read from the studio home;
// everything else fails or does nothing.
#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "hub/stand_in/editors.hpp"
#include "studio/studio_home.hpp"

namespace sorvel {
namespace {
// Lets the hub link and run with a readable library while the operations that would change or
// launch something refuse. They share this one message, which each call copies into its error.
// Loading is the only operation that touches the disk.
const std::string not_available = "not available in this build";
}

namespace editors {

std::expected<studio::Library, std::string> load_library() {
    const std::string path =
        platform::join_path(studio::resolve_studio_home(), "studio-library.json");
    auto bytes = storage::read_file_limited(path, storage::studio_library_limit);
    // Whatever the reason for a failed read, such as no file yet, the caller gets an empty library
    // and no error. Content that was read goes to the parser, whose result is returned unchanged.
    if (!bytes) return studio::Library{};
    return studio::parse_library_json(*bytes);
}
std::expected<void, std::string> save_library(const studio::Library&) {
    return std::unexpected(not_available);
}
std::expected<void, std::string> remember_project(studio::Library&, std::string_view, bool) {
    return std::unexpected(not_available);
}
std::expected<void, std::string> register_installation(studio::Library&, std::string_view) {
    return std::unexpected(not_available);
}
// Leaves the caller's library exactly as it was, and has no way to report that.
void discover_installations(studio::Library&, const studio::Preferences&) {}
std::expected<void, std::string> launch_editor(const studio::Library&,
                                               const studio::ProjectEntry&) {
    return std::unexpected(not_available);
}
std::expected<void, std::string> write_project_pin(std::string_view, std::string_view) {
    return std::unexpected(not_available);
}

}  // namespace editors

}  // namespace sorvel
