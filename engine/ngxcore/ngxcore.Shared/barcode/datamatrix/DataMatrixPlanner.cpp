#include "barcode/datamatrix/DataMatrixPlanner.h"

#include <string>

#include "barcode/datamatrix/DataMatrixSizeTable.h"

namespace ngxcore {

int DataMatrix_ReadChar(const DataMatrixParam& param, int64_t& pos) {
    if (pos >= param.length) return kDmEndOfData;
    const int b = param.data[pos++];
    if (b != 27) return b;
    if (pos >= param.length) return kDmBadEscapeChar;
    switch (param.data[pos]) {
        case 27:
            ++pos;
            return 27;
        case '1':
            ++pos;
            return kDmFnc1;
        case '5':
            ++pos;
            return kDmMacro05;
        case '6':
            ++pos;
            return kDmMacro06;
        default:
            return kDmBadEscapeChar;
    }
}

namespace {

int C40TextValue(int c, bool text) {
    if (c == kDmFnc1) return (2 << 8) | 27;
    if (c < 0 || c > 255) return -1;
    const int upper = c >= 128 ? kDmUpperShift : 0;
    c &= 127;
    int set = 0;
    int value = 0;
    if (c == ' ') {
        value = 3;
    } else if (DmIsDigit(c)) {
        value = c - '0' + 4;
    } else if (c >= 'A' && c <= 'Z') {
        if (text) {
            set = 3;
            value = c - 'A' + 1;
        } else {
            value = c - 'A' + 14;
        }
    } else if (text && c >= 'a' && c <= 'z') {
        value = c - 'a' + 14;
    } else if (c < 32) {
        set = 1;
        value = c;
    } else if (c <= 47) {
        set = 2;
        value = c - 33;
    } else if (c <= 64) {
        set = 2;
        value = c - 58 + 15;
    } else if (c <= 95) {
        set = 2;
        value = c - 91 + 22;
    } else {
        set = 3;
        value = c - 96;
    }
    return upper | (set << 8) | value;
}

int X12Value(int c) {
    switch (c) {
        case 13:
            return 0;
        case '*':
            return 1;
        case '>':
            return 2;
        case ' ':
            return 3;
        default:
            break;
    }
    if (DmIsDigit(c)) return c - '0' + 4;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 14;
    return -1;
}

int64_t RoundUp12(int64_t v) {
    return (v + 11) / 12 * 12;
}

bool IsHighByte(int c) {
    return c >= 128 && c <= 255;
}

// Look-ahead cost of one C40 or Text character. The macro characters have no
// value there; they get the prohibitive cost so no such segment is planned
// over them.
int64_t C40Cost(int value, int64_t prohibitive) {
    if (value < 0) return prohibitive;
    const bool upper = (value & kDmUpperShift) != 0;
    if (DmSetOf(value) == 0) return upper ? 24 : 8;
    return upper ? 32 : 16;
}

}  // namespace

int16_t DataMatrix_GetValue(DataMatrixParam* param, int mode, int c) {
    switch (mode) {
        case kDmAscii: {
            if (c == kDmFnc1) return 232;
            if (c == kDmMacro05) return 236;
            if (c == kDmMacro06) return 237;
            if (c < 0 || c > 255) return -1;
            int64_t& pos = param->work->readPos;
            if (DmIsDigit(c) && pos < param->length && DmIsDigit(param->data[pos])) {
                const int v = 130 + 10 * (c - '0') + (param->data[pos] - '0');
                ++pos;
                return static_cast<int16_t>(v);
            }
            if (c < 128) return static_cast<int16_t>(c + 1);
            return static_cast<int16_t>((c - 127) | kDmUpperShift);
        }
        case kDmC40:
            return static_cast<int16_t>(C40TextValue(c, false));
        case kDmText:
            return static_cast<int16_t>(C40TextValue(c, true));
        case kDmX12:
            return static_cast<int16_t>(X12Value(c));
        case kDmEdifact:
            return static_cast<int16_t>(c >= 32 && c <= 94 ? c & 63 : -1);
        case kDmBase256:
            return static_cast<int16_t>(c >= 0 && c <= 255 ? c : -1);
        default:
            return -1;
    }
}

int DataMatrix_LookAhead(DataMatrixParam* param, int mode) {
    int64_t& pos = param->work->readPos;
    // Indexed by mode number; counts in twelfths of a codeword.
    int64_t n[7] = {0, 0, 12, 12, 12, 12, 15};
    if (mode != kDmAscii) {
        n[kDmAscii] = 12;
        n[kDmC40] = n[kDmText] = n[kDmX12] = n[kDmEdifact] = 24;
        n[kDmBase256] = 27;
        n[mode] = 0;
    }
    auto lowest = [&](int m, int64_t margin, bool orEqual, std::initializer_list<int> others) {
        for (int o : others) {
            if (orEqual ? n[m] + margin > n[o] : n[m] + margin >= n[o]) return false;
        }
        return true;
    };
    int read = 0;
    for (;;) {
        const int c = DataMatrix_ReadChar(*param, pos);
        if (c == kDmBadEscapeChar) return 0;
        if (c == kDmEndOfData) break;
        ++read;
        const int64_t prohibitive = 24 * (param->length - pos) + 48;
        if (DmIsDigit(c)) {
            n[kDmAscii] += 6;
        } else {
            n[kDmAscii] = RoundUp12(n[kDmAscii]) + (IsHighByte(c) ? 24 : 12);
        }
        n[kDmC40] += C40Cost(C40TextValue(c, false), prohibitive);
        n[kDmText] += C40Cost(C40TextValue(c, true), prohibitive);
        n[kDmX12] += X12Value(c) >= 0 ? 8 : prohibitive;
        n[kDmEdifact] += (c >= 32 && c <= 94) ? 9 : prohibitive;
        n[kDmBase256] += c > 255 ? prohibitive : 12;
        if (read < 4) continue;
        if (lowest(kDmAscii, 12, true, {kDmC40, kDmText, kDmX12, kDmEdifact, kDmBase256})) return kDmAscii;
        if (n[kDmBase256] + 12 <= n[kDmAscii] ||
            lowest(kDmBase256, 12, false, {kDmEdifact, kDmX12, kDmC40, kDmText}))
            return kDmBase256;
        if (lowest(kDmEdifact, 12, false, {kDmAscii, kDmC40, kDmText, kDmX12, kDmBase256})) return kDmEdifact;
        if (lowest(kDmText, 12, false, {kDmAscii, kDmC40, kDmX12, kDmEdifact, kDmBase256})) return kDmText;
        if (lowest(kDmX12, 12, false, {kDmAscii, kDmC40, kDmText, kDmEdifact, kDmBase256})) return kDmX12;
        if (lowest(kDmC40, 12, false, {kDmAscii, kDmText, kDmEdifact, kDmBase256})) {
            if (n[kDmC40] < n[kDmX12]) return kDmC40;
            if (n[kDmC40] == n[kDmX12]) {
                // X12 only pays off when one of its own three specials comes
                // before the run of X12 characters ends.
                int64_t scan = pos;
                for (;;) {
                    const int s = DataMatrix_ReadChar(*param, scan);
                    if (s < 0 || X12Value(s) < 0) return kDmC40;
                    if (s == 13 || s == '*' || s == '>') return kDmX12;
                }
            }
        }
    }
    for (int m = kDmAscii; m <= kDmBase256; ++m) n[m] = RoundUp12(n[m]);
    if (lowest(kDmAscii, 0, true, {kDmC40, kDmText, kDmX12, kDmEdifact, kDmBase256})) {
        if (mode != kDmAscii && n[mode] == n[kDmAscii]) return mode;
        return kDmAscii;
    }
    if (lowest(kDmBase256, 0, false, {kDmAscii, kDmC40, kDmText, kDmX12, kDmEdifact})) return kDmBase256;
    if (lowest(kDmEdifact, 0, false, {kDmAscii, kDmC40, kDmText, kDmX12, kDmBase256})) return kDmEdifact;
    if (lowest(kDmText, 0, false, {kDmAscii, kDmC40, kDmX12, kDmEdifact, kDmBase256})) return kDmText;
    if (lowest(kDmX12, 0, false, {kDmAscii, kDmC40, kDmText, kDmEdifact, kDmBase256})) return kDmX12;
    return kDmC40;
}

namespace {

// The walk over the data for one size. Costs are in twelfths of a codeword.
class Planner {
public:
    explicit Planner(DataMatrixParam& p) : p_(p), w_(*p.work), pos_(w_.readPos) {
        inSet_ = p.appendMode == 1 || p.appendMode == 2;
        header_ = inSet_ ? 48 : 0;
        cost_ = header_;
        cap_ = int64_t{w_.size.dataCapacity} * 12;
        fixed_ = p.encodation >= 1 && p.encodation <= 7 ? p.encodation : 0;
    }

