/*
 * Turns a model into shaded screen triangles and then into an image on the CPU, and draws the
 * game's icon from the same triangles. worldTransforms places the parts, project flattens and
 * shades them, and render fills the result through a depth buffer. The pixel icon lays render's
 * frog over a tile and pad drawn on a finer grid, then averages down. The SVG icon has no depth
 * buffer, so it takes project's triangles directly and orders them by part. Both icons share the
 * layout constants and the frog's view, but each works out the frog's offset for itself, so moving
 * the frog means changing both places.
 */
#include "content/model_raster.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::lookAt

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// Static, so a screenshot module elsewhere in the program may carry its own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>  // Required for: stbi_write_png

namespace lily::content::raster {

// One forward pass is enough because a parent is finished before its children. A part whose parent
// index is negative, or not lower than its own, is treated as a root. If `local` is shorter than
// the part list, the remaining parts get the identity and simply follow their parents.
std::vector<glm::mat4> worldTransforms(const Model& m, std::span<const glm::mat4> local) {
    std::vector<glm::mat4> world(m.parts.size(), glm::mat4(1.0f));
    for (std::size_t i = 0; i < m.parts.size(); ++i) {
        const glm::mat4 l = i < local.size() ? local[i] : glm::mat4(1.0f);
        const int p = m.parts[i].parent;
        world[i] = (p >= 0 && static_cast<std::size_t>(p) < i)
                       ? world[static_cast<std::size_t>(p)] * l
                       : l;
    }
    return world;
}

std::vector<ScreenTriangle> project(const Model& m, std::span<const glm::mat4> local, View view,
                                    int size, bool cull) {
    std::vector<ScreenTriangle> out;
    // The framing comes from the stored bounds, not from the posed vertices, so the scale stays
    // the same from pose to pose. A limb posed far outside the bounds can therefore land off the
    // image. The floor of 1e-3 keeps a model without extent from causing a division by zero below,
    // and the factor 1.1 leaves a margin.
    const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
    const float radius = std::max(glm::length(m.boundsMax - m.boundsMin) * 0.5f, 1e-3f) * 1.1f;
    const float yaw = glm::radians(view.yawDeg), pitch = glm::radians(view.pitchDeg);
    const glm::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                        std::cos(yaw) * std::cos(pitch));
    // lookAt needs an up vector that is not parallel to the view direction. Above a pitch of about
    // 82 degrees, up or down, the y axis comes too close to it, so -z takes over.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
    // The distance of three radii does not change the size on screen, since the view is
    // orthographic. It only puts the camera outside the model's bounds so that depths there come
    // out positive.
    const glm::mat4 viewM = glm::lookAt(centre + dir * radius * 3.0f, centre, up);
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, 0.8f, 0.45f));

    const std::vector<glm::mat4> world = worldTransforms(m, local);
    for (std::size_t p = 0; p < m.parts.size(); ++p) {
        const glm::mat4 mv = viewM * world[p];
        // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
        // It is built from the world matrix, not from `mv`, because the sun's direction is given
        // in world space.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(world[p])));
        const auto& verts = m.parts[p].vertices;
        // Vertices are read as a plain triangle list, three at a time; one or two left over at the
        // end are ignored.
        for (std::size_t i = 0; i + 2 < verts.size(); i += 3) {
            ScreenTriangle t;
            t.part = p;
            for (int k = 0; k < 3; ++k) {
                const glm::vec4 v =
                    mv * glm::vec4(verts[i + static_cast<std::size_t>(k)].position, 1.0f);
                // Orthographic: x, y map straight to pixels, -z is the distance from the camera.
                t.s[k] = glm::vec3((v.x / radius * 0.5f + 0.5f) * static_cast<float>(size),
                                   (0.5f - v.y / radius * 0.5f) * static_cast<float>(size), -v.z);
            }
            // Pixel rows grow downwards, so a counter-clockwise front face has negative area here.
            t.area = (t.s[1].x - t.s[0].x) * (t.s[2].y - t.s[0].y) -
                     (t.s[1].y - t.s[0].y) * (t.s[2].x - t.s[0].x);
            // Triangles seen edge-on are dropped even when `cull` is off, because render divides
            // by the area.
            if (t.area == 0.0f || (cull && t.area > 0.0f))
                continue;
            // Flat shading: the first vertex supplies the normal and the colour for the whole
            // triangle. A zero normal is left as it is and gets just the ambient 0.45. Otherwise
            // light runs from 0.45 facing away from the sun to 1.0 facing it, and a glowing model
            // skips shading.
            glm::vec3 n = nm * verts[i].normal;
            const float nl = glm::length(n);
            n = nl > 0.0f ? n / nl : n;
            const float light = m.glows ? 1.0f : 0.45f + 0.55f * std::max(0.0f, glm::dot(n, sun));
            t.colour = glm::clamp(verts[i].color * light, 0.0f, 1.0f) * 255.0f;
            out.push_back(t);
        }
    }
    return out;
}

