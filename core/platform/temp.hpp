// Temporary files and folders: made exclusively under a fresh random name in a given folder,
// and removed with their content when their owner drops them without persisting them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// The name of a temporary entry: `prefix` followed by this many random ASCII letters and digits.
inline constexpr std::size_t temp_random_chars = 6;
// How many names are drawn before creation gives up with "too many temporary files exist".
inline constexpr std::size_t temp_name_tries = 65536;

// Where the system allows it the file has no name until it is persisted, so that a process
// killed before then leaves nothing behind; elsewhere it is created under its name at once.
// It gets `permissions` as create_new gives them.
// Errors of creation are "<system text> at path \"<attempted path>\"", or
// "too many temporary files exist at path \"<folder>\"" when every name drawn was taken.
class TempFile {
public:
    [[nodiscard]] static std::expected<TempFile, std::string> create_in(
        std::string_view folder, std::string_view prefix,
        std::optional<std::uint32_t> permissions = std::nullopt);
    TempFile(TempFile&& other) noexcept
        : file_(std::move(other.file_)),
          path_(std::exchange(other.path_, {})),
          named_(other.named_) {}
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { discard(); }

    // The absolute path of the file (of an unnamed file, the name it is to get); empty once
    // persisted.
    const std::string& path() const { return path_; }

    // Writes every byte; the error is "<system text> at path \"<path>\"".
    [[nodiscard]] std::expected<void, std::string> write_all(std::string_view bytes);
    [[nodiscard]] OsResult<void> sync() { return file_.sync(); }

    // Names an unnamed file, closes the file and moves it over `destination` (see
    // replace_file). On success the file belongs to the destination; on failure it is still
    // removed when dropped.
    [[nodiscard]] OsResult<void> persist(std::string_view destination);

private:
    TempFile(File file, std::string path, bool named)
        : file_(std::move(file)), path_(std::move(path)), named_(named) {}
    void discard() noexcept;
    [[nodiscard]] OsResult<void> give_name();

    File file_;
    std::string path_;
    bool named_ = true;  // false while the file has no name in its folder
};

class TempFolder {
public:
    [[nodiscard]] static std::expected<TempFolder, std::string> create_in(std::string_view folder,
                                                                          std::string_view prefix);
    // The same for a folder that only the current user may enter (create_private_folder).
    [[nodiscard]] static std::expected<TempFolder, std::string> create_private_in(
        std::string_view folder, std::string_view prefix);
    TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TempFolder& operator=(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { discard(); }

    // The absolute path of the folder; empty once persisted.
    const std::string& path() const { return path_; }

    // Moves the folder to `destination` with move_folder_no_replace. On success the folder
    // belongs to the destination; on failure it is still removed when dropped.
    [[nodiscard]] OsResult<void> persist_no_replace(std::string_view destination);

private:
    explicit TempFolder(std::string path) : path_(std::move(path)) {}
    [[nodiscard]] static std::expected<TempFolder, std::string> create_with(
        std::string_view folder, std::string_view prefix,
        OsResult<void> (*create)(std::string_view));
    void discard() noexcept;

    std::string path_;
};

}  // namespace sorvel::platform
