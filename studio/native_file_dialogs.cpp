// The studio's file dialogs over the platform layer's.
#include "studio/native_file_dialogs.hpp"

namespace sorvel::studio {

// Forwards each studio dialog to the platform's with the stored owner window, then converts the
// outcome here.
DialogChoice choice_of(platform::DialogResult shown) {
    // Only a failure takes this branch; a cancelled dialog is a success holding an empty optional.
    if (!shown) return std::unexpected(std::move(shown.error().text));
    return std::move(*shown);
}

DialogChoice NativeFileDialogs::open_file(const std::optional<FileFilter>& filter,
                                          std::string_view title) {
    // No filter is passed on as nullopt, not as a filter with an empty extension list.
    if (!filter) return choice_of(platform::open_file_dialog(owner_, std::nullopt, title));
    return choice_of(platform::open_file_dialog(
        owner_, platform::DialogFilter{filter->name, filter->extensions}, title));
}

DialogChoice NativeFileDialogs::save_file(std::string_view default_name, std::string_view title) {
    return choice_of(platform::save_file_dialog(owner_, default_name, title));
}

DialogChoice NativeFileDialogs::pick_folder(std::string_view title) {
    return choice_of(platform::pick_folder_dialog(owner_, title));
}

}  // namespace sorvel::studio
