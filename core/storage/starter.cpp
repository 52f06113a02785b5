// Creating a project from the built-in starter: a private temporary folder, filled and then moved
// into place in one step.
#include "core/storage/starter.hpp"

#include <atomic>
#include <charconv>
#include <chrono>

#include "core/model/project_writer.hpp"
#include "core/platform/files.hpp"
#include "core/platform/temp.hpp"
#include "core/storage/file_io.hpp"
#include "core/text/linked_bytes.hpp"
#include "core/text/unicode.hpp"

// The starter's files, linked into read-only data by the build (cmake/embed.cmake).
extern "C" {
// The array types carry no size, so each start symbol is paired with an end symbol and the length
// comes from the two together. The names must match the symbols that the build produces, which C
// linkage keeps unmangled.
extern const char sorvel_starter_manifest[];
extern const char sorvel_starter_manifest_end[];
extern const char sorvel_starter_story[];
extern const char sorvel_starter_story_end[];
}

namespace sorvel::data {

std::string_view starter_manifest() {
    return text::linked_bytes(sorvel_starter_manifest, sorvel_starter_manifest_end);
}

std::string_view starter_story() {
    return text::linked_bytes(sorvel_starter_story, sorvel_starter_story_end);
}

}  // namespace sorvel::data

namespace sorvel::storage {
namespace {

namespace fs = platform;

// Sixteen digits hold the largest 64-bit value, ffffffffffffffff, so the conversion cannot run out
// of room and its error code is not looked at. There is no padding: 255 gives "ff" and 0 gives
// "0".
std::string hex(std::uint64_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(digits, end);
}

std::uint64_t unix_nanoseconds_now() {
    const auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // A clock set before 1970 gives a negative count, which the cast would turn into a huge
    // number; it becomes 0 instead.
    return since_epoch.count() < 0 ? 0 : static_cast<std::uint64_t>(since_epoch.count());
}

// Writes straight to `path` without a temporary file of its own: the whole folder is still
// temporary at this point, and its move into place is what makes the files appear together.
[[nodiscard]] std::expected<void, std::string> write_new_file(const std::string& path,
                                                              std::string_view bytes) {
    auto file = fs::create_or_truncate(path);
    if (!file) return std::unexpected(std::move(file.error().text));
    if (auto written = file->write_all(bytes); !written) {
        return std::unexpected(std::move(written.error().text));
    }
    // Flushed, so that the project that the rename makes appear is complete on disk.
    if (auto synced = file->sync(); !synced) return std::unexpected(std::move(synced.error().text));
    return {};
}

// Fills the temporary folder `folder` with the starter project under its new id and title.
[[nodiscard]] std::expected<void, std::string> fill_project(const std::string& folder,
                                                            std::string_view title) {
    // The starter manifest is parsed and written anew, not copied, so that its id and title can be
    // replaced.
    auto project = model::parse_project_json(data::starter_manifest());
    if (!project) return std::unexpected(std::move(project.error()));
    project->id = new_project_id();
    // A title that is empty or only white space leaves the starter's own title; "  My Game "
    // becomes "My Game".
    if (const std::string_view trimmed = text::trim_white_space(title); !trimmed.empty()) {
        project->title = std::string(trimmed);
    }
    // These must exist before the files are written. No other folder is made here, so the story
    // path in the starter manifest has to lie in one of them or directly in the project folder.
    for (const std::string_view sub : {"story", "assets"}) {
        if (auto made = fs::create_folder(fs::join_path(folder, sub)); !made) {
            return std::unexpected(std::move(made.error().text));
        }
    }
    if (auto written = write_new_file(fs::join_path(folder, manifest_file),
                                      model::write_project_pretty(*project));
        !written) {
        return written;
    }
    return write_new_file(fs::join_path(folder, project->story), data::starter_story());
}

}  // namespace

// For example, 255 and 1 give "game-ff-1". The second hyphen keeps the two numbers apart: without
// it, 1 with 17 and 17 with 1 would both end in "111".
std::string make_project_id(std::uint64_t unix_nanoseconds, std::uint64_t counter) {
    return "game-" + hex(unix_nanoseconds) + "-" + hex(counter);
}

std::string new_project_id() {
    // Separates ids made within one clock tick, also across threads, since each call takes a
    // different count. It starts at 0 again in every process, where the time has to tell the ids
    // apart.
    static std::atomic<std::uint64_t> creations{0};
    const std::uint64_t nanoseconds = unix_nanoseconds_now();
    return make_project_id(nanoseconds, creations.fetch_add(1));
}

std::expected<OpenedProject, std::string> create_project_from_starter(std::string_view destination,
                                                                      std::string_view title) {
    // Anything found at the destination is refused, a file as well as a folder. This early test
    // gives the clear message; the move below guards against something that appears later.
    if (fs::metadata(destination)) {
        return std::unexpected(
            std::string("Choose a new project folder; existing folders are never overwritten"));
    }
    const auto parent = fs::parent_path(destination);
    if (!parent) return std::unexpected(std::string("Choose a folder with a parent"));
    if (auto made = fs::create_folders(*parent); !made) {
        return std::unexpected(std::move(made.error().text));
    }
    // Made beside the destination, so that the final step is a move within one parent folder and
    // not a copy from elsewhere.
    auto temp = fs::TempFolder::create_in(*parent, temp_prefix);
    if (!temp) return std::unexpected(std::move(temp.error()));
    if (auto filled = fill_project(temp->path(), title); !filled) {
        return std::unexpected(std::move(filled.error()));
    }
    if (auto moved = temp->persist_no_replace(destination); !moved) {
        return std::unexpected(std::move(moved.error().text));
    }
    // Reads the new project back through the usual checks, so the caller gets the same kind of
    // result as for an existing one. A failure here comes after the folder is already in place.
    return open_project(destination);
}

}  // namespace sorvel::storage
