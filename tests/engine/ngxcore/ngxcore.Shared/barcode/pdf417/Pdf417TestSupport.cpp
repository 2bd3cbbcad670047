#include "Pdf417TestSupport.h"

#include <map>

#include "BarcodeTestImage.h"
#include "barcode/pdf417/Pdf417Tables.h"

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

namespace {

using Key = std::vector<int>;

const std::map<Key, int>& PatternMap(int cluster) {
    static std::map<Key, int> maps[3];
    if (maps[cluster].empty()) {
        const uint16_t* t = cluster == 0 ? nCluster0 : cluster == 1 ? nCluster3 : nCluster6;
        for (int cw = 0; cw < 929; ++cw) {
            const uint32_t bits = 0x10000u | t[cw];
            Key k;
            int run = 0, last = 1;
            for (int b = 16; b >= 0; --b) {
                const int m = (bits >> b) & 1;
                if (m == last) {
                    ++run;
                } else {
                    k.push_back(run);
                    run = 1;
                    last = m;
                }
            }
            k.push_back(run);
            maps[cluster][k] = cw;
        }
    }
    return maps[cluster];
}

int Lookup(const std::vector<int>& row, size_t at, int cluster) {
    if (at + 8 > row.size()) return -1;
    const Key k(row.begin() + static_cast<long>(at), row.begin() + static_cast<long>(at) + 8);
    const auto& m = PatternMap(cluster);
    const auto it = m.find(k);
    return it == m.end() ? -1 : it->second;
}

}  // namespace

std::vector<int> Codewords(const Symbol& s, bool truncated) {
    std::vector<int> out;
    const int columns = (s.elements - (truncated ? 17 : 33)) / 8;
    for (size_t r = 0; r < s.rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const int cw = Lookup(s.rows[r], 16 + 8 * static_cast<size_t>(c), static_cast<int>(r % 3));
            if (cw < 0) return {};
            out.push_back(cw);
        }
    }
    return out;
}

std::vector<int> MicroCodewords(const Symbol& s) {
    std::vector<int> out;
    const bool centre = s.width == 17 * ((s.elements - 19) / 8) + 31 && (s.elements - 19) % 8 == 0;
    const int columns = centre ? (s.elements - 19) / 8 : (s.elements - 13) / 8;
    for (const auto& row : s.rows) {
        size_t at = 6;
        for (int c = 0; c < columns; ++c) {
            int cw = -1;
            for (int cl = 0; cl < 3 && cw < 0; ++cl) cw = Lookup(row, at, cl);
            if (cw < 0) return {};
            out.push_back(cw);
            at += 8;
            if (centre && c + 1 == (columns == 3 ? 1 : 2)) at += 6;
        }
    }
    return out;
}

}  // namespace pdftest
