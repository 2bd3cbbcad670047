#pragma once
// The advanced print options: the two option types the settings store keeps,
// the record the print settings sheet edits, and the print qualities each
// printer series offers.
#include "NCWPrinterType.h"
#include "RawEnum.h"
#include "SDKInterface/ZDElement.h"

#include <QString>

#include <memory>
#include <vector>

namespace PrintDetail {

enum class HalfTone : int64_t { LogoText = 0, TextGraphics = 1, General = 2 };
inline std::optional<HalfTone> halfTone(int64_t rawValue) {
    return rawEnumCase(rawValue, HalfTone::LogoText, HalfTone::General);
}

enum class StartPrinting : int64_t { AfterRacievingData = 0, AfterOnePage = 1 };
inline std::optional<StartPrinting> startPrinting(int64_t rawValue) {
    return rawEnumCase(rawValue, StartPrinting::AfterRacievingData, StartPrinting::AfterOnePage);
}

}  // namespace PrintDetail

// Shared by the print settings sheet (the one owner) and its advanced panel.
class PrintDetailSettings {
public:
    // The quality defaults by the stored printer's series: the tape printers
    // print at normal speed, every other series (or none) at double speed.
    static std::shared_ptr<PrintDetailSettings> init();

    ZDElementPrintQualityNumber quality = ZDElementPrintQualityNumberNormalResolutionDoubleSpeed;
    PrintDetail::StartPrinting startPrinting = PrintDetail::StartPrinting::AfterRacievingData;
    PrintDetail::HalfTone halfTone = PrintDetail::HalfTone::General;
    float brightness = 0.0f;
    float contrast = 1.0f;
    bool trimTapeAfterData = false;
    bool isBiDirection = true;
};

// The print qualities a series offers, in display order, and their names.
namespace PrintQualityList {
std::vector<ZDElementPrintQualityNumber> valueList(NCWPrinterType type);
// Empty for a quality the series does not name.
QString localizedName(ZDElementPrintQualityNumber quality, NCWPrinterType type);
}  // namespace PrintQualityList
