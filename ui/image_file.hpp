// Image files: an RGBA picture encoded in the format that a path's extension names.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ui/image.hpp"

namespace sorvel::ui {

enum class ImageFormat : std::uint8_t { png, jpeg, bmp, webp };

// The format named by the extension of the path's last component, compared without letter case:
// "png", "jpg" or "jpeg" (quality 75), "bmp", "webp" (lossless). None for any other extension or
// none at all.
std::optional<ImageFormat> image_format_for_path(std::string_view path);

// The file's bytes. Fails when the picture's size and pixel count disagree, when it is empty, or
// when the encoder refuses it (for example a WebP side above 16383 pixels).
[[nodiscard]] std::expected<std::string, std::string> encode_image(const RgbaImage& image,
                                                                   ImageFormat format);

// Encodes the picture in the path's format and replaces the file atomically (missing folders
// above it are created). An unknown extension is a failure and writes nothing.
[[nodiscard]] std::expected<void, std::string> save_image(std::string_view path,
                                                          const RgbaImage& image);

}  // namespace sorvel::ui
