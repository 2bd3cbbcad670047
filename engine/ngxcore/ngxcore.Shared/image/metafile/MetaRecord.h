#pragma once
// One record of a metafile, with every read checked against the record's
// own length: a field that would lie past it reads as absent.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "canvas/NxCanvas.h"
#include "gdi/GdiRecords.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/BmpImageCheck.h"
#include "image/bitmap/CBit_map.h"

namespace ngxcore::metafile {

struct Record {
    const unsigned char* p;
    size_t size;

    bool Has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
    uint16_t U16(size_t o) const { return bmpbytes::U16(p + o); }
    int16_t S16(size_t o) const { return bmpbytes::S16(p + o); }
    uint32_t U32(size_t o) const { return bmpbytes::U32(p + o); }
    int32_t S32(size_t o) const { return bmpbytes::S32(p + o); }
    float F32(size_t o) const { return bmpbytes::F32(p + o); }
};

// A packed DIB of a record made whole and contiguous (header, colour table,
// rows), after the gate's checks: the header at dibOffset, the rows at
// bitsOffset, both inside the record. Empty when anything does not hold.
// tableScale halves the table of 16-bit palette indices (scale 2).
struct Dib {
    std::vector<unsigned char> bytes;
    tagBITMAPINFO info{};  // aligned copy of the header for the canvas
    size_t bitsAt = 0;     // offset of the rows in bytes

    bool Empty() const { return bytes.empty(); }
    const unsigned char* Bits() const { return bytes.data() + bitsAt; }
};

inline uint64_t DibTableBytes(const unsigned char* h, unsigned tableScale) {
    using namespace bmpbytes;
    const uint32_t used = U32(h + kBiClrUsed);
    const unsigned bits = U16(h + kBiBitCount);
    uint64_t table = used ? uint64_t(used) * 4 : (bits <= 8 ? uint64_t(4) << bits : 0);
    return table / (tableScale ? tableScale : 1);
}

inline Dib ReadDib(const Record& r, size_t dibOffset, size_t bitsOffset, unsigned tableScale = 1) {
    using namespace bmpbytes;
    Dib d;
    if (!r.Has(dibOffset, 40) || bitsOffset > r.size) return d;
    const unsigned char* h = r.p + dibOffset;
    const int32_t width = S32(h + kBiWidth), height = S32(h + kBiHeight);
    const unsigned bits = U16(h + kBiBitCount);
    const int64_t stride = BmpRowStride(width, int(bits));
    if (U32(h) != 40 || width <= 0 || height <= 0 || height > kMaxBmpSide || stride <= 0) return d;
    const uint64_t table = DibTableBytes(h, 1), tableHere = table / (tableScale ? tableScale : 1);
    const uint64_t rows = uint64_t(stride) * uint64_t(height);
    if (table > 1024 || rows > uint64_t(kMaxBmpBytes)) return d;
    if (!r.Has(dibOffset + 40, size_t(tableHere)) || bitsOffset < dibOffset + 40 + tableHere ||
        !r.Has(bitsOffset, size_t(rows)))
        return d;
    std::vector<unsigned char> whole(size_t(40 + table + rows), 0);
    std::memcpy(whole.data(), h, size_t(40 + tableHere));
    std::memcpy(whole.data() + 40 + table, r.p + bitsOffset, size_t(rows));
    if (!IsTrustedPackedDib(whole.data(), whole.size(), size_t(40 + table))) return d;
    // 16- and 32-bit rows follow the header directly in the converters'
    // reading, so such a DIB keeps no table.
    if (bits > 8 && table) {
        whole.erase(whole.begin() + 40, whole.begin() + 40 + std::ptrdiff_t(table));
        PutU32(whole.data() + kBiClrUsed, 0);
    }
    d.bytes = std::move(whole);
    d.bitsAt = d.bytes.size() - size_t(rows);
    std::memcpy(&d.info.bmiHeader, d.bytes.data(), 40);
    return d;
}

// A clip rectangle of a record, normalised and limited to the canvas's
// current clip box (with a margin). Clipping beyond the box changes nothing,
// while the canvas's region arithmetic grows with the rectangle, so a
// metafile's huge rectangle would cost without effect. Edges inside the box
// keep their values.
inline tagRECT ClipWithinCanvas(NxCanvas* canvas, tagRECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    NxCanvasBase* base = *canvas;
    tagRECT box{0, 0, 0, 0};
    if (!base || base->GetClipBoxDevice(&box) != 2 || box.right <= box.left || box.bottom <= box.top)
        box = tagRECT{-16384, -16384, 16384, 16384};
    box = tagRECT{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    canvas->DPtoLP(&box);
    if (box.left > box.right) std::swap(box.left, box.right);
    if (box.top > box.bottom) std::swap(box.top, box.bottom);
    r.left = std::max(r.left, box.left);
    r.top = std::max(r.top, box.top);
    r.right = std::min(r.right, box.right);
    r.bottom = std::min(r.bottom, box.bottom);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// The rows of a 1-bit DIB with every byte complemented.
inline std::vector<unsigned char> InvertedRows(const Dib& d) {
    std::vector<unsigned char> rows(d.Bits(), d.bytes.data() + d.bytes.size());
    for (unsigned char& b : rows) b = static_cast<unsigned char>(~b);
    return rows;
}

}  // namespace ngxcore::metafile
