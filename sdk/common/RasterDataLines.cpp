// Raster lines: each line placed at its margin, mirrored for the head, sent as a
// g/G line (PackBits or plain), blank lines around the image, 0x1A at the end.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "common/Mode9.h"
#include "common/RasterData.h"
#include "common/Util.h"

namespace {

using S = PrinterStatus;

constexpr unsigned char kBlankLine = 0x5A;
constexpr unsigned char kPrintAndFeed = 0x1A;

// The bits of eight bytes in reverse order: the bytes reversed and each
// byte's bits too.
uint64_t reversedBits(uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    return __builtin_bswap64(x);
}

// Mirrors bytes from..to of a line of L bytes into `out` sixteen at a time
// and gives back how far it got. The SSSE3 build looks each half byte's
// reversal up in one shuffle; the build the processor runs is picked at the
// first line, as the page image's loops pick theirs.
int mirrorSixteensNone(const unsigned char*, int from, int, int, unsigned char*) {
    return from;
}

#if defined(__x86_64__)
__attribute__((target("ssse3"))) int mirrorSixteensSsse3(const unsigned char* in, int from, int to, int L,
                                                         unsigned char* out) {
    const __m128i reversedNibbles = _mm_setr_epi8(0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE, 0x1, 0x9, 0x5, 0xD, 0x3,
                                                  0xB, 0x7, 0xF);
    const __m128i lowNibbles = _mm_set1_epi8(0x0F);
    const __m128i backwards = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    int j = from;
    for (; j + 16 <= to; j += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j));
        const __m128i low = _mm_shuffle_epi8(reversedNibbles, _mm_and_si128(x, lowNibbles));
        const __m128i high = _mm_shuffle_epi8(reversedNibbles, _mm_and_si128(_mm_srli_epi16(x, 4), lowNibbles));
        const __m128i reversed = _mm_or_si128(_mm_slli_epi16(low, 4), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + L - 16 - j), _mm_shuffle_epi8(reversed, backwards));
    }
    return j;
}
#endif

int mirrorSixteens(const unsigned char* in, int from, int to, int L, unsigned char* out) {
    using Mirror = int (*)(const unsigned char*, int, int, int, unsigned char*);
    static const Mirror chosen = [] {
#if defined(__x86_64__)
        if (__builtin_cpu_supports("ssse3")) return Mirror(mirrorSixteensSsse3);
#endif
        return Mirror(mirrorSixteensNone);
    }();
    return chosen(in, from, to, L, out);
}

// The lines of one page, each a packed row placed at the same margin and
// mirrored. A row reaches only the bytes from its margin to one past its
// end: the rest of every line stays as cleared once for the page, and only
// that stretch is placed and mirrored again for each row.
class MirroredLines {
public:
    MirroredLines(int rowBytes, int shift, int lineBytes)
        : rowBytes_(rowBytes), shift_(shift), lineBytes_(lineBytes), placed_(size_t(lineBytes), 0),
          line_(size_t(lineBytes), 0) {
        const int start = shift / 8;
        // As Util::setLeftMargin places it: nothing before the line's start
        // or past its end.
        if (rowBytes < 1 || start < 0 || start >= lineBytes) return;
        from_ = start;
        to_ = std::min(lineBytes, start + rowBytes + 1);
    }
    const unsigned char* line(const unsigned char* row) {
        if (from_ >= to_) return line_.data();
        unsigned char* placed = placed_.data();
        unsigned char* out = line_.data();
        Util::setLeftMargin(row, placed, rowBytes_, shift_, 0, lineBytes_);
        int j = mirrorSixteens(placed, from_, to_, lineBytes_, out);
        for (; j + 8 <= to_; j += 8) {
            uint64_t eight;
            std::memcpy(&eight, placed + j, sizeof eight);
            eight = reversedBits(eight);
            std::memcpy(out + lineBytes_ - 8 - j, &eight, sizeof eight);
        }
        for (; j < to_; ++j) out[lineBytes_ - 1 - j] = RasterData::reverseByte(placed[j]);
        return out;
    }

private:
    int rowBytes_, shift_, lineBytes_;
    int from_ = 0, to_ = 0;
    std::vector<unsigned char> placed_, line_;
};

}  // namespace

