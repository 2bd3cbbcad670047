/*
 * Builds a whole composite symbol in one array of 16-bit values: the two-dimensional component,
 * the linear component and the separator between them. GS1CompositeEncode splits the input at its
 * line break and encodes the linear part first, because its width can decide the component's
 * column count and position. The composite part is then compacted and passed to the PDF417
 * encoder, and both results are drawn into the array at the shifts kModels gives for the model.
 * Failures leave through Fail with a null result, and the local owners release what was allocated.
 */
#include "barcode/composite/Gs1CompositeEncoder.h"

#include "barcode/common/ModuleBlock.h"
#include "barcode/composite/CompositeCompaction.h"
#include "barcode/composite/CompositeLinear.h"
#include "barcode/pdf417/Pdf417Param.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using gs1composite::CompositeLinear;
using gs1composite::LinearKind;

// GuardMarks draws three separator rows, the other kinds draw one.
enum class Separator { GuardMarks, DataBarRule, LimitedRule, Complement };
enum class Finders { None, Omni, Stacked, Expanded };

// Both shifts are in modules from the left edge of the common array and line the two components up
// with each other.
struct CompositeModel {
    LinearKind linear;
    int16_t family;   // DataBar family, or EAN (1) / UPC (0)
    int16_t variant;  // DataBar variant, or the short form of EAN/UPC
    int16_t columns;  // component data columns; 0 for model 24 (derived)
    int16_t linearShift;
    int16_t componentShift;  // -1: from the Code 128 width
    Separator separator;
    Finders finders;
};

// Indexed by the model number, so the order of the rows is fixed. The component type comes from
// the caller's compositeType and not from this table. Paired rows are equal except for EAN-8 and
// Limited, whose shifts differ.
constexpr CompositeModel kModels[25] = {
    {LinearKind::Ean, 1, 0, 4, 3, 0, Separator::GuardMarks, Finders::None},  // EAN-13
    {LinearKind::Ean, 1, 0, 4, 3, 0, Separator::GuardMarks, Finders::None},
    {LinearKind::Ean, 1, 1, 3, 4, 0, Separator::GuardMarks, Finders::None},  // EAN-8
    {LinearKind::Ean, 1, 1, 3, 14, 0, Separator::GuardMarks, Finders::None},
    {LinearKind::Ean, 0, 0, 4, 3, 0, Separator::GuardMarks, Finders::None},  // UPC-A
    {LinearKind::Ean, 0, 0, 4, 3, 0, Separator::GuardMarks, Finders::None},
    {LinearKind::Ean, 0, 1, 2, 3, 0, Separator::GuardMarks, Finders::None},  // UPC-E
    {LinearKind::Ean, 0, 1, 2, 3, 0, Separator::GuardMarks, Finders::None},
    {LinearKind::DataBar, 0, 0, 4, 4, 0, Separator::DataBarRule, Finders::Omni},  // Omnidirectional
    {LinearKind::DataBar, 0, 0, 4, 4, 0, Separator::DataBarRule, Finders::Omni},
    {LinearKind::DataBar, 0, 1, 4, 4, 0, Separator::DataBarRule, Finders::Omni},  // Truncated
    {LinearKind::DataBar, 0, 1, 4, 4, 0, Separator::DataBarRule, Finders::Omni},
    {LinearKind::DataBar, 0, 2, 2, 0, 1, Separator::DataBarRule, Finders::Stacked},  // Stacked
    {LinearKind::DataBar, 0, 2, 2, 0, 1, Separator::DataBarRule, Finders::Stacked},
    {LinearKind::DataBar, 0, 3, 2, 0, 1, Separator::DataBarRule, Finders::Stacked},  // Stacked Omni
    {LinearKind::DataBar, 0, 3, 2, 0, 1, Separator::DataBarRule, Finders::Stacked},
    {LinearKind::DataBar, 1, 0, 3, 0, 1, Separator::LimitedRule, Finders::None},  // Limited
    {LinearKind::DataBar, 1, 0, 3, 9, 0, Separator::LimitedRule, Finders::None},
    {LinearKind::DataBar, 2, 0, 4, 0, 2, Separator::DataBarRule, Finders::Expanded},  // Expanded
    {LinearKind::DataBar, 2, 0, 4, 0, 2, Separator::DataBarRule, Finders::Expanded},
    {LinearKind::DataBar, 2, 1, 4, 0, 2, Separator::DataBarRule, Finders::Expanded},  // Expanded Stacked
    {LinearKind::DataBar, 2, 1, 4, 0, 2, Separator::DataBarRule, Finders::Expanded},
    {LinearKind::Gs1_128, 0, 0, 4, 0, -1, Separator::Complement, Finders::None},  // GS1-128
    {LinearKind::Gs1_128, 0, 0, 4, 0, -1, Separator::Complement, Finders::None},
    {LinearKind::Gs1_128, 0, 0, 0, 7, 0, Separator::Complement, Finders::None},
};

