// Random bytes on Windows from the system's preferred generator (BCryptGenRandom).
#include <algorithm>

#include "core/platform/windows/internal.hpp"

// After windows.h.
#include <bcrypt.h>

namespace sorvel::platform {

OsResult<void> random_bytes(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ULONG count = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const NTSTATUS status =
            ::BCryptGenRandom(nullptr, bytes.data(), count, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0) return std::unexpected(os_error(ERROR_GEN_FAILURE));
        bytes = bytes.subspan(count);
    }
    return {};
}

}  // namespace sorvel::platform
