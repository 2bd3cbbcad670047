/*
 * Produces the linear component as rows of 0 and 1 modules, whichever encoder it comes from.
 * EncodeCompositeLinear refuses empty data and passes the request on by kind. EAN/UPC and GS1-128
 * come back as bar and space widths, which TakeWidthResult expands to a single row, while DataBar
 * comes back as modules and is split into its rows. Failure codes pass through MapLinearError on
 * the way out.
 */
#include "barcode/composite/CompositeLinear.h"

#include "barcode/common/ModuleBlock.h"
#include "barcode/complinear/Code128Encoder.h"
#include "barcode/complinear/WpcEncoder.h"
#include "barcode/databar/DataBarEncoder.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace gs1composite {

namespace {

using Block = ngxcore::ModuleBlock;

// The linear encoders' data errors become the composite's own; any other code
// passes unchanged.
int64_t MapLinearError(int64_t code) {
    // An EAN-8 data error, 21072, leaves as 21720, while out of memory, 25001, is not listed and
    // stays as it is.
    static constexpr std::pair<int64_t, int64_t> kMap[] = {
        {21070, 21710}, {21071, 21711}, {21072, 21720}, {21073, 21721}, {21060, 21730}, {21061, 21731},
        {21064, 21740}, {21065, 21741}, {21610, 21750}, {21611, 21751}, {21620, 21760}, {21621, 21761},
        {21630, 21770}, {21631, 21771}, {21120, 21780}, {21121, 21781}, {21122, 21782},
    };
    for (const auto& [from, to] : kMap)
        if (code == from) return to;
    return code;
}

// A width array of the linear encoders ([0] the count, then bar first) as
// one row of modules.
void TakeWidths(const int16_t* widths, CompositeLinear& out) {
    const int n = widths[0];
    std::vector<int16_t> row;
    int16_t colour = 1;
    for (int i = 1; i <= n; ++i) {
        // A width of zero or less adds no modules, but the colour still changes, so later elements
        // keep theirs. The array {3, 2, 1, 1} becomes 1 1 0 1, with width 4 and elementCount 3.
        row.insert(row.end(), static_cast<size_t>(widths[i] > 0 ? widths[i] : 0), colour);
        colour = static_cast<int16_t>(1 - colour);
    }
    out.width = static_cast<int>(row.size());
    out.elementCount = n;
    out.rows.push_back(std::move(row));
}

// What an EAN/UPC or Code 128 call returned: its width array (owned from here
// on) or, when null, its error code.
bool TakeWidthResult(int16_t* result, int64_t linearError, int64_t checkDigit, CompositeLinear& out,
                     int64_t& errorCode) {
    const Block widths(result);
    if (!widths) {
        errorCode = MapLinearError(linearError);
        return false;
    }
    TakeWidths(widths.get(), out);
    out.checkDigit = checkDigit;
    return true;
}

bool EncodeEanUpc(const LinearRequest& r, CompositeLinear& out, int64_t& errorCode) {
    WpcParam p;
    p.eanFamily = r.family;
    p.shortForm = r.variant;
    p.checkDigitMode = r.checkDigitMode;
    p.data = r.data;
    p.length = r.length;
    p.checkDigit = -1;
    // The encoder writes errorCode only on failure, so it starts from a known value.
    p.errorCode = 0;
    // The call is a statement of its own because it fills p, and the next line reads p's fields as
    // arguments; inside that argument list the order of evaluation would be open.
    int16_t* widths = WPCEncode(&p);
    return TakeWidthResult(widths, p.errorCode, p.checkDigit, out, errorCode);
}

bool EncodeGs1_128(const LinearRequest& r, CompositeLinear& out, int64_t& errorCode) {
    // GS1-128 data starts with FNC1.
    std::vector<uint8_t> data{0x1B, '1'};
    // The prefixed copy has to live until Code128Encode returns, since p.data points into it.
    data.insert(data.end(), r.data, r.data + r.length);
    Code128Param p;
    p.applicationMode = 1;
    p.checkDigitMode = r.checkDigitMode;
    p.manualCodeSets = r.manualCodeSets;
    p.messageAppend = 0;
    p.compositeType = r.compositeType;
    p.data = data.data();
    p.length = static_cast<int64_t>(data.size());
    p.checkDigit = -1;
    p.errorCode = 0;
    int16_t* widths = Code128Encode(&p);
    return TakeWidthResult(widths, p.errorCode, p.checkDigit, out, errorCode);
}

bool EncodeDataBar(const LinearRequest& r, CompositeLinear& out, int64_t& errorCode) {
    ngxcore::DataBarParam p;
    p.family = r.family;
    p.variant = r.variant;
    p.expandedColumns = r.expandedColumns;
    p.checkDigitMode = r.checkDigitMode;
    p.linkage = r.compositeType;
    p.data = r.data;
    p.length = r.length;
    p.checkDigit = -1;
    p.charsPerRow = -1;
    p.rowCount = -1;
    p.errorCode = 0;
    Block modules(ngxcore::DataBarEncode(&p));
    if (!modules) {
        errorCode = MapLinearError(p.errorCode);
        return false;
    }
    const int16_t* m = modules.get();
    const int rows = m[0];
    // The block holds the row count, then one cell count per row, then the cells of the rows in
    // turn. With m[0] = 2 the counts are m[1] and m[2], and the cells start at m[3].
    const int16_t* cells = m + 1 + rows;
    for (int i = 0; i < rows; ++i) {
        const int n = m[1 + i];
        out.rows.emplace_back(cells, cells + n);
        cells += n;
        // Rows may differ in length, so width follows the longest. elementCount stays 0, as there
        // are no widths to count.
        if (n > out.width) out.width = n;
    }
    out.checkDigit = p.checkDigit;
    out.charsPerRow = p.charsPerRow;
    out.rowCount = p.rowCount;
    return true;
}

}  // namespace

bool EncodeCompositeLinear(const LinearRequest& request, CompositeLinear& out, int64_t& errorCode) {
    if (!request.data || request.length <= 0) {
        // Code 0 marks a request with nothing to encode, as opposed to a failed one.
        errorCode = 0;
        return false;
    }
    switch (request.kind) {
        case LinearKind::DataBar:
            return EncodeDataBar(request, out, errorCode);
        case LinearKind::Ean:
            return EncodeEanUpc(request, out, errorCode);
        case LinearKind::Gs1_128:
            return EncodeGs1_128(request, out, errorCode);
    }
    // Reached only by a kind value outside the enumeration.
    errorCode = 25000;
    return false;
}

}  // namespace gs1composite
