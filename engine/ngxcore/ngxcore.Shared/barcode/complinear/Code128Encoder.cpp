/*
 * Turns bytes into the bar and space widths of a Code 128 symbol. Code128Encode resolves the
 * escapes into a vector of values, rebuilds a GTIN if asked to, and then alternates between
 * planning a run in one code set and letting SymbolWriter append that run's symbols. The check
 * value and the widths are derived from the finished symbol list. Runs hold positions in the value
 * vector, not byte offsets. One writer must receive the runs in order, because it carries the
 * extended latch and the growing symbol list.
 */
#include "barcode/complinear/Code128Encoder.h"

#include <cstdlib>
#include <new>

#include "barcode/common/Gs1CheckDigit.h"
#include "barcode/tables/Code128Table.h"

// Taken from the shared table, so that a composite's linear part and a plain
// Code 128 barcode draw their symbols alike.
const std::array<std::array<uint8_t, 6>, 106> Code128_Pattern::_cPatternTable = [] {
    std::array<std::array<uint8_t, 6>, 106> t{};
    for (size_t v = 0; v < t.size(); ++v)
        for (size_t e = 0; e < 6; ++e) t[v][e] = ngxcore::kCode128Widths[v][e];
    return t;
}();

namespace {

using namespace ngxcore;

constexpr int kFnc1 = kCode128Fnc1Value;
constexpr int kSetNone = 0, kSetA = 1, kSetB = 2, kSetC = 3;

// Tests the whole value: byte 177 has the low seven bits of '1' but is no digit, so it stays out
// of set C.
bool IsDigit(int v) {
    return v >= '0' && v <= '9';
}
bool IsExtended(int v) {
    return v >= 128 && v < 256;
}
// Extended bytes are classed by their low seven bits, since FNC4 supplies the high one: 233 counts
// as 105 and needs set B. FNC1 passes unmasked, because 256 & 127 is 0 and would look like a
// control character.
int Low7(int v) {
    return v == kFnc1 ? v : v & 127;
}
bool IsControl(int v) {
    return v != kFnc1 && Low7(v) < 32;
}
bool IsBOnly(int v) {
    return v != kFnc1 && Low7(v) >= 96;
}
// In the look-ahead of a shift decision "{", "|", "}" and "~" do not decide.
bool IsBOnlyAhead(int v) {
    return v != kFnc1 && (Low7(v) >= 96 && (Low7(v) < 123 || Low7(v) == 127));
}

struct DigitRun {
    int length = 0;  // values, FNC1 included
    int fnc1At = 0;  // position of the first FNC1, from 1; 0 when none
    int fnc1Count = 0;
};

// Digits from i, with FNC1s inside; after the first FNC1 digits count in pairs.
DigitRun MeasureDigits(const std::vector<int>& v, size_t i) {
    // An FNC1 joins the run only after at least one digit and with two digits behind it. For 1 2
    // FNC1 3 4 5 the result is length 5 and fnc1At 3: the last 5 has no partner and stays outside.
    DigitRun run;
    size_t j = i;
    while (j < v.size()) {
        if (IsDigit(v[j])) {
            if (run.fnc1Count > 0) {
                if (j + 1 < v.size() && IsDigit(v[j + 1])) {
                    run.length += 2;
                    j += 2;
                    continue;
                }
                break;
            }
            ++run.length;
            ++j;
        } else if (v[j] == kFnc1 && run.length > 0 && j + 2 < v.size() && IsDigit(v[j + 1]) &&
                   IsDigit(v[j + 2])) {
            ++run.fnc1Count;
            if (!run.fnc1At) run.fnc1At = run.length + 1;
            ++run.length;
            ++j;
        } else {
            break;
        }
    }
    return run;
}

// Values of a digit run that code set C can take from its start.
int CTakeable(const DigitRun& run) {
    // An odd fnc1At means an even number of digits stands before the FNC1, so the whole run splits
    // into pairs. With an even one only the pairs before it fit: fnc1At 4 has three digits in
    // front and gives 2. Without FNC1, five digits give 4.
    if (run.fnc1Count == 0) return run.length - run.length % 2;
    return run.fnc1At % 2 == 1 ? run.length : run.fnc1At - 2;
}

struct Run {
    int set = kSetNone;
    size_t start = 0;
    size_t count = 0;
    std::vector<size_t> shifted;  // positions written with SHIFT
};

// The next run from position i: its code set, its length and its shifted values.
Run Code128_GetABCLength(const std::vector<int>& v, size_t i) {
    // The set stays open until a character that only A or B holds decides it. Each pass either
    // advances j or ends the run, and a run that starts inside the data takes at least one value,
    // which the loop in Code128Encode relies on to finish.
    Run run;
    run.start = i;
    size_t j = i;
    auto decideAhead = [&](size_t from, bool forControl) {
        // 1: the run ends before this character, 0: it is shifted into the run.
        for (size_t k = from; k < v.size(); ++k) {
            // The next deciding character settles it. In set B, 'a' TAB 'b' stays one run with TAB
            // shifted, while 'a' TAB TAB ends the run before the first TAB. If nothing decides,
            // the character is shifted.
            if (IsControl(v[k])) return forControl ? 1 : 0;
            if (IsBOnlyAhead(v[k])) return forControl ? 0 : 1;
        }
        return 0;
    };
    while (j < v.size()) {
        const int x = v[j];
        if (IsDigit(x)) {
            const DigitRun d = MeasureDigits(v, j);
            // A lone digit before FNC1 cannot form a pair, so both stay in this run and the digits
            // behind them are measured afresh.
            if (d.fnc1At == 2) {
                j += 2;
                continue;
            }
            if (d.length <= 3) {
                j += static_cast<size_t>(d.length);
                continue;
            }
            // One digit stays in this run so that the rest pairs up evenly: after a letter, 12345
            // leaves the 1 here and the next run starts set C with 2345.
            if ((d.fnc1Count == 0 && d.length % 2 == 1) || (d.fnc1Count > 0 && d.fnc1At % 2 == 0)) {
                ++j;
                break;
            }
            // Set C needs a run of its own, so anything already gathered is closed first; the next
            // call then starts exactly at these digits.
            if (j > i) break;
            run.set = kSetC;
            j += static_cast<size_t>(CTakeable(d));
            break;
        }
        // A character only one of A and B has: it opens the run in its set,
        // or in the other set it is shifted or the run ends.
        if (IsControl(x) || IsBOnly(x)) {
            const bool control = IsControl(x);
            if (run.set == kSetNone) {
                run.set = control ? kSetA : kSetB;
            } else if (run.set == (control ? kSetB : kSetA)) {
                if (decideAhead(j + 1, control)) break;
                run.shifted.push_back(j);
            }
            ++j;
            continue;
        }
        ++j;  // neutral, FNC1 included
    }
    // A run of digits, FNC1 and other characters common to A and B falls to set B.
    if (run.set == kSetNone) run.set = kSetB;
    run.count = j - i;
    return run;
}

// Set A places the control characters after the printable ones: TAB (9) becomes 73 and 'A' becomes
// 33. Set B only subtracts 32, so 'a' becomes 65.
int ValueInSet(int c, int set) {
    c = Low7(c);
    if (set == kSetA) return c < 32 ? c + 64 : c - 32;
    return c - 32;
}

// Collects the symbol values of the whole barcode. Code128Encode also pushes the start, switch,
// linkage and check values straight into symbols, so the list must keep the drawing order.
class SymbolWriter {
public:
    explicit SymbolWriter(const std::vector<int>& v) : v_(v) {}
    std::vector<int> symbols;
    // True while characters are read as extended without an FNC4 of their own.
    bool latched = false;

