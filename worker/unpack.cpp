// Unpacking with libzip into folders opened relative to the staging folder (openat), never
// following a link and never replacing an entry.
#include "worker/unpack.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "core/platform/files.hpp"
#include "editors/delivery/script_messages.hpp"
#include "worker/entry_rules.hpp"

namespace sorvel::worker {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// A file descriptor closed when dropped.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

std::string system_failure(std::string_view path) {
    return platform::os_error(static_cast<std::uint32_t>(errno)).text + " at path " +
           platform::quoted_path(path);
}

std::string archive_failure(zip_error_t* error) {
    return std::string("The package is not a readable ZIP archive: ") + zip_error_strerror(error);
}

// Enters (making it when missing) each folder of `folders`, a `/`-separated relative path
// without empty segments, below `base`; gives the innermost folder.
std::expected<Descriptor, std::string> enter_folders(int base, std::string_view folders,
                                                     const std::string& staging) {
    Descriptor current(::dup(base));
    if (current.get() < 0) return std::unexpected(system_failure(staging));
    std::size_t start = 0;
    while (start < folders.size()) {
        std::size_t end = folders.find('/', start);
        if (end == std::string_view::npos) end = folders.size();
        const std::string segment(folders.substr(start, end - start));
        if (::mkdirat(current.get(), segment.c_str(), 0755) != 0 && errno != EEXIST) {
            return std::unexpected(
                system_failure(staging + "/" + std::string(folders.substr(0, end))));
        }
        Descriptor next(::openat(current.get(), segment.c_str(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            return std::unexpected(
                system_failure(staging + "/" + std::string(folders.substr(0, end))));
        }
        current = std::move(next);
        start = end + 1;
    }
    return current;
}

std::expected<void, std::string> write_all(int fd, const char* data, std::size_t size,
                                           const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(system_failure(path));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

// Unpacks one file entry to `relative` below the staging folder.
std::expected<void, std::string> unpack_file(zip_t* archive, zip_uint64_t index,
                                             std::string_view relative, std::uint64_t declared,
                                             std::uint32_t attributes, int staging_fd,
                                             const std::string& staging) {
    const std::size_t slash = relative.rfind('/');
    const std::string_view folders =
        slash == std::string_view::npos ? std::string_view{} : relative.substr(0, slash);
    const std::string file_name(slash == std::string_view::npos ? relative
                                                                : relative.substr(slash + 1));
    auto folder = enter_folders(staging_fd, folders, staging);
    if (!folder) return std::unexpected(folder.error());
    const std::string path = staging + "/" + std::string(relative);

    const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) return std::unexpected(archive_failure(zip_get_error(archive)));
    const mode_t mode = (attributes >> 16 & S_IXUSR) ? 0755 : 0644;
    const Descriptor file(::openat(folder->get(), file_name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (file.get() < 0) return std::unexpected(system_failure(path));

    std::array<char, 131'072> buffer;
    std::uint64_t produced = 0;
    for (;;) {
        const zip_int64_t count = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (count < 0) {
            return std::unexpected(std::string(damaged_entry) + std::string(relative) + " (" +
                                   zip_error_strerror(zip_file_get_error(entry.get())) + ")");
        }
        if (count == 0) break;
        produced += static_cast<std::uint64_t>(count);
        if (produced > declared) {
            return std::unexpected(std::string(damaged_entry) + std::string(relative));
        }
        if (auto written =
                write_all(file.get(), buffer.data(), static_cast<std::size_t>(count), path);
            !written) {
            return written;
        }
    }
    if (produced != declared) {
        return std::unexpected(std::string(damaged_entry) + std::string(relative));
    }
    return {};
}

}  // namespace

std::expected<void, std::string> unpack_package(const std::string& package,
                                                const std::string& staging) {
    int code = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(package.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = archive_failure(&error);
        zip_error_fini(&error);
        return std::unexpected(text);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) return std::unexpected(archive_failure(zip_get_error(archive.get())));
    if (static_cast<std::uint64_t>(count) > max_archive_entries) {
        return std::unexpected(std::string(delivery::script_message::too_many_entries));
    }
    const Descriptor staging_fd(
        ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (staging_fd.get() < 0) return std::unexpected(system_failure(staging));

    EntryRules rules;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        std::uint8_t system = 0;
        std::uint32_t attributes = 0;
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0 ||
            zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) != 0) {
            return std::unexpected(archive_failure(zip_get_error(archive.get())));
        }
        const std::string name = entry_name(stat.name ? stat.name : "");
        const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        if (const auto refused = rules.check(name, attributes, declared)) {
            return std::unexpected(std::string(*refused));
        }
        const std::string relative = relative_destination(name);
        if (name.ends_with('/')) {
            auto folder = enter_folders(staging_fd.get(), relative, staging);
            if (!folder) return std::unexpected(folder.error());
            continue;
        }
        if (auto unpacked = unpack_file(archive.get(), index, relative, declared, attributes,
                                        staging_fd.get(), staging);
            !unpacked) {
            return unpacked;
        }
    }
    return {};
}

}  // namespace sorvel::worker
