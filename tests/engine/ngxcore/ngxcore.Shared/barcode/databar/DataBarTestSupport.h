/*
 * Turns one DataBar request into rows of '0' and '1' that a test can compare as text.
 * EncodeDataBar copies a Request into the encoder's parameter record, fills the output fields with
 * marker values, and unpacks the returned block. The named requests cover the family and variant
 * pairs, and Fnc1 prepares GS1 test strings.
 */
#pragma once
// Calls DataBarEncode on a string and splits its module array into rows.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "barcode/databar/DataBarEncoder.h"

namespace ngxcore::test {

struct Encoded {
    DataBarParam param;
    bool ok = false;
    std::vector<std::string> rows;  // '1' dark, '0' light
    size_t values = 0;              // header and modules that the header describes
};

struct Request {
    int64_t family = 0;
    int16_t variant = 0;
    int16_t checkDigitMode = 1;
    int16_t linkage = 0;
    int16_t expandedColumns = 0;
};

inline Encoded EncodeDataBar(const std::string& data, const Request& r) {
    Encoded e;
    e.param.family = r.family;
    e.param.variant = r.variant;
    e.param.checkDigitMode = r.checkDigitMode;
    e.param.linkage = r.linkage;
    e.param.expandedColumns = r.expandedColumns;
    // The record borrows the caller's bytes, so param.data in the result is valid only as long as
    // that string lives.
    e.param.data = reinterpret_cast<const uint8_t*>(data.data());
    e.param.length = static_cast<int64_t>(data.size());
    e.param.checkDigit = -1;
    e.param.charsPerRow = -1;
    e.param.rowCount = -1;
    e.param.errorCode = -7;  // must stay as it is on success
    std::unique_ptr<int16_t, decltype(&std::free)> block(DataBarEncode(&e.param), &std::free);
    // On failure ok stays false and rows stays empty; param still carries the errorCode for the
    // test to read.
    if (!block) return e;
    e.ok = true;
    const int16_t* v = block.get();
    const int rows = v[0];
    // The block holds the row count, one length per row, then all modules. With two rows of 50
    // modules, m starts at v + 3 and values ends as 3 + 100 = 103.
    const int16_t* m = v + 1 + rows;
    e.values = 1 + static_cast<size_t>(rows);
    for (int r2 = 0; r2 < rows; ++r2) {
        std::string row;
        for (int c = 0; c < v[1 + r2]; ++c) row += *m++ ? '1' : '0';
        e.values += row.size();
        e.rows.push_back(std::move(row));
    }
    return e;
}

inline const Request kOmni{0, 0};
inline const Request kTruncated{0, 1};
inline const Request kStacked{0, 2};
inline const Request kStackedOmni{0, 3};
inline const Request kLimited{1, 0};
inline const Request kExpanded{2, 0};

inline Request ExpandedStacked(int segments) {
    Request r{2, 1};
    r.expandedColumns = static_cast<int16_t>(segments);
    return r;
}

// Escape 0x1B 0x31 for FNC1, written as '|' in test data.
inline std::string Fnc1(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '|')
            out +=
                "\x1b"
                "1";
        else
            out += c;
    }
    return out;
}

}  // namespace ngxcore::test
