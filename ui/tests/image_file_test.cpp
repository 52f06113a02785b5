// Image files: the format by extension, each encoder's output decoded back, refused inputs.
#include "ui/image_file.hpp"

#include <gtest/gtest.h>

#include "testing/base/scratch_folder.hpp"
#include "testing/images/decode_image.hpp"

namespace sorvel::ui {
namespace {

using test::decode_image;

// A 7 × 3 picture (odd sizes catch stride mistakes) with a distinct colour per pixel.
RgbaImage sample_image() {
    // Starts with the size but no pixels; the loops append four bytes per pixel, row by row from
    // the top.
    RgbaImage image{7, 3, {}};
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // The factors keep each channel within a byte: red reaches 6 × 30 = 180, green 2 × 80
            // = 160, and blue falls to 200 - 60 = 140.
            image.pixels.insert(image.pixels.end(), {std::uint8_t(x * 30), std::uint8_t(y * 80),
                                                     std::uint8_t(200 - x * 10), 255});
        }
    }
    return image;
}

// Only the last part of the path and its last dot count: a dot in a folder's name gives no format,
// "shot.png.txt" is not a PNG, and "png" without a dot has no extension.
TEST(ImageFormat, ComesFromTheExtensionWithoutLetterCase) {
    const std::pair<const char*, std::optional<ImageFormat>> cases[] = {
        {"shot.png", ImageFormat::png},
        {"a/b/SHOT.PNG", ImageFormat::png},
        {"x.jpg", ImageFormat::jpeg},
        {"x.JPeG", ImageFormat::jpeg},
        {"x.bmp", ImageFormat::bmp},
        {"x.WebP", ImageFormat::webp},
        {"x.gif", std::nullopt},
        {"png", std::nullopt},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"folder.png/shot", std::nullopt},
        {"shot.png.txt", std::nullopt},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(image_format_for_path(path), format) << path;
}

TEST(ImageEncoding, LosslessFormatsDecodeToTheSamePixels) {
    const RgbaImage image = sample_image();
    // JPEG is left out because it does not keep exact values; it has its own test below.
    for (ImageFormat format : {ImageFormat::png, ImageFormat::bmp, ImageFormat::webp}) {
        auto bytes = encode_image(image, format);
        ASSERT_TRUE(bytes) << bytes.error();
        auto decoded = decode_image(*bytes);
        ASSERT_TRUE(decoded) << int(format);
        EXPECT_EQ(decoded->width, image.width);
        EXPECT_EQ(decoded->height, image.height);
        // Red and green grow along different axes and blue runs against red, so flipped rows,
        // mirrored columns or swapped channels all show up here.
        EXPECT_EQ(decoded->pixels, image.pixels) << int(format);
    }
}

TEST(ImageEncoding, JpegDecodesToTheSameSizeAndNearColours) {
    // A single colour throughout leaves no edges for JPEG to smear, so only small rounding
    // differences remain.
    RgbaImage image{16, 8, {}};
    for (int i = 0; i < 16 * 8; ++i) image.pixels.insert(image.pixels.end(), {200, 40, 90, 255});
    auto bytes = encode_image(image, ImageFormat::jpeg);
    ASSERT_TRUE(bytes) << bytes.error();
    auto decoded = decode_image(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16u);
    EXPECT_EQ(decoded->height, 8u);
    // JPEG converts the colours and quantises them, so each channel may be off by up to 6: red may
    // lie between 194 and 206.
    EXPECT_NEAR(decoded->pixels[0], 200, 6);
    EXPECT_NEAR(decoded->pixels[1], 40, 6);
    EXPECT_NEAR(decoded->pixels[2], 90, 6);
}

TEST(ImageEncoding, RefusesEmptyAndMismatchedPictures) {
    RgbaImage empty;
    EXPECT_FALSE(encode_image(empty, ImageFormat::png));
    // One byte short: 2 × 2 pixels of four bytes need 16.
    RgbaImage short_of_pixels{2, 2, std::vector<std::uint8_t>(15)};
    EXPECT_EQ(encode_image(short_of_pixels, ImageFormat::png).error(),
              "the image's pixels do not match its size");
    // WebP allows at most 16383 pixels a side. The buffer has the right length, so the width is
    // the only reason left to refuse.
    RgbaImage too_wide_for_webp{16384, 1, std::vector<std::uint8_t>(16384 * 4)};
    EXPECT_FALSE(encode_image(too_wide_for_webp, ImageFormat::webp));
}

TEST(ImageSaving, CreatesMissingFoldersAndWritesTheFile) {
    test::ScratchFolder folder;
    // Neither "a" nor "a/b" has been made in the new folder, so saving has to create both levels.
    ASSERT_TRUE(save_image(folder.path("a/b/shot.png"), sample_image()));
    auto decoded = decode_image(folder.read("a/b/shot.png"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, sample_image().pixels);
}

TEST(ImageSaving, AnUnknownExtensionWritesNothing) {
    test::ScratchFolder folder;
    auto saved = save_image(folder.path("a/shot.gif"), sample_image());
    ASSERT_FALSE(saved);
    // The message has to name the file, since the caller may show nothing else.
    EXPECT_NE(saved.error().find("shot.gif"), std::string::npos);
    // The refusal leaves no half-written or empty file behind.
    EXPECT_TRUE(folder.snapshot().empty());
}

}  // namespace
}  // namespace sorvel::ui
