#pragma once
#include <cstring>
#include <memory>
#include <string>

#include "BarcodeTestImage.h"
#include "barcode/linear/BcdBarcode.h"
#include "barcode/linear/BcdStrct.h"

namespace lineartest {

struct Options {
    int size = 0;
    int check = 0;
    int ratio = 0;
};

// The record is 9 KB, so tests keep it on the heap.
inline std::unique_ptr<ngxcore::tagBCDSTRCT> Encode(int protocol, const std::string& data, Options o = {},
                                                    int* result = nullptr) {
    auto rec = std::make_unique<ngxcore::tagBCDSTRCT>();
    rec->nProtocol = static_cast<uint16_t>(protocol);
    rec->nSize = static_cast<int16_t>(o.size);
    rec->nCheckDigit = static_cast<uint16_t>(o.check);
    rec->nRatio = static_cast<uint16_t>(o.ratio);
    std::memcpy(rec->szData, data.data(), std::min(data.size(), sizeof rec->szData));
    rec->nDataLen = static_cast<int16_t>(data.size());
    const int r = ngxcore::Bcd_GetBarcode(rec.get());
    if (result) *result = r;
    return rec;
}

inline std::string Text(const ngxcore::tagBCDSTRCT& rec) {
    return std::string(rec.szText, rec.nTextLen);
}

// One character a pattern dot, '1' bar.
inline std::string Dots(const ngxcore::tagBCDSTRCT& rec) {
    std::string s;
    for (int k = 0; k < rec.nPatternLen; ++k) s += (rec.byPattern[k >> 3] >> (k & 7)) & 1 ? '1' : '0';
    return s;
}

// Every bit behind nPatternLen must be clear.
inline bool TailIsClear(const ngxcore::tagBCDSTRCT& rec) {
    for (int k = rec.nPatternLen; k < ngxcore::kBcdPatternDots; ++k)
        if ((rec.byPattern[k >> 3] >> (k & 7)) & 1) return false;
    return true;
}

// Keeps every step-th dot, turning a pattern at `step` dots a module into modules.
inline std::string Modules(const std::string& dots, int step) {
    std::string s;
    for (size_t i = 0; i < dots.size(); i += step) s += dots[i];
    return s;
}

inline nuvex::testing::Decoded DecodeDots(const std::string& dots, const nuvex::testing::DecodeOptions& opt) {
    return nuvex::testing::Decode(nuvex::testing::RenderModuleRows({dots}, 2, 60, 24), opt);
}

}  // namespace lineartest
