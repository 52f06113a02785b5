// The running program's path on Windows: GetModuleFileNameW of the process's own module.
#include <vector>

#include "core/platform/program.hpp"
#include "core/platform/windows/internal.hpp"

namespace sorvel::platform {

OsResult<std::string> current_program_path() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return windows::fail();
        // A result that fills the buffer has been cut short.
        if (length < buffer.size()) return windows::narrow({buffer.data(), length});
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace sorvel::platform
