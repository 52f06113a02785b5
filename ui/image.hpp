// An 8-bit RGBA picture held in memory, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace sorvel::ui {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t>
        pixels;  // width * height * 4 bytes: R, G, B, A per pixel, top row first
};

}  // namespace sorvel::ui
