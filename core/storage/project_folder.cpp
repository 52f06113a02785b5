// Opening a project folder: containment of every file read, size limits, the manifest's version,
// the interrupted-save journal and validation, in that order.
#include "core/storage/project_folder.hpp"

#include "core/platform/contained.hpp"
#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "core/storage/messages.hpp"
#include "core/storage/pending_save.hpp"
#include "core/validate/rules.hpp"
#include "core/validate/validate.hpp"

namespace sorvel::storage {
namespace {

namespace fs = platform;

// The folder's canonical path once `relative` is known to be safe: the first two checks of a file
// inside the project, with their errors.
[[nodiscard]] std::expected<std::string, std::string> checked_root(std::string_view root,
                                                                   std::string_view relative) {
    // Tested on the text alone, before the disk is touched.
    if (!validate::is_safe_relative_path(relative)) {
        return std::unexpected("Unsafe project path: " + std::string(relative));
    }
    // Links in the folder's own path are resolved here, so that later containment tests compare
    // one canonical path with another.
    auto base = fs::canonical(root);
    if (!base) return std::unexpected(std::move(base.error().text));
    return std::move(*base);
}

std::unexpected<std::string> not_inside(std::string_view relative) {
    return std::unexpected("Path must be a file inside the project: " + std::string(relative));
}

// The message for a file that could not be opened inside the folder: what the checks by name
// find, as they always reported it (nothing is read by name); else the open's own failure.
std::unexpected<std::string> open_failure(std::string_view root, std::string_view relative,
                                          std::uint64_t limit, const fs::OsError& error) {
    // Repeats the checks by name to find the most specific message: an unsafe, missing or outside
    // path is reported as such. Whatever passes them falls through to the reasons below.
    auto path = resolve_project_file(root, relative);
    if (!path) return std::unexpected(std::move(path.error()));
    // The name can resolve inside the folder now although the open found it outside, for instance
    // when a link changed in between. The open's finding wins.
    if (error.kind == fs::ErrorKind::outside) return not_inside(relative);
    // Size comes before the open's own error, so an oversized file that also cannot be opened is
    // reported as over the limit.
    if (const auto info = fs::metadata(*path); info && info->size > limit) {
        return std::unexpected(exceeds_limit(*path, limit));
    }
    return std::unexpected(failed_at(*path, error));
}

}  // namespace

// Gives a path, not an open file, so the answer holds only for the moment of the check.
// read_project_file therefore opens the file through open_within and uses this function just to
// word its errors.
std::expected<std::string, std::string> resolve_project_file(std::string_view root,
                                                             std::string_view relative) {
    auto base = checked_root(root, relative);
    if (!base) return base;
    // Follows links, so the containment test below judges where the file really is: a link to
    // another file within the project passes, one that leads out does not.
    auto file = fs::canonical(fs::join_path(*base, relative));
    if (!file) {
        return std::unexpected("Missing " + std::string(relative) + ": " + file.error().text);
    }
    const auto info = fs::metadata(*file);
    // Failed metadata counts as a refusal too, and must be tested before `info->kind` is read.
    if (!fs::path_within(*file, *base) || !info || info->kind != fs::FileKind::file) {
        return not_inside(relative);
    }
    return std::move(*file);
}

std::expected<std::string, std::string> read_project_file(std::string_view root,
                                                          std::string_view relative,
                                                          std::uint64_t limit) {
    auto base = checked_root(root, relative);
    if (!base) return base;
    auto opened = fs::open_within(*base, relative);
    if (!opened) return open_failure(*base, relative, limit, opened.error());
    // Kind and size are asked of the open file, not of its name, so they describe the same file
    // that is read below even if the name has since been given to another.
    const auto info = fs::metadata(opened->file);
    if (!info) return std::unexpected(failed_at(opened->path, info.error()));
    if (info->kind != fs::FileKind::file) return not_inside(relative);
    return read_open_file_limited(opened->file, opened->path, info->size, limit);
}

// The order of steps decides which error is seen first and which files are needed at all. The
// canonical root is taken once and used for every read, then handed on in the result.
std::expected<OpenedProject, std::string> open_project(std::string_view folder) {
    auto root = fs::canonical(folder);
    if (!root) return std::unexpected(std::move(root.error().text));
    auto manifest = read_project_file(*root, manifest_file, project_manifest_limit);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    auto project = model::parse_project_json(*manifest);
    if (!project) return std::unexpected("Project manifest: " + project.error());
    // Checked before the journal is looked for, so a manifest of another version stops the open
    // even when a usable journal exists.
    if (project->format_version != supported_format_version) {
        return std::unexpected("Unsupported project version " +
                               std::to_string(project->format_version));
    }

    // Needs the manifest's id, so the manifest must parse even when the journal ends up supplying
    // the project. A journal that is present but refused ends the open; there is no falling back
    // to the manifest.
    auto journal = recover_pending_save(*root, project->id);
    if (!journal) return std::unexpected(std::move(journal.error()));
    // The outer result held no error; this tests the optional inside it, which is empty when there
    // is no journal.
    if (*journal) {
        // The manifest's own project is dropped without validation and its story script is not
        // read, so a missing script or a broken rule in the manifest does not prevent recovery.
        return OpenedProject{std::move(*root), std::move((*journal)->project),
                             std::move((*journal)->source), true};
    }

    // Comes before the story is read, because the path to read is itself a value from the
    // manifest. read_project_file still checks that path for containment.
    if (const auto messages = validate::validate_project(*project); !messages.empty()) {
        return std::unexpected(join_messages(messages, "\n"));
    }
    auto source = read_project_file(*root, project->story, story_script_limit);
    if (!source) return std::unexpected(std::move(source.error()));
    return OpenedProject{std::move(*root), std::move(*project), std::move(*source), false};
}

}  // namespace sorvel::storage
