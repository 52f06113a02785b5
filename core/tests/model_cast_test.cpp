// Reading characters, scenes and their objects, assets, the dialogue panel, the font stack and the
// autosave settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/model/cast.hpp"
#include "core/tests/reading_cases.hpp"

namespace sorvel::model {
namespace {

using test::ReadCase;
using test::RefusedCase;

// Reads JSON text into the model's structs and checks either the resulting value or the exact
// error text with its line and column. A struct can be written as an object, read by key, or as an
// array, read by position in the order of its fields. Accepted texts go to test::expect_read with
// the value they stand for, refused ones to test::expect_refused with the message. Columns count
// characters of the row's own text, so even an added space moves the expected position.
TEST(ModelCast, ReadsCharacters) {
    // The three values differ only in player. A missing or null player gives nullopt, whereas {},
    // [] and [null] give a PlayerCharacter that is present but names no setup screen, so an empty
    // object is not the same as null.
    const Character plain{"mara", "Mara", {1, 2, 3}, std::nullopt};
    const Character player{"mara", "Mara", {1, 2, 3}, PlayerCharacter{}};
    const Character with_setup{"mara", "Mara", {1, 2, 3}, PlayerCharacter{"setup"}};
    // Keys may come in any order, and an unknown key such as x is skipped. In the array form
    // player, being last, may be left out.
    const ReadCase<Character> cases[] = {
        {R"({"id":"mara","name":"Mara","color":[1,2,3]})", plain},
        {R"({"id":"mara","name":"Mara","color":[1,2,3],"player":null})", plain},
        {R"(["mara","Mara",[1,2,3]])", plain},
        {R"(["mara","Mara",[1,2,3],null])", plain},
        {R"({"id":"mara","name":"Mara","color":[1,2,3],"player":{}})", player},
        {R"({"id":"mara","name":"Mara","color":[1,2,3],"player":[]})", player},
        {R"(["mara","Mara",[1,2,3],[null]])", player},
        {R"(["mara","Mara",[1,2,3],{"setup_screen":null,"x":1}])", player},
        {R"({"player":{"setup_screen":"setup"},"color":[1,2,3],"name":"Mara","id":"mara"})",
         with_setup},
        {R"(["mara","Mara",[1,2,3],["setup"]])", with_setup},
    };
    test::expect_read<Character>(cases);
}

TEST(ModelCast, RefusesCharacters) {
    // The columns show when a check happens. A missing field is known only at the closing brace,
    // column 21 in the row without color, but a repeated key is refused at its own closing quote,
    // column 27, ahead of its value. A surplus array element is reported where it starts.
    const RefusedCase cases[] = {
        {R"(["mara","Mara"])",
         "invalid length 2, expected struct Character with 4 elements at line 1 column 15"},
        {"{}", "missing field `id` at line 1 column 2"},
        {R"({"id":"a","name":"b"})", "missing field `color` at line 1 column 21"},
        {R"({"id":"a","name":"b","color":[1,2,3],"player":5})",
         "invalid type: integer `5`, expected struct PlayerCharacter at line 1 column 47"},
        {R"({"id":"a","name":"b","color":[1,2]})",
         "invalid length 2, expected an array of length 3 at line 1 column 34"},
        {R"({"id":"a","name":"b","color":[1,2,3],"player":{"setup_screen":1}})",
         "invalid type: integer `1`, expected a string at line 1 column 63"},
        {R"({"id":"a","name":"b","name":"b","color":[1,2,3]})",
         "duplicate field `name` at line 1 column 27"},
        {R"(["a","b",[1,2,3],{},1])", "trailing characters at line 1 column 21"},
    };
    test::expect_refused<Character>(cases);
    // Read on its own, PlayerCharacter has a single slot, so the 1 after null is already surplus.
    const RefusedCase players[] = {
        {"[null,1]", "trailing characters at line 1 column 7"},
        {"true",
         "invalid type: boolean `true`, expected struct PlayerCharacter at line 1 column 4"},
    };
    test::expect_refused<PlayerCharacter>(players);
}

TEST(ModelCast, ReadsSceneObjects) {
    // 0.5 is exact in binary, so the parsed number and the literal are the same float.
    const SceneObject door{"door", "Door", {0, 0, 0.5f, 1}, {1, 2, 3, 4}, std::nullopt, true};
    SceneObject with_asset = door;
    with_asset.asset = "door-image";
    // The asset may be absent from an object, but in an array its null has to stay, because
    // visible comes after it. The line break inside the second raw string is plain JSON white
    // space.
    const ReadCase<SceneObject> cases[] = {
        {R"({"id":"door","name":"Door","rect":[0,0,0.5,1],"color":[1,2,3,4],"visible":true})",
         door},
        {R"({"id":"door","name":"Door","rect":[0,0,0.5,1],"color":[1,2,3,4],"asset":null,
            "visible":true})",
         door},
        {R"(["door","Door",[0,0,0.5,1],[1,2,3,4],null,true])", door},
        {R"(["door","Door",[0,0,0.5,1],[1,2,3,4],"door-image",true])", with_asset},
    };
    test::expect_read<SceneObject>(cases);
}

