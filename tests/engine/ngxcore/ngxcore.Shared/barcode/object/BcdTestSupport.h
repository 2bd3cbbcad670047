/*
 * Turns the symbol forms a barcode object keeps into module rows that a test can compare or hand
 * to the image decoder. Packed bits, byte patterns and PDF417 modules become strings of '1' and
 * '0', while matrix symbols become rows of booleans. DecodeLinear goes one step further and
 * renders and decodes its row.
 */
#pragma once
// Rendering the symbols a barcode object keeps, for the decoder.
#include <string>
#include <vector>

#include "BarcodeTestImage.h"
#include "MaxiCodeTestImage.h"
#include "barcode/object/BcdObj.h"

namespace bcdtest {

using nuvex::testing::Decode;
using nuvex::testing::Decoded;
using nuvex::testing::DecodeOptions;

inline std::string Dots(const ngxcore::tagBCDSTRCT& rec) {
    std::string s;
    // Bits are packed lowest first: dot 10 is bit 2 of byte 1.
    for (int k = 0; k < rec.nPatternLen; ++k) s += (rec.byPattern[k >> 3] >> (k & 7)) & 1 ? '1' : '0';
    return s;
}

inline Decoded DecodeLinear(const ngxcore::CBcdObj& o, DecodeOptions opt = {}) {
    return Decode(nuvex::testing::RenderModuleRows({Dots(*o.barPattern)}, 2, 60, 24), opt);
}

// Matrix k of the object (QR Code, Data Matrix), columns x rows modules.
inline std::vector<std::vector<bool>> Matrix(const ngxcore::CBcdObj& o, int k, int columns, int rows) {
    std::vector<std::vector<bool>> m(static_cast<size_t>(rows),
                                     std::vector<bool>(static_cast<size_t>(columns)));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) m[size_t(y)][size_t(x)] = o.ModuleAt(k, y, x);
    return m;
}

// Aztec symbol k of the object, its side squared.
inline std::vector<std::vector<bool>> AztecMatrix(const ngxcore::CBcdObj& o, int k = 0) {
    const int s = o.aztecSide;
    std::vector<std::vector<bool>> m(static_cast<size_t>(s), std::vector<bool>(static_cast<size_t>(s)));
    // Symbols lie one after another, s * s entries each: with side 15, symbol 1 starts at entry
    // 225.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) m[size_t(y)][size_t(x)] = o.aztecModules[size_t((k * s + y) * s + x)] != 0;
    return m;
}

inline std::vector<std::string> PatternRows(const std::vector<uint8_t>& p) {
    std::vector<std::string> rows;
    if (p.size() < 4) return rows;
    const int count = p[0] | (p[1] << 8);
    size_t i = 4;
    // A 0xFF byte ends each row, so 81 00 81 FF gives "101". The loop also stops when the bytes
    // run out before the count does.
    for (int r = 0; r < count && i < p.size(); ++r) {
        std::string row;
        while (i < p.size() && p[i] != 0xFF) row += p[i++] == 0x81 ? '1' : '0';
        ++i;
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> Pdf417Rows(const ngxcore::BcdPdf417Symbol& s) {
    std::vector<std::string> rows;
    for (int r = 0; r < s.rows; ++r) {
        std::string row;
        for (int c = 0; c < s.width; ++c) row += s.Module(r, c) ? '1' : '0';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bcdtest
