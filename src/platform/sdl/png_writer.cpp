#include "platform/sdl/png_writer.h"

#include "platform/log.h"

// The library's functions stay static to this file, so no other user of stb in the program can
// clash with them; its own code is not held to our warning flags.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng::gfx {

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        LOG_ERROR("screenshot %s: nothing to write (%dx%d)", path.c_str(), width, height);
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) == 0) {
        LOG_ERROR("screenshot %s could not be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng::gfx
