// A whole project as JSON text: indented for the manifest, compact for the journal checksum.
#pragma once

#include <string>

#include "core/model/project.hpp"

namespace sorvel::model {

// The manifest text: two spaces per level, one member or element per line, default parts left
// out; no line break after the last bracket. Writing cannot fail.
std::string write_project_pretty(const Project& project);

// The same members in the same order, with no whitespace outside strings.
std::string write_project_compact(const Project& project);

}  // namespace sorvel::model
