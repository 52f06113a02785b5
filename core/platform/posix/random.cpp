// Random bytes on POSIX from the kernel's cryptographic source (getrandom).
#include <sys/random.h>

#include "core/platform/files.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {

OsResult<void> random_bytes(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::getrandom(bytes.data(), bytes.size(), 0);
        if (count < 0) {
            if (errno == EINTR) continue;
            return posix::fail();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return {};
}

}  // namespace sorvel::platform
