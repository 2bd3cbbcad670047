/*
 * Encodes data with zint and copies the symbol into plain strings of modules, so that nothing of
 * zint's own memory is needed after the call.
 */
#include "ZintReference.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace nuvex::testing {

namespace {
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
}  // namespace

ZintResult ZintEncode(int symbology, const std::string& data, const ZintOptions& options)
{
    ZintResult out;
    std::unique_ptr<zint_symbol, ZintDeleter> sym(ZBarcode_Create());
    sym->symbology = symbology;
    sym->option_1 = options.option1;
    sym->option_2 = options.option2;
    sym->option_3 = options.option3;
    sym->input_mode = options.inputMode;
    if (!options.primary.empty()) {
        std::strncpy(sym->primary, options.primary.c_str(), sizeof sym->primary - 1);
    }
    const int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    // zint's warning codes lie below ZINT_ERROR, so a symbol made with a warning still counts as
    // ok and the warning text is not passed on.
    if (rc >= ZINT_ERROR) {
        out.error = sym->errtxt;
        return out;
    }
    out.ok = true;
    out.width = sym->width;
    for (int r = 0; r < sym->rows; ++r) {
        std::string row;
        // Eight modules are packed in a byte, lowest bit first: column 10 is bit 2 of byte 1.
        for (int c = 0; c < sym->width; ++c) row += (sym->encoded_data[r][c >> 3] >> (c & 7)) & 1 ? '1' : '0';
        out.rows.push_back(std::move(row));
        out.rowHeights.push_back(sym->row_height[r]);
    }
    return out;
}

}  // namespace nuvex::testing
