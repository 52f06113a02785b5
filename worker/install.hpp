// Installing one release of a verified catalogue: the version form, the release's description,
// the destination, the package download and its checks, unpacking into a staging folder, the
// package's required files and version record, and the final move into place.
#pragma once

#include <array>
#include <expected>
#include <string>
#include <string_view>

#include "worker/fetch.hpp"
#include "worker/loose_object.hpp"

namespace sorvel::worker {

inline constexpr std::uint64_t max_package_bytes = 2'147'483'648;

struct InstallPlan {
    std::string version;          // the requested version
    std::string install_root;     // the installation folder, as the preferences hold it
    std::string package_path;     // "editor.zip" in the job folder
    std::string progress_path;    // the job's progress file
    std::string fixture_package;  // when not empty, copied instead of downloaded
    FetchTimeouts timeouts;       // of the package's download
};

// Installs the plan's version from `catalog` (a verified catalogue, read as the script reads it:
// the release is the one object among `releases` whose `version` text matches; its `url` is
// taken as empty when it is not a text) and gives the full path of the new version folder.
// The failures are the script's messages in its order, or the system's and libraries' texts.
// A failure after the staging folder was made removes it, with what was unpacked into it, and
// nothing else; a staging folder whose name was given to something else meanwhile is never
// moved into place (the failure is then the script's "Archive escapes installation folder.").
[[nodiscard]] std::expected<std::string, std::string> install_release(const LooseObject& catalog,
                                                                      const InstallPlan& plan);

// The installation folder as a full path without trailing separators (lexically normal, like
// the script's full-path step); none for an empty text.
std::optional<std::string> full_install_root(std::string_view install_root);

}  // namespace sorvel::worker
