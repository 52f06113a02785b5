// Opening a file inside a folder so that what is read is what was checked: the containment is
// proven on the open file itself, not on a name that may be swapped before it is opened again.
#pragma once

#include <string>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::platform {

struct ContainedFile {
    File file;         // open for reading
    std::string path;  // where the file was found, in the form of canonical()
};

// Opens for reading the entry at `relative` (`/`-separated components, none empty, `.` or `..`)
// inside the folder `root` (a canonical path). Links are resolved, but one that leads outside
// `root` fails with `outside` (an absolute link must name its target by the root's own path),
// and the open file is the one whose place was checked. A named
// pipe does not block the open. The entry may be a folder or anything else: the caller checks
// metadata(file).
[[nodiscard]] OsResult<ContainedFile> open_within(std::string_view root, std::string_view relative);

}  // namespace sorvel::platform
