// Pictures in and out: PNG decoding (assets/pictures) and PNG writing (screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ImageRgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 4 bytes per pixel
};

// Decodes a PNG (or any format stb_image reads) held in memory.
bool decodeImage(std::string_view bytes, ImageRgba& out, std::string& error);
// Writes RGBA rows (top to bottom) as PNG.
bool writePng(const std::string& path, const ImageRgba& image, std::string& error);
// Reads a PNG file (tests).
bool readPng(const std::string& path, ImageRgba& out, std::string& error);

}  // namespace eng
