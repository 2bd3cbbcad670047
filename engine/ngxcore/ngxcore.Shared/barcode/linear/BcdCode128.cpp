#include "barcode/linear/BcdCode128.h"

#include <cstdint>

#include "barcode/linear/BcdPattern.h"
#include "barcode/tables/Code128Table.h"

namespace ngxcore {

namespace {

enum class Kind { Digit, Control, Lower, Other };
enum class Set { A, B, C };

Kind KindOf(uint8_t b) {
    if (b >= '0' && b <= '9') return Kind::Digit;
    if (b >= 0xB0 && b <= 0xCF) return Kind::Control;
    if (b >= 0x60 && b <= 0x7F) return Kind::Lower;
    return Kind::Other;
}

// The symbol list never exceeds two values a byte plus start, FNC1, check
// and Stop, even for the longest data the record can hold.
constexpr int kMaxSymbols = 2 * kBcdDataSize + 4;

class SymbolList {
public:
    void Add(int value) { values_[count_++] = static_cast<uint8_t>(value); }
    int Count() const { return count_; }
    int operator[](int i) const { return values_[i]; }

private:
    uint8_t values_[kMaxSymbols];
    int count_ = 0;
};

class Code128Builder {
public:
    Code128Builder(const uint8_t* data, int n) : d_(data), n_(n) {}

    void Build(bool gs1, SymbolList& out) {
        Set set = StartSet();
        out.Add(set == Set::A ? kCode128StartA : set == Set::B ? kCode128StartB : kCode128StartC);
        if (gs1) out.Add(kCode128Fnc1);
        int p = 0;
        if (set == Set::C) {
            while (p + 1 < n_ && IsDigit(p) && IsDigit(p + 1)) {
                out.Add(Pair(p));
                p += 2;
            }
            if (p < n_ && IsDigit(p)) {  // a lone digit after the pairs
                set = Leave(p + 1, out);
                out.Add(Value(p, set));
                ++p;
            }
        }
        while (p < n_) {
            if (set == Set::C) {
                set = Leave(p, out);
                continue;
            }
            const uint8_t b = d_[p];
            const Kind kind = KindOf(b);
            // FNC4 extends the very next character, which set C cannot carry,
            // so a digit right after it goes out in the current set.
            if (kind == Kind::Digit && !(p > 0 && d_[p - 1] == 0xD4)) {
                p = Digits(p, set, out);
                continue;
            }
            if (set == Set::B && kind == Kind::Control) {
                if (NextOfKindIs(p + 1, Kind::Lower, Kind::Control)) {
                    out.Add(kCode128Shift);
                } else {
                    out.Add(kCode128CodeA);
                    set = Set::A;
                }
                out.Add(Value(p, Set::A));
            } else if (set == Set::A && kind == Kind::Lower) {
                if (NextOfKindIs(p + 1, Kind::Control, Kind::Lower)) {
                    out.Add(kCode128Shift);
                } else {
                    out.Add(kCode128CodeB);
                    set = Set::B;
                }
                out.Add(Value(p, Set::B));
            } else {
                out.Add(Value(p, set));
            }
            ++p;
        }
    }

private:
    bool IsDigit(int p) const { return KindOf(d_[p]) == Kind::Digit; }
    int Pair(int p) const { return (d_[p] - '0') * 10 + (d_[p + 1] - '0'); }

    Set StartSet() const {
        int leadingDigits = 0;
        bool run = true;
        for (int i = 0; i < 4 && i < n_; ++i) {
            const Kind k = KindOf(d_[i]);
            if (k == Kind::Control) return Set::A;
            if (k == Kind::Lower) return Set::B;
            if (k == Kind::Digit && run)
                ++leadingDigits;
            else
                run = false;
        }
        if (n_ < 4) return Set::B;
        if (leadingDigits == 4) return Set::C;
        return LookAhead(4);
    }

    // The set a control or a lower byte further on asks for; B when neither comes.
    Set LookAhead(int p) const {
        for (; p < n_; ++p) {
            const Kind k = KindOf(d_[p]);
            if (k == Kind::Control) return Set::A;
            if (k == Kind::Lower) return Set::B;
        }
        return Set::B;
    }

    // Whether a byte of kind `wanted` comes before the next one of kind `other`.
    bool NextOfKindIs(int p, Kind wanted, Kind other) const {
        for (; p < n_; ++p) {
            const Kind k = KindOf(d_[p]);
            if (k == wanted) return true;
            if (k == other) return false;
        }
        return false;
    }

    Set Leave(int lookFrom, SymbolList& out) const {
        const Set next = LookAhead(lookFrom);
        out.Add(next == Set::A ? kCode128CodeA : kCode128CodeB);
        return next;
    }

    // A digit run from p in set A or B: four or more go to set C.
    int Digits(int p, Set& set, SymbolList& out) const {
        int run = 0;
        while (p + run < n_ && IsDigit(p + run)) ++run;
        if (run < 4) {
            for (int i = 0; i < run; ++i) out.Add(Value(p + i, set));
            return p + run;
        }
        if (run % 2) out.Add(Value(p++, set)), --run;
        out.Add(kCode128CodeC);
        set = Set::C;
        for (; run > 0; run -= 2, p += 2) out.Add(Pair(p));
        return p;
    }

    int Value(int p, Set set) const {
        const uint8_t b = d_[p];
        switch (b) {
            case 0xD1:
                return kCode128Fnc1;
            case 0xD2:
                return kCode128Fnc2;
            case 0xD3:
                return kCode128Fnc3;
            case 0xD4:
                return set == Set::A ? kCode128CodeA : kCode128CodeB;  // FNC4
            default:
                break;
        }
        if (b >= 0xB0 && b <= 0xCF) return b - 0xB0 + 64;
        if (b >= 0x20 && b <= 0x7F) return b - 0x20;
        return 0;  // not a Code 128 byte; the data rules keep it out
    }

    const uint8_t* d_;
    int n_;
};

}  // namespace

void Bcd_GetCode128(tagBCDSTRCT* rec, int gs1) {
    const int n = rec->nDataLen;
    SymbolList symbols;
    Code128Builder(reinterpret_cast<const uint8_t*>(rec->szData), n).Build(gs1 != 0, symbols);

    symbols.Add(Code128CheckValue(symbols, symbols.Count()));
    symbols.Add(kCode128Stop);

    const int module = Bcd_GetDot(0, rec->nSize, rec->nRatio);
    int pos = 0;
    for (int i = 0; i < symbols.Count(); ++i) {
        const int v = symbols[i];
        for (int e = 0; e < Code128ElementCount(v); ++e)
            pos = bcd::PutRun(rec, pos, kCode128Widths[v][e] * module, e % 2 == 0);
    }
    for (int i = 0; i < n; ++i) bcd::PutText(rec, i, rec->szData[i]);
    bcd::Finish(rec, pos, n);
}

}  // namespace ngxcore
