/*
 * Finds installed fonts through fontconfig, opens them with SDL_ttf and turns UTF-8 text into
 * glyph positions, line widths and wrapped blocks. fitText wraps a label, measures the block and
 * tries again at a smaller size; wrap and measure both reach place through lineWidth, and place
 * asks faceFor which font draws a character. faceFor may add a face in the middle of measuring, so
 * the font set grows with the characters seen. Face 0 gives the line step and the fallback glyph,
 * so the order in which open adds faces matters.
 */
#include "platform/text_layout.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace eng {
namespace {

// Installed fonts we will try for a missing glyph before giving up on it.
constexpr int kMaxFaces = 8;
// Each step of the shrinking takes this fraction off the size (at least one pixel), so a label
// that is far too long for its box finds its size in a few dozen measurements.
constexpr float kShrinkStep = 0.94f;

// The file of the best match for a fontconfig pattern that has every code point of `need`.
bool matchFont(const char* patternText, std::initializer_list<std::uint32_t> need,
               std::string& path, int& index) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(patternText));
    if (pat == nullptr)
        return false;
    FcCharSet* cs = FcCharSetCreate();
    for (std::uint32_t cp : need) FcCharSetAddChar(cs, cp);
    // The pattern takes its own reference to the set, so cs still has to be destroyed below.
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    // Both substitutions must run before FcFontSort: they fill in the configured aliases and the
    // defaults it compares.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    // The list is ordered from the closest match on. The wanted characters only influence that
    // order, so the loop tests the fonts for them and takes the first that has them all.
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
            // The string belongs to the font set, so it is copied before the set is destroyed.
            // When no font matches, path and index stay as they were.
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

// Marks that close a phrase in Chinese and English: a line never starts with one.
bool closesPhrase(std::uint32_t cp) {
    switch (cp) {
        case 0xff0c:  // ，
        case 0x3002:  // 。
        case 0xff01:  // ！
        case 0xff1f:  // ？
        case 0x3001:  // 、
        case 0xff1b:  // ；
        case 0xff1a:  // ：
        case 0xff09:  // ）
        case '!':
        case '?':
        case '.':
        case ',':
        case ')':
            return true;
        default:
            return false;
    }
}

}  // namespace

// The ranges take in closing marks too, such as U+FF0C, so wrap also asks closesPhrase: a line may
// break after that comma but not before it.
bool breaksAnywhere(std::uint32_t cp) {
    return (cp >= 0x2e80 && cp <= 0x9fff) ||  // radicals, CJK marks, kana, unified ideographs
           (cp >= 0xf900 && cp <= 0xfaff) ||  // compatibility ideographs
           (cp >= 0xff00 && cp <= 0xffef) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x2fa1f);  // the supplementary ideographs
}

TextLayout& TextLayout::shared() {
    static TextLayout layout;
    return layout;
}

TextLayout::~TextLayout() {
    // The fonts have to be closed before TTF_Quit. A null entry is a size that failed to open.
    for (Face& f : faces_) {
        for (auto& [px, font] : f.sizes) {
            if (font != nullptr)
                TTF_CloseFont(font);
        }
    }
    faces_.clear();
    if (ttfStarted_)
        TTF_Quit();
}

bool TextLayout::ready() {
    if (!tried_) {
        // Set before open() runs, so a failed start is not repeated, and logged again, on every
        // later call.
        tried_ = true;
        open();
    }
    return !faces_.empty();
}

bool TextLayout::open() {
    // SDL_ttf counts its users, so the window's own TTF_Quit leaves these fonts working.
    if (TTF_Init() != 0) {
        LOG_ERROR("text: SDL_ttf does not start: %s", TTF_GetError());
        return false;
    }
    ttfStarted_ = true;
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
    // This often finds the face added above; addFace then refuses the duplicate and the set keeps
    // one font.
    if (matchFont("sans-serif", {'A', 'g'}, path, index))
        addFace(path, index);
    if (faces_.empty()) {
        LOG_ERROR("text: no usable font found through fontconfig; labels are not drawn");
        return false;
    }
    scratch_.reserve(256);
    return true;
}

bool TextLayout::addFace(const std::string& path, int index) {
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
    // Growing the vector can move the Face objects, so no Face reference may be held across this
    // call. The TTF_Font pointers inside them stay valid.
    faces_.push_back(std::move(f));
    LOG_INFO("text: font %zu is %s (face %d)", faces_.size() - 1, path.c_str(), index);
    return true;
}

