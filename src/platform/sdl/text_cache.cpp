/*
 * Turns whole text labels into rectangles of one shared single-channel GL texture, so drawing text
 * needs just a lookup. get() finds a label by hash or, on a miss, measures it, reserves shelf
 * space, composes its glyphs in a CPU buffer, uploads that and records the entry. A full atlas is
 * emptied and refilled from the top, which makes every rectangle handed out earlier stale. init()
 * must succeed first, since it creates the texture that get() uploads into.
 */
#include "platform/sdl/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace eng::gfx {
namespace {

// Transparent border around each label in the atlas, in pixels, so linear filtering never
// bleeds a neighbour in.
constexpr int kPad = 1;

// FNV-style hash: xor a byte in, then multiply, with the size mixed in last. The cast keeps bytes
// above 0x7F from sign-extending into the high bits. Collisions are tolerable because get() also
// compares the text itself.
std::uint64_t hashLabel(std::string_view s, int size) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 1099511628211ull;
    }
    h ^= static_cast<std::uint64_t>(size);
    h *= 1099511628211ull;
    return h;
}

}  // namespace

bool TextCache::init() {
    if (!fonts_.ready())
        return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    clearAtlas();
    entries_.reserve(512);
    scratch_.reserve(512 * 128);
    placed_.reserve(256);
    return true;
}

void TextCache::shutdown() {
    // The fonts belong to the process's text layout and stay open for the next window.
    entries_.clear();
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
}

// Gives horizontal ink extents for the first line only, without the atlas border or any alignment
// indent. A glyph placed at 20 with minx 1 and maxx 9 yields 21 to 29.
std::vector<GlyphBox> TextCache::layout(std::string_view utf8, int size) {
    std::vector<GlyphBox> boxes;
    if (!fonts_.ready())
        return boxes;
    std::string_view line = utf8.substr(0, utf8.find('\n'));
    int width = 0;
    std::vector<TextLayout::Placed> placed;
    fonts_.place(line, size, placed, width);
    for (const TextLayout::Placed& p : placed) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(fonts_.font(p.face, size), p.cp, &minx, &maxx, &miny, &maxy, &advance);
        boxes.push_back({p.cp, p.x + minx, p.x + maxx});
    }
    return boxes;
}

// Entries and shelf cursor must reset together, or old entries would point at space about to be
// reused. The old pixels stay in the texture until new labels overwrite them.
void TextCache::clearAtlas() {
    entries_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

// Shelf packing: labels fill a row left to right, and the tallest one sets where the next row
// starts. If a 40 px label no longer fits a row whose height is 20, the cursor returns to x 0 and
// moves down 20. Freed space is reclaimed only by clearing everything.
bool TextCache::allocate(int w, int h, Label& out) {
    if (w > kAtlasSize || h > kAtlasSize)
        return false;
    if (shelfX_ + w > kAtlasSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kAtlasSize)
        return false;
    out = {shelfX_, shelfY_, w, h};
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

bool TextCache::get(std::string_view utf8, int size, Label& out, bool& atlasReset,
                    TextAlign align) {
    if (utf8.empty() || size <= 0)
        return false;
    // Alignment goes into the top bits, so the same text aligned differently gets its own entry.
    std::uint64_t key = hashLabel(utf8, size) ^ (static_cast<std::uint64_t>(align) << 60);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.size == size && it->second.align == align &&
        it->second.text == utf8) {
        out = it->second.label;
        return out.w > 0;
    }

    if (!fonts_.ready())
        return false;
    // Lines, each placed glyph by glyph so a glyph the first font lacks comes from another.
    TTF_Font* primary = fonts_.font(0, size);
    if (primary == nullptr)
        return false;
    const int ascent = fonts_.ascent(size);
    const int lineSkip = fonts_.lineSkip(size);
    int maxWidth = 1;
    int height = 0;
    fonts_.measure(utf8, size, maxWidth, height);
    maxWidth = std::max(maxWidth, 1);
    int lines = 1;
    // A trailing newline counts as one more, empty line.
    for (char c : utf8) lines += c == '\n' ? 1 : 0;
    int w = maxWidth + 2 * kPad;
    int h = height + 2 * kPad;
    Label label;
    if (!allocate(w, h, label)) {
        // Labels already fetched for the current batch become invalid here. The flag is only ever
        // raised, so the caller has to clear it beforehand.
        clearAtlas();
        atlasReset = true;
        if (!allocate(w, h, label)) {
            LOG_WARN("text: a label of %dx%d px does not fit the atlas; not drawn", w, h);
            return false;
        }
    }
    scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::size_t start = 0;
    for (int l = 0; l < lines; ++l) {
        std::size_t end = utf8.find('\n', start);
        std::string_view line = utf8.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int lw = 0;
        fonts_.place(line, size, placed_, lw);
        int lineTop = kPad + l * lineSkip;
        // With a widest line of 100 and this one 60, centring indents by 20 and right alignment by
        // 40.
        const int indent = align == TextAlign::Left     ? 0
                           : align == TextAlign::Center ? (maxWidth - lw) / 2
                                                        : maxWidth - lw;
        for (const TextLayout::Placed& p : placed_) {
            TTF_Font* f = fonts_.font(p.face, size);
            SDL_Color white{255, 255, 255, 255};
            SDL_Surface* g = TTF_RenderGlyph32_Blended(f, p.cp, white);
            if (g == nullptr)
                continue;
            SDL_Surface* s = g->format->format == SDL_PIXELFORMAT_ARGB8888
                                 ? g
                                 : SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
            if (s != nullptr) {
                int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
                TTF_GlyphMetrics32(f, p.cp, &minx, &maxx, &miny, &maxy, &adv);
                // A glyph reaching left of its origin has a surface that starts at that overhang,
                // so a negative minx shifts it left; a positive one is already blank space inside
                // the surface.
                int ox = kPad + indent + p.x + std::min(0, minx);
                // Lines up baselines across fonts: with a line ascent of 20, a fallback font of
                // ascent 16 starts 4 px lower.
                int oy = lineTop + (ascent - TTF_FontAscent(f));
                SDL_LockSurface(s);
                for (int y = 0; y < s->h; ++y) {
                    int ty = oy + y;
                    if (ty < 0 || ty >= h)
                        continue;
                    const auto* row = reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
                    for (int x = 0; x < s->w; ++x) {
                        int tx = ox + x;
                        if (tx < 0 || tx >= w)
                            continue;
                        auto a = static_cast<std::uint8_t>(row[x] >> 24);
                        std::uint8_t& dst = scratch_[static_cast<std::size_t>(ty * w + tx)];
                        // Neighbouring glyph surfaces can overlap, and keeping the larger coverage
                        // stops one's transparent pixels from erasing the other's ink.
                        dst = std::max(dst, a);
                    }
                }
                SDL_UnlockSurface(s);
                if (s != g)
                    SDL_FreeSurface(s);
            }
            SDL_FreeSurface(g);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed bytes. Under GL's default alignment of 4, a 13 px wide label would
    // be read as 16-byte rows and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, label.x, label.y, w, h, GL_RED, GL_UNSIGNED_BYTE,
                    scratch_.data());
    ++rasterised_;

    // On a hash collision this overwrites the other label's entry, which is simply rasterised
    // again when next requested.
    Entry& e = entries_[key];
    e.text.assign(utf8.data(), utf8.size());
    e.size = size;
    e.align = align;
    e.label = label;
    out = label;
    return true;
}

}  // namespace eng::gfx
