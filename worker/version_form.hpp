// The form a requested version must have before the catalogue is searched for it.
#pragma once

#include <string_view>

namespace sorvel::worker {

// Three groups of ASCII digits separated by dots, optionally followed by "-" and groups of ASCII
// letters and digits separated by single dots or hyphens; the whole text, nothing around it.
// Leading zeros are allowed.
bool is_version_form(std::string_view version);

}  // namespace sorvel::worker
