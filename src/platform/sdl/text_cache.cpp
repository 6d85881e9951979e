#include "platform/sdl/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace eng::gfx {
namespace {

// Labels are cut at this many lines; the interface never has more than a short paragraph.
constexpr int kMaxLines = 16;
// Transparent border around each label in the atlas, in pixels, so linear filtering never
// bleeds a neighbour in.
constexpr int kPad = 1;
// Installed fonts we will try for a missing glyph before giving up on it.
constexpr int kMaxFaces = 8;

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

// The file of the best match for a fontconfig pattern that has every code point of `need`.
bool matchFont(const char* patternText, std::initializer_list<std::uint32_t> need,
               std::string& path, int& index) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(patternText));
    if (pat == nullptr)
        return false;
    FcCharSet* cs = FcCharSetCreate();
    for (std::uint32_t cp : need) FcCharSetAddChar(cs, cp);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
    bool found = false;
    if (set != nullptr) {
        for (int i = 0; i < set->nfont && !found; ++i) {
            FcPattern* f = set->fonts[i];
            FcCharSet* fcs = nullptr;
            if (FcPatternGetCharSet(f, FC_CHARSET, 0, &fcs) != FcResultMatch)
                continue;
            bool all = true;
            for (std::uint32_t cp : need) all = all && FcCharSetHasChar(fcs, cp);
            FcChar8* file = nullptr;
            if (!all || FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            int idx = 0;
            FcPatternGetInteger(f, FC_INDEX, 0, &idx);
            path = reinterpret_cast<const char*>(file);
            index = idx;
            found = true;
        }
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return found;
}

}  // namespace

std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xe ? 2 : (b0 >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xfffd;
    }
    std::uint32_t cp = b0 & (0x3fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        std::uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool TextCache::init() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        LOG_ERROR("text: SDL_ttf does not start: %s", TTF_GetError());
        return false;
    }
    if (!FcInit())
        LOG_WARN("text: fontconfig does not start; looking for fonts anyway");
    std::string path;
    int index = 0;
    // First choice: a sans-serif face with both scripts the game writes ("Score", "开始").
    if (matchFont("sans-serif:lang=zh-cn", {'A', 'g', 0x5f00, 0x59cb}, path, index)) {
        addFace(path, index);
    } else {
        LOG_WARN("text: no installed font covers Latin and Chinese; each script gets its own font");
    }
    if (matchFont("sans-serif", {'A', 'g'}, path, index))
        addFace(path, index);
    if (faces_.empty()) {
        LOG_ERROR("text: no usable font found through fontconfig; labels are not drawn");
        return false;
    }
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
    for (Face& f : faces_) {
        for (auto& [size, font] : f.sizes) TTF_CloseFont(font);
    }
    faces_.clear();
    entries_.clear();
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
}

bool TextCache::addFace(const std::string& path, int index) {
    for (const Face& f : faces_) {
        if (f.path == path && f.index == index)
            return false;
    }
    // Check that SDL_ttf opens it before relying on it.
    TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, index);
    if (probe == nullptr) {
        LOG_WARN("text: font %s (face %d) does not open: %s", path.c_str(), index, TTF_GetError());
        return false;
    }
    Face f;
    f.path = path;
    f.index = index;
    f.sizes.emplace(16, probe);
    faces_.push_back(std::move(f));
    LOG_INFO("text: font %zu is %s (face %d)", faces_.size() - 1, path.c_str(), index);
    return true;
}

bool TextCache::addFaceFor(std::uint32_t cp) {
    if (static_cast<int>(faces_.size()) >= kMaxFaces)
        return false;
    std::string path;
    int index = 0;
    return matchFont("sans-serif", {cp}, path, index) && addFace(path, index);
}

TTF_Font* TextCache::font(int face, int size) {
    Face& f = faces_[static_cast<std::size_t>(face)];
    auto it = f.sizes.find(size);
    if (it != f.sizes.end())
        return it->second;
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), size, f.index);
    if (font == nullptr)
        LOG_WARN("text: %s at %d px does not open: %s", f.path.c_str(), size, TTF_GetError());
    f.sizes.emplace(size, font);
    return font;
}

