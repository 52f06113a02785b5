// Folders on Windows: creation, the no-replace move and removal of a whole tree.
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

using windows::fail;

bool is_folder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void remove_tree_wide(const std::wstring& path) noexcept {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::DeleteFileW(path.c_str());
        return;
    }
    // A junction or a folder link is removed as a link; what it points at stays.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW entry{};
        const HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring_view name = entry.cFileName;
                if (name == L"." || name == L"..") continue;
                remove_tree_wide(path + L"\\" + std::wstring(name));
            } while (::FindNextFileW(find, &entry));
            ::FindClose(find);
        }
    }
    ::RemoveDirectoryW(path.c_str());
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
    if (const auto name = windows::path_name(path)) remove_tree_wide(*name);
}

}  // namespace sorvel::platform
