// The file dialogs on POSIX: zenity, started directly with an argument vector, its answer read
// through a pipe.
#include <vector>

#include "core/platform/file_dialogs.hpp"
#include "core/platform/process.hpp"

namespace sorvel::platform {
namespace {

std::optional<std::string> run_zenity(const std::vector<std::string>& arguments) {
    auto ran = run_for_output(zenity_program, arguments);
    if (!ran) return std::nullopt;  // zenity missing or not startable: as if cancelled
    return zenity_choice(ran->exit_code, std::move(ran->output));
}

}  // namespace

std::optional<std::string> open_file_dialog(const std::optional<DialogFilter>& filter,
                                            std::string_view title) {
    return run_zenity(zenity_open_arguments(filter, title));
}

std::optional<std::string> save_file_dialog(std::string_view default_name) {
    return run_zenity(zenity_save_arguments(default_name));
}

std::optional<std::string> pick_folder_dialog(std::string_view title) {
    return run_zenity(zenity_folder_arguments(title));
}

}  // namespace sorvel::platform
