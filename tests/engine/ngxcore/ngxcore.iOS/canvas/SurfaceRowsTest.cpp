// Print surfaces taken as the rows of opaque 32-bit pixels the API hands out.
#include "canvas/SurfaceRows.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every width around the sixteen-pixel steps, each pixel its own level or
// colour, so a lane put in the wrong place or a tail left out shows.
TEST(SurfaceRows, EveryFormatGivesOpaqueRowsOfTheImage) {
    for (const cairo_format_t format : {CAIRO_FORMAT_A8, CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const int w : {1, 3, 15, 16, 17, 31, 33, 300}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", width " << w);
            const int h = 3;
            cairo_surface_t* s = cairo_image_surface_create(format, w, h);
            ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
            unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            std::vector<uint32_t> expected;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t v = uint32_t(x * 7 + y * 101) & 0xFF;
                    unsigned char* at = data + size_t(y) * size_t(stride);
                    if (format == CAIRO_FORMAT_A8) {
                        at[x] = uint8_t(v);
                        expected.push_back(0xFF000000u | 0x010101u * v);
                    } else {
                        const uint32_t p = (v << 16) | ((255 - v) << 8) | (v ^ 0x5A) |
                                           (format == CAIRO_FORMAT_ARGB32 ? 0xFF000000u : 0);
                        std::memcpy(at + size_t(x) * 4, &p, 4);
                        expected.push_back(p | 0xFF000000u);
                    }
                }
            cairo_surface_mark_dirty(s);
            int width = 0, height = 0;
            std::vector<uint8_t> rows;
            ASSERT_TRUE(ngxcore::TakeSurfaceRows(s, width, height, rows));
            ASSERT_EQ(width, w);
            ASSERT_EQ(height, h);
            ASSERT_EQ(rows.size(), expected.size() * 4);
            std::vector<uint32_t> got(expected.size());
            std::memcpy(got.data(), rows.data(), rows.size());
            EXPECT_EQ(got, expected);
        }
}

}  // namespace
