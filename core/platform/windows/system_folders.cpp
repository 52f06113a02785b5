// The system's folders and private folders on Windows.
#include "core/platform/system_folders.hpp"

#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {
namespace {

using GetTempPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);

// GetTempPath2W (Windows 11, Windows Server 2022 and later; a SYSTEM process gets a folder of
// its own) where the system has it, else GetTempPathW.
GetTempPathFunction temp_path_function() {
    // GetModuleHandleW adds no reference to the module, so there is nothing to free. Looking the
    // function up at run time lets the program load on systems whose kernel32.dll lacks it.
    if (const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
        if (const FARPROC found = ::GetProcAddress(kernel, "GetTempPath2W")) {
            return reinterpret_cast<GetTempPathFunction>(reinterpret_cast<void*>(found));
        }
    }
    return &::GetTempPathW;
}

}  // namespace

OsResult<std::string> system_temp_folder() {
    const GetTempPathFunction get_temp_path = temp_path_function();
    std::wstring folder(MAX_PATH + 1, L'\0');
    DWORD length = get_temp_path(static_cast<DWORD>(folder.size()), folder.data());
    // A length above the buffer size is the size needed, terminating NUL included; on success the
    // NUL is not counted. A path of 300 characters gives 301 first, then 300 in the buffer of 301.
    if (length > folder.size()) {
        folder.assign(length, L'\0');
        length = get_temp_path(static_cast<DWORD>(folder.size()), folder.data());
    }
    // A second result that is still too long counts as a failure; there is no third try.
    if (length == 0 || length > folder.size()) return windows::fail();
    // Cuts off the NUL and the unused rest, which narrow() would otherwise convert as part of the
    // path.
    folder.resize(length);
    return windows::narrow(folder);
}

// Sizes its buffer in the same two steps as system_temp_folder(), with the system directory as the
// result.
OsResult<std::string> system_program_folder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    UINT length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length > folder.size()) {
        folder.assign(length, L'\0');
        length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    if (length == 0 || length > folder.size()) return windows::fail();
    folder.resize(length);
    return windows::narrow(folder);
}

OsResult<void> create_private_folder(std::string_view path) {
    return create_folder(path);
}

}  // namespace sorvel::platform