constexpr int64_t kErrNoFit = 22102;
constexpr int64_t kErrSetting = 25000;
constexpr int64_t kErrMemory = 25001;
constexpr int kMaxCcCColumns = 30;

using Block = ngxcore::ModuleBlock;

// Ends the PDF417 session on every way out, but only after a successful initialization.
struct Pdf417Session {
    Pdf417Param param;
    bool initialized = false;
    ~Pdf417Session() {
        if (initialized) PDF417Terminate(&param);
    }
};

int16_t* Fail(Gs1CompositeParam& p, int64_t code) {
    p.errorCode = code;
    return nullptr;
}

// The separator over the top DataBar row: the complement of the row with
// light ends, and over the finders the light modules alternate instead.
void DataBarSeparator(const std::vector<int16_t>& row, Finders finders, bool limited, int16_t* out) {
    const int n = static_cast<int>(row.size());
    // Limited's row ends in five light modules behind its guard; the light end
    // of the separator covers them and the last four modules of the symbol.
    constexpr int kLimitedTrailingLight = 5;
    // For a Limited row of 79 modules the light end starts at 79 - 4 - 5 = 70; for other rows it
    // is the last four modules.
    const int lightFrom = n - 4 - (limited ? kLimitedTrailingLight : 0);
    for (int i = 0; i < n; ++i) out[i] = static_cast<int16_t>(i < 4 || i >= lightFrom ? 0 : 1 - row[i]);
    if (limited) return;
    // Rewrites 13 modules: under a dark module the separator is light, and along a light run it
    // alternates, starting dark. A row part 0 0 0 1 0 becomes 1 0 1 0 1. The count starts afresh
    // at from, whatever colour comes before it.
    auto redo = [&](int from) {
        int lightRun = 0;
        for (int i = from; i < from + 13 && i < n; ++i) {
            if (i < 0) continue;
            if (row[i] != 0) {
                out[i] = 0;
                lightRun = 0;
            } else {
                out[i] = static_cast<int16_t>(lightRun % 2 == 0 ? 1 : 0);
                ++lightRun;
            }
        }
    };
    constexpr int kFinderWidth = 15;
    switch (finders) {
        case Finders::Omni:
            redo(18);
            // The second finder is mirrored, so its 13 modules are the last of its 15: the range
            // starts at 65, against 18 for the first finder.
            redo(63 + kFinderWidth - 13);
            break;
        case Finders::Stacked:
            redo(18);
            break;
        case Finders::Expanded:
            // Finders repeat every 49 modules and every other one is mirrored, which moves the
            // start by 2. A row of 102 modules gets ranges from 19 and from 70; a third finder
            // would end at 132 and stops the loop.
            for (int k = 0; 19 + 49 * k + kFinderWidth <= n; ++k) {
                const int at = 19 + 49 * k;
                redo(k % 2 == 0 ? at : at + kFinderWidth - 13);
            }
            break;
        case Finders::None:
            break;
    }
}

}  // namespace

