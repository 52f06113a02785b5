// Motion library checks: budgets, clips and their keys, transitions, references, scene animators.
#include <gtest/gtest.h>

#include <limits>

#include "core/model/defaults.hpp"
#include "core/tests/validate_fixtures.hpp"

namespace sorvel::test {
namespace {

// One message stands for the clip, transition and preload budgets together, so a library that
// breaks two of them still expects a single entry.
const std::string limits = "Motion library exceeds its clip/transition/preload limits";

// Sets the id and the two clip ids and leaves the other fields at their defaults. A case that uses
// it must also add the named clips, or expect the invalid transition message.
model::TransitionPreset transition(std::string id, std::string incoming, std::string outgoing) {
    model::TransitionPreset t;
    t.id = std::move(id);
    t.incoming = std::move(incoming);
    t.outgoing = std::move(outgoing);
    return t;
}

// Reveal, scale and opacity sit inside the ranges that the Clips table probes, so the time is the
// one value here that can make a clip fail.
model::AnimationKey key(float time) {
    return {.reveal = 1,
            .time = time,
            .position = {0, 0},
            .scale = {1, 1},
            .rotation = 0,
            .opacity = 1};
}

// Being the default library and being a valid one are separate questions: a changed budget ends
// the first without touching the second.
TEST(ValidateMotion, DefaultLibrary) {
    model::Project project = minimal_project();
    EXPECT_TRUE(model::is_default_motion_library(project.motion));
    EXPECT_EQ(validate::validate_motion_library(project), Messages{});
    // 16 lies at the lower edge of the accepted range, since the Budgets table shows 15 refused.
    // The library is therefore still valid, just no longer the default.
    project.motion.preload_budget_mb = 16;
    EXPECT_FALSE(model::is_default_motion_library(project.motion));
    EXPECT_EQ(validate::validate_motion_library(project), Messages{});
    // Resets the library first, so that the last check sees the change to default_transition and
    // not the budget set above.
    project.motion = {};
    project.motion.default_transition = "";
    EXPECT_FALSE(model::is_default_motion_library(project.motion));
}

// Limits are tested in pairs on both sides of the edge: 4 scenes pass and 5 fail, 512 passes and
// 513 fails. When a limit is changed, both rows of its pair have to move.
TEST(ValidateMotion, Budgets) {
    const ProjectCase cases[] = {
        {"4 preloaded scenes", [](auto& p) { p.motion.preload_scenes = 4; }, {}},
        {"5 preloaded scenes", [](auto& p) { p.motion.preload_scenes = 5; }, {limits}},
        {"budget 15", [](auto& p) { p.motion.preload_budget_mb = 15; }, {limits}},
        {"budget 512", [](auto& p) { p.motion.preload_budget_mb = 512; }, {}},
        {"budget 513 and 5 scenes",
         [](auto& p) {
             // Two budgets are exceeded at once, yet one message is expected: the limits are
             // reported together and not one by one.
             p.motion.preload_budget_mb = 513;
             p.motion.preload_scenes = 5;
         },
         {limits}},
        {"4096 clips",
         [](auto& p) {
             // The ids run from c0 to c4095 because a repeated id would be reported as an invalid
             // clip and blur the count under test.
             for (int i = 0; i < 4096; ++i) p.motion.clips.push_back(clip("c" + std::to_string(i)));
         },
         {}},
        {"4097 clips",
         [](auto& p) {
             // These clips are also valid one by one, so the budget message stands alone.
             for (int i = 0; i < 4097; ++i) p.motion.clips.push_back(clip("c" + std::to_string(i)));
         },
         {limits}},
        {"256 transitions",
         [](auto& p) {
             // Both ends of the transitions below name this clip. Without it, each of them would
             // be reported as invalid.
             p.motion.clips.push_back(clip("c"));
             for (int i = 0; i < 256; ++i)
                 p.motion.transitions.push_back(transition("t" + std::to_string(i), "c", "c"));
         },
         {}},
        {"257 transitions",
         [](auto& p) {
             p.motion.clips.push_back(clip("c"));
             for (int i = 0; i < 257; ++i)
                 p.motion.transitions.push_back(transition("t" + std::to_string(i), "c", "c"));
         },
         {limits}},
    };
    expect_messages(cases);
}

// A library with one clip `c` changed by `change`, and whether it passes.
struct ClipCase {
    std::string_view label;
    // A plain function pointer, so the lambdas in the table must not capture anything. Their auto&
    // parameter is deduced as MotionClip& on conversion.
    void (*change)(model::MotionClip&);
    bool valid;
};

// The key rows rely on the duration of the built clip: a key at 1 must fit and a key at 1.5 must
// not. A fixture with another duration could turn these rows around.
TEST(ValidateMotion, Clips) {
    const ClipCase cases[] = {
        {"as built", [](auto&) {}, true},
        {"duration 0.01", [](auto& c) { c.duration = 0.01f; }, true},
        {"duration 0.005", [](auto& c) { c.duration = 0.005f; }, false},
        {"duration 3600", [](auto& c) { c.duration = 3600; }, true},
        {"duration 3600.5", [](auto& c) { c.duration = 3600.5f; }, false},
        {"duration NaN", [](auto& c) { c.duration = nan; }, false},
        {"no keys", [](auto& c) { c.keys.clear(); }, false},
        {"keys at 0 and 0",
         [](auto& c) {
             // Equal times fail, so key times must strictly increase, not merely avoid going
             // backwards.
             c.keys = {key(0), key(0)};
         },
         false},
        {"keys at 0 and 1",
         [](auto& c) {
             c.keys = {key(0), key(1)};
         },
         true},
        {"keys at 0.5 and 0.25",
         [](auto& c) {
             // Both times lie inside the duration, which leaves their order as the sole fault.
             c.keys = {key(0.5f), key(0.25f)};
         },
         false},
        {"key after the duration", [](auto& c) { c.keys = {key(1.5f)}; }, false},
        {"key before 0", [](auto& c) { c.keys = {key(-0.1f)}; }, false},
        {"key at -0", [](auto& c) { c.keys = {key(-0.0f)}; }, true},
        {"reveal 1.5", [](auto& c) { c.keys[0].reveal = 1.5f; }, false},
        {"reveal NaN", [](auto& c) { c.keys[0].reveal = nan; }, false},
        {"scale 0",
         [](auto& c) {
             // One bad axis is enough to refuse the key, even though the other is fine. Zero is
             // already outside the range, while 100 below is still inside it.
             c.keys[0].scale = {0, 1};
         },
         false},
        {"scale 100",
         [](auto& c) {
             c.keys[0].scale = {1, 100};
         },
         true},
        {"scale 100.5",
         [](auto& c) {
             c.keys[0].scale = {1, 100.5f};
         },
         false},
        {"opacity 1.01", [](auto& c) { c.keys[0].opacity = 1.01f; }, false},
        {"position NaN",
         [](auto& c) {
             // NaN needs its own rows because comparisons such as nan < 0 and nan > 1 are both
             // false, so a check that merely looks for values out of range would let it pass.
             c.keys[0].position = {0, nan};
         },
         false},
        {"rotation infinite",
         [](auto& c) { c.keys[0].rotation = std::numeric_limits<float>::infinity(); }, false},
        {"128 keys",
         [](auto& c) {
             // The last key is at 127, so the duration is raised to 200. Otherwise the clip would
             // fail for a key after its end and not show anything about the count.
             c.duration = 200;
             // Removes the fixture's keys, so that the count is exactly 128 and the times start
             // cleanly at 0.
             c.keys.clear();
             for (int i = 0; i < 128; ++i) c.keys.push_back(key(static_cast<float>(i)));
         },
         true},
        {"129 keys",
         [](auto& c) {
             // The last key is at 128 and still fits, so the number of keys is the one thing
             // wrong.
             c.duration = 200;
             c.keys.clear();
             for (int i = 0; i < 129; ++i) c.keys.push_back(key(static_cast<float>(i)));
         },
         false},
        {"name of 512 bytes", [](auto& c) { c.name = std::string(512, 'n'); }, true},
        {"name of 513 bytes", [](auto& c) { c.name = std::string(513, 'n'); }, false},
        {"id with a dot", [](auto& c) { c.id = "c.1"; }, false},
    };
    // Runs the whole project validator and not just the motion part, so a row also fails if
    // another check reacts to the clip.
    for (const auto& c : cases) {
        model::Project project = minimal_project();
        project.motion.clips.push_back(clip("c"));
        c.change(project.motion.clips[0]);
        // Read after the change because a row may rename the clip: the dotted id must appear in
        // the message as 'c.1'.
        const std::string& id = project.motion.clips[0].id;
        EXPECT_EQ(validate::validate_project(project),
                  c.valid ? Messages{} : Messages{"Invalid animation clip '" + id + "'"})
            << c.label;
    }
}

TEST(ValidateMotion, TransitionsAndReferences) {
    const ProjectCase cases[] = {
        {"duplicate clip ids",
         [](auto& p) {
             // The first holder of an id is accepted and the repeat is reported, hence one message
             // for two clips.
             p.motion.clips = {clip("fade"), clip("fade")};
         },
         {"Invalid animation clip 'fade'"}},
        {"a transition reusing a clip id",
         [](auto& p) {
             // The clip does not loop and exists, so the reused id is the fault: clips and
             // transitions share one set of ids. The hint about looping is part of the fixed
             // message text.
             p.motion.clips = {clip("fade")};
             p.motion.transitions = {transition("fade", "fade", "fade")};
         },
         {"Invalid transition 'fade' (use non-looping clips)"}},
        {"looping incoming clip, missing outgoing clip",
         [](auto& p) {
             // Transition a fails because its incoming clip loops, b because there is no clip x.
             // Both causes give the same wording.
             p.motion.clips = {clip("in", true), clip("out")};
             p.motion.transitions = {transition("a", "in", "out"), transition("b", "out", "x")};
         },
         {"Invalid transition 'a' (use non-looping clips)",
          "Invalid transition 'b' (use non-looping clips)"}},
        {"the first clip of an id decides",
         [](auto& p) {
             // A lookup by id finds the first clip, which loops, so the transition is refused. If
             // the later, non-looping clip won, the second message would vanish.
             p.motion.clips = {clip("in", true), clip("in", false)};
             p.motion.transitions = {transition("a", "in", "in")};
         },
         {"Invalid animation clip 'in'", "Invalid transition 'a' (use non-looping clips)"}},
        {"references and targets",
         [](auto& p) {
             p.motion.clips = {clip("c")};
             p.motion.transitions = {transition("t", "c", "c")};
             p.scenes = {scene("intro")};
             p.screens = {screen("menu")};
             p.motion.default_transition = "gone";
             // Transition ids are resolved before targets: 'lost' is reported ahead of 'intro'
             // although its key sorts last. The prefix picks the collection, so scene:menu is
             // missing even though a screen menu exists, and ids are case-sensitive, so
             // screen:Menu is missing too.
             p.motion.overrides = {{"scene:intro", "t"},    {"scene:menu", "t"},
                                   {"screen:menu", "lost"}, {"screen:Menu", "t"},
                                   {"intro", "t"},          {"scene:", "t"}};
         },
         {"Missing transition 'gone'", "Missing transition 'lost'",
          "Missing transition target 'intro'", "Missing transition target 'scene:'",
          "Missing transition target 'scene:menu'", "Missing transition target 'screen:Menu'"}},
        {"an invalid transition still resolves references",
         [](auto& p) {
             // There are no clips, so t is invalid, but its id still counts as known. The default
             // transition therefore adds no missing transition message.
             p.motion.transitions = {transition("t", "none", "none")};
             p.motion.default_transition = "t";
         },
         {"Invalid transition 't' (use non-looping clips)"}},
    };
    expect_messages(cases);
}

TEST(ValidateMotion, SceneAnimators) {
    const ProjectCase cases[] = {
        {"object of another scene",
         [](auto& p) {
             p.motion.clips = {clip("c")};
             p.scenes = {scene("a", {object("x")}), scene("b", {object("y")})};
             // Keys have the form scene/object, and the object must belong to that very scene: y
             // exists, but in scene b.
             p.motion.scene_objects["a/x"] = {{.clip = "c"}};
             p.motion.scene_objects["a/y"] = {{.clip = "c"}};
         },
         {"Missing animator target 'a/y'"}},
        {"17 bindings, then every binding",
         [](auto& p) {
             p.motion.clips = {clip("c")};
             p.scenes = {scene("a", {object("x")})};
             auto& bindings = p.motion.scene_objects["a/x"];
             // Starts from 17 good bindings and then spoils those at index 3 and 16. The second
             // fault is in the last binding, which proves that checking goes on after the budget
             // message.
             bindings.assign(17, model::AnimatorBinding{.clip = "c"});
             bindings[3].trigger = model::AnimatorTrigger::Hover;
             bindings[16].clip = "none";
         },
         {"Too many scene animator bindings", "Invalid scene animator 'a/x'",
          "Invalid scene animator 'a/x'"}},
        {"binding limits",
         [](auto& p) {
             p.motion.clips = {clip("c")};
             p.scenes = {scene("a", {object("x")})};
             // The first three bindings sit on accepted edges and the other five each break one
             // rule. The message names the key and not the position, so five identical lines are
             // expected.
             p.motion.scene_objects["a/x"] = {
                 {.clip = "c", .speed = 0.01f},
                 {.clip = "c", .speed = 20},
                 {.clip = "c", .delay = 3600},
                 {.clip = "c", .speed = 0.009f},
                 {.clip = "c", .speed = 20.5f},
                 {.clip = "c", .delay = -1},
                 {.clip = "c", .delay = nan},
                 {.clip = "c", .trigger = model::AnimatorTrigger::Pressed},
             };
         },
         {"Invalid scene animator 'a/x'", "Invalid scene animator 'a/x'",
          "Invalid scene animator 'a/x'", "Invalid scene animator 'a/x'",
          "Invalid scene animator 'a/x'"}},
        {"keys walked in byte order",
         [](auto& p) {
             // Inserted in reverse of the expected order. Bytes compare as unsigned, so B (0x42)
             // precedes b (0x62) and 0xC3 comes last. Empty binding lists still have their target
             // checked.
             p.motion.scene_objects["\xC3\xA9/x"] = {};
             p.motion.scene_objects["b/x"] = {};
             p.motion.scene_objects["B/x"] = {};
         },
         {"Missing animator target 'B/x'", "Missing animator target 'b/x'",
          "Missing animator target '\xC3\xA9/x'"}},
    };
    expect_messages(cases);
}

}  // namespace
}  // namespace sorvel::test
