// A project's editor pin: the file "project.editor.json" in the project folder, naming the
// editor version that opens the project.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace sorvel::studio {
struct EditorVersion;
}

namespace sorvel::editors {

inline constexpr std::string_view pin_file = "project.editor.json";
inline constexpr std::uint32_t editor_version_schema = 1;
inline constexpr std::uint32_t editor_project_format = 1;
inline constexpr std::string_view invalid_version_message = "Invalid editor version";
inline constexpr std::string_view invalid_pin_message = "Invalid project editor-version file";

// Whether an editor-version record (a pin, or an installation's record) has this hub's schema
// and project format and a valid version; its channel is not looked at.
bool is_valid_editor_version(const studio::EditorVersion& record);

// The pinned version of the project in `folder`; none when the pin file's status cannot be
// looked up (there is no pin). Errors: the read's message (naming the file), the reader's message
// with its line and column, and "Invalid project editor-version file" for a wrong schema, project
// format or version. The pin's channel is not looked at.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> read_project_pin(
    std::string_view folder);

// Pins the project in `folder` to `version` (channel "preview" or "stable" after the version),
// replacing the file atomically and keeping the previous pin as ".bak". An invalid version fails
// with "Invalid editor version" and a folder that is missing (or not a folder) with "Project
// folder is no longer available; use Locate project"; either writes nothing and creates no folder.
[[nodiscard]] std::expected<void, std::string> write_project_pin(std::string_view folder,
                                                                 std::string_view version);

}  // namespace sorvel::editors
