// How interface text is laid out: the fonts (found through fontconfig, opened with SDL2_ttf),
// the width of a line at a pixel size, and the breaking of a label into lines that fit its
// rectangle. The window rasterises with these fonts and draws the lines fitText chooses; a
// headless run and the tests measure with exactly the same code, without a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui.h"
#include "platform/utf16.h"  // Required for: nextCodepoint

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Scripts written without spaces (Chinese, Japanese kana, full-width forms): a line may break
// before or after any of their characters.
bool breaksAnywhere(std::uint32_t cp);

class TextLayout {
  public:
    // Labels are laid out between these pixel sizes; outside them SDL_ttf is slow or useless.
    static constexpr int kMinPx = 4;
    static constexpr int kMaxPx = 320;

    // The process's fonts, opened on first use and kept until the process ends (a window that
    // closes leaves them open for the next).
    static TextLayout& shared();
    TextLayout() = default;
    ~TextLayout();  // closes the fonts and lets SDL_ttf go
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // True once a font opened (it tries once).
    bool ready();

    // One glyph of a line: its code point, the font it comes from, and its pen position.
    struct Placed {
        std::uint32_t cp;
        int face;
        int x;  // pixels from the line's left edge
    };
    // The glyphs of one line (no line breaks in it) and its width in pixels.
    void place(std::string_view line, int px, std::vector<Placed>& out, int& width);
    int lineWidth(std::string_view line, int px);
    // Height of the first line's box, the step from one line to the next, and the ascent (the
    // largest of every font, so a Chinese glyph never sticks out of a Latin line).
    int lineHeight(int px);
    int lineSkip(int px);
    int ascent(int px);
    // Width and height of a block of lines separated by '\n'.
    void measure(std::string_view lines, int px, int& width, int& height);
    // `utf8` with line breaks added, so that no line is wider than `maxWidth` where a break can
    // help: English breaks between words, Chinese between any two characters (but never before
    // a closing mark such as "，" or "。"). Breaks already in the text stay.
    void wrap(std::string_view utf8, int px, int maxWidth, std::string& out);

    // For the rasteriser: a font of the set at a size (nullptr when it does not open), and the
    // first font that has a glyph (the first font's missing glyph when none has it).
    TTF_Font* font(int face, int px);
    int faceFor(std::uint32_t cp, int px);
    int faceCount() const { return static_cast<int>(faces_.size()); }

  private:
    struct Face {
        std::string path;
        int index = 0;
        std::unordered_map<int, TTF_Font*> sizes;
    };
    bool open();
    bool addFace(const std::string& path, int index);
    bool addFaceFor(std::uint32_t cp);

    bool tried_ = false;
    bool ttfStarted_ = false;
    std::vector<Face> faces_;
    std::vector<std::uint32_t> missing_;  // code points no installed font has
    std::vector<Placed> scratch_;
};

// Lays `text` out for its rectangle (`boxW` × `boxH` pixels) from its font size in pixels
// `px`: wrapped to the width (a `shrinkToFit` label keeps its one line), then drawn smaller
// step by step while the block is still wider or taller than the rectangle, down to
// TextLayout::kMinPx. The result is kept in `text.fit` and worked out again only when the text,
// the size or the rectangle changes, so a steady frame neither measures nor allocates.
const TextFit& fitText(Text& text, int px, float boxW, float boxH);

}  // namespace eng
