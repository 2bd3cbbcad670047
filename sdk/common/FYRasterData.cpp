#include "common/FYRasterData.h"

#include <algorithm>

#include "common/Mode9.h"

namespace {

using S = PrinterStatus;

const unsigned char kDensity[11] = {0x00, 0x18, 0x30, 0x48, 0x60, 0x78, 0x90, 0xA8, 0xC0, 0xD8, 0xFF};

}  // namespace

FYRasterData::FYRasterData(RasterPrintOption& option_, PrinterSpec& spec_, Paper& paper_, PrinterStatus& status)
    : RasterData(option_, spec_, paper_, status) {}

void FYRasterData::setSwitchDynamicCommand(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x69, 0x61, 0x00});
}

void FYRasterData::createStartPageCommand(int, int height, int) {
    Bytes& b = startPageCommand;
    if (spec.mode9 && !spec.commandProtocol.isMode9InitCommandUnavailable())
        setInitCommandMode9(b);
    else
        setInitCommand(b);
    if (spec.bidirectional) setDuplexMode(b);
    setDensity(b);
    set2plyMode(b);
    setFeed(b);
    setDashLine(b);
    if (spec.fySpeed) setSpped(b);
    if (spec.fyPrinterCase) setPrinterCase(b);
    if (paper.usePaperPosition)
        setPaperWidth(b);
    else
        setPaper(b);
    setPaperLength(b, height);
    if (b.empty()) S::error_code_ = ERROR_INVALID_PARAMETER;
}

void FYRasterData::setDuplexMode(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x7E, 0x65, 0x44, 0x01});
}

void FYRasterData::setDensity(Bytes& block) {
    if (option.density < 0 || option.density > 10) return;
    block.insert(block.end(), {0x1B, 0x7E, 0x64, kDensity[option.density], 0x00});
}

void FYRasterData::set2plyMode(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x7E, 0x70, static_cast<unsigned char>(option.is_carbon ? 1 : 0), 0x00});
}

void FYRasterData::setFeed(Bytes& block) {
    if (spec.fyFeedModes == 0) return;
    int f = option.fy_feed - 1;
    if (option.fy_feed == 4 && !(spec.fyFeedModes & 0x08)) f = 1;
    block.insert(block.end(), {0x1B, 0x7E, 0x66, static_cast<unsigned char>(f & 0xFF)});
}

void FYRasterData::setDashLine(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x7E, 0x2D, static_cast<unsigned char>(option.is_dashLine ? 1 : 0)});
}

void FYRasterData::setSpped(Bytes& block) {
    if (option.speed >= 4) return;
    block.insert(block.end(), {0x1B, 0x7E, 0x65, 0x56, 0x01, option.speed});
}

void FYRasterData::setPrinterCase(Bytes& block) {
    unsigned char r;
    switch (option.roll_case_mode) {
    case 1:
        r = 0x00;
        break;
    case 2:
        r = 0x01;
        break;
    case 3:
        r = 0x02;
        break;
    default:
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return;
    }
    block.insert(block.end(), {0x1B, 0x7E, 0x65, 0x52, 0x01, r});
}

void FYRasterData::setPaper(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x7E, 0x68, paper.paperCodeLow, paper.paperCodeHigh});
}

void FYRasterData::setPaperWidth(Bytes& block) {
    const int w = (paper.printableWidth_dot + paper.widthAdjust_dot + 7) / 8;
    block.insert(block.end(), {0x1B, 0x7E, 0x77, paper.paperCodeLow, paper.paperCodeHigh,
                               static_cast<unsigned char>(w & 0xFF), static_cast<unsigned char>((w >> 8) & 0xFF)});
}

