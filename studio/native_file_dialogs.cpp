// The studio's file dialogs over the platform layer's.
#include "studio/native_file_dialogs.hpp"

#include "core/platform/file_dialogs.hpp"

namespace sorvel::studio {

std::optional<std::string> NativeFileDialogs::open_file(const std::optional<FileFilter>& filter) {
    if (!filter) return platform::open_file_dialog(std::nullopt);
    return platform::open_file_dialog(platform::DialogFilter{filter->name, filter->extensions});
}

std::optional<std::string> NativeFileDialogs::save_file(std::string_view default_name) {
    return platform::save_file_dialog(default_name);
}

std::optional<std::string> NativeFileDialogs::pick_folder() {
    return platform::pick_folder_dialog();
}

}  // namespace sorvel::studio
