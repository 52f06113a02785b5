// Files, metadata and canonical paths on POSIX.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "core/platform/files.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {
namespace {

using posix::fail;

// Opens, reads, writes, replaces and describes files through descriptors held in File objects.
// Path functions first turn the view into a C string with c_path and return its error before any
// system call. Files opened for reading start non-blocking and are switched back before the caller
// gets them. Failures come back as OsError values, and the read, write and sync loops repeat calls
// that a signal interrupted.
int fd_of(std::intptr_t native) {
    return static_cast<int>(native);
}

// The mode matters only when flags create a file, and the process's umask still takes bits away
// from it. O_CLOEXEC keeps the descriptor out of programs started later.
[[nodiscard]] OsResult<File> open_file(std::string_view path, int flags, mode_t mode = 0666) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    const int fd = posix::open_at(AT_FDCWD, name->c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) return fail();
    return File(fd);
}

[[nodiscard]] OsResult<void> set_blocking(int fd) {
    // F_SETFL sets the status flags as a whole, so the current ones are read first and only
    // O_NONBLOCK is cleared.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail();
    return {};
}

Metadata metadata_of(const struct stat& info) {
    Metadata result;
    // Pipes, devices and sockets match neither test and keep the default kind.
    if (S_ISREG(info.st_mode)) result.kind = FileKind::file;
    if (S_ISDIR(info.st_mode)) result.kind = FileKind::folder;
    result.size = static_cast<std::uint64_t>(info.st_size);
    // The mask drops the file type and the setuid, setgid and sticky bits.
    result.permissions = static_cast<std::uint32_t>(info.st_mode & 0777);
    return result;
}

// Opened without blocking so that a named pipe without a writer cannot hang the caller, then
// switched back to blocking reads.
[[nodiscard]] OsResult<File> open_without_blocking(std::string_view path, int flags) {
    auto file = open_file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | flags);
    if (!file) return file;
    if (auto blocking = set_blocking(fd_of(file->native())); !blocking) {
        return std::unexpected(std::move(blocking.error()));
    }
    return file;
}

}  // namespace

void File::close() noexcept {
    // Resetting to invalid makes a second close do nothing. An interrupted close is not repeated,
    // because Linux has already released the number and another thread may have been given it.
    if (native_ != invalid) ::close(fd_of(native_));
    native_ = invalid;
}

// One successful read may fill only part of the buffer; 0 for a non-empty buffer means the end of
// the file.
OsResult<std::size_t> File::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t count = ::read(fd_of(native_), buffer.data(), buffer.size());
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EINTR) return fail();
    }
}

// Reads at an offset without moving the file position, and goes on until the buffer is full or the
// file ends. For a 100-byte file, offset 90 and a 32-byte buffer, the first call gives 10 bytes,
// the next gives 0 at offset 100, and the result is 10. An error discards the count so far.
OsResult<std::size_t> File::read_at(std::uint64_t offset, std::span<char> buffer) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t count = ::pread(fd_of(native_), buffer.data() + got, buffer.size() - got,
                                      static_cast<off_t>(offset + got));
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    return got;
}

// A write may take only part of the bytes, so the view shrinks by what was taken until it is
// empty. After an error, an earlier part may already be in the file.
OsResult<void> File::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_of(native_), bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        // Without this, a write that takes nothing would repeat forever.
        if (count == 0) return std::unexpected(os_error(EIO));
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

OsResult<void> File::sync() {
    while (::fsync(fd_of(native_)) != 0) {
        if (errno != EINTR) return fail();
    }
    return {};
}

OsResult<File> posix::adopt_for_reading(int fd) {
    File file(fd);
    if (auto blocking = set_blocking(fd); !blocking) return std::unexpected(blocking.error());
    return file;
}

OsResult<void> posix::set_permissions(int fd, std::optional<std::uint32_t> permissions) {
    if (!permissions) return {};
    // Unlike the mode given at creation, fchmod is not reduced by the umask.
    if (::fchmod(fd, static_cast<mode_t>(*permissions & 0777)) != 0) return fail();
    return {};
}

