#include "barcode/databar/DataBarExpandedStacked.h"

#include <algorithm>
#include <vector>

#include "barcode/databar/DataBarModuleArray.h"

namespace ngxcore {

namespace {

struct SymbolRow {
    std::vector<int16_t> modules;
    bool rightToLeft = false;
    bool widened = false;
    int firstPair = 0;
};

// The light ends are counted from where the row's usual guard starts, so a
// shifted row clears one module more on its left.
void ClearEnds(int16_t* sep, int width, int shift) {
    for (int i = 0; i < 4 + shift && i < width; ++i) sep[i] = 0;
    for (int i = 0; i < 4 && i < width; ++i) sep[width - 1 - i] = 0;
}

}  // namespace

void DataBarExpandedSeparator(const int16_t* row, int width, bool rightToLeft, int firstPair, int shift,
                              int16_t* out) {
    int16_t latch = 1;
    for (int t = 0; t < width; ++t) {
        const int pos = rightToLeft ? width - 1 - t : t;
        const int x = t - shift;
        const int block = x / 49;
        const int o = x - 49 * block;
        const bool evenPair = (firstPair + block) % 2 == 0;
        const bool finder = evenPair ? (o >= 19 && o <= 31) : (o >= 21 && o <= 33);
        if (!finder) {
            out[pos] = static_cast<int16_t>(1 - row[pos]);
        } else if (row[pos] == 1) {
            out[pos] = 0;
            latch = 1;
        } else {
            out[pos] = latch;
            latch = static_cast<int16_t>(1 - latch);
        }
    }
    ClearEnds(out, width, shift);
}

int16_t* DataBarLayoutExpandedStacked(DataBarParam& param, const DataBarExpandedSymbol& symbol) {
    const int segments = param.expandedColumns;
    if (param.variant != 1 || segments < 2 || segments % 2 != 0) {
        param.errorCode = databar::kErrSetting;
        return nullptr;
    }
    const int pairsPerRow = segments / 2;
    const int n = symbol.charCount;
    const int rows = (n + segments - 1) / segments;
    const int fullWidth = 49 * pairsPerRow + 4;
    const int lastChars = n % segments;
    // An even last row that would read right to left but holds an odd number
    // of pairs reads left to right behind a wider guard instead, so that its
    // finder patterns keep the orientation a reader expects.
    const bool widened = rows % 2 == 0 && segments % 4 == 0 && lastChars != 0 && lastChars % 4 != 0;

    std::vector<SymbolRow> symbolRows(static_cast<size_t>(rows));
    for (int k = 1; k <= rows; ++k) {
        SymbolRow& row = symbolRows[static_cast<size_t>(k - 1)];
        row.firstPair = (k - 1) * pairsPerRow;
        row.widened = widened && k == rows;
        row.rightToLeft = !row.widened && k % 2 == 0 && segments % 4 == 0;
        const bool firstDark = !row.widened && k % 2 == 0;

        std::vector<int8_t> elements;
        for (int pair = row.firstPair; pair < std::min(k * pairsPerRow, symbol.pairCount); ++pair) {
            elements.insert(elements.end(), symbol.pairs[pair],
                            symbol.pairs[pair] + symbol.pairElements[pair]);
        }
        if (row.rightToLeft) std::reverse(elements.begin(), elements.end());
        elements.insert(elements.begin(), {static_cast<int8_t>(row.widened ? 2 : 1), 1});
        elements.push_back(1);
        elements.push_back(1);
        int width = 0;
        for (int8_t w : elements) width += w;
        row.modules.resize(static_cast<size_t>(width));
        WriteDataBarElements(row.modules.data(), elements.data(), static_cast<int>(elements.size()),
                             firstDark);
    }

    const int outputRows = 4 * rows - 3;
    DataBarModuleArray out;
    if (!out.Allocate(outputRows, static_cast<size_t>(outputRows) * fullWidth)) {
        param.errorCode = databar::kErrMemory;
        return nullptr;
    }
    int16_t* m = out.Modules();
    int outRow = 0;
    auto emitRow = [&](const SymbolRow& row) {
        std::copy(row.modules.begin(), row.modules.end(), m);
        out.SetRowWidth(outRow++, static_cast<int>(row.modules.size()));
        m += row.modules.size();
    };
    emitRow(symbolRows[0]);
    for (int k = 1; k < rows; ++k) {
        const SymbolRow& above = symbolRows[static_cast<size_t>(k - 1)];
        const SymbolRow& below = symbolRows[static_cast<size_t>(k)];
        const int aboveWidth = static_cast<int>(above.modules.size());
        const int belowWidth = static_cast<int>(below.modules.size());

        DataBarExpandedSeparator(above.modules.data(), aboveWidth, above.rightToLeft, above.firstPair, 0, m);
        out.SetRowWidth(outRow++, aboveWidth);
        m += aboveWidth;

        for (int j = 0; j < aboveWidth; ++j)
            m[j] = static_cast<int16_t>(j % 2 == 1 && j >= 5 && j <= aboveWidth - 5);
        out.SetRowWidth(outRow++, aboveWidth);
        m += aboveWidth;

        DataBarExpandedSeparator(below.modules.data(), belowWidth, below.rightToLeft, below.firstPair,
                                 below.widened ? 1 : 0, m);
        out.SetRowWidth(outRow++, belowWidth);
        m += belowWidth;

        emitRow(below);
    }
    param.charsPerRow = static_cast<int16_t>(segments);
    param.rowCount = static_cast<int16_t>(rows);
    return out.Release();
}

}  // namespace ngxcore
