// The ownership of an open file, the same on every platform; closing is the platform's.
#include "core/platform/files.hpp"

namespace sorvel::platform {

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        native_ = other.release();
    }
    return *this;
}

std::intptr_t File::release() noexcept {
    const std::intptr_t native = native_;
    native_ = invalid;
    return native;
}

}  // namespace sorvel::platform
