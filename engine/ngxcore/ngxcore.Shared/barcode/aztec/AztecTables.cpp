/*
 * Supplies the reading and measuring rules the Aztec encoder plans with. Input characters become
 * tokens, with a few two-character sequences joined into one, and a token is then looked up for
 * its code in a given mode. Reading moves the positions held in the work area, so a second pass
 * over the same data has to restore them first. The capacity functions turn a layer count and an
 * error-correction percentage into a codeword limit and a bit budget, both by the same rounding
 * rule.
 */
#include <algorithm>
#include <cmath>

#include "barcode/aztec/AztecWork.h"

namespace ngxcore {

// Every non-zero entry is a whole number of codewords: 126 is 21 of 6 bits, 102 is 17 of 6. Zeros
// fill the slots that no layer count reaches.
const int SymbolBitCapacity[68] = {
    126,   288,   480,   704,   960,  1248, 1568, 1920,  2300,  2720,  3160,  3640,  4160,  4700,
    5280,  5880,  6520,  7200,  7900, 8640, 9400, 10200, 11040, 11904, 12792, 13728, 14688, 15672,
    16704, 17760, 18840, 19968, 0,    102,  240,  408,   608,   0,     0,     0,     0,     0,
    0,     0,     0,     0,     0,    0,    0,    0,     0,     0,     0,     0,     0,     0,
    0,     0,     0,     0,     0,    0,    0,    0,     0,     0,     0,     0,
};

const int CodewordSize[32] = {6,  6,  8,  8,  8,  8,  8,  8,  10, 10, 10, 10, 10, 10, 10, 10,
                              10, 10, 10, 10, 10, 10, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

int Member(int token, int mode) {
    // Codes are stored plus one so that 0 can mean absent: CR LF in Mixed, codes 14 and 11, packs
    // as 15 + 12 * 256 = 3087.
    auto pair = [](int first, int second) { return (first + 1) | ((second + 1) << 8); };
    switch (mode) {
        case kAzUpper:
            if (token == ' ') return 2;
            if (token >= 'A' && token <= 'Z') return token - 'A' + 3;
            return 0;
        case kAzLower:
            if (token == ' ') return 2;
            if (token >= 'a' && token <= 'z') return token - 'a' + 3;
            return 0;
        case kAzMixed:
            if (token == ' ') return 2;
            if (token >= 1 && token <= 13) return token + 2;
            if (token >= 27 && token <= 31) return token - 27 + 16;
            switch (token) {
                case '@':
                    return 21;
                case '\\':
                    return 22;
                case '^':
                    return 23;
                case '_':
                    return 24;
                case '`':
                    return 25;
                case '|':
                    return 26;
                case '~':
                    return 27;
                case 127:
                    return 28;
                case kAzCrLf:
                    return pair(14, 11);
                default:
                    return 0;
            }
        case kAzPunct:
            switch (token) {
                case kAzFlg:
                    // This result has 1 in both bytes and is unrelated to the token kAzDotSpace,
                    // which happens to have the same number.
                    return 257;
                case 13:
                    return 2;
                case kAzCrLf:
                    return 3;
                case kAzDotSpace:
                    return 4;
                case kAzCommaSpace:
                    return 5;
                case kAzColonSpace:
                    return 6;
                case '[':
                    return 28;
                case ']':
                    return 29;
                case '{':
                    return 30;
                case '}':
                    return 31;
                default:
                    break;
            }
            if (token >= '!' && token <= '/') return token - '!' + 7;
            if (token >= ':' && token <= '?') return token - ':' + 22;
            return 0;
        case kAzDigit:
            if (token == ' ') return 2;
            if (token >= '0' && token <= '9') return token - '0' + 3;
            if (token == ',') return 13;
            if (token == '.') return 14;
            if (token == kAzDotSpace) return pair(13, 1);
            if (token == kAzCommaSpace) return pair(12, 1);
            return 0;
        case kAzBinary:
            // Byte 255 yields 256, whose low byte is 0; the pairs below never have that, so the
            // two can be told apart.
            if (token >= 0 && token <= 255) return token + 1;
            switch (token) {
                case kAzCrLf:
                    return pair(13, 10);
                case kAzDotSpace:
                    return pair('.', ' ');
                case kAzCommaSpace:
                    return pair(',', ' ');
                case kAzColonSpace:
                    return pair(':', ' ');
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

namespace {

// The two-character tokens: c with the character after it, where they pair.
// FLG(n) takes only the escape; its digit stays to be read next.
struct JoinedToken {
    int token;
    bool takesNext;
};

// A doubled escape gives one literal escape, an escape before 0 to 7 announces FLG(n), and any
// other escape stays an ordinary character.
JoinedToken JoinNext(int c, int next) {
    if (c == 13 && next == 10) return {kAzCrLf, true};
    if (next == ' ') {
        if (c == '.') return {kAzDotSpace, true};
        if (c == ',') return {kAzCommaSpace, true};
        if (c == ':') return {kAzColonSpace, true};
    }
    if (c == 27) {
        if (next == 27) return {27, true};
        if (next >= '0' && next <= '7') return {kAzFlg, false};
    }
    return {c, false};
}

}  // namespace

int NextC(const AztecParam& param, AztecWork& work) {
    if (work.headerPos < work.header.size()) {
        const std::string& h = work.header;
        const int c = static_cast<signed char>(h[work.headerPos++]);
        if (c < 0) return c;
        // Looking ahead stops at the header's end, so its last character never joins with the
        // first data character.
        const int next = work.headerPos < h.size() ? static_cast<signed char>(h[work.headerPos]) : 0;
        const JoinedToken j = JoinNext(c, next);
        if (j.takesNext) ++work.headerPos;
        return j.token;
    }
    if (work.readPos >= param.length) {
        // Set by the attempt to read past the end, not by taking the last token.
        work.reachedEnd = true;
        return -1;
    }
    const int c = param.data[work.readPos++];
    const int next = work.readPos < param.length ? param.data[work.readPos] : -1;
    const JoinedToken j = JoinNext(c, next);
    if (j.takesNext) ++work.readPos;
    return j.token;
}

// Rounds the data share up only when its fraction exceeds about 0.3: of 21 codewords, 50 percent
// leaves 10.5 and gives 11. A percentage outside 1 to 99 takes 77 percent less three codewords,
// here 16.17, so 16 - 3 = 13.
int AztecDataCodewords(int eccPercent, int totalCodewords) {
    const double n = totalCodewords;
    if (eccPercent >= 1 && eccPercent <= 99)
        return static_cast<int>(std::ceil(n * (100 - eccPercent) / 100 + 0.7)) - 1;
    return static_cast<int>(std::ceil(n * 77 / 100 + 0.7)) - 1 - 3;
}

namespace {

int Capacity(bool compact, int layers) {
    return SymbolBitCapacity[(compact ? 33 : 0) + layers - 1];
}

}  // namespace

int AztecDataLimit(bool compact, int layers, int eccPercent) {
    const int w = CodewordSize[layers - 1];
    const int total = Capacity(compact, layers) / w;
    // Rounding can hand out the whole symbol: 17 codewords at 1 percent give 17, and the cap of 16
    // keeps one for checking. At 99 percent the same symbol has a limit of 0.
    int limit = std::min(AztecDataCodewords(eccPercent, total), total - 1);
    // The compact mode message counts at most 64 data codewords.
    if (compact) limit = std::min(limit, 64);
    return limit;
}

int64_t AztecLayerBudget(bool compact, int layers, int eccPercent) {
    const int w = CodewordSize[layers - 1];
    const int capacity = Capacity(compact, layers);
    int64_t budget = int64_t{w} * AztecDataCodewords(eccPercent, capacity / w);
    if (budget >= capacity) budget -= w;
    // This is the limit of 64 codewords in bits, 64 * 8. Smaller compact symbols cannot reach it,
    // as three layers hold 51 codewords.
    if (compact && layers == 4 && budget > 512) budget = 512;
    return budget;
}

}  // namespace ngxcore
