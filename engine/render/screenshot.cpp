/*
 * Saves and loads RGBA pictures as PNG files through libpng's simplified API, and shrinks pictures
 * by averaging blocks of pixels. The file functions report through the returned string, where
 * empty means success. In the browser build they only return a message, while the shrinking is the
 * same in both builds and touches no file.
 */
#include "engine/render/screenshot.h"

#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser build has no libpng (nor the zlib under it); the page's pictures are taken by the
// browser, which sees the canvas as shown.
std::string WritePng(const std::string& path, const PixelImage&) {
    return "screenshot: [" + path + "] the browser build writes no PNG files; capture the page instead";
}

std::string ReadPng(const std::string& path, PixelImage&) {
    return "screenshot: [" + path + "] the browser build reads no PNG files";
}
#else
std::string WritePng(const std::string& path, const PixelImage& image) {
    // libpng gets a bare pointer with no length, so the buffer must hold exactly four bytes per
    // pixel: a 10 x 5 image needs 200.
    if (image.IsEmpty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return "screenshot: [" + path + "] the image is empty or its size does not match its pixels";
    }
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string temporary = path + ".part";
    png_image png;
    // The simplified API expects a zeroed control structure with its version set before the first
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, temporary.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        std::string message = "screenshot: [" + path + "] cannot write the PNG: " + png.message;
        std::remove(temporary.c_str());
        return message;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return "screenshot: [" + path + "] cannot move the PNG into place: " + error.message();
    }
    return {};
}

std::string ReadPng(const std::string& path, PixelImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return "screenshot: [" + path + "] cannot read the PNG: " + png.message;
    }
    // Must precede the resize below: the format decides both what libpng converts to and what
    // PNG_IMAGE_SIZE returns.
    png.format = PNG_FORMAT_RGBA;
    // Decoded into a local, so the caller's image is replaced only after the whole read succeeded.
    PixelImage read;
    read.width = static_cast<int>(png.width);
    read.height = static_cast<int>(png.height);
    read.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, read.rgba.data(), 0, nullptr)) {
        std::string message = "screenshot: [" + path + "] cannot decode the PNG: " + png.message;
        png_image_free(&png);
        return message;
    }
    image = std::move(read);
    return {};
}
#endif

PixelImage Shrink(const PixelImage& image, int factor) {
    if (factor <= 1 || image.IsEmpty()) {
        return image;
    }
    PixelImage out;
    // Rounds up so that leftover pixels keep a block: width 10 with factor 4 gives 3 columns, the
    // last covering 2 pixels.
    out.width = (image.width + factor - 1) / factor;
    out.height = (image.height + factor - 1) / factor;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int sy = y * factor; sy < std::min(image.height, (y + 1) * factor); ++sy) {
                for (int sx = x * factor; sx < std::min(image.width, (x + 1) * factor); ++sx) {
                    const std::uint8_t* p = image.Pixel(sx, sy);
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                    ++count;
                }
            }
            std::uint8_t* q = out.rgba.data() + (static_cast<std::size_t>(y) * out.width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4
                // = 3. The rounded-up size leaves at least one pixel in each block, so the count
                // is not zero here.
                q[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
    return out;
}

} // namespace engine
