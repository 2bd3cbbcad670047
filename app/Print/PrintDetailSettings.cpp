/*
 * Picks the quality a new settings record starts with from the stored printer's series, and
 * supplies the qualities and names for each series. The functions share no state but depend on
 * each other's choices: for NX and HV the quality init() picks is the first in valueList(), and
 * localizedName() has a name for each quality listed.
 */
#include "Print/PrintDetailSettings.h"

#include "AppPreferences.h"

#include <QCoreApplication>

std::shared_ptr<PrintDetailSettings> PrintDetailSettings::init() {
    auto settings = std::make_shared<PrintDetailSettings>();
    std::optional<NCWPrinter> printer = AppPreferences::Printer::printer();
    // With no stored printer the test stops before the optional is read, and double speed is
    // chosen.
    settings->quality = printer && printer->printerType() == NCWPrinterType::NX
                            ? ZDElementPrintQualityNumberNormalResolutionNormalSpeed
                            : ZDElementPrintQualityNumberNormalResolutionDoubleSpeed;
    return settings;
}

namespace PrintQualityList {

std::vector<ZDElementPrintQualityNumber> valueList(NCWPrinterType type) {
    switch (type.value()) {
    case NCWPrinterType::NX:
        return {ZDElementPrintQualityNumberNormalResolutionNormalSpeed,
                ZDElementPrintQualityNumberHighResolutionUsingHRImageLowSpeed};
    case NCWPrinterType::HV:
        return {ZDElementPrintQualityNumberNormalResolutionDoubleSpeed,
                ZDElementPrintQualityNumberNormalResolutionNormalSpeed};
    // XU gets an empty list, although init() still gives it double speed.
    case NCWPrinterType::XU:
        break;
    }
    return {};
}

QString localizedName(ZDElementPrintQualityNumber quality, NCWPrinterType type) {
    const char* key = nullptr;
    if (type == NCWPrinterType::NX) {
        if (quality == ZDElementPrintQualityNumberNormalResolutionNormalSpeed) key = "Standard Print";
        if (quality == ZDElementPrintQualityNumberHighResolutionUsingHRImageLowSpeed) key = "High resolution";
    } else if (type == NCWPrinterType::HV) {
        // The same quality is "Standard Print" on NX, so a name can't be looked up without the
        // series.
        if (quality == ZDElementPrintQualityNumberNormalResolutionNormalSpeed) key = "Give priority to print quality";
        if (quality == ZDElementPrintQualityNumberNormalResolutionDoubleSpeed) key = "Give priority to print speed";
    }
    return key ? QCoreApplication::translate("Localizable", key) : QString();
}

}  // namespace PrintQualityList
