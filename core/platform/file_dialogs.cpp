// The parts of the zenity dialogs that are plain text: their arguments and their answer.
#include "core/platform/file_dialogs.hpp"

namespace sorvel::platform {

std::vector<std::string> zenity_open_arguments(const std::optional<DialogFilter>& filter) {
    std::vector<std::string> arguments{"--file-selection"};
    if (filter) {
        // zenity's filter: the name, " | ", then the patterns separated by spaces.
        std::string text = filter->name + " |";
        for (const std::string& extension : filter->extensions) text += " *." + extension;
        arguments.push_back("--file-filter=" + text);
    }
    return arguments;
}

std::vector<std::string> zenity_save_arguments(std::string_view default_name) {
    return {"--file-selection", "--save", "--confirm-overwrite",
            "--filename=" + std::string(default_name)};
}

std::vector<std::string> zenity_folder_arguments() {
    return {"--file-selection", "--directory"};
}

std::optional<std::string> zenity_choice(std::uint32_t exit_code, std::string output) {
    if (exit_code != 0) return std::nullopt;
    if (!output.empty() && output.back() == '\n') output.pop_back();
    if (output.empty()) return std::nullopt;
    return output;
}

}  // namespace sorvel::platform