Image render(const Model& m, std::span<const glm::mat4> local, View view, int size, bool cull) {
    Image img;
    img.width = img.height = size;
    img.rgb.assign(static_cast<std::size_t>(size * size * 3), 0);
    img.coverage.assign(static_cast<std::size_t>(size * size), 0);
    // The background is an ordinary colour, so callers must use `coverage`, not `rgb`, to tell
    // whether the model reached a pixel.
    for (std::size_t i = 0; i < img.rgb.size(); i += 3) {
        img.rgb[i] = 40;
        img.rgb[i + 1] = 44;
        img.rgb[i + 2] = 56;
    }
    std::vector<float> depth(static_cast<std::size_t>(size * size),
                             std::numeric_limits<float>::infinity());
    for (const ScreenTriangle& t : project(m, local, view, size, cull)) {
        const glm::vec3* s = t.s;
        const float area = t.area;
        const glm::vec3& c = t.colour;
        // The triangle's bounding box, cut to the image. For a triangle wholly outside, the lower
        // limit passes the upper one and the loops do not run.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
        const int x1 =
            std::min(size - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
        const int y1 =
            std::min(size - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Samples are taken at pixel centres. Each weight is the signed area of the
                // triangle formed by the sample and the edge opposite that vertex, so the three
                // add up to `area`.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = (s[1].x - px) * (s[2].y - py) - (s[1].y - py) * (s[2].x - px);
                const float w1 = (s[2].x - px) * (s[0].y - py) - (s[2].y - py) * (s[0].x - px);
                const float w2 = (s[0].x - px) * (s[1].y - py) - (s[0].y - py) * (s[1].x - px);
                // With culling off both windings arrive here, so the signs are tested against the
                // sign of `area`. Zero counts as inside: a centre exactly on a shared edge is
                // accepted by both neighbours, which leaves no crack.
                const bool inside =
                    area < 0.0f ? (w0 <= 0 && w1 <= 0 && w2 <= 0) : (w0 >= 0 && w1 >= 0 && w2 >= 0);
                if (!inside)
                    continue;
                // Plain linear interpolation of depth is exact here because the projection has no
                // perspective divide.
                const float z = (w0 * s[0].z + w1 * s[1].z + w2 * s[2].z) / area;
                const auto idx = static_cast<std::size_t>(y * size + x);
                // At equal depth the triangle drawn first keeps the pixel.
                if (z >= depth[idx])
                    continue;
                // Infinity marks a pixel not yet reached, so each pixel is counted once however
                // many triangles overlap it. This test must come before the depth is stored.
                if (!std::isfinite(depth[idx]))
                    ++img.covered;
                depth[idx] = z;
                img.coverage[idx] = 255;
                img.rgb[idx * 3] = static_cast<std::uint8_t>(c.x);
                img.rgb[idx * 3 + 1] = static_cast<std::uint8_t>(c.y);
                img.rgb[idx * 3 + 2] = static_cast<std::uint8_t>(c.z);
            }
        }
    }
    return img;
}

