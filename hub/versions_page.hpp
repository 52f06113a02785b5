// The editor versions page, and its rules and actions apart from its drawing: the size line, when a
// release can be installed, and what the toolbar's and the release cards' buttons do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hub/hub_app.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

inline constexpr std::string_view editor_folder_title =
    "Choose a trusted Sorvel Editor installation";
inline constexpr std::string_view editor_registered = "Editor registered";

// A release's size in MiB with exactly one decimal, whatever the locale: 52,428,800 gives "50.0".
std::string format_release_size(std::uint64_t bytes);
// The size, " MB · project format " and the project format.
std::string release_size_line(const studio::Release& release);
// The card's title: the version, " · " and the channel.
std::string release_title(const studio::Release& release);
// Whether some installation has exactly this version text (whatever its channel).
bool is_release_installed(const std::vector<studio::Installation>& installations,
                          std::string_view version);
// The install button takes clicks only for a release that is not installed, of project format 1,
// while no job runs.
bool can_install_release(bool installed, bool task_present, std::uint32_t project_format);

// The page, drawn from the application state.
void show_versions_page(HubApp& app, ui::Context& context);

// "Add editor folder": unless in review mode, asks for a folder and registers it; the status
// line then reads "Editor registered" or the failure. A cancelled dialog changes nothing.
void add_editor_folder(HubApp& app);
// "Check releases": starts a catalogue job; on success it replaces a held job and empties the
// status line, on failure the status line reads the failure and a held job stays.
void check_releases(HubApp& app);
// "Install version": starts an install job of `version`; on success it replaces a held job and
// leaves the status line alone, on failure the status line reads the failure and a held job stays.
void install_release(HubApp& app, const std::string& version);

}  // namespace sorvel::hub
