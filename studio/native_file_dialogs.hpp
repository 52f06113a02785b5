// The studio's file dialogs bound to the platform's native ones.
#pragma once

#include <cstdint>

#include "core/platform/file_dialogs.hpp"
#include "studio/file_dialogs.hpp"

namespace sorvel::studio {

// What a platform dialog gave, as the studio's dialogs give it: a failure becomes its text.
[[nodiscard]] DialogChoice choice_of(platform::DialogResult shown);

// Each call shows the platform's dialog (zenity on POSIX, the shell's dialogs on Windows), modal
// to the window it is attached to; a dialog that cannot be shown gives the failure's text, which
// names a dialog that could not be started.
class NativeFileDialogs final : public FileDialogs {
public:
    [[nodiscard]] DialogChoice open_file(const std::optional<FileFilter>& filter,
                                         std::string_view title) override;
    [[nodiscard]] DialogChoice save_file(std::string_view default_name,
                                         std::string_view title) override;
    [[nodiscard]] DialogChoice pick_folder(std::string_view title) override;
    void attach_to(std::uintptr_t window) override { owner_ = window; }

private:
    std::uintptr_t owner_ = 0;
};

}  // namespace sorvel::studio
