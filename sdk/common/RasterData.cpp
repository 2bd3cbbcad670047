#include "common/RasterData.h"

#include <algorithm>
#include <memory>

#include "common/Util.h"

namespace {

using S = PrinterStatus;

constexpr int8_t kDieCutLabel = 0x0B;
constexpr int8_t kFLeTape = 0x13;

void put16(std::vector<unsigned char>& block, int value) {
    block.push_back(static_cast<unsigned char>(value & 0xFF));
    block.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// The fixed 128-byte media blocks of the DT rolls and labels.
struct MediaBlock {
    uint16_t id;
    unsigned char head[6];
    unsigned char b6, b7;
    uint16_t width, length;
    unsigned char b14_18;
    uint16_t code;
    const char* name;
    const char* inchName;
    unsigned char tail[3];
};

const MediaBlock kMediaBlocks[] = {
    {51, {0x01, 0x3F, 0x02, 0x5A, 0x00, 0x00}, 0x6A, 0x91, 1026, 0, 0x00, 465, "90mm", "3.5\"", {0, 0, 0}},
    {52, {0x01, 0x3F, 0x02, 0x66, 0x00, 0x00}, 0x6A, 0x4C, 1164, 0, 0x00, 466, "102mm", "4.0\"", {0, 0, 0}},
    {53, {0x01, 0x3F, 0x02, 0x66, 0x33, 0x00}, 0x6A, 0x4C, 1164, 526, 0x00, 467, "102mm x 51mm",
     "4.0\" x 2.0\"", {0x9B, 0x02, 0xD2}},
    {54, {0x01, 0x3F, 0x02, 0x66, 0x99, 0x00}, 0x6A, 0x4C, 1164, 1660, 0x24, 468, "102mm x 152mm",
     "4.0\" x 6.0\"", {0x54, 0x07, 0xF6}},
};

void putText(unsigned char* block, int at, const char* text) {
    for (int i = 0; text[i] != 0 && at + i < 128; ++i) block[at + i] = static_cast<unsigned char>(text[i]);
}

}  // namespace

RasterData::RasterData() = default;

RasterData::RasterData(RasterPrintOption& option_, PrinterSpec& spec_, Paper& paper_, PrinterStatus&)
    : paper(paper_), option(option_), spec(spec_), qualitySetting(option_, spec_, paper_) {}

RasterData::~RasterData() = default;

bool RasterData::sizeAcceptable(long width, long height, long bytesPerPixel) {
    // A page of a few metres at the widest head stays far below this; anything
    // larger is a caller's mistake rather than a label.
    constexpr long kMaxBytes = 1L << 30;
    return width > 0 && height > 0 && width <= 65535 && height <= 1'000'000 &&
           width * height <= kMaxBytes / bytesPerPixel;
}

void RasterData::setBuffer(Bytes&& data) {
    rasterBuffer = std::move(data);
    rasterBufferSize = int32_t(rasterBuffer.size());
}

void RasterData::setSwitchDynamicCommand(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x69, 0x61, 0x01});
}

void RasterData::createStartPageCommand(int, int, int pageCount) {
    startPageCommand.clear();
    setInitCommand(startPageCommand);
    if (shouldSetAdditionalMediaInfo(paper)) setAdditionalMediaInfoCommand(startPageCommand, paper);
    if (spec.changeStatusMode) setChangeStatusMode(startPageCommand, true);
    if (spec.copyCommandMode == 1 && pageCount == 1)
        createNextPageCommand(startPageCommand, PAGE_LAST, 1);
    else
        createNextPageCommand(startPageCommand, PAGE_FIRST, pageCount);
}

void RasterData::createOtherPageCommand(int, int, int pageCount) {
    if (pageCount == 1) return;
    otherPageCommand.clear();
    lastPageCommand.clear();
    if (spec.copyCommandMode == 1) {
        if (pageCount >= 3) createNextPageCommand(otherPageCommand, PAGE_OTHER, pageCount);
        createNextPageCommand(lastPageCommand, PAGE_LAST, pageCount);
    } else {
        createNextPageCommand(otherPageCommand, PAGE_OTHER, pageCount);
    }
}

