// The studio home: the one folder in which the hub and every editor keep their shared files.
#pragma once

#include <string>
#include <string_view>

namespace sorvel::studio {

inline constexpr std::string_view studio_home_variable = "SORVEL_STUDIO_HOME";
inline constexpr std::string_view maker_folder = "Wrenmoor";
inline constexpr std::string_view product_folder = "Sorvel Editor";
inline constexpr std::string_view data_folder = "data";
inline constexpr std::string_view fallback_studio_home = ".sorvel-studio";

// SORVEL_STUDIO_HOME when it is set (the empty value included); else "Wrenmoor/Sorvel Editor/data"
// in the local application-data folder when both the local and the roaming application-data
// folders are known; else ".sorvel-studio" (relative to the working folder). Looked up anew on
// every call, never cached.
std::string resolve_studio_home();

}  // namespace sorvel::studio
