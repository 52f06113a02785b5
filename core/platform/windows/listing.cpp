// Folder listing on Windows: FindFirstFileExW, with links told apart by their reparse tag.
#include "core/platform/listing.hpp"
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

// Symbolic links and junctions are links; other reparse points (placeholders of cloud files,
// for instance) are the files and folders they stand for.
EntryKind kind_of(const WIN32_FIND_DATAW& entry) {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        (entry.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
         entry.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT)) {
        return EntryKind::link;
    }
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::folder;
    return EntryKind::file;
}

}  // namespace

OsResult<std::vector<ListedEntry>> list_folder(std::string_view path) {
    auto pattern = windows::path_name(path);
    if (!pattern) return std::unexpected(pattern.error());
    if (!pattern->empty() && pattern->back() != L'\\' && pattern->back() != L'/') {
        pattern->push_back(L'\\');
    }
    pattern->push_back(L'*');
    WIN32_FIND_DATAW entry{};
    const HANDLE find = ::FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    std::vector<ListedEntry> entries;
    if (find == INVALID_HANDLE_VALUE) {
        // An empty drive root lists nothing at all, not even "." and "..".
        if (::GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
        return windows::fail();
    }
    do {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back({windows::narrow(name), kind_of(entry)});
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return entries;
}

}  // namespace sorvel::platform
