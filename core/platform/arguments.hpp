// The program's command-line arguments as UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sorvel::platform {

// The arguments after the program's name, in order, each as UTF-8 text, or none where the
// argument is not valid Unicode (ill-formed UTF-8 on POSIX; on Windows an unpaired UTF-16
// surrogate, the arguments being taken from the process's wide command line, not from `argv`).
std::vector<std::optional<std::string>> program_arguments(int argc, char** argv);

}  // namespace sorvel::platform
