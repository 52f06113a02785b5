// The native file dialogs, as an interface: the window code binds the platform's dialogs, tests
// pass a fake. Each call blocks until the user closes the dialog.
#pragma once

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

// Dialogs without a starting folder, with a title where one is given (an empty title is none).
// Each gives the chosen path, or none when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Choose an existing file; with a filter, only files it lets through are offered.
    virtual std::optional<std::string> open_file(const std::optional<FileFilter>& filter,
                                                 std::string_view title) = 0;
    // Choose where to save, proposing `default_name`; no filter.
    virtual std::optional<std::string> save_file(std::string_view default_name) = 0;
    // Choose a folder.
    virtual std::optional<std::string> pick_folder(std::string_view title) = 0;
};

}  // namespace sorvel::studio