bool RasterData::convertBitmapToRaster(unsigned char* packed, int width, int height, bool isLastPage) {
    if (usesMode9()) {
        Mode9 mode9(paper, option, spec, startPageCommand);
        return mode9.convertBitmapToMode9(packed, width, height, rasterBufferSize, rasterBuffer, topMargin,
                                          leftMargin, paperOffset, isLastPage);
    }
    return convertBitmapToRasterPrnData(packed, width, height);
}

int RasterData::lineBytes() const {
    return (spec.tube && paper.isTube) ? spec.tubeHeadWidth_dot / 8 : spec.headWidth_dot / 8;
}

bool RasterData::convertBitmapToRasterPrnData(unsigned char* packed, int width, int height) {
    if (packed == nullptr || width <= 0 || height <= 0) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    const int L = lineBytes();
    if (L <= 0) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    rasterBufferSize = 0;
    rasterBuffer.clear();
    const bool compressed = spec.compressType != 0 && !(spec.compressType == 1 && option.raw_mode);
    if (!compressed) return createRawData(packed, width, height, L);
    return createTiffData(packed, width, height, L);
}

void RasterData::writeLineCommand(Bytes& out, int length) const {
    if (spec.rasterLineType == 1) {
        out.insert(out.end(), {0x67, static_cast<unsigned char>((length >> 8) & 0xFF),
                               static_cast<unsigned char>(length & 0xFF)});
    } else {
        out.insert(out.end(), {0x47, static_cast<unsigned char>(length & 0xFF),
                               static_cast<unsigned char>((length >> 8) & 0xFF)});
    }
}

int RasterData::setZeroData(Bytes& out, int L, int count) const {
    for (int i = 0; i < count; ++i) {
        writeLineCommand(out, L);
        out.insert(out.end(), size_t(L), 0x00);
    }
    return std::max(count, 0) * (L + 3);
}

namespace {

// Leading and trailing blank lines of a page, exchanged for the half turn.
void blankLines(RasterData& rd, int height, float f, int& leading, int& trailing) {
    trailing = std::max(0, int(f * float(rd.paper.printableLength_dot) - float(rd.topMargin + height)));
    leading = rd.topMargin;
    if (rd.isRotate180()) {
        std::swap(leading, trailing);
        rd.topMargin = leading;
    }
}

}  // namespace

bool RasterData::createRawData(const unsigned char* packed, int width, int height, int L) {
    int leading, trailing;
    blankLines(*this, height, qualitySetting.magnificationOfPaperImageareaHeightForRaw(), leading, trailing);
    const int rowBytes = (width + 7) / 8;
    Bytes out;
    out.reserve(size_t(leading + height + trailing) * size_t(L + 3) + 1);
    setZeroData(out, L, leading);
    MirroredLines lines(rowBytes, leftMargin, L);
    for (int i = 0; i < height; ++i) {
        const unsigned char* line = lines.line(packed + size_t(i) * rowBytes);
        writeLineCommand(out, L);
        out.insert(out.end(), line, line + L);
    }
    setZeroData(out, L, trailing);
    out.push_back(kPrintAndFeed);
    setBuffer(std::move(out));
    return true;
}

