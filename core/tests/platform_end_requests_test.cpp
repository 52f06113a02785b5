// End requests: the times at which a request repeats the first and at which it ends the program;
// each of SIGTERM, SIGINT and SIGHUP becomes a noted request reported on the watch's own thread, a
// second one within a second of it changes nothing, a later one ends the program by the signal;
// a signal ignored at the start stays ignored; one pending while the watch ends is taken by the
// end; after the watch the signal ends the program again.
// Each signal case runs in a child process of its own (a death test), whose only thread is the
// test's, so that no other thread of the test program takes the signal.
#include "core/platform/end_requests.hpp"

#include <gtest/gtest.h>

namespace sorvel::platform {
namespace {

using namespace std::chrono_literals;

TEST(EndRequestTimes, RequestsWithinASecondOfTheFirstAreTheFirst) {
    const MonotonicInstant first{100s};
    const struct {
        std::chrono::nanoseconds after;
        EndRequestAction action;
    } later[] = {
        {0ns, EndRequestAction::ignore},
        {1ms, EndRequestAction::ignore},
        {999'999'999ns, EndRequestAction::ignore},
        {1s, EndRequestAction::end_now},
        {5s, EndRequestAction::end_now},
        {-1ms, EndRequestAction::ignore},  // taken on another thread a moment before
    };
    for (const auto& request : later) {
        EndRequestTimes times;
        EXPECT_FALSE(times.any());
        EXPECT_EQ(times.take(first), EndRequestAction::close);
        EXPECT_TRUE(times.any());
        EXPECT_EQ(times.take(first + request.after), request.action) << request.after.count();
    }
    // Only the first request's time counts: a repeat does not move it.
    EndRequestTimes times;
    ASSERT_EQ(times.take(first), EndRequestAction::close);
    ASSERT_EQ(times.take(first + 900ms), EndRequestAction::ignore);
    EXPECT_EQ(times.take(first + 1100ms), EndRequestAction::end_now);
}

}  // namespace
}  // namespace sorvel::platform

#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sorvel::platform {
namespace {

using namespace std::chrono_literals;

// Ends the child with `code` after naming the step that failed.
[[noreturn]] void fail_with(int code, const char* step) {
    std::fprintf(stderr, "%s\n", step);
    std::_Exit(code);
}

// Sends the signal to the whole process and waits until it is no longer pending: the watch has
// taken it (or it was ignored), whatever it did with it.
void send_and_wait_until_taken(int signal_number) {
    ::kill(::getpid(), signal_number);
    for (;;) {
        sigset_t pending;
        sigpending(&pending);
        if (!sigismember(&pending, signal_number)) return;
        std::this_thread::yield();
    }
}

// Starts a watch on a clock moved by hand, sends the signal to the whole process and waits for the
// report; ends the child with 0 when the request was noted and reported on another thread. With
// `again_after`, the signal (or `again`, when given) is sent once more that long after the first.
[[noreturn]] void send_to_watch(int signal_number,
                                std::optional<std::chrono::milliseconds> again_after = {},
                                int again = 0) {
    std::atomic<MonotonicInstant> now{MonotonicInstant{10s}};
    std::promise<std::thread::id> reported;
    auto watch = EndRequestWatch::start([&] { reported.set_value(std::this_thread::get_id()); },
                                        [&] { return now.load(); });
    if (!watch) fail_with(2, "the watch did not start");
    if ((*watch)->requested()) fail_with(3, "a request before any signal");
    ::kill(::getpid(), signal_number);
    if (reported.get_future().get() == std::this_thread::get_id()) {
        fail_with(4, "reported on the signalling thread");
    }
    if (!(*watch)->requested()) fail_with(5, "the request was not noted");
    if (again_after) {
        now = now.load() + *again_after;
        send_and_wait_until_taken(again != 0 ? again : signal_number);
    }
    watch->reset();
    std::_Exit(0);
}

// Started with the signal ignored, the watch leaves it so: the signal does nothing, before and
// after the watch.
[[noreturn]] void send_ignored(int signal_number) {
    ::signal(signal_number, SIG_IGN);
    auto watch = EndRequestWatch::start([] { fail_with(7, "an ignored signal was reported"); });
    if (!watch) fail_with(2, "the watch did not start");
    send_and_wait_until_taken(signal_number);
    if ((*watch)->requested()) fail_with(5, "an ignored signal was noted");
    watch->reset();
    send_and_wait_until_taken(signal_number);
    std::_Exit(0);
}

// The eventfds the process holds, by descriptor number.
std::set<int> eventfds() {
    std::set<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target == "anon_inode:[eventfd]") {
            found.insert(std::stoi(entry.path().filename().string()));
        }
    }
    return found;
}

