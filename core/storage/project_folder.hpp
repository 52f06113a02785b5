// Opening a project folder: its layout, the files resolved inside it and the opened project.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/model/project.hpp"

namespace sorvel::storage {

// Project-relative paths of the files the hub reads in a project folder.
inline constexpr std::string_view manifest_file = "project.sorvel.json";
inline constexpr std::string_view pending_save_file = ".sorvel/pending-save.json";

// The only project format version this system reads.
inline constexpr std::uint32_t supported_format_version = 1;

struct OpenedProject {
    std::string root;  // the folder's canonical path, exactly as the platform returns it
    model::Project project;
    std::string source;         // the story script's bytes, undecoded
    bool from_journal = false;  // project and source came from the interrupted-save journal
    bool operator==(const OpenedProject&) const = default;
};

// The canonical path of the regular file at `relative` (a `/`-separated safe relative path)
// inside the folder `root`. Errors: "Unsafe project path: <relative>", the system's text when
// the folder cannot be canonicalised, "Missing <relative>: <system text>", and
// "Path must be a file inside the project: <relative>" for a folder, or for a file that a link
// places outside the project.
[[nodiscard]] std::expected<std::string, std::string> resolve_project_file(
    std::string_view root, std::string_view relative);

// Reads the regular file at `relative` inside the folder `root` with read_file_limited's
// `limit`, through the very file whose place inside the folder was checked: swapping a name for
// a link between the check and the read cannot make it read anything outside the folder. The
// errors are those of resolve_project_file, then those of read_file_limited for the file's
// canonical path.
[[nodiscard]] std::expected<std::string, std::string> read_project_file(std::string_view root,
                                                                        std::string_view relative,
                                                                        std::uint64_t limit);

// Reads the project in `folder`: its manifest, then either a valid interrupted-save journal or
// the validated manifest with its story script. Reads only; the first failure is the message.
[[nodiscard]] std::expected<OpenedProject, std::string> open_project(std::string_view folder);

}  // namespace sorvel::storage
