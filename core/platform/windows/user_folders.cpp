// The user's folders on Windows: the known folders of the shell.
#include "core/platform/user_folders.hpp"

#include "core/platform/windows/internal.hpp"
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

namespace sorvel::platform {
namespace {

// A failed call and an empty path both give an empty optional, so callers never get an empty
// folder name.
std::optional<std::string> known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::string> folder;
    // narrow() makes its own copy of the text, so this has to come before the shell's buffer is
    // freed. The buffer is released after a failure too; CoTaskMemFree accepts null.
    if (SUCCEEDED(result) && path != nullptr && path[0] != L'\0') folder = windows::narrow(path);
    ::CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::optional<std::string> local_app_data_folder() {
    return known_folder(FOLDERID_LocalAppData);
}

std::optional<std::string> roaming_app_data_folder() {
    return known_folder(FOLDERID_RoamingAppData);
}

std::optional<std::string> profile_folder() {
    return known_folder(FOLDERID_Profile);
}

std::optional<std::string> documents_folder() {
    return known_folder(FOLDERID_Documents);
}

}  // namespace sorvel::platform
