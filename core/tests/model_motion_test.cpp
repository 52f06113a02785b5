// Reading the motion library: clips, keys, bindings, transitions and their enumerations.
#include <gtest/gtest.h>

#include "core/model/motion.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;

// Starts from the default library and changes just the two preload settings, so a case that sets
// one of them must pass the default of the other: 2 scenes or 128 megabytes.
MotionLibrary with_preload(std::uint8_t scenes, std::uint32_t budget) {
    MotionLibrary library;
    library.preload_scenes = scenes;
    library.preload_budget_mb = budget;
    return library;
}

// Leaves the other fields at their defaults, and an empty optional gives the same value as
// `MotionLibrary{}`. The id is taken by value and moved into the library.
MotionLibrary with_default_transition(std::optional<std::string> id) {
    MotionLibrary library;
    library.default_transition = std::move(id);
    return library;
}

// Every field of the library has a default, so an empty object and an empty array are both valid,
// and an array may stop early.
TEST(ModelMotion, ReadsLibraries) {
    MotionLibrary full;
    full.clips = {{"pop", "Pop", 0.5f, false, true, Easing::OutBack, {}}};
    full.transitions = {{"fade", "Fade", "in", "out", TransitionMask::Up, {1, 2, 3, 4}}};
    full.default_transition = "fade";
    full.overrides = {{"scene:intro", "fade"}};
    // One object holds two bindings of the same clip. The first spells out the default trigger,
    // speed and delay, because its JSON below is just `["pop"]` and relies on those defaults.
    full.scene_objects = {{"intro/door",
                           {{"pop", AnimatorTrigger::Enter, 1.0f, 0.0f},
                            {"pop", AnimatorTrigger::Hover, 2.0f, 0.5f}}}};
    // Zero is a stored value here and must not be replaced by the default of 2.
    full.preload_scenes = 0;
    full.preload_budget_mb = 4294967295u;
    // In `[[],[],null,{},{},1]` the sixth element sets the preload scenes to 1 and the missing
    // seventh leaves the budget at 128. An early default transition needs the two empty lists
    // before it to keep its position. The value 255 is the largest that fits the 8-bit scene
    // count.
    const ReadCase<MotionLibrary> cases[] = {
        {"{}", MotionLibrary{}},
        {"[]", MotionLibrary{}},
        {" [ ] ", MotionLibrary{}},
        {R"({"preload_budget_mb": 256})", with_preload(2, 256)},
        {R"([[],[],null,{},{},1])", with_preload(1, 128)},
        {R"({"preload_scenes": 255, "unknown": [[[]]]})", with_preload(255, 128)},
        {R"([[],[],"fade"])", with_default_transition("fade")},
        {R"({"default_transition": null})", MotionLibrary{}},
        {R"([[],[],null])", MotionLibrary{}},
        {R"({"clips": [{"id": "pop", "name": "Pop", "duration": 0.5, "looping": false,
              "ping_pong": true, "easing": {"OutBack": null}, "keys": []}],
            "transitions": [["fade", "Fade", "in", "out", "Up", [1, 2, 3, 4]]],
            "default_transition": "fade",
            "overrides": {"scene:intro": "fade"},
            "scene_objects": {"intro/door": [["pop"], ["pop", "Hover", 2, 0.5]]},
            "preload_scenes": 0, "preload_budget_mb": 4294967295})",
         full},
    };
    test::expect_read<MotionLibrary>(cases);
}

// Map keys follow another rule than field names: a repeated key replaces the earlier value instead
// of being refused.
TEST(ModelMotion, OverridesKeepTheLaterValueInByteOrder) {
    // The keys are written with the menu first, so the order checked at the end comes from sorting
    // and not from the input.
    auto library = json::parse_document<MotionLibrary>(
        R"({"overrides": {"screen:menu": "b", "scene:intro": "a", "scene:intro": "c"}})");
    // Stops the test before the result is dereferenced if reading failed, and prints the reading
    // error.
    ASSERT_TRUE(library) << library.error();
    const std::map<std::string, std::string> expected{{"scene:intro", "c"}, {"screen:menu", "b"}};
    EXPECT_EQ(library->overrides, expected);
    // The two keys first differ at their third character, where `e` sorts before `r`.
    EXPECT_EQ(library->overrides.begin()->first, "scene:intro");
}