// False means the set did not grow: it is full, nothing matches, or the match is already loaded or
// does not open. faceFor relies on this to end its recursion.
bool TextLayout::addFaceFor(std::uint32_t cp) {
    if (static_cast<int>(faces_.size()) >= kMaxFaces)
        return false;
    std::string path;
    int index = 0;
    return matchFont("sans-serif", {cp}, path, index) && addFace(path, index);
}

// Opens a size on first request and keeps it for the life of the layout. A failure is stored as
// null, so it is logged once and not tried again. `face` must be a valid index, as there is no
// range check.
TTF_Font* TextLayout::font(int face, int px) {
    Face& f = faces_[static_cast<std::size_t>(face)];
    auto it = f.sizes.find(px);
    if (it != f.sizes.end())
        return it->second;
    TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), px, f.index);
    if (font == nullptr)
        LOG_WARN("text: %s at %d px does not open: %s", f.path.c_str(), px, TTF_GetError());
    f.sizes.emplace(px, font);
    return font;
}

int TextLayout::faceFor(std::uint32_t cp, int px) {
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i) {
        TTF_Font* f = font(i, px);
        if (f != nullptr && TTF_GlyphIsProvided32(f, cp))
            return i;
    }
    if (std::find(missing_.begin(), missing_.end(), cp) == missing_.end()) {
        // Each recursion follows a face really added, so kMaxFaces bounds the depth. If the new
        // face still lacks the glyph, the next search finds the same file, addFace refuses it, and
        // the character lands in missing_, which spares later calls the costly search.
        if (addFaceFor(cp))
            return faceFor(cp, px);
        missing_.push_back(cp);
        LOG_WARN("text: no installed font has U+%04X; it shows as the first font's missing glyph",
                 cp);
    }
    return 0;
}

