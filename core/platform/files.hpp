// Files, folders, paths, randomness and digests through the operating system: the one interface
// that the POSIX and the Windows implementations both provide.
//
// Paths are UTF-8 text at this interface (on POSIX any bytes pass through unchanged). Every
// failure of the operating system is an OsError whose text reads
// "<the system's description> (os error <code>)".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvel::platform {

// What a caller may need to tell apart; everything else is `other`.
enum class ErrorKind : std::uint8_t {
    other,
    not_found,       // the entry, or a folder on the way to it, does not exist
    already_exists,  // exclusive creation found the name taken
    not_regular,     // a link, pipe or device stands where only a regular file (or folder) is taken
    outside,         // the path, or a link on it, leads outside the folder it is resolved in
    replaced,        // a name no longer stands for the entry that was opened by it
};

struct OsError {
    ErrorKind kind = ErrorKind::other;
    std::uint32_t code = 0;  // errno on POSIX, the Win32 error code on Windows
    std::string text;        // "<description> (os error <code>)"
};

template <class T>
using OsResult = std::expected<T, OsError>;

// The error of a system error code, with its text.
[[nodiscard]] OsError os_error(std::uint32_t code);

// ---- Paths --------------------------------------------------------------------------------

// The platform's preferred separator, and whether a byte separates components (`/` on POSIX;
// `/` and `\` on Windows).
char preferred_separator();
bool is_separator(char c);

// A path split as the platform reads it: a prefix (Windows drive, share or `\\?\` form; empty
// on POSIX), whether a root separator follows it, and the components. Empty and `.` components
// are dropped (a `.` at the very start of a relative path is kept); `..` is kept as it is.
// The parts view the text of the path given.
struct PathParts {
    std::string_view prefix;
    bool has_root = false;
    std::vector<std::string_view> components;
};
PathParts split_path(std::string_view path);

// Whether two prefixes of split_path name the same thing (drive letters compared without case,
// everything else byte for byte).
bool same_prefix(std::string_view a, std::string_view b);

// True when both paths have the same prefix (drive letters compared without case), root and
// components (compared byte for byte). Identical texts are equal without splitting.
bool same_path(std::string_view a, std::string_view b);

// True when the components of `base` are a leading part of the components of `path` (with the
// same prefix and root). A path is within itself.
bool path_within(std::string_view path, std::string_view base);

// The path without its last component; none for an empty path and for a bare root or prefix.
// A single relative component has the empty parent (the current folder).
std::optional<std::string> parent_path(std::string_view path);

// `base` followed by each `/`-separated component of `relative`, joined with the platform's
// separator. An empty base gives the relative components alone.
std::string join_path(std::string_view base, std::string_view relative);

// The path made absolute against the current folder; an absolute path is returned unchanged.
[[nodiscard]] OsResult<std::string> absolute_path(std::string_view path);

// The path as it is shown in messages: invalid UTF-8 sequences become U+FFFD.
std::string display_path(std::string_view path);

// The display form between double quotes with every backslash doubled.
std::string quoted_path(std::string_view path);

// ---- Metadata and canonical paths ---------------------------------------------------------

enum class FileKind : std::uint8_t { file, folder, other };

struct Metadata {
    FileKind kind = FileKind::other;
    std::uint64_t size = 0;
    // What a file replacing this one takes over: the permission bits without set-id bits on
    // POSIX, the hidden, system, archive and not-indexed attributes on Windows.
    std::uint32_t permissions = 0;
};

// The entry's metadata, following links.
[[nodiscard]] OsResult<Metadata> metadata(std::string_view path);

// Whether the entry exists (following links): false when it or a folder on the way is missing;
// any other failure of the question is an error.
[[nodiscard]] OsResult<bool> exists(std::string_view path);

// Whether a regular file stands at the path (following links); false for anything else and
// whenever its metadata cannot be read.
bool is_file(std::string_view path);

// The absolute path with every link (and on Windows every junction) resolved; on Windows in the
// extended-length form that begins with `\\?\`. Fails when the entry does not exist.
[[nodiscard]] OsResult<std::string> canonical(std::string_view path);