// A signal that arrives while the watch ends, after its thread has stopped looking, is taken by
// the end as the watch would have taken it. The first request's report holds the watch's thread
// until the watch's end has told it to stop (its stop eventfd becomes readable), so that the
// second signal, sent meanwhile, is still pending when the thread ends. Within the first second it
// repeats the first request and the child exits with 0; left pending, it would end the child
// once the end unblocks it.
[[noreturn]] void send_while_the_watch_ends(int signal_number) {
    std::atomic<MonotonicInstant> now{MonotonicInstant{10s}};
    std::promise<void> reported;
    std::atomic<int> stop_fd = -1;
    const std::set<int> before = eventfds();
    auto watch = EndRequestWatch::start(
        [&] {
            reported.set_value();
            pollfd stopping{stop_fd.load(), POLLIN, 0};
            while (::poll(&stopping, 1, -1) < 0) {
            }
        },
        [&] { return now.load(); });
    if (!watch) fail_with(2, "the watch did not start");
    std::vector<int> made;
    std::ranges::set_difference(eventfds(), before, std::back_inserter(made));
    if (made.size() != 1) fail_with(8, "the watch's stop eventfd was not found");
    stop_fd = made.front();
    ::kill(::getpid(), signal_number);
    reported.get_future().get();
    now = now.load() + 500ms;
    ::kill(::getpid(), signal_number);
    sigset_t pending;
    sigpending(&pending);
    if (!sigismember(&pending, signal_number)) fail_with(9, "the second signal is not pending");
    watch->reset();
    std::_Exit(0);
}

// After the watch has ended the signal ends the program again.
[[noreturn]] void send_after_watch(int signal_number) {
    auto watch = EndRequestWatch::start([] {});
    if (!watch) fail_with(2, "the watch did not start");
    watch->reset();
    ::kill(::getpid(), signal_number);
    fail_with(6, "the signal did not end the program");
}

class EndRequests : public testing::TestWithParam<int> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(EndRequests, TheFirstSignalIsARequestReportedOnTheWatchThread) {
    EXPECT_EXIT(send_to_watch(GetParam()), testing::ExitedWithCode(0), "");
}

TEST_P(EndRequests, ASecondSignalWithinASecondChangesNothing) {
    EXPECT_EXIT(send_to_watch(GetParam(), 999ms), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(send_to_watch(GetParam(), 0ms), testing::ExitedWithCode(0), "");
    // A session's end: SIGTERM and at once SIGHUP; a doubled Ctrl+C.
    EXPECT_EXIT(send_to_watch(GetParam(), 0ms, SIGHUP), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(send_to_watch(GetParam(), 500ms, SIGINT), testing::ExitedWithCode(0), "");
}

TEST_P(EndRequests, ASecondSignalASecondLaterEndsTheProgramByTheSignal) {
    EXPECT_EXIT(send_to_watch(GetParam(), 1000ms), testing::KilledBySignal(GetParam()), "");
    EXPECT_EXIT(send_to_watch(GetParam(), 3000ms), testing::KilledBySignal(GetParam()), "");
}

TEST_P(EndRequests, ARepeatPendingWhileTheWatchEndsChangesNothing) {
    EXPECT_EXIT(send_while_the_watch_ends(GetParam()), testing::ExitedWithCode(0), "");
}

TEST_P(EndRequests, ASignalIgnoredAtTheStartStaysIgnored) {
    EXPECT_EXIT(send_ignored(GetParam()), testing::ExitedWithCode(0), "");
}

TEST_P(EndRequests, AfterTheWatchTheSignalEndsTheProgram) {
    EXPECT_EXIT(send_after_watch(GetParam()), testing::KilledBySignal(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndRequests, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "SIGTERM"
                                                : info.param == SIGINT ? "SIGINT"
                                                                       : "SIGHUP");
                         });

}  // namespace
}  // namespace sorvel::platform
#endif
