/*
 * Turns one picture code of an outline data file into polygon lists, one per colour layer.
 * QekGetPolygon runs the steps in order: it makes the record, loads the data file, sets up the
 * rasteriser context, and has OneCharRast open the character, set its matrix, scale the path and
 * copy out layer after layer. The steps pass their results on through one shared record, which
 * owns the file block, the context, a scratch shape and the polygon lists. QekFreePolygon gives
 * these back, also when a step failed halfway.
 */
#include "qek/QekPolygon.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

#include "qek/QEKdata.h"
#include "qek/QekResource.h"

namespace ngxcore {

namespace {

// Set by DllMain and passed on to FindResource and LoadRes, which ignore it, so lookups work while
// it is still null.
void* m_Instance = nullptr;

using AttributeTable = std::array<unsigned char, 256>;
using Codes = std::initializer_list<std::pair<int, int>>;  // inclusive code ranges

// Codes count from 1 and entries from 0, so {3, 5} sets entries 2 to 4. Ranges must stay within 1
// to 256. The twos are written last and win where ranges overlap.
AttributeTable Table(Codes ones, Codes twos) {
    AttributeTable t{};
    for (auto [a, b] : ones)
        for (int c = a; c <= b; ++c) t[c - 1] = 1;
    for (auto [a, b] : twos)
        for (int c = a; c <= b; ++c) t[c - 1] = 2;
    return t;
}

// One table per clip-art data id from 206 to 226; entry k is picture code k + 1.
const std::array<AttributeTable, 21>& e_lpAtrData() {
    static const std::array<AttributeTable, 21> tables = {
        Table({{1, 4}}, {}),                                                          // 206 e_AtrDIRECTION
        Table({}, {}),                                                                // 207 e_AtrSTAR
        Table({}, {}),                                                                // 208 e_AtrBUILDING
        Table({}, {}),                                                                // 209 e_AtrHOSPITAL
        Table({}, {}),                                                                // 210 e_AtrLABORATORY
        Table({{3, 5}, {7, 8}, {11, 11}, {13, 16}}, {{1, 2}, {6, 6}, {9, 10}, {12, 12}, {17, 17}}),  // 211 e_AtrOFFICE
        Table({}, {}),                                                                // 212 e_AtrSPORTS
        Table({{3, 3}, {5, 5}}, {}),                                                  // 213 e_AtrVEHICLE
        Table({}, {}),                                                                // 214 e_AtrVIDEO
        Table({}, {}),                                                                // 215 e_AtrWEATHER
        Table({{6, 6}, {11, 11}, {22, 22}, {63, 64}}, {{1, 5}, {7, 10}, {12, 20}}),  // 216 e_AtrANIMAL
        Table({{16, 17}}, {{1, 2}}),                                                  // 217 e_AtrBIRD
        Table({{1, 1}, {4, 4}, {6, 6}, {9, 9}, {11, 12}, {15, 15}, {58, 63}},
              {{2, 3}, {7, 8}, {10, 10}, {13, 14}, {16, 16}, {18, 19}}),              // 218 e_AtrEVENT
        Table({}, {{1, 5}}),                                                          // 219 e_AtrFISH
        Table({{1, 5}, {7, 8}, {19, 25}}, {}),                                        // 220 e_AtrFOOD
        Table({}, {{1, 5}}),                                                          // 221 e_AtrINSECT
        Table({{1, 2}, {16, 31}}, {{3, 5}}),                                          // 222 e_AtrPLANT
        Table({{2, 2}, {7, 8}}, {{1, 1}, {3, 3}}),                                    // 223 e_AtrTOOL
        Table({{1, 25}}, {}),                                                         // 224 e_AtrHUMAN
        Table({{85, 85}, {88, 88}, {92, 92}, {106, 107}, {112, 112}, {115, 115}, {122, 122}, {136, 136},
               {145, 145}},
              {}),                                                                    // 225 e_AtrSTORE
        Table({{1, 4}}, {}),                                                          // 226 e_AtrTOY
    };
    return tables;
}

// FindResource puts 64 zero bytes behind the file, and they are taken off here so that bounds are
// checked against the file alone. A smaller block gives 0 instead of wrapping round to a huge
// unsigned length.
std::uint64_t RomLength(const tagQekPolygon* q) {
    const std::uint64_t size = GlobalSize(q->hRom);
    return size >= 64 ? size - 64 : 0;
}

// Takes null because a layer without outline has a null entry. The arrays may be null too, as they
// are when an allocation in SavePointData fails.
void FreeLayer(tagPolygonData* p) {
    if (!p) return;
    delete[] p->lpCount;
    delete[] p->lpPoint;
    delete p;
}

}  // namespace

int DllMain(void* module, unsigned long, void*) {
    m_Instance = module;
    return 1;
}

// Only equal edges count as empty. A rectangle with its edges swapped passes, which is why
// QekGetPolygon tests for negative sides itself.
bool IsRectEmpty(const tagRECT* r) {
    return r->left == r->right || r->top == r->bottom;
}

// The braces set every other field to zero or null, and QekFreePolygon depends on that when it
// releases a half-built record.
tagQekPolygon* InitParameter(unsigned long code, const tagRECT* rect, int angle) {
    auto* q = new (std::nothrow) tagQekPolygon{};
    if (!q) return nullptr;
    q->nAngle = angle;
    q->dwCode = code;
    q->nHeight = static_cast<std::uint32_t>(rect->bottom - rect->top);
    q->nWidth = static_cast<std::uint32_t>(rect->right - rect->left);
    return q;
}

// The handle is stored before it is tested, so that QekFreePolygon can release the block when this
// returns false.
bool LoadRomDataFromResource(tagQekPolygon* q, int dataId) {
    const char* path = MAKEINTRESOURCEA(dataId);
    q->hRom = LoadRes(m_Instance, FindResource(m_Instance, path, "TEXT"));
    q->lpRom = LockResource(q->hRom);
    return q->hRom && q->lpRom;
}

// An index of 5 lies outside the unit table in SetDotAndCtm and selects its 0.001 scale; mode 1
// makes OneCharRast keep the points of each layer.
bool INIT(tagQekPolygon* q) {
    q->cEmIndex = 5;
    q->cMode = 1;
    auto* ctx = new (std::nothrow) FR_CONTEXT{};
    if (!ctx) return false;
    ctx->recordSize = sizeof(FR_CONTEXT);
    q->lpWork = ctx;
    const auto* rom = static_cast<const std::uint8_t*>(q->lpRom);
    const std::uint64_t length = RomLength(q);
    if (fr_font_initialize(ctx, rom, length) >= 0) FrOpenGlobalWork(ctx);
    GetBlueInfo(q);
    return true;
}

// Follows two big-endian offsets: the word at byte 40 leads to a table, whose second word leads to
// a signed 16-bit value. Bytes FF F6 there give -10. If a step falls outside the file, the value
// stays 0.
std::int16_t GetBlueInfo(tagQekPolygon* q) {
    const auto* rom = static_cast<const std::uint8_t*>(q->lpRom);
    const std::uint64_t length = RomLength(q);
    auto u32 = [&](std::uint64_t o, std::uint64_t& v) {
        // Testing o first keeps the unsigned subtraction from wrapping.
        if (o > length || length - o < 4) return false;
        v = std::uint64_t(rom[o]) << 24 | std::uint64_t(rom[o + 1]) << 16 | std::uint64_t(rom[o + 2]) << 8 |
            rom[o + 3];
        return true;
    };
    std::uint64_t info = 0, blue = 0;
    q->sBlueTop = 0;
    if (rom && u32(40, info) && u32(info + 4, blue) && blue <= length && length - blue >= 2)
        q->sBlueTop = static_cast<std::int16_t>(rom[blue] << 8 | rom[blue + 1]);
    return q->sBlueTop;
}

void SetDotAndCtm(tagQekPolygon* q) {
    static const double kUnit[5] = {0.02, 0.01, 0.0067, 0.005, 0.004};
    const double s = (q->cEmIndex >= 0 && q->cEmIndex < 5) ? kUnit[q->cEmIndex] : 0.001;
    const double w = q->nWidth, h = q->nHeight;
    double m[6];
    // An angle other than 90, 180 or 270 is drawn upright.
    switch (q->nAngle) {
        case 90: m[0] = 0, m[1] = s * w, m[2] = s * h, m[3] = 0, m[4] = 0, m[5] = -h; break;
        case 180: m[0] = -s * w, m[1] = 0, m[2] = 0, m[3] = s * h, m[4] = -w, m[5] = -h; break;
        case 270: m[0] = 0, m[1] = -s * w, m[2] = -s * h, m[3] = 0, m[4] = -w, m[5] = 0; break;
        default: m[0] = s * w, m[1] = 0, m[2] = 0, m[3] = -s * h, m[4] = 0, m[5] = 0;
    }
    FR_CHAR_INFO* info = q->lpWork->areas.charInfo;
    for (int i = 0; i < 6; ++i) {
        q->lCtm[i] = static_cast<std::int64_t>(m[i] * 65536.0);
        if (info) info->ctm[i] = q->lCtm[i];
    }
    if (info) info->pixelSize = q->nHeight;
}

// Reads the shape copied by RpSvCopy: 64-bit words holding a point count, that many x and y pairs,
// then the next count, with a count of 0 as the end. The words 3, six coordinates, 0 make one
// contour of three points. A first pass checks and totals, a second fills arrays of exactly that
// size. Returns 1 when the layer was stored, else 0.
int SavePointData(tagQekPolygon* q, int layer) {
    const auto* words = static_cast<const std::int64_t*>(q->lpShape);
    const std::uint64_t total = q->dwShapeSize / 8;
    if (!words || layer < 0 || layer >= q->nPolygon) return 0;
    std::uint64_t pos = 0, contours = 0, points = 0;
    while (pos < total && words[pos] != 0) {
        const std::int64_t n = words[pos];
        // Halving the words left, rather than doubling n, cannot overflow. With 8 words in all and
        // pos at 0, n may be 3 at most. A bad count drops the whole layer, not just the contour.
        if (n < 0 || static_cast<std::uint64_t>(n) > (total - pos - 1) / 2 || n > 0x3FFFFFFF) return 0;
        ++contours;
        points += static_cast<std::uint64_t>(n);
        pos += 1 + 2 * static_cast<std::uint64_t>(n);
    }
    if (contours > 0x7FFFFFFF || points > 0x7FFFFFFF) return 0;
    // Until release() the pointer frees the record and whichever array was made, so the early
    // return below leaks nothing.
    auto data = std::unique_ptr<tagPolygonData, void (*)(tagPolygonData*)>(new (std::nothrow) tagPolygonData{},
                                                                          FreeLayer);
    if (!data) return 0;
    data->lpCount = new (std::nothrow) std::int32_t[contours ? contours : 1];
    data->lpPoint = new (std::nothrow) tagPOINT[points ? points : 1];
    if (!data->lpCount || !data->lpPoint) return 0;
    data->nCount = static_cast<std::int32_t>(contours);
    // The whole 64-bit word carries the position, so large pictures do not wrap.
    const std::int64_t dy = (static_cast<std::int64_t>(q->sBlueTop) * q->lCtm[0]) >> 16;
    pos = 0;
    std::uint64_t k = 0;
    // Coordinates are 16.16 fixed point and lose their fraction here: 163840, which is 2.5,
    // becomes 2.
    for (std::uint64_t c = 0; c < contours; ++c) {
        const std::int64_t n = words[pos++];
        data->lpCount[c] = static_cast<std::int32_t>(n);
        for (std::int64_t i = 0; i < n; ++i, pos += 2, ++k)
            data->lpPoint[k] = tagPOINT{words[pos] >> 16, (words[pos + 1] >> 16) + dy};
    }
    // A list stored earlier for this layer is freed first, so the call can be repeated.
    FreeLayer(q->lpPolygonData[layer]);
    q->lpPolygonData[layer] = data.release();
    return 1;
}

// Must follow SavePointData, because the colour goes into the list made there. Red takes the low
// byte: red 255, green 128, blue 0 give 0x0080FF. Without a layer colour the value stays 0.
int OneCharScanConv(tagQekPolygon* q, int layer) {
    FR_COLOR_INFO colour{};
    if (FrGetLayerColor(q->lpWork, layer, &colour) == 0 && layer >= 0 && layer < q->nPolygon &&
        q->lpPolygonData[layer])
        q->lpPolygonData[layer]->dwColor = std::uint32_t(colour.red) | std::uint32_t(colour.green) << 8 |
                                           std::uint32_t(colour.blue) << 16;
    return 0;
}

// Keeps the record's own copy of one layer's shape, so the rasteriser's data can be unlocked
// afterwards. The previous copy goes first, and a failed allocation leaves the record with no
// shape at all.
void* RpSvCopy(tagQekPolygon* q, const void* data, std::uint32_t size) {
    RpSvFree(q);
    q->hShape = GlobalAlloc(GHND, size);
    q->lpShape = GlobalLock(q->hShape);
    if (!q->lpShape) {
        RpSvFree(q);
        return nullptr;
    }
    std::memcpy(q->lpShape, data, size);
    q->dwShapeSize = size;
    return q->lpShape;
}

// The handle is zeroed so that the next call, from RpSvCopy or QekFreePolygon, does not free the
// same block twice.
void RpSvFree(tagQekPolygon* q) {
    GlobalFree(q->hShape);
    q->hShape = 0;
    q->lpShape = nullptr;
    q->dwShapeSize = 0;
}

// Opens the character, scales it once and then makes each layer from the scaled path. A negative
// result means failure, and the caller is left to release what the record holds by then.
int OneCharRast(tagQekPolygon* q) {
    FR_CONTEXT* ctx = q->lpWork;
    q->nLayer = 0;
    if (q->bCharOpen) {
        fr_close_rom_char(ctx);
        FrCloseInShapeArea(ctx);
        FrCloseOutShapeArea(ctx);
        FrCloseOutputArea(ctx);
        q->bCharOpen = 0;
    }
    FrOpenOutShapeArea(ctx);
    FrOpenInShapeArea(ctx);
    // Character codes are 16 bits: a larger picture code names no picture,
    // rather than the one its low bits happen to give.
    if (q->dwCode > 0xFFFF) return FR_ERR_NO_GLYPH;
    FR_CHAR_METRICS metrics{};
    int r = fr_open_rom_char(ctx, static_cast<std::uint32_t>(q->dwCode), &metrics, 0, 0, 0, 0);
    if (r < 0) return r;
    q->bCharOpen = 1;
    // This writes the matrix into the context's character record, so it has to come before the
    // path is scaled.
    SetDotAndCtm(q);
    r = fr_scale_path(ctx);
    if (r < 0) return r;
    FrCloseInShapeArea(ctx);
    // A picture that reports no colour layers still gets one pass, for its plain outline.
    const int n = std::max(FrGetLayerCount(ctx), 1);
    q->nLayer = q->nPolygon = n;
    // The empty parentheses make every entry null, so a layer that fails below simply keeps its
    // null.
    q->lpPolygonData = new (std::nothrow) tagPolygonData*[n]();
    if (!q->lpPolygonData) {
        q->nPolygon = 0;
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        r = fr_layer_sv_make(ctx, i);
        if (r >= 0) {
            std::uint64_t size = 0;
            if (void* p = FrSvDataLock(ctx, &size)) {
                // The record holds the size in 32 bits; a larger shape is skipped rather than cut
                // short.
                if (size <= 0xFFFFFFFFu && RpSvCopy(q, p, static_cast<std::uint32_t>(size)) && q->cMode == 1)
                    SavePointData(q, i);
            }
            FrSvDataUnlock(ctx);
            OneCharScanConv(q, i);
        }
    }
    FrCloseOutShapeArea(ctx);
    fr_sv_make_end(ctx);
    return r;
}

// Pictures larger than this many pixels a side are refused; the scaling
// arithmetic holds them in 64 bits.
constexpr std::int64_t kLargestPicture = std::int64_t(1) << 24;

// Returns null on any failure; otherwise the caller owns the record and must hand it to
// QekFreePolygon.
tagQekPolygon* QekGetPolygon(int dataId, unsigned long code, const tagRECT* rect, int angle) {
    if (!rect || IsRectEmpty(rect)) return nullptr;
    const std::int64_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    // Passing this test is what lets InitParameter store both sides as unsigned 32-bit values. A
    // side of exactly 16777216 is still accepted.
    if (w < 0 || h < 0 || w > kLargestPicture || h > kLargestPicture) return nullptr;
    tagQekPolygon* q = InitParameter(code, rect, angle);
    if (!q) return nullptr;
    // The order matters: INIT reads the file loaded before it, and OneCharRast works on the
    // context INIT made.
    if (!LoadRomDataFromResource(q, dataId) || !INIT(q) || OneCharRast(q) < 0) {
        QekFreePolygon(q);
        return nullptr;
    }
    return q;
}

// Accepts a record at any stage of construction, since fields not reached yet are zero or null.
void QekFreePolygon(tagQekPolygon* q) {
    if (!q) return;
    if (q->lpPolygonData) {
        for (int i = 0; i < q->nPolygon; ++i) FreeLayer(q->lpPolygonData[i]);
        delete[] q->lpPolygonData;
    }
    FreeResource(q->hRom);
    RpSvFree(q);
    // The context is null when the data file failed to load. Its areas are closed before the
    // context itself is deleted.
    if (q->lpWork) {
        FrCloseInShapeArea(q->lpWork);
        FrCloseOutShapeArea(q->lpWork);
        fr_sv_make_end(q->lpWork);
        FrCloseGlobalWork(q->lpWork);
        delete q->lpWork;
    }
    delete q;
}

// For id 211, code 1 gives 2 and code 3 gives 1. An id without a table or a code outside 1 to 256
// gives 0.
unsigned char QekGetClipartAttribute(unsigned dataId, unsigned long code) {
    if (dataId < 206 || dataId > 226 || code < 1 || code > 256) return 0;
    return e_lpAtrData()[dataId - 206][code - 1];
}

// Must agree with the texture loop in InitQEKdata, which enters ids 530 to 549 and 560 to 579.
int QekGetMaxTexture() {
    return 20;
}

// The test loads the whole file and releases it again, so it costs as much as a real read. After
// the release h is only compared, not used.
bool QekIsAvailable(int dataId) {
    const HGLOBAL h = FindResource(m_Instance, MAKEINTRESOURCEA(dataId), "TEXT");
    FreeResource(h);
    return h != 0;
}

// The product applies m1 first and m2 second: a move by 10 followed by a doubling gives a tx of
// 20. It is built in a local, so out may be the same record as m1 or m2.
void CombineDctm(tagQekPolygon*, const DCTM* m1, const DCTM* m2, DCTM* out) {
    const DCTM r{m1->a * m2->a + m1->b * m2->c,
                 m1->a * m2->b + m1->b * m2->d,
                 m1->c * m2->a + m1->d * m2->c,
                 m1->c * m2->b + m1->d * m2->d,
                 m1->tx * m2->a + m1->ty * m2->c + m2->tx,
                 m1->tx * m2->b + m1->ty * m2->d + m2->ty};
    *out = r;
}

void ChangeGray(tagQekPolygon*, FR_COLOR_INFO*) {}

}  // namespace ngxcore
