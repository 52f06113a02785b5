// The user's folders on POSIX, after the XDG base directories and "user-dirs.dirs".
#include "core/platform/user_folders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "core/platform/environment.hpp"
#include "core/platform/files.hpp"

namespace sorvel::platform {
namespace {

std::optional<std::string> home_from_password_database() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

// The variable's value when it is an absolute path, else `fallback` inside the profile folder.
std::optional<std::string> base_folder(std::string_view variable, std::string_view fallback) {
    if (auto value = environment_variable(variable); value && value->starts_with('/')) {
        return value;
    }
    auto home = profile_folder();
    if (!home) return std::nullopt;
    return join_path(*home, fallback);
}

// A value of "user-dirs.dirs": a quoted "$HOME/..." or absolute path with backslash escapes.
// "$HOME/" alone means the folder is switched off.
std::optional<std::string> user_dir_value(std::string_view value, const std::string& home) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        text.push_back(value[i]);
    }
    if (text == "$HOME/") return std::nullopt;
    if (text.starts_with("$HOME/")) return join_path(home, std::string_view(text).substr(6));
    if (text.starts_with('/')) return text;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> profile_folder() {
    if (auto home = environment_variable("HOME"); home && !home->empty()) return home;
    return home_from_password_database();
}

std::optional<std::string> local_app_data_folder() {
    return base_folder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> roaming_app_data_folder() {
    return base_folder("XDG_CONFIG_HOME", ".config");
}

// The last XDG_DOCUMENTS_DIR line of the file counts, as when the shell reads it.
std::optional<std::string> documents_folder() {
    const auto home = profile_folder();
    const auto config = roaming_app_data_folder();
    if (!home || !config) return std::nullopt;
    std::ifstream file(join_path(*config, "user-dirs.dirs"), std::ios::binary);
    std::optional<std::string> documents;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(file, line);) {
        std::string_view rest(line);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        while (!rest.empty() &&
               (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) {
            rest.remove_suffix(1);
        }
        if (!rest.starts_with(key)) continue;
        documents = user_dir_value(rest.substr(key.size()), *home);
    }
    return documents;
}

}  // namespace sorvel::platform
