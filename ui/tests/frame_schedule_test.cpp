// Frames on demand: input, requests and their deadlines.
#include "ui/frame_schedule.hpp"

#include <gtest/gtest.h>

#include "ui/context.hpp"

namespace sorvel::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(FrameSchedule, IdleDrawsNothingAndWaitsForEvents) {
    FrameSchedule schedule;
    // An hour ahead rules out a deadline that is merely far off.
    EXPECT_FALSE(schedule.due(Clock::now() + 1h));
    // An empty result means there is no time to wake at, only events to wait for.
    EXPECT_FALSE(schedule.wait_until());
}

TEST(FrameSchedule, InputGivesItsFrameAndTwoMore) {
    FrameSchedule schedule;
    Clock::time_point now{};
    schedule.input_arrived();
    int frames = 0;
    // The cap makes a schedule that never runs dry fail the count below instead of looping for
    // ever.
    while (schedule.due(now) && frames < 10) {
        schedule.frame_started(now);
        ++frames;
        // Steps far longer than a frame interval, so that only the number of frames owed can end
        // the loop.
        now += 1s;
    }
    EXPECT_EQ(frames, 1 + FrameSchedule::frames_after_input);
}

TEST(FrameSchedule, FrameIntervalFollowsTheDisplayUpToSixtyAFrameSecond) {
    // A sixtieth of a second cut to whole nanoseconds: 1,000,000,000 / 60 = 16,666,666.
    const Clock::duration sixtieth = std::chrono::nanoseconds{16'666'666};
    // Unknown rates (0 and -1) and faster displays get a sixtieth; slower ones get their own
    // period. At 30 Hz that is 33,333,333 ns, one more than twice the truncated sixtieth, hence
    // the added 1ns.
    const struct {
        int refresh_hz;
        Clock::duration interval;
    } cases[] = {
        {0, sixtieth},   {-1, sixtieth},           {60, sixtieth},
        {144, sixtieth}, {30, 2 * sixtieth + 1ns}, {50, 20ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refresh_hz);
        EXPECT_EQ(FrameSchedule::frame_interval_for(c.refresh_hz), c.interval);
    }
}

// A frame asked for at once in every frame (a spinner) is drawn no faster than the interval, and
// the loop is told to wait until the next one may be drawn.
TEST(FrameSchedule, RequestsInEveryFrameComeAtMostOncePerInterval) {
    FrameSchedule schedule;
    const Clock::duration interval = FrameSchedule::frame_interval_for(60);
    schedule.set_min_interval(interval);
    const Clock::time_point t0{};
    int frames = 0;
    schedule.request_now();
    // One second of a loop waking every 0.1 ms, each frame asking for the next at once.
    for (Clock::time_point now = t0; now < t0 + 1s; now += 100us) {
        // A wake that comes too early must be given a time still ahead; a time already reached
        // would make the loop spin without drawing.
        if (!schedule.due(now)) {
            ASSERT_TRUE(schedule.wait_until());
            EXPECT_GT(*schedule.wait_until(), now);
            continue;
        }
        schedule.frame_started(now);
        ++frames;
        schedule.request_now();
    }
    // With wakes 0.1 ms apart, 16,666,666 ns have first passed after 16.7 ms. Sixty frames spaced
    // like that start between 0 and 985.3 ms; the next would fall at 1002 ms, outside the second.
    EXPECT_EQ(frames, 60);
}

TEST(FrameSchedule, InputAndDeadlinesWaitForTheInterval) {
    FrameSchedule schedule;
    schedule.set_min_interval(20ms);
    const Clock::time_point t0{};
    schedule.input_arrived();
    // No frame came before this one, so there is no interval to wait out.
    ASSERT_TRUE(schedule.due(t0));
    schedule.frame_started(t0);
    EXPECT_FALSE(schedule.due(t0 + 19ms));
    EXPECT_EQ(schedule.wait_until(), t0 + 20ms);
    EXPECT_TRUE(schedule.due(t0 + 20ms));
    schedule.frame_started(t0 + 20ms);
    // The third frame since the input uses up the last one it gave, so the request below is all
    // that is left.
    schedule.frame_started(t0 + 40ms);
    schedule.request_at(t0 + 45ms);
    // The later of two times counts: the deadline at 45 ms, and the end of the interval at 40 + 20
    // = 60 ms.
    EXPECT_EQ(schedule.wait_until(), t0 + 60ms);
    EXPECT_FALSE(schedule.due(t0 + 59ms));
    EXPECT_TRUE(schedule.due(t0 + 60ms));
}

TEST(FrameSchedule, KeepsTheEarliestDeadline) {
    FrameSchedule schedule;
    const Clock::time_point t0{};
    schedule.request_at(t0 + 500ms);
    schedule.request_at(t0 + 100ms);
    schedule.request_at(t0 + 300ms);
    EXPECT_EQ(schedule.wait_until(), t0 + 100ms);
    EXPECT_FALSE(schedule.due(t0 + 99ms));
    EXPECT_TRUE(schedule.due(t0 + 100ms));
    // One frame answers all three requests: those for 300 ms and 500 ms are dropped with it, so
    // code that still needs a later frame has to ask again while drawing.
    schedule.frame_started(t0 + 100ms);
    EXPECT_FALSE(schedule.due(t0 + 100ms));
    EXPECT_FALSE(schedule.wait_until());
}

TEST(ContextRepaint, KeepsTheEarliestRequestUntilItsFrame) {
    Context context;
    const Clock::time_point t0 = Clock::now();
    // Delays count from the time passed in here, not from the clock when the request is made,
    // which is why the deadlines below can be compared exactly.
    context.begin_frame(t0, {});
    context.request_repaint_after(200ms);
    context.request_repaint_after(100ms);
    context.request_repaint_after(150ms);
    EXPECT_EQ(context.repaint_deadline(), t0 + 100ms);
    // A frame that comes before the deadline, for input say, must not swallow the request; only
    // one that reaches it does.
    context.begin_frame(t0 + 50ms, {});
    EXPECT_EQ(context.repaint_deadline(), t0 + 100ms);
    context.begin_frame(t0 + 100ms, {});
    EXPECT_FALSE(context.repaint_deadline());
}

TEST(ContextInput, GivesTheFirstScreenshotAndTheFocus) {
    Context context;
    EXPECT_FALSE(context.focused());
    EXPECT_EQ(context.screenshot(), nullptr);
    FrameInput input;
    input.focused = true;
    input.events.emplace_back(ScreenshotEvent{RgbaImage{1, 1, {1, 2, 3, 255}}});
    // Differs in width from the first, so the width alone tells which of the two was kept. Its
    // missing pixels are never looked at.
    input.events.emplace_back(ScreenshotEvent{RgbaImage{2, 1, {}}});
    context.begin_frame(Clock::now(), std::move(input));
    EXPECT_TRUE(context.focused());
    ASSERT_NE(context.screenshot(), nullptr);
    EXPECT_EQ(context.screenshot()->width, 1u);
    context.send_viewport_command(ViewportCommand::screenshot);
    context.send_viewport_command(ViewportCommand::close);
    // Commands come out in the order they were sent, and taking them empties the queue, so none is
    // carried out twice.
    EXPECT_EQ(context.take_viewport_commands(),
              (std::vector{ViewportCommand::screenshot, ViewportCommand::close}));
    EXPECT_TRUE(context.take_viewport_commands().empty());
}

}  // namespace
}  // namespace sorvel::ui
