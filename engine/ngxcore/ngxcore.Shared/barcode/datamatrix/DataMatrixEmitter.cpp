/*
 * Turns one symbol's pattern string, such as "AC6A2", into data codewords: each letter picks a
 * mode and the number after it says how many characters to take. Run splits the string and hands
 * each segment to the method for its mode, and these read characters from the work area's readPos
 * and write through Put. Because readPos carries over from symbol to symbol, the symbols of a set
 * must be emitted in order. Segments return to ASCII by an unlatch, by a length or at the symbol's
 * end, and Pad fills what is left.
 */
#include "barcode/datamatrix/DataMatrixEmitter.h"

#include <string>

#include "barcode/datamatrix/DataMatrixPlanner.h"

namespace ngxcore {

namespace {

class Emitter {
public:
    explicit Emitter(DataMatrixParam& p) : p_(p), w_(*p.work), pos_(w_.readPos), cap_(w_.size.dataCapacity) {}

    int64_t Run();
    // Writes count characters in C40 (mode 2) or Text (mode 3).
    int Set_C40_Text(int mode, int64_t count);

private:
    // Once the symbol is full nothing more is stored and ok_ stays false, so callers need not
    // check each write; Run turns the flag into kDmBadSize.
    void Put(int v) {
        if (cw_ >= cap_) {
            ok_ = false;
            return;
        }
        w_.codewords[cw_++] = v & 255;
    }
    // ASCII codewords of c into out; a digit pair only when allowPair and the
    // next byte is a digit, which is then consumed. Returns 1 (one character,
    // one codeword), 2 (a digit pair in one codeword) or -2 (one character in
    // two codewords, Upper Shift first).
    int AsciiCodewords(int c, bool allowPair, int out[2]) {
        if (c == kDmFnc1) {
            out[0] = 232;
            return 1;
        }
        if (c == kDmMacro05) {
            out[0] = 236;
            return 1;
        }
        if (c == kDmMacro06) {
            out[0] = 237;
            return 1;
        }
        // The digits "12" become 130 + 10 * 1 + 2 = 142. Encodation 2 keeps every digit in a
        // codeword of its own.
        if (allowPair && p_.encodation != 2 && DmIsDigit(c) && pos_ < p_.length && DmIsDigit(p_.data[pos_])) {
            out[0] = 130 + 10 * (c - '0') + (p_.data[pos_] - '0');
            ++pos_;
            return 2;
        }
        // Byte 200 gives 235, then 200 - 127 = 73.
        if (c >= 128) {
            out[0] = 235;
            out[1] = c - 127;
            return -2;
        }
        out[0] = c + 1;
        return 1;
    }
    // The ASCII codewords of the next n characters; false when the data ends
    // or holds a bad escape first.
    bool AsciiRun(int64_t n, std::basic_string<int>& out) {
        int64_t done = 0;
        while (done < n) {
            const int c = DataMatrix_ReadChar(p_, pos_);
            if (c < 0) return false;
            int cws[2];
            // A pair needs two characters left in the count, or it would swallow a digit that the
            // pattern gives to the next segment.
            const int r = AsciiCodewords(c, done + 2 <= n, cws);
            if (r == -2) {
                out += cws[0];
                out += cws[1];
                done += 1;
            } else {
                out += cws[0];
                done += r;
            }
        }
        return true;
    }
    // Ends a C40/Text/X12 segment whose rest goes out in ASCII: with room
    // for the unlatch in front it is written, else a single codeword may
    // stand alone at the very end of the symbol.
    void AsciiTail(const std::basic_string<int>& tail, bool unlatchWithoutTail) {
        if (tail.empty()) {
            // The unlatch is written only if at least one codeword follows it; a single free
            // codeword is left to Pad.
            if (unlatchWithoutTail && cw_ + 2 <= cap_) {
                Put(254);
                unlatched_ = true;
            }
            return;
        }
        // With capacity 12 and 11 codewords written, a one-codeword tail fails this test (11 + 1 +
        // 1 = 13) and goes out alone in the last place.
        if (cw_ + 1 + static_cast<int>(tail.size()) <= cap_) {
            Put(254);
            unlatched_ = true;
        } else if (tail.size() > 1) {
            ok_ = false;  // the decoder would read two codewords as one more triple
            return;
        }
        for (int v : tail) Put(v);
    }
    bool Ascii(int64_t n);
    bool X12(int64_t n);
    bool Edifact(int64_t n);
    bool Base256(int64_t n, bool lastSegment);
    void Pad();