bool RasterData::createTiffData(const unsigned char* packed, int width, int height, int L) {
    if (spec.rasterLineType != 1 && spec.rasterLineType != 2) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        rasterBuffer.clear();
        rasterBufferSize = 0;
        return false;
    }
    int leading, trailing;
    blankLines(*this, height, qualitySetting.magnificationOfPaperImageareaHeightForTiff(), leading, trailing);
    const int rowBytes = (width + 7) / 8;
    // The page's lines go straight into one buffer that holds the longest
    // form of every line (a command and L bytes with a count for each 128),
    // uncleared: each line's command and bytes are written where they stay,
    // with no growth to check. PackBits may run past a line's longest form
    // before its result is refused, so room for that follows the last line.
    const size_t lineMost = 3 + size_t(L) + size_t(L + 127) / 128;
    const size_t most = size_t(leading) + size_t(trailing) + size_t(height) * lineMost + 1;
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(most + 2 * size_t(L) + 2);
    unsigned char* const base = buffer.get();
    unsigned char* o = base;
    std::memset(o, kBlankLine, size_t(leading));
    o += leading;
    MirroredLines lines(rowBytes, leftMargin, L);
    const bool byteCountFirst = spec.rasterLineType == 1;
    // A row without dots, common between a label's objects, is a blank line
    // wherever it is placed: its line is encoded once. A row like the one
    // above it (the bars of a code) is sent as that row was.
    size_t blankStart = 0, blankLength = 0;
    size_t previousStart = 0, previousEnd = 0;
    for (int i = 0; i < height; ++i) {
        const unsigned char* row = packed + size_t(i) * rowBytes;
        const bool empty =
            rowBytes > 0 && row[0] == 0 && std::memcmp(row, row + 1, size_t(rowBytes - 1)) == 0;
        if (empty && blankLength > 0) {
            std::memcpy(o, base + blankStart, blankLength);
            o += blankLength;
            continue;
        }
        if (i > 0 && previousEnd > previousStart && std::memcmp(row, row - rowBytes, size_t(rowBytes)) == 0) {
            const size_t length = previousEnd - previousStart;
            std::memcpy(o, base + previousStart, length);
            previousStart = size_t(o - base);
            o += length;
            previousEnd = size_t(o - base);
            continue;
        }
        const unsigned char* line = lines.line(row);
        unsigned char* bytes = o + 3;
        int n = compressData(line, L, bytes);
        if (n <= 0 || n > L) n = literalRuns(line, L, bytes);
        // The command as writeLineCommand puts it.
        o[0] = byteCountFirst ? 0x67 : 0x47;
        o[1] = static_cast<unsigned char>((byteCountFirst ? n >> 8 : n) & 0xFF);
        o[2] = static_cast<unsigned char>((byteCountFirst ? n : n >> 8) & 0xFF);
        previousStart = size_t(o - base);
        o = bytes + n;
        previousEnd = size_t(o - base);
        if (empty) {
            blankStart = previousStart;
            blankLength = previousEnd - previousStart;
        }
    }
    std::memset(o, kBlankLine, size_t(trailing));
    o += trailing;
    *o++ = kPrintAndFeed;
    setBuffer(Bytes(base, o));
    return true;
}

int RasterData::literalRuns(const unsigned char* in, int n, unsigned char* out) {
    int o = 0;
    for (int i = 0; i < n; i += 128) {
        const int run = std::min(128, n - i);
        out[o++] = static_cast<unsigned char>(run - 1);
        std::memcpy(out + o, in + i, size_t(run));
        o += run;
    }
    return o;
}

namespace {

// Which of eight bytes loaded as one word comes first in memory among those
// whose high bit (or any bit, for a nonzero word of differences) is set.
int firstMarkedByte(uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_ctzll(marks) / 8;
    return __builtin_clzll(marks) / 8;
}

// The first k from `from` on with in[k] == in[k + 1], or n - 1 when no two
// neighbours are equal: eight neighbours are compared at a look, and the
// zero bytes of their difference marked by their high bits, each on its own
// (no carry crosses from one byte to the next).
int nextEqualNeighbours(const unsigned char* in, int from, int n) {
    constexpr uint64_t lows = 0x7F7F7F7F7F7F7F7Full;
    int k = from;
    for (; k + 9 <= n; k += 8) {
        uint64_t here, next;
        std::memcpy(&here, in + k, sizeof here);
        std::memcpy(&next, in + k + 1, sizeof next);
        const uint64_t d = here ^ next;
        const uint64_t zero = ~(((d & lows) + lows) | d | lows);
        if (zero != 0) return k + firstMarkedByte(zero);
    }
    while (k + 1 < n && in[k] != in[k + 1]) ++k;
    return k;
}

}  // namespace