    void Code128_SetSymbolChar(const Run& run, bool moreAfter) {
        size_t s = 0;
        for (size_t j = run.start; j < run.start + run.count;) {
            const int x = v_[j];
            const int next = j + 1 < v_.size() ? v_[j + 1] : -1;
            bool fnc4 = false;
            bool shift = false;
            if (run.set != kSetC && x != kFnc1) {
                const bool ext = IsExtended(x);
                // FNC4 is needed only where the character differs from the latch state. Four alike
                // in a row take two latch symbols instead of four single FNC4s; under the latch, a
                // single FNC4 marks one standard character.
                if (ext != latched) {
                    if (RunOfFour(j, ext)) {
                        // Within set A the Code A value acts as FNC4, and within set B the Code B
                        // value does, so the symbol depends on the active set.
                        const int latch = run.set == kSetA ? kCode128CodeA : kCode128CodeB;
                        symbols.push_back(latch);
                        symbols.push_back(latch);
                        latched = ext;
                    } else {
                        fnc4 = true;
                    }
                }
                // The shifted positions were stored in ascending order, so one index moving along
                // with j is enough.
                shift = s < run.shifted.size() && run.shifted[s] == j;
                if (shift) ++s;
            }
            const int used = Code128_GetSetSymbolValue(run.set, shift, fnc4, latched, x, next, symbols);
            // The planner only puts into a run what its set can write.
            j += used > 0 ? size_t(used) : 1;
        }
        // Closes the latch before another run follows, so every run starts unlatched and set C,
        // which has no FNC4, is never entered with it on. After the last run there is nothing left
        // to protect.
        if (latched && moreAfter && run.set != kSetC) {
            const int latch = run.set == kSetA ? kCode128CodeA : kCode128CodeB;
            symbols.push_back(latch);
            symbols.push_back(latch);
            latched = false;
        }
    }

private:
    // x and the three values after it are all extended (or all standard).
    bool RunOfFour(size_t j, bool extended) const {
        if (j + 4 > v_.size()) return false;
        for (size_t k = j; k < j + 4; ++k)
            if (v_[k] == kFnc1 || IsExtended(v_[k]) != extended) return false;
        return true;
    }
    const std::vector<int>& v_;
};

}  // namespace

