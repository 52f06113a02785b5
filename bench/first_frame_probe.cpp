// Start-up probe of the window framework: opens the hub's window through ui::run (built a second
// time with the studio's fonts installed, as the hub does) and writes the
// monotonic time (nanoseconds) at which its first frame has been drawn and shown to standard
// error, then closes.
#include <chrono>
#include <cstdio>

#include "ui/app.hpp"
#ifdef SORVEL_STUDIO_FONTS
#include "kit/fonts.hpp"
#endif

namespace {

class FirstFrameProbe final : public sorvel::ui::App {
public:
    void update(sorvel::ui::Context& context) override {
        if (context.frame_count() == 1) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(stderr, "%lld\n",
                         static_cast<long long>(
                             std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            context.send_viewport_command(sorvel::ui::ViewportCommand::close);
        }
        context.request_repaint();
    }
    bool persist_ui_state() const override { return false; }
};

}  // namespace

int main() {
    auto ran = sorvel::ui::run({"Sorvel Editor Hub", 1180, 760, 920, 600},
                               [](sorvel::ui::Context& context) {
#ifdef SORVEL_STUDIO_FONTS
                                   // As the hub's creation step does first.
                                   sorvel::studio_ui::install_ui_fonts(context);
#endif
                                   (void)context;
                                   return std::make_unique<FirstFrameProbe>();
                               });
    return ran ? 0 : 1;
}
