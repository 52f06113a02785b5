// The studio's file dialogs bound to the platform's native ones.
#pragma once

#include "studio/file_dialogs.hpp"

namespace sorvel::studio {

// Each call shows the platform's dialog (zenity on POSIX, the shell's dialogs on Windows); a
// dialog that cannot be shown counts as cancelled. Keeps no state.
class NativeFileDialogs final : public FileDialogs {
public:
    std::optional<std::string> open_file(const std::optional<FileFilter>& filter,
                                         std::string_view title) override;
    std::optional<std::string> save_file(std::string_view default_name) override;
    std::optional<std::string> pick_folder(std::string_view title) override;
};

}  // namespace sorvel::studio
