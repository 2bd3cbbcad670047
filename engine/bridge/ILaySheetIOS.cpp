#include "ILaySheetIOS.h"

#include "BridgeConversions.h"
#include "printer/sheet/LaySheet.h"

using namespace bridge;

void ILaySheetIOS::getSheetRect(DRect& rect) {
    if (!pLaySheet) return;
    ngxcore::tagRECT r{};
    pLaySheet->GetSheetRect(r);
    rect = CPPRectToCGRect(r);
}

void ILaySheetIOS::getSheetMinMax(DRect& smallest, DRect& largest) {
    if (!pLaySheet) return;
    ngxcore::tagRECT lo{}, hi{};
    pLaySheet->GetMinMaxSheetRect(&lo, &hi);
    smallest = CPPRectToCGRect(lo);
    largest = CPPRectToCGRect(hi);
}

bool ILaySheetIOS::getPrintableRect(DRect& printable, DRect& second) {
    if (!pLaySheet) return false;
    ngxcore::tagRECT r{};
    if (!pLaySheet->GetPrintableRect(r, ngxcore::tagRECT{})) return false;
    printable = CPPRectToCGRect(r);
    second = DRect();
    return true;
}

bool ILaySheetIOS::isAuto() { return pLaySheet && pLaySheet->IsAuto(); }

bool ILaySheetIOS::isPortrait() { return pLaySheet && pLaySheet->IsPortrait(); }

double ILaySheetIOS::getMargin(int64_t side) {
    if (!pLaySheet || side < 0 || side > 3) return 0;
    return pLaySheet->GetMargin(static_cast<ngxcore::ILayoutSheet::Margin>(side));
}

double ILaySheetIOS::getMarginMin(int64_t side) {
    if (!pLaySheet || side < 0 || side > 3) return 0;
    return pLaySheet->GetMarginMin(static_cast<int>(side));
}

double ILaySheetIOS::getMarginMax(int64_t side) {
    if (!pLaySheet || side < 0 || side > 3) return 0;
    return pLaySheet->GetMarginMax(static_cast<int>(side));
}

void ILaySheetIOS::setMonoColor(int64_t paper, int64_t ink) {
    if (pLaySheet) pLaySheet->SetMonoColor(static_cast<uint32_t>(paper), static_cast<uint32_t>(ink), false);
}

int64_t ILaySheetIOS::getDrawMonoPaperColor() { return pLaySheet ? pLaySheet->GetDrawMonoPaperColor() : 0; }

int64_t ILaySheetIOS::getDrawMonoInkColor() { return pLaySheet ? pLaySheet->GetDrawMonoInkColor() : 0; }

void ILaySheetIOS::setPrinterResolution(const DSize& resolution) {
    if (pLaySheet) pLaySheet->SetPrinterResolution(CGSizeToCPPSize(resolution));
}

DSize ILaySheetIOS::getPrinterResolution() {
    if (!pLaySheet) return {720, 720};
    return CPPSizeToCGSize(pLaySheet->GetPrinterResolution());
}

void ILaySheetIOS::copy(const ILaySheetIOS& other) {
    if (pLaySheet && other.pLaySheet) pLaySheet->Copy(other.pLaySheet);
}
