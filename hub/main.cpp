// The hub program's entry: runs the hub and reports a framework failure.
#include <cstdio>
#include <string>
#include <vector>

#include "hub/run_hub.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto ran = sorvel::hub::run_hub(arguments);
    if (!ran) {
        std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
