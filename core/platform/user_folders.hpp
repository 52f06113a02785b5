// The user's own folders: local and roaming application data, the profile and documents.
//
// On Windows these are the known folders. On POSIX they follow the XDG base directories:
// local application data is $XDG_DATA_HOME when it is absolute, else $HOME/.local/share; roaming
// application data is $XDG_CONFIG_HOME when absolute, else $HOME/.config; the profile is $HOME
// when it is set and not empty, else the home folder of the password database; documents is
// XDG_DOCUMENTS_DIR of "user-dirs.dirs" in the roaming folder ("$HOME/" expanded), else none.
// Each is none when it cannot be determined. Nothing is cached: each call looks again.
#pragma once

#include <optional>
#include <string>

namespace sorvel::platform {

std::optional<std::string> local_app_data_folder();
std::optional<std::string> roaming_app_data_folder();
std::optional<std::string> profile_folder();
std::optional<std::string> documents_folder();

}  // namespace sorvel::platform
