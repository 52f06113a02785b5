// A stand-in for the delivery program in tests. It finds the job folder from the argument after
// "-Request" and follows the instructions in the folder's "Delivery.ps1", one per line:
//   write NAME HEX     writes the hex-encoded bytes (none when HEX is absent) to the job file NAME
//   copy FROM TO       copies job file FROM to job file TO
//   args NAME          writes the arguments after the program's name, one per line, to NAME
//   pid NAME           writes this process's id to NAME
//   sleep MS           sleeps MS milliseconds
//   crash              ends abnormally (abort)
//   exit CODE          ends with CODE
// Without an exit instruction it ends with 0.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string from_hex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string request;
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-Request") request = arguments[i + 1];
    }
    if (request.empty()) return 90;
    const std::string folder = folder_of(request);
    const auto in_folder = [&](const std::string& name) { return folder + "/" + name; };

    std::istringstream script(read_all(in_folder("Delivery.ps1")));
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string command, first, second;
        words >> command >> first >> second;
        if (command == "write") {
            write_all(in_folder(first), from_hex(second));
        } else if (command == "copy") {
            write_all(in_folder(second), read_all(in_folder(first)));
        } else if (command == "args") {
            std::string text;
            for (const std::string& argument : arguments) text += argument + "\n";
            write_all(in_folder(first), text);
        } else if (command == "pid") {
            write_all(in_folder(first), std::to_string(getpid()));
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(first)));
        } else if (command == "crash") {
            std::abort();
        } else if (command == "exit") {
            return std::stoi(first);
        }
    }
    return 0;
}
