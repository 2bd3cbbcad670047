/*
 * Cuts a finished Expanded symbol into stacked rows and writes them, with the separators between
 * them, into one packed block of light and dark modules. DataBarLayoutExpandedStacked works out
 * each row's geometry in its layout lambda, and WriteRow turns that row's elements into modules.
 * DataBarExpandedSeparator reads those modules back, so a symbol row has to be written before the
 * separator that touches it. Rows follow one another without padding, so each position is found
 * from the width of the row before.
 */
#include "barcode/databar/DataBarExpandedStacked.h"

#include <algorithm>

#include "barcode/databar/DataBarModuleArray.h"

namespace ngxcore {

namespace {

struct SymbolRow {
    int firstPair = 0;
    int pairEnd = 0;  // one past the row's last pair
    int width = 0;
    bool rightToLeft = false;
    bool widened = false;
    bool firstDark = false;
};

// The row's guards and pairs, in reading order for a left-to-right row and
// mirrored for a right-to-left one.
void WriteRow(const SymbolRow& row, const DataBarExpandedSymbol& symbol, int16_t* out) {
    // Room for two guards of two elements and all 11 pairs at 21 elements, so even a row holding
    // the whole symbol fits.
    int8_t elements[4 + DataBarExpandedSymbol::kMaxPairs * 21];
    int n = 0;
    elements[n++] = static_cast<int8_t>(row.widened ? 2 : 1);
    elements[n++] = 1;
    for (int pair = row.firstPair; pair < row.pairEnd; ++pair) {
        for (int e = 0; e < symbol.pairElements[pair]; ++e) elements[n++] = symbol.pairs[pair][e];
    }
    // The left guard stays where it is: a right-to-left row is not widened, so both its guards are
    // 1, 1 and need no mirroring.
    if (row.rightToLeft) std::reverse(elements + 2, elements + n);
    elements[n++] = 1;
    elements[n++] = 1;
    WriteDataBarElements(out, elements, n, row.firstDark);
}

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
        // t walks the row in reading order, so pair numbers rise with it in either direction; pos
        // is the matching place in the row.
        const int pos = rightToLeft ? width - 1 - t : t;
        const int x = t - shift;
        // A full pair is 17 + 15 + 17 = 49 modules. With a shift of 1, x is -1 at t = 0; the
        // division truncates to block 0 and the module stays outside the finder range.
        const int block = x / 49;
        const int o = x - 49 * block;
        const bool evenPair = (firstPair + block) % 2 == 0;
        // Past 2 guard modules and a 17-module character, the finder spans 19 to 33. Its two
        // single-module elements are left out: they end it in even pairs and begin it in odd ones,
        // where it is mirrored.
        const bool finder = evenPair ? (o >= 19 && o <= 31) : (o >= 21 && o <= 33);
        if (!finder) {
            out[pos] = static_cast<int16_t>(1 - row[pos]);
        } else if (row[pos] == 1) {
            out[pos] = 0;
            latch = 1;
        } else {
            // With the latch at 1, a light run of three modules gives dark, light, dark.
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

    auto layout = [&](int k) {
        SymbolRow row;
        row.firstPair = (k - 1) * pairsPerRow;
        row.pairEnd = std::min(k * pairsPerRow, symbol.pairCount);
        row.widened = widened && k == rows;
        // With 6 characters a row, row 2 starts at pair 3 and keeps its direction; with 4 it
        // starts at pair 2 and is reversed unless widened.
        row.rightToLeft = !row.widened && k % 2 == 0 && segments % 4 == 0;
        row.firstDark = !row.widened && k % 2 == 0;
        row.width = k == rows && lastChars != 0
                        ? 17 * lastChars + 15 * (lastChars / 2) + 4 + (row.widened ? 1 : 0)
                        : fullWidth;
        return row;
    };

    // Three separators lie between neighbours: rows + 3 x (rows - 1), so 3 symbol rows give 9
    // output rows.
    const int outputRows = 4 * rows - 3;
    DataBarModuleArray out;
    if (!out.Allocate(outputRows, static_cast<size_t>(outputRows) * fullWidth)) {
        param.errorCode = databar::kErrMemory;
        return nullptr;
    }
    int16_t* m = out.Modules();
    SymbolRow above = layout(1);
    WriteRow(above, symbol, m);
    out.SetRowWidth(0, above.width);
    int16_t* aboveModules = m;
    int16_t* next = m + above.width;
    int outRow = 1;
    for (int k = 2; k <= rows; ++k) {
        const SymbolRow below = layout(k);
        int16_t* top = next;
        int16_t* middle = top + above.width;
        int16_t* bottom = middle + above.width;
        int16_t* belowModules = bottom + below.width;
        WriteRow(below, symbol, belowModules);

        DataBarExpandedSeparator(aboveModules, above.width, above.rightToLeft, above.firstPair, 0, top);
        // Odd modules are dark from 5 to width - 5, so 5 to 97 in a row of 102.
        for (int j = 0; j < above.width; ++j)
            middle[j] = static_cast<int16_t>(j % 2 == 1 && j >= 5 && j <= above.width - 5);
        DataBarExpandedSeparator(belowModules, below.width, below.rightToLeft, below.firstPair,
                                 below.widened ? 1 : 0, bottom);
        out.SetRowWidth(outRow++, above.width);
        out.SetRowWidth(outRow++, above.width);
        out.SetRowWidth(outRow++, below.width);
        out.SetRowWidth(outRow++, below.width);

        above = below;
        aboveModules = belowModules;
        next = belowModules + below.width;
    }
    param.charsPerRow = static_cast<int16_t>(segments);
    // This counts symbol rows; the block's own header counts the separators too.
    param.rowCount = static_cast<int16_t>(rows);
    return out.Release();
}

}  // namespace ngxcore