bool writePng(const std::string& path, std::span<const Image> tiles) {
    if (tiles.empty())
        return false;
    // The first tile sets the height of the sheet. Taller tiles lose their lower rows, and shorter
    // ones leave black below them.
    const int h = tiles[0].height;
    int w = 0;
    for (const Image& t : tiles) w += t.width;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 3), 0);
    int ox = 0;
    for (const Image& t : tiles) {
        for (int y = 0; y < std::min(h, t.height); ++y) {
            // Copies one row of the tile to its place in the sheet. With tiles 64 and 32 pixels
            // wide the sheet is 96 wide, and the second tile's rows start at column 64.
            std::copy_n(t.rgb.begin() + static_cast<std::ptrdiff_t>(y * t.width * 3), t.width * 3,
                        out.begin() + static_cast<std::ptrdiff_t>((y * w + ox) * 3));
        }
        ox += t.width;
    }
    return stbi_write_png(path.c_str(), w, h, 3, out.data(), w * 3) != 0;
}

namespace {

// The icon's picture, shared by its pixel and its scalable drawing: colours of the river and
// the pad as the game shows them, and the layout in fractions of the icon's side.
constexpr float kWater[3] = {38, 132, 168};     // the top of the tile
constexpr float kWaterDeep[3] = {22, 88, 128};  // its bottom
constexpr float kPad[3] = {72, 168, 62};
constexpr float kCorner = 0.22f;                 // the tile's corner radius
constexpr float kPadX = 0.5f, kPadY = 0.70f;     // the pad's centre
constexpr float kPadRx = 0.40f, kPadRy = 0.17f;  // its radii
constexpr float kNotchSlope = 0.5f;      // the notch widens by this much per unit below the centre
constexpr View kFrogView{25.0f, 20.0f};  // Daz, three-quarters from the front
constexpr int kFrogShare = 4;            // the frog is 3/4 of the side, its top 1/7 down
// Integer arithmetic: 256 gives 192. The floor of 1 matters at size 1, where 3 / 4 would truncate
// to 0.
int frogSide(int size) {
    return std::max(1, size * 3 / kFrogShare);
}

// The icon with hard edges, one sample per pixel; drawIcon takes several per pixel from it.
std::vector<std::uint8_t> drawIconSamples(int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size * size * 4), 0);
    const float s = static_cast<float>(size);
    const float corner = s * kCorner;
    auto put = [&](int x, int y, const float* c, float a) {
        const auto i = static_cast<std::size_t>((y * size + x) * 4);
        for (int k = 0; k < 3; ++k) out[i + k] = static_cast<std::uint8_t>(c[k]);
        out[i + 3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Rounded square: distance outside the inner rectangle, against the corner radius.
            const float dx = std::max({corner - px, px - (s - corner), 0.0f});
            const float dy = std::max({corner - py, py - (s - corner), 0.0f});
            // Positive inside the tile, negative outside. Along a straight side it equals the
            // distance from that side, so the first sample centre, at 0.5, gets alpha 0.5 + 0.5 =
            // 1. Samples at -0.5 or below would have alpha 0 and stay transparent.
            const float edge = corner - std::sqrt(dx * dx + dy * dy);
            if (edge <= -0.5f)
                continue;
            const float t = py / s;
            float c[3];
            for (int k = 0; k < 3; ++k) c[k] = kWater[k] * (1.0f - t) + kWaterDeep[k] * t;
            // The pad: an ellipse under the frog, with its notch.
            const float ex = (px - s * kPadX) / (s * kPadRx), ey = (py - s * kPadY) / (s * kPadRy);
            // The notch is a wedge opening downwards: 10 samples below the pad's centre it reaches
            // 5 to either side. Inside it the water colour already in `c` is kept.
            const bool notch =
                py > s * kPadY && std::abs(px - s * kPadX) < (py - s * kPadY) * kNotchSlope;
            if (ex * ex + ey * ey <= 1.0f && !notch)
                std::copy(std::begin(kPad), std::end(kPad), c);
            put(x, y, c, edge + 0.5f);
        }
    }
    // Daz over the pad.
    const Model& frog = model(frogModel(0));
    // Identity for every part makes every world transform the identity too, so the frog is drawn
    // as its vertices are stored.
    const std::vector<glm::mat4> rest(frog.parts.size(), glm::mat4(1.0f));
    const int frogSize = frogSide(size);
    const Image img = render(frog, rest, kFrogView, frogSize, true);
    const int ox = (size - frogSize) / 2, oy = size / 7;
    for (int y = 0; y < frogSize; ++y) {
        for (int x = 0; x < frogSize; ++x) {
            const auto src = static_cast<std::size_t>(y * frogSize + x);
            const int tx = ox + x, ty = oy + y;
            // Skipping uncovered pixels keeps render's background from painting a square over the
            // tile.
            if (img.coverage[src] == 0 || tx < 0 || ty < 0 || tx >= size || ty >= size)
                continue;
            const float c[3] = {static_cast<float>(img.rgb[src * 3]),
                                static_cast<float>(img.rgb[src * 3 + 1]),
                                static_cast<float>(img.rgb[src * 3 + 2])};
            put(tx, ty, c, 1.0f);
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> drawIcon(int size) {
    // Each pixel averages a 4x4 grid of samples, so the pad's rim and the frog's outline are
    // smooth at 16 pixels as at 256. Colours are weighted by their coverage (premultiplied), so
    // the transparent outside of the tile does not darken its edge.
    constexpr int kSamples = 4;
    // The whole layout is in fractions of the side, so a 16 pixel icon is simply drawn at 64 and
    // reduced.
    const std::vector<std::uint8_t> fine = drawIconSamples(size * kSamples);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size * size * 4), 0);
    const int fineSize = size * kSamples;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const auto i = static_cast<std::size_t>(
                        ((y * kSamples + sy) * fineSize + x * kSamples + sx) * 4);
                    const float a = static_cast<float>(fine[i + 3]) / 255.0f;
                    for (int k = 0; k < 3; ++k) sum[k] += static_cast<float>(fine[i + k]) * a;
                    sum[3] += a;
                }
            }
            const auto o = static_cast<std::size_t>((y * size + x) * 4);
            // A pixel with no coverage stays fully transparent, and the division by the summed
            // alpha below is avoided.
            if (sum[3] <= 0.0f)
                continue;
            // Colour is divided by the summed alpha, but alpha by all 16 samples. With 8 opaque
            // samples out of 16, the colour is the mean of those 8 and alpha is 127.5, rounded to
            // 128.
            for (int k = 0; k < 3; ++k)
                out[o + k] = static_cast<std::uint8_t>(std::lround(sum[k] / sum[3]));
            out[o + 3] = static_cast<std::uint8_t>(
                std::lround(sum[3] / static_cast<float>(kSamples * kSamples) * 255.0f));
        }
    }
    return out;
}

