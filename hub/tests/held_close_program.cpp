// A window program whose close is held until the test lets it go, for the walks that send
// requests to end it while it closes. Given a folder, it writes "shown" there after its first
// frame and "closing" when its close begins, then waits for a file "release" to appear.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ui/app.hpp"

namespace {

class HeldCloseApp : public sorvel::ui::App {
public:
    explicit HeldCloseApp(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void update(sorvel::ui::Context& /*context*/) override {
        if (!shown_) std::ofstream(folder_ / "shown") << "shown";
        shown_ = true;
    }
    void on_exit() override {
        std::ofstream(folder_ / "closing") << "closing";
        while (!std::filesystem::exists(folder_ / "release")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool persist_ui_state() const override { return false; }

private:
    std::filesystem::path folder_;
    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    const auto ran = sorvel::ui::run(
        {.app_name = "Held Close", .width = 320, .height = 200},
        [&](sorvel::ui::Context&) { return std::make_unique<HeldCloseApp>(folder); });
    if (!ran) {
        std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
