// Temporary files and folders: random names, exclusive creation, persisting and removal.
#include "core/platform/temp.hpp"

#include <array>

#include <utility>
#include "core/platform/unnamed_file.hpp"

#include "core/platform/system_folders.hpp"

namespace sorvel::platform {
namespace {

constexpr std::string_view name_alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// `prefix` and temp_random_chars characters drawn evenly from name_alphabet.
[[nodiscard]] OsResult<std::string> random_name(std::string_view prefix) {
    std::string name(prefix);
    std::array<std::uint8_t, 32> pool{};
    std::size_t used = pool.size();
    while (name.size() < prefix.size() + temp_random_chars) {
        if (used == pool.size()) {
            if (auto filled = random_bytes(pool); !filled) return std::unexpected(filled.error());
            used = 0;
        }
        const std::uint8_t byte = pool[used++];
        // 248 is the largest multiple of 62 that fits a byte: larger bytes would favour letters.
        if (byte < 248) name.push_back(name_alphabet[byte % name_alphabet.size()]);
    }
    return name;
}

std::string at_path(const OsError& error, std::string_view path) {
    return error.text + " at path " + quoted_path(path);
}

// Draws names in `folder` until `make` creates one; `make` fails with `already_exists` when the
// name is taken. Returns the created entry's path and what `make` produced.
template <class Make>
[[nodiscard]] auto create_unique(std::string_view folder, std::string_view prefix, Make make)
    -> std::expected<std::pair<std::string, typename decltype(make(""))::value_type>, std::string> {
    auto base = absolute_path(folder);
    if (!base) return std::unexpected(at_path(base.error(), folder));
    for (std::size_t attempt = 0; attempt < temp_name_tries; ++attempt) {
        auto name = random_name(prefix);
        if (!name) return std::unexpected(at_path(name.error(), *base));
        std::string path = join_path(*base, *name);
        auto made = make(path);
        if (made) return std::pair{std::move(path), std::move(*made)};
        if (made.error().kind != ErrorKind::already_exists) {
            return std::unexpected(at_path(made.error(), path));
        }
    }
    return std::unexpected("too many temporary files exist at path " + quoted_path(*base));
}

}  // namespace

std::expected<TempFile, std::string> TempFile::create_in(std::string_view folder,
                                                         std::string_view prefix,
                                                         std::optional<std::uint32_t> permissions) {
    // Any refusal of an unnamed file (the system or the file system has none, or the folder
    // refuses it) falls back to a named one, whose failures are reported the usual way.
    if (auto base = absolute_path(folder)) {
        if (auto unnamed = create_unnamed(*base, permissions)) {
            if (auto name = random_name(prefix)) {
                return TempFile(std::move(*unnamed), join_path(*base, *name), false);
            }
        }
    }
    auto made = create_unique(folder, prefix, [&](const std::string& path) {
        return create_new(path, /*temporary=*/true, permissions);
    });
    if (!made) return std::unexpected(std::move(made.error()));
    return TempFile(std::move(made->second), std::move(made->first), true);
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        path_ = std::exchange(other.path_, {});
        named_ = other.named_;
    }
    return *this;
}

// Links the unnamed file under path_, or under another drawn name while the name is taken.
OsResult<void> TempFile::give_name() {
    const std::string folder = parent_path(path_).value_or("");
    for (std::size_t attempt = 0;; ++attempt) {
        auto named = name_unnamed(file_, path_);
        if (named) break;
        if (named.error().kind != ErrorKind::already_exists || attempt + 1 >= temp_name_tries) {
            return named;
        }
        const std::string_view taken = split_path(path_).components.back();
        auto name = random_name(taken.substr(0, taken.size() - temp_random_chars));
        if (!name) return std::unexpected(std::move(name.error()));
        path_ = join_path(folder, *name);
    }
    named_ = true;
    return {};
}

std::expected<void, std::string> TempFile::write_all(std::string_view bytes) {
    if (auto written = file_.write_all(bytes); !written) {
        return std::unexpected(at_path(written.error(), path_));
    }
    return {};
}

OsResult<void> TempFile::persist(std::string_view destination) {
    // An unnamed file is named just before the move and closed after it, so that its name
    // exists for as short a time as possible; a named one is closed first, as Windows needs.
    const bool was_unnamed = !named_;
    if (was_unnamed) {
        if (auto named = give_name(); !named) return named;
    } else {
        file_.close();
    }
    if (auto moved = replace_file(path_, destination); !moved) return moved;
    file_.close();
    path_.clear();
    return {};
}

void TempFile::discard() noexcept {
    file_.close();
    // Dropping cannot fail: a file that cannot be removed stays behind.
    if (named_ && !path_.empty()) (void)remove_file(path_);
    path_.clear();
}

std::expected<TempFolder, std::string> TempFolder::create_in(std::string_view folder,
                                                             std::string_view prefix) {
    return create_with(folder, prefix, &create_folder);
}

std::expected<TempFolder, std::string> TempFolder::create_private_in(std::string_view folder,
                                                                     std::string_view prefix) {
    return create_with(folder, prefix, &create_private_folder);
}

std::expected<TempFolder, std::string> TempFolder::create_with(
    std::string_view folder, std::string_view prefix, OsResult<void> (*create)(std::string_view)) {
    auto made = create_unique(folder, prefix, [create](const std::string& path) -> OsResult<bool> {
        if (auto created = create(path); !created) return std::unexpected(created.error());
        return true;
    });
    if (!made) return std::unexpected(std::move(made.error()));
    return TempFolder(std::move(made->first));
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

OsResult<void> TempFolder::persist_no_replace(std::string_view destination) {
    if (auto moved = move_folder_no_replace(path_, destination); !moved) return moved;
    path_.clear();
    return {};
}

void TempFolder::discard() noexcept {
    if (!path_.empty()) remove_tree(path_);
    path_.clear();
}

}  // namespace sorvel::platform
