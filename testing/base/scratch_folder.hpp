// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace sorvel::test {

// Test paths are UTF-8 text, as at the platform interface; on Windows std::filesystem would read
// and write narrow text in the ANSI code page instead.
inline std::filesystem::path utf8_path(std::string_view text) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}
// The text of `path`; with `generic`, with `/` separators.
inline std::string utf8_text(const std::filesystem::path& path, bool generic = false) {
#ifdef _WIN32
    const std::u8string text = generic ? path.generic_u8string() : path.u8string();
    return std::string(text.begin(), text.end());
#else
    return generic ? path.generic_string() : path.string();
#endif
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        for (;;) {
            root_ = std::filesystem::temp_directory_path() /
                    ("sorvel-test-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(root_)) break;
        }
        root_ = std::filesystem::canonical(root_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of `relative` (`/`-separated, any bytes) inside the folder; the folder itself
    // for "".
    std::string path(std::string_view relative = {}) const {
        std::string result = utf8_text(root_);
        if (relative.empty()) return result;
        result.push_back(std::filesystem::path::preferred_separator);
        for (const char c : relative) {
            result.push_back(
                c == '/' ? static_cast<char>(std::filesystem::path::preferred_separator) : c);
        }
        return result;
    }

    // Writes a file, creating the folders above it.
    void write(std::string_view relative, std::string_view bytes) const {
        const std::filesystem::path file = root_ / utf8_path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void make_folder(std::string_view relative) const {
        std::filesystem::create_directories(root_ / utf8_path(relative));
    }
    std::string read(std::string_view relative) const {
        std::ifstream in(root_ / utf8_path(relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    bool exists(std::string_view relative) const {
        return std::filesystem::exists(
            std::filesystem::symlink_status(root_ / utf8_path(relative)));
    }

    // Every entry below the folder as a relative path, folders ending in "/", links in "@"; with
    // the size and content of each file, so that two snapshots differ when anything changed.
    std::set<std::string> snapshot() const {
        std::set<std::string> entries;
        for (auto it = std::filesystem::recursive_directory_iterator(root_);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            const std::string name = utf8_text(it->path().lexically_relative(root_), true);
            if (it->is_symlink()) {
                entries.insert(name + "@" + std::filesystem::read_symlink(it->path()).string());
            } else if (it->is_directory()) {
                entries.insert(name + "/");
            } else {
                entries.insert(name + "=" + read(name));
            }
        }
        return entries;
    }

    // Names directly in `relative` that begin with `prefix`.
    std::set<std::string> names_beginning(std::string_view prefix,
                                          std::string_view relative = {}) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_ / utf8_path(relative))) {
            const std::string name = utf8_text(entry.path().filename());
            if (name.starts_with(prefix)) names.insert(name);
        }
        return names;
    }

private:
    std::filesystem::path root_;
};

// Whether `text` is `before`, then `count` ASCII letters or digits, then `after`: the form of a
// message or path that carries a random temporary name.
inline bool matches_random_name(std::string_view text, std::string_view before, std::size_t count,
                                std::string_view after) {
    if (text.size() != before.size() + count + after.size()) return false;
    if (!text.starts_with(before) || !text.ends_with(after)) return false;
    for (const char c : text.substr(before.size(), count)) {
        const bool alnum =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

// Permission tests cannot fail as root, who may read and write everything; CI runs as root.
inline bool running_as_root() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

}  // namespace sorvel::test
