#include "common/htnlib/HTNLIB.h"

#include <climits>

namespace {

int checkArguments(const unsigned char* src, const unsigned char* dst, uint16_t width) {
    if (src == nullptr || dst == nullptr) return HTNLIB_ERR_NULL;
    if (width & 0x8000) return HTNLIB_ERR_WIDTH;
    return HTNLIB_OK;
}

}  // namespace

int HTNLIB_InitNaiveBinarize(HTNLIB_NaiveBinarizeContext* context) {
    if (context != nullptr) context->threshold = 128;
    return HTNLIB_OK;
}

int HTNLIB_NaiveBinarize(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                         uint16_t height, HTNLIB_NaiveBinarizeContext* context) {
    if (const int rc = checkArguments(src, dst, width)) return rc;
    const int threshold = context != nullptr ? context->threshold : 128;
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = src + long(y) * stride;
        unsigned char* d = dst + long(y) * stride;
        for (int x = 0; x < width; ++x) d[x] = s[x] < threshold ? 0xFF : 0x00;
    }
    return HTNLIB_OK;
}

int HTNLIB_InitDither(HTNLIB_DitherContext* context) {
    if (context != nullptr) context->row = 0;
    return HTNLIB_OK;
}

int HTNLIB_Dither(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                  uint16_t height, HTNLIB_DitherContext* context) {
    if (const int rc = checkArguments(src, dst, width)) return rc;
    HTNLIB_DitherContext local;
    if (context == nullptr) context = &local;
    for (int y = 0; y < height; ++y) {
        const unsigned char* s = src + long(y) * stride;
        unsigned char* d = dst + long(y) * stride;
        const unsigned char* cell = tbl_Dither + (context->row % 8) * 8;
        for (int x = 0; x < width; ++x) d[x] = tbl_LUT_DITHER[s[x]] < cell[x % 8] ? 0xFF : 0x00;
        ++context->row;
    }
    return HTNLIB_OK;
}

int HTNLIB_InitErrorDiffusion(HTNLIB_ErrorDiffusionContext* context) {
    if (context != nullptr) {
        *context = HTNLIB_ErrorDiffusionContext();
        context->initialised = 1;
    }
    return HTNLIB_OK;
}

int HTNLIB_ErrorDiffusion(const unsigned char* src, unsigned char* dst, uint16_t width, uint16_t stride,
                          uint16_t height, HTNLIB_ErrorDiffusionContext* context) {
    if (const int rc = checkArguments(src, dst, width)) return rc;
    if (context == nullptr) return HTNLIB_ERR_NULL;
    for (int y = 0; y < height; ++y) {
        const unsigned c = context->row;
        int16_t* cur = context->lines[(c + 2) % 3] + 3;
        const int16_t* prev = context->lines[(c + 1) % 3] + 3;
        const int16_t* prev2 = context->lines[c % 3] + 3;
        const signed char* blue = tbl_BlueNoise + (c % 32) * 32;
        unsigned white = unsigned((unsigned long)c * width % 1024);
        const unsigned char* s = src + long(y) * stride;
        unsigned char* d = dst + long(y) * stride;
        // The neighbours of the running pixel travel in registers: the two just
        // written on this row and three of the row above.
        int left1 = cur[-1], left2 = cur[-2];
        int up0 = prev[-1], up1 = prev[0], up2 = prev[1];
        for (int x = 0; x < width; ++x) {
            // Only the last term depends on the pixel just decided, so the rest is
            // summed first. The sum wraps in 16 bits as the table-driven original does.
            const int others = left2 + up0 + 2 * up1 + up2 + 2 * prev2[x];
            const unsigned char g = s[x];
            // Black always prints and white never does, whatever the noise or the
            // error: folded into the threshold, so that the decision waiting for
            // the previous dot is one comparison and no branch (on mid-tones it is
            // as good as random, and a branch would mostly guess wrong).
            const int t = g == 0 ? INT_MAX : g == 255 ? INT_MIN : 128 + blue[x & 31] + tbl_WhiteNoise[white];
            white = (white + 1) & 1023;
            const int16_t sum = int16_t(others + left1);
            const int v = tbl_LUT_ERRORDIFFUSION[g] + (sum >> 3);
            const bool dot = v <= t;
            d[x] = dot ? 0xFF : 0x00;
            const int16_t stored = int16_t(dot ? v : v - 255);
            cur[x] = stored;
            left2 = left1;
            left1 = stored;
            up0 = up1;
            up1 = up2;
            up2 = prev[x + 2];
        }
        ++context->row;
    }
    return HTNLIB_OK;
}