// The latch argument is not read; the caller has already worked it into fnc4.
int Code128_GetSetSymbolValue(int codeSet, bool shifted, bool fnc4, bool, int value, int nextValue,
                              std::vector<int>& output) {
    if (value == kFnc1) {
        if (codeSet < kSetA || codeSet > kSetC) return -2;
        output.push_back(kCode128Fnc1);
        return 1;
    }
    if (codeSet == kSetC) {
        if (!IsDigit(value) || !IsDigit(nextValue)) return -2;
        output.push_back((value - '0') * 10 + (nextValue - '0'));
        return 2;
    }
    if (codeSet != kSetA && codeSet != kSetB) return -2;
    const int set = shifted ? (codeSet == kSetA ? kSetB : kSetA) : codeSet;
    // Judged against the set that really writes the character, after SHIFT is applied, and before
    // anything is appended.
    if ((set == kSetA && IsBOnly(value)) || (set == kSetB && IsControl(value))) return -2;
    // FNC4 comes before SHIFT and so belongs to the outer set. Byte 133 shifted out of set B gives
    // Code B, Shift and 69.
    if (fnc4) output.push_back(codeSet == kSetA ? kCode128CodeA : kCode128CodeB);
    if (shifted) output.push_back(kCode128Shift);
    output.push_back(ValueInSet(value, set));
    return 1;
}

int Code128_GetValue(const uint8_t* data, int64_t length, int64_t* byteOffset) {
    const int64_t i = *byteOffset;
    if (i >= length) return -1;
    if (data[i] != 27) {
        *byteOffset = i + 1;
        return data[i];
    }
    // A trailing ESC leaves byteOffset where it was, so a caller has to stop on -2 instead of
    // calling again.
    if (i + 1 >= length) return -2;
    *byteOffset = i + 2;
    if (data[i + 1] == 27) return 27;
    if (data[i + 1] == '1') return kFnc1;
    return -2;
}

