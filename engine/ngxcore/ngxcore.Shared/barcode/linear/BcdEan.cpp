#include "barcode/linear/BcdEan.h"

#include <cstdint>

#include "barcode/common/Gs1CheckDigit.h"
#include "barcode/linear/BcdPattern.h"
#include "barcode/tables/EanTable.h"

namespace ngxcore {

namespace {

// Writes modules left to right, each `module` dots wide; in the long layer
// only the runs marked as guards are drawn.
class EanWriter {
public:
    EanWriter(tagBCDSTRCT* rec, bool longLayer)
        : rec_(rec), module_(Bcd_GetDot(0, rec->nSize, 0)), long_(longLayer) {}

    // Element widths alternating from bar (barFirst) or space.
    void Widths(const uint8_t* widths, int count, bool barFirst, bool tall) {
        for (int e = 0; e < count; ++e) Run(widths[e], (e % 2 == 0) == barFirst, tall);
    }
    // Set A is space first, set C the same widths bar first, set B set C's
    // widths reversed.
    void Digit(int digit, int set, bool tall) {
        const uint8_t* w = kEanSetAWidths[digit];
        if (set == kEanSetB) {
            const uint8_t reversed[4] = {w[3], w[2], w[1], w[0]};
            Widths(reversed, 4, false, tall);
        } else {
            Widths(w, 4, set == kEanSetC, tall);
        }
    }
    void Space(int modules) { Run(modules, false, false); }
    int Position() const { return pos_; }

private:
    void Run(int modules, bool bar, bool tall) {
        pos_ = bcd::PutRun(rec_, pos_, modules * module_, bar && (tall || !long_));
    }

    tagBCDSTRCT* rec_;
    int module_;
    bool long_;
    int pos_ = 0;
};

// The text is the first `characters` - 1 data digits and their check digit.
void PutDigitsAndCheck(tagBCDSTRCT* rec, int characters) {
    for (int i = 0; i < characters - 1; ++i) bcd::PutText(rec, i, rec->szData[i]);
    bcd::PutText(rec, characters - 1, static_cast<char>('0' + Gs1CheckDigit(rec->szData, characters - 1)));
}

int TextDigit(const tagBCDSTRCT* rec, int i) {
    return bcd::DigitOf(rec->szText[i]);
}

// Modules 0-94 of an EAN-13 or UPC-A from the text already in the record.
void Ean13Symbol(tagBCDSTRCT* rec, EanWriter& w, bool upcA) {
    const int first = upcA ? 0 : 1;  // EAN-13's leading digit is not drawn
    const int lead = TextDigit(rec, 0);
    w.Widths(kEanNormalGuard, 3, true, true);
    for (int i = 0; i < 6; ++i) {
        const int set = upcA ? static_cast<int>(kEanSetA) : tblffc[lead][i];
        w.Digit(TextDigit(rec, first + i), set, upcA && i == 0);
    }
    w.Widths(kEanCentreGuard, 5, false, true);
    for (int i = 6; i < 12; ++i) w.Digit(TextDigit(rec, first + i), kEanSetC, upcA && i == 11);
    w.Widths(kEanNormalGuard, 3, true, true);
}

}  // namespace

void Bcd_GetEan13x(tagBCDSTRCT* rec, int characters, int layer) {
    const bool upcA = characters == 12;
    characters = upcA ? 12 : 13;
    PutDigitsAndCheck(rec, characters);
    EanWriter w(rec, layer != 0);
    Ean13Symbol(rec, w, upcA);
    bcd::Finish(rec, w.Position(), characters);
}

void Bcd_GetEan8x(tagBCDSTRCT* rec, int layer) {
    PutDigitsAndCheck(rec, 8);
    EanWriter w(rec, layer != 0);
    w.Widths(kEanNormalGuard, 3, true, true);
    for (int i = 0; i < 4; ++i) w.Digit(TextDigit(rec, i), kEanSetA, false);
    w.Widths(kEanCentreGuard, 5, false, true);
    for (int i = 4; i < 8; ++i) w.Digit(TextDigit(rec, i), kEanSetC, false);
    w.Widths(kEanNormalGuard, 3, true, true);
    bcd::Finish(rec, w.Position(), 8);
}

void Bcd_GetUpcex(tagBCDSTRCT* rec, int layer) {
    int d[7] = {};
    uint8_t upcE[6];
    for (int i = 1; i <= 6; ++i) {
        d[i] = bcd::DigitOf(rec->szData[i - 1]);
        upcE[i - 1] = static_cast<uint8_t>(d[i]);
    }
    uint8_t upcA[11];
    ExpandUpcE(upcE, upcA);
    const int check = Gs1CheckDigit(upcA, 11);

    bcd::PutText(rec, 0, '0');
    for (int i = 1; i <= 6; ++i) bcd::PutText(rec, i, static_cast<char>('0' + d[i]));
    bcd::PutText(rec, 7, static_cast<char>('0' + check));

    EanWriter w(rec, layer != 0);
    w.Widths(kEanNormalGuard, 3, true, true);
    for (int i = 0; i < 6; ++i) w.Digit(d[i + 1], tblzsupce[check][i], false);
    w.Widths(kUpceEndGuard, 6, false, true);
    w.Space(2);
    bcd::Finish(rec, w.Position(), 8);
}

void Bcd_GetISBN(tagBCDSTRCT* rec, int totalLength, int layer) {
    const int addOn = totalLength == 15 ? 2 : 5;
    for (int i = 0; i < 12; ++i) bcd::PutText(rec, i, rec->szData[i]);
    bcd::PutText(rec, 12, static_cast<char>('0' + Gs1CheckDigit(rec->szData, 12)));
    int a[5] = {};
    for (int i = 0; i < addOn; ++i) {
        bcd::PutText(rec, 13 + i, rec->szData[12 + i]);
        a[i] = bcd::DigitOf(rec->szData[12 + i]);
    }

    EanWriter w(rec, layer != 0);
    Ean13Symbol(rec, w, false);
    w.Space(9);
    // The add-on is never drawn in the long layer.
    w.Widths(kEanAddOnStart, 3, true, false);
    const uint8_t* sets = addOn == 2 ? tblIsbn2[(a[0] * 10 + a[1]) % 4]
                                     : tblIsbn5[(3 * (a[0] + a[2] + a[4]) + 9 * (a[1] + a[3])) % 10];
    for (int i = 0; i < addOn; ++i) {
        if (i) w.Widths(kEanAddOnSeparator, 2, false, false);
        w.Digit(a[i], sets[i], false);
    }
    w.Space(1);
    bcd::Finish(rec, w.Position(), 13 + addOn);
}

}  // namespace ngxcore
