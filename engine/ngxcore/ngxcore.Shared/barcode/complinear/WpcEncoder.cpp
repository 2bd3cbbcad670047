#include "barcode/complinear/WpcEncoder.h"

#include <cstdlib>

#include "barcode/common/Gs1CheckDigit.h"
#include "barcode/tables/EanTable.h"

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
        for (int i = 0; i < n; ++i) out_[++count_] = w[i];
    }
    // One digit in number set A or B (space first) or C (bar first).
    void Digit(int d, ngxcore::EanNumberSet set) {
        const uint8_t* a = ngxcore::kEanSetAWidths[d];
        if (set == ngxcore::kEanSetB) {
            const uint8_t b[4] = {a[3], a[2], a[1], a[0]};
            Add(b, 4);
        } else {
            Add(a, 4);
        }
    }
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
    if (param->length > form.digits) {
        param->errorCode = form.error;
        return nullptr;
    }
    uint8_t digits[13] = {};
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
    if (!param->eanFamily && param->shortForm) {
        uint8_t upcA[11];
        ngxcore::ExpandUpcE(digits, upcA);
        check = ngxcore::Gs1CheckDigit(upcA, 11);
    } else {
        check = ngxcore::Gs1CheckDigit(digits, form.digits);
    }
    digits[form.digits] = static_cast<uint8_t>(check);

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
        for (int i = 0; i < 6; ++i)
            w.Digit(digits[i], ngxcore::tblzsupce[check][i] ? ngxcore::kEanSetB : ngxcore::kEanSetA);
        w.Add(ngxcore::kUpceEndGuard, 6);
    } else {
        // EAN-13's first digit is not drawn; it chooses the sets of the left half.
        const int first = param->eanFamily && !param->shortForm ? 1 : 0;
        const int total = form.digits + 1;
        const int half = (total - first) / 2;
        for (int i = first; i < first + half; ++i) {
            const bool b = first && ngxcore::tblffc[digits[0]][i - 1];
            w.Digit(digits[i], b ? ngxcore::kEanSetB : ngxcore::kEanSetA);
        }
        w.Add(kEanCentreGuard, 5);
        for (int i = first + half; i < total; ++i) w.Digit(digits[i], ngxcore::kEanSetC);
        w.Add(kEanNormalGuard, 3);
    }
    w.Finish();
    param->checkDigit = check;
    return out;
}
