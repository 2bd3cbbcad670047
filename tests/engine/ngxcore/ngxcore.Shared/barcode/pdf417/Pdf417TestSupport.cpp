/*
 * Drives the PDF417 encoder for the tests and turns each returned array into a Symbol. Plain only
 * points at the caller's string, which must outlive the encoding; EncodeAll works on its own copy
 * of the parameters.
 */
#include "Pdf417TestSupport.h"

#include "BarcodeTestImage.h"

namespace pdftest {

Pdf417Param Plain(const std::string& data) {
    Pdf417Param p;
    p.eccLevel = 2;
    p.data = data.data();
    p.length = static_cast<int64_t>(data.size());
    return p;
}

EncodeRun EncodeAll(Pdf417Param param) {
    EncodeRun run;
    if (!PDF417Initialize(&param)) {
        run.errorCode = -1;
        return run;
    }
    for (int guard = 0; guard < 1000; ++guard) {
        int16_t* out = PDF417Encode(&param);
        if (!out) {
            run.errorCode = param.errorCode;
            break;
        }
        Symbol s;
        // The array holds the element count, the width and then the rows end to end, so row r
        // starts at 2 + r * elements.
        s.elements = out[0];
        s.width = out[1];
        for (int r = 0; r < param.outRows; ++r)
            s.rows.emplace_back(out + 2 + r * s.elements, out + 2 + (r + 1) * s.elements);
        std::free(out);
        run.symbols.push_back(std::move(s));
        if (param.symbolIndex >= param.symbolCount) break;
    }
    PDF417Terminate(&param);
    run.param = param;
    return run;
}

std::vector<std::string> ModuleRows(const Symbol& s) {
    std::vector<std::string> rows;
    for (const auto& r : s.rows) rows.push_back(nuvex::testing::WidthsToModules(r));
    return rows;
}

}  // namespace pdftest
