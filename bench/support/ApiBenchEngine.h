#pragma once
// The engine as the API benchmarks use it: the printer descriptions of the
// resources folder, the system's fonts, and the English locale, started once
// per process. Benchmarks that use it define NUVEX_RESOURCES_DIR.
#include <string>
#include <typeinfo>

#include "NCWRasterImage.h"
#include "NgxCoreManager.h"
#include "PrinterTestState.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/RectObj.h"

namespace apibench {

inline void StartEngine() {
    // The rectangle's kind registers itself once its class is linked in.
    [[maybe_unused]] static const std::type_info* volatile linked = &typeid(ngxcore::CRectObj);
    static const bool started = [] {
        ngxcore::CLayoutSheet::m_bAutoInit = true;
        ngxcore::InstallSystemFontSource();
        NgxCoreManager::instance().initializeByLocaleID(1033, "Nuvex Bench");
        // Starting takes the descriptions beside the engine library, which a
        // benchmark program has not: the source tree's come after it, so a
        // new document has its printer, sheet and print image.
        printer_test::UsePrinterFolder(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle");
        return true;
    }();
    (void)started;
}

// Dark, opaque pixels of a print image.
inline long InkOf(const NCWRasterImage& image) {
    long ink = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);
            ink += (p >> 24) > 128 && (p & 0xFF) < 128;
        }
    return ink;
}

}  // namespace apibench
