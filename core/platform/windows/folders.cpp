// Folders on Windows: creation, the no-replace move and removal of a whole tree.
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

using windows::fail;

bool is_folder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

OsResult<void> create_folder(std::string_view path) {
    const auto name = windows::path_name(path);
    if (!name) return std::unexpected(name.error());
    if (!::CreateDirectoryW(name->c_str(), nullptr)) return fail();
    return {};
}

OsResult<void> create_folders(std::string_view path) {
    if (path.empty()) return {};
    const auto checked = windows::path_name(path);
    if (!checked) return std::unexpected(checked.error());
    const std::wstring& name = *checked;
    if (::CreateDirectoryW(name.c_str(), nullptr)) return {};
    OsError error = windows::last_error();
    if (error.kind == ErrorKind::not_found) {
        if (const auto parent = parent_path(path); parent && !parent->empty()) {
            if (auto made = create_folders(*parent); !made) return made;
        }
        if (::CreateDirectoryW(name.c_str(), nullptr)) return {};
        error = windows::last_error();
    }
    if (is_folder(name)) return {};
    return std::unexpected(error);
}

OsResult<void> move_folder_no_replace(std::string_view from, std::string_view to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when anything stands at `to`.
    const auto source = windows::path_name(from);
    if (!source) return std::unexpected(source.error());
    const auto target = windows::path_name(to);
    if (!target) return std::unexpected(target.error());
    if (!::MoveFileExW(source->c_str(), target->c_str(), 0)) return fail();
    return {};
}

void remove_tree(std::string_view path) noexcept {
    const auto name = windows::path_name(path);
    if (!name) return;
    // The entry itself, never what a junction or link leads to; a folder also for listing.
    constexpr DWORD removal = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
    windows::Handle listed = windows::open_entry_itself(*name, removal | FILE_LIST_DIRECTORY);
    const windows::Handle entry(
        listed.valid() ? listed.release() : windows::open_entry_itself(*name, removal).release());
    if (!entry.valid()) return;
    if (windows::is_plain_folder(entry.get())) windows::remove_folder_content(entry.get());
    (void)windows::delete_when_closed(entry.get());  // what cannot be removed stays
}

}  // namespace sorvel::platform
