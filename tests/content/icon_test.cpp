#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "content/model_raster.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba pixel(const std::vector<std::uint8_t>& img, int size, int x, int y) {
    const auto i = static_cast<std::size_t>((y * size + x) * 4);
    return {img[i], img[i + 1], img[i + 2], img[i + 3]};
}

// The icon's edges are smoothed at every size the desktop asks for: where the pad meets the
// water a pixel mixes the two, and the tile's rounded corner fades out instead of stepping.
TEST(GameIcon, EdgesAreAntiAliasedAtEverySize) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::vector<std::uint8_t> img = lily::content::raster::drawIcon(size);
        ASSERT_EQ(img.size(), static_cast<std::size_t>(size * size * 4));
        // The pad's row, from the tile's left edge towards the middle: the water is darker green
        // than the pad (green 168), and the pixel where they meet lies between the two.
        const int y = size * 70 / 100;
        int mixed = 0;
        int padFrom = -1;
        for (int x = 0; x < size / 2 && padFrom < 0; ++x) {
            const Rgba p = pixel(img, size, x, y);
            if (p.a < 255)
                continue;  // the tile's own edge
            if (p.g >= 166)
                padFrom = x;
            else if (p.g > 110)
                ++mixed;
        }
        EXPECT_GT(padFrom, 0) << size;
        EXPECT_GE(mixed, 1) << size << " px: the pad's rim steps straight from water to pad";
        // The corner: fully outside transparent, the middle of the tile opaque, and the rim of
        // the rounding partly covered.
        EXPECT_EQ(pixel(img, size, 0, 0).a, 0) << size;
        EXPECT_EQ(pixel(img, size, size / 2, size / 8).a, 255) << size;
        int partial = 0;
        for (int y2 = 0; y2 < size / 4; ++y2) {
            for (int x2 = 0; x2 < size / 4; ++x2) {
                const int a = pixel(img, size, x2, y2).a;
                partial += a > 0 && a < 255 ? 1 : 0;
            }
        }
        EXPECT_GE(partial, 1) << size;
    }
}

}  // namespace
