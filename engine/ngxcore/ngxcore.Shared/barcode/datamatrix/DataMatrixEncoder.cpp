/*
 * Plans a whole set of symbols on the first call and then builds one symbol per call. PlanSet
 * chooses the size and has the planner fill the work area's pattern strings; Encode then runs
 * emission, check codewords, module placement and drawing, each working on the result of the one
 * before. The position in the data, the patterns and the size stay in the work area between calls,
 * while symbolIndex in the caller's record selects the next symbol.
 */
#include "barcode/datamatrix/DataMatrixEncoder.h"

#include "barcode/common/EncoderWork.h"
#include "barcode/datamatrix/DataMatrixEmitter.h"
#include "barcode/datamatrix/DataMatrixPlanner.h"
#include "barcode/datamatrix/DataMatrixSizeTable.h"
#include "barcode/datamatrix/DataMatrixSymbol.h"
#include "barcode/datamatrix/DataMatrixWork.h"

namespace ngxcore {

namespace {

// The automatic square size: the planner picks the symbol from the plan.
DataMatrixSize AutomaticSquare() {
    DataMatrixSize s;
    // The largest capacity bounds the planner's walk, and zero rows tell it to replace this size
    // with the smallest square that holds the result.
    s.dataCapacity = SizeInfo_Square[kDmSquareSizes - 1][1];
    s.symbolRows = 0;
    return s;
}

int64_t PlanFromStart(DataMatrixParam& p, const DataMatrixSize& size) {
    DataMatrixWork& w = *p.work;
    w.readPos = 0;
    // The planner appends to the pattern strings, so text from an earlier attempt would be emitted
    // as extra segments.
    for (auto& s : w.patterns) s.clear();
    w.size = size;
    return DataMatrix_BestPattern(&p);
}

bool InSet(const DataMatrixParam& p) {
    return p.appendMode == 1 || p.appendMode == 2;
}

// Plans one symbol of automatic size: square from the plan, rectangular the
// narrow width of rows and then the wide one.
int64_t PlanAutomaticSingle(DataMatrixParam& p, const DataMatrixSize* narrow, const DataMatrixSize* wide,
                            bool fromStart) {
    DataMatrixWork& w = *p.work;
    // Each attempt moves readPos, so the second must return to where the first began. Without
    // fromStart only patterns[0] is cleared, because the other symbols' patterns are still in use.
    const int64_t at = w.readPos;
    auto plan = [&](const DataMatrixSize& s) {
        if (fromStart) return PlanFromStart(p, s);
        w.readPos = at;
        w.patterns[0].clear();
        w.size = s;
        return DataMatrix_BestPattern(&p);
    };
    if (!narrow) return plan(AutomaticSquare());
    int64_t n = plan(*narrow);
    // The wide size is tried when the narrow one fails or would need more than one symbol.
    if (n != 1) n = plan(*wide);
    return n;
}

// The narrow and the wide rectangle of a row count.
bool RectangularSizes(int rows, DataMatrixSize& narrow, DataMatrixSize& wide) {
    return DataMatrixRectangularSize(rows, 0, narrow) && DataMatrixRectangularSize(rows, 1, wide);
}

// The size the record names: a square by its side in rows, a rectangle by
// its columns; false when no symbol has it.
bool NamedSize(const DataMatrixParam& p, const DataMatrixSize& narrow, const DataMatrixSize& wide,
               DataMatrixSize& out) {
    // For a square only rows is looked up; columns plays no part in the choice.
    if (p.model == 0) {
        const int index = DataMatrixFindSquare(p.rows);
        if (index < 0) return false;
        out = DataMatrixSquareSize(index);
        return true;
    }
    const int which = DataMatrixFindRectangular(p.rows, p.columns);
    if (which < 0) return false;
    out = which == 0 ? narrow : wide;
    return true;
}

// Returns 0 or a positive error code. The planner reports errors as negative numbers, hence the
// change of sign after each plan.
int64_t PlanSet(DataMatrixParam& p) {
    DataMatrixWork& w = *p.work;
    const bool square = p.model == 0;
    if (p.model != 0 && p.model != 1) return kDmBadSize;
    DataMatrixSize narrow, wide;
    if (!square) {
        if (!RectangularSizes(p.rows, narrow, wide)) return kDmBadSize;
    }
    const int appendMode = InSet(p) ? p.appendMode : 0;
    int64_t n = 0;
    if (appendMode == 0) {
        DataMatrixSize size;
        if (square && p.rows == 0) {
            n = PlanFromStart(p, AutomaticSquare());
        } else if (!square && p.columns == 0) {
            n = PlanAutomaticSingle(p, &narrow, &wide, true);
        } else {
            if (!NamedSize(p, narrow, wide, size)) return kDmBadSize;
            n = PlanFromStart(p, size);
        }
        if (n < 0) return -n;
    } else if (p.columns != 0) {
        DataMatrixSize size;
        if (!NamedSize(p, narrow, wide, size)) return kDmBadSize;
        n = PlanFromStart(p, size);
        if (n < 0) return -n;
        if (appendMode == 2 && n > p.symbolLimit) return kDmOverSymbolLimit;
    } else if (appendMode == 1) {
        // The set is planned with the largest square, or the wide rectangle, for every symbol;
        // Encode shrinks the last one when its turn comes.
        n = PlanFromStart(p, square ? DataMatrixSquareSize(kDmSquareSizes - 1) : wide);
        if (n < 0) return -n;
        if (n == 1) {
            // One symbol holds it all: as small as the data allows.
            n = square ? PlanAutomaticSingle(p, nullptr, nullptr, true)
                       : PlanAutomaticSingle(p, &narrow, &wide, true);
            if (n < 0) return -n;
            if (n != 1) return kDmBadSize;
        }
    } else {
        bool found = false;
        if (square) {
            // Takes the first size in table order whose set stays within symbolLimit. The search
            // must stop there, because the work area holds the plan of the latest attempt. A
            // planner error counts as a size that does not fit, so the code returned at the end is
            // kDmOverSymbolLimit whatever the cause.
            for (int i = 0; i < kDmSquareSizes && !found; ++i) {
                n = PlanFromStart(p, DataMatrixSquareSize(i));
                found = n > 0 && n <= p.symbolLimit;
            }
        } else {
            n = PlanFromStart(p, narrow);
            found = n > 0 && n <= p.symbolLimit;
            if (!found) {
                n = PlanFromStart(p, wide);
                found = n > 0 && n <= p.symbolLimit;
            }
        }
        if (!found) return kDmOverSymbolLimit;
    }
    p.symbolCount = n;
    // A set of one becomes an ordinary symbol, which also keeps Encode from refitting it.
    if (n == 1) p.appendMode = 0;
    // Planning left readPos behind the characters it read; emission has to start again at the
    // first one.
    w.readPos = 0;
    w.state = DataMatrixWork::kPending;
    p.symbolIndex = 0;
    return 0;
}

// The last symbol of an automatic set gets the smallest size its data needs.
int64_t RefitLastSymbol(DataMatrixParam& p) {
    DataMatrixWork& w = *p.work;
    const int64_t at = w.readPos;
    // The planner writes its first symbol to patterns[0], so the pattern there is set aside and
    // put back once the new one has moved to symbolIndex. That index is at least 1 here, as a set
    // of one has lost its append mode.
    std::string first = std::move(w.patterns[0]);
    int64_t n = 0;
    if (p.model == 0) {
        n = PlanAutomaticSingle(p, nullptr, nullptr, false);
    } else {
        DataMatrixSize narrow, wide;
        if (!RectangularSizes(p.rows, narrow, wide)) return kDmBadSize;
        n = PlanAutomaticSingle(p, &narrow, &wide, false);
    }
    w.patterns[p.symbolIndex] = std::move(w.patterns[0]);
    w.patterns[0] = std::move(first);
    // The emitter must read the same characters that were just planned.
    w.readPos = at;
    if (n < 0) return -n;
    return n == 1 ? 0 : kDmBadSize;
}

int16_t* Encode(DataMatrixParam& p) {
    DataMatrixWork& w = *p.work;
    auto fail = [&](int64_t code) -> int16_t* {
        p.errorCode = code;
        return nullptr;
    };
    if (w.state == DataMatrixWork::kFresh) {
        // With no data the call ends without touching errorCode, which sets it apart from a
        // failure.
        if (!p.data || p.length <= 0) return nullptr;
        if (const int64_t r = PlanSet(p)) return fail(r);
    } else {
        // A caller that keeps asking after the last symbol ends up here, with kDmPastLastSymbol.
        if (p.symbolIndex < 0 || p.symbolIndex >= p.symbolCount) return fail(kDmPastLastSymbol);
        // Must come before emission, since it replaces both the pattern and the size. A set with a
        // fixed size keeps that size to the end.
        if (p.appendMode == 1 && p.columns == 0 && p.symbolIndex == p.symbolCount - 1) {
            if (const int64_t r = RefitLastSymbol(p)) return fail(r);
        }
    }
    if (const int64_t r = DataMatrixEmit(&p)) return fail(r);
    if (!DataMatrixAddCheckCodewords(w)) return fail(kDmNoMemory);
    const std::vector<uint8_t> mapping = DataMatrixPlaceModules(w);
    int16_t* symbol = DataMatrixBuildSymbol(w.size, mapping);
    if (!symbol) return fail(kDmNoMemory);
    p.outColumns = w.size.symbolColumns;
    p.outRows = w.size.symbolRows;
    // Advances only after success, so a failed call does not skip a symbol.
    ++p.symbolIndex;
    return symbol;
}

}  // namespace

int DataMatrixInitialize(DataMatrixParam* param) {
    return NewEncoderWork<DataMatrixWork>(param);
}

int16_t* DataMatrixEncode(DataMatrixParam* param) {
    return EncodeWithWork(param, kDmBadSize, kDmNoMemory, Encode);
}

void DataMatrixTerminate(DataMatrixParam* param) {
    DeleteEncoderWork(param);
}

}  // namespace ngxcore
