/*
 * Steps an encoder through a set and copies each symbol before the next call can overwrite the
 * shared work area. Modules come from the returned array, codewords and patterns from the work
 * area, so everything is gathered before Terminate releases it.
 */
#include "DataMatrixTestSupport.h"

#include <cstdlib>

#include "barcode/datamatrix/DataMatrixWork.h"

namespace nuvex::testing {

DmRun EncodeDataMatrix(const std::string& data, const DmSetup& setup) {
    DmRun run;
    ngxcore::DataMatrixParam& p = run.param;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    // Runs after the data is set and before Initialize, so a test can override any field in time.
    if (setup) setup(p);
    if (!ngxcore::DataMatrixInitialize(&p)) {
        run.error = -1;
        return run;
    }
    // A set has at most 16 symbols; the bound only stops an encoder that never reports its end.
    for (int guard = 0; guard < 20; ++guard) {
        int16_t* m = ngxcore::DataMatrixEncode(&p);
        if (!m) {
            if (p.errorCode)
                run.error = p.errorCode;
            else
                run.nothing = true;
            break;
        }
        DmSymbol s;
        s.rows = p.outRows;
        s.columns = p.outColumns;
        s.modules.assign(s.rows, std::vector<bool>(s.columns));
        for (int y = 0; y < s.rows; ++y)
            for (int x = 0; x < s.columns; ++x) s.modules[y][x] = m[y * s.columns + x] != 0;
        std::free(m);
        const ngxcore::DataMatrixWork& w = *p.work;
        s.dataCount = w.size.dataCapacity;
        s.codewords.assign(w.codewords.begin(),
                           w.codewords.begin() + w.size.dataCapacity + w.size.checkCount);
        run.symbols.push_back(std::move(s));
        // Stopping here avoids a further call, which would fail with 22200.
        if (p.symbolIndex >= p.symbolCount) break;
    }
    for (const auto& pattern : p.work->patterns)
        if (!pattern.empty()) run.patterns.push_back(pattern);
    ngxcore::DataMatrixTerminate(&p);
    return run;
}

}  // namespace nuvex::testing
