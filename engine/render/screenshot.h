#pragma once
// Screenshots: an RGBA image of the window and its PNG file. Rows run top to bottom, as the picture
// is seen (OpenGL reads bottom up; Window::ReadPixels turns it the right way up).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0;                  // pixels
    int height = 0;                 // pixels
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes, rows top to bottom, 8 bits a channel

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y (0, 0 is the top-left corner); both must be inside the image.
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// `image` made `factor` times smaller each way, each pixel the mean of the block it stands for
// (the last row and column of blocks may be partial); `factor` 1 or less gives a copy.
PixelImage Shrink(const PixelImage& image, int factor);

// Writes `image` as an 8-bit RGBA PNG. Returns "" on success, otherwise
// "screenshot: [path] what went wrong" with libpng's own text; no half-written file is left behind.
std::string WritePng(const std::string& path, const PixelImage& image);

// Reads any PNG libpng understands into 8-bit RGBA. Returns "" on success, otherwise
// "screenshot: [path] what went wrong"; `image` is left unchanged on failure.
std::string ReadPng(const std::string& path, PixelImage& image);

} // namespace engine
