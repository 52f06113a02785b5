// End requests on POSIX: SIGTERM, SIGINT and SIGHUP blocked and read from a signalfd by a thread
// of the watch's own, so that no signal handler runs at all.
#include "core/platform/end_requests.hpp"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>

#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {

struct EndRequestWatch::State {
    std::function<void()> on_request;
    MonotonicClock clock;
    EndRequestTimes times;
    sigset_t signals{};
    sigset_t previous_mask{};  // the starting thread's mask, put back at the end
    int signal_fd = -1;
    int stop_fd = -1;  // an eventfd written once to end the thread
    std::thread thread;

    ~State() {
        if (signal_fd >= 0) ::close(signal_fd);
        if (stop_fd >= 0) ::close(stop_fd);
    }
};

namespace {

// Ends the process as the signal's default action does; exit status 128 + the signal when the
// action is not to end it.
[[noreturn]] void end_now(int signal_number) {
    ::signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal_number);
    ::_exit(128 + signal_number);
}

bool ignored_at_start(int signal_number) {
    struct sigaction current {};
    return ::sigaction(signal_number, nullptr, &current) == 0 &&
           (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

// Takes the signals waiting in the signalfd; false when none was waiting (or it failed).
bool take_waiting_signal(EndRequestWatch::State& state) {
    signalfd_siginfo info{};
    if (::read(state.signal_fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
        return false;
    }
    switch (state.times.take(state.clock())) {
        case EndRequestAction::close:
            state.on_request();
            break;
        case EndRequestAction::ignore:
            break;
        case EndRequestAction::end_now:
            end_now(static_cast<int>(info.ssi_signo));
    }
    return true;
}

void watch_signals(EndRequestWatch::State& state) {
    for (;;) {
        pollfd watched[2] = {{state.signal_fd, POLLIN, 0}, {state.stop_fd, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if ((watched[0].revents & POLLIN) != 0) take_waiting_signal(state);
    }
}

}  // namespace

OsResult<std::unique_ptr<EndRequestWatch>> EndRequestWatch::start(std::function<void()> on_request,
                                                                  MonotonicClock clock) {
    auto state = std::make_unique<State>();
    state->on_request = std::move(on_request);
    state->clock = std::move(clock);
    sigemptyset(&state->signals);
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        if (!ignored_at_start(signal_number)) sigaddset(&state->signals, signal_number);
    }
    const int blocked = ::pthread_sigmask(SIG_BLOCK, &state->signals, &state->previous_mask);
    if (blocked != 0) return std::unexpected(os_error(static_cast<std::uint32_t>(blocked)));
    // Non-blocking, so that the end can take what is left without waiting.
    state->signal_fd = ::signalfd(-1, &state->signals, SFD_CLOEXEC | SFD_NONBLOCK);
    state->stop_fd = ::eventfd(0, EFD_CLOEXEC);
    if (state->signal_fd < 0 || state->stop_fd < 0) {
        const OsError error = posix::last_error();
        ::pthread_sigmask(SIG_SETMASK, &state->previous_mask, nullptr);
        return std::unexpected(error);
    }
    State& watched = *state;
    state->thread = std::thread([&watched] { watch_signals(watched); });
    return std::unique_ptr<EndRequestWatch>(new EndRequestWatch(std::move(state)));
}

EndRequestWatch::EndRequestWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

EndRequestWatch::~EndRequestWatch() {
    const std::uint64_t one = 1;
    // The thread ends at the next look whatever the write's result; a failed write leaves it
    // waiting, which the join would then wait for, so the write is retried on interruptions.
    while (::write(state_->stop_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
    state_->thread.join();
    // What arrived meanwhile is still blocked and would act once unblocked: a request that repeats
    // the first one changes nothing even now.
    while (take_waiting_signal(*state_)) {
    }
    ::pthread_sigmask(SIG_SETMASK, &state_->previous_mask, nullptr);
}

bool EndRequestWatch::requested() const {
    return state_->times.any();
}

}  // namespace sorvel::platform