TEST(ModelCast, RefusesSceneObjects) {
    // Arrays of four and five elements are refused at the closing bracket with the number found. A
    // numeric 1 does not stand in for true.
    const RefusedCase cases[] = {
        {R"({"id":"a","name":"b","rect":[0,0,1,1],"color":[0,0,0,0]})",
         "missing field `visible` at line 1 column 56"},
        {R"(["a","b",[0,0,1,1],[0,0,0,0]])",
         "invalid length 4, expected struct SceneObject with 6 elements at line 1 column 29"},
        {R"(["a","b",[0,0,1,1],[0,0,0,0],null])",
         "invalid length 5, expected struct SceneObject with 6 elements at line 1 column 34"},
        {R"(["a","b",[0,0,1,1],[0,0,0,0],null,1])",
         "invalid type: integer `1`, expected a boolean at line 1 column 35"},
    };
    test::expect_refused<SceneObject>(cases);
}

TEST(ModelCast, ReadsScenes) {
    const SceneObject box{"o", "O", {0, 0, 1, 1}, {0, 0, 0, 0}, std::nullopt, false};
    // An empty object list makes a valid scene. The second row nests an object in array form, with
    // the same slots as a SceneObject read alone.
    const ReadCase<Scene> cases[] = {
        {R"({"id":"intro","name":"Intro","background":[0,0,0],"objects":[]})",
         {"intro", "Intro", {0, 0, 0}, {}}},
        {R"(["intro","Intro",[9,8,7],[["o","O",[0,0,1,1],[0,0,0,0],null,false]]])",
         {"intro", "Intro", {9, 8, 7}, {box}}},
    };
    test::expect_read<Scene>(cases);
}

TEST(ModelCast, RefusesScenes) {
    // The objects key is required even though its list may be empty. For the nested object that is
    // one element short the column is 52, its own closing bracket, and not the end of the scene.
    const RefusedCase cases[] = {
        {R"({"id":"a","name":"b","background":[0,0,0]})",
         "missing field `objects` at line 1 column 42"},
        {R"(["a","b",[0,0,0]])",
         "invalid length 3, expected struct Scene with 4 elements at line 1 column 17"},
        // An object that fails fails the scene.
        {R"(["a","b",[0,0,0],[["o","O",[0,0,1,1],[0,0,0,0],null]]])",
         "invalid length 5, expected struct SceneObject with 6 elements at line 1 column 52"},
    };
    test::expect_refused<Scene>(cases);
}

TEST(ModelCast, ReadsAssets) {
    // A kind is a bare name or a map with that name as its one key and null as its content:
    // "image" and {"image":null} give the same value.
    const ReadCase<Asset> cases[] = {
        {R"({"id":"bg","name":"Background","path":"assets/bg.png","kind":"image"})",
         {"bg", "Background", "assets/bg.png", AssetKind::image}},
        {R"(["bg","Background","assets/bg.png",{"image":null}])",
         {"bg", "Background", "assets/bg.png", AssetKind::image}},
        {R"(["f","F","assets/f.ttf",{"font":null}])", {"f", "F", "assets/f.ttf", AssetKind::font}},
        {R"(["a","A","a.ogg","audio"])", {"a", "A", "a.ogg", AssetKind::audio}},
        {R"(["v","V","v.webm","video"])", {"v", "V", "v.webm", AssetKind::video}},
    };
    test::expect_read<Asset>(cases);
}

TEST(ModelCast, RefusesAssets) {
    // Names are case-sensitive, so Image is unknown. The map form must hold exactly one entry: {}
    // fails at its closing brace, and a second entry fails at column 26, the last letter of the
    // first null, before font is looked at.
    const RefusedCase cases[] = {
        {R"(["a","b","c","Image"])",
         "unknown variant `Image`, expected one of `image`, `font`, `audio`, `video` at line 1 "
         "column 20"},
        {R"(["a","b","c",{"image":1}])",
         "invalid type: integer `1`, expected unit at line 1 column 23"},
        {R"(["a","b","c",{}])", "expected value at line 1 column 15"},
        {R"(["a","b","c",3])", "expected value at line 1 column 14"},
        {R"(["a","b","c",{"image":null,"font":null}])", "expected value at line 1 column 26"},
        {R"(["a","b","c",{5:null}])",
         "invalid type: integer `5`, expected variant identifier at line 1 column 15"},
        {R"({"id":"a","name":"b","path":"c"})", "missing field `kind` at line 1 column 32"},
        {R"(["a","b","c"])",
         "invalid length 3, expected struct Asset with 4 elements at line 1 column 13"},
    };
    test::expect_refused<Asset>(cases);
}

