// Draw data moved to whole pixels: positions scaled, clip rectangles on the pixel grid.
#include "ui/pixel_draw_data.hpp"

#include <gtest/gtest.h>

#include <imgui.h>

namespace sorvel::ui {
namespace {

struct ClipCase {
    float scale = 1;
    ImVec4 clip;
    ImVec4 pixels;
};

// The page's clip at 0.8 ends at 1443 points, 1154.4 pixels: pixel 1153 (centre 1153.5) is
// inside, 1154 is not. It begins at 252 points, 201.6 pixels: pixel 201 is outside.
const ClipCase clip_cases[] = {
    {0.8f, {252, 0, 1443, 950}, {202, 0, 1154, 760}},
    {1.0f, {252, 0, 1443, 760}, {252, 0, 1443, 760}},
    {1.6f, {220.5f, 10, 737.5f, 375}, {353, 16, 1180, 600}},
    {1.25f, {0.3f, 0.5f, 10.1f, 10.3f}, {0, 1, 13, 13}},
};

TEST(PixelDrawData, ScalesPositionsAndPutsClipsOnThePixelGrid) {
    for (const ClipCase& c : clip_cases) {
        ImDrawList list(nullptr);
        ImDrawCmd command;
        command.ClipRect = c.clip;
        list.CmdBuffer.push_back(command);
        ImDrawVert vertex{};
        vertex.pos = ImVec2(10, 20);
        list.VtxBuffer.push_back(vertex);
        ImDrawList* lists[] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.DisplaySize = ImVec2(1475, 950);
        data.FramebufferScale = ImVec2(c.scale, c.scale);

        convert_draw_data_to_pixels(data);

        const ImVec4 clip = list.CmdBuffer[0].ClipRect;
        EXPECT_EQ(clip.x, c.pixels.x) << c.scale;
        EXPECT_EQ(clip.y, c.pixels.y) << c.scale;
        EXPECT_EQ(clip.z, c.pixels.z) << c.scale;
        EXPECT_EQ(clip.w, c.pixels.w) << c.scale;
        EXPECT_FLOAT_EQ(list.VtxBuffer[0].pos.x, 10 * c.scale);
        EXPECT_FLOAT_EQ(list.VtxBuffer[0].pos.y, 20 * c.scale);
        EXPECT_FLOAT_EQ(data.DisplaySize.x, 1475 * c.scale);
        EXPECT_EQ(data.FramebufferScale.x, 1.0f);
        EXPECT_EQ(data.FramebufferScale.y, 1.0f);
    }
}

}  // namespace
}  // namespace sorvel::ui
