/*
 * Produces the bar widths of one PDF417 or MicroPDF417 symbol per call, with the progress of a
 * multi-symbol set kept in param->work. PDF417Initialize has to come first and PDF417Terminate
 * last. The first PDF417Encode plans the size and, for Macro sets, the split of the data.
 * EncodeSymbol then compacts one share, fixes the final size, pads, adds error correction and has
 * BuildWidthArray lay out the rows. Encoding failures show as a null result with the reason in
 * param->errorCode.
 */
#include <cstdlib>
#include <new>

#include "barcode/pdf417/Pdf417Param.h"
#include "barcode/pdf417/Pdf417ReedSolomon.h"
#include "barcode/pdf417/Pdf417Tables.h"
#include "barcode/pdf417/Pdf417Work.h"

namespace {

constexpr int64_t kPdfMaxLength = 183996320;  // 99,998 symbols of 1,840 bytes
constexpr int kMaxRows = 90;
constexpr int kMaxColumns = 30;

// Widths in modules, alternating bar and space and beginning with a bar. The start pattern adds up
// to 17 modules and the stop pattern to 18; the width formulas in FinalSize and BuildWidthArray
// rely on these sums.
constexpr uint8_t kStart[8] = {8, 1, 1, 1, 1, 1, 1, 3};
constexpr uint8_t kStop[9] = {7, 1, 1, 3, 1, 1, 1, 2, 1};

int Fail(Pdf417Param* param, int64_t code) {
    param->errorCode = code;
    return -1;
}

// Maps a wanted number of error correction codewords to a level. The result is never 0; callers
// set level 0 themselves when the percentage is 0.
int LevelForCount(int64_t e) {
    if (e > 400) return 8;
    if (e > 200) return 7;
    if (e > 100) return 6;
    if (e > 45) return 5;
    if (e > 20) return 4;
    if (e > 10) return 3;
    if (e > 3) return 2;
    return 1;
}

int64_t CeilDiv(int64_t a, int64_t b) {
    return (a + b - 1) / b;
}

// Picks the half of the size table that applies to the kind of symbol, then the block for the
// column count; null for columns outside 1 to 4.
const MicroSizeEntry* MicroBlock(const Pdf417Param* param) {
    const int half = (param->prepared && param->compositeType == 1) ? 1 : 0;
    if (param->columns < 1 || param->columns > 4) return nullptr;
    return MicroPDF417_SymbolSize_Table[half][param->columns - 1];
}

// Entries of the second half are numbered after all those of the first, which is how
// BuildWidthArray recognises them. The column count must already have passed MicroBlock's check.
int MicroSizeIndex(const Pdf417Param* param, int entryIndex) {
    const int half = (param->prepared && param->compositeType == 1) ? 1 : 0;
    return MicroBlock(param)[entryIndex].sizeIndex + (half ? kMicroSizeCount : 0);
}

int MicroEcc(int sizeIndex) {
    return gMicroEccToCWs[gMicroEccLevel[sizeIndex]];
}

const uint16_t* Cluster(int index) {
    return index == 0 ? nCluster0 : index == 1 ? nCluster3 : nCluster6;
}

}  // namespace

// The eight element widths of codeword in cluster index 0..2 (clusters 0, 3, 6).
int16_t* PdfSetPattern(int codeword, int cluster, int16_t* out) {
    // The table leaves out the first module, which is always a bar; adding it back gives 17
    // modules. Scanning from the top bit then starts with a bar run.
    const uint32_t bits = 0x10000u | Cluster(cluster)[codeword];
    int run = 0;
    int last = 1;
    for (int b = 16; b >= 0; --b) {
        const int m = (bits >> b) & 1;
        if (m == last) {
            ++run;
        } else {
            *out++ = static_cast<int16_t>(run);
            run = 1;
            last = m;
        }
    }
    *out++ = static_cast<int16_t>(run);
    return out;
}

