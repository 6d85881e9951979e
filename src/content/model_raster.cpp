#include "content/model_raster.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::lookAt

#include <algorithm>
#include <cmath>
#include <limits>

// Static, so a screenshot module elsewhere in the program may carry its own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>  // Required for: stbi_write_png

namespace lily::content::raster {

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

Image render(const Model& m, std::span<const glm::mat4> local, View view, int size, bool cull) {
    Image img;
    img.width = img.height = size;
    img.rgb.assign(static_cast<std::size_t>(size * size * 3), 0);
    img.coverage.assign(static_cast<std::size_t>(size * size), 0);
    for (std::size_t i = 0; i < img.rgb.size(); i += 3) {
        img.rgb[i] = 40;
        img.rgb[i + 1] = 44;
        img.rgb[i + 2] = 56;
    }
    std::vector<float> depth(static_cast<std::size_t>(size * size),
                             std::numeric_limits<float>::infinity());

    const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
    const float radius = std::max(glm::length(m.boundsMax - m.boundsMin) * 0.5f, 1e-3f) * 1.1f;
    const float yaw = glm::radians(view.yawDeg), pitch = glm::radians(view.pitchDeg);
    const glm::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                        std::cos(yaw) * std::cos(pitch));
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
    const glm::mat4 viewM = glm::lookAt(centre + dir * radius * 3.0f, centre, up);
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, 0.8f, 0.45f));

    const std::vector<glm::mat4> world = worldTransforms(m, local);
    for (std::size_t p = 0; p < m.parts.size(); ++p) {
        const glm::mat4 mv = viewM * world[p];
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(world[p])));
        const auto& verts = m.parts[p].vertices;
        for (std::size_t i = 0; i + 2 < verts.size(); i += 3) {
            glm::vec3 s[3];
            for (int k = 0; k < 3; ++k) {
                const glm::vec4 v =
                    mv * glm::vec4(verts[i + static_cast<std::size_t>(k)].position, 1.0f);
                // Orthographic: x, y map straight to pixels, -z is the distance from the camera.
                s[k] = glm::vec3((v.x / radius * 0.5f + 0.5f) * static_cast<float>(size),
                                 (0.5f - v.y / radius * 0.5f) * static_cast<float>(size), -v.z);
            }
            // Pixel rows grow downwards, so a counter-clockwise front face has negative area here.
            const float area =
                (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
            if (area == 0.0f || (cull && area > 0.0f))
                continue;
            glm::vec3 n = nm * verts[i].normal;
            const float nl = glm::length(n);
            n = nl > 0.0f ? n / nl : n;
            const float light = m.glows ? 1.0f : 0.45f + 0.55f * std::max(0.0f, glm::dot(n, sun));
            const glm::vec3 c = glm::clamp(verts[i].color * light, 0.0f, 1.0f) * 255.0f;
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
                    const float px = static_cast<float>(x) + 0.5f,
                                py = static_cast<float>(y) + 0.5f;
                    const float w0 = (s[1].x - px) * (s[2].y - py) - (s[1].y - py) * (s[2].x - px);
                    const float w1 = (s[2].x - px) * (s[0].y - py) - (s[2].y - py) * (s[0].x - px);
                    const float w2 = (s[0].x - px) * (s[1].y - py) - (s[0].y - py) * (s[1].x - px);
                    const bool inside = area < 0.0f ? (w0 <= 0 && w1 <= 0 && w2 <= 0)
                                                    : (w0 >= 0 && w1 >= 0 && w2 >= 0);
                    if (!inside)
                        continue;
                    const float z = (w0 * s[0].z + w1 * s[1].z + w2 * s[2].z) / area;
                    const auto idx = static_cast<std::size_t>(y * size + x);
                    if (z >= depth[idx])
                        continue;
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
    }
    return img;
}

bool writePng(const std::string& path, std::span<const Image> tiles) {
    if (tiles.empty())
        return false;
    const int h = tiles[0].height;
    int w = 0;
    for (const Image& t : tiles) w += t.width;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 3), 0);
    int ox = 0;
    for (const Image& t : tiles) {
        for (int y = 0; y < std::min(h, t.height); ++y) {
            std::copy_n(t.rgb.begin() + static_cast<std::ptrdiff_t>(y * t.width * 3), t.width * 3,
                        out.begin() + static_cast<std::ptrdiff_t>((y * w + ox) * 3));
        }
        ox += t.width;
    }
    return stbi_write_png(path.c_str(), w, h, 3, out.data(), w * 3) != 0;
}

namespace {

// The icon with hard edges, one sample per pixel; drawIcon takes several per pixel from it.
std::vector<std::uint8_t> drawIconSamples(int size) {
    // Colours of the river and the pad, as the game shows them.
    constexpr float kWater[3] = {38, 132, 168};
    constexpr float kWaterDeep[3] = {22, 88, 128};
    constexpr float kPad[3] = {72, 168, 62};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size * size * 4), 0);
    const float s = static_cast<float>(size);
    const float corner = s * 0.22f;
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
            const float edge = corner - std::sqrt(dx * dx + dy * dy);
            if (edge <= -0.5f)
                continue;
            const float t = py / s;
            float c[3];
            for (int k = 0; k < 3; ++k) c[k] = kWater[k] * (1.0f - t) + kWaterDeep[k] * t;
            // The pad: an ellipse under the frog, with its notch.
            const float ex = (px - s * 0.5f) / (s * 0.40f), ey = (py - s * 0.70f) / (s * 0.17f);
            const bool notch = py > s * 0.70f && std::abs(px - s * 0.5f) < (py - s * 0.70f) * 0.5f;
            if (ex * ex + ey * ey <= 1.0f && !notch)
                std::copy(std::begin(kPad), std::end(kPad), c);
            put(x, y, c, edge + 0.5f);
        }
    }
    // Daz, three-quarters from the front, over the pad.
    const Model& frog = model(frogModel(0));
    const std::vector<glm::mat4> rest(frog.parts.size(), glm::mat4(1.0f));
    const int frogSize = std::max(1, size * 3 / 4);
    const Image img = render(frog, rest, View{25.0f, 20.0f}, frogSize, true);
    const int ox = (size - frogSize) / 2, oy = size / 7;
    for (int y = 0; y < frogSize; ++y) {
        for (int x = 0; x < frogSize; ++x) {
            const auto src = static_cast<std::size_t>(y * frogSize + x);
            const int tx = ox + x, ty = oy + y;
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
            if (sum[3] <= 0.0f)
                continue;
            for (int k = 0; k < 3; ++k)
                out[o + k] = static_cast<std::uint8_t>(std::lround(sum[k] / sum[3]));
            out[o + 3] = static_cast<std::uint8_t>(
                std::lround(sum[3] / static_cast<float>(kSamples * kSamples) * 255.0f));
        }
    }
    return out;
}

bool writeIconPng(const std::string& path, int size) {
    if (size <= 0)
        return false;
    const std::vector<std::uint8_t> rgba = drawIcon(size);
    return stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace lily::content::raster
