// Image files: PNG, JPEG and BMP through stb_image_write, lossless WebP through libwebp.
#include "ui/image_file.hpp"

#include <stb_image_write.h>
#include <webp/encode.h>

#include <climits>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"

namespace sorvel::ui {

namespace {

constexpr int jpeg_quality = 75;

// Changes only the bytes A to Z, whatever the locale, so the bytes of a UTF-8 name pass through
// unchanged: "JPeG" becomes "jpeg".
std::string lowercase_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The stb writers call this once or many times per picture, with `context` being the string given
// to them as `&bytes`. It must append rather than assign, so that the pieces join up in order.
void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::optional<ImageFormat> image_format_for_path(std::string_view path) {
    // Only the last component is searched, so the dot in a folder such as "v1.2/shot" is not taken
    // for an extension.
    const platform::PathParts parts = platform::split_path(path);
    if (parts.components.empty()) return std::nullopt;
    const std::string_view name = parts.components.back();
    // The last dot counts: "a.png.bmp" is a BMP. A name that is only ".png" counts as PNG, while
    // "shot." leaves an empty extension, which matches no format.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string extension = lowercase_ascii(name.substr(dot + 1));
    if (extension == "png") return ImageFormat::png;
    if (extension == "jpg" || extension == "jpeg") return ImageFormat::jpeg;
    if (extension == "bmp") return ImageFormat::bmp;
    if (extension == "webp") return ImageFormat::webp;
    return std::nullopt;
}

std::expected<std::string, std::string> encode_image(const RgbaImage& image, ImageFormat format) {
    if (image.width == 0 || image.height == 0) return std::unexpected("the image is empty");
    // Every size is handed to the encoders as an int: the row stride as well as the sides.
    if (image.width > INT_MAX / 4 || image.height > INT_MAX) {
        return std::unexpected("the image is too large to encode");
    }
    // The encoders get a bare pointer and trust the sides, so a short buffer would be read past
    // its end. Widening to size_t comes first, as a product of two 32-bit sides could wrap. A 2 by
    // 3 picture needs exactly 24 bytes.
    if (image.pixels.size() != std::size_t{image.width} * image.height * 4) {
        return std::unexpected("the image's pixels do not match its size");
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // Cannot overflow: the width is at most INT_MAX / 4 = 536870911, which gives 2147483644.
    const int stride = width * 4;
    const void* pixels = image.pixels.data();

    std::string bytes;
    int written = 0;
    switch (format) {
        case ImageFormat::png:
            written =
                stbi_write_png_to_func(append_bytes, &bytes, width, height, 4, pixels, stride);
            break;
        case ImageFormat::jpeg:
            // JPEG has no alpha channel; the writer skips the fourth byte of each pixel.
            written = stbi_write_jpg_to_func(append_bytes, &bytes, width, height, 4, pixels,
                                             jpeg_quality);
            break;
        case ImageFormat::bmp:
            written = stbi_write_bmp_to_func(append_bytes, &bytes, width, height, 4, pixels);
            break;
        case ImageFormat::webp: {
            std::uint8_t* out = nullptr;
            // libwebp allocates the output itself and returns 0 on failure, so the bytes are
            // copied before the buffer is released. `out` starts as null because WebPFree also
            // runs after a failure, and it accepts null.
            const std::size_t size =
                WebPEncodeLosslessRGBA(image.pixels.data(), width, height, stride, &out);
            if (size != 0) bytes.assign(reinterpret_cast<const char*>(out), size);
            WebPFree(out);
            written = size != 0;
            break;
        }
    }
    if (!written || bytes.empty()) return std::unexpected("the image could not be encoded");
    return bytes;
}

std::expected<void, std::string> save_image(std::string_view path, const RgbaImage& image) {
    const std::optional<ImageFormat> format = image_format_for_path(path);
    if (!format) {
        return std::unexpected("no image format is known for the extension of " +
                               platform::quoted_path(path));
    }
    // The whole file is encoded in memory first, so a failed encoding returns before anything at
    // the path is touched.
    auto bytes = encode_image(image, *format);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return storage::write_file_atomically(path, *bytes, false);
}

}  // namespace sorvel::ui
