// The frame's draw data moved from points to whole pixels before the OpenGL back end draws it.
#include "ui/pixel_draw_data.hpp"

#include <cmath>

#include <imgui.h>

namespace sorvel::ui {

void convert_draw_data_to_pixels(ImDrawData& draw_data) {
    const ImVec2 scale = draw_data.FramebufferScale;
    const auto to_pixels = [scale](ImVec2 point) {
        return ImVec2(point.x * scale.x, point.y * scale.y);
    };
    const ImVec2 origin = to_pixels(draw_data.DisplayPos);
    for (int i = 0; i < draw_data.CmdListsCount; ++i) {
        ImDrawList& list = *draw_data.CmdLists[i];
        for (ImDrawVert& vertex : list.VtxBuffer) vertex.pos = to_pixels(vertex.pos);
        for (ImDrawCmd& command : list.CmdBuffer) {
            // Rounded relative to the display's origin, where the back end puts pixel 0.
            const ImVec4 clip = command.ClipRect;
            command.ClipRect = ImVec4(origin.x + std::round(clip.x * scale.x - origin.x),
                                      origin.y + std::round(clip.y * scale.y - origin.y),
                                      origin.x + std::round(clip.z * scale.x - origin.x),
                                      origin.y + std::round(clip.w * scale.y - origin.y));
        }
    }
    draw_data.DisplayPos = origin;
    draw_data.DisplaySize = to_pixels(draw_data.DisplaySize);
    draw_data.FramebufferScale = ImVec2(1.0f, 1.0f);
}

}  // namespace sorvel::ui