// Plans the largest size the settings allow, before any data is compacted, and derives the error
// correction and data capacity from it. FinalSize later shrinks the dimensions left at 0. In a
// Macro size search w.trial stands in for the open dimension.
int prepareEncode(Pdf417Param* param) {
    Pdf417Work& w = *param->work;
    if (param->micro) {
        const MicroSizeEntry* block = MicroBlock(param);
        if (!block) return Fail(param, kPdfBadSetting);
        int rows = param->rows;
        int entry = -1;
        for (int i = 0; i < 12 && block[i].rows; ++i) {
            // With rows left at 0 every entry matches and the last one stays, so planning uses the
            // end of the block; a given row count stops at its own entry.
            if (rows == 0 || block[i].rows == rows) entry = i;
            if (rows != 0 && block[i].rows == rows) break;
        }
        if (entry < 0) return Fail(param, kPdfBadSetting);
        w.rows = block[entry].rows;
        w.columns = param->columns;
        w.sizeIndex = static_cast<int16_t>(MicroSizeIndex(param, entry));
        w.eccCount = static_cast<int16_t>(MicroEcc(w.sizeIndex));
        w.total = w.rows * w.columns;
        if (w.total - 1 <= w.eccCount) return Fail(param, kPdfNoFit);
        w.capacity = w.total - w.eccCount;
        return 0;
    }

    int rows = param->rows;
    int cols = param->columns;
    if (rows < 0 || rows > kMaxRows || (rows > 0 && rows < 3) || cols < 0 || cols > kMaxColumns)
        return Fail(param, kPdfBadSetting);
    const bool searching = param->macroMode == 2 && w.trial > 0;
    if (rows && cols) {
        w.total = rows * cols;
    } else if (rows) {
        // Takes as many columns as 928 codewords and the column limit allow: 40 rows give 23
        // columns and a total of 920.
        cols = searching ? w.trial : (928 / rows < kMaxColumns ? 928 / rows : kMaxColumns);
        w.total = rows * cols;
    } else if (cols) {
        rows = searching ? w.trial : (928 / cols < kMaxRows ? 928 / cols : kMaxRows);
        w.total = rows * cols;
    } else {
        // Here 90 by 30 serves only as the upper bound for the two dimensions, while the total is
        // held at 928 codewords; FinalSize looks for the real shape.
        rows = kMaxRows;
        cols = searching ? w.trial : kMaxColumns;
        w.total = searching ? rows * cols : 928;
    }
    if (w.total > 928) return Fail(param, kPdfBadSetting);
    w.rows = static_cast<int16_t>(rows);
    w.columns = static_cast<int16_t>(cols);

    int level = param->eccLevel;
    if (level == -1) {
        if (param->eccPercent < 0 || param->eccPercent > 400) return Fail(param, kPdfBadSetting);
        if (param->eccPercent == 0) {
            level = 0;
        } else {
            // The percentage relates to the data, not to the whole symbol: 928 codewords at 10
            // percent leave 92800 / 110 = 843 for data, so 85 are wanted and level 5 is chosen.
            const int64_t e = w.total - (static_cast<int64_t>(w.total) * 100) / (param->eccPercent + 100);
            level = LevelForCount(e);
        }
    } else if (level < 0 || level > 8) {
        return Fail(param, kPdfBadSetting);
    }
    w.eccLevel = w.baseEccLevel = static_cast<int16_t>(level);
    w.eccCount = gEccToCWs[level];
    // At least two codewords must remain beside the error correction; a full-size symbol spends
    // one of them on its length.
    if (w.total - 1 <= w.eccCount) return Fail(param, kPdfNoFit);
    w.capacity = w.total - w.eccCount;
    return 0;
}

