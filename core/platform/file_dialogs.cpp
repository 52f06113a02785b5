// The parts of the zenity dialogs that are plain text: their arguments and their answer.
#include "core/platform/file_dialogs.hpp"

#include "core/platform/process.hpp"

namespace sorvel::platform {

namespace {

// "--file-selection", after "--modal" and "--attach=" when there is an owner.
std::vector<std::string> file_selection(DialogOwner owner) {
    std::vector<std::string> arguments;
    // An owner of 0 stands for no window, so neither option is added and the dialog is not tied to
    // one.
    if (owner != 0) {
        arguments.emplace_back("--modal");
        arguments.push_back("--attach=" + std::to_string(owner));
    }
    arguments.emplace_back("--file-selection");
    return arguments;
}

// An empty title adds no argument at all, so zenity falls back to its own title.
void add_title(std::vector<std::string>& arguments, std::string_view title) {
    if (!title.empty()) arguments.push_back("--title=" + std::string(title));
}

}  // namespace

std::vector<std::string> zenity_open_arguments(DialogOwner owner,
                                               const std::optional<DialogFilter>& filter,
                                               std::string_view title) {
    std::vector<std::string> arguments = file_selection(owner);
    add_title(arguments, title);
    if (filter) {
        // zenity's filter: the name, " | ", then the patterns separated by spaces.
        std::string text = filter->name + " |";
        // Each extension brings its own leading space, which is why the text before the loop ends
        // at the bar: the name "Images" with "png" and "jpg" gives "Images | *.png *.jpg".
        for (const std::string& extension : filter->extensions) text += " *." + extension;
        arguments.push_back("--file-filter=" + text);
    }
    return arguments;
}

std::vector<std::string> zenity_save_arguments(DialogOwner owner, std::string_view default_name,
                                               std::string_view title) {
    std::vector<std::string> arguments = file_selection(owner);
    add_title(arguments, title);
    arguments.insert(arguments.end(),
                     {"--save", "--confirm-overwrite", "--filename=" + std::string(default_name)});
    return arguments;
}

std::vector<std::string> zenity_folder_arguments(DialogOwner owner, std::string_view title) {
    std::vector<std::string> arguments = file_selection(owner);
    arguments.emplace_back("--directory");
    add_title(arguments, title);
    return arguments;
}

// The error is taken by value and only its text is rewritten, so kind and code reach the caller
// unchanged.
OsError dialog_start_failure(std::string_view name, OsError error) {
    error.text = "Could not start the file dialog (" + std::string(name) + "): " + error.text;
    return error;
}

DialogResult run_dialog_program(std::string_view program, std::span<const std::string> arguments) {
    auto ran = run_for_output(program, arguments);
    // A program that did start and failed afterwards keeps its error as it is; the "Could not
    // start" wording below is only for one that never ran.
    if (!ran && ran.error().started) return std::unexpected(std::move(ran.error().error));
    if (!ran) {
        const std::vector<std::string_view> names = split_path(program).components;
        // The last component names the program, "/usr/bin/zenity" giving "zenity"; a path without
        // components is shown whole, since back() on an empty vector is undefined.
        const std::string_view name = names.empty() ? program : names.back();
        return std::unexpected(dialog_start_failure(name, std::move(ran.error().error)));
    }
    return zenity_choice(ran->exit_code, std::move(ran->output));
}

std::vector<std::string> program_file_extensions() {
#ifdef _WIN32
    return {"exe"};
#else
    return {};
#endif
}

std::optional<std::string> zenity_choice(std::uint32_t exit_code, std::string output) {
    if (exit_code != 0) return std::nullopt;
    // Only one line feed goes, so a name that itself ends in one survives: "/tmp/a\n\n" becomes
    // "/tmp/a\n".
    if (!output.empty() && output.back() == '\n') output.pop_back();
    // Tested after the removal, so an answer of a lone line feed also counts as no choice.
    if (output.empty()) return std::nullopt;
    return output;
}

}  // namespace sorvel::platform