    int64_t Run();

private:
    void Close() {
        std::string& s = w_.patterns[symbol_];
        s += "ACTXEB"[mode_ - 1];
        if (count_ > 0) s += std::to_string(count_);
    }
    bool NewSymbol() {
        if (symbol_ >= DataMatrixWork::kMaxSymbols - 1) return false;
        Close();
        ++symbol_;
        cost_ = header_;
        count_ = 0;
        mode_ = kDmAscii;
        return true;
    }
    void Latch(int mode) {
        Close();
        cost_ += mode == kDmBase256 ? 24 : 12;
        count_ = 0;
        mode_ = mode;
        segmentStart_ = cost_;
    }
    // Ends the segment where the symbol's own end or an implied return needs
    // no unlatch codeword.
    void EndSegment() {
        Close();
        count_ = 0;
        mode_ = kDmAscii;
    }
    void Unlatch() {
        EndSegment();
        cost_ += 12;
    }
    int Lookahead() {
        const int64_t at = pos_;
        const int m = DataMatrix_LookAhead(&p_, mode_);
        pos_ = at;
        return m;
    }

    // What a C40/Text segment costs when it ends after the characters counted
    // so far: a pending pair of basic values is completed with a pad value,
    // otherwise the buffered values are dropped and the last character goes
    // out in ASCII (Upper Shift and value need the unlatch in front).
    int64_t C40EndCost(int64_t cost) const {
        const int64_t values = (cost - segmentStart_) / 8;
        const int pending = static_cast<int>(values % 3);
        if (pending == 0) return cost;
        if (pending == 2 && !lastShift_) return cost + 8;
        return cost - 8 * pending + (lastUpper_ ? 36 : 12);
    }

