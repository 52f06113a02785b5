// What a delivered editor package must hold, shared by the hub's installation check, the native
// delivery worker and the delivery script's list.
#pragma once

#include <array>
#include <string_view>

namespace sorvel::delivery {

// The files a package must hold, looked for in this order; the version record comes last.
inline constexpr std::array<std::string_view, 4> required_package_files{
    "Sorvel Editor.exe", "sorvel-player.exe", "sorvel-cli.exe", "editor-version.json"};

}  // namespace sorvel::delivery
