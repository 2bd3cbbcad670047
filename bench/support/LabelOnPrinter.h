#pragma once
// A started engine with the shipped printers and a document on one of them
// whose sheet is set to a portrait size of its own, for benchmarks that
// print a full label. Header only: the benchmark links the engine areas.
#include <cairo.h>

#include <memory>
#include <string>

#include "PrinterTestState.h"
#include "base/CRect.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"

namespace nuvexbench {

// Null when the printer cannot be opened; printable is the sheet's
// printable area.
inline std::unique_ptr<ngxcore::Ngx> OpenLabel(const std::string& printerFolder, const char16_t* printer,
                                               ngxcore::tagSIZE sheet, ngxcore::CRect& printable) {
    using namespace ngxcore;
    UninitializeNgxCore();
    InitializeNgxCore(1033, u"Nuvex Bench", u"", u"");
    printer_test::UsePrinterFolder(printerFolder);
    CLayoutSheet::m_bAutoInit = true;
    InstallSystemFontSource();
    std::unique_ptr<Ngx> doc(dynamic_cast<Ngx*>(CreateNgx(printer, 0).release()));
    if (!doc) return doc;
    CLayoutSheet* s = doc->GetLayoutSheet();
    s->m_bAuto = false;
    s->m_bPortrait = true;
    s->m_sizeSheet = sheet;
    doc->ClearSheetRectCache();
    tagRECT pr{};
    doc->GetSheetRect(nullptr, &pr, true);
    printable = CRect(pr);
    return doc;
}

// What the document's print image will be: its size, the printer's dots per
// inch and the pixel format the engine draws it in, for a peer drawing the
// same page.
struct PrintImageShape {
    ngxcore::tagSIZE size{};
    cairo_format_t format = CAIRO_FORMAT_RGB24;
    int dpi = 0;
};

inline PrintImageShape ShapeOfPrintImage(ngxcore::Ngx& doc) {
    using namespace ngxcore;
    PrintImageShape shape;
    doc.getPrintingBitmapSize(shape.size);
    shape.dpi = int(doc.GetLayoutSheet()->GetNxPrinter()->GetCurRes().cx);
    if (cairo_surface_t* once = doc.getPrintingImage(PrintingImageRegion(0))) {
        shape.format = cairo_image_surface_get_format(once);
        cairo_surface_destroy(once);
    }
    return shape;
}

}  // namespace nuvexbench
