// The library document "studio-library.json" and the editor-version document
// ("editor-version.json" of an installation, "project.editor.json" of a project): records, readers
// and writers. Values (schema, versions) are judged by the callers, not here.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/schema.hpp"
#include "studio/path_codec.hpp"

namespace sorvel::studio {

// A recent project.
struct ProjectEntry {
    std::string root;                           // path: the canonical project folder
    std::string title;                          // the title when it was recorded
    std::optional<std::string> editor_version;  // the pin when it was recorded

    bool operator==(const ProjectEntry&) const = default;
};

// A registered editor installation.
struct Installation {
    std::string version;
    std::string root;  // path: the installation's top folder
    std::string channel;

    bool operator==(const Installation&) const = default;
};

struct Library {
    std::vector<ProjectEntry> projects;             // newest first
    std::vector<Installation> installations;        // in the order they were added
    std::map<std::string, std::string> last_saved;  // editor version -> project folder (path)

    bool operator==(const Library&) const = default;
};

// An editor installation's description, or a project's editor pin.
struct EditorVersion {
    std::uint32_t schema = 1;
    std::string version;
    std::uint32_t project_format = 1;
    std::string channel;

    bool operator==(const EditorVersion&) const = default;
};

// The document's bytes as the record; the error is the reader's message with
// " at line L column C".
[[nodiscard]] std::expected<Library, std::string> parse_library_json(std::string_view bytes);
[[nodiscard]] std::expected<EditorVersion, std::string> parse_editor_version_json(
    std::string_view bytes);

// The library file's text (indented); fails only with "path contains invalid UTF-8 characters"
// when a root or a `last_saved` folder is not valid UTF-8.
[[nodiscard]] std::expected<std::string, std::string> write_library_pretty(const Library& library);

// The editor-version file's text (indented).
std::string write_editor_version_pretty(const EditorVersion& version);

}  // namespace sorvel::studio

namespace sorvel::json {

template <>
struct Schema<studio::ProjectEntry> {
    static constexpr std::string_view name = "ProjectEntry";
    static constexpr auto fields = std::tuple{
        field<studio::PathCodec>("root", &studio::ProjectEntry::root),
        field("title", &studio::ProjectEntry::title),
        field("editor_version", &studio::ProjectEntry::editor_version, optional),
    };
};

template <>
struct Schema<studio::Installation> {
    static constexpr std::string_view name = "Installation";
    static constexpr auto fields = std::tuple{
        field("version", &studio::Installation::version),
        field<studio::PathCodec>("root", &studio::Installation::root),
        field("channel", &studio::Installation::channel),
    };
};

template <>
struct Schema<studio::Library> {
    static constexpr std::string_view name = "Library";
    static constexpr auto fields = std::tuple{
        field("projects", &studio::Library::projects, defaulted),
        field("installations", &studio::Library::installations, defaulted),
        field<Map<studio::PathCodec>>("last_saved", &studio::Library::last_saved, defaulted),
    };
};

template <>
struct Schema<studio::EditorVersion> {
    static constexpr std::string_view name = "EditorVersion";
    static constexpr auto fields = std::tuple{
        field("schema", &studio::EditorVersion::schema),
        field("version", &studio::EditorVersion::version),
        field("project_format", &studio::EditorVersion::project_format),
        field("channel", &studio::EditorVersion::channel),
    };
};

}  // namespace sorvel::json
