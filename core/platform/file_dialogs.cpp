// The parts of the zenity dialogs that are plain text: their arguments and their answer.
#include "core/platform/file_dialogs.hpp"

namespace sorvel::platform {

namespace {

void add_title(std::vector<std::string>& arguments, std::string_view title) {
    if (!title.empty()) arguments.push_back("--title=" + std::string(title));
}

}  // namespace

std::vector<std::string> zenity_open_arguments(const std::optional<DialogFilter>& filter,
                                               std::string_view title) {
    std::vector<std::string> arguments{"--file-selection"};
    add_title(arguments, title);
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

std::vector<std::string> zenity_folder_arguments(std::string_view title) {
    std::vector<std::string> arguments{"--file-selection", "--directory"};
    add_title(arguments, title);
    return arguments;
}

std::optional<std::string> zenity_choice(std::uint32_t exit_code, std::string output) {
    if (exit_code != 0) return std::nullopt;
    if (!output.empty() && output.back() == '\n') output.pop_back();
    if (output.empty()) return std::nullopt;
    return output;
}

}  // namespace sorvel::platform
