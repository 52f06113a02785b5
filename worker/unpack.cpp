// Unpacking with libzip into folders opened relative to the staging folder (openat), never
// following a link and never replacing an entry.
#include "worker/unpack.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/files.hpp"
#include "editors/delivery/script_messages.hpp"
#include "worker/declared_entries.hpp"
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

// Enters the folder `name` of `folder`, making it when missing, without following a link; on
// failure the descriptor is closed and errno tells why.
Descriptor enter_folder(int folder, const std::string& name) {
    if (::mkdirat(folder, name.c_str(), 0755) != 0 && errno != EEXIST) return Descriptor();
    return Descriptor(
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Whether `name` in `folder` is a symbolic link (not followed).
bool is_link_at(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(info.st_mode);
}

// The folders of the entry being unpacked, kept open from the staging folder down, so that the
// next entry in the same folder, or below it, starts where the last one ended instead of walking
// its whole path again. Every folder down to `all_kept` levels is kept, below that every
// `kept_step`-th and the innermost: that bounds the open descriptors (about 200 for the deepest
// name a ZIP archive can hold) and the walk back up to a neighbouring folder.
class OpenedFolders {
public:
    OpenedFolders(int staging_fd, const std::string& staging)
        : staging_fd_(staging_fd), staging_(staging) {}

    // The folder `folders` (a `/`-separated relative path without empty segments) below the
    // staging folder, made where missing; its descriptor stays owned here.
    [[nodiscard]] std::expected<int, std::string> enter(std::string_view folders) {
        // The same folder as the last entry's: nothing to walk.
        if (entered_ && folders == last_) return *entered_;
        std::vector<std::string_view> segments;
        std::vector<std::size_t> ends;
        for (std::size_t start = 0; start < folders.size();) {
            std::size_t end = folders.find('/', start);
            if (end == std::string_view::npos) end = folders.size();
            segments.push_back(folders.substr(start, end - start));
            ends.push_back(end);
            start = end + 1;
        }
        std::size_t common = 0;
        while (common < segments.size() && common < levels_.size() &&
               levels_[common].name == segments[common]) {
            ++common;
        }
        levels_.resize(common);
        // The deepest folder on the way that is still open.
        std::size_t depth = common;
        while (depth > 0 && levels_[depth - 1].folder.get() < 0) --depth;
        int current = depth > 0 ? levels_[depth - 1].folder.get() : staging_fd_;
        Descriptor passing;  // a folder on the way that is not kept
        for (; depth < segments.size(); ++depth) {
            if (depth == levels_.size())
                levels_.push_back({std::string(segments[depth]), Descriptor()});
            Descriptor next = enter_folder(current, levels_[depth].name);
            if (next.get() < 0) {
                const auto code = static_cast<std::uint32_t>(errno);
                entered_.reset();
                // A link in a folder's place leads out of the staging folder: refused as the
                // script refuses it.
                if (is_link_at(current, levels_[depth].name)) {
                    return std::unexpected(std::string(delivery::script_message::entry_escapes));
                }
                return std::unexpected(
                    platform::os_error(code).text + " at path " +
                    platform::quoted_path(staging_ + "/" +
                                          std::string(folders.substr(0, ends[depth]))));
            }
            const std::size_t level = depth + 1;
            if (kept_by_rule(level) || level == segments.size()) {
                levels_[depth].folder = std::move(next);
                current = levels_[depth].folder.get();
            } else {
                passing = std::move(next);
                current = passing.get();
            }
        }
        // Only the innermost folder is kept beyond the rule: the one before it is let go.
        if (innermost_ < levels_.size() && innermost_ + 1 != segments.size() &&
            !kept_by_rule(innermost_ + 1)) {
            levels_[innermost_].folder = Descriptor();
        }
        innermost_ = segments.empty() ? none : segments.size() - 1;
        last_.assign(folders);
        entered_ = current;
        return current;
    }

private:
    static constexpr std::size_t all_kept = 64;
    static constexpr std::size_t kept_step = 256;
    static constexpr std::size_t none = SIZE_MAX;

    static bool kept_by_rule(std::size_t level) {
        return level <= all_kept || level % kept_step == 0;
    }

    struct Level {
        std::string name;
        Descriptor folder;  // closed when not kept
    };
    int staging_fd_;
    const std::string& staging_;
    std::vector<Level> levels_;     // the folders of the last entry, outermost first
    std::size_t innermost_ = none;  // the level kept only as the last entry's innermost one
    std::string last_;              // the folders of the last entry
    std::optional<int> entered_;    // and its innermost folder, when it was entered
};

[[nodiscard]] std::expected<void, std::string> write_all(int fd, const char* data, std::size_t size,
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
[[nodiscard]] std::expected<void, std::string> unpack_file(
    zip_t* archive, zip_uint64_t index, std::string_view relative, std::uint64_t declared,
    std::uint32_t attributes, OpenedFolders& folders, const std::string& staging) {
    const std::size_t slash = relative.rfind('/');
    const std::string_view parent =
        slash == std::string_view::npos ? std::string_view{} : relative.substr(0, slash);
    const std::string file_name(slash == std::string_view::npos ? relative
                                                                : relative.substr(slash + 1));
    auto folder = folders.enter(parent);
    if (!folder) return std::unexpected(folder.error());
    const std::string path = staging + "/" + std::string(relative);

    const std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) return std::unexpected(archive_failure(zip_get_error(archive)));
    const mode_t mode = (attributes >> 16 & S_IXUSR) ? 0755 : 0644;
    const Descriptor file(::openat(*folder, file_name.c_str(),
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
                                                const platform::HeldFolder& staging_folder) {
    // libzip reads the whole central directory when it opens an archive, taking memory in
    // proportion to the entries (and reads every record of a directory whose count wrapped), and
    // may take another reading of it than the script's .NET: the count is checked before, from
    // the archive's end records and its directory's records.
    const auto reading = archive_entry_count(package, max_archive_entries);
    if (!reading) return std::unexpected(reading.error());
    switch (reading->verdict) {
        case ArchiveReading::Verdict::readable:
            break;
        case ArchiveReading::Verdict::too_many:
            return std::unexpected(std::string(delivery::script_message::too_many_entries));
        case ArchiveReading::Verdict::damaged:
            return std::unexpected(std::string(delivery::script_message::damaged_archive));
    }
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
    const std::string& staging = staging_folder.path();
    OpenedFolders folders(static_cast<int>(staging_folder.native()), staging);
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
            auto folder = folders.enter(relative);
            if (!folder) return std::unexpected(folder.error());
            continue;
        }
        if (auto unpacked =
                unpack_file(archive.get(), index, relative, declared, attributes, folders, staging);
            !unpacked) {
            return unpacked;
        }
    }
    return {};
}

}  // namespace sorvel::worker
