// A .ngx package opened by a label document: the package, the document
// element, the pages with their sheets, cut lines and backgrounds, the
// database section and the objects, and the document saved again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    static const bool started = ngxcore::InitializeNgxCore(1033, u"Fuzz", u"", u"");
    if (!started) return 0;
    static std::unique_ptr<ngxcore::INgx> doc = ngxcore::CreateNgx(u"", 0);
    if (!doc) return 0;
    const std::string path = fuzz::WriteScratch("input.ngx", data, size);
    if (doc->loadNgx(path, ngxcore::INgx::SerializePlain)) {
        doc->GetLayoutPageName();
        doc->GetDatabaseMergeFieldStyles();
        doc->GetDatabaseCellWidths();
        doc->saveNgx(fuzz::ScratchFolder() + "/output.ngx");
    }
    return 0;
}
