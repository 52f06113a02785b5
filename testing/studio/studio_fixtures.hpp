// Fixtures of the studio tests: a studio home and user folders pointed at a scratch folder.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/platform/files.hpp"
#include "core/platform/user_folders.hpp"
#include "studio/studio_home.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::test {

// The message of a broken rule, or none.
inline std::optional<std::string> message_of(const std::expected<void, std::string>& result) {
    if (result) return std::nullopt;
    return result.error();
}

// A scratch folder that is the studio home ("home" inside it). On POSIX the user's folders are
// moved into it too: the profile is "user", the config folder "user/.config" and documents
// "user/Documents".
class StudioScratch {
public:
    StudioScratch() {
        environment.set(std::string(studio::studio_home_variable), scratch.path("home"));
#ifndef _WIN32
        environment.set("HOME", scratch.path("user"));
        environment.unset("XDG_CONFIG_HOME");
        environment.unset("XDG_DATA_HOME");
        scratch.write("user/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
#endif
    }

    std::string home() const {
        return scratch.path("home");
    }
    std::string home_file(std::string_view name) const {
        return platform::join_path(home(), name);
    }
    // The documents folder that the defaults use.
    std::string documents() const {
#ifdef _WIN32
        return platform::documents_folder().value_or("");
#else
        return scratch.path("user/Documents");
#endif
    }

    ScratchFolder scratch;
    ScopedEnvironment environment;
};

}  // namespace sorvel::test
