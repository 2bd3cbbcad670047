#pragma once
// Dot-for-dot comparison of a decoded printed page with the label image it was
// printed from, read back by ImageMagick (not by the SDK's decoder).
#include <cstdio>
#include <string>
#include <vector>

#include "RasterDecoder.h"

namespace pagecompare {

struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

inline Gray readGray(const std::string& path, int width, int height) {
    Gray g{width, height, {}};
    const std::string command = "/usr/bin/convert '" + path + "' -depth 8 gray:-";
    if (FILE* p = popen(command.c_str(), "r")) {
        g.pixels.resize(std::size_t(width) * std::size_t(height));
        g.pixels.resize(fread(g.pixels.data(), 1, g.pixels.size(), p));
        pclose(p);
    }
    return g;
}

// The number of dots that differ: the image is expected at dot `offset` of
// every row, black where the image is dark, and nothing anywhere else.
inline int differingDots(const rasterdecode::Page& page, const Gray& image, int offset) {
    if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) return -1;
    int differ = std::abs(page.height() - image.height) * image.width;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width; ++x) {
            const int ix = x - offset;
            const bool inImage = y < image.height && ix >= 0 && ix < image.width;
            const bool black =
                inImage && image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(ix)] < 128;
            differ += black != (page.at(x, y) == rasterdecode::BLACK);
        }
    return differ;
}

}  // namespace pagecompare
