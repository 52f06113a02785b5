// The progress file over pwrite and ftruncate.
#include "worker/progress_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/platform/files.hpp"

namespace sorvel::worker {

namespace {

// Rewrites one file in place through a descriptor that is opened at the first write and closed by
// the destructor. Each write starts at offset zero, and the remembered length decides whether the
// file must be emptied first. Errors carry the system's text and the path.
std::unexpected<std::string> failure(const std::string& path) {
    return std::unexpected(platform::os_error(static_cast<std::uint32_t>(errno)).text +
                           " at path " + platform::quoted_path(path));
}

}  // namespace

ProgressFile::~ProgressFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::expected<void, std::string> ProgressFile::write(std::string_view text) {
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) return failure(path_);
        size_ = 0;
    }
    // Without this, "Downloaded 1 MB" written over "Downloaded 0.9 MB" would read "Downloaded 1
    // MBMB".
    if (text.size() < size_ && ::ftruncate(fd_, 0) != 0) return failure(path_);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count =
            ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (count < 0) {
            if (errno == EINTR) continue;
            return failure(path_);
        }
        done += static_cast<std::size_t>(count);
    }
    size_ = text.size();
    return {};
}

}  // namespace sorvel::worker