int TextCache::faceFor(std::uint32_t cp, int size) {
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i) {
        TTF_Font* f = font(i, size);
        if (f != nullptr && TTF_GlyphIsProvided32(f, cp))
            return i;
    }
    if (std::find(missing_.begin(), missing_.end(), cp) == missing_.end()) {
        if (addFaceFor(cp))
            return faceFor(cp, size);
        missing_.push_back(cp);
        LOG_WARN("text: no installed font has U+%04X; it shows as the first font's missing glyph",
                 cp);
    }
    return 0;
}

void TextCache::place(std::string_view line, int size, std::vector<Placed>& out, int& width) {
    out.clear();
    int pen = 0;
    int right = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::uint32_t cp = nextCodepoint(line, i);
        int face = faceFor(cp, size);
        TTF_Font* f = font(face, size);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (f == nullptr || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
            continue;
        out.push_back({cp, face, pen});
        right = std::max(right, pen + std::max(maxx, advance));
        pen += advance;
    }
    width = right;
}

std::vector<GlyphBox> TextCache::layout(std::string_view utf8, int size) {
    std::vector<GlyphBox> boxes;
    if (faces_.empty())
        return boxes;
    std::string_view line = utf8.substr(0, utf8.find('\n'));
    int width = 0;
    std::vector<Placed> placed;
    place(line, size, placed, width);
    for (const Placed& p : placed) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(font(p.face, size), p.cp, &minx, &maxx, &miny, &maxy, &advance);
        boxes.push_back({p.cp, p.x + minx, p.x + maxx});
    }
    return boxes;
}

void TextCache::clearAtlas() {
    entries_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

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

bool TextCache::get(std::string_view utf8, int size, Label& out, bool& atlasReset) {
    if (faces_.empty() || utf8.empty() || size <= 0)
        return false;
    std::uint64_t key = hashLabel(utf8, size);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.size == size && it->second.text == utf8) {
        out = it->second.label;
        return out.w > 0;
    }

    // Lines, each placed glyph by glyph so a glyph the first font lacks comes from another.
    TTF_Font* primary = font(0, size);
    if (primary == nullptr)
        return false;
    int ascent = TTF_FontAscent(primary);
    int lineSkip = TTF_FontLineSkip(primary);
    int height = TTF_FontHeight(primary);
    for (std::size_t i = 1; i < faces_.size(); ++i) {
        if (TTF_Font* f = font(static_cast<int>(i), size)) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            height = std::max(height, TTF_FontHeight(f));
        }
    }
    int lines = 1;
    for (char c : utf8) lines += c == '\n' ? 1 : 0;
    lines = std::min(lines, kMaxLines);
    int widths[kMaxLines] = {};
    int maxWidth = 1;
    {
        std::size_t start = 0;
        for (int l = 0; l < lines; ++l) {
            std::size_t end = utf8.find('\n', start);
            place(utf8.substr(start,
                              end == std::string_view::npos ? std::string_view::npos : end - start),
                  size, placed_, widths[l]);
            maxWidth = std::max(maxWidth, widths[l]);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }
    int w = maxWidth + 2 * kPad;
    int h = height + (lines - 1) * lineSkip + 2 * kPad;
    Label label;
    if (!allocate(w, h, label)) {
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
        place(line, size, placed_, lw);
        int lineTop = kPad + l * lineSkip;
        for (const Placed& p : placed_) {
            TTF_Font* f = font(p.face, size);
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
                int ox = kPad + p.x + std::min(0, minx);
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, label.x, label.y, w, h, GL_RED, GL_UNSIGNED_BYTE,
                    scratch_.data());
    ++rasterised_;

    Entry& e = entries_[key];
    e.text.assign(utf8.data(), utf8.size());
    e.size = size;
    e.label = label;
    out = label;
    return true;
}

}  // namespace eng::gfx