int16_t* Code128Encode(Code128Param* param) {
    if (!param->data || param->length <= 0) {
        param->errorCode = 0;
        return nullptr;
    }
    // The vectors can throw bad_alloc. The malloc comes after the last vector growth, so no
    // exception can leak the block.
    try {
        std::vector<int> v;
        v.reserve(static_cast<size_t>(param->length));
        for (int64_t at = 0; at < param->length;) {
            const int x = Code128_GetValue(param->data, param->length, &at);
            if (x == -2) {
                param->errorCode = kCode128BadData;
                return nullptr;
            }
            v.push_back(x);
        }

        int gtinCheck = -1;
        if (param->applicationMode == 1) {
            // FNC1 "01" and GTIN digits: up to 14 digits, reaching the end unless 14.
            size_t digits = 0;
            const bool ai01 = v.size() >= 3 && v[0] == kFnc1 && v[1] == '0' && v[2] == '1';
            while (ai01 && digits < 14 && 3 + digits < v.size() && IsDigit(v[3 + digits])) ++digits;
            // Fewer than 14 digits count as a GTIN only when they end the data, since otherwise
            // its end could not be told from what follows.
            if (ai01 && digits > 0 && (digits == 14 || 3 + digits == v.size())) {
                uint8_t gtin[13] = {};
                // The digits are right-aligned behind zeros: 12345 becomes eight zeros and 12345.
                const size_t given = digits < 13 ? digits : 13;
                for (size_t k = 0; k < given; ++k)
                    gtin[13 - given + k] = static_cast<uint8_t>(v[3 + k] - '0');
                gtinCheck = Gs1CheckDigit(gtin, 13);
                // A 14th digit stands where the check digit goes: it is replaced,
                // so (01) always keeps its 14 digits.
                std::vector<int> rebuilt = {kFnc1, '0', '1'};
                for (uint8_t g : gtin) rebuilt.push_back('0' + g);
                rebuilt.push_back('0' + gtinCheck);
                rebuilt.insert(rebuilt.end(), v.begin() + static_cast<long>(3 + digits), v.end());
                v.swap(rebuilt);
                param->checkDigitMode = 1;
            } else {
                param->applicationMode = 0;
            }
        }

        // Leading FNC1s are skipped only to look at the first real value; they are still written.
        // Data made of FNC1 alone is refused.
        size_t lead = 0;
        while (lead < v.size() && v[lead] == kFnc1) ++lead;
        if (lead == v.size()) {
            param->errorCode = kCode128BadData;
            return nullptr;
        }

        SymbolWriter w(v);
        size_t pos = 0;
        int set = kSetNone;
        if (IsDigit(v[lead])) {
            const DigitRun d = MeasureDigits(v, lead);
            int take = 0;
            if (d.fnc1Count == 0) {
                // Set C opens the symbol for four or more digits, or for exactly two that are the
                // whole data. Leading FNC1s join this run: FNC1, 01 and a 14-digit GTIN give a
                // count of 17, written as Start C, FNC1 and eight pairs.
                if (d.length >= 4 || (d.length == 2 && lead + 2 == v.size())) take = CTakeable(d);
            } else if (d.fnc1At >= 3) {
                take = CTakeable(d);
            }
            if (take > 0) {
                Run c;
                c.set = kSetC;
                c.start = 0;
                c.count = lead + static_cast<size_t>(take);
                w.symbols.push_back(kCode128StartC);
                w.Code128_SetSymbolChar(c, c.count < v.size());
                pos = c.count;
                set = kSetC;
            }
        }
        while (pos < v.size()) {
            const Run run = Code128_GetABCLength(v, pos);
            // The first run picks the start symbol; a later one needs a switch symbol only when
            // its set differs.
            if (set == kSetNone) {
                w.symbols.push_back(run.set == kSetA   ? kCode128StartA
                                    : run.set == kSetB ? kCode128StartB
                                                       : kCode128StartC);
            } else if (run.set != set) {
                w.symbols.push_back(run.set == kSetA   ? kCode128CodeA
                                    : run.set == kSetB ? kCode128CodeB
                                                       : kCode128CodeC);
            }
            set = run.set;
            w.Code128_SetSymbolChar(run, pos + run.count < v.size());
            pos += run.count;
        }
        // The linkage character names a code set that is not the active one: from set B, types 1
        // and 2 add Code C and type 3 adds Code A. It must precede the check computation, which
        // covers it.
        if (param->compositeType != 0) {
            if (param->compositeType == 3)
                w.symbols.push_back(set == kSetA   ? kCode128CodeC
                                    : set == kSetB ? kCode128CodeA
                                                   : kCode128CodeB);
            else
                w.symbols.push_back(set == kSetA   ? kCode128CodeB
                                    : set == kSetB ? kCode128CodeC
                                                   : kCode128CodeA);
        }
        const int check = Code128CheckValue(w.symbols, static_cast<int>(w.symbols.size()));
        w.symbols.push_back(check);

        // Six widths per symbol and seven for the stop: the data 12 gives Start C, 12 and the
        // check, so 25 widths, plus one slot for the count.
        const size_t n = 6 * w.symbols.size() + 7;
        int16_t* out = static_cast<int16_t*>(std::malloc((n + 1) * sizeof(int16_t)));
        if (!out) {
            param->errorCode = kCode128OutOfMemory;
            return nullptr;
        }
        out[0] = static_cast<int16_t>(n);
        size_t at = 1;
        for (int s : w.symbols)
            for (int e = 0; e < 6; ++e) out[at++] = Code128_Pattern::_cPatternTable[size_t(s)][size_t(e)];
        for (int e = 0; e < 7; ++e) out[at++] = Code128_Pattern::_cStopPattern[e];
        param->checkDigit = gtinCheck >= 0 ? gtinCheck : check;
        return out;
    } catch (const std::bad_alloc&) {
        param->errorCode = kCode128OutOfMemory;
        return nullptr;
    }
}
