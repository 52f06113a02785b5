// The window's file dialogs: the wrapped dialogs, attached to the window, each followed by the
// notice to the context.
#include "kit/window_file_dialogs.hpp"

#include "core/platform/file_dialogs.hpp"
#include "ui/dialog_attacher.hpp"

namespace sorvel::studio_ui {

WindowFileDialogs::WindowFileDialogs(ui::Context& context,
                                     std::shared_ptr<studio::FileDialogs> dialogs)
    : context_(context), dialogs_(std::move(dialogs)) {
    dialogs_->attach_to(context_.native_window());
}

studio::DialogChoice WindowFileDialogs::open_file(const std::optional<studio::FileFilter>& filter,
                                                  std::string_view title) {
    return shown([&] { return dialogs_->open_file(filter, title); });
}

studio::DialogChoice WindowFileDialogs::save_file(std::string_view default_name,
                                                  std::string_view title) {
    return shown([&] { return dialogs_->save_file(default_name, title); });
}

studio::DialogChoice WindowFileDialogs::pick_folder(std::string_view title) {
    return shown([&] { return dialogs_->pick_folder(title); });
}

studio::DialogChoice WindowFileDialogs::shown(const std::function<studio::DialogChoice()>& show) {
    studio::DialogChoice choice;
    {
        // zenity's file chooser does not take "--attach": its windows are attached while open.
        const ui::DialogAttacher attached(context_.native_window(),
                                          std::string(platform::zenity_window_class));
        choice = show();
    }
    context_.note_modal_dialog_closed();
    return choice;
}

}  // namespace sorvel::studio_ui