TEST(ModelCast, ReadsDialogueUi) {
    // 0.7 and 0.3 have no exact binary form; the expected members are the floats nearest to them.
    // A whole number such as 22 is accepted for the text size as well as 22.0.
    const DialogueUi panel{{0, 0.7f, 1, 0.3f}, {0, 0, 0, 200}, 22.0f, {255, 200, 0}};
    const ReadCase<DialogueUi> cases[] = {
        {R"({"rect":[0,0.7,1,0.3],"panel_color":[0,0,0,200],"text_size":22,"accent":[255,200,0]})",
         panel},
        {R"([[0,0.7,1,0.3],[0,0,0,200],22.0,[255,200,0]])", panel},
    };
    test::expect_read<DialogueUi>(cases);
}

TEST(ModelCast, RefusesDialogueUiWithoutAnyField) {
    // The first four rows each leave out a different field, which shows that none of them has a
    // default. The array form reports a count where the object form can name the field.
    const RefusedCase cases[] = {
        {R"({"panel_color":[0,0,0,0],"text_size":22,"accent":[0,0,0]})",
         "missing field `rect` at line 1 column 57"},
        {R"({"rect":[0,0,1,1],"text_size":22,"accent":[0,0,0]})",
         "missing field `panel_color` at line 1 column 50"},
        {R"({"rect":[0,0,1,1],"panel_color":[0,0,0,0],"accent":[0,0,0]})",
         "missing field `text_size` at line 1 column 59"},
        {R"({"rect":[0,0,1,1],"panel_color":[0,0,0,0],"text_size":22})",
         "missing field `accent` at line 1 column 57"},
        {R"([[0,0,1,1],[0,0,0,0],22])",
         "invalid length 3, expected struct DialogueUi with 4 elements at line 1 column 24"},
        {"[]", "invalid length 0, expected struct DialogueUi with 4 elements at line 1 column 2"},
    };
    test::expect_refused<DialogueUi>(cases);
}

TEST(ModelCast, ReadsTypography) {
    const Typography inter{"inter", {}};
    // Both fields may be absent from an object. In an array the fallbacks may be left out, but the
    // font slot must be filled, if only with null.
    const ReadCase<Typography> cases[] = {
        {"{}", Typography{}},
        {"[null]", Typography{}},
        {R"({"font":null})", Typography{}},
        {R"(["inter"])", inter},
        {R"({"font":"inter"})", inter},
        {R"({"font":"inter","fallbacks":["noto-jp","noto-ar"]})",
         {"inter", {"noto-jp", "noto-ar"}}},
        {R"([null,["noto-jp"]])", {std::nullopt, {"noto-jp"}}},
    };
    test::expect_read<Typography>(cases);
}

TEST(ModelCast, RefusesTypography) {
    // An empty array is refused here although {} is accepted. The fallbacks may be missing but not
    // null: a default applies to an absent key and does not make null a valid list.
    const RefusedCase cases[] = {
        {"[]", "invalid length 0, expected struct Typography with 2 elements at line 1 column 2"},
        {R"({"fallbacks":null})", "invalid type: null, expected a sequence at line 1 column 17"},
        {"[null,[],1]", "trailing characters at line 1 column 10"},
        {"5", "invalid type: integer `5`, expected struct Typography at line 1 column 1"},
    };
    test::expect_refused<Typography>(cases);
}

TEST(ModelCast, ReadsSaveSettings) {
    // The largest 64-bit value is far above 2^53, so it would not survive a detour through a
    // double.
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // Each field has its own default, true and 60, in both forms, so even [] is complete. An
    // interval of 0 is kept as it is and not replaced by 60.
    const ReadCase<SaveSettings> cases[] = {
        {"{}", SaveSettings{true, 60}},
        {"[]", SaveSettings{true, 60}},
        {R"({"autosave":false})", SaveSettings{false, 60}},
        {"[false]", SaveSettings{false, 60}},
        {R"({"interval_seconds":0})", SaveSettings{true, 0}},
        {"[true, 18446744073709551615]", SaveSettings{true, most}},
    };
    test::expect_read<SaveSettings>(cases);
}

TEST(ModelCast, RefusesSaveSettings) {
    // A negative integer is an invalid value, since the type fits but the range does not; a
    // fraction is an invalid type. Repeating a key is refused even when both values agree.
    const RefusedCase cases[] = {
        {"[true,60,1]", "trailing characters at line 1 column 10"},
        {R"({"autosave":null})", "invalid type: null, expected a boolean at line 1 column 16"},
        {R"({"interval_seconds":-1})",
         "invalid value: integer `-1`, expected u64 at line 1 column 22"},
        {R"({"interval_seconds":1.5})",
         "invalid type: floating point `1.5`, expected u64 at line 1 column 23"},
        {R"("x")", "invalid type: string \"x\", expected struct SaveSettings at line 1 column 3"},
        {R"({"autosave":true,"autosave":true})", "duplicate field `autosave` at line 1 column 27"},
    };
    test::expect_refused<SaveSettings>(cases);
}

}  // namespace
}  // namespace sorvel::model
