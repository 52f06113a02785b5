// Folder trees deeper than a path may be long: each level is made relative to the one above it.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#ifdef _WIN32
#include "core/platform/windows/internal.hpp"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sorvel::test {

// What stands in a deep tree besides its chain of folders, by level (1 = the first folder).
struct DeepTreeContent {
    std::set<std::size_t> file_levels;         // a file "f" holding "x"
    std::set<std::size_t> folder_link_levels;  // a link "folder-link" to `folder_link_target`
    std::set<std::size_t> file_link_levels;    // a link "file-link" to `file_link_target`
    std::string folder_link_target;
    std::string file_link_target;
};

#ifdef _WIN32

// Windows: the chain is made by extended-length paths (`\\?\`), so its depth is bounded by the
// longest such path (32,767 characters); links need the right to make them.
inline bool make_deep_tree(const std::string& root, std::size_t depth,
                           const DeepTreeContent& content = {}) {
    std::wstring path = L"\\\\?\\" + platform::windows::wide(root);
    if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
    for (std::size_t level = 1; level <= depth; ++level) {
        path += L"\\d";
        if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
        if (content.file_levels.contains(level)) {
            const HANDLE file = ::CreateFileW((path + L"\\f").c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) return false;
            DWORD written = 0;
            const bool wrote = ::WriteFile(file, "x", 1, &written, nullptr) && written == 1;
            ::CloseHandle(file);
            if (!wrote) return false;
        }
        const auto link = [&](const wchar_t* name, const std::string& target, DWORD flags) {
            return ::CreateSymbolicLinkW((path + L"\\" + name).c_str(),
                                         platform::windows::wide(target).c_str(),
                                         flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
        };
        if (content.folder_link_levels.contains(level) &&
            !link(L"folder-link", content.folder_link_target, SYMBOLIC_LINK_FLAG_DIRECTORY)) {
            return false;
        }
        if (content.file_link_levels.contains(level) &&
            !link(L"file-link", content.file_link_target, 0)) {
            return false;
        }
    }
    return true;
}

#else

// POSIX: each folder is made and opened relative to the folder above it (mkdirat, openat), so
// the depth is bounded by nothing but the file system; at most two descriptors are open at once.
inline bool make_deep_tree(const std::string& root, std::size_t depth,
                           const DeepTreeContent& content = {}) {
    if (::mkdir(root.c_str(), 0777) != 0) return false;
    int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t level = 1; folder >= 0 && level <= depth; ++level) {
        const int child = ::mkdirat(folder, "d", 0777) == 0
                              ? ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                              : -1;
        ::close(folder);
        folder = child;
        if (folder < 0) break;
        bool made = true;
        if (content.file_levels.contains(level)) {
            const int file = ::openat(folder, "f", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            made = file >= 0 && ::write(file, "x", 1) == 1;
            if (file >= 0) ::close(file);
        }
        if (content.folder_link_levels.contains(level)) {
            made =
                made && ::symlinkat(content.folder_link_target.c_str(), folder, "folder-link") == 0;
        }
        if (content.file_link_levels.contains(level)) {
            made = made && ::symlinkat(content.file_link_target.c_str(), folder, "file-link") == 0;
        }
        if (!made) {
            ::close(folder);
            return false;
        }
    }
    if (folder < 0) return false;
    ::close(folder);
    return true;
}

#endif

}  // namespace sorvel::test