// Fields with defaults may be absent but are still checked when present: null is refused for the
// scene count, for instance, while `default_transition` accepts it.
TEST(ModelMotion, RefusesLibraries) {
    // The eighth element is trailing text at column 25, after seven values have been read. 256 is
    // one more than an 8-bit field can hold and is refused, not wrapped to 0. Repeating
    // `preload_scenes` is an error even though the field is optional.
    const RefusedCase cases[] = {
        {"null", "invalid type: null, expected struct MotionLibrary at line 1 column 4"},
        {R"([[],[],null,{},{},2,128,1])", "trailing characters at line 1 column 25"},
        {R"({"preload_scenes": 256})",
         "invalid value: integer `256`, expected u8 at line 1 column 22"},
        {R"({"preload_scenes": null})", "invalid type: null, expected u8 at line 1 column 23"},
        {R"({"preload_budget_mb": -1})",
         "invalid value: integer `-1`, expected u32 at line 1 column 24"},
        {R"({"preload_scenes":1,"preload_scenes":2})",
         "duplicate field `preload_scenes` at line 1 column 36"},
        {R"({"overrides":[]})", "invalid type: sequence, expected a map at line 1 column 13"},
        {R"({"clips":{}})", "invalid type: map, expected a sequence at line 1 column 9"},
        {R"({"clips":null})", "invalid type: null, expected a sequence at line 1 column 13"},
        {R"({"scene_objects":{"a/b":{}}})",
         "invalid type: map, expected a sequence at line 1 column 24"},
    };
    test::expect_refused<MotionLibrary>(cases);
}

// `reveal` comes first in the array form and is the one field with a default, 1, used when an
// object leaves it out.
TEST(ModelMotion, ReadsAnimationKeys) {
    // In the array case 0.5 is therefore the reveal and 1 the time. The last case shows that
    // reading sets no limits: a reveal of 2.5, a negative time and a negative opacity are kept as
    // they are.
    const ReadCase<AnimationKey> cases[] = {
        {R"({"time":0,"position":[0,0],"scale":[1,1],"rotation":0,"opacity":1})",
         {1.0f, 0.0f, {0, 0}, {1, 1}, 0.0f, 1.0f}},
        {R"([0.5, 1, [2, 3], [1, 1], 90, 0.25])", {0.5f, 1.0f, {2, 3}, {1, 1}, 90.0f, 0.25f}},
        {R"({"reveal":2.5,"time":-1,"position":[0,0],"scale":[1,1],"rotation":0,"opacity":-1})",
         {2.5f, -1.0f, {0, 0}, {1, 1}, 0.0f, -1.0f}},
    };
    test::expect_read<AnimationKey>(cases);
}

// Because the field with a default stands first, an array cannot benefit from it: any later value
// needs the reveal before it.
TEST(ModelMotion, RefusesAnimationKeys) {
    // An empty array is reported as length 1, not 0. The reader fills the absent first element
    // with its default, then finds the second, `time`, missing and reports that index. `[1]` fails
    // at the same element, so the two messages differ just in their column. An object without
    // `time` fails by name instead.
    const RefusedCase cases[] = {
        {"[]", "invalid length 1, expected struct AnimationKey with 6 elements at line 1 column 2"},
        {"[1]",
         "invalid length 1, expected struct AnimationKey with 6 elements at line 1 column 3"},
        {"[1,2,[0,0],[1,1],0]",
         "invalid length 5, expected struct AnimationKey with 6 elements at line 1 column 19"},
        {R"({"position":[0,0],"scale":[1,1],"rotation":0,"opacity":1})",
         "missing field `time` at line 1 column 57"},
        {R"({"reveal":null})", "invalid type: null, expected f32 at line 1 column 14"},
        {R"({"reveal":1,"reveal":1})", "duplicate field `reveal` at line 1 column 20"},
        {R"({"time":0,"position":[0]})",
         "invalid length 1, expected an array of length 2 at line 1 column 24"},
        {"[1,2,[0,0],[1,1],0,1,7]", "trailing characters at line 1 column 22"},
    };
    test::expect_refused<AnimationKey>(cases);
}

