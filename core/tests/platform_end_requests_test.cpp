// End requests: each of SIGTERM, SIGINT and SIGHUP becomes a noted request reported on the watch's
// own thread; a second one ends the program by the signal; after the watch the signal ends it
// again. Each case runs in a child process of its own (a death test), whose only thread is the
// test's, so that no other thread of the test program takes the signal.
#include "core/platform/end_requests.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace sorvel::platform {
namespace {

// Ends the child with `code` after naming the step that failed.
[[noreturn]] void fail_with(int code, const char* step) {
    std::fprintf(stderr, "%s\n", step);
    std::_Exit(code);
}

// Starts a watch, sends the signal to the whole process and waits for the report; ends the child
// with 0 when the request was noted and reported on another thread. With `twice` the signal is
// sent again after the report.
[[noreturn]] void send_to_watch(int signal_number, bool twice) {
    std::promise<std::thread::id> reported;
    auto watch = EndRequestWatch::start([&] { reported.set_value(std::this_thread::get_id()); });
    if (!watch) fail_with(2, "the watch did not start");
    if ((*watch)->requested()) fail_with(3, "a request before any signal");
    ::kill(::getpid(), signal_number);
    if (reported.get_future().get() == std::this_thread::get_id()) {
        fail_with(4, "reported on the signalling thread");
    }
    if (!(*watch)->requested()) fail_with(5, "the request was not noted");
    if (twice) {
        ::kill(::getpid(), signal_number);
        // The watch ends the program; the join in its end would wait for that.
        for (;;) ::pause();
    }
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
    EXPECT_EXIT(send_to_watch(GetParam(), false), testing::ExitedWithCode(0), "");
}

TEST_P(EndRequests, ASecondSignalEndsTheProgramByTheSignal) {
    EXPECT_EXIT(send_to_watch(GetParam(), true), testing::KilledBySignal(GetParam()), "");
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
