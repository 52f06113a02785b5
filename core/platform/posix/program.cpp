// The running program's path on Linux: the link /proc/self/exe.
#include <unistd.h>

#include <vector>

#include "core/platform/posix/internal.hpp"
#include "core/platform/program.hpp"

namespace sorvel::platform {

OsResult<std::string> current_program_path() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return posix::fail();
        // A result that fills the buffer may have been cut short.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace sorvel::platform