    enum class Boundary { kStay, kNoRoom, kDone };
    Boundary AtBoundary(int64_t unlatchRoom, int64_t& result);
    int64_t EndWithAscii(int codewords);
    int64_t StepFixedWidth(int64_t unlatchRoom, int endCodewords, int64_t bits, bool (*valid)(int c));

    int64_t StepAscii();
    int64_t StepC40Text();
    int64_t StepX12();
    int64_t StepEdifact();
    int64_t StepBase256();
    int64_t Finish();

    DataMatrixParam& p_;
    DataMatrixWork& w_;
    int64_t& pos_;
    bool inSet_ = false;
    int64_t header_ = 0;
    int64_t cost_ = 0;
    int64_t count_ = 0;
    int64_t cap_ = 0;
    int symbol_ = 0;
    int mode_ = kDmAscii;
    int fixed_ = 0;
    int64_t segmentStart_ = 0;
    bool lastShift_ = false;
    bool lastUpper_ = false;
};

// Every step returns 0 to go on or a negative error code.
int64_t Planner::StepAscii() {
    if (fixed_ >= 3) {
        Latch(fixed_ - 1);
        return 0;
    }
    const int64_t start = pos_;
    const int c = DataMatrix_ReadChar(p_, pos_);
    if (c == kDmBadEscapeChar) return -kDmBadEscape;
    const bool pair = DmIsDigit(c) && pos_ < p_.length && DmIsDigit(p_.data[pos_]);
    if (pair) {
        if (inSet_ && cost_ >= cap_ && !NewSymbol()) return -kDmTooManySymbols;
        if (fixed_ == 2) {
            count_ += 1;
        } else {
            ++pos_;
            count_ += 2;
        }
        cost_ += 12;
        return 0;
    }
    // FNC1 at the very start marks GS1 data only as the ASCII codeword 232;
    // readers do not take it from inside a C40 or Text triple.
    const bool leadingFnc1 = c == kDmFnc1 && start == 0;
    if (fixed_ == 0 && !leadingFnc1) {
        pos_ = start;
        const int m = Lookahead();
        if (m == 0) return -kDmBadEscape;
        if (m != kDmAscii) {
            const int64_t need = m == kDmBase256 ? 60 : m == kDmEdifact ? 48 : 36;
            if (cost_ + need <= cap_) {
                Latch(m);
                return 0;
            }
        }
        DataMatrix_ReadChar(p_, pos_);
    }
    const int64_t width = IsHighByte(c) ? 24 : 12;
    if (inSet_ && cost_ + width > cap_ && !NewSymbol()) return -kDmTooManySymbols;
    cost_ += width;
    count_ += 1;
    return 0;
}

// At a codeword boundary of a C40, Text, X12 or EDIFACT segment a full
// symbol starts the next one, and where the look-ahead wants another mode the
// segment unlatches if unlatchRoom still fits. kDone: the step is over with
// result; kNoRoom: another mode is wanted but there is no room to unlatch.
Planner::Boundary Planner::AtBoundary(int64_t unlatchRoom, int64_t& result) {
    if (cost_ % 12 != 0) return Boundary::kStay;
    if (inSet_ && cost_ >= cap_) {
        result = NewSymbol() ? 0 : -kDmTooManySymbols;
        return Boundary::kDone;
    }
    if (fixed_ != 0) return Boundary::kStay;
    const int m = Lookahead();
    if (m == 0) {
        result = -kDmBadEscape;
        return Boundary::kDone;
    }
    if (m == mode_) return Boundary::kStay;
    if (cost_ + unlatchRoom <= cap_) {
        Unlatch();
        result = 0;
        return Boundary::kDone;
    }
    return Boundary::kNoRoom;
}

// The last codewords of the symbol: the next characters go out in ASCII
// without an unlatch, as the end of a symbol allows; a high byte that does not
// fit is left for the next symbol and its codeword stays a pad.
int64_t Planner::EndWithAscii(int codewords) {
    for (int left = codewords; left > 0 && pos_ < p_.length;) {
        const int64_t start = pos_;
        const int c = DataMatrix_ReadChar(p_, pos_);
        if (c == kDmBadEscapeChar) return -kDmBadEscape;
        const int need = IsHighByte(c) ? 2 : 1;
        if (need > left) {
            pos_ = start;
            break;
        }
        count_ += 1;
        left -= need;
    }
    EndSegment();
    cost_ += 12 * codewords;
    return 0;
}

// A step of a segment whose characters take a fixed number of bits (X12,
// EDIFACT): at a boundary it may unlatch or finish the symbol in ASCII over
// endCodewords, else it takes one character.
int64_t Planner::StepFixedWidth(int64_t unlatchRoom, int endCodewords, int64_t bits, bool (*valid)(int c)) {
    int64_t result = 0;
    switch (AtBoundary(unlatchRoom, result)) {
        case Boundary::kDone:
            return result;
        case Boundary::kNoRoom:
            return EndWithAscii(endCodewords);
        case Boundary::kStay:
            break;
    }
    if (inSet_ && cost_ + bits > cap_) return NewSymbol() ? 0 : -kDmTooManySymbols;
    const int c = DataMatrix_ReadChar(p_, pos_);
    if (c == kDmBadEscapeChar) return -kDmBadEscape;
    if (!valid(c) && fixed_) return -kDmBadCharacter;
    count_ += 1;
    cost_ += bits;
    return 0;
}

int64_t Planner::StepC40Text() {
    // Without room for the unlatch and one more codeword the segment simply
    // runs on to the end of the symbol.
    int64_t result = 0;
    if (AtBoundary(36, result) == Boundary::kDone) return result;
    const int64_t start = pos_;
    const int c = DataMatrix_ReadChar(p_, pos_);
    if (c == kDmBadEscapeChar) return -kDmBadEscape;
    const int v = DataMatrix_GetValue(&p_, mode_, c);
    if (v < 0) {
        if (fixed_) return -kDmBadCharacter;
        // A macro character inside a triple: end the segment here; the
        // character is taken again in ASCII.
        pos_ = start;
        const int64_t values = (cost_ - segmentStart_) / 8;
        const bool rewrite = values % 3 == 1 || (values % 3 == 2 && lastShift_);
        cost_ = C40EndCost(cost_) + (rewrite && lastUpper_ ? 0 : 12);
        EndSegment();
        return 0;
    }
    const bool shift = DmSetOf(v) != 0;
    const bool upper = (v & kDmUpperShift) != 0;
    const int64_t add = (shift ? 16 : 8) + (upper ? 16 : 0);
    const bool savedShift = lastShift_;
    const bool savedUpper = lastUpper_;
    lastShift_ = shift;
    lastUpper_ = upper;
    if (inSet_ && C40EndCost(cost_ + add) > cap_) {
        lastShift_ = savedShift;
        lastUpper_ = savedUpper;
        pos_ = start;
        return NewSymbol() ? 0 : -kDmTooManySymbols;
    }
    cost_ += add;
    count_ += 1;
    return 0;
}

int64_t Planner::StepX12() {
    return StepFixedWidth(24, 1, 8, [](int c) { return X12Value(c) >= 0; });
}

// With two codewords left EDIFACT may still end in two ASCII characters.
int64_t Planner::StepEdifact() {
    return StepFixedWidth(36, cost_ + 24 == cap_ ? 2 : 1, 9, [](int c) { return c >= 32 && c <= 94; });
}

int64_t Planner::StepBase256() {
    if (inSet_ && cost_ >= cap_) return NewSymbol() ? 0 : -kDmTooManySymbols;
    if (fixed_ == 0) {
        const int m = Lookahead();
        if (m == 0) return -kDmBadEscape;
        if (m != kDmBase256) {
            EndSegment();
            return 0;
        }
    }
    const int64_t start = pos_;
    const int c = DataMatrix_ReadChar(p_, pos_);
    if (c == kDmBadEscapeChar) return -kDmBadEscape;
    if (c > 255) {
        if (fixed_) return -kDmBadCharacter;
        // Function characters have no byte form: leave the segment for them.
        pos_ = start;
        EndSegment();
        return 0;
    }
    if (count_ == 249 && inSet_ && (cost_ + 12 >= cap_ || (IsHighByte(c) && cost_ + 24 >= cap_))) {
        pos_ = start;
        return NewSymbol() ? 0 : -kDmTooManySymbols;
    }
    cost_ += count_ == 249 ? 24 : 12;
    count_ += 1;
    return 0;
}

int64_t Planner::Finish() {
    if (mode_ == kDmX12 && count_ % 3 == 2) {
        const bool pair = DmIsDigit(p_.data[p_.length - 2]) && DmIsDigit(p_.data[p_.length - 1]);
        if (!pair) cost_ += 12;
    }
    if (count_ > 0) {
        Close();
        if (mode_ == kDmC40 || mode_ == kDmText) cost_ = C40EndCost(cost_);
    } else if (mode_ != kDmAscii) {
        // The latch just made is not needed.
        cost_ -= mode_ == kDmBase256 ? 24 : 12;
    }
    const int64_t n = RoundUp12(cost_) / 12;
    const bool longBinaryEnd = mode_ == kDmBase256 && count_ >= 250;
    if (w_.size.symbolRows == 0) {
        int chosen = -1;
        for (int i = 0; i < kDmSquareSizes; ++i) {
            if (SizeInfo_Square[i][1] >= n) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0 && longBinaryEnd && n - 1 == SizeInfo_Square[kDmSquareSizes - 1][1])
            chosen = kDmSquareSizes - 1;
        else if (chosen > 0 && longBinaryEnd && n - 1 == SizeInfo_Square[chosen - 1][1])
            --chosen;
        if (chosen < 0) return -kDmTooMuchData;
        w_.size = DataMatrixSquareSize(chosen);
    } else if (n > w_.size.dataCapacity && !(longBinaryEnd && n - 1 <= w_.size.dataCapacity)) {
        return -kDmTooMuchData;
    }
    return symbol_ + 1;
}

int64_t Planner::Run() {
    while (pos_ < p_.length) {
        if (w_.size.dataCapacity < cost_ / 12) return -kDmTooMuchData;
        int64_t r = 0;
        switch (mode_) {
            case kDmAscii:
                r = StepAscii();
                break;
            case kDmC40:
            case kDmText:
                r = StepC40Text();
                break;
            case kDmX12:
                r = StepX12();
                break;
            case kDmEdifact:
                r = StepEdifact();
                break;
            default:
                r = StepBase256();
                break;
        }
        if (r < 0) return r;
    }
    return Finish();
}

}  // namespace

int64_t DataMatrix_BestPattern(DataMatrixParam* param) {
    Planner planner(*param);
    return planner.Run();
}

}  // namespace ngxcore
