#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/CommandProtocol.h"

enum PrinterSeries : int32_t {
    SERIES_NONE = 0,
    SERIES_FY = 1,
    SERIES_MZ = 2,
    SERIES_JW = 3,
    SERIES_GK = 4,
    SERIES_HV = 5,
    SERIES_NX = 6,
};

// The interfaces of a session; the bit values are also the interface mask of the
// model blocks.
enum Port : int32_t {
    PORT_USB = 1,
    PORT_BLUETOOTH = 2,
    PORT_NET = 4,
    PORT_NETWORK = PORT_NET,  // the configuration layer's name of the same port
    PORT_BLE = 8,
};

enum PSSupportFunc : uint16_t {
    SUPPORT_BASIC = 0x01,
    SUPPORT_TEMPLATE_PRINT = 0x02,
    SUPPORT_TEMPLATE_TRANSFER = 0x04,
    SUPPORT_TEMPLATE_MANAGE = 0x08,
    SUPPORT_PRINTER_SETTING = 0x10,
    SUPPORT_FIRMWARE = 0x20,
};

enum PSBatteryMode : int32_t {
    BATTERY_NONE = 0,
    BATTERY_FY_COMMAND = 1,
    BATTERY_GK415_COMMAND = 2,
    BATTERY_GK620_COMMAND = 4,
    BATTERY_FROM_STATUS = 8,
};

// A power setting value: bits 0..3 the supported items, bits 4..7 the kind of
// power-off time table.
enum PSPowerSetting : uint32_t {
    POWER_SETTING_ITEMS = 0x0F,
    POWER_OFF_TIME_TYPE = 0xF0,
};

// True when both carry the same power-off time table and share a supported item.
bool isPowerOffTimeTypeEqualTo(uint32_t value, uint32_t setting);

// The fixed description of one printer model, filled by PrinterSpecBuilder.
struct PrinterSpec {
    PrinterSeries series = SERIES_NONE;
    std::vector<Port> ports;
    uint16_t headWidth_dot = 0;
    uint16_t dpiX = 0;
    uint16_t dpiY = 0;
    std::string modelName;
    uint16_t usbProductId = 0;
    uint8_t statusModelCode = 0;
    uint8_t statusSeriesCode = 0;
    bool bidirectional = true;
    PSBatteryMode batteryMode = BATTERY_NONE;
    bool additionMedia = true;
    bool grayGamma = true;
    uint16_t invalidateLength = 0;
    int32_t rasterLineType = 1;
    bool statusMediaInfo = false;
    bool waitsForPaper = false;
    bool spareFlag = false;
    bool ignoreErrorAfterLastPage = false;
    uint16_t minLength_mm10 = 0;
    uint8_t lengthMargin_mm10 = 0;
    int32_t variousModeMask = 0;
    int32_t advancedModeMask = 0;
    int32_t fyFeedModes = 0;
    bool fyPrinterCase = false;
    bool fySpeed = false;
    bool mode9 = false;
    int32_t mode9MaxLineBytes = 0;
    bool mode9Flip = false;
    int32_t pageEndType = 2;
    std::map<Port, uint16_t> supportFunctions;
    std::map<Port, uint32_t> netSettings;
    std::map<Port, uint32_t> bluetoothSettings;
    std::map<Port, uint32_t> powerSettings;
    std::map<Port, uint32_t> printerSettings;
    int32_t paperKinds = 0;
    bool usesPaperOffset = false;
    bool spaceCommand = false;
    bool printInfoCommand = false;
    bool densityCommand = false;
    int32_t colorType = 255;
    int32_t labelColorIndex = 0;
    int32_t inkColorIndex = 0;
    bool checkFirmVersion = false;
    uint8_t firmVersionKind = 0;
    std::string minFirmVersion;
    bool templateTransferMode = false;
    bool firmTransferMode = false;
    uint16_t templateMaxObjectIndex = 0;
    bool transferStatusWait = false;
    int32_t firmVersionQuery = 1;
    bool serialNumberCommand = false;
    bool mediaVersionCommand = false;
    bool bootModeCommand = false;
    int32_t tubeInkColorIndex = 0;
    bool tube = false;
    uint16_t tubeHeadWidth_dot = 0;
    bool resolutionModes = false;
    int32_t copyCommandMode = 0;
    int32_t compressType = 2;
    bool changeStatusMode = false;
    qorm::CommandProtocol commandProtocol;

    // The shortest printable length in dots: the minimum length less both end
    // margins, at the model's resolution; 0 for a model without a minimum.
    int minPrintableAreaLength_dot() const;

    bool operator==(const PrinterSpec&) const = default;
};
