// Interface text: labels rasterised with the fonts of the text layout (platform/text_layout.h)
// once into one atlas texture and reused while their text and size stay the same. Colour is applied
// when drawing, so a label that only changes colour is not rasterised again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>  // Required for: GLuint

#include "platform/text_layout.h"
#include "platform/window.h"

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
    // The lines of a label of several are placed by `align` inside its widest line.
    bool get(std::string_view utf8, int pixelSize, Label& out, bool& atlasReset,
             TextAlign align = TextAlign::Center);
    GLuint texture() const { return texture_; }
    int rasterisedThisFrame() const { return rasterised_; }
    void beginFrame() { rasterised_ = 0; }

    std::vector<GlyphBox> layout(std::string_view utf8, int pixelSize);
    bool ready() { return fonts_.ready(); }

  private:
    struct Entry {
        std::string text;
        int size = 0;
        TextAlign align = TextAlign::Center;
        Label label;
    };
    bool allocate(int w, int h, Label& out);
    void clearAtlas();

    TextLayout& fonts_ = TextLayout::shared();
    std::unordered_map<std::uint64_t, Entry> entries_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int rasterised_ = 0;
    std::vector<std::uint8_t> scratch_;
    std::vector<TextLayout::Placed> placed_;
};

using eng::nextCodepoint;

}  // namespace eng::gfx
