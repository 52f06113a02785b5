// A small program that the process tests start. It writes its working folder and arguments to
// the file named by SORVEL_RECORD (each text followed by a NUL byte, UTF-8), then acts on its
// first argument: "--exit N" exits with N, "--sleep" sleeps 30 seconds, "--abort" aborts,
// "--streams" exits with 0 when its three standard streams are open on the null device, and
// "--descriptors" exits with the number of open descriptors above 2 (0 on Windows), and
// "--print TEXT N" writes TEXT to its standard output (a large TEXT as "big") and exits with N.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
std::string utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

bool streams_on_null_device() {
    for (const DWORD stream : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = ::GetStdHandle(stream);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    }
    return true;
}

int open_descriptors_above_2() {
    return 0;
}
#else
bool streams_on_null_device() {
    struct stat null_device {};
    if (::stat("/dev/null", &null_device) != 0) return false;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        struct stat info {};
        if (::fstat(descriptor, &info) != 0 || info.st_rdev != null_device.st_rdev) return false;
    }
    return true;
}

int open_descriptors_above_2() {
    int open = 0;
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1) ++open;
    }
    return open;
}
#endif

// Written beside the target and renamed, so that a reader never sees half a record.
void record(const std::filesystem::path& target, const std::vector<std::string>& texts) {
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        for (const std::string& text : texts) out << text << '\0';
    }
    std::filesystem::rename(partial, target);
}

int act(const std::vector<std::string>& arguments) {
    const std::string mode = arguments.empty() ? "" : arguments.front();
    if (mode == "--exit" && arguments.size() > 1) return std::atoi(arguments[1].c_str());
    if (mode == "--sleep") std::this_thread::sleep_for(std::chrono::seconds(30));
    if (mode == "--abort") std::abort();
    if (mode == "--streams") return streams_on_null_device() ? 0 : 1;
    if (mode == "--descriptors") return open_descriptors_above_2();
    if (mode == "--print" && arguments.size() > 2) {
        const std::string text =
            arguments[1] == "big" ? std::string(100000, 'x') + "\n" : arguments[1];
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return std::atoi(arguments[2].c_str());
    }
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(utf8(argv[i]));
    const wchar_t* target = ::_wgetenv(L"SORVEL_RECORD");
    if (target != nullptr && *target != 0) {
        std::vector<std::string> texts{utf8(std::filesystem::current_path().c_str())};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        record(target, texts);
    }
    return act(arguments);
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const char* target = std::getenv("SORVEL_RECORD");
    if (target != nullptr && *target != 0) {
        std::vector<std::string> texts{std::filesystem::current_path().string()};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        record(target, texts);
    }
    return act(arguments);
}
#endif
