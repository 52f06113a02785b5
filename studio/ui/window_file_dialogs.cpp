// The window's file dialogs: the wrapped dialogs, attached to the window, each followed by the
// notice to the context.
#include "studio/ui/window_file_dialogs.hpp"

namespace sorvel::studio_ui {

// Attaches the wrapped dialogs to the context's native window once, at construction, then forwards
// each request to them. Every result passes through closed, which notifies the context before the
// choice reaches the caller.
WindowFileDialogs::WindowFileDialogs(ui::Context& context,
                                     std::shared_ptr<studio::FileDialogs> dialogs)
    : context_(context), dialogs_(std::move(dialogs)) {
    dialogs_->attach_to(context_.native_window());
}

studio::DialogChoice WindowFileDialogs::open_file(const std::optional<studio::FileFilter>& filter,
                                                  std::string_view title) {
    return closed(dialogs_->open_file(filter, title));
}

studio::DialogChoice WindowFileDialogs::save_file(std::string_view default_name,
                                                  std::string_view title) {
    return closed(dialogs_->save_file(default_name, title));
}

studio::DialogChoice WindowFileDialogs::pick_folder(std::string_view title) {
    return closed(dialogs_->pick_folder(title));
}

// The dialog call is evaluated as the argument, so it has returned before the notice is sent. The
// choice is not examined: the notice goes out whatever it holds.
studio::DialogChoice WindowFileDialogs::closed(studio::DialogChoice choice) {
    context_.note_modal_dialog_closed();
    return choice;
}

}  // namespace sorvel::studio_ui