namespace {

// Codewords of a prepared composite component.
int FillPrepared(Pdf417Param* param, Pdf417Work& w) {
    CodewordList& list = w.list;
    // For this type the data is an array of finished codewords, and start and length count
    // codewords instead of bytes. Values outside 0 to 928 are refused.
    if (param->compositeType == 1) {
        const int16_t* cws = static_cast<const int16_t*>(param->data);
        if (w.src.length > list.capacity - list.count) return Fail(param, kPdfNoFit);
        for (int64_t i = 0; i < w.src.length; ++i) {
            if (cws[w.src.start + i] < 0 || cws[w.src.start + i] > 928) return Fail(param, kPdfNoFit);
            list.Append(cws[w.src.start + i]);
        }
        return 0;
    }
    if (!list.Append(920)) return Fail(param, kPdfNoFit);
    const int64_t len = w.src.length;
    const int64_t need = 5 * (len / 6) + len % 6;
    // One codeword is held back for the byte latch: 14 bytes need 5 * 2 + 2 = 12 codewords plus
    // the latch.
    if (need > list.capacity - list.count - 1) return Fail(param, kPdfNoFit);
    list.Append(len % 6 == 0 ? kPdfByteLatch6 : kPdfByteLatch);
    if (PdfEncodeBC(w.src, len, list) < 0) return Fail(param, kPdfNoFit);
    return 0;
}

// The symbol size once the codewords are known.
int FinalSize(Pdf417Param* param, Pdf417Work& w, int m) {
    const int n = w.list.count;
    const bool rowsGiven = param->rows != 0;
    const bool colsGiven = param->columns != 0;
    if (param->micro) {
        if (param->rows != 0) return 0;
        const MicroSizeEntry* block = MicroBlock(param);
        for (int i = 0; i < 12 && block[i].rows; ++i) {
            const int idx = MicroSizeIndex(param, i);
            const int k = MicroEcc(idx);
            // The first entry whose data room holds the codewords is taken, so the order of the
            // table decides between sizes that would do.
            if (block[i].rows * param->columns - k >= n) {
                w.rows = block[i].rows;
                w.sizeIndex = static_cast<int16_t>(idx);
                w.eccCount = static_cast<int16_t>(k);
                w.total = w.rows * w.columns;
                w.capacity = w.total - k;
                return 0;
            }
        }
        return Fail(param, kPdfNoFit);
    }
    // A searched Macro size was measured as it is; the set's split depends on it.
    if ((rowsGiven && colsGiven) || (param->macroMode == 2 && w.trial > 0)) return 0;

    if (param->eccLevel == -1) {
        // The percentage now applies to the real count, rounded up to whole rows or columns: 50
        // codewords in 6 columns count as 54, and 20 percent of that, rounded up, is 11, which
        // means level 3.
        int64_t b = n;
        if (rowsGiven)
            b = (CeilDiv(n, w.rows) > 1 ? CeilDiv(n, w.rows) : 1) * w.rows;
        else if (colsGiven)
            b = (CeilDiv(n, w.columns) > 3 ? CeilDiv(n, w.columns) : 3) * w.columns;
        if (param->eccPercent < 0 || param->eccPercent > 400) return Fail(param, kPdfBadSetting);
        int level = 0;
        if (param->eccPercent != 0) level = LevelForCount(CeilDiv(b * param->eccPercent, 100));
        w.eccLevel = w.baseEccLevel = static_cast<int16_t>(level);
        w.eccCount = gEccToCWs[level];
    }
    const int k = w.eccCount;
    if (rowsGiven) {
        w.columns = static_cast<int16_t>(CeilDiv(n + k + m, w.rows));
    } else if (colsGiven) {
        const int64_t r = CeilDiv(n + k + m, w.columns);
        // The cap keeps the value within int16_t and still above the row limit, so the check at
        // the end refuses it.
        w.rows = static_cast<int16_t>(r > 3 ? (r > 999 ? 999 : r) : 3);
    } else {
        // The control block counts here too: a set member laid out without it
        // could not take the block the split reserved for it.
        const int rowMax = w.rows;
        const int colMax = w.columns;
        int bestC = 0, bestR = 0;
        double bestRatio = 0;
        bool done = false;
        // Wider symbols have fewer rows, so the height to width ratio falls as c grows; rows count
        // as 3 modules high. The search stops at the first ratio not above the target and keeps
        // whichever neighbour is closer. For 60 codewords and a target of 0.5, 2 columns give 90 /
        // 103 = 0.87 and 3 columns give 60 / 120 = 0.5, so 3 wins.
        for (int c = 1; c <= colMax && !done; ++c) {
            int64_t r = CeilDiv(n + k + m, c);
            if (r < 3) r = 3;
            if (r > rowMax || r * c > 928) continue;
            const double width = param->truncated ? 17.0 * c + 35 : 17.0 * c + 69;
            const double ratio = 3.0 * static_cast<double>(r) / width;
            if (ratio <= param->aspectRatio) {
                if (!(bestC && bestRatio - param->aspectRatio < param->aspectRatio - ratio)) {
                    bestC = c;
                    bestR = static_cast<int>(r);
                }
                done = true;
            } else {
                bestC = c;
                bestR = static_cast<int>(r);
                bestRatio = ratio;
            }
        }
        if (!bestC) return Fail(param, kPdfBadSetting);
        w.columns = static_cast<int16_t>(bestC);
        w.rows = static_cast<int16_t>(bestR);
    }
    w.total = w.rows * w.columns;
    if (w.columns > kMaxColumns || w.rows > kMaxRows || w.total >= 929) return Fail(param, kPdfBadSetting);
    // The level may have changed above, so the capacity is worked out again from the final total.
    w.capacity = w.total - k;
    return 0;
}

// Returns a block from malloc that passes through PDF417Encode to the caller, who releases it with
// free. It starts with the number of elements per row and the row width in modules, followed by
// the rows one after another: 4 columns in a full symbol give 65 elements and 137 modules.
int16_t* BuildWidthArray(Pdf417Param* param, const Pdf417Work& w, const int16_t* cws) {
    const int c = w.columns;
    const int R = w.rows;
    int e = 0, width = 0;
    const bool micro = param->micro != 0;
    const bool cca = micro && w.sizeIndex >= kMicroSizeCount;
    const bool leftRap = !(cca && c == 3);
    const bool centre = micro && (cca ? c >= 3 : c >= 3);
    // These counts size the allocation, so they must match exactly what the row loop writes. A
    // full row has 8 start, 8 left, 8 * c data, 8 right and 9 stop elements, hence 8 * c + 33.
    if (!micro) {
        e = param->truncated ? 8 * c + 17 : 8 * c + 33;
        width = param->truncated ? 17 * c + 35 : 17 * c + 69;
    } else if (!centre || (cca && c == 3)) {
        e = 8 * c + 13;
        width = 17 * c + 21;
    } else {
        e = 8 * c + 19;
        width = 17 * c + 31;
    }
    const size_t count = 2 + static_cast<size_t>(R) * e;
    int16_t* out = static_cast<int16_t*>(std::malloc(count * sizeof(int16_t)));
    if (!out) return nullptr;
    out[0] = static_cast<int16_t>(e);
    out[1] = static_cast<int16_t>(width);
    int16_t* p = out + 2;
    const uint8_t* map = micro ? PdfSetRowAddressPattern::cPatternMap[w.sizeIndex] : nullptr;
    const int centreAfter = cca && c == 3 ? 1 : (c == 3 ? 1 : 2);
    for (int r = 0; r < R; ++r) {
        const int16_t* row = cws + r * c;
        if (!micro) {
            // Rows cycle through three clusters, and each indicator carries the row group along
            // with one of three facts: row count, column count or error level. Left and right are
            // offset, so three successive rows give all of them on either side. For r = 4, R = 10,
            // c = 5 and level 2, left is 30 + 6 + 0 = 36 and right is 30 + 3 = 33.
            const int cl = r % 3;
            const int q = 30 * (r / 3);
            int left, right;
            if (cl == 0) {
                left = q + (R - 1) / 3;
                right = q + c - 1;
            } else if (cl == 1) {
                left = q + 3 * w.eccLevel + (R - 1) % 3;
                right = q + (R - 1) / 3;
            } else {
                left = q + c - 1;
                right = q + 3 * w.eccLevel + (R - 1) % 3;
            }
            for (uint8_t v : kStart) *p++ = v;
            p = PdfSetPattern(left, cl, p);
            for (int i = 0; i < c; ++i) p = PdfSetPattern(row[i], cl, p);
            // A truncated row has no right indicator and ends in a single bar one module wide.
            if (param->truncated) {
                *p++ = 1;
            } else {
                p = PdfSetPattern(right, cl, p);
                for (uint8_t v : kStop) *p++ = v;
            }
            continue;
        }
        // Row address numbers count up from the start given for the size and wrap after 52. The
        // left number also sets the cluster of the data, even in the layout that does not draw the
        // left pattern.
        const int leftNo = (map[0] + r) % 52;
        const int cl = leftNo % 3;
        if (leftRap)
            for (uint8_t v : PdfSetRowAddressPattern::cRowAddressPatternLR[leftNo]) *p++ = v;
        for (int i = 0; i < c; ++i) {
            p = PdfSetPattern(row[i], cl, p);
            if (centre && i + 1 == centreAfter)
                for (uint8_t v : PdfSetRowAddressPattern::cRowAddressPatternC[(map[1] + r) % 52]) *p++ = v;
        }
        for (uint8_t v : PdfSetRowAddressPattern::cRowAddressPatternLR[(map[2] + r) % 52]) *p++ = v;
        *p++ = 1;
    }
    return out;
}

int16_t* EncodeSymbol(Pdf417Param* param) {
    Pdf417Work& w = *param->work;
    const bool macro = !param->micro && param->macroMode != 0;
    const int64_t index = param->symbolIndex;
    if (w.state == kPdfPending) {
        // Later symbols start from the planned size and the caller's level
        // again: the split gave each share the room of that size, and a
        // symbol before that came out shorter must not shrink the next one.
        w.eccLevel = w.baseEccLevel;
        if (!param->micro) w.eccCount = gEccToCWs[w.eccLevel];
        w.rows = w.plannedRows;
        w.columns = w.plannedColumns;
        w.total = w.plannedTotal;
        w.capacity = w.total - w.eccCount;
    } else {
        // The first symbol records the planned size before FinalSize can shrink it, for the later
        // symbols to return to.
        w.plannedRows = w.rows;
        w.plannedColumns = w.columns;
        w.plannedTotal = w.total;
    }
    const PdfSymbolSpan span = w.symbols[static_cast<size_t>(index)];
    // Finished codewords are addressed through src.start by FillPrepared, so the pointer stays at
    // the beginning for them; byte data is advanced to the share here.
    w.src.data = static_cast<const uint8_t*>(param->data) +
                 (param->prepared && param->compositeType == 1 ? 0 : span.start);
    w.src.start = span.start;
    w.src.length = span.length;
    w.src.pos = 0;
    const int m = macro ? PdfControlBlockSize(w, index) : 0;

    CodewordList& list = w.list;
    // The first place of a full-size symbol is reserved for its length, which is filled in once
    // padding and control block are in the list.
    list.count = param->micro ? 0 : 1;
    // The control block's codewords are kept out of reach of the compaction, so they still fit
    // behind the data.
    list.capacity = static_cast<int16_t>(w.capacity - m);
    if (list.capacity <= list.count) {
        param->errorCode = kPdfNoFit;
        return nullptr;
    }
    if (param->prepared) {
        if (FillPrepared(param, w) < 0) return nullptr;
    } else if (PdfCompact(w.src, list, param->micro ? kPdfModeNone : kPdfModeText) < 0) {
        param->errorCode = kPdfNoFit;
        return nullptr;
    }
    if (FinalSize(param, w, m) < 0) return nullptr;
    if (!param->micro) {
        // Spare room goes to stronger error correction before it is padded: the level rises as
        // long as the free codewords cover the extra ones, and the symbol keeps its size.
        while (w.eccLevel < 8 &&
               w.capacity - list.count - m >= gEccToCWs[w.eccLevel + 1] - gEccToCWs[w.eccLevel]) {
            ++w.eccLevel;
            w.eccCount = gEccToCWs[w.eccLevel];
            w.capacity = w.total - w.eccCount;
        }
    }
    // The limit that held back the control block is lifted, since padding and control block are
    // now appended to the same list. The check below takes over.
    list.capacity = kPdfMaxCodewords;
    if (list.count + m > w.capacity) {
        param->errorCode = kPdfNoFit;
        return nullptr;
    }
    while (list.count < w.capacity - m) list.Append(kPdfTextLatch);
    // The control block follows the padding, and the length is written last so that it counts
    // both.
    if (macro) PdfAppendControlBlock(w, index, param->symbolCount, list);
    if (!param->micro) list.values[0] = list.count;

    int16_t cws[929];
    for (int i = 0; i < list.count; ++i) cws[i] = list.values[i];
    // The check words go straight behind the data in the same array, giving the row-by-row order
    // that BuildWidthArray reads. The total is at most 928, so 929 places are enough.
    PdfReedSolomon(cws, list.count, w.eccCount, cws + list.count);
    int16_t* out = BuildWidthArray(param, w, cws);
    if (!out) {
        param->errorCode = kPdfBadSetting;
        return nullptr;
    }
    param->outColumns = w.columns;
    param->outRows = w.rows;
    // Advances only after success; a failed call leaves the index on the same symbol.
    ++param->symbolIndex;
    w.state = param->symbolIndex >= param->symbolCount ? kPdfFinished : kPdfPending;
    return out;
}

// The size search of a Macro set that must stay within symbolLimit symbols.
int MacroSizeSearch(Pdf417Param* param) {
    Pdf417Work& w = *param->work;
    if (param->columns && param->rows) {
        if (prepareEncode(param) < 0 || PdfStructureAppendSetup(param) < 0) return -1;
        if (param->symbolCount > param->symbolLimit) return Fail(param, kPdfOverLimit);
        return 0;
    }
    const int fixed = param->columns ? param->columns : (param->rows ? param->rows : kMaxRows);
    const int first = param->columns ? 3 : 1;
    const int last = param->columns ? kMaxRows : kMaxColumns;
    // Tries sizes in ascending order and takes the first whose split stays within the limit. The
    // open dimension is t: rows from 3 up if columns are given, otherwise columns from 1, against
    // 90 rows if neither is given. On success w.trial stays set, which tells FinalSize to leave
    // the size alone.
    for (int t = first; t <= last && fixed * t <= 928; ++t) {
        w.trial = static_cast<int16_t>(t);
        param->symbolIndex = 0;
        const int64_t saved = param->errorCode;
        if (prepareEncode(param) == 0 && PdfStructureAppendSetup(param) == 0 &&
            param->symbolCount <= param->symbolLimit)
            return 0;
        // A size that does not work is no error in itself, so the code it set is undone before the
        // next try.
        param->errorCode = saved;
    }
    w.trial = 0;
    return Fail(param, kPdfOverLimit);
}

}  // namespace

