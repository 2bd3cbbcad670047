#pragma once
// Refers to a document's sheet without owning it; valid while the document
// and its current page live.
#include "DGeometry.h"

#include <cstdint>

namespace ngxcore {
class ILayoutSheet;
}

class ILaySheetIOS {
public:
    void Initialize(ngxcore::ILayoutSheet* sheet) { pLaySheet = sheet; }
    ngxcore::ILayoutSheet* getSheet() const { return pLaySheet; }

    void getSheetRect(DRect& rect);
    void getSheetMinMax(DRect& smallest, DRect& largest);
    // Leaves both places untouched when the sheet has no printable area.
    bool getPrintableRect(DRect& printable, DRect& second);
    bool isAuto();
    bool isPortrait();
    // Sides 0 to 3; any other side answers 0 without asking the sheet.
    double getMargin(int64_t side);
    double getMarginMin(int64_t side);
    double getMarginMax(int64_t side);
    void setMonoColor(int64_t paper, int64_t ink);
    int64_t getDrawMonoPaperColor();
    int64_t getDrawMonoInkColor();
    void setPrinterResolution(const DSize& resolution);
    DSize getPrinterResolution();
    void copy(const ILaySheetIOS& other);

private:
    ngxcore::ILayoutSheet* pLaySheet = nullptr;
};