// Reads whole clips, with an array key nested inside an object clip. A negative duration passes,
// so code that plays a clip has to deal with one.
TEST(ModelMotion, ReadsClips) {
    const AnimationKey key{1.0f, 0.0f, {0, 0}, {1, 1}, 0.0f, 1.0f};
    const ReadCase<MotionClip> cases[] = {
        {R"({"id":"a","name":"A","duration":1,"looping":true,"ping_pong":false,"easing":"Step",
            "keys":[[1,0,[0,0],[1,1],0,1]]})",
         {"a", "A", 1.0f, true, false, Easing::Step, {key}}},
        {R"(["fade-in","Fade in",-0.5,false,false,"Smooth",[]])",
         {"fade-in", "Fade in", -0.5f, false, false, Easing::Smooth, {}}},
    };
    test::expect_read<MotionClip>(cases);
}

// None of the clip's fields has a default: leaving out `ping_pong` is refused, and so is an array
// that ends before the keys, even if there are none to list.
TEST(ModelMotion, RefusesClips) {
    // An easing is chosen by name. The number 6 is refused, although `OutBounce` has that index in
    // the listed names when counting from zero, so files do not depend on the order of the
    // enumeration.
    const RefusedCase cases[] = {
        {R"({"id":"a","name":"b","duration":1,"looping":true,"easing":"Step","keys":[]})",
         "missing field `ping_pong` at line 1 column 75"},
        {R"(["a","b",1,true,true,"Step"])",
         "invalid length 6, expected struct MotionClip with 7 elements at line 1 column 28"},
        {R"(["a","b",1,true,true,"outBounce",[]])",
         "unknown variant `outBounce`, expected one of `Linear`, `Smooth`, `InQuad`, `OutQuad`, "
         "`InOutCubic`, `OutBack`, `OutBounce`, `Step` at line 1 column 32"},
        {R"(["a","b",1,true,true,6,[]])", "expected value at line 1 column 22"},
        {R"(["a","b",1,true,true,{"OutBounce":1},[]])",
         "invalid type: integer `1`, expected unit at line 1 column 35"},
    };
    test::expect_refused<MotionClip>(cases);
}

// Enumerations share the spelling of variants without content: a bare name or a one-key object
// holding null, with white space allowed between the parts.
TEST(ModelMotion, ReadsEnumerations) {
    const ReadCase<Easing> easings[] = {
        {R"("OutBounce")", Easing::OutBounce},
        {R"({"OutBounce": null})", Easing::OutBounce},
        {R"("Linear")", Easing::Linear},
        {R"({ "Step" : null })", Easing::Step},
    };
    test::expect_read<Easing>(easings);
    const ReadCase<TransitionMask> masks[] = {
        {R"("None")", TransitionMask::None},
        {R"("Down")", TransitionMask::Down},
    };
    test::expect_read<TransitionMask>(masks);
    const ReadCase<AnimatorTrigger> triggers[] = {
        {R"("Pressed")", AnimatorTrigger::Pressed},
        {R"({"Hover":null})", AnimatorTrigger::Hover},
    };
    test::expect_read<AnimatorTrigger>(triggers);
}

// A name is accepted only in its exact case, and what stands beside it in an object must be null.
TEST(ModelMotion, RefusesEnumerations) {
    // An unquoted 1 as the key is refused as an identifier before its value is looked at. An empty
    // object has no name to read and fails at its closing brace, and a name without a colon fails
    // at the character found instead.
    const RefusedCase easings[] = {
        {"6", "expected value at line 1 column 1"},
        {R"({"OutBounce": 1})", "invalid type: integer `1`, expected unit at line 1 column 15"},
        {"{1:null}", "invalid type: integer `1`, expected variant identifier at line 1 column 2"},
        {"{}", "expected value at line 1 column 2"},
        {"true", "expected value at line 1 column 1"},
        {"[]", "expected value at line 1 column 1"},
        {R"({"Step"})", "expected `:` at line 1 column 8"},
        {R"({"Step":null)", "EOF while parsing an object at line 1 column 12"},
    };
    test::expect_refused<Easing>(easings);
    // Null does not stand for the mask `None`, which has to be named.
    const RefusedCase masks[] = {
        {"null", "expected value at line 1 column 1"},
        {R"("none")",
         "unknown variant `none`, expected one of `None`, `Left`, `Right`, `Up`, `Down` at line 1 "
         "column 6"},
    };
    test::expect_refused<TransitionMask>(masks);
    const RefusedCase triggers[] = {
        {R"("hover")",
         "unknown variant `hover`, expected one of `Enter`, `Hover`, `Pressed` at line 1 column 7"},
    };
    test::expect_refused<AnimatorTrigger>(triggers);
}