// Returns 1 on success and 0 when memory runs out; param->work is set only on success. Each
// successful call needs a matching PDF417Terminate.
int PDF417Initialize(Pdf417Param* param) {
    Pdf417Work* w = new (std::nothrow) Pdf417Work;
    if (!w) return 0;
    try {
        w->symbols.push_back({0, param->length});
    } catch (...) {
        delete w;
        return 0;
    }
    param->work = w;
    return 1;
}

// Call once per symbol. Each success returns the next symbol's widths, and after the last one a
// further call returns null with kPdfSetFinished.
int16_t* PDF417Encode(Pdf417Param* param) {
    if (!param || !param->work) return nullptr;
    Pdf417Work& w = *param->work;
    try {
        if (w.state == kPdfFinished) {
            param->errorCode = kPdfSetFinished;
            return nullptr;
        }
        if (w.state == kPdfFresh) {
            if (param->length < 0 || param->length > kPdfMaxLength || (param->length > 0 && !param->data)) {
                param->errorCode = kPdfNoFit;
                return nullptr;
            }
            param->symbolCount = 1;
            param->symbolIndex = 0;
            // A fresh start resets the split to one share covering all the data; the Macro setup
            // may then divide it.
            w.symbols.assign(1, {0, param->length});
            w.trial = 0;
            const bool macro = !param->micro && param->macroMode != 0;
            if (macro && param->macroMode == 2) {
                if (MacroSizeSearch(param) < 0) return nullptr;
            } else {
                if (prepareEncode(param) < 0) return nullptr;
                if (macro && PdfStructureAppendSetup(param) < 0) return nullptr;
            }
        } else if (param->macroMode == 2 && param->symbolIndex > 0) {
            // From the second symbol on, the size of the previous one is written into the caller's
            // own settings, so the rest of the set keeps the same dimensions.
            param->columns = param->outColumns;
            param->rows = param->outRows;
        }
        return EncodeSymbol(param);
    } catch (...) {
        // Exceptions, such as a failed allocation in the containers, end here as an error code and
        // do not reach the caller.
        param->errorCode = 25001;
        return nullptr;
    }
}

// Accepts null and may be called twice, since the pointer is cleared. Width arrays already
// returned are not touched and remain the caller's to free.
void PDF417Terminate(Pdf417Param* param) {
    if (!param) return;
    delete param->work;
    param->work = nullptr;
}
