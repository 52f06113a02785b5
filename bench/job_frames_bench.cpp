// The hub's frames and CPU time while a delivery job waits on a release service that never
// answers: the hub's window in this process, its catalogue job against a loopback port that takes
// connections and never says a word. Needs a display (DISPLAY) and the delivery program beside
// this one.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "hub/create_hub_app.hpp"
#include "hub/hub_app.hpp"
#include "hub/run_hub.hpp"
#include "hub/update_frame.hpp"
#include "studio/preferences_store.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A loopback port that accepts connections, keeps them open and never sends anything.
class SilentService {
public:
    SilentService() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        accepting_ = std::thread([this] {
            for (;;) {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection < 0) return;  // the listener was shut down
                connections_.push_back(connection);
            }
        });
    }
    ~SilentService() {
        ::shutdown(listener_, SHUT_RDWR);
        if (accepting_.joinable()) accepting_.join();
        for (int connection : connections_) ::close(connection);
        if (listener_ >= 0) ::close(listener_);
    }
    SilentService(const SilentService&) = delete;
    SilentService& operator=(const SilentService&) = delete;
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread accepting_;
    std::vector<int> connections_;
};

// CPU time of the whole process (every thread: the window's, the renderer's, the job's watcher).
double process_cpu_seconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What one run measured.
struct Figures {
    long frames = 0;  // drawn while the job ran, after the first
    double seconds = 0.0;
    double cpu_seconds = 0.0;
    bool ended_early = false;  // the job ended before the span was over
};

// The hub's application object, counting the frames drawn while its job runs; the window closes
// once the job has run for the measured span.
class MeasuredHub final : public sorvel::ui::App {
public:
    MeasuredHub(sorvel::hub::HubApp app, Clock::duration span, Figures& figures)
        : app_(std::move(app)), span_(span), figures_(figures) {}
    ~MeasuredHub() override { sorvel::hub::drop_hub_app(app_); }
    MeasuredHub(const MeasuredHub&) = delete;
    MeasuredHub& operator=(const MeasuredHub&) = delete;

    void update(sorvel::ui::Context& context) override {
        sorvel::hub::update_hub_frame(app_, context);
        if (!app_.task) {
            figures_.ended_early = true;
            context.send_viewport_command(sorvel::ui::ViewportCommand::close);
            return;
        }
        const Clock::time_point now = Clock::now();
        if (!started_) {
            started_ = now;
            cpu_at_start_ = process_cpu_seconds();
            return;
        }
        ++figures_.frames;
        if (now - *started_ >= span_) {
            figures_.seconds = std::chrono::duration<double>(now - *started_).count();
            figures_.cpu_seconds = process_cpu_seconds() - cpu_at_start_;
            context.send_viewport_command(sorvel::ui::ViewportCommand::close);
        } else {
            context.request_repaint_after(span_ - (now - *started_));
        }
    }

private:
    sorvel::hub::HubApp app_;
    Clock::duration span_;
    Figures& figures_;
    std::optional<Clock::time_point> started_;
    double cpu_at_start_ = 0.0;
};

// Frames per second and CPU seconds per second of the hub's process over three seconds of a
// catalogue job that never hears back.
void BM_HubWhileAJobWaits(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: set DISPLAY (for example under xvfb-run)");
        return;
    }
    const SilentService service;
    if (service.port() == 0) {
        state.SkipWithError("no loopback port");
        return;
    }
    double frames = 0.0, seconds = 0.0, cpu = 0.0;
    for (auto _ : state) {
        sorvel::test::ScratchFolder scratch;
        sorvel::test::ScopedEnvironment environment;
        environment.set("XDG_CONFIG_HOME", scratch.path("config"));
        environment.set("SORVEL_STUDIO_HOME", scratch.path("studio"));
        sorvel::studio::Preferences preferences = sorvel::studio::make_default_preferences();
        preferences.check_updates = true;  // the catalogue job starts with the window
        preferences.catalog_url =
            "https://127.0.0.1:" + std::to_string(service.port()) + "/catalog.json";
        preferences.projects_root = scratch.path("projects");
        preferences.install_root = scratch.path("editors");
        if (!sorvel::studio::save_preferences(preferences)) {
            state.SkipWithError("the preferences could not be written");
            return;
        }
        Figures figures;
        const std::vector<std::string> arguments;
        const auto ran =
            sorvel::ui::run(sorvel::hub::hub_window_options(), [&](sorvel::ui::Context& context) {
                return std::make_unique<MeasuredHub>(
                    sorvel::hub::create_hub_app(context, arguments), 3s, figures);
            });
        if (!ran) {
            state.SkipWithError(ran.error().c_str());
            return;
        }
        if (figures.ended_early || figures.seconds == 0.0) {
            state.SkipWithError("the job ended before the span was over");
            return;
        }
        frames += static_cast<double>(figures.frames);
        seconds += figures.seconds;
        cpu += figures.cpu_seconds;
        state.SetIterationTime(figures.seconds);
    }
    state.counters["frames_per_second"] = seconds > 0.0 ? frames / seconds : 0.0;
    state.counters["cpu_seconds_per_second"] = seconds > 0.0 ? cpu / seconds : 0.0;
}

}  // namespace

BENCHMARK(BM_HubWhileAJobWaits)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
