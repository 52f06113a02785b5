// The preferences' machine-dependent defaults, reader and writers.
#include "studio/preferences.hpp"

#include "core/platform/files.hpp"
#include "core/platform/user_folders.hpp"
#include "studio/documents.hpp"
#include "studio/studio_home.hpp"

namespace sorvel::studio {

Preferences make_default_preferences() {
    const std::string home = resolve_studio_home();
    Preferences preferences;
    preferences.install_root = platform::join_path(home, default_install_folder);
    // The user's folders are known when the profile folder is; without them, or without a
    // documents folder, the studio home stands in for the documents folder.
    std::optional<std::string> documents;
    if (platform::profile_folder()) documents = platform::documents_folder();
    preferences.projects_root =
        platform::join_path(documents.value_or(home), default_projects_folder);
    preferences.catalog_url = default_catalog_url;
    return preferences;
}

std::expected<Preferences, std::string> parse_preferences_json(std::string_view bytes) {
    return read_document<Preferences>(bytes);
}

std::expected<std::string, std::string> write_preferences_pretty(const Preferences& preferences) {
    return write_document(preferences, json::Layout::indented);
}

std::expected<void, std::string> serialize_preferences_compact(const Preferences& preferences,
                                                               std::string& out) {
    auto text = write_document(preferences, json::Layout::compact);
    if (!text) {
        out.clear();
        return std::unexpected(std::move(text.error()));
    }
    out = std::move(*text);
    return {};
}

}  // namespace sorvel::studio
