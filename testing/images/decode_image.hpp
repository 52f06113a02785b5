// Tests' image decoding: PNG, JPEG and BMP through stb_image, WebP through libwebp.
#pragma once

#include <stb_image.h>
#include <webp/decode.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/image.hpp"

namespace sorvel::test {

// Turns encoded bytes into an RgbaImage of four bytes a pixel, the layout that pixel_at indexes.
// The bytes' own signature picks the decoder, and bytes it cannot decode give nullopt.
inline std::optional<ui::RgbaImage> decode_image(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int width = 0, height = 0;
    std::uint8_t* pixels = nullptr;
    // RIFF puts a four-byte size between the two marks, so a shorter input than 12 bytes cannot be
    // WebP.
    const bool webp =
        bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
    if (webp) {
        pixels = WebPDecodeRGBA(data, bytes.size(), &width, &height);
    } else {
        int channels = 0;
        // The 4 asks for RGBA whatever the source holds; an image without alpha gets 255.
        pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &width, &height,
                                       &channels, 4);
    }
    if (!pixels) return std::nullopt;
    ui::RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    image.pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    if (webp) {
        WebPFree(pixels);
    } else {
        stbi_image_free(pixels);
    }
    return image;
}

// The pixel at (x, y) as 0xRRGGBBAA.
inline std::uint32_t pixel_at(const ui::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    // The caller keeps (x, y) inside the image. At width 10, (3, 2) starts at byte (2 * 10 + 3) *
    // 4 = 92.
    const std::uint8_t* p = image.pixels.data() + (std::size_t(y) * image.width + x) * 4;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

}  // namespace sorvel::test
