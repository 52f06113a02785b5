// sorvel-delivery-worker: the hub's delivery job on systems without PowerShell.
//   sorvel-delivery-worker -Request <request.json> [-FixtureDirectory <folder>]
#include <curl/curl.h>

#include <string_view>
#include <vector>

#include "worker/delivery_run.hpp"

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto invocation = sorvel::worker::parse_arguments(arguments);
    if (!invocation) return sorvel::worker::exit_setup_failure;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return sorvel::worker::exit_setup_failure;
    }
    const int code = sorvel::worker::run_delivery(*invocation);
    curl_global_cleanup();
    return code;
}
