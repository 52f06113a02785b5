// The native file dialogs, as an interface: the window code binds the platform's dialogs, tests
// pass a fake. Each call blocks until the user closes the dialog.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvel::studio {

// One filter of an open-file dialog: its shown name and the extensions it lets through
// (without the dot).
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;

    bool operator==(const FileFilter&) const = default;
};

// What a dialog gives: the chosen path, none when the user cancelled, or the system's text when
// the dialog could not be shown at all.
using DialogChoice = std::expected<std::optional<std::string>, std::string>;

// Dialogs without a starting folder, each with a title that says what it is for (an empty title
// is none).
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Choose an existing file; with a filter, only files it lets through are offered.
    [[nodiscard]] virtual DialogChoice open_file(const std::optional<FileFilter>& filter,
                                                 std::string_view title) = 0;
    // Choose where to save, proposing `default_name`; no filter.
    [[nodiscard]] virtual DialogChoice save_file(std::string_view default_name,
                                                 std::string_view title) = 0;
    // Choose a folder.
    [[nodiscard]] virtual DialogChoice pick_folder(std::string_view title) = 0;
    // From now on the dialogs belong to the window with this native handle (an X11 window id, an
    // HWND; 0 for none): modal to it and kept above it. Dialogs that have no window ignore it.
    virtual void attach_to(std::uintptr_t /*window*/) {}
};

}  // namespace sorvel::studio
