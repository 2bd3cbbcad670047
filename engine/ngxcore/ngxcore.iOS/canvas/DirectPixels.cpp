/*
 * Reads and writes image pixels directly, for drawing that bypasses Cairo's compositing.
 * PixelTarget, DeviceClipBoxes and OpaqueSourcePixel inspect a context and refuse whatever cannot
 * be expressed as whole pixels and whole bytes. LayOver composites one premultiplied image over
 * another, cutting the area to both images and the box, then working row by row with AVX2 or with
 * LayPixel. Both row paths use the same rounding and the same hold at 255, so the processor does
 * not change the result.
 */
#include "canvas/DirectPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/CpuFeatures.h"
#include "canvas/DrawnRows.h"

namespace ngxcore {

namespace {

// A colour channel Cairo stores as this byte, or -1 when it is none.
int ExactByte(double channel) {
    const double v = channel * 255.0;
    const double r = std::round(v);
    // The tolerance absorbs floating-point error only: 0.2 gives 51, while 0.5 gives 127.5 and is
    // refused. A NaN fails the comparisons and gives -1 as well.
    return r >= 0 && r <= 255 && std::fabs(v - r) < 1e-9 ? int(r) : -1;
}

// The four bytes of two pixels' sums, each held at 255, two at a time.
uint32_t AddHeld(uint32_t a, uint32_t b) {
    uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
    // A channel sum above 255 sets bit 8 of its 16-bit field. 200 + 100 = 300 has it, so 0x100 - 1
    // = 0xFF is or-ed in and the channel becomes 255; without the carry 0x100 is or-ed in and
    // masked away.
    lo = (lo | (0x01000100u - ((lo >> 8) & 0x00FF00FFu))) & 0x00FF00FFu;
    uint32_t hi = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
    hi = (hi | (0x01000100u - ((hi >> 8) & 0x00FF00FFu))) & 0x00FF00FFu;
    return lo | hi << 8;
}

// One pixel of LayOver. Clear pixels leave the one below, opaque ones
// replace it, as the sum gives.
inline void LayPixel(uint32_t p, uint32_t& below) {
    if (p == 0) return;
    const uint32_t a = p >> 24;
    // With p = 0x80000080 over white, the white is scaled by 127 to 0x7F7F7F7F and the sum is
    // 0xFF7F7FFF.
    below = a == 255 ? p : AddHeld(p, MulPixel(below, 255 - a));
}

#if defined(__x86_64__)
// Eight pixels of LayOver: each channel of those below times the
// transparency in sixteen bits, its rounding added and shifted by a high
// product with 257, which shifts as adding its high byte and shifting does
// for every such product, then the source's added and held at 255.
__attribute__((target("avx2"))) inline __m256i Times(__m256i below, __m256i own) {
    // The shuffles copy each pixel's alpha word over its four channel words; the exclusive or with
    // 0xFF then gives 255 - alpha.
    const __m256i clear = _mm256_xor_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(own, 0xFF), 0xFF),
                                           _mm256_set1_epi16(0xFF));
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(below, clear), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

__attribute__((target("avx2"))) void LayRowAvx2(const uint32_t* s, uint32_t* d, int n) {
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1);
    for (; n >= 8; n -= 8, s += 8, d += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        if (_mm256_testz_si256(p, p)) continue;
        auto* to = reinterpret_cast<__m256i*>(d);
        // Bit 3 of each group of four stands for a pixel's alpha byte, so this holds only when all
        // eight pixels are opaque and can be copied without reading those below.
        if ((unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(p, ones))) & 0x88888888u) == 0x88888888u) {
            _mm256_storeu_si256(to, p);
            continue;
        }
        const __m256i below = _mm256_loadu_si256(to);
        // Unpacking and packing both work within the 128-bit halves, so the pixels come back in
        // their original order.
        const __m256i low = Times(_mm256_unpacklo_epi8(below, zero), _mm256_unpacklo_epi8(p, zero));
        const __m256i high = Times(_mm256_unpackhi_epi8(below, zero), _mm256_unpackhi_epi8(p, zero));
        _mm256_storeu_si256(to, _mm256_adds_epu8(p, _mm256_packus_epi16(low, high)));
    }
    // The last one to seven pixels go singly, so nothing past the row's span is read or written.
    for (; n > 0; --n, ++s, ++d) LayPixel(*s, *d);
}
#endif

}  // namespace

