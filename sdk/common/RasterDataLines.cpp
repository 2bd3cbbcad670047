// Raster lines: each line placed at its margin, mirrored for the head, sent as a
// g/G line (PackBits or plain), blank lines around the image, 0x1A at the end.
#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Places one packed row at `shift` dots and mirrors the whole line bit by
// bit, eight bytes at a time.
void mirroredLine(const unsigned char* row, int rowBytes, int shift, int lineBytes, unsigned char* placed,
                  unsigned char* out) {
    std::memset(placed, 0, size_t(lineBytes));
    Util::setLeftMargin(row, placed, rowBytes, shift, 0, lineBytes);
    int j = 0;
    for (; j + 8 <= lineBytes; j += 8) {
        uint64_t eight;
        std::memcpy(&eight, placed + j, sizeof eight);
        eight = reversedBits(eight);
        std::memcpy(out + lineBytes - 8 - j, &eight, sizeof eight);
    }
    for (; j < lineBytes; ++j) out[lineBytes - 1 - j] = RasterData::reverseByte(placed[j]);
}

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
    Bytes placed(static_cast<size_t>(L)), line(static_cast<size_t>(L));
    for (int i = 0; i < height; ++i) {
        mirroredLine(packed + size_t(i) * rowBytes, rowBytes, leftMargin, L, placed.data(), line.data());
        writeLineCommand(out, L);
        out.insert(out.end(), line.begin(), line.end());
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
    Bytes out;
    out.reserve(size_t(leading + trailing) + size_t(height) * size_t(L + 5) + 1);
    out.insert(out.end(), size_t(leading), kBlankLine);
    Bytes placed(static_cast<size_t>(L)), line(static_cast<size_t>(L)), work(size_t(2 * L + 2));
    // A row without dots, common between a label's objects, is a blank line
    // wherever it is placed: its line is encoded once. A row like the one
    // above it (the bars of a code) is sent as that row was.
    Bytes blank;
    size_t previousStart = 0, previousEnd = 0;
    for (int i = 0; i < height; ++i) {
        const unsigned char* row = packed + size_t(i) * rowBytes;
        const bool empty =
            rowBytes > 0 && row[0] == 0 && std::memcmp(row, row + 1, size_t(rowBytes - 1)) == 0;
        if (empty && !blank.empty()) {
            out.insert(out.end(), blank.begin(), blank.end());
            continue;
        }
        if (i > 0 && previousEnd > previousStart && std::memcmp(row, row - rowBytes, size_t(rowBytes)) == 0) {
            const size_t start = out.size(), length = previousEnd - previousStart;
            out.resize(start + length);
            std::memcpy(out.data() + start, out.data() + previousStart, length);
            previousStart = start;
            previousEnd = out.size();
            continue;
        }
        mirroredLine(row, rowBytes, leftMargin, L, placed.data(), line.data());
        int n = compressData(line.data(), L, work.data());
        if (n <= 0 || n > L) n = literalRuns(line.data(), L, work.data());
        const size_t start = out.size();
        writeLineCommand(out, n);
        out.insert(out.end(), work.begin(), work.begin() + n);
        previousStart = start;
        previousEnd = out.size();
        if (empty) blank.assign(out.begin() + long(start), out.end());
    }
    out.insert(out.end(), size_t(trailing), kBlankLine);
    out.push_back(kPrintAndFeed);
    setBuffer(std::move(out));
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

int RasterData::compressData(const unsigned char* in, int n, unsigned char* out) {
    if (in == nullptr || out == nullptr || n < 1) return 0;
    // The line as its runs of one byte: a run of two or more repeats, in
    // pieces of at most 128, a piece of one left over joins the literals; a
    // single byte joins them too, at most 128 of them a literal. Most of a
    // raster line is one long run of blank, found eight bytes at a look.
    int o = 0;
    int literalStart = 0, literals = 0;
    auto flush = [&] {
        if (literals == 0) return;
        out[o++] = static_cast<unsigned char>(literals - 1);
        std::memcpy(out + o, in + literalStart, size_t(literals));
        o += literals;
        literals = 0;
    };
    auto literal = [&](int at) {
        if (literals == 128) flush();
        if (literals == 0) literalStart = at;
        ++literals;
    };
    int i = 0;
    while (i < n) {
        const unsigned char b = in[i];
        int j = i + 1;
        if (j < n && in[j] == b) {
            uint64_t eight;
            std::memset(&eight, b, sizeof eight);
            while (j + 8 <= n) {
                uint64_t next;
                std::memcpy(&next, in + j, sizeof next);
                if (next != eight) break;
                j += 8;
            }
            while (j < n && in[j] == b) ++j;
        }
        int run = j - i;
        if (run >= 2) {
            flush();
            for (; run > 128; run -= 128) {
                out[o++] = static_cast<unsigned char>(1 - 128);
                out[o++] = b;
            }
            if (run >= 2) {
                out[o++] = static_cast<unsigned char>(1 - run);
                out[o++] = b;
            } else {
                literal(j - 1);
            }
        } else {
            literal(i);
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