void TextLayout::place(std::string_view line, int px, std::vector<Placed>& out, int& width) {
    out.clear();
    width = 0;
    if (!ready())
        return;
    int pen = 0;
    int right = 0;
    for (std::size_t i = 0; i < line.size();) {
        // nextCodepoint moves i forward; the loop has no step of its own.
        std::uint32_t cp = nextCodepoint(line, i);
        int face = faceFor(cp, px);
        TTF_Font* f = font(face, px);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (f == nullptr || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
            continue;
        out.push_back({cp, face, pen});
        // A glyph's ink may reach past its advance. With the pen at 20, an advance of 10 and maxx
        // 12, the line is 32 wide although the pen only moves to 30.
        right = std::max(right, pen + std::max(maxx, advance));
        pen += advance;
    }
    width = right;
}

int TextLayout::lineWidth(std::string_view line, int px) {
    int width = 0;
    place(line, px, scratch_, width);
    return width;
}

// Takes the largest height over the faces loaded so far, so the result can grow after faceFor adds
// one.
int TextLayout::lineHeight(int px) {
    int height = 0;
    for (int i = 0; ready() && i < faceCount(); ++i) {
        if (TTF_Font* f = font(i, px))
            height = std::max(height, TTF_FontHeight(f));
    }
    return height;
}

int TextLayout::lineSkip(int px) {
    TTF_Font* f = ready() ? font(0, px) : nullptr;
    return f != nullptr ? TTF_FontLineSkip(f) : 0;
}

int TextLayout::ascent(int px) {
    int a = 0;
    for (int i = 0; ready() && i < faceCount(); ++i) {
        if (TTF_Font* f = font(i, px))
            a = std::max(a, TTF_FontAscent(f));
    }
    return a;
}

// Empty text, or an empty piece after a final '\n', still counts as a line.
void TextLayout::measure(std::string_view lines, int px, int& width, int& height) {
    width = 0;
    int count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = lines.find('\n', start);
        width = std::max(width, lineWidth(lines.substr(start, end == std::string_view::npos
                                                                  ? std::string_view::npos
                                                                  : end - start),
                                          px));
        ++count;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // Taken after the widths, because measuring them may load a taller face. Three lines with a
    // height of 40 and a skip of 44 give 40 + 2 * 44 = 128.
    height = lineHeight(px) + (count - 1) * lineSkip(px);
}

// Remembers the last place a line could end and goes back to it once the text up to a later place
// is too wide. At 10 px a character and maxWidth 50, "aa bb cc" passes at "aa" (20) and "aa bb"
// (50), the whole is 80, so the result is "aa bb\ncc". A single word wider than maxWidth stays
// whole and overflows, which fitText answers with a smaller size.
void TextLayout::wrap(std::string_view utf8, int px, int maxWidth, std::string& out) {
    out.clear();
    std::size_t paragraph = 0;
    while (paragraph <= utf8.size()) {
        std::size_t end = utf8.find('\n', paragraph);
        if (end == std::string_view::npos)
            end = utf8.size();
        // Greedy: each line takes words (or Chinese characters) while it still fits, and breaks
        // at the last place it could.
        std::size_t lineStart = paragraph;
        while (lineStart < end) {
            std::size_t lastBreak = std::string_view::npos;  // where the line may end
            std::size_t nextStart = std::string_view::npos;  // where the next line then starts
            std::size_t i = lineStart;
            bool broke = false;
            std::uint32_t prev = 0;
            while (i < end) {
                std::size_t at = i;
                std::uint32_t cp = nextCodepoint(utf8, i);
                // A break may come before this character: after a space, or on either side of a
                // Chinese character, but never before a closing mark.
                bool canBreak = at > lineStart && !closesPhrase(cp) &&
                                (prev == ' ' || breaksAnywhere(cp) || breaksAnywhere(prev));
                // Skipping spaces leaves one break per run of spaces, at its end. The spaces
                // before it are trimmed, so they neither count in the width nor reach the output.
                if (canBreak && cp != ' ') {
                    std::size_t trimmed = at;
                    while (trimmed > lineStart && utf8[trimmed - 1] == ' ') --trimmed;
                    if (lineWidth(utf8.substr(lineStart, trimmed - lineStart), px) > maxWidth &&
                        lastBreak != std::string_view::npos) {
                        broke = true;
                        break;
                    }
                    lastBreak = trimmed;
                    nextStart = at;
                }
                prev = cp;
            }
            // The scan only measures up to break places, so the last piece of the paragraph is
            // tested here.
            if (!broke && lineWidth(utf8.substr(lineStart, end - lineStart), px) > maxWidth &&
                lastBreak != std::string_view::npos) {
                broke = true;
            }
            if (!broke) {
                out.append(utf8.substr(lineStart, end - lineStart));
                break;
            }
            out.append(utf8.substr(lineStart, lastBreak - lineStart));
            out.push_back('\n');
            // nextStart lies beyond lineStart, since a break needs at > lineStart, so each round
            // makes progress.
            lineStart = nextStart;
        }
        if (end >= utf8.size())
            break;
        out.push_back('\n');
        paragraph = end + 1;
    }
}

const TextFit& fitText(Text& text, int px, float boxW, float boxH) {
    TextFit& fit = text.fit;
    const int w = static_cast<int>(std::floor(boxW));
    const int h = static_cast<int>(std::floor(boxH));
    // boxW and boxH start at -1 in TextFit, so a new label with a real rectangle does not match
    // here.
    if (fit.basePx == px && fit.boxW == w && fit.boxH == h && fit.source == text.text)
        return fit;
    fit.source = text.text;
    fit.basePx = px;
    fit.boxW = w;
    fit.boxH = h;
    TextLayout& layout = TextLayout::shared();
    int size = std::clamp(px, TextLayout::kMinPx, TextLayout::kMaxPx);
    while (true) {
        if (text.shrinkToFit)
            fit.lines = text.text;
        else
            layout.wrap(text.text, size, w, fit.lines);
        // Wrapping is redone for each size, as smaller glyphs let more words onto a line. With no
        // font loaded the block measures 0 by 0.
        layout.measure(fit.lines, size, fit.width, fit.height);
        fit.px = size;
        fit.fits = fit.width <= w && fit.height <= h;
        // At kMinPx the loop stops even if the block is still too large; fit.fits then stays
        // false.
        if (fit.fits || size <= TextLayout::kMinPx)
            break;
        // The product is cut to whole pixels: 48 goes to 45, then 42. The size falls every round,
        // so the loop ends.
        size =
            std::max(TextLayout::kMinPx,
                     std::min(size - 1, static_cast<int>(static_cast<float>(size) * kShrinkStep)));
    }
    return fit;
}

}  // namespace eng
