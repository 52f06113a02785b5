// The studio's file dialogs over the platform layer's.
#include "studio/native_file_dialogs.hpp"

#include "core/platform/file_dialogs.hpp"

namespace sorvel::studio {

std::optional<std::string> NativeFileDialogs::open_file(const std::optional<FileFilter>& filter,
                                                        std::string_view title) {
    if (!filter) return platform::open_file_dialog(std::nullopt, title);
    return platform::open_file_dialog(platform::DialogFilter{filter->name, filter->extensions},
                                      title);
}

std::optional<std::string> NativeFileDialogs::save_file(std::string_view default_name) {
    return platform::save_file_dialog(default_name);
}

std::optional<std::string> NativeFileDialogs::pick_folder(std::string_view title) {
    return platform::pick_folder_dialog(title);
}

}  // namespace sorvel::studio
