// Reading and writing a project's editor pin.
#include "editors/pins.hpp"

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "editors/launch.hpp"
#include "editors/version_rule.hpp"
#include "studio/library.hpp"

namespace sorvel::editors {

// Reading a pin goes from a file lookup through a size-limited read and the JSON reader to one
// shared record check. Writing checks the version, then the folder, and only then builds the
// record and replaces the file. Both directions use the same schema, project format and version
// rule, so a record written here passes the check when it is read back.
bool is_valid_editor_version(const studio::EditorVersion& record) {
    return record.schema == editor_version_schema &&
           record.project_format == editor_project_format && check_editor_version(record.version);
}

std::expected<std::optional<std::string>, std::string> read_project_pin(std::string_view folder) {
    const std::string path = platform::join_path(folder, pin_file);
    // A failed lookup gives an empty optional, not an error; once the file is found, a failed
    // read, parse or check is an error.
    if (!platform::metadata(path)) return std::nullopt;
    auto bytes = storage::read_file_limited(path, storage::project_editor_limit);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    auto pin = studio::parse_editor_version_json(*bytes);
    if (!pin) return std::unexpected(std::move(pin.error()));
    if (!is_valid_editor_version(*pin)) return std::unexpected(std::string(invalid_pin_message));
    return std::move(pin->version);
}

std::expected<void, std::string> write_project_pin(std::string_view folder,
                                                   std::string_view version) {
    if (!check_editor_version(version))
        return std::unexpected(std::string(invalid_version_message));
    // The atomic write makes missing folders; a pin must never bring a deleted project back.
    const auto folder_metadata = platform::metadata(folder);
    if (!folder_metadata || folder_metadata->kind != platform::FileKind::folder) {
        return std::unexpected(std::string(project_gone_message));
    }
    // The channel is derived from the version, so a caller cannot store a pair that disagrees.
    const studio::EditorVersion pin{
        .schema = editor_version_schema,
        .version = std::string(version),
        .project_format = editor_project_format,
        .channel = std::string(channel_of_version(version)),
    };
    return storage::write_file_atomically(platform::join_path(folder, pin_file),
                                          studio::write_editor_version_pretty(pin), true);
}

}  // namespace sorvel::editors
