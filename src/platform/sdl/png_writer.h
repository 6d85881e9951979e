// PNG files for screenshots (stb_image_write, kept private to one file).
#pragma once

#include <cstdint>
#include <string>

namespace eng::gfx {

// `rgba` is top row first, 4 bytes a pixel. Returns false, after logging, when the file cannot
// be written.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace eng::gfx
