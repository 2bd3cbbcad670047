/*
 * Draws EAN-13, EAN-8, UPC-A and UPC-E as bar and space widths. WPCEncode gets the digit count and
 * error code from FormOf, pads and checks the digits, computes the check digit, and passes guards
 * and digits to Widths in drawing order. The block is allocated only after the input checks, so
 * their failure returns have nothing to free.
 */
#include "barcode/complinear/WpcEncoder.h"

#include <cstdlib>

#include "barcode/common/Gs1CheckDigit.h"
#include "barcode/tables/EanTable.h"

// Column 0 is indexed by EAN-13's first digit, column 1 by the UPC-E check digit. The lowest bit
// belongs to the first drawn digit, and a 1 selects set B: first digit 1 gives A A B A B B.
const uint8_t WPC_Pattern::_cPrefixTable[10][2] = {
    {0b000000, 0b000111}, {0b110100, 0b001011}, {0b101100, 0b010011}, {0b011100, 0b100011},
    {0b110010, 0b001101}, {0b100110, 0b011001}, {0b001110, 0b110001}, {0b101010, 0b010101},
    {0b011010, 0b100101}, {0b010110, 0b101001},
};

const uint8_t WPC_Pattern::_cRightPatternTable[10][4] = {
    {3, 2, 1, 1}, {2, 2, 2, 1}, {2, 1, 2, 2}, {1, 4, 1, 1}, {1, 1, 3, 2},
    {1, 2, 3, 1}, {1, 1, 1, 4}, {1, 3, 1, 2}, {1, 2, 1, 3}, {3, 1, 1, 2},
};

// The first four widths of a row are set A, the last four set B, which is A mirrored.
const uint8_t Supplement_Pattern::_cPatternTable[10][8] = {
    {3, 2, 1, 1, 1, 1, 2, 3}, {2, 2, 2, 1, 1, 2, 2, 2}, {2, 1, 2, 2, 2, 2, 1, 2}, {1, 4, 1, 1, 1, 1, 4, 1},
    {1, 1, 3, 2, 2, 3, 1, 1}, {1, 2, 3, 1, 1, 3, 2, 1}, {1, 1, 1, 4, 4, 1, 1, 1}, {1, 3, 1, 2, 2, 1, 3, 1},
    {1, 2, 1, 3, 3, 1, 2, 1}, {3, 1, 1, 2, 2, 1, 1, 3},
};

namespace {

struct Form {
    int digits;  // without the check digit
    int64_t error;
};

Form FormOf(const WpcParam& p) {
    if (p.eanFamily) return p.shortForm ? Form{7, kWpcBadEan8} : Form{12, kWpcBadEan13};
    return p.shortForm ? Form{6, kWpcBadUpcE} : Form{11, kWpcBadUpcA};
}

class Widths {
public:
    explicit Widths(int16_t* out) : out_(out) {}
    void Add(const uint8_t* w, int n) {
        // The pre-increment keeps slot 0 free for the count, which Finish stores once all widths
        // are in.
        for (int i = 0; i < n; ++i) out_[++count_] = w[i];
    }
    // One digit of the left half in number set A or B (space first)...
    void Left(int d, bool setB) { Add(Supplement_Pattern::_cPatternTable[d] + (setB ? 4 : 0), 4); }
    // ...or of the right half in set C (bar first).
    void Right(int d) { Add(WPC_Pattern::_cRightPatternTable[d], 4); }
    void Finish() { out_[0] = count_; }

private:
    int16_t* out_;
    int16_t count_ = 0;
};

}  // namespace

int16_t* WPCEncode(WpcParam* param) {
    const Form form = FormOf(*param);
    if (param->length <= 0 || !param->data) {
        param->errorCode = 0;
        return nullptr;
    }
    // The input must not include the check digit: 13 digits for EAN-13 are refused.
    if (param->length > form.digits) {
        param->errorCode = form.error;
        return nullptr;
    }
    uint8_t digits[13] = {};
    // Short input is filled with zeros on the left: 123 as UPC-A gets eight of them.
    const int64_t pad = form.digits - param->length;
    for (int64_t i = 0; i < param->length; ++i) {
        const uint8_t c = param->data[i];
        if (c < '0' || c > '9') {
            param->errorCode = form.error;
            return nullptr;
        }
        digits[pad + i] = static_cast<uint8_t>(c - '0');
    }

    int check;
    // UPC-E takes its check digit from the expanded 11-digit UPC-A number, not from its own six
    // digits.
    if (!param->eanFamily && param->shortForm) {
        uint8_t upcA[11];
        ngxcore::ExpandUpcE(digits, upcA);
        check = ngxcore::Gs1CheckDigit(upcA, 11);
    } else {
        check = ngxcore::Gs1CheckDigit(digits, form.digits);
    }
    digits[form.digits] = static_cast<uint8_t>(check);

    // The longest form has 59 widths, so with the count 60 of the 512 values are used.
    int16_t* out = static_cast<int16_t*>(std::malloc(1024));
    if (!out) {
        param->errorCode = kWpcOutOfMemory;
        return nullptr;
    }
    Widths w(out);
    using ngxcore::kEanCentreGuard;
    using ngxcore::kEanNormalGuard;
    w.Add(kEanNormalGuard, 3);
    if (!param->eanFamily && param->shortForm) {
        // The check digit is not drawn here; it shows only in the choice of sets.
        for (int i = 0; i < 6; ++i) w.Left(digits[i], (WPC_Pattern::_cPrefixTable[check][1] >> i) & 1);
        w.Add(ngxcore::kUpceEndGuard, 6);
    } else {
        // EAN-13's first digit is not drawn; it chooses the sets of the left half.
        const int first = param->eanFamily && !param->shortForm ? 1 : 0;
        const int total = form.digits + 1;
        // EAN-13 draws digits 1 to 6 left and 7 to 12 right; EAN-8 splits 4 and 4, UPC-A 6 and 6.
        const int half = (total - first) / 2;
        for (int i = first; i < first + half; ++i)
            w.Left(digits[i], first && ((WPC_Pattern::_cPrefixTable[digits[0]][0] >> (i - 1)) & 1));
        w.Add(kEanCentreGuard, 5);
        for (int i = first + half; i < total; ++i) w.Right(digits[i]);
        w.Add(kEanNormalGuard, 3);
    }
    w.Finish();
    param->checkDigit = check;
    return out;
}
