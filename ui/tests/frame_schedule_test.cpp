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
    EXPECT_FALSE(schedule.due(Clock::now() + 1h));
    EXPECT_FALSE(schedule.wait_until());
}

TEST(FrameSchedule, InputGivesItsFrameAndTwoMore) {
    FrameSchedule schedule;
    const Clock::time_point t0{};
    schedule.input_arrived();
    int frames = 0;
    while (schedule.due(t0) && frames < 10) {
        schedule.frame_started(t0);
        ++frames;
    }
    EXPECT_EQ(frames, 1 + FrameSchedule::frames_after_input);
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
    schedule.frame_started(t0 + 100ms);
    EXPECT_FALSE(schedule.due(t0 + 100ms));
    EXPECT_FALSE(schedule.wait_until());
}

TEST(ContextRepaint, KeepsTheEarliestRequestUntilItsFrame) {
    Context context;
    const Clock::time_point t0 = Clock::now();
    context.begin_frame(t0, {});
    context.request_repaint_after(200ms);
    context.request_repaint_after(100ms);
    context.request_repaint_after(150ms);
    EXPECT_EQ(context.repaint_deadline(), t0 + 100ms);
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
    input.events.emplace_back(ScreenshotEvent{RgbaImage{2, 1, {}}});
    context.begin_frame(Clock::now(), std::move(input));
    EXPECT_TRUE(context.focused());
    ASSERT_NE(context.screenshot(), nullptr);
    EXPECT_EQ(context.screenshot()->width, 1u);
    context.send_viewport_command(ViewportCommand::screenshot);
    context.send_viewport_command(ViewportCommand::close);
    EXPECT_EQ(context.take_viewport_commands(),
              (std::vector{ViewportCommand::screenshot, ViewportCommand::close}));
    EXPECT_TRUE(context.take_viewport_commands().empty());
}

}  // namespace
}  // namespace sorvel::ui
