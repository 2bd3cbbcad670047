/*
 * Runs the Aztec encoder over a whole structured append set and renders single symbols as images
 * for zxing to read back. EncodeAztec calls AztecCodeEncode on one AztecParam until the set is
 * complete or a call returns null. Once initialisation has succeeded, every path ends in
 * AztecCodeTerminate.
 */
#include "AztecTestSupport.h"

#include <cstdlib>

#include "barcode/aztec/AztecWork.h"

namespace nuvex::testing {

AzRun EncodeAztec(const std::string& data, const AzSetup& setup) {
    AzRun run;
    ngxcore::AztecParam& p = run.param;
    p.data = reinterpret_cast<const uint8_t*>(data.data());
    p.length = static_cast<int64_t>(data.size());
    if (setup) setup(p);
    if (!ngxcore::AztecCodeInitialize(&p)) {
        run.error = -1;
        return run;
    }
    for (int guard = 0; guard < 40; ++guard) {
        int16_t* m = ngxcore::AztecCodeEncode(&p);
        if (!m) {
            run.error = p.errorCode;
            break;
        }
        // These figures live in the encoder's work area, which is gone after AztecCodeTerminate,
        // so they are copied for each symbol here.
        const ngxcore::AztecWork& w = *p.work;
        AzSymbol s;
        s.size = m[0];
        s.layers = p.outLayers;
        s.compact = !w.fullRange;
        s.codewordBits = w.codewordBits;
        s.dataCodewords = w.dataCodewords;
        s.checkCodewords = w.checkCodewords;
        s.pattern = w.pattern;
        s.patternBits = w.patternBits;
        s.modules.assign(s.size, std::vector<bool>(s.size));
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x) s.modules[y][x] = m[1 + y * s.size + x] != 0;
        std::free(m);
        run.symbols.push_back(std::move(s));
        if (p.symbolIndex >= p.symbolCount) {
            // Cleared first, so that errorAfterLast can only come from the extra call.
            p.errorCode = 0;
            if (!ngxcore::AztecCodeEncode(&p)) run.errorAfterLast = p.errorCode;
            break;
        }
    }
    ngxcore::AztecCodeTerminate(&p);
    return run;
}

Decoded DecodeAztec(const AzSymbol& symbol) {
    DecodeOptions o;
    o.formats = "Aztec";
    return Decode(RenderMatrix(symbol.modules, 4, 4), o);
}

}  // namespace nuvex::testing