// Just the clip is required. The trigger defaults to `Enter` and the two numbers to 1 and 0, so an
// array may stop after any element from the first on, while an object may leave out single fields.
TEST(ModelMotion, ReadsBindings) {
    const ReadCase<AnimatorBinding> cases[] = {
        {R"({"clip":"shake"})", {"shake", AnimatorTrigger::Enter, 1.0f, 0.0f}},
        {R"({"clip":"shake","trigger":"Hover"})", {"shake", AnimatorTrigger::Hover, 1.0f, 0.0f}},
        {R"(["shake"])", {"shake", AnimatorTrigger::Enter, 1.0f, 0.0f}},
        {R"(["shake","Pressed"])", {"shake", AnimatorTrigger::Pressed, 1.0f, 0.0f}},
        {R"(["shake","Pressed",2,0.5])", {"shake", AnimatorTrigger::Pressed, 2.0f, 0.5f}},
    };
    test::expect_read<AnimatorBinding>(cases);
}

// Here the required field comes first, so an empty array is reported as length 0, in contrast to
// the animation key, whose first field has a default.
TEST(ModelMotion, RefusesBindings) {
    // Null does not select a default. For speed and delay it is read whole and refused at its last
    // character, column 24. For the trigger it is refused at its first, column 23, as an
    // enumeration must start with a string or an object.
    const RefusedCase cases[] = {
        {"[]",
         "invalid length 0, expected struct AnimatorBinding with 4 elements at line 1 column 2"},
        {"{}", "missing field `clip` at line 1 column 2"},
        {R"({"clip":"a","speed":null})", "invalid type: null, expected f32 at line 1 column 24"},
        {R"({"clip":"a","delay":null})", "invalid type: null, expected f32 at line 1 column 24"},
        {R"({"clip":"a","trigger":null})", "expected value at line 1 column 23"},
        {R"(["a","Enter",1,0,5])", "trailing characters at line 1 column 18"},
        {R"({"clip":"a","trigger":"hover"})",
         "unknown variant `hover`, expected one of `Enter`, `Hover`, `Pressed` at line 1 column "
         "29"},
    };
    test::expect_refused<AnimatorBinding>(cases);
}

// The mask may use either enumeration spelling inside an array. The background is four numbers
// from 0 to 255.
TEST(ModelMotion, ReadsTransitions) {
    const TransitionPreset fade{"fade", "Fade", "in", "out", TransitionMask::None, {0, 0, 0, 255}};
    const ReadCase<TransitionPreset> cases[] = {
        {R"({"id":"fade","name":"Fade","incoming":"in","outgoing":"out","mask":"None",
            "background":[0,0,0,255]})",
         fade},
        {R"(["fade","Fade","in","out",{"None":null},[0,0,0,255]])", fade},
    };
    test::expect_read<TransitionPreset>(cases);
}

// Every field is required, and the mask cannot be null even when no direction is wanted.
TEST(ModelMotion, RefusesTransitions) {
    // The background is checked for length and range separately: three numbers fail at the closing
    // bracket, column 29, while 256 in the fourth place fails at its own last digit, column 32.
    const RefusedCase cases[] = {
        {R"(["fade","Fade","in","out","Left"])",
         "invalid length 5, expected struct TransitionPreset with 6 elements at line 1 column 33"},
        {R"(["a","b","c","d",null,[0,0,0,0]])", "expected value at line 1 column 18"},
        {R"(["a","b","c","d","Up",[0,0,0]])",
         "invalid length 3, expected an array of length 4 at line 1 column 29"},
        {R"(["a","b","c","d","Up",[0,0,0,256]])",
         "invalid value: integer `256`, expected u8 at line 1 column 32"},
        {"{}", "missing field `id` at line 1 column 2"},
        {"5", "invalid type: integer `5`, expected struct TransitionPreset at line 1 column 1"},
    };
    test::expect_refused<TransitionPreset>(cases);
}

}  // namespace
}  // namespace sorvel::model
