// What the projects page does, apart from drawing: the search rule, the card's texts and the
// toolbar's, card's and menu's actions on the application state.
#pragma once

#include <string>
#include <string_view>

#include "hub/hub_app.hpp"

namespace sorvel::hub {

inline constexpr std::string_view add_project_dialog_title = "Locate project.sorvel.json";
inline constexpr std::string_view project_added_message = "Project added";
inline constexpr std::string_view editor_launched_message = "Editor launched";
inline constexpr std::string_view version_updated_message = "Project version updated";
inline constexpr std::string_view removed_message =
    "Removed from recent projects. Project files are unchanged.";

// The form in which the search compares texts: the full lower-case mapping, with the final sigma ς
// taken as σ, so that a search text ending in Σ (lowered to ς) still finds the word it begins.
std::string search_key(std::string_view text);

// Whether the entry matches a search text already in its search key form: the key of its title,
// one space and its folder as displayed holds the text. An empty text matches every entry.
bool project_matches(const studio::ProjectEntry& entry, std::string_view search);

// "EDITOR", two spaces, then the pinned version or "Choose a version".
std::string version_line(const studio::ProjectEntry& entry);

// Whether "Open" is enabled: the entry has a pin that some installation has byte for byte.
bool can_open_project(const studio::Library& library, const studio::ProjectEntry& entry);

// "Add project": asks for a project file and remembers its folder. Nothing happens in review
// mode, when the dialog is cancelled or when the file has no parent folder.
void add_project(HubApp& app);

// "Open": starts the entry's pinned editor, unless in review mode.
void open_project_in_editor(HubApp& app, const studio::ProjectEntry& entry);

// "Use <version>": writes the pin, then (only if that succeeded) remembers the project. Returns
// whether the click acted (false in review mode, where the menu stays open).
bool use_editor_version(HubApp& app, const studio::ProjectEntry& entry, std::string_view version);

// "Remove from list": removes every entry at the entry's root (compared as roots) and saves the
// library without reading it again. Returns whether the click acted (false in review mode).
bool remove_from_list(HubApp& app, const studio::ProjectEntry& entry);

// "Show folder": starts the file manager on the entry's root; also in review mode.
void show_project_folder(HubApp& app, const studio::ProjectEntry& entry);

}  // namespace sorvel::hub
