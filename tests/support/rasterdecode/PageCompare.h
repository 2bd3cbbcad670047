#pragma once
// Dot-for-dot comparison of a decoded printed page with the label image it was
// printed from, read back by ImageMagick (not by the SDK's decoder).
#include <algorithm>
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
    // Row by row, in three spans: the comparison is made at every place a
    // label may start on the head, and a dot looked up through the page for
    // each took most of a test's time. Beside the image a black dot
    // differs; a dot past the end of its row is no black one.
    const int from = std::clamp(offset, 0, page.width);
    const int to = std::clamp(offset + image.width, from, page.width);
    for (int y = 0; y < page.height(); ++y) {
        const std::vector<uint8_t>& row = page.rows[std::size_t(y)];
        const int dots = std::min(int(row.size()), page.width);
        const uint8_t* d = row.data();
        auto blackIn = [&](int x0, int x1) {
            int n = 0;
            for (int x = x0; x < std::min(x1, dots); ++x) n += d[x] == rasterdecode::BLACK;
            return n;
        };
        differ += blackIn(0, from) + blackIn(to, page.width);
        if (y >= image.height) {
            differ += blackIn(from, to);
            continue;
        }
        const unsigned char* levels = image.pixels.data() + std::size_t(y) * std::size_t(image.width);
        const int shown = std::min(to, std::max(from, dots));
        for (int x = from; x < shown; ++x)
            differ += (levels[x - offset] < 128) != (d[x] == rasterdecode::BLACK);
        for (int x = shown; x < to; ++x) differ += levels[x - offset] < 128;
    }
    return differ;
}

}  // namespace pagecompare