    DataMatrixParam& p_;
    DataMatrixWork& w_;
    int64_t& pos_;
    int cap_;
    // Number of codewords written, and so the index of the next one; the randomised modes use it
    // plus one as a position counted from 1.
    int cw_ = 0;
    int mode_ = kDmAscii;
    // True when the return to ASCII is already settled, so neither Run nor Pad writes another
    // unlatch.
    bool unlatched_ = false;
    bool ok_ = true;
};

bool Emitter::Ascii(int64_t n) {
    std::basic_string<int> out;
    if (!AsciiRun(n, out)) return false;
    for (int v : out) Put(v);
    return true;
}

// Packs values in threes into two codewords and settles an unfinished triple at the end. The
// result is 1 on every path; failure shows only in ok_.
int Emitter::Set_C40_Text(int mode, int64_t count) {
    int buffer[3];
    int held = 0;
    auto push = [&](int v) {
        buffer[held++] = v;
        if (held == 3) {
            // In C40 "ABC" has the values 14, 15 and 16, so packed is 22400 + 600 + 16 + 1 =
            // 23017, written as 89 and 233.
            const int packed = 1600 * buffer[0] + 40 * buffer[1] + buffer[2] + 1;
            Put(packed >> 8);
            Put(packed & 255);
            held = 0;
        }
    };
    int last = -1;
    bool lastShift = false;
    for (int64_t k = 0; k < count; ++k) {
        const int c = DataMatrix_ReadChar(p_, pos_);
        if (c < 0) {
            ok_ = false;
            return 1;
        }
        last = c;
        const int v = DataMatrix_GetValue(&p_, mode, c);
        if (v < 0) continue;
        lastShift = DmSetOf(v) != 0;
        // A high byte is sent as Shift 2 and value 30 (Upper Shift), then as its lower seven bits.
        // Byte 225 in C40 takes four values: 1, 30, 2, 1.
        if (v & kDmUpperShift) {
            push(1);
            push(30);
        }
        if (lastShift) push(DmSetOf(v) - 1);
        push(v & 255);
    }
    if (held == 0) return 1;
    // Two held values that do not end in a shifted character are completed with a 0. In the other
    // cases the held values belong to the last character converted, so they are dropped and that
    // character is sent again in ASCII. The planner's C40EndCost counts by the same rule, so the
    // two must change together.
    if (held == 2 && !lastShift) {
        push(0);
        return 1;
    }
    int cws[2];
    // No pairing here: pos_ is already past this character, and a pair would consume one that was
    // not counted.
    const int r = AsciiCodewords(last, false, cws);
    std::basic_string<int> tail;
    tail += cws[0];
    if (r == -2) tail += cws[1];
    AsciiTail(tail, false);
    return 1;
}

bool Emitter::X12(int64_t n) {
    for (int64_t t = 0; t < n / 3; ++t) {
        int v[3];
        for (int& x : v) {
            const int c = DataMatrix_ReadChar(p_, pos_);
            x = DataMatrix_GetValue(&p_, kDmX12, c);
            if (x < 0) return false;
        }
        const int packed = 1600 * v[0] + 40 * v[1] + v[2] + 1;
        Put(packed >> 8);
        Put(packed & 255);
    }
    std::basic_string<int> tail;
    // The one or two characters after the full triples go out in ASCII, where two digits may share
    // a codeword.
    if (!AsciiRun(n % 3, tail)) return false;
    AsciiTail(tail, true);
    // This holds even if no 254 was written, since that happens only with at most one codeword
    // left in the symbol.
    mode_ = kDmAscii;
    unlatched_ = true;
    return true;
}

bool Emitter::Edifact(int64_t n) {
    for (int64_t g = 0; g < n / 4; ++g) {
        int packed = 0;
        for (int k = 0; k < 4; ++k) {
            const int c = DataMatrix_ReadChar(p_, pos_);
            if (c < 32 || c > 94) return false;
            // Four characters of six bits fill three codewords.
            packed = (packed << 6) | (c & 63);
        }
        Put(packed >> 16);
        Put((packed >> 8) & 255);
        Put(packed & 255);
    }
    const int64_t rest = n % 4;
    // With three codewords free, the rest and the unlatch value 31 are packed together,
    // left-aligned in 24 bits. A single "A" gives the bits 000001 011111, written as 5 and 240.
    // With less room the rest goes out in ASCII without an unlatch.
    if (cw_ + 3 <= cap_) {
        int packed = 0;
        for (int64_t k = 0; k < rest; ++k) {
            const int c = DataMatrix_ReadChar(p_, pos_);
            if (c < 32 || c > 94) return false;
            packed = (packed << 6) | (c & 63);
        }
        packed = (packed << 6) | 31;
        const int bits = 6 * static_cast<int>(rest + 1);
        packed <<= 24 - bits;
        // Rounds up to whole codewords: 6, 12, 18 and 24 bits take 1, 2, 3 and 3.
        const int bytes = (bits + 6) / 8;
        for (int k = 0; k < bytes; ++k) Put((packed >> (16 - 8 * k)) & 255);
    } else {
        if (!Ascii(rest)) return false;
    }
    mode_ = kDmAscii;
    unlatched_ = true;
    return true;
}

bool Emitter::Base256(int64_t n, bool lastSegment) {
    // Adds a number that depends on the codeword's position, so length and data must pass through
    // here in their final order. At position 5 it is 745 % 255 + 1 = 236, which turns 100 into 80.
    auto put = [&](int v) {
        const int position = cw_ + 1;
        const int r = (149 * position) % 255 + 1;
        Put((v + r) & 255);
    };
    // Length 0 means that the data runs to the end of the symbol. That is true only for a last
    // segment that fills it exactly, and it saves the second length codeword for long data.
    if (lastSegment && cw_ + 1 + n == cap_) {
        put(0);
    } else if (n <= 249) {
        put(static_cast<int>(n));
    } else {
        // A length of 300 is written as 250 and 50.
        put(static_cast<int>(n / 250 + 249));
        put(static_cast<int>(n % 250));
    }
    for (int64_t k = 0; k < n; ++k) {
        const int c = DataMatrix_ReadChar(p_, pos_);
        if (c == kDmEndOfData) return false;
        put(c >= 0 && c <= 255 ? c : 255);
    }
    mode_ = kDmAscii;
    unlatched_ = true;
    return true;
}

void Emitter::Pad() {
    if (cw_ >= cap_) return;
    // A segment still open must be left first, or the pads would be read as its data. 124 is the
    // EDIFACT value 31 in the top six bits.
    if (!unlatched_) {
        if (mode_ == kDmC40 || mode_ == kDmText || mode_ == kDmX12)
            Put(254);
        else if (mode_ == kDmEdifact)
            Put(124);
    }
    // The first pad is a plain 129 and marks the end of the data; the later ones vary with their
    // position. Position 5 gives 129 + 240 = 369, less 254 is 115.
    if (cw_ < cap_) Put(129);
    while (cw_ < cap_) {
        const int position = cw_ + 1;
        int pad = 129 + (149 * position) % 253 + 1;
        if (pad > 254) pad -= 254;
        Put(pad);
    }
}

int64_t Emitter::Run() {
    // These four codewords are the header for which the planner reserves 48 twelfths. The second
    // symbol (index 1) of four gets 16 + (-3 & 15) = 29 as its position codeword.
    if ((p_.appendMode == 1 || p_.appendMode == 2) && p_.symbolCount >= 2) {
        Put(233);
        Put(static_cast<int>(p_.symbolIndex * 16 + ((1 - p_.symbolCount) & 15)));
        Put(p_.fileId >> 8);
        Put(p_.fileId & 255);
    }
    const std::string& s = w_.patterns[p_.symbolIndex];
    size_t i = 0;
    while (i < s.size() && ok_) {
        const char letter = s[i++];
        int64_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
        if (cw_ >= cap_) {
            // A mode change without characters is all that may follow a
            // full symbol.
            if (n == 0) continue;
            return kDmBadSize;
        }
        const bool lastSegment = i >= s.size();
        // A latch is possible only from ASCII. The planner closes an ASCII segment between any two
        // others, if need be as an "A" without a count.
        if (mode_ == kDmAscii) {
            switch (letter) {
                case 'C':
                    Put(230);
                    mode_ = kDmC40;
                    break;
                case 'T':
                    Put(239);
                    mode_ = kDmText;
                    break;
                case 'X':
                    Put(238);
                    mode_ = kDmX12;
                    break;
                case 'E':
                    Put(240);
                    mode_ = kDmEdifact;
                    break;
                case 'B':
                    Put(231);
                    mode_ = kDmBase256;
                    break;
                default:
                    break;
            }
            unlatched_ = letter == 'A';
        } else if (letter == 'A') {
            if (!unlatched_ && mode_ != kDmBase256) Put(mode_ == kDmEdifact ? 124 : 254);
            unlatched_ = true;
            mode_ = kDmAscii;
        }
        bool fine = true;
        switch (mode_) {
            case kDmAscii:
                fine = Ascii(n);
                break;
            case kDmC40:
            case kDmText:
                Set_C40_Text(mode_, n);
                // The tail has already written the unlatch, so a following "A" must not add a
                // second one.
                if (unlatched_) mode_ = kDmAscii;
                break;
            case kDmX12:
                fine = X12(n);
                break;
            case kDmEdifact:
                fine = Edifact(n);
                break;
            default:
                fine = Base256(n, lastSegment);
                break;
        }
        if (!fine) return kDmBadSize;
    }
    if (!ok_) return kDmBadSize;
    Pad();
    return ok_ ? 0 : kDmBadSize;
}

}  // namespace

// Each symbol gets a new Emitter, so the mode, the flags and the codeword count start afresh.
int64_t DataMatrixEmit(DataMatrixParam* param) {
    Emitter emitter(*param);
    return emitter.Run();
}

}  // namespace ngxcore
