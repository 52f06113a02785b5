// The file dialogs on POSIX: zenity, started directly with an argument vector, attached to the
// owner's window, its answer read through a pipe.
#include "core/platform/file_dialogs.hpp"

namespace sorvel::platform {

DialogResult open_file_dialog(DialogOwner owner, const std::optional<DialogFilter>& filter,
                              std::string_view title) {
    return run_dialog_program(zenity_program, zenity_open_arguments(owner, filter, title));
}

DialogResult save_file_dialog(DialogOwner owner, std::string_view default_name,
                              std::string_view title) {
    return run_dialog_program(zenity_program, zenity_save_arguments(owner, default_name, title));
}

DialogResult pick_folder_dialog(DialogOwner owner, std::string_view title) {
    return run_dialog_program(zenity_program, zenity_folder_arguments(owner, title));
}

}  // namespace sorvel::platform
