#include "common/HalfTone.h"

#include <memory>
#include <new>
#include <vector>

#include "common/htnlib/HTNLIB.h"

namespace {

bool usable(int width, int height, const unsigned char* image) {
    return image != nullptr && width > 0 && height > 0;
}

// The library's 16-bit sizes: a height past 65535 goes in slices, a width
// past 32767 is refused by the library itself (and gets the fallback).
template <typename Call>
int inSlices(int width, int height, unsigned char* image, Call call) {
    if (width > 0xFFFF) return HTNLIB_ERR_WIDTH;
    for (int y = 0; y < height; y += 0xFFFF) {
        const int rows = height - y < 0xFFFF ? height - y : 0xFFFF;
        unsigned char* p = image + long(y) * width;
        if (const int rc = call(p, uint16_t(width), uint16_t(rows))) return rc;
    }
    return HTNLIB_OK;
}

void invert(long n, unsigned char* image) {
    for (long i = 0; i < n; ++i) image[i] = static_cast<unsigned char>(~image[i]);
}

void fallback(long n, unsigned char* image, int whiteFrom) {
    for (long i = 0; i < n; ++i) image[i] = image[i] >= whiteFrom ? 255 : 0;
}

}  // namespace

void HalfTone::fillThresholdProc(int width, int height, unsigned char* image, int threshold) {
    if (!usable(width, height, image)) return;
    HTNLIB_NaiveBinarizeContext context;
    HTNLIB_InitNaiveBinarize(&context);
    context.threshold = int16_t(threshold);
    const long n = long(width) * height;
    const int rc = inSlices(width, height, image, [&](unsigned char* p, uint16_t w, uint16_t h) {
        return HTNLIB_NaiveBinarize(p, p, w, w, h, &context);
    });
    if (rc == HTNLIB_OK)
        invert(n, image);
    else
        fallback(n, image, threshold);
}

void HalfTone::fillBayerPatternProc(int width, int height, unsigned char* image) {
    if (!usable(width, height, image)) return;
    HTNLIB_DitherContext context;
    HTNLIB_InitDither(&context);
    const long n = long(width) * height;
    const int rc = inSlices(width, height, image, [&](unsigned char* p, uint16_t w, uint16_t h) {
        return HTNLIB_Dither(p, p, w, w, h, &context);
    });
    if (rc == HTNLIB_OK)
        invert(n, image);
    else
        fallback(n, image, 127);
}

void HalfTone::fillErrorDiffusionProc(int width, int height, unsigned char* image) {
    if (!usable(width, height, image)) return;
    const long n = long(width) * height;
    std::unique_ptr<HTNLIB_ErrorDiffusionContext> context(new (std::nothrow) HTNLIB_ErrorDiffusionContext);
    int rc = HTNLIB_ERR_NULL;
    if (context && width <= HTNLIB_MAX_WIDTH) {
        HTNLIB_InitErrorDiffusion(context.get());
        rc = inSlices(width, height, image, [&](unsigned char* p, uint16_t w, uint16_t h) {
            return HTNLIB_ErrorDiffusion(p, p, w, w, h, context.get());
        });
    } else if (context) {
        rc = HTNLIB_ERR_WIDTH;
    }
    if (rc == HTNLIB_OK)
        invert(n, image);
    else
        fallback(n, image, 127);
}

void HalfToneLegacy::fillThresholdProc(int width, int height, unsigned char* image, int threshold) {
    if (!usable(width, height, image)) return;
    fallback(long(width) * height, image, threshold);
}

void HalfToneLegacy::fillBayerPatternProc(int width, int height, unsigned char* image) {
    if (!usable(width, height, image)) return;
    // Indexed [column mod 4][row mod 4].
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < height; ++y) {
        unsigned char* row = image + long(y) * width;
        for (int x = 0; x < width; ++x) {
            const int q = row[x] >> 4;
            row[x] = (q != 0 && kBayer[x % 4][y % 4] <= q) ? 255 : 0;
        }
    }
}

void HalfToneLegacy::fillErrorDiffusionProc(int width, int height, unsigned char* image) {
    if (!usable(width, height, image)) return;
    const int span = width + 4;
    std::vector<double> storage(size_t(span) * 3, 0.0);
    double* lines[3] = {storage.data(), storage.data() + span, storage.data() + 2 * span};
    for (int y = 0; y < height; ++y) {
        double* cur = lines[(y + 2) % 3];
        const double* above = lines[(y + 1) % 3];
        const double* above2 = lines[y % 3];
        unsigned char* row = image + long(y) * width;
        const bool forward = y % 2 == 0;
        const int back = forward ? -1 : 1;  // towards the already processed side
        if (forward)
            cur[2] = 0;
        else
            cur[width - 1 + 2] = 0;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            const int s = x + 2;
            double v = row[x];
            v += cur[s + back] * 7 / 48 + cur[s + 2 * back] * 5 / 48;
            v += (above[s - 2] * 3 + above[s - 1] * 5 + above[s] * 7 + above[s + 1] * 5 + above[s + 2] * 3) / 48;
            v += (above2[s - 2] * 1 + above2[s - 1] * 3 + above2[s] * 5 + above2[s + 1] * 3 + above2[s + 2]) / 48;
            double stored;
            if (v > 255) {
                row[x] = 255;
                stored = 0;
            } else if (v < 0) {
                row[x] = 0;
                stored = 0;
            } else if (v >= 128) {
                row[x] = 255;
                stored = v - 255;
            } else {
                row[x] = 0;
                stored = v;
            }
            cur[s] = stored;
            if (forward)
                cur[s + 1] = 0;
            else
                cur[s - 1] = 0;
        }
    }
}
