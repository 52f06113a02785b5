// File dialogs that belong to the window: attached to it, and the window told when one closed.
#pragma once

#include <functional>
#include <memory>

#include "studio/file_dialogs.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// Wraps the dialogs that the window's code uses: they are attached to the context's window once,
// and after each dialog the context hears that a modal dialog closed (the window then drops the
// input made on it meanwhile and draws again). The context must outlive the object.
class WindowFileDialogs final : public studio::FileDialogs {
public:
    WindowFileDialogs(ui::Context& context, std::shared_ptr<studio::FileDialogs> dialogs);

    [[nodiscard]] studio::DialogChoice open_file(const std::optional<studio::FileFilter>& filter,
                                                 std::string_view title) override;
    [[nodiscard]] studio::DialogChoice save_file(std::string_view default_name,
                                                 std::string_view title) override;
    [[nodiscard]] studio::DialogChoice pick_folder(std::string_view title) override;
    void attach_to(std::uintptr_t window) override { dialogs_->attach_to(window); }

private:
    // Shows a dialog with its windows attached to the context's window, then tells the context
    // that it closed.
    [[nodiscard]] studio::DialogChoice shown(const std::function<studio::DialogChoice()>& show);

    ui::Context& context_;
    std::shared_ptr<studio::FileDialogs> dialogs_;
};

}  // namespace sorvel::studio_ui