void FYRasterData::setPaperLength(Bytes& block, int height) {
    if (option.custom_feed < 0 || option.custom_feed > 65535 || paper.printableLength_dot < 200) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return;
    }
    const long n = option.fy_feed == 1 ? long(height) + option.custom_feed + topMargin
                                       : long(paper.formLength_dot) + option.custom_feed;
    // The command holds two bytes: a longer page sent wrapped round would
    // tell the printer a page of a few lines (or none).
    if (n < 0 || n > 65535) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return;
    }
    block.insert(block.end(),
                 {0x1B, 0x7E, 0x6C, static_cast<unsigned char>(n & 0xFF), static_cast<unsigned char>((n >> 8) & 0xFF)});
}

bool FYRasterData::convertBitmapToRaster(unsigned char* image, int width, int height, bool isLastPage) {
    if (usesMode9()) {
        Mode9 mode9(paper, option, spec, startPageCommand);
        return mode9.convertBitmapToMode9(image, width, height, rasterBufferSize, rasterBuffer, topMargin,
                                          leftMargin, paperOffset, isLastPage);
    }
    convertBitmapToTiff(image, width, height);
    return true;
}

bool FYRasterData::convertBitmapToTiff(const unsigned char* image, int width, int height) {
    const int lineBytes = (width + 7) / 8;
    Bytes out;
    makeRasterDataTiff(image, lineBytes, height, paper.printableLength_dot, out);
    setBuffer(std::move(out));
    return true;
}

int FYRasterData::makeRasterDataTiff(const unsigned char* image, int lineBytes, int lines, int pageLines,
                                     Bytes& out) {
    const size_t start = out.size();
    out.insert(out.end(), startPageCommand.begin(), startPageCommand.end());
    out.insert(out.end(), size_t(spec.invalidateLength), 0x00);
    linefeed(topMargin, out);
    const int count = std::min(lines, pageLines - topMargin);
    if (count > 0 && image != nullptr) {
        int pending = 0;
        for (int i = 0; i < count; ++i) {
            const unsigned char* line = image + size_t(i) * lineBytes;
            if (std::any_of(line, line + lineBytes, [](unsigned char v) { return v != 0; })) {
                if (pending > 0) linefeed(pending, out);
                make1RasterData(line, lineBytes, leftMargin, out);
                pending = 1;
            } else {
                ++pending;
            }
        }
        linefeed(pending, out);
    }
    out.insert(out.end(), {0x1B, 0x7E, 0x0C});
    return int(out.size() - start);
}

int FYRasterData::linefeed(int lines, Bytes& out) {
    const size_t start = out.size();
    while (lines >= 256) {
        out.insert(out.end(), {0x1B, 0x7E, 0x4A, 0xFF});
        lines -= 255;
    }
    if (lines == 1)
        out.insert(out.end(), {0x1B, 0x7E, 0x0A});
    else
        out.insert(out.end(), {0x1B, 0x7E, 0x4A, static_cast<unsigned char>(std::max(lines, 0))});
    return int(out.size() - start);
}

int FYRasterData::make1RasterData(const unsigned char* line, int lineBytes, int leftOffset, Bytes& out) {
    const size_t start = out.size();
    int zeros = 0;
    int pos = 0;
    while (pos < lineBytes) {
        if (line[pos] == 0) {
            ++pos;
            ++zeros;
            continue;
        }
        // Fewer than six leading blank bytes travel with the first stretch.
        if (zeros < 6) pos -= zeros;
        stripNullData(leftOffset + 8 * pos, out);
        int b = getBlock(line, pos, lineBytes);
        if (b <= 0) b = 1;
        out.insert(out.end(), {0x1B, 0x7E, 0x2A, static_cast<unsigned char>(b & 0xFF),
                               static_cast<unsigned char>((b >> 8) & 0xFF)});
        out.insert(out.end(), line + pos, line + pos + b);
        pos += b;
    }
    return int(out.size() - start);
}

bool FYRasterData::whiteRows(const unsigned char* row, int length) {
    for (int i = 0; i < length; ++i)
        if (row[i] != 0) return false;
    return true;
}
