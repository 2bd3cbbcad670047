/*
 * Draws rows of modules as black hexagons on a white image by testing pixel centres against each
 * hexagon's outline, then paints the finder rings over the middle. An empty grid or a module width
 * below 4 gives an empty image.
 */
#include "MaxiCodeTestImage.h"

#include <cmath>

namespace nuvex::testing {

GreyImage RenderMaxiCode(const std::vector<std::string>& rows, int moduleWidth, int quiet) {
    GreyImage img;
    if (rows.empty() || moduleWidth < 4) return img;
    const double w = moduleWidth;
    // Pointy-top hexagons interlock, so rows lie closer than a module's width: at w = 12 the pitch
    // is about 10.39 and the radius about 6.93.
    const double rowPitch = w * std::sqrt(3.0) / 2;
    const double radius = w / std::sqrt(3.0);  // centre to corner of a pointy-top hexagon
    const double margin = quiet * w;
    // An odd row's 29 modules end at 29.5 with their shift, so 30 modules hold both kinds of row.
    // The defaults give 30 * 12 + 2 * 48 = 456 pixels.
    img.width = static_cast<int>(std::ceil(30 * w + 2 * margin));
    img.height = static_cast<int>(std::ceil((rows.size() - 1) * rowPitch + 2 * radius + 2 * margin));
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 255);

    auto dark = [&](int x, int y) { img.pixels[static_cast<size_t>(y) * img.width + x] = 0; };
    for (size_t r = 0; r < rows.size(); ++r) {
        const double cy = margin + radius + r * rowPitch;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] != '1') continue;
            const double cx = margin + (c + 0.5 + (r % 2) * 0.5) * w;
            for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y) {
                for (int x = static_cast<int>(cx - w / 2); x <= static_cast<int>(cx + w / 2); ++x) {
                    const double dx = std::fabs(x + 0.5 - cx), dy = std::fabs(y + 0.5 - cy);
                    // Inside the hexagon: within the vertical sides and below the slanted edges.
                    if (dx <= w / 2 && dy <= radius - dx / std::sqrt(3.0) && x >= 0 && y >= 0 &&
                        x < img.width && y < img.height)
                        dark(x, y);
                }
            }
        }
    }

    // Finder: three dark rings around a light centre, inside the empty middle
    // of the grid (centred between the modules (16,8) and (16,20)).
    const double fx = margin + 14.5 * w, fy = margin + radius + 16 * rowPitch;
    const double ring = 0.6 * w;
    for (int y = static_cast<int>(fy - 4 * w); y <= static_cast<int>(fy + 4 * w); ++y) {
        for (int x = static_cast<int>(fx - 4 * w); x <= static_cast<int>(fx + 4 * w); ++x) {
            const double d = std::hypot(x + 0.5 - fx, y + 0.5 - fy);
            // Bands 1, 3 and 5 go dark, so the rings end at 6 * 0.6 = 3.6 modules from the centre,
            // inside the 4 modules scanned.
            const int band = static_cast<int>(d / ring);
            if (band < 6 && band % 2 == 1) dark(x, y);
        }
    }
    return img;
}

}  // namespace nuvex::testing
