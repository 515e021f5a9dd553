// screenshot_check FILE [--colour #rrggbb]: tells whether a screenshot of the game shows what it
// should: a picture, not a blank or single-colour screen, and, when a colour is given, enough
// pixels of that colour (as lit and shaded: the same hue at any brightness).

#include "engine/render/screenshot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

bool ParseColour(const std::string& text, float rgb[3]) {
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const std::string part = text.substr(1 + 2 * i, 2);
        rgb[i] = static_cast<float>(std::strtol(part.c_str(), &end, 16));
        if (*end != '\0') {
            return false;
        }
    }
    return true;
}

// Same direction in colour space: brightness changes under light and shade, the hue stays.
bool SameHue(const std::uint8_t* p, const float rgb[3]) {
    const float a[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    const float dot = a[0] * rgb[0] + a[1] * rgb[1] + a[2] * rgb[2];
    const float na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const float nb = std::sqrt(rgb[0] * rgb[0] + rgb[1] * rgb[1] + rgb[2] * rgb[2]);
    return na > 60.0f && nb > 0.0f && dot / (na * nb) > 0.992f;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--colour")) {
        std::fprintf(stderr, "usage: screenshot_check FILE [--colour #rrggbb]\n");
        return 2;
    }
    engine::PixelImage image;
    if (const std::string error = engine::ReadPng(argv[1], image); !error.empty()) {
        std::fprintf(stderr, "screenshot_check: %s\n", error.c_str());
        return 1;
    }
    float colour[3] = {0.0f, 0.0f, 0.0f};
    const bool wantColour = argc == 4;
    if (wantColour && !ParseColour(argv[3], colour)) {
        std::fprintf(stderr, "screenshot_check: \"%s\" is not a colour of the form #rrggbb\n", argv[3]);
        return 2;
    }
    std::set<int> colours;
    long matching = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.Pixel(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            matching += wantColour && SameHue(p, colour) ? 1 : 0;
        }
    }
    const double share =
        100.0 * static_cast<double>(matching) / (static_cast<double>(image.width) * image.height);
    std::printf("screenshot_check: %s: %dx%d, %zu distinct colours", argv[1], image.width, image.height,
                colours.size());
    if (wantColour) {
        std::printf(", %s on %.2f%% of the picture", argv[3], share);
    }
    std::printf("\n");
    int failures = 0;
    if (colours.size() < 40) {
        std::fprintf(stderr,
                     "screenshot_check: the picture is nearly blank (%zu colours, expected at least 40)\n",
                     colours.size());
        ++failures;
    }
    if (wantColour && share < 0.3) {
        std::fprintf(stderr, "screenshot_check: %s covers %.2f%% of the picture, expected at least 0.3%%\n",
                     argv[3], share);
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
