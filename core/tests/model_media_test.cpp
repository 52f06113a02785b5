// Reading sprites and converted videos.
#include <gtest/gtest.h>

#include "core/model/media.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;

// A sprite reads alike from an object or an array, and its rectangle, border and pivot are
// fixed-size arrays in both forms.
TEST(ModelMedia, ReadsSprites) {
    // The pivot uses 0.5 because a float holds it exactly, so plain equality works. Values such as
    // 0.1 would make the comparison depend on rounding.
    const Sprite icon{"s", "S", "sheet", {0, 0, 32, 32}, {1, 2, 3, 4}, {0.5f, 0.5f}};
    // Unknown keys are skipped at any depth, as `meta` shows. In the last case a border of 100 on
    // each side goes with a rectangle of width 0, and the pivot lies outside 0 to 1, so code using
    // a sprite has to check such relations itself. Its pivot is also written with whole numbers,
    // which are accepted for floats.
    const ReadCase<Sprite> cases[] = {
        {R"({"id":"s","name":"S","asset":"sheet","rect":[0,0,32,32],"border":[1,2,3,4],
            "pivot":[0.5,0.5]})",
         icon},
        {R"(["s","S","sheet",[0,0,32,32],[1,2,3,4],[0.5,0.5]])", icon},
        {R"({"meta":{"x":[1,{"y":null}]},"pivot":[0.5,0.5],"border":[1,2,3,4],
            "rect":[0,0,32,32],"asset":"sheet","name":"S","id":"s"})",
         icon},
        // No ranges or relations are checked while reading.
        {R"(["s","S","a",[0,0,0,4294967295],[100,100,100,100],[-2,3]])",
         {"s", "S", "a", {0, 0, 0, 4294967295u}, {100, 100, 100, 100}, {-2.0f, 3.0f}}},
    };
    test::expect_read<Sprite>(cases);
}

// Refusals in the fixed-size arrays within a sprite, which follow the rules for records but are
// worded differently.
TEST(ModelMedia, RefusesSprites) {
    // A short inner array is described by its length alone: `[0,0,1]` is "expected an array of
    // length 4" at its closing bracket, without naming the field. A third pivot number is trailing
    // text at column 39. Rectangle numbers are unsigned and whole, so -1 and 1.5 are refused
    // there, though the pivot accepts both signs and fractions.
    const RefusedCase cases[] = {
        {R"({"id":"s","name":"S","asset":"a","rect":[0,0,1,1],"pivot":[0,0]})",
         "missing field `border` at line 1 column 64"},
        {"{}", "missing field `id` at line 1 column 2"},
        {R"(["s","S","a",[0,0,1,1],[0,0,0,0]])",
         "invalid length 5, expected struct Sprite with 6 elements at line 1 column 33"},
        {R"(["s","S","a",[0,0,1],[0,0,0,0],[0,0]])",
         "invalid length 3, expected an array of length 4 at line 1 column 20"},
        {R"(["s","S","a",[0,1.5,1,1],[0,0,0,0],[0,0]])",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 19"},
        {R"(["s","S","a",[-1,0,1,1],[0,0,0,0],[0,0]])",
         "invalid value: integer `-1`, expected u32 at line 1 column 16"},
        {R"(["s","S","a",[0,0,1,1],[0,0,0,0],[0,0,0]])", "trailing characters at line 1 column 39"},
        {R"({"rect":[0,0,1,1],"rect":[0,0,1,1]})", "duplicate field `rect` at line 1 column 24"},
    };
    test::expect_refused<Sprite>(cases);
}

// The audio name is the one optional field. Leaving it out, or giving null, reads as a silent
// video, and the array form needs the null.
TEST(ModelMedia, ReadsVideoClips) {
    const VideoClip silent{"v", "frames/v", 24, 100, 640, 480, std::nullopt};
    // Copying `silent` keeps the two expected values identical except for the audio.
    VideoClip with_audio = silent;
    with_audio.audio = "theme";
    // The last case has zero frames per second, zero frames and zero height. Reading accepts them,
    // so a later division by the frame rate cannot rely on it being positive. 4294967295 is the
    // largest width an unsigned 32-bit field can hold.
    const ReadCase<VideoClip> cases[] = {
        {R"({"asset":"v","frames":"frames/v","fps":24,"frame_count":100,"width":640,"height":480})",
         silent},
        {R"({"asset":"v","frames":"frames/v","fps":24,"frame_count":100,"width":640,"height":480,
            "audio":null})",
         silent},
        {R"({"asset":"v","frames":"frames/v","fps":24,"frame_count":100,"width":640,"height":480,
            "audio":"theme","codec":{"x":[1]}})",
         with_audio},
        {R"(["v","frames/v",24,100,640,480,null])", silent},
        {R"(["v","frames/v",24,100,640,480,"theme"])", with_audio},
        {R"(["v","f",0,0,4294967295,0,null])", {"v", "f", 0, 0, 4294967295u, 0, std::nullopt}},
    };
    test::expect_read<VideoClip>(cases);
}

// All seven positions are required in an array, so six values fail even when the missing one is
// the optional audio.
TEST(ModelMedia, RefusesVideoClips) {
    // The list given for `frames` is refused at column 22, just before its opening bracket,
    // because its type is known before its content is read.
    const RefusedCase cases[] = {
        {R"(["v","frames/v",24,100,640,480])",
         "invalid length 6, expected struct VideoClip with 7 elements at line 1 column 31"},
        {R"({"asset":"v","frames":["a","b"]})",
         "invalid type: sequence, expected a string at line 1 column 22"},
        {R"(["v","f",-1,1,1,1,null])",
         "invalid value: integer `-1`, expected u32 at line 1 column 11"},
        {R"(["v","f",1.5,1,1,1,null])",
         "invalid type: floating point `1.5`, expected u32 at line 1 column 12"},
        {R"({"audio":null,"audio":"a"})", "duplicate field `audio` at line 1 column 21"},
        {R"({"asset":"v","frames":"f","fps":1,"frame_count":1,"width":1})",
         "missing field `height` at line 1 column 60"},
        {R"("x")", "invalid type: string \"x\", expected struct VideoClip at line 1 column 3"},
    };
    test::expect_refused<VideoClip>(cases);
}

// A list without elements is valid and gives an empty vector.
TEST(ModelMedia, ReadsEmptyLists) {
    EXPECT_EQ(json::parse_document<std::vector<Sprite>>("[]"), std::vector<Sprite>{});
    EXPECT_EQ(json::parse_document<std::vector<VideoClip>>("[]"), std::vector<VideoClip>{});
}

}  // namespace
}  // namespace sorvel::model
