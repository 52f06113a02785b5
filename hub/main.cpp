// The hub program's entry: runs the hub and reports a framework failure.
#include <cstdio>
#include <string>
#include <vector>

#include "core/platform/arguments.hpp"
#include "hub/run_hub.hpp"

int main(int argc, char** argv) {
    // An argument that is not valid Unicode can match no switch, so it is left out.
    std::vector<std::string> arguments;
    for (auto& argument : sorvel::platform::program_arguments(argc, argv)) {
        if (argument) arguments.push_back(std::move(*argument));
    }
    auto ran = sorvel::hub::run_hub(arguments);
    if (!ran) {
        std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
