// Importing and exporting theme files.
#include "studio/theme_files.hpp"

#include "core/storage/file_io.hpp"

namespace sorvel::studio {

// Moves themes between files and the appearance in two layers. The path functions read, check and
// write, and return errors; the dialog functions obtain a path first and turn the outcome into
// status text. An import runs through reading, parsing and the theme rule in that order, and
// touches the appearance only after the last of them has passed.
std::expected<void, std::string> import_theme_file(std::string_view path, Appearance& appearance) {
    const auto bytes = storage::read_file_limited(path, storage::theme_file_limit);
    if (!bytes) return std::unexpected(bytes.error());
    auto theme = parse_theme_json(*bytes);
    if (!theme) return std::unexpected(std::move(theme.error()));
    if (auto valid = validate_theme(*theme); !valid) return valid;
    // The copy must come before the move on the next line, which may leave the source theme's name
    // empty.
    appearance.active = *theme;
    appearance.custom = std::move(*theme);
    return {};
}

std::expected<void, std::string> export_theme_file(std::string_view path, const Theme& active) {
    return storage::write_file_atomically(path, write_theme_pretty(active), true);
}

std::optional<std::string> import_theme(FileDialogs& dialogs, Appearance& appearance) {
    const auto path = dialogs.open_file(
        FileFilter{std::string(theme_filter_name), {std::string(theme_file_extension)}},
        import_theme_dialog_title);
    if (!path) return path.error();
    // The result has two levels: the outer one says whether the dialog worked, the inner one
    // whether a file was chosen.
    if (!*path) return std::nullopt;
    if (auto imported = import_theme_file(**path, appearance); !imported) return imported.error();
    return std::nullopt;
}

std::optional<std::string> export_theme(FileDialogs& dialogs, const Theme& active) {
    const auto path = dialogs.save_file(proposed_theme_file_name, export_theme_dialog_title);
    if (!path) return path.error();
    if (!*path) return std::nullopt;
    if (auto exported = export_theme_file(**path, active); !exported) return exported.error();
    return std::string(theme_exported_message);
}

}  // namespace sorvel::studio
