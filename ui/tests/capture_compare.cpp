// Compares two captures of the same window, pixel by pixel: a tool for checking the Windows build's
// window against the Linux build's.
//
//   capture_compare REFERENCE OTHER
//
// Prints the size of both images, how many pixels differ overall, and how many of the reference's
// opaque fills differ in the other image: a pixel counts as a fill when every pixel within two of
// it has its colour, so text and edges, which font rasterisation may change by a step, do not.
// Exits 0 when both images have one size and every fill pixel is equal, 1 otherwise, 2 when an
// image cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/images/decode_image.hpp"

namespace {

bool is_fill(const sorvel::ui::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    constexpr std::uint32_t reach = 2;
    if (x < reach || y < reach || x + reach >= image.width || y + reach >= image.height) {
        return false;
    }
    const std::uint32_t colour = sorvel::test::pixel_at(image, x, y);
    for (std::uint32_t ny = y - reach; ny <= y + reach; ++ny) {
        for (std::uint32_t nx = x - reach; nx <= x + reach; ++nx) {
            if (sorvel::test::pixel_at(image, nx, ny) != colour) return false;
        }
    }
    return true;
}

std::optional<sorvel::ui::RgbaImage> load(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    auto image = sorvel::test::decode_image(bytes);
    if (!image) std::fprintf(stderr, "capture_compare: cannot read %s\n", path);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: capture_compare REFERENCE OTHER\n");
        return 2;
    }
    const auto reference = load(argv[1]);
    const auto other = load(argv[2]);
    if (!reference || !other) return 2;
    std::printf("reference %ux%u, other %ux%u\n", reference->width, reference->height, other->width,
                other->height);
    if (reference->width != other->width || reference->height != other->height) return 1;

    std::size_t differing = 0;
    std::size_t fills = 0;
    std::size_t differing_fills = 0;
    for (std::uint32_t y = 0; y < reference->height; ++y) {
        for (std::uint32_t x = 0; x < reference->width; ++x) {
            const bool same =
                sorvel::test::pixel_at(*reference, x, y) == sorvel::test::pixel_at(*other, x, y);
            differing += same ? 0 : 1;
            if (is_fill(*reference, x, y)) {
                ++fills;
                if (!same) {
                    if (differing_fills < 5) {
                        std::printf("fill at (%u, %u): %08X, other %08X\n", x, y,
                                    sorvel::test::pixel_at(*reference, x, y),
                                    sorvel::test::pixel_at(*other, x, y));
                    }
                    ++differing_fills;
                }
            }
        }
    }
    const double total = double(reference->width) * reference->height;
    std::printf("%zu of %.0f pixels differ (%.2f %%); %zu of %zu fill pixels differ\n", differing,
                total, 100.0 * double(differing) / total, differing_fills, fills);
    return differing_fills == 0 ? 0 : 1;
}