int RasterData::compressData(const unsigned char* in, int n, unsigned char* out) {
    if (in == nullptr || out == nullptr || n < 1) return 0;
    // The line as its runs of one byte: a run of two or more repeats, in
    // pieces of at most 128, a piece of one left over joins the literals; a
    // single byte joins them too, at most 128 of them a literal. The bytes
    // up to the next two equal neighbours are all literals and are taken
    // together; most of a raster line is one long run of blank, found eight
    // bytes at a look.
    int o = 0;
    int literalStart = 0, literals = 0;
    auto flush = [&] {
        if (literals == 0) return;
        out[o++] = static_cast<unsigned char>(literals - 1);
        std::memcpy(out + o, in + literalStart, size_t(literals));
        o += literals;
        literals = 0;
    };
    // The bytes from `from` to `to`, following the literals pending.
    auto literal = [&](int from, int to) {
        while (from < to) {
            if (literals == 128) flush();
            if (literals == 0) literalStart = from;
            const int taken = std::min(to - from, 128 - literals);
            literals += taken;
            from += taken;
        }
    };
    int i = 0;
    while (i < n) {
        const int k = nextEqualNeighbours(in, i, n);
        if (k + 1 >= n) {
            literal(i, n);
            break;
        }
        literal(i, k);
        const unsigned char b = in[k];
        int j = k + 2;
        uint64_t eight;
        std::memset(&eight, b, sizeof eight);
        // The run ends at the lowest byte of eight that differs from it.
        for (; j + 8 <= n; j += 8) {
            uint64_t next;
            std::memcpy(&next, in + j, sizeof next);
            if (const uint64_t differs = next ^ eight) {
                j += firstMarkedByte(differs);
                goto ended;
            }
        }
        while (j < n && in[j] == b) ++j;
    ended:
        int run = j - k;
        flush();
        for (; run > 128; run -= 128) {
            out[o++] = static_cast<unsigned char>(1 - 128);
            out[o++] = b;
        }
        if (run >= 2) {
            out[o++] = static_cast<unsigned char>(1 - run);
            out[o++] = b;
        } else {
            literal(j - 1, j);
        }
        i = j;
    }
    flush();
    return o;
}

namespace {

// Every raster line is mirrored bit by bit, so the reversal is a table look-up.
struct ReversedBytes {
    unsigned char value[256];
    ReversedBytes() {
        for (unsigned v = 0; v < 256; ++v) {
            unsigned r = 0;
            for (int i = 0; i < 8; ++i)
                if (v & (1u << i)) r |= 0x80u >> i;
            value[v] = static_cast<unsigned char>(r);
        }
    }
};

const ReversedBytes kReversed;

}  // namespace

unsigned char RasterData::reverseByte(unsigned char v) {
    return kReversed.value[v];
}

int RasterData::stripNullData(int count, Bytes& out) {
    out.insert(out.end(), {0x1B, 0x7E, 0x24, static_cast<unsigned char>(count % 256),
                           static_cast<unsigned char>((count / 256) & 0xFF)});
    return 5;
}

int RasterData::getBlock(const unsigned char* line, int start, int end) {
    if (start >= end) return 0;
    int zeros = 0;
    int pos = start;
    for (; pos < end; ++pos) {
        if (line[pos] == 0) {
            if (++zeros == 6) return pos + 1 - start - 6;
        } else {
            zeros = 0;
        }
    }
    const int length = end - start;
    return zeros >= 5 ? length - zeros : length;
}