OsResult<File> open_for_reading(std::string_view path) {
    return open_without_blocking(path, 0);
}

// The kind is checked on the open descriptor, not on the path, so the file that was checked is the
// one returned even if the name is replaced meanwhile.
OsResult<OpenRegularFile> posix::open_regular_at(int folder, std::string_view name,
                                                 bool follow_links) {
    const auto c_name = posix::c_path(name);
    if (!c_name) return std::unexpected(c_name.error());
    const int fd = posix::open_at(
        folder, c_name->c_str(),
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        OsError error = posix::last_error();
        // With O_NOFOLLOW a link as the last component fails with ELOOP. When links are followed,
        // the same code means too many links and keeps its own kind.
        if (!follow_links && error.code == ELOOP) error.kind = ErrorKind::not_regular;  // a link
        return std::unexpected(std::move(error));
    }
    auto file = posix::adopt_for_reading(fd);
    if (!file) return std::unexpected(std::move(file.error()));
    auto info = metadata(*file);
    if (!info) return std::unexpected(std::move(info.error()));
    // A folder is reported as EISDIR with the general kind; pipes, devices and sockets get
    // not_regular below.
    if (info->kind == FileKind::folder) return std::unexpected(os_error(EISDIR));
    if (info->kind != FileKind::file) {
        OsError error = os_error(EINVAL);
        error.kind = ErrorKind::not_regular;
        return std::unexpected(std::move(error));
    }
    return OpenRegularFile{std::move(*file), *info};
}

OsResult<OpenRegularFile> open_regular(std::string_view path) {
    return posix::open_regular_at(AT_FDCWD, path, true);
}

OsResult<File> create_or_truncate(std::string_view path) {
    // Existing content is gone as soon as the open succeeds.
    return open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
}

OsResult<File> create_new(std::string_view path, bool /*temporary: no such attribute here*/,
                          std::optional<std::uint32_t> permissions) {
    // O_EXCL makes the call fail when the name exists, even as a dangling link. With permissions
    // asked for, the file starts as 0600, so that others cannot open it before set_permissions
    // gives it the final mode.
    auto file = open_file(path, O_RDWR | O_CREAT | O_EXCL, permissions ? 0600 : 0666);
    if (!file) return file;
    if (auto kept = posix::set_permissions(fd_of(file->native()), permissions); !kept) {
        file->close();
        // The half-made file goes; the permissions' error is the one reported.
        (void)remove_file(path);
        return std::unexpected(std::move(kept.error()));
    }
    return file;
}

OsResult<void> replace_file(std::string_view from, std::string_view to) {
    const auto source = posix::c_path(from);
    if (!source) return std::unexpected(source.error());
    const auto target = posix::c_path(to);
    if (!target) return std::unexpected(target.error());
    // An existing target is replaced in one step, so other processes see either the old file or
    // the new one. Both paths must be on the same file system.
    if (::rename(source->c_str(), target->c_str()) != 0) return fail();
    return {};
}

OsResult<void> remove_file(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    // A link is removed itself, not its target.
    if (::unlink(name->c_str()) != 0) return fail();
    return {};
}

OsResult<Metadata> metadata(std::string_view path) {
    struct stat info {};
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    // Links are followed, so a dangling one is reported as not found.
    if (::stat(name->c_str(), &info) != 0) return fail();
    return metadata_of(info);
}

OsResult<Metadata> metadata(const File& file) {
    struct stat info {};
    if (::fstat(fd_of(file.native()), &info) != 0) return fail();
    return metadata_of(info);
}

OsResult<std::string> canonical(std::string_view path) {
    const auto name = posix::c_path(path);
    if (!name) return std::unexpected(name.error());
    // With a null buffer realpath allocates the result itself, which must be released with free.
    // It fails when a component does not exist.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(name->c_str(), nullptr),
                                                         &std::free);
    if (!resolved) return fail();
    return std::string(resolved.get());
}

}  // namespace sorvel::platform