// ---- Files --------------------------------------------------------------------------------

// An open file, closed when dropped.
class File {
public:
    File() = default;
    explicit File(std::intptr_t native) : native_(native) {}
    File(File&& other) noexcept : native_(other.release()) {}
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    bool is_open() const { return native_ != invalid; }
    std::intptr_t native() const { return native_; }
    void close() noexcept;

    // Reads up to `buffer.size()` bytes; 0 at the end of the file.
    [[nodiscard]] OsResult<std::size_t> read(std::span<char> buffer);
    // Reads up to `buffer.size()` bytes from `offset` on (fewer only at the end of the file); the
    // position of read() afterwards is unspecified.
    [[nodiscard]] OsResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer);
    // Writes every byte or fails.
    [[nodiscard]] OsResult<void> write_all(std::string_view bytes);
    // Flushes the file's data and metadata to the disk (fsync / FlushFileBuffers).
    [[nodiscard]] OsResult<void> sync();

private:
    static constexpr std::intptr_t invalid = -1;
    std::intptr_t release() noexcept;
    std::intptr_t native_ = invalid;  // a file descriptor or a HANDLE
};

// The metadata of an open file.
[[nodiscard]] OsResult<Metadata> metadata(const File& file);

[[nodiscard]] OsResult<File> open_for_reading(std::string_view path);

// A file open for reading with the metadata read from it once it was open.
struct OpenRegularFile {
    File file;
    Metadata metadata;
};
// Opens an existing regular file for reading without blocking on a named pipe, following links:
// what the path finally names must be a regular file. A pipe or device fails with
// `not_regular`; a folder fails as reading it would.
[[nodiscard]] OsResult<OpenRegularFile> open_regular(std::string_view path);
// Creates or truncates the file and opens it for writing.
[[nodiscard]] OsResult<File> create_or_truncate(std::string_view path);
// Creates a new file for writing; fails with `already_exists` when the name is taken, without
// opening what stands there. `temporary` marks the file with the system's temporary attribute
// where there is one. The file gets `permissions` (see Metadata) without ever being more open
// than the owner alone until then, or else the usual permissions of new files (on POSIX
// 0666 less the umask).
[[nodiscard]] OsResult<File> create_new(std::string_view path, bool temporary,
                                        std::optional<std::uint32_t> permissions = std::nullopt);

// Moves the file `from` over `to` in one step, replacing an existing file; never copies across
// volumes. A file marked temporary is given normal attributes first (and marked again when the
// move fails).
[[nodiscard]] OsResult<void> replace_file(std::string_view from, std::string_view to);

[[nodiscard]] OsResult<void> remove_file(std::string_view path);

// ---- Folders ------------------------------------------------------------------------------

// Creates one folder; fails with `already_exists` when the name is taken.
[[nodiscard]] OsResult<void> create_folder(std::string_view path);

// Creates the folder and every missing folder above it; an existing folder is success.
[[nodiscard]] OsResult<void> create_folders(std::string_view path);

// Renames the folder `from` to `to` in one step, and fails when anything (a file, or a folder,
// empty or not) stands at `to`: an existing entry is never replaced.
[[nodiscard]] OsResult<void> move_folder_no_replace(std::string_view from, std::string_view to);

// Removes the entry and, for a folder, everything in it; links are removed, never followed.
// Whatever the depth of the tree, at most three descriptors (handles) are open at once and the
// stack does not grow with it. Errors are ignored: this is the last resort of a cleanup.
void remove_tree(std::string_view path) noexcept;

// ---- Randomness and digests ---------------------------------------------------------------

// Fills `bytes` from the system's cryptographic random source.
[[nodiscard]] OsResult<void> random_bytes(std::span<std::uint8_t> bytes);

using Sha256Digest = std::array<std::uint8_t, 32>;

// The SHA-256 digest (FIPS 180-4) of `bytes`; the error names what failed.
[[nodiscard]] std::expected<Sha256Digest, std::string> sha256(std::string_view bytes);

}  // namespace sorvel::platform