bool LaysOverQuickly() {
    return HasAvx2();
}

void LayOver(cairo_surface_t* target, cairo_surface_t* source, int x, int y, const PixelBox& box) {
    const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
    // The left and top edges are the largest of the box's, the source's and the target's, the
    // right and bottom ones the smallest. A source partly or wholly outside the target is thus cut
    // or skipped.
    const int x1 = std::max({box.x1, x, 0}), y1 = std::max({box.y1, y, 0});
    const int x2 = std::min({box.x2, x + width, cairo_image_surface_get_width(target)});
    const int y2 = std::min({box.y2, y + height, cairo_image_surface_get_height(target)});
    if (x1 >= x2 || y1 >= y2) return;
    // Pending drawing has to reach the memory of both images before it is accessed directly.
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    const unsigned char* from = cairo_image_surface_get_data(source);
    unsigned char* to = cairo_image_surface_get_data(target);
    if (!from || !to) return;
    const size_t fromStride = size_t(cairo_image_surface_get_stride(source));
    const size_t toStride = size_t(cairo_image_surface_get_stride(target));
    const bool wide = LaysOverQuickly();
    for (int row = y1; row < y2; ++row) {
        // Source columns count from x: with x = 10 and x1 = 12 the row starts at source pixel 2.
        const auto* s = reinterpret_cast<const uint32_t*>(from + size_t(row - y) * fromStride) + (x1 - x);
        auto* d = reinterpret_cast<uint32_t*>(to + size_t(row) * toStride) + x1;
#if defined(__x86_64__)
        if (wide) {
            LayRowAvx2(s, d, x2 - x1);
            continue;
        }
#endif
        for (int n = x2 - x1; n > 0; --n, ++s, ++d) LayPixel(*s, *d);
    }
    NoteWritten(target, x1, y1, x2 - x1, y2 - y1);
}

cairo_surface_t* PixelTarget(cairo_t* cr) {
    // Between a group's push and pop, drawing goes to the group's surface, which this call returns
    // and cairo_get_target would not. The reference stays with the context, so callers must not
    // destroy the result.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (ox != 0 || oy != 0 || sx != 1 || sy != 1) return nullptr;
    return target;
}

bool DeviceClipBoxes(cairo_t* cr, const cairo_matrix_t& m, std::vector<PixelBox>& clip) {
    // Cairo lists the clip in user space, so the identity matrix makes the list come out in device
    // units. Setting m afterwards restores the context, which is why m has to be its current
    // matrix.
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_set_matrix(cr, &m);
    clip.clear();
    bool wholePixels = list->status == CAIRO_STATUS_SUCCESS;
    // The first fractional box ends the loop, leaving the earlier ones in clip, so the boxes count
    // only when the result is true. An empty clip gives true with no boxes.
    for (int k = 0; wholePixels && k < list->num_rectangles; ++k) {
        const cairo_rectangle_t& c = list->rectangles[k];
        const double x2 = c.x + c.width, y2 = c.y + c.height;
        // The bound of 1e9 keeps the conversions to int within range.
        wholePixels = c.x == std::trunc(c.x) && c.y == std::trunc(c.y) && x2 == std::trunc(x2) &&
                      y2 == std::trunc(y2) && std::fabs(c.x) < 1e9 && std::fabs(c.y) < 1e9 &&
                      std::fabs(x2) < 1e9 && std::fabs(y2) < 1e9;
        if (wholePixels) clip.push_back({int(c.x), int(c.y), int(x2), int(y2)});
    }
    cairo_rectangle_list_destroy(list);
    return wholePixels;
}

bool OpaqueSourcePixel(cairo_t* cr, uint32_t& pixel) {
    double r = 0, g = 0, b = 0, a = 0;
    // Gradient and surface patterns have no single colour and fail here with a status.
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS || a != 1.0)
        return false;
    const int red = ExactByte(r), green = ExactByte(g), blue = ExactByte(b);
    if (red < 0 || green < 0 || blue < 0) return false;
    // With alpha 255 the premultiplied channels equal the plain ones: (1, 0.2, 0) gives
    // 0xFFFF3300.
    pixel = 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    return true;
}

}  // namespace ngxcore
