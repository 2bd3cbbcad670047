// An outline data file (.rom) as the renderer reads it: the font header, the
// glyph search, the charstrings, hinting and the shape vectors of every layer,
// for the first picture codes at quarter turns and at sizes from one pixel to
// the largest a picture may have, where the scaling arithmetic is nearest its
// limits.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fontplatform/FontPlatform.h"
#include "qek/QekPolygon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ngxcore;
    static const int kSizes[][3] = {{16, 16, 0},    {100, 60, 90}, {300, 300, 180},
                                    {40, 200, 270}, {1, 1, 0},     {1 << 24, 1 << 23, 90}};
    for (unsigned long code = 1; code <= 4; ++code) {
        for (const auto& s : kSizes) {
            const tagRECT rect{0, 0, s[0], s[1]};
            tagQekPolygon* q = InitParameter(code, &rect, s[2]);
            if (!q) return 0;
            q->hRom = GlobalAlloc(GHND, size + 64);
            q->lpRom = GlobalLock(q->hRom);
            if (q->lpRom && size) std::memcpy(q->lpRom, data, size);
            if (q->lpRom && INIT(q) && OneCharRast(q) >= 0) {
                for (int i = 0; i < q->nPolygon; ++i) {
                    const tagPolygonData* d = q->lpPolygonData[i];
                    if (!d) continue;
                    // Every contour of a layer ends on its first point.
                    int at = 0;
                    for (int c = 0; c < d->nCount; ++c) {
                        if (d->lpCount[c] < 1) __builtin_trap();
                        const tagPOINT a = d->lpPoint[at], b = d->lpPoint[at + d->lpCount[c] - 1];
                        if (a.x != b.x || a.y != b.y) __builtin_trap();
                        at += d->lpCount[c];
                    }
                }
            }
            QekFreePolygon(q);
        }
    }
    return 0;
}