void RasterData::createNextPageCommand(Bytes& block, PageMode mode, int pageCount) {
    if (spec.printInfoCommand) setPrintInformation(block, mode);
    if (spec.advancedModeMask != 0) setAdvancedMode(block);
    if (spec.variousModeMask != 0) {
        setVariousMode(block);
        if ((spec.variousModeMask & 0x01) && option.is_autocut) setAutoCutPage(block);
    }
    if (spec.densityCommand) setDensity(block);
    if (spec.copyCommandMode == 1) setCopyNumCommand(block, pageCount);
    if (spec.spaceCommand) setSpaceCommand(block);
    if (usesMode9() && !spec.commandProtocol.isMode9InitCommandUnavailable()) setInitCommandMode9(block);
    setCompressModeCommand(block);
}

void RasterData::setInitCommand(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x40});
}

bool RasterData::shouldSetAdditionalMediaInfo(const Paper& p) const {
    return (static_cast<uint8_t>(p.mediaType) & 0x80) != 0;
}

void RasterData::setAdditionalMediaInfoCommand(Bytes& block, const Paper& p) {
    block.insert(block.end(), {0x1B, 0x69, 0x55, 0x77});
    for (const MediaBlock& m : kMediaBlocks) {
        if (m.id != p.id) continue;
        unsigned char data[128] = {};
        for (int i = 0; i < 6; ++i) data[i] = m.head[i];
        data[6] = m.b6;
        data[7] = m.b7;
        data[9] = static_cast<unsigned char>(m.width & 0xFF);
        data[10] = static_cast<unsigned char>(m.width >> 8);
        data[11] = static_cast<unsigned char>(m.length & 0xFF);
        data[12] = static_cast<unsigned char>(m.length >> 8);
        data[13] = 0x0A;
        data[14] = data[18] = m.b14_18;
        data[22] = static_cast<unsigned char>(m.code & 0xFF);
        data[23] = static_cast<unsigned char>(m.code >> 8);
        putText(data, 78, m.name);
        putText(data, 94, m.inchName);
        for (int i = 0; i < 3; ++i) data[112 + i] = m.tail[i];
        block.insert(block.end(), data, data + 128);
        return;
    }
}

void RasterData::setChangeStatusMode(Bytes& block, bool on) {
    block.insert(block.end(), {0x1B, 0x69, 0x21, static_cast<unsigned char>(on ? 0x00 : 0x01)});
}

void RasterData::setPrintInformation(Bytes& block, PageMode mode) {
    unsigned char b[10] = {};
    if (spec.paperKinds == 8) {
        const bool dieCut = paper.length_mm != 0;
        if (!usesMode9()) {
            b[0] = dieCut ? 0x8E : 0x86;
            b[1] = dieCut ? 0x0B : 0x0A;
            b[2] = static_cast<unsigned char>(int(paper.width_mm));
            b[3] = static_cast<unsigned char>(int(paper.length_mm));
        }
    } else {
        const bool tape = paper.mediaType == 0x00 || paper.mediaType == 0x01;
        int first = (tape && !qualitySetting.isHighOrLowResolutionMode()) ? 0x04 : 0x06;
        first += (option.print_quality == 3 || paper.isTwoColor) ? 0x80 : 0xC0;
        b[0] = static_cast<unsigned char>(first);
        const int8_t type =
            qualitySetting.isHighOrLowResolutionMode() ? paper.resolutionModeMediaType : paper.mediaType;
        b[1] = static_cast<unsigned char>(static_cast<uint8_t>(type) & 0x7F);
        b[2] = paper.isTube ? static_cast<unsigned char>((paper.width_mm10 + 5) / 10) : paper.statusWidth_mm;
        b[3] = paper.statusLength_mm;
    }
    const auto lines =
        static_cast<uint32_t>(int64_t(float(rasterLineCount) * qualitySetting.magnificationOfRasterData()));
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>((lines >> (8 * i)) & 0xFF);
    b[8] = mode == PAGE_FIRST ? 0 : (mode == PAGE_LAST && spec.copyCommandMode == 1 ? 2 : 1);
    b[9] = qualitySetting.isEnergyUp() ? 1 : 0;
    block.insert(block.end(), {0x1B, 0x69, 0x7A});
    block.insert(block.end(), b, b + 10);
}

