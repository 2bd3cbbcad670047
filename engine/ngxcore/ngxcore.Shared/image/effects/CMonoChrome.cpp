/*
 * Turns an uncompressed BMP held in memory into a black-and-white one by ordered dithering, error
 * diffusion, an edge test or a fixed threshold. ExchangeToMonoChrome drives the work: it checks
 * the file bytes, packs header, colour table and rows into a working block, greys that block in
 * place with To256Gray, picks the method by operationKind and wraps the result as a new BMP. The
 * methods meet in Run, which decides lit or dark per pixel and writes 1-bit rows, or 32-bit rows
 * for a 32-bit source. To256Gray must come first, because Run takes a single colour byte as the
 * grey value.
 */
#include "image/effects/CMonoChrome.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"

namespace ngxcore {

using namespace bmpbytes;

const tagIMGPANEL CMonoChrome::def_img_panel = {0, 0, 1, 128, 100, 0, 11, 59, 30, 0, 0};

// Each 4x4 tile holds the sixteen values 8, 24, 40 up to 248 once, in a different arrangement, so
// a flat grey lights the same share of cells whichever tile is chosen. Grey 128 exceeds the eight
// values from 8 to 120 and lights half of the cells; grey 0 lights none and 255 lights all.
const uint16_t CMonoChrome::matrix[3][4][4] = {
    {{8, 136, 40, 168}, {200, 72, 232, 104}, {56, 184, 24, 152}, {248, 120, 216, 88}},
    {{184, 72, 104, 152}, {200, 8, 40, 232}, {120, 136, 168, 88}, {56, 248, 216, 24}},
    {{8, 40, 136, 232}, {104, 72, 168, 200}, {152, 248, 24, 56}, {184, 216, 120, 88}},
};

namespace {

// Bytes in front of the DIB header in a working block. The source block and the blocks returned by
// the CreateMonoDibInfo methods share this layout, so all of them must change together.
constexpr size_t kHead = 12;
// Spare zero bytes at the end of every working block.
constexpr size_t kSpare = 61;

unsigned char* DibOf(tagIMGBLK* b) {
    return reinterpret_cast<unsigned char*>(b) + kHead;
}

// A view into a working block: the pointers borrow the block's memory and are valid only while it
// lives.
struct Dib {
    unsigned char* info;
    int64_t w, h;
    unsigned bits;
    uint32_t colours;  // colour-table entries
    unsigned char* table;
    unsigned char* rows;
    int64_t stride;
};

// Finds table and rows by position alone: a 40-byte header, then four bytes per colour, then the
// pixels. For an 8-bit image with 256 colours the rows start 40 + 1024 bytes after the header. It
// checks nothing, so size and depth must be tested by the caller.
Dib ReadDib(tagIMGBLK* b) {
    Dib d{};
    d.info = DibOf(b);
    d.w = S32(d.info + kBiWidth);
    d.h = S32(d.info + kBiHeight);
    d.bits = U16(d.info + kBiBitCount);
    d.colours = CMonoChrome::DibNumColors(d.info);
    d.table = d.info + 40;
    d.rows = d.table + 4 * size_t(d.colours);
    d.stride = CMonoChrome::GetLineByte(long(d.w), static_cast<unsigned short>(d.bits));
    return d;
}

// The grey value of every pixel after To256Gray, rows in stored order.
std::vector<unsigned char> GreyPlane(const Dib& d) {
    // One byte per pixel with no row padding, so the neighbours above and below a pixel lie
    // exactly w bytes away, which Laplacian relies on.
    std::vector<unsigned char> g(size_t(d.w * d.h));
    for (int64_t i = 0; i < d.h; ++i) {
        const unsigned char* row = d.rows + i * (d.bits == 32 ? 4 * d.w : d.stride);
        unsigned char* out = g.data() + i * d.w;
        switch (d.bits) {
            case 32:
                for (int64_t j = 0; j < d.w; ++j) out[j] = row[4 * j];
                break;
            case 24:
                // One channel is enough here, as To256Gray has written the same grey to all three.
                for (int64_t j = 0; j < d.w; ++j) out[j] = row[3 * j];
                break;
            case 8:
            case 4:
                for (int64_t j = 0; j < d.w; ++j) {
                    // At 4 bits the left pixel sits in the high half of the byte: 0xA3 gives index
                    // 10 for the even column and 3 for the odd one.
                    const unsigned index =
                        d.bits == 8 ? row[j] : (j % 2 == 0 ? row[j / 2] >> 4 : row[j / 2] & 0x0F);
                    // An index past a short table reads black rather than
                    // the bytes after the table.
                    out[j] = index < d.colours ? d.table[4 * index + 2] : 0;
                }
                break;
            default:
                std::memset(out, 0, size_t(d.w));
                break;
        }
    }
    return g;
}

// v(i, j): the centre weighted by its neighbour count plus one, less the
// neighbours that exist.
inline int Laplacian(const unsigned char* g, int64_t w, int64_t h, int64_t i, int64_t j) {
    const unsigned char* c = g + i * w + j;
    // Counting only the neighbours present keeps borders from standing out: in a flat area of grey
    // 100 an inner pixel gives 5 * 100 - 400 and a corner 3 * 100 - 200, both 100. The result can
    // be negative or exceed 255; inside the image it runs from -1020 to 1275.
    int n = 0, sum = 0;
    if (i > 0) sum += c[-w], ++n;
    if (j > 0) sum += c[-1], ++n;
    if (j < w - 1) sum += c[1], ++n;
    if (i < h - 1) sum += c[w], ++n;
    return (n + 1) * int(*c) - sum;
}

struct Weights {
    unsigned b, g, r;
};

// The three weights; a triple that sums to 0 cannot divide and takes the
// defaults.
Weights WeightsOf(const tagIMGPANEL& p) {
    Weights w{p.rgbconvProportionBlue, p.rgbconvProportionGreen, p.rgbconvProportionRed};
    if (w.b + w.g + w.r == 0) w = {11, 59, 30};
    return w;
}

}  // namespace

CMonoChrome::CMonoChrome(tagIMGPANEL panel) : panel_(panel) {
    panel_.rgbconvProportionReversed = 0;
}

// Resets the settings but carries rgbconvProportionReversed and reserved over, so these two fields
// survive the whole-struct assignment. A null pointer is ignored.
void CMonoChrome::SetDefValueToIMGPANEL(tagIMGPANEL* p) {
    if (!p) return;
    const uint8_t reversed = p->rgbconvProportionReversed;
    const int32_t last = p->reserved;
    *p = def_img_panel;
    p->rgbconvProportionReversed = reversed;
    p->reserved = last;
}

// rgbconvProportionReversed and reserved take no part in the test, which matches the two fields
// SetDefValueToIMGPANEL preserves. Null gives false.
bool CMonoChrome::IsDefMonoStatus(const tagIMGPANEL* p) {
    const tagIMGPANEL& d = def_img_panel;
    return p && p->operationKind == d.operationKind && p->reverse == d.reverse &&
           p->ditherKind == d.ditherKind && p->threshold == d.threshold && p->gamma == d.gamma &&
           p->ditherEdge == d.ditherEdge && p->rgbconvProportionBlue == d.rgbconvProportionBlue &&
           p->rgbconvProportionGreen == d.rgbconvProportionGreen &&
           p->rgbconvProportionRed == d.rgbconvProportionRed;
}

// Threshold, rgbconvProportionReversed and reserved are not compared, so panels that differ only
// in those count as equal. If either pointer is null the answer is false, even when both are.
bool CMonoChrome::CompareIMGPANEL(const tagIMGPANEL* a, const tagIMGPANEL* b) {
    return a && b && a->operationKind == b->operationKind && a->reverse == b->reverse &&
           a->ditherKind == b->ditherKind && a->gamma == b->gamma && a->ditherEdge == b->ditherEdge &&
           a->rgbconvProportionBlue == b->rgbconvProportionBlue &&
           a->rgbconvProportionGreen == b->rgbconvProportionGreen &&
           a->rgbconvProportionRed == b->rgbconvProportionRed;
}

// Copies settings from src to dst and repairs those out of range as how directs: the default
// value, the nearest limit, or, for any other how, the value dst already holds. The fields reverse
// and rgbconvProportionReversed of dst are not touched.
void CMonoChrome::ValidateSetIMGPANEL(tagIMGPANEL& dst, const tagIMGPANEL& src,
                                      ValidateInvalidValueMethod how) {
    // The field of dst after the repair rule (fields are packed, so they
    // go by value).
    auto field = [how](int32_t out, int32_t value, int32_t lo, int32_t hi, int32_t def) {
        if (value >= lo && value <= hi) return value;
        if (how == ValidateDefault) return def;
        if (how == ValidateClamp) return value < lo ? lo : hi;
        return out;
    };
    dst.operationKind = field(dst.operationKind, src.operationKind, 0, 3, 0);
    dst.ditherKind = field(dst.ditherKind, src.ditherKind, 0, 2, 1);
    if (src.threshold < 256)
        dst.threshold = src.threshold;
    else if (how == ValidateDefault)
        dst.threshold = 128;
    else if (how == ValidateClamp)
        dst.threshold = 255;
    dst.gamma = field(dst.gamma, src.gamma, 1, 800, 100);
    dst.ditherEdge = field(dst.ditherEdge, src.ditherEdge, 0, 1, 0);
    const unsigned r = src.rgbconvProportionRed, g = src.rgbconvProportionGreen,
                   b = src.rgbconvProportionBlue;
    // The three weights are accepted or repaired as a group, since they are percentages that must
    // add up to 100.
    if (r <= 100 && g <= 100 && b <= 100 && r + g + b == 100) {
        dst.rgbconvProportionRed = uint8_t(r);
        dst.rgbconvProportionGreen = uint8_t(g);
        dst.rgbconvProportionBlue = uint8_t(b);
    } else if (how == ValidateDefault) {
        dst.rgbconvProportionRed = 30;
        dst.rgbconvProportionGreen = 59;
        dst.rgbconvProportionBlue = 11;
    } else if (how == ValidateClamp) {
        // Red has priority, green gets what red leaves, and blue fills the rest, so the sum is 100
        // again. Red 80, green 59, blue 11 becomes 80, 20, 0; red 30, green 40, blue 10 becomes
        // 30, 40, 30.
        const unsigned r2 = r < 100 ? r : 100;
        unsigned g2 = g < 100 ? g : 100;
        if (r2 + g2 > 100) g2 = 100 - r2;
        dst.rgbconvProportionRed = uint8_t(r2);
        dst.rgbconvProportionGreen = uint8_t(g2);
        dst.rgbconvProportionBlue = uint8_t(100 - r2 - g2);
    }
    dst.reserved = src.reserved;
}

// Builds a 256-entry lookup table, with gamma given in hundredths and results cut down to whole
// numbers. Gamma 200 maps 128 to 64 and gamma 50 maps it to 180, so values above 100 darken. Entry
// 0 stays at the zero it was allocated with. Null means a gamma of 0 or less, or no memory.
ByteArray CMonoChrome::GetGamma(int gamma) {
    if (gamma <= 0) return nullptr;
    ByteArray t = NewZeroed(256);
    if (!t) return nullptr;
    for (int i = 1; i < 256; ++i)
        t[i] = static_cast<unsigned char>(int(std::pow(i / 255.0, gamma / 100.0) * 255.0));
    return t;
}

// Gives the number of table entries, where 0 means no table. A header size of 12 marks the old
// core header, which keeps its bit count at offset 10 and has no used-colours field. Otherwise a
// non-zero used count, taken from its low 16 bits, wins over the depth's full count, except at 24
// bits.
uint32_t CMonoChrome::DibNumColors(const void* header) {
    if (!header) return 0;
    const auto* h = static_cast<const unsigned char*>(header);
    unsigned bits;
    if (U32(h) == 12) {
        bits = U16(h + 10);
    } else {
        bits = U16(h + kBiBitCount);
        const uint32_t used = U32(h + kBiClrUsed) & 0xFFFF;
        if (used && bits != 24) return used;
    }
    return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

// Core headers store three bytes per colour, the later ones four.
uint32_t CMonoChrome::PaletteSize(const void* header) {
    if (!header) return 0;
    const uint32_t n = DibNumColors(header);
    return U32(static_cast<const unsigned char*>(header)) == 12 ? n * 3 : n * 4;
}

// Row length in bytes, rounded up to a multiple of four as DIB rows require: 10 pixels at 24 bits
// need 30 bytes and take 32.
long CMonoChrome::GetLineByte(long width, unsigned short bitCount) {
    const long b = (width * long(bitCount) + 7) / 8;
    return (b + 3) / 4 * 4;
}

// The padding part of GetLineByte's result: 2 bytes for that 30-byte row.
long CMonoChrome::GetSabunByte(long width, unsigned short bitCount) {
    const long b = (width * long(bitCount) + 7) / 8;
    return (b + 3) / 4 * 4 - b;
}

// Greys the block in place. With a colour table only the table changes and the pixel indices stay;
// otherwise the 24-bit or 32-bit pixels are rewritten. The fourth byte of an entry or pixel is
// left alone, and CreateMonoDibInfo32 later copies it as it is. The return value is 1 on every
// path.
int CMonoChrome::To256Gray(tagIMGBLK* b) const {
    if (!b) return 1;
    const Dib d = ReadDib(b);
    if (d.bits == 1) return 1;
    unsigned char gamma[256];
    // Gamma 100 would change nothing, so the table is skipped for it as well as for values outside
    // 1 to 800.
    const bool withGamma = panel_.gamma != 100 && panel_.gamma >= 1 && panel_.gamma <= 800;
    if (withGamma) {
        ByteArray t = GetGamma(panel_.gamma);
        std::memcpy(gamma, t.get(), 256);
    }
    const Weights wt = WeightsOf(panel_);
    const unsigned W = wt.b + wt.g + wt.r;
    // Every weighted sum divided once ahead, so the rows need no division.
    std::vector<unsigned char> level(255 * W + 1);
    for (unsigned s = 0; s < level.size(); ++s) {
        const unsigned g = s / W;
        level[s] = withGamma ? gamma[g % 256] : static_cast<unsigned char>(g);
    }
    auto grey = [&](const unsigned char* p) { return level[p[0] * wt.b + p[1] * wt.g + p[2] * wt.r]; };
    if (d.colours > 0) {
        for (uint32_t i = 0; i < d.colours; ++i) {
            unsigned char* e = d.table + 4 * size_t(i);
            e[0] = e[1] = e[2] = grey(e);
        }
    } else if (d.bits == 24 || d.bits == 32) {
        const int64_t step = d.bits / 8, stride = d.bits == 32 ? 4 * d.w : d.stride;
        for (int64_t i = 0; i < d.h; ++i) {
            unsigned char* p = d.rows + i * stride;
            for (int64_t j = 0; j < d.w; ++j, p += step) p[0] = p[1] = p[2] = grey(p);
        }
    }
    return 1;
}

ByteArray CMonoChrome::CreateMonoDibInfo(tagIMGBLK* b) const {
    if (!b) return nullptr;
    const unsigned char* src = DibOf(b);
    const int64_t w = S32(src + kBiWidth), h = S32(src + kBiHeight);
    // One bit per pixel rounded up to whole 32-bit words: 33 pixels take 8 bytes.
    const int64_t S = (w + 31) / 32 * 4;
    ByteArray out = NewZeroed(kHead + 40 + 8 + size_t(S * h) + kSpare);
    if (!out) return nullptr;
    unsigned char* info = out.get() + kHead;
    std::memcpy(info, src, 40);
    PutU16(info + kBiBitCount, 1);
    PutU32(info + kBiCompression, 0);
    PutU32(info + kBiSizeImage, uint32_t(S * h));
    PutU32(info + kBiClrUsed, 0);
    PutU32(info + kBiClrImportant, 0);
    // Inversion is done here and not in the pixels: a set bit means lit, and reverse only decides
    // whether entry 1 or entry 0 of the two-colour table is white. The other entry stays black
    // from the zeroed allocation.
    unsigned char* white = info + 40 + (panel_.reverse == 0 ? 4 : 0);
    white[0] = white[1] = white[2] = 255;
    return out;
}

ByteArray CMonoChrome::CreateMonoDibInfo32(tagIMGBLK* b) const {
    if (!b) return nullptr;
    const Dib d = ReadDib(b);
    ByteArray out = NewZeroed(kHead + 40 + size_t(4 * d.w * d.h) + kSpare);
    if (!out) return nullptr;
    unsigned char* info = out.get() + kHead;
    std::memcpy(info, d.info, 40);
    PutU16(info + kBiBitCount, 32);
    PutU32(info + kBiCompression, 0);
    PutU32(info + kBiSizeImage, uint32_t(4 * d.w * d.h));
    PutU32(info + kBiClrUsed, 0);
    PutU32(info + kBiClrImportant, 0);
    unsigned char* px = info + 40;
    // Only the fourth byte of each pixel is carried over. The colour bytes stay zero, so Run has
    // to write just the lit pixels.
    for (int64_t i = 0; i < d.w * d.h; ++i) px[4 * i + 3] = d.rows[4 * i + 3];
    return out;
}

// Shared engine of the methods. It fills lit with 0 or 1 for one row at a time, then writes that
// row in the output format. Non-positive sizes give null, and a ditherKind outside 0 to 2 falls
// back to 1.
ByteArray CMonoChrome::Run(tagIMGBLK* b, Method m) const {
    if (!b) return nullptr;
    const Dib d = ReadDib(b);
    if (d.w <= 0 || d.h <= 0) return nullptr;
    const bool wide = d.bits == 32;
    ByteArray out = wide ? CreateMonoDibInfo32(b) : CreateMonoDibInfo(b);
    if (!out) return nullptr;
    unsigned char* rows = out.get() + kHead + 40 + (wide ? 0 : 8);
    const int64_t w = d.w, h = d.h, S = wide ? 4 * w : (w + 31) / 32 * 4;
    const std::vector<unsigned char> g = GreyPlane(d);
    const int kind = panel_.ditherKind >= 0 && panel_.ditherKind <= 2 ? panel_.ditherKind : 1;
    const uint16_t(&M)[4][4] = matrix[kind];

    std::vector<double> err;
    double *A = nullptr, *B = nullptr, *C = nullptr;
    if (m == Method::Diffusion) {
        // Three rows of carried error: A for two rows back, B for the previous row, C for the
        // current one. Pixel j is kept at index j + 2, so the reads from j to j + 4 stay inside
        // the buffer at both ends without border tests. The zeros make the rows before the first
        // contribute nothing.
        err.assign(size_t(3 * (w + 4)), 0.0);
        A = err.data();
        B = A + (w + 4);
        C = B + (w + 4);
    }
    // These are 1/48, 3/48, 5/48 and 7/48. The twelve weights used in the sum below add up to
    // 48/48, so the sum is a weighted mean of the stored errors.
    constexpr double w1 = 0.020833333333333332, w3 = 0.0625, w5 = 0.10416666666666667,
                     w7 = 0.14583333333333334;
    std::vector<unsigned char> lit(static_cast<size_t>(w));
    for (int64_t i = 0; i < h; ++i) {
        const unsigned char* gi = g.data() + i * w;
        switch (m) {
            case Method::Dither: {
                const uint16_t* t = M[i % 4];
                for (int64_t j = 0; j < w; ++j) lit[size_t(j)] = gi[j] > t[j % 4];
                break;
            }
            case Method::DitherEdge: {
                const uint16_t* t = M[i % 4];
                for (int64_t j = 0; j < w; ++j) {
                    int v = Laplacian(g.data(), w, h, i, j);
                    v = v < 0 ? 0 : v > 255 ? 255 : v;
                    lit[size_t(j)] = v > t[j % 4];
                }
                break;
            }
            case Method::Edge:
                // Black appears only where a pixel is clearly darker than its surroundings. Among
                // four neighbours of 100, a centre of 70 gives 350 - 400 and turns black, while 90
                // gives 450 - 400 and stays white.
                for (int64_t j = 0; j < w; ++j) lit[size_t(j)] = Laplacian(g.data(), w, h, i, j) >= 0;
                break;
            case Method::Threshold: {
                const unsigned th = panel_.threshold;
                // The comparison is strict: with threshold 128, grey 128 is dark and 129 is lit.
                for (int64_t j = 0; j < w; ++j) lit[size_t(j)] = gi[j] > th;
                break;
            }
            case Method::Diffusion: {
                // C is a recycled row and still holds old errors. Index 2 is the only one added to
                // before being overwritten, so it alone needs clearing.
                C[2] = 0;
                for (int64_t j = 0; j < w; ++j) {
                    const double s = A[j] * w1 + A[j + 1] * w3 + A[j + 2] * w5 + A[j + 3] * w3 +
                                     A[j + 4] * w1 + B[j] * w3 + B[j + 1] * w5 + B[j + 2] * w7 +
                                     B[j + 3] * w5 + B[j + 4] * w3 + C[j] * w5 + C[j + 1] * w7;
                    double E = gi[j] + s;
                    lit[size_t(j)] = E >= 128;
                    // A lit pixel shows 255, so the error is what remains after that. Grey 200
                    // with nothing carried is lit and leaves -55.
                    if (E >= 128) E -= 255;
                    const double e = E * 0.5;
                    // Half of the error goes to this pixel's slot and half to the next, where the
                    // next pixel adds its own half. After -55 both slots hold -27.5, and the
                    // following pixel receives -27.5 * 7/48, about -4. Slot j + 3 must be
                    // assigned, not added to, as it holds a stale value.
                    C[j + 2] = C[j + 2] + e;
                    C[j + 3] = e;
                }
                // Rotates the three rows without copying; the oldest becomes the next row to fill.
                double* oldA = A;
                A = B;
                B = C;
                C = oldA;
                break;
            }
        }
        unsigned char* row = rows + i * S;
        if (wide) {
            for (int64_t j = 0; j < w; ++j)
                if (lit[size_t(j)]) row[4 * j] = row[4 * j + 1] = row[4 * j + 2] = 255;
        } else {
            for (int64_t j = 0; j < w; j += 8) {
                unsigned byte = 0;
                const int64_t n = w - j < 8 ? w - j : 8;
                // The leftmost pixel goes to the highest bit. With a width of 10 the second byte
                // uses only bits 7 and 6, and the rest stay 0.
                for (int64_t k = 0; k < n; ++k) byte |= unsigned(lit[size_t(j + k)]) << (7 - k);
                row[j / 8] = static_cast<unsigned char>(byte);
            }
        }
    }
    return out;
}

ByteArray CMonoChrome::Dither(tagIMGBLK* b) const {
    return panel_.ditherEdge ? DitherEdge(b) : DitherOrg(b);
}

// Screens the depth before diffusing: 4-bit and 8-bit images pass unless run-length compressed (1
// or 2), as do 24-bit images and 32-bit ones without a used-colours count. Anything else gives
// null.
ByteArray CMonoChrome::Gosakakusan(tagIMGBLK* b) const {
    if (!b) return nullptr;
    const unsigned char* info = DibOf(b);
    const unsigned bits = U16(info + kBiBitCount);
    const uint32_t used = U32(info + kBiClrUsed), compression = U32(info + kBiCompression);
    const bool paletted = bits == 1 || bits == 4 || bits == 8 || (used != 0 && bits != 24);
    if (paletted ? !((bits == 4 || bits == 8) && compression != 1 && compression != 2)
                 : !(bits == 24 || bits == 32))
        return nullptr;
    return GosaAux(b);
}

ByteArray CMonoChrome::DitherOrg(tagIMGBLK* b) const {
    return Run(b, Method::Dither);
}
ByteArray CMonoChrome::DitherEdge(tagIMGBLK* b) const {
    return Run(b, Method::DitherEdge);
}
ByteArray CMonoChrome::GosaAux(tagIMGBLK* b) const {
    return Run(b, Method::Diffusion);
}
ByteArray CMonoChrome::Edge(tagIMGBLK* b) const {
    return Run(b, Method::Edge);
}
ByteArray CMonoChrome::Nichi(tagIMGBLK* b) const {
    return Run(b, Method::Threshold);
}

ByteArray CMonoChrome::ExchangeToMonoChrome(const unsigned char* file) const {
    if (!file || !CBit_map::IsBitmapFile(file)) return nullptr;
    // The offsets count from the file start, 14 bytes before the DIB header: 30 is the
    // compression, 28 the bit count, 18 the width and 22 the height. Compressed and 1-bit images
    // are refused, and so are negative heights, which mark top-down rows.
    if (U32(file + 30) != 0 || U16(file + 28) == 1) return nullptr;
    if (S32(file + 18) <= 0 || S32(file + 22) <= 0) return nullptr;
    // 16-bit rows are no rows of three-byte pixels: they are read as 24 bits.
    // Error diffusion takes no 16-bit source, as its depth check says.
    ByteArray widened;
    if (U16(file + 28) == 16) {
        if (panel_.operationKind == 1) return nullptr;
        widened = CBit_map::Transform24Bitmap(file);
        if (!widened) return nullptr;
        // From here on file points into widened, which therefore has to outlive the copies below.
        file = widened.get();
    }
    const unsigned char* srcInfo = file + 14;
    const int64_t w = S32(srcInfo + kBiWidth), h = S32(srcInfo + kBiHeight);
    const unsigned bits = U16(srcInfo + kBiBitCount);
    const uint32_t fileSize = U32(file + 2), offset = U32(file + 10);
    const uint32_t colours = DibNumColors(srcInfo);
    const int64_t stride = bits == 32 ? 4 * w : GetLineByte(long(w), static_cast<unsigned short>(bits));
    const uint64_t rowBytes = uint64_t(stride) * uint64_t(h);
    // The rows must lie inside the image's own recorded size.
    if (offset < 54 || uint64_t(offset) + rowBytes > fileSize) return nullptr;

    // The working block: the packed DIB with its rows right after the table.
    const size_t table = 4 * size_t(colours);
    ByteArray block = NewZeroed(kHead + 40 + table + size_t(rowBytes) + kSpare);
    if (!block) return nullptr;
    unsigned char* dib = block.get() + kHead;
    std::memcpy(dib, srcInfo, 40);
    const size_t tableThere = offset > 54 ? offset - 54 : 0;
    // Copies only the table bytes that lie before the pixel data; missing entries remain zero,
    // which is black. An 8-bit image with 256 colours whose rows start at 118 supplies 64 bytes,
    // or 16 entries, and the other 240 are black.
    std::memcpy(dib + 40, file + 54, table < tableThere ? table : tableThere);
    // The rows move up against the table because ReadDib derives their place from the colour count
    // and never sees the file's own offset.
    std::memcpy(dib + 40 + table, file + offset, size_t(rowBytes));

    auto* b = reinterpret_cast<tagIMGBLK*>(block.get());
    To256Gray(b);
    ByteArray result;
    switch (panel_.operationKind) {
        case 0:
            result = Dither(b);
            break;
        case 1:
            result = Gosakakusan(b);
            break;
        case 2:
            result = Edge(b);
            break;
        case 3:
            result = Nichi(b);
            break;
        default:
            return nullptr;
    }
    // The result owns separate memory, so the source block can be released before the final image
    // is allocated, which lowers peak memory use.
    block.reset();
    if (!result) return nullptr;

    const unsigned char* rInfo = result.get() + kHead;
    const uint32_t rTable = CBit_map::GetColorTableSize(rInfo);
    const uint64_t F = uint64_t(rTable) + uint64_t(CBit_map::GetImageSize(rInfo)) + 54;
    // The size must fit the 32-bit size field of the BMP file header.
    if (F == 0 || F > UINT32_MAX) return nullptr;
    ByteArray image = NewZeroed(size_t(F));
    if (!image) return nullptr;
    unsigned char* p = image.get();
    PutBmpFileHeader(p, uint32_t(F), rTable + 54);
    // Header, table and rows are contiguous in the result block, so one copy moves them all behind
    // the 14-byte file header.
    std::memcpy(p + 14, rInfo, size_t(F - 14));
    return image;
}

}  // namespace ngxcore
