#include "common/PrinterSpecBuilder.h"

#include "common/PrinterSpecBlocks.h"

namespace {

enum Tag : unsigned char {
    TAG_BASE = 1,
    TAG_VARIOUS_MODE = 2,
    TAG_ADVANCED_MODE = 3,
    TAG_ADDITION_MEDIA = 4,
    TAG_FY_FEED = 5,
    TAG_MODE9 = 6,
    TAG_SUPPORT_FUNCTIONS = 7,
    TAG_BLUETOOTH_SETTINGS = 8,
    TAG_NET_SETTINGS = 9,
    TAG_POWER_SETTINGS = 10,
    TAG_PRINTER_SETTINGS = 11,
    TAG_PAPER_KIND = 12,
    TAG_SPACE_COMMAND = 13,
    TAG_PRINTER_INFO = 14,
    TAG_DENSITY = 15,
    TAG_COLOR_INFO = 16,
    TAG_TEMPLATE_INFO = 17,
    TAG_TUBE_INFO = 18,
    TAG_FIRM_UPDATE_INFO = 19,
    TAG_COMPRESS = 20,
    TAG_CHANGE_STATUS_MODE = 21,
    TAG_COMMAND_PROTOCOL = 22,
};

constexpr int kBaseInfoLength = 45;

uint16_t be16(const unsigned char* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// True when a section of `size` bytes tagged `tag` starts at `position` and fits.
bool sectionFits(const unsigned char* block, int length, int position, unsigned char tag, int size) {
    return position >= 0 && position < length && block[position] == tag && size <= length - position;
}

// Flags marked "= 1" in the block format are set only by the value 1.
void setWhenOne(bool& flag, unsigned char value) {
    if (value == 1) flag = true;
}

template <typename Value>
int parseMap(const unsigned char* block, int length, int position, unsigned char tag, int valueBytes,
             std::map<Port, Value>& map) {
    if (!sectionFits(block, length, position, tag, 2)) return length;
    const int count = block[position + 1];
    const int size = 2 + count * (1 + valueBytes);
    if (size > length - position) return length;
    const unsigned char* entry = block + position + 2;
    for (int i = 0; i < count; ++i, entry += 1 + valueBytes) {
        const Value value = valueBytes == 2 ? Value(be16(entry + 1)) : Value(be32(entry + 1));
        map.emplace(Port(entry[0]), value);
    }
    return size;
}

}  // namespace

void PrinterSpecBuilder::getPrinterSpec(PrinterSpec& spec, Model model) {
    const unsigned char* block = nullptr;
    int length = 0;
    if (!builtInSpecBlock(int(model), block, length)) return;
    parsePrinterSpec(block, length, spec);
}

void PrinterSpecBuilder::parsePrinterSpec(const unsigned char* block, int length, PrinterSpec& spec) {
    int position = 0;
    while (block && position < length) {
        int used = 0;
        switch (block[position]) {
            case TAG_BASE:
                used = parseBaseInfo(block, length, spec, position);
                break;
            case TAG_VARIOUS_MODE:
                used = parseVariousMode(block, length, spec, position);
                break;
            case TAG_ADVANCED_MODE:
                used = parseAdvancedMode(block, length, spec, position);
                break;
            case TAG_ADDITION_MEDIA:
                used = parseAdditionMedia(block, length, spec, position);
                break;
            case TAG_FY_FEED:
                used = parseFYFeed(block, length, spec, position);
                break;
            case TAG_MODE9:
                used = parseMode9(block, length, spec, position);
                break;
            case TAG_SUPPORT_FUNCTIONS:
                used = parseSupportFun(block, length, spec, position);
                break;
            case TAG_BLUETOOTH_SETTINGS:
                used = parseBluetoothSetting(block, length, spec, position);
                break;
            case TAG_NET_SETTINGS:
                used = parseNetSetting(block, length, spec, position);
                break;
            case TAG_POWER_SETTINGS:
                used = parsePowerSetting(block, length, spec, position);
                break;
            case TAG_PRINTER_SETTINGS:
                used = parsePrinterSetting(block, length, spec, position);
                break;
            case TAG_PAPER_KIND:
                used = parsePaperKind(block, length, spec, position);
                break;
            case TAG_SPACE_COMMAND:
                used = parseSpaceCommand(block, length, spec, position);
                break;
            case TAG_PRINTER_INFO:
                used = parsePrinterInfo(block, length, spec, position);
                break;
            case TAG_DENSITY:
                used = parseDensity(block, length, spec, position);
                break;
            case TAG_COLOR_INFO:
                used = parseColorInfo(block, length, spec, position);
                break;
            case TAG_TEMPLATE_INFO:
                used = parseTemplateInfo(block, length, spec, position);
                break;
            case TAG_TUBE_INFO:
                used = parseTubeInfo(block, length, spec, position);
                break;
            case TAG_FIRM_UPDATE_INFO:
                used = parseFirmUpdateInfo(block, length, spec, position);
                break;
            case TAG_COMPRESS:
                used = parseCompress(block, length, spec, position);
                break;
            case TAG_CHANGE_STATUS_MODE:
                used = parseChangeStatusMode(block, length, spec, position);
                break;
            case TAG_COMMAND_PROTOCOL:
                used = parseCommandProtocol(block, length, spec, position);
                break;
            default:
                used = length;
                break;
        }
        // A malformed section answers `length`, which always carries the walk past the end.
        position += used;
    }
    duplicateBluetoothSpecToBLE(spec);
}

void PrinterSpecBuilder::duplicateBluetoothSpecToBLE(PrinterSpec& spec) {
    bool bluetooth = false;
    bool ble = false;
    for (Port p : spec.ports) {
        bluetooth = bluetooth || p == PORT_BLUETOOTH;
        ble = ble || p == PORT_BLE;
    }
    if (!bluetooth || !ble) return;
    auto copy = [](auto& map) {
        auto it = map.find(PORT_BLUETOOTH);
        if (it != map.end()) map[PORT_BLE] = it->second;
    };
    copy(spec.supportFunctions);
    copy(spec.netSettings);
    copy(spec.bluetoothSettings);
    copy(spec.powerSettings);
    copy(spec.printerSettings);
}

int PrinterSpecBuilder::parseBaseInfo(const unsigned char* block, int length, PrinterSpec& spec,
                                      int position) {
    // Checked like every other section, so a block shorter than its base section
    // is refused instead of read past its end.
    if (!sectionFits(block, length, position, TAG_BASE, kBaseInfoLength)) return length;
    const unsigned char* b = block + position;
    spec.series = PrinterSeries(b[1]);
    for (Port p : {PORT_USB, PORT_BLUETOOTH, PORT_NET, PORT_BLE}) {
        if (b[2] & p) spec.ports.push_back(p);
    }
    spec.headWidth_dot = be16(b + 3);
    spec.dpiX = be16(b + 5);
    spec.dpiY = be16(b + 7);
    int nameLength = 0;
    while (nameLength < 16 && b[10 + nameLength] != 0) ++nameLength;
    spec.modelName.assign(reinterpret_cast<const char*>(b + 10), size_t(nameLength));
    spec.usbProductId = be16(b + 26);
    spec.statusSeriesCode = b[28];
    spec.statusModelCode = b[29];
    spec.bidirectional = b[30] != 0;
    spec.batteryMode = PSBatteryMode(b[31]);
    spec.additionMedia = b[32] != 0;
    spec.grayGamma = b[33] != 0;
    spec.invalidateLength = be16(b + 34);
    spec.rasterLineType = b[36];
    spec.statusMediaInfo = b[37] != 0;
    spec.waitsForPaper = b[38] != 0;
    spec.spareFlag = b[39] != 0;
    spec.pageEndType = b[40];
    spec.ignoreErrorAfterLastPage = b[41] != 0;
    spec.minLength_mm10 = be16(b + 42);
    spec.lengthMargin_mm10 = b[44];
    return kBaseInfoLength;
}

int PrinterSpecBuilder::parseVariousMode(const unsigned char* block, int length, PrinterSpec& spec,
                                         int position) {
    if (!sectionFits(block, length, position, TAG_VARIOUS_MODE, 3)) return length;
    spec.variousModeMask = be16(block + position + 1);
    return 3;
}

int PrinterSpecBuilder::parseAdvancedMode(const unsigned char* block, int length, PrinterSpec& spec,
                                          int position) {
    if (!sectionFits(block, length, position, TAG_ADVANCED_MODE, 3)) return length;
    spec.advancedModeMask = be16(block + position + 1);
    return 3;
}

int PrinterSpecBuilder::parseAdditionMedia(const unsigned char* block, int length, PrinterSpec& spec,
                                           int position) {
    if (!sectionFits(block, length, position, TAG_ADDITION_MEDIA, 2)) return length;
    spec.additionMedia = block[position + 1] != 0;
    return 2;
}

int PrinterSpecBuilder::parseFYFeed(const unsigned char* block, int length, PrinterSpec& spec, int position) {
    if (!sectionFits(block, length, position, TAG_FY_FEED, 4)) return length;
    spec.fyFeedModes = block[position + 1] & 0x0F;
    spec.fyPrinterCase = block[position + 2] != 0;
    spec.fySpeed = block[position + 3] != 0;
    return 4;
}

int PrinterSpecBuilder::parseMode9(const unsigned char* block, int length, PrinterSpec& spec, int position) {
    if (!sectionFits(block, length, position, TAG_MODE9, 5)) return length;
    spec.mode9 = block[position + 1] != 0;
    spec.mode9MaxLineBytes = be16(block + position + 2);
    spec.mode9Flip = block[position + 4] != 0;
    return 5;
}

int PrinterSpecBuilder::parseSupportFun(const unsigned char* block, int length, PrinterSpec& spec,
                                        int position) {
    return parseMap(block, length, position, TAG_SUPPORT_FUNCTIONS, 2, spec.supportFunctions);
}

int PrinterSpecBuilder::parseBluetoothSetting(const unsigned char* block, int length, PrinterSpec& spec,
                                              int position) {
    return parseMap(block, length, position, TAG_BLUETOOTH_SETTINGS, 4, spec.bluetoothSettings);
}

int PrinterSpecBuilder::parseNetSetting(const unsigned char* block, int length, PrinterSpec& spec,
                                        int position) {
    return parseMap(block, length, position, TAG_NET_SETTINGS, 4, spec.netSettings);
}

int PrinterSpecBuilder::parsePowerSetting(const unsigned char* block, int length, PrinterSpec& spec,
                                          int position) {
    return parseMap(block, length, position, TAG_POWER_SETTINGS, 4, spec.powerSettings);
}

int PrinterSpecBuilder::parsePrinterSetting(const unsigned char* block, int length, PrinterSpec& spec,
                                            int position) {
    return parseMap(block, length, position, TAG_PRINTER_SETTINGS, 4, spec.printerSettings);
}

int PrinterSpecBuilder::parsePaperKind(const unsigned char* block, int length, PrinterSpec& spec,
                                       int position) {
    if (!sectionFits(block, length, position, TAG_PAPER_KIND, 4)) return length;
    spec.paperKinds = be16(block + position + 1);
    spec.usesPaperOffset = block[position + 3] != 0;
    return 4;
}

int PrinterSpecBuilder::parseSpaceCommand(const unsigned char* block, int length, PrinterSpec& spec,
                                          int position) {
    if (!sectionFits(block, length, position, TAG_SPACE_COMMAND, 2)) return length;
    spec.spaceCommand = block[position + 1] != 0;
    return 2;
}

int PrinterSpecBuilder::parsePrinterInfo(const unsigned char* block, int length, PrinterSpec& spec,
                                         int position) {
    if (!sectionFits(block, length, position, TAG_PRINTER_INFO, 4)) return length;
    spec.printInfoCommand = block[position + 1] != 0;
    spec.resolutionModes = block[position + 2] != 0;
    spec.copyCommandMode = block[position + 3];
    return 4;
}

int PrinterSpecBuilder::parseDensity(const unsigned char* block, int length, PrinterSpec& spec,
                                     int position) {
    if (!sectionFits(block, length, position, TAG_DENSITY, 2)) return length;
    spec.densityCommand = block[position + 1] != 0;
    return 2;
}

int PrinterSpecBuilder::parseColorInfo(const unsigned char* block, int length, PrinterSpec& spec,
                                       int position) {
    if (!sectionFits(block, length, position, TAG_COLOR_INFO, 4)) return length;
    spec.colorType = block[position + 1];
    spec.labelColorIndex = block[position + 2];
    spec.inkColorIndex = block[position + 3];
    return 4;
}

int PrinterSpecBuilder::parseTemplateInfo(const unsigned char* block, int length, PrinterSpec& spec,
                                          int position) {
    if (!sectionFits(block, length, position, TAG_TEMPLATE_INFO, 10)) return length;
    const unsigned char* b = block + position;
    setWhenOne(spec.checkFirmVersion, b[1]);
    spec.firmVersionKind = b[2];
    int versionLength = 0;
    while (versionLength < 4 && b[3 + versionLength] != 0) ++versionLength;
    spec.minFirmVersion.assign(reinterpret_cast<const char*>(b + 3), size_t(versionLength));
    setWhenOne(spec.templateTransferMode, b[7]);
    spec.templateMaxObjectIndex = be16(b + 8);
    return 10;
}

int PrinterSpecBuilder::parseTubeInfo(const unsigned char* block, int length, PrinterSpec& spec,
                                      int position) {
    if (!sectionFits(block, length, position, TAG_TUBE_INFO, 5)) return length;
    setWhenOne(spec.tube, block[position + 1]);
    spec.tubeInkColorIndex = block[position + 2];
    spec.tubeHeadWidth_dot = be16(block + position + 3);
    return 5;
}

int PrinterSpecBuilder::parseFirmUpdateInfo(const unsigned char* block, int length, PrinterSpec& spec,
                                            int position) {
    if (!sectionFits(block, length, position, TAG_FIRM_UPDATE_INFO, 7)) return length;
    const unsigned char* b = block + position;
    setWhenOne(spec.transferStatusWait, b[1]);
    spec.firmVersionQuery = b[2];
    setWhenOne(spec.firmTransferMode, b[3]);
    setWhenOne(spec.serialNumberCommand, b[4]);
    setWhenOne(spec.mediaVersionCommand, b[5]);
    setWhenOne(spec.bootModeCommand, b[6]);
    return 7;
}

int PrinterSpecBuilder::parseCompress(const unsigned char* block, int length, PrinterSpec& spec,
                                      int position) {
    if (!sectionFits(block, length, position, TAG_COMPRESS, 2)) return length;
    spec.compressType = block[position + 1];
    return 2;
}

int PrinterSpecBuilder::parseChangeStatusMode(const unsigned char* block, int length, PrinterSpec& spec,
                                              int position) {
    if (!sectionFits(block, length, position, TAG_CHANGE_STATUS_MODE, 2)) return length;
    spec.changeStatusMode = block[position + 1] == 1;
    return 2;
}

int PrinterSpecBuilder::parseCommandProtocol(const unsigned char* block, int length, PrinterSpec& spec,
                                             int position) {
    if (!sectionFits(block, length, position, TAG_COMMAND_PROTOCOL, 2)) return length;
    const int version = block[position + 1];
    // A number outside the three known versions is a malformed section, not a
    // reason to stop the process.
    if (!qorm::CommandProtocol::isKnownVersion(version)) return length;
    spec.commandProtocol = qorm::CommandProtocol(qorm::CommandProtocol::versionForInt(version));
    return 2;
}
