#pragma once
// A started engine with the shipped printers and a document on one of them
// whose sheet is set to a portrait size of its own, for benchmarks that
// print a full label. Header only: the benchmark links the engine areas.
#include <memory>
#include <string>

#include "PrinterTestState.h"
#include "base/CRect.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxSystemFontsFC.h"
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

}  // namespace nuvexbench
