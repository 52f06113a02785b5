// What every platform's process handling shares.
#include "core/platform/process.hpp"

namespace sorvel::platform {

WatchedProcess& WatchedProcess::operator=(WatchedProcess&& other) noexcept {
    if (this != &other) {
        terminate();
        native_ = std::exchange(other.native_, invalid);
        exit_code_ = other.exit_code_;
    }
    return *this;
}

}  // namespace sorvel::platform