int16_t* GS1CompositeEncode(Gs1CompositeParam* param) {
    if (!param) return nullptr;
    Gs1CompositeParam& p = *param;
    // Null data counts as empty, whatever length says.
    const int64_t length = p.data ? p.length : 0;
    if (length <= 0) return Fail(p, 0);

    // Step 1: one line break parts the linear data from the composite data.
    // Input with more breaks is refused like input without one: the linear
    // part would otherwise be cut from the wrong place.
    int64_t breakStart = -1, breakEnd = -1;
    for (int64_t i = 0; i < length; ++i) {
        int64_t breakLength = 0;
        // A carriage return without a line feed is no break here and stays in the data of its
        // part.
        if (p.data[i] == '\n')
            breakLength = 1;
        else if (p.data[i] == '\r' && i + 1 < length && p.data[i + 1] == '\n')
            breakLength = 2;
        if (breakLength == 0) continue;
        if (breakStart >= 0) return Fail(p, 0);
        breakStart = i;
        breakEnd = i + breakLength;
        // Steps over the line feed of a CR LF pair, which would otherwise count as a second break.
        i += breakLength - 1;
    }
    if (breakStart < 0) return Fail(p, 0);
    const int64_t compositeLength = length - breakEnd;
    const int64_t linearLength = breakStart;
    if (compositeLength == 0 || linearLength == 0) return Fail(p, 0);
    // Has to come before the table access below, which relies on model being 0 to 24.
    if (p.model < 0 || p.model > 24 || p.compositeType < 1 || p.compositeType > 3)
        return Fail(p, kErrSetting);
    const CompositeModel& model = kModels[p.model];
    const uint8_t* composite = p.data + breakEnd;

    try {
        // Step 2: the linear component.
        CompositeLinear linear;
        gs1composite::LinearRequest request;
        request.kind = model.linear;
        request.family = model.family;
        request.variant = model.variant;
        // The caller's column count reaches the linear encoder for Expanded Stacked only; the
        // other models pass 0.
        request.expandedColumns = model.family == 2 && model.variant == 1 ? p.expandedColumns : 0;
        request.checkDigitMode = p.checkDigitMode;
        request.manualCodeSets = p.manualCodeSets;
        request.compositeType = p.compositeType;
        request.data = p.data;
        request.length = linearLength;
        int64_t linearError = 0;
        if (!gs1composite::EncodeCompositeLinear(request, linear, linearError)) return Fail(p, linearError);
        // These results go to the caller at once, so they stay set even if a later step fails.
        p.checkDigit = linear.checkDigit;
        if (model.linear == LinearKind::DataBar) {
            p.charsPerRow = linear.charsPerRow;
            p.rowCount = linear.rowCount;
        }

        // Step 3.
        if (compositeLength < 3) return Fail(p, 0);

        // Step 4: the component's size.
        int16_t columns = model.columns;
        if (p.model == 24) {
            columns = p.expandedColumns;
            if (columns == 0) {
                // Takes the first column count whose width, 69 + 17 * columns, exceeds the linear
                // width, up to 30. For a linear width of 200, 7 columns give 188 and 8 give 205,
                // so the result is 8.
                columns = 1;
                while (columns < kMaxCcCColumns && 69 + 17 * columns <= linear.width) ++columns;
            }
        }

        // Step 5: the component.
        gs1composite::ComponentData component;
        if (const int64_t rc = gs1composite::CompactComponent(composite, compositeLength, p.compositeType,
                                                              columns, p.rows, component))
            return Fail(p, rc);
        // Declared after component, so it is destroyed first and the session ends while the data
        // that pp.data points to still exists.
        Pdf417Session pdf;
        Pdf417Param& pp = pdf.param;
        pp.micro = p.compositeType == gs1composite::kTypeCcC ? 0 : 1;
        pp.truncated = 0;
        pp.prepared = 1;
        pp.eccLevel = p.eccLevel;
        pp.eccPercent = p.eccPercent;
        pp.columns = columns;
        // CC-A and CC-B have to use the row count their data was compacted for; CC-C passes on the
        // caller's value, where compaction settles no size.
        pp.rows = p.compositeType == gs1composite::kTypeCcC ? p.rows : component.rows;
        pp.aspectRatio = 0;
        pp.compositeType = p.compositeType;
        pp.outColumns = pp.outRows = -1;
        pp.symbolCount = pp.symbolIndex = 1;
        if (p.compositeType == gs1composite::kTypeCcA) {
            // For CC-A the length counts codewords, for the other types bytes.
            pp.data = component.codewords.data();
            pp.length = static_cast<int64_t>(component.codewords.size());
        } else {
            pp.data = component.bytes.data();
            pp.length = static_cast<int64_t>(component.bytes.size());
        }
        if (!PDF417Initialize(&pp)) return Fail(p, kErrMemory);
        // Set only now, so that a failed initialization is not followed by a terminate call.
        pdf.initialized = true;
        Block widths(PDF417Encode(&pp));
        // The PDF417 encoder's 22101 is reported as the composite's own no-fit code; others pass
        // unchanged.
        if (!widths) return Fail(p, pp.errorCode == 22101 ? kErrNoFit : pp.errorCode);
        p.outColumns = pp.outColumns;
        p.outRows = pp.outRows;

        // Step 6: width and placement.
        const int elementsPerRow = widths.get()[0];
        // The result starts with the number of elements per row and the width in modules; the
        // element widths follow from index 2, row after row.
        const int componentWidth = widths.get()[1];
        const int componentRows = pp.outRows;
        int componentShift = model.componentShift;
        if (componentShift < 0) {
            // A Code 128 character has six elements and the stop has seven, so this is the
            // character count with the stop included: 73 elements give 12. The shift is then 132 -
            // 100 - 11 * 1 = 21. Up to 9 characters, 99 modules, the component stays at the left
            // edge.
            const int n = (linear.elementCount - 1) / 6;
            componentShift = 11 * n >= 100 ? 11 * n - 100 - 11 * ((n - 9) / 2) : 0;
        }
        // Wide enough for both components after their shifts, as every row in the array has this
        // one width.
        const int64_t W =
            std::max<int64_t>(linear.width + model.linearShift, componentWidth + componentShift);

        // Step 7: the array.
        const bool dataBar = model.linear == LinearKind::DataBar;
        // L and S are the indexes where the linear part and the separator start. The component's
        // rows begin at 3, DataBar puts its row count before its rows, and the separator has its
        // own row count in front. With W = 100, 5 component rows and no DataBar, L is 503, S is
        // 603 and the total is 904.
        const int64_t R = static_cast<int64_t>(linear.rows.size());
        const int64_t L = 3 + componentRows * W;
        const int64_t S = dataBar ? L + 1 + R * W : L + W;
        // The offsets are stored in 16 bits, so S has to stay below 65536. From 32768 on they
        // appear negative as int16_t and have to be read as unsigned. The sums are 64-bit, so the
        // test itself cannot wrap.
        if (componentRows * W > 65532 || S >= 65536) return Fail(p, kErrNoFit);
        // Outside DataBar three separator rows are reserved; GS1-128 fills one and the other two
        // stay zero.
        const int64_t total = dataBar ? S + 1 + W : S + 1 + 3 * W;
        // The zeroed memory matters: the drawing below relies on light modules being there
        // already.
        Block out(static_cast<int16_t*>(std::calloc(static_cast<size_t>(total), sizeof(int16_t))));
        if (!out) return Fail(p, kErrMemory);
        int16_t* a = out.get();
        a[0] = static_cast<int16_t>(W);
        a[1] = static_cast<int16_t>(S);
        a[2] = static_cast<int16_t>(L);

        const int16_t* rowWidths = widths.get() + 2;
        for (int r = 0; r < componentRows; ++r) {
            int16_t* row = a + 3 + r * W;
            int64_t col = componentShift;
            bool bar = true;
            // The array starts cleared: only the bars are written, a run at a time.
            for (int e = 0; e < elementsPerRow && col < W; ++e, bar = !bar) {
                // A run is cut at the right edge so that it cannot spill into the next row.
                // Skipping an empty run still flips bar, since continue goes through the loop's
                // step.
                const int64_t run = std::min<int64_t>(rowWidths[r * elementsPerRow + e], W - col);
                if (run <= 0) continue;
                if (bar) std::fill_n(row + col, run, int16_t(1));
                col += run;
            }
        }

        int16_t* linearRow = a + L;
        if (dataBar) {
            // Only DataBar can have several rows, so only its part carries a count, and the
            // modules start one place later.
            a[L] = static_cast<int16_t>(R);
            linearRow = a + L + 1;
        }
        for (int64_t r = 0; r < R; ++r) {
            const auto& modules = linear.rows[static_cast<size_t>(r)];
            for (size_t c = 0; c < modules.size() && model.linearShift + static_cast<int64_t>(c) < W; ++c)
                linearRow[r * W + model.linearShift + static_cast<int64_t>(c)] = modules[c];
        }

        int16_t* sep = a + S + 1;
        // The separator lies against the top linear row, so it is derived from that row alone,
        // also for stacked symbols.
        const std::vector<int16_t>& top = linear.rows.front();
        const int64_t ls = model.linearShift;
        // Columns outside the array are dropped, which keeps a mark from landing in a neighbouring
        // row.
        auto mark = [&](int16_t* row, int64_t col) {
            if (col >= 0 && col < W) row[col] = 1;
        };
        switch (model.separator) {
            case Separator::GuardMarks:
                a[S] = 3;
                // The first and third rows mark the columns of the outermost bars, the second
                // marks one column further out on both sides. With a shift of 3 and a width of 95
                // that is 3 and 97, then 2 and 98, then 3 and 97 again.
                mark(sep, ls);
                mark(sep, ls + linear.width - 1);
                mark(sep + W, ls - 1);
                mark(sep + W, ls + linear.width);
                mark(sep + 2 * W, ls);
                mark(sep + 2 * W, ls + linear.width - 1);
                break;
            case Separator::Complement:
                a[S] = 1;
                for (int64_t c = 0; c < linear.width && ls + c < W; ++c)
                    sep[ls + c] = static_cast<int16_t>(1 - top[static_cast<size_t>(c)]);
                break;
            case Separator::DataBarRule:
            case Separator::LimitedRule: {
                a[S] = 1;
                // DataBarSeparator writes one value per module of the top row, so the buffer has
                // that size; the copy below then clips it to W.
                std::vector<int16_t> row(top.size());
                DataBarSeparator(top, model.finders, model.separator == Separator::LimitedRule, row.data());
                for (size_t c = 0; c < row.size() && ls + static_cast<int64_t>(c) < W; ++c)
                    sep[ls + c] = row[c];
                break;
            }
        }
        // Ownership of the array passes to the caller here. errorCode is not written on success.
        return out.release();
    } catch (const std::bad_alloc&) {
        return Fail(p, kErrMemory);
    }
}
