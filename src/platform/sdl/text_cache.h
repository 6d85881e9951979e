// Interface text: fonts found through fontconfig (one that covers Latin and Chinese first, then
// others glyph by glyph where it has no glyph), labels rasterised once into one atlas texture
// and reused while their text and size stay the same. Colour is applied when drawing, so a
// label that only changes colour is not rasterised again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>  // Required for: GLuint

#include "platform/window.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::gfx {

class TextCache {
  public:
    static constexpr int kAtlasSize = 2048;  // pixels; holds every label of a menu screen at once

    struct Label {
        int x = 0, y = 0;  // top-left in the atlas, pixels
        int w = 0, h = 0;
    };

    bool init();
    void shutdown();

    // The label's place in the atlas, rasterising it when it is not there. Returns false when
    // nothing can be drawn (empty text, no font). `atlasReset` is set when the atlas had to be
    // emptied to make room, which invalidates labels handed out earlier in the frame.
    bool get(std::string_view utf8, int pixelSize, Label& out, bool& atlasReset);
    GLuint texture() const { return texture_; }
    int rasterisedThisFrame() const { return rasterised_; }
    void beginFrame() { rasterised_ = 0; }

    std::vector<GlyphBox> layout(std::string_view utf8, int pixelSize);
    bool ready() const { return !faces_.empty(); }

  private:
    struct Face {
        std::string path;
        int index = 0;
        std::unordered_map<int, TTF_Font*> sizes;
    };
    struct Entry {
        std::string text;
        int size = 0;
        Label label;
    };
    struct Placed {
        std::uint32_t cp;
        int face;
        int x;  // pen position, pixels
    };

    TTF_Font* font(int face, int size);
    int faceFor(std::uint32_t cp, int size);
    bool addFaceFor(std::uint32_t cp);
    bool addFace(const std::string& path, int index);
    void place(std::string_view line, int size, std::vector<Placed>& out, int& width);
    bool allocate(int w, int h, Label& out);
    void clearAtlas();

    std::vector<Face> faces_;
    std::vector<std::uint32_t> missing_;  // code points no installed font has
    std::unordered_map<std::uint64_t, Entry> entries_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int rasterised_ = 0;
    std::vector<std::uint8_t> scratch_;
    std::vector<Placed> placed_;
};

// Decodes one UTF-8 code point and advances `i`; bad bytes give U+FFFD.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i);

}  // namespace eng::gfx
