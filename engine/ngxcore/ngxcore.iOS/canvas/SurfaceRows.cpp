/*
 * Turns a Cairo image surface of three possible formats into tightly packed 32-bit rows. Each row
 * is copied or converted in turn, then appended to a local vector that reaches the caller only
 * when the whole image has succeeded. The surface is consumed whatever the outcome, so a caller
 * who wants to keep it passes an extra reference.
 */
#include "canvas/SurfaceRows.h"

#include <cairo.h>

#include <climits>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "canvas/CairoHandles.h"

namespace ngxcore {

namespace {

// Grey levels as opaque grey pixels, sixteen at a time where the vector
// unit allows.
void ExpandGreyRow(const unsigned char* src, uint32_t* d, int w) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi8(char(0xFF));
    for (; x + 16 <= w; x += 16) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        // Two rounds of interleaving build the pixels. For a level g the first gives the byte
        // pairs g g and g FF, the second joins them as g g g FF, which a little-endian word reads
        // as FF g g g. Sixteen levels fill four registers of four pixels.
        const __m128i twiceLow = _mm_unpacklo_epi8(g, g), twiceHigh = _mm_unpackhi_epi8(g, g);
        const __m128i alphaLow = _mm_unpacklo_epi8(g, opaque), alphaHigh = _mm_unpackhi_epi8(g, opaque);
        auto* out = reinterpret_cast<__m128i*>(d + x);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(twiceLow, alphaLow));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(twiceLow, alphaLow));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(twiceHigh, alphaHigh));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(twiceHigh, alphaHigh));
    }
#endif
    // Finishes the last pixels short of sixteen, or the whole row without SSE2. The product copies
    // the level into three bytes: 0x80 gives 0x808080, and with alpha 0xFF808080.
    for (; x < w; ++x) d[x] = 0xFF000000u | 0x010101u * src[x];
}

}  // namespace

bool TakeSurfaceRows(cairo_surface_t* surface, int& width, int& height, std::vector<uint8_t>& rows) {
    width = height = 0;
    rows.clear();
    if (!surface) return false;
    // Takes ownership before the first check that can fail, so each return below releases the
    // surface.
    const CairoSurfacePtr owned(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    // Completes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const int bytesPerPixel = format == CAIRO_FORMAT_A8 ? 1 : 4;
    // The width limit stands before the stride test because it keeps w * bytesPerPixel from
    // overflowing an int.
    if (!source || w <= 0 || h <= 0 || w > INT_MAX / 4 || stride < w * bytesPerPixel) return false;
    const size_t rowBytes = size_t(w) * 4;
    // Each row is converted into a small buffer and appended: the rows of a
    // print image run to megabytes, and a vector sized first would clear
    // them all before they are written.
    std::vector<uint8_t> out;
    out.reserve(rowBytes * size_t(h));
    // ARGB32 rows are copied straight from the surface and need no buffer. For the others the
    // buffer keeps its size, so rowStart stays valid through the loop.
    std::vector<uint32_t> row(format == CAIRO_FORMAT_ARGB32 ? 0 : size_t(w));
    const auto* rowStart = reinterpret_cast<const uint8_t*>(row.data());
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = source + size_t(y) * size_t(stride);
        switch (format) {
            case CAIRO_FORMAT_ARGB32:
                out.insert(out.end(), src, src + rowBytes);
                // Goes on to the next row and skips the append below the switch, which serves the
                // converted formats.
                continue;
            case CAIRO_FORMAT_RGB24: {
                const uint32_t* s = reinterpret_cast<const uint32_t*>(src);
                for (int x = 0; x < w; ++x) row[size_t(x)] = s[x] | 0xFF000000u;
                break;
            }
            case CAIRO_FORMAT_A8:
                ExpandGreyRow(src, row.data(), w);
                break;
            default:
                return false;
        }
        out.insert(out.end(), rowStart, rowStart + rowBytes);
    }
    // The outputs are set only here, so a format refused inside the loop still leaves a size of 0
    // and no rows.
    width = w;
    height = h;
    rows.swap(out);
    return true;
}

}  // namespace ngxcore