std::string drawIconSvg(int size) {
    // Drawn on a 256-unit square and shown at `size` pixels.
    constexpr int kSide = 256;
    constexpr float s = static_cast<float>(kSide);
    char buf[256];
    std::string out;
    // snprintf cuts off anything past 255 characters, so each call must produce less than that;
    // longer markup has to be split over several calls.
    auto add = [&](const char* fmt, auto... args) {
        std::snprintf(buf, sizeof buf, fmt, args...);
        out += buf;
    };
    // Packs the channels for `%06x`, which keeps leading zeros: the pad's 72, 168, 62 becomes
    // 48a83e.
    auto rgb = [](const float* c) {
        return (static_cast<int>(c[0]) << 16) | (static_cast<int>(c[1]) << 8) |
               static_cast<int>(c[2]);
    };
    add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
        "viewBox=\"0 0 %d %d\">\n",
        size, size, kSide, kSide);
    // userSpaceOnUse ties the gradient to the drawing's coordinates rather than to each shape's
    // own box. The notch, filled with the same gradient, therefore matches the water around it at
    // every height.
    add("<defs><linearGradient id=\"water\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
        "x2=\"0\" y2=\"%d\"><stop offset=\"0\" stop-color=\"#%06x\"/>"
        "<stop offset=\"1\" stop-color=\"#%06x\"/></linearGradient></defs>\n",
        kSide, rgb(kWater), rgb(kWaterDeep));
    add("<rect width=\"%d\" height=\"%d\" rx=\"%.2f\" fill=\"url(#water)\"/>\n", kSide, kSide,
        static_cast<double>(s * kCorner));
    add("<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" fill=\"#%06x\"/>\n",
        static_cast<double>(s * kPadX), static_cast<double>(s * kPadY),
        static_cast<double>(s * kPadRx), static_cast<double>(s * kPadRy), rgb(kPad));
    // The notch: a wedge of water from the pad's centre down past its rim.
    const float depth = s * kPadRy * 1.2f;
    // In numbers: the wedge starts at y 179.2 and is 52.22 deep, so its base lies at about 231.4,
    // below the pad's lowest point at 222.72. The pad is cut right through, and the surplus falls
    // on water of the same colour.
    add("<polygon points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f\" fill=\"url(#water)\"/>\n",
        static_cast<double>(s * kPadX), static_cast<double>(s * kPadY),
        static_cast<double>(s * kPadX - depth * kNotchSlope),
        static_cast<double>(s * kPadY + depth),
        static_cast<double>(s * kPadX + depth * kNotchSlope),
        static_cast<double>(s * kPadY + depth));
    // Daz, as the rasterizer sees him, painted part by part from the farthest part to the
    // nearest (a box's faces toward the camera never cover one another, an eye on the head is
    // nearer than the head); each triangle edged in its own colour so that neighbours leave no
    // hairline between them.
    const Model& frog = model(frogModel(0));
    const std::vector<glm::mat4> rest(frog.parts.size(), glm::mat4(1.0f));
    const int frogSize = frogSide(kSide);
    std::vector<ScreenTriangle> tris = project(frog, rest, kFrogView, frogSize, true);
    std::vector<float> partDepth(frog.parts.size(), 0.0f);
    std::vector<int> partCount(frog.parts.size(), 0);
    for (const ScreenTriangle& t : tris) {
        // Sums vertex depths, three per triangle, to get a mean depth for each part. Only
        // triangles that survived culling count.
        partDepth[t.part] += t.s[0].z + t.s[1].z + t.s[2].z;
        partCount[t.part] += 3;
    }
    // A part with no visible triangles has a count of 0; the maximum with 1 avoids dividing by it.
    for (std::size_t p = 0; p < partDepth.size(); ++p)
        partDepth[p] /= static_cast<float>(std::max(1, partCount[p]));
    // Larger depth comes first, so nearer parts are painted over farther ones. Stability matters:
    // triangles of one part compare equal and must stay in project's order, and parts of equal
    // depth stay unmixed.
    std::stable_sort(tris.begin(), tris.end(),
                     [&partDepth](const ScreenTriangle& a, const ScreenTriangle& b) {
                         return partDepth[a.part] > partDepth[b.part];
                     });
    // The same integer offsets as in the pixel icon, here 32 across and 36 down.
    const float ox = static_cast<float>((kSide - frogSize) / 2);
    const float oy = static_cast<float>(kSide / 7);
    for (const ScreenTriangle& t : tris) {
        const float c[3] = {t.colour.x, t.colour.y, t.colour.z};
        add("<polygon points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f\" fill=\"#%06x\" stroke=\"#%06x\" "
            "stroke-width=\"0.5\" stroke-linejoin=\"round\"/>\n",
            static_cast<double>(ox + t.s[0].x), static_cast<double>(oy + t.s[0].y),
            static_cast<double>(ox + t.s[1].x), static_cast<double>(oy + t.s[1].y),
            static_cast<double>(ox + t.s[2].x), static_cast<double>(oy + t.s[2].y), rgb(c), rgb(c));
    }
    out += "</svg>\n";
    return out;
}

bool writeIconSvg(const std::string& path, int size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const std::string svg = drawIconSvg(size);
    const bool ok = std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts as well, because buffered data may fail to reach the disk only at this
    // point.
    return std::fclose(f) == 0 && ok;
}

bool writeIconPng(const std::string& path, int size) {
    // Rejected before drawing, since the size sets the buffer lengths and the row stride.
    if (size <= 0)
        return false;
    const std::vector<std::uint8_t> rgba = drawIcon(size);
    return stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace lily::content::raster
