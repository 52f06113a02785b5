// A palette colour as the window tests' pixel probes read it.
#pragma once

#include <cstdint>

#include "kit/imgui_painter.hpp"

namespace sorvel::hub::fixtures {

// ImGui's colour (0xAABBGGRR) as the probe's 0xRRGGBBAA.
inline std::uint32_t probe_colour(studio_ui::Rgba colour) {
    const ImU32 c = studio_ui::to_imcolour(colour);
    return (c & 0xFFu) << 24 | ((c >> 8) & 0xFFu) << 16 | ((c >> 16) & 0xFFu) << 8 | c >> 24;
}

}  // namespace sorvel::hub::fixtures
