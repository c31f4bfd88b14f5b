// stb_image and stb_image_write live here, with internal linkage so no other
// library's copy can clash with ours.
#include "engine/render/Image.h"

#include <cerrno>
#include <cstring>

#include "engine/Resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// The game's pictures are PNG files: the other decoders would only add to the download.
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

// On failure only `error` is set and `out` keeps its old contents; on success `error` is left
// alone.
bool decodeImage(std::string_view bytes, ImageRgba& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so grey or RGB pictures also
    // arrive as RGBA; `n` gets the file's own count and goes unused.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        error = std::string("cannot decode the picture: ") + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    // The pixels are copied before stb's buffer is freed; a 2 x 3 picture copies 24 bytes.
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool writePng(const std::string& path, const ImageRgba& image, std::string& error) {
    // stb never learns the vector's length, so it must hold every row: 10 x 10 needs at least 400
    // bytes, and any extra is ignored.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        error = "nothing to write: the picture is empty";
        return false;
    }
    // The last argument is the row stride in bytes: rows are packed without padding.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool readPng(const std::string& path, ImageRgba& out, std::string& error) {
    const std::optional<std::string> bytes = readFile(path);
    // The whole file is loaded first, since STBI_NO_STDIO removes stb's own file reading.
    if (!bytes) {
        error = "cannot open " + path;
        return false;
    }
    return decodeImage(*bytes, out, error);
}

}  // namespace eng
