#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "content/model_raster.h"
#include "support/temp_dir.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>  // Required for: stbi_load, reading back the drawn SVG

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

// The scalable icon shows what the pixel icon shows: drawn by an SVG renderer at 64 pixels, it
// differs from drawIcon(64) clearly only along edges (39 pixels of 4096 today). The frog's parts
// painted in the wrong order make 89; a pad or a notch out of place changes whole patches.
TEST(GameIcon, ScalableIconDrawsLikeThePixelOne) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    lily::testing::TempDir dir("lilyhop-icon");
    const std::string svg = dir.file("icon.svg"), png = dir.file("icon.png");
    ASSERT_TRUE(lily::content::raster::writeIconSvg(svg, 64));
    ASSERT_EQ(std::system(("rsvg-convert -w 64 -h 64 -o '" + png + "' '" + svg + "'").c_str()), 0);
    int w = 0, h = 0, n = 0;
    stbi_uc* drawn = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    const std::vector<std::uint8_t> want = lily::content::raster::drawIcon(64);
    int far = 0;  // pixels whose colour or cover differs clearly
    double total = 0.0;
    for (std::size_t i = 0; i < want.size(); i += 4) {
        int worst = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int d = std::abs(int(drawn[i + k]) - int(want[i + k]));
            worst = std::max(worst, d);
            total += d;
        }
        far += worst > 48 ? 1 : 0;
    }
    stbi_image_free(drawn);
    const double mean = total / static_cast<double>(want.size());
    EXPECT_LT(mean, 2.5);
    EXPECT_LT(far, 60) << "of " << 64 * 64 << " pixels";
}

}  // namespace