void RasterData::setAdvancedMode(Bytes& block) {
    const int mask = spec.advancedModeMask;
    const bool fle = paper.mediaType == kFLeTape;
    int x = 0;
    if ((mask & 0x01) && !fle && option.is_half) x = 0x04;
    if ((mask & 0x04) && !fle && option.is_endcut) x |= 0x08;
    if ((mask & 0x08) && !fle && option.is_specialtape) x = 0x10;
    if ((mask & 0x10) && (option.print_quality == 4 || option.print_quality == 5)) x |= 0x40;
    if ((mask & 0x40) && option.is_label_endcut) x |= 0x20;
    if ((mask & 0x80) && option.print_quality == 1) x |= 0x01;
    if (paper.isTwoColor) x |= 0x01;
    block.insert(block.end(), {0x1B, 0x69, 0x4B, static_cast<unsigned char>(x)});
}

void RasterData::setVariousMode(Bytes& block) {
    const int mask = spec.variousModeMask;
    int x = 0;
    if ((mask & 0x01) && option.is_autocut) x = 0x40;
    if ((mask & 0x04) && option.is_peel) x |= 0x10;
    if ((mask & 0x02) && option.is_mirror) x |= 0x80;
    if ((mask & 0x10) && option.is_cutmark) x |= 0x40;
    block.insert(block.end(), {0x1B, 0x69, 0x4D, static_cast<unsigned char>(x)});
}

// The printer keeps the cut cycle in one byte: a longer cycle is held at the
// longest it can count rather than wrapped to a short one (300 would cut every
// 44 labels), and a cycle of 0 labels means cutting after every label.
void RasterData::setAutoCutPage(Bytes& block) {
    const unsigned char every = static_cast<unsigned char>(std::clamp<int>(option.auto_cut_page, 1, 0xFF));
    block.insert(block.end(), {0x1B, 0x69, 0x41, every});
}

void RasterData::setDensity(Bytes& block) {
    if (option.density < -5 || option.density > 5) return;
    block.insert(block.end(),
                 {0x1B, 0x69, 0x58, 0x65, 0x32, 0x01, 0x00, static_cast<unsigned char>(option.density + 0x80)});
}

void RasterData::setCopyNumCommand(Bytes& block, int pages) {
    block.insert(block.end(), {0x1B, 0x69, 0x6B, 0x63});
    put16(block, pages);
}

void RasterData::setSpaceCommand(Bytes& block) {
    const int base = paper.topMargin_dot;
    const bool dieCut = paper.mediaType == kDieCutLabel;
    long m = dieCut ? 0 : base;
    if (option.label_margin > 0) m = option.label_margin;
    if ((m < base && !dieCut) || m > 65535) m = base;
    // The field is 16 bits wide in the dots the printer feeds, so the limit
    // holds for the margin as the quality mode scales it: a wide margin in
    // high resolution would otherwise wrap to a short one.
    const float factor = qualitySetting.magnificationOfSpace();
    if (float(m) * factor > 65535.0f) m = base;
    const int value = option.is_zero_space ? 0 : std::min(int(float(m) * factor), 65535);
    block.insert(block.end(), {0x1B, 0x69, 0x64});
    block.push_back(static_cast<unsigned char>(value % 256));
    block.push_back(static_cast<unsigned char>((value / 256) & 0xFF));
}

void RasterData::setInitCommandMode9(Bytes& block) {
    block.insert(block.end(), {0x1B, 0x5E, 0x40});
}

void RasterData::setCompressModeCommand(Bytes& block) {
    unsigned char x;
    if (usesMode9() && spec.commandProtocol.isMode9AvailableInCompressCommand())
        x = 0x06;
    else if (option.raw_mode)
        x = spec.compressType == 0 ? 0x00 : (spec.compressType == 1 ? (usesMode9() ? 0x02 : 0x00) : 0x02);
    else
        x = spec.compressType == 0 ? 0x00 : 0x02;
    block.insert(block.end(), {0x4D, x});
}

void RasterData::setAdditionalBinMediaInfo(Bytes& block) {
    unsigned char* raw = nullptr;
    int size = 0;
    if (option.custompaper_path.empty() || !Util::readFile(option.custompaper_path, raw, size)) {
        PrinterStatus::error_code_ = ERROR_CUSTOM_PAPER;
        return;
    }
    const std::unique_ptr<unsigned char[]> file(raw);
    if (size > 0) block.insert(block.end(), file.get(), file.get() + size);
}

bool RasterData::isRotate180() const {
    return (spec.variousModeMask & 0x08) != 0 && option.is_rotate180;
}
