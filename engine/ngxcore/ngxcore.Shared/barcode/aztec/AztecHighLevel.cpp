/*
 * Turns the message into Aztec codewords in two passes. A search walks the tokens from NextC,
 * keeps the cheapest encoding that ends in each of the six modes, and leaves the winner in the
 * work area as a pattern string of switch letters and run lengths. A writer then reads the same
 * tokens again and follows that string, sending bits through a stuffer that forms the codewords.
 * Both passes start at work.readPos and move it, so a caller must put it back between search and
 * writing. The tables of switch strings, their bit costs and the writer's codes have to agree, or
 * the planned size will not match the written one.
 */
#include <array>
#include <string>

#include "barcode/aztec/AztecWork.h"

namespace ngxcore {

// Bits per code in the order Upper, Lower, Mixed, Punct, Digit, Binary.
const int MStuff::_nbits[6] = {5, 5, 5, 5, 4, 8};

// Row is the mode left, column the mode entered. Each letter is one step that kSwitches must know
// for the mode reached so far: Lower to Upper is "MU", through Mixed.
const char* const SwitchSets::_latch[6][6] = {
    {"", "L", "M", "MP", "D", "B"},  {"MU", "", "M", "MP", "D", "B"},    {"U", "L", "", "P", "UD", "B"},
    {"U", "UL", "UM", "", "UD", "UB"}, {"U", "UL", "UM", "UMP", "", "UB"}, {"U", "L", "M", "P", "D", ""},
};

// Bits for the strings in _latch. A step costs 4 bits when it leaves Digit and 5 otherwise, and
// entering Binary includes the 5-bit length: Digit to Binary, "UB", is 4 + 5 + 5 = 14.
const int AztecCode_BestPattern::_latlen[6][6] = {
    {0, 5, 5, 10, 5, 10},   {10, 0, 5, 10, 5, 10}, {5, 5, 0, 5, 10, 10},
    {5, 10, 10, 0, 10, 15}, {4, 9, 9, 14, 0, 14},  {0, 0, 0, 0, 0, 0},
};

namespace {

// Loses every comparison with a real cost, yet leaves room to add to it within 64 bits.
constexpr int64_t kUnreachable = int64_t{1} << 40;
constexpr int kModes = 6;
const char kModeLetter[kModes] = {'U', 'L', 'M', 'P', 'D', 'B'};

// The longest binary shift the 11-bit length field can count.
constexpr int64_t kMaxBinaryRun = 2047 + 31;

// The cheapest way found to write the tokens so far and end in one mode. The run is still open:
// its length joins the pattern only when something follows it, so pattern "L" with run 3 closes as
// "L3", and a run of 0 adds no digits.
struct ModeState {
    int64_t cost = kUnreachable;
    int64_t run = 0;
    std::string pattern;

    bool Reachable() const { return cost < kUnreachable; }
    std::string Closed() const { return run ? pattern + std::to_string(run) : pattern; }
};

struct SearchState {
    std::array<ModeState, kModes> modes;
    // The mode the writer is in once the binary run ends. It belongs to the path now held in
    // modes[kAzBinary] and changes whenever a cheaper entry replaces that path.
    int binaryReturn = kAzUpper;

    // On a tie the mode with the lower index wins.
    int Best() const {
        int best = 0;
        for (int m = 1; m < kModes; ++m)
            if (modes[m].cost < modes[best].cost) best = m;
        return best;
    }
};

bool IsPunctToken(int t) {
    return Member(t, kAzPunct) != 0;
}

bool IsUpperShiftToken(int t) {
    return t == ' ' || (t >= 'A' && t <= 'Z');
}

// Codes a token takes in a mode. The low byte of member is the first code plus one, the next byte
// the second code plus one: 770 (3 * 256 + 2) stands for codes 1 and 2.
int PairCount(int member) {
    return member > 256 && member != 257 ? 2 : 1;
}

}  // namespace

// Takes tokens until the budget in bits is used up or the data ends. Returns 0 or a negated error
// code. A result of 0 does not mean that the data was read to its end: the cost can land exactly
// on the budget, so callers compare readPos with the length.
int64_t AztecCode_BestPattern(AztecParam& param, AztecWork& work, int64_t budget) {
    const bool inSet = param.appendMode == 1 || param.appendMode == 2;
    // Room for the two latches that Run writes ahead of a set member's pattern; patternBits does
    // not include them.
    const int64_t reserve = inSet ? 10 : 0;
    work.headerPos = 0;
    SearchState state;
    state.modes[kAzUpper].cost = 0;
    SearchState saved;
    int best = kAzUpper;
    int savedBest = kAzUpper;
    size_t savedHeaderPos = 0;
    int64_t savedReadPos = 0;
    bool savedEnd = false;
    bool tookAny = false;
    while (state.modes[best].cost + reserve < budget) {
        // Taken before the token is read, so that a token that overshoots the budget can be handed
        // back whole, along with the header and data positions.
        saved = state;
        savedBest = best;
        savedHeaderPos = work.headerPos;
        savedReadPos = work.readPos;
        savedEnd = work.reachedEnd;
        const int token = NextC(param, work);
        if (token < 0) break;
        tookAny = true;
        // FLG(n) takes its digit and n more digits with it. The writer has
        // nothing to put down for a designator that is cut short or holds
        // other characters, and FLG(7) is reserved: such a symbol would read
        // back as other data, so the escape is refused here.
        int64_t flgExtra = 0;
        if (token == kAzFlg) {
            const int digit = NextC(param, work);
            if (digit < '0' || digit > '6') return -kAzBadCharacter;
            const int n = digit - '0';
            for (int k = 0; k < n; ++k) {
                const int d = NextC(param, work);
                if (d < '0' || d > '9') return -kAzBadCharacter;
            }
            // The digit takes 3 bits and each following character 4, so FLG(2) adds 3 + 8 = 11
            // bits to its own code.
            flgExtra = 3 + 4 * n;
        }
        auto& modes = state.modes;
        if (param.binaryOnly) {
            if (token == kAzFlg) return -kAzBadCharacter;
        } else {
            // A binary run that cannot grow ends, returning to its mode.
            ModeState& binary = modes[kAzBinary];
            // This comes before the latches so that the mode returned to can latch onward for the
            // same token. Returning costs no bits. A run at its maximum is dropped here, and the
            // latches below may open a new one for another 10 bits.
            if (binary.Reachable()) {
                ModeState& back = modes[state.binaryReturn];
                if (binary.cost < back.cost || binary.run >= kMaxBinaryRun) {
                    if (binary.cost < back.cost) {
                        back.pattern = binary.Closed() + kModeLetter[state.binaryReturn];
                        back.run = 0;
                        back.cost = binary.cost;
                    }
                    if (binary.run >= kMaxBinaryRun) binary = ModeState{};
                }
            }
        }
        // Latches, in place: later sources see what earlier ones lowered.
        for (int from = 0; from < 5; ++from) {
            if (!modes[from].Reachable()) continue;
            for (int to = 0; to < kModes; ++to) {
                if (to == from || (param.binaryOnly && to != kAzBinary)) continue;
                const int64_t cost = modes[from].cost + AztecCode_BestPattern::_latlen[from][to];
                if (cost < modes[to].cost) {
                    modes[to].pattern = modes[from].Closed() + SwitchSets::_latch[from][to];
                    modes[to].run = 0;
                    modes[to].cost = cost;
                    // Punct and Digit reach Binary by way of Upper, so their binary run ends in
                    // Upper.
                    if (to == kAzBinary) state.binaryReturn = from <= kAzMixed ? from : kAzUpper;
                }
            }
        }
        std::array<ModeState, kModes> next;
        for (int m = 0; m < kModes; ++m) {
            if (!modes[m].Reachable() || (param.binaryOnly && m != kAzBinary)) continue;
            const int member = Member(token, m);
            if (member == 0) continue;
            ModeState s = modes[m];
            if (m == kAzBinary) {
                const int bytes = token > 255 ? 2 : 1;
                s.cost += 8 * bytes;
                // Lengths up to 31 fit the 5 bits paid on entry. The byte that brings the run to
                // 32 also pays for the 11-bit field, once per run.
                if (s.run < 32 && s.run + bytes >= 32) s.cost += 11;
                s.run += bytes;
            } else if (token == kAzFlg) {
                s.cost += MStuff::_nbits[m] + flgExtra;
                s.run += 1;
            } else {
                const int count = PairCount(member);
                s.cost += int64_t{MStuff::_nbits[m]} * count;
                s.run += count;
            }
            next[m] = std::move(s);
        }
        if (!param.binaryOnly) {
            // A shift writes one token in another mode and stays in m. It starts from the costs
            // before this token and replaces the plain way only when strictly cheaper. The run
            // restarts at 0 because the shifted token is not counted: "L3u" followed by one more
            // lower-case letter becomes "L3u1".
            auto shift = [&](int m, int64_t cost, char letter) {
                if (!modes[m].Reachable() || cost >= next[m].cost) return;
                next[m].pattern = modes[m].Closed() + letter;
                next[m].run = 0;
                next[m].cost = cost;
            };
            if (IsUpperShiftToken(token)) {
                shift(kAzLower, modes[kAzLower].cost + 10, 'u');
                shift(kAzDigit, modes[kAzDigit].cost + 9, 'u');
            }
            if (IsPunctToken(token)) {
                shift(kAzUpper, modes[kAzUpper].cost + 10 + flgExtra, 'p');
                shift(kAzLower, modes[kAzLower].cost + 10 + flgExtra, 'p');
                shift(kAzMixed, modes[kAzMixed].cost + 10 + flgExtra, 'p');
                shift(kAzDigit, modes[kAzDigit].cost + 9 + flgExtra, 'p');
            }
        }
        state.modes = std::move(next);
        best = state.Best();
        if (!state.modes[best].Reachable()) return -kAzBadCharacter;  // a token no mode can write
    }
    // Even the cheapest mode is over budget, so no other mode fits either. A set member leaves the
    // token to the next symbol; a single symbol has no next one, so it fails.
    if (tookAny && state.modes[best].cost + reserve > budget) {
        state = saved;
        best = savedBest;
        work.headerPos = savedHeaderPos;
        work.readPos = savedReadPos;
        work.reachedEnd = savedEnd;
        if (!inSet) return -kAzTooMuchData;
    }
    work.pattern = state.modes[best].Closed();
    work.patternBits = state.modes[best].cost;
    return 0;
}

namespace {

// Bits into w-bit codewords with the standard's stuffing.
class StuffedWriter {
public:
    StuffedWriter(int w, std::vector<int>& out) : w_(w), out_(out) {}

    void Write(int64_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) Bit(static_cast<int>((value >> b) & 1));
    }
    // Pads with ones, which pass through the same stuffing: with w = 6 a remainder of 11 ends as
    // 111110. Nothing is added when the last codeword is already closed.
    void Finish() {
        while (filled_ > 0) Bit(1);
    }

private:
    // After w - 1 equal bits the last place is filled with the opposite bit, and the next data bit
    // opens a new codeword. With w = 6, 00000 closes as 000001 (1) and 11111 as 111110 (62).
    void Bit(int bit) {
        current_ = (current_ << 1) | bit;
        ++filled_;
        if (filled_ == w_ - 1) {
            const int ones = (1 << (w_ - 1)) - 1;
            if (current_ == 0) {
                Close(1);
                return;
            }
            if (current_ == ones) {
                Close(current_ << 1);
                return;
            }
        }
        if (filled_ == w_) Close(current_);
    }
    void Close(int value) {
        out_.push_back(value);
        current_ = 0;
        filled_ = 0;
    }

    int w_;
    std::vector<int>& out_;
    int current_ = 0;
    int filled_ = 0;
};

// What each pattern letter writes in each mode: a latch moves the writer to
// `to`, a shift writes the one next token in `to` and stays. Leaving Binary
// writes nothing, as the shift's length already ended it.
struct ModeSwitch {
    int from;
    char letter;
    int code;
    int to;
    bool shift;
};
constexpr ModeSwitch kSwitches[] = {
    {kAzUpper, 'L', 28, kAzLower, false},  {kAzUpper, 'M', 29, kAzMixed, false},
    {kAzUpper, 'D', 30, kAzDigit, false},  {kAzUpper, 'B', 31, kAzBinary, false},
    {kAzUpper, 'p', 0, kAzPunct, true},    {kAzLower, 'M', 29, kAzMixed, false},
    {kAzLower, 'D', 30, kAzDigit, false},  {kAzLower, 'B', 31, kAzBinary, false},
    {kAzLower, 'u', 28, kAzUpper, true},   {kAzLower, 'p', 0, kAzPunct, true},
    {kAzMixed, 'L', 28, kAzLower, false},  {kAzMixed, 'U', 29, kAzUpper, false},
    {kAzMixed, 'P', 30, kAzPunct, false},  {kAzMixed, 'B', 31, kAzBinary, false},
    {kAzMixed, 'p', 0, kAzPunct, true},    {kAzPunct, 'U', 31, kAzUpper, false},
    {kAzDigit, 'U', 14, kAzUpper, false},  {kAzDigit, 'u', 15, kAzUpper, true},
    {kAzDigit, 'p', 0, kAzPunct, true},    {kAzBinary, 'U', -1, kAzUpper, false},
    {kAzBinary, 'L', -1, kAzLower, false}, {kAzBinary, 'M', -1, kAzMixed, false},
};

class PatternWriter {
public:
    PatternWriter(AztecParam& p, AztecWork& w, int bits, std::vector<int>& out)
        : p_(p), w_(w), out_(bits, out) {}

    void Run();
    // Writes one token in mode; returns the characters it stands for.
    int MStuff(int mode);

private:
    AztecParam& p_;
    AztecWork& w_;
    StuffedWriter out_;
};

// The result is in the unit in which the search counted runs: 2 for a token written as two codes
// or bytes, 1 for FLG with its digits. Cases that write nothing still return 1, which keeps the
// counting loop in Run moving.
int PatternWriter::MStuff(int mode) {
    const int token = NextC(p_, w_);
    if (token < 0) return 1;
    if (mode == kAzBinary) {
        if (token <= 255) {
            out_.Write(token, 8);
            return 1;
        }
        const int member = Member(token, kAzBinary);
        if (member == 0) return 1;
        out_.Write((member & 255) - 1, 8);
        out_.Write((member >> 8) - 1, 8);
        return 2;
    }
    const int member = Member(token, mode);
    if (member == 0) return 1;
    if (token == kAzFlg && mode == kAzPunct) {
        out_.Write(0, 5);
        const int digit = NextC(p_, w_);
        const int n = digit >= '0' && digit <= '7' ? digit - '0' : 0;
        out_.Write(n, 3);
        for (int k = 0; k < n; ++k) {
            const int t = NextC(p_, w_);
            int code = -1;
            if (t == ' ')
                code = 1;
            else if (t >= '0' && t <= '9')
                code = t - '0' + 2;
            else if (t == ',' || t == kAzCommaSpace)
                code = 12;
            else if (t == '.' || t == kAzDotSpace)
                code = 13;
            if (code >= 0) out_.Write(code, 4);
        }
        return 1;
    }
    const int bits = mode == kAzDigit ? 4 : 5;
    out_.Write((member & 255) - 1, bits);
    if (member > 256) {
        out_.Write((member >> 8) - 1, bits);
        return 2;
    }
    return 1;
}

void PatternWriter::Run() {
    // These are the 10 bits the search reserved. They lead back to Upper, where the pattern
    // starts.
    if (p_.appendMode == 1 || p_.appendMode == 2) {
        out_.Write(29, 5);  // Mixed latch
        out_.Write(29, 5);  // Upper latch
    }
    w_.headerPos = 0;
    const std::string& s = w_.pattern;
    int mode = kAzUpper;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            int64_t n = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
            // A length of 40 is written as five zero bits and then 9 in 11 bits.
            if (mode == kAzBinary) {
                if (n < 32) {
                    out_.Write(n, 5);
                } else {
                    out_.Write(0, 5);
                    out_.Write(n - 31, 11);
                }
            }
            for (int64_t done = 0; done < n;) done += MStuff(mode);
            continue;
        }
        ++i;
        for (const ModeSwitch& sw : kSwitches) {
            if (sw.from != mode || sw.letter != c) continue;
            // The width is that of the mode being left, since mode changes only afterwards.
            if (sw.code >= 0) out_.Write(sw.code, mode == kAzDigit ? 4 : 5);
            if (sw.shift)
                MStuff(sw.to);
            else
                mode = sw.to;
            break;
        }
    }
    out_.Finish();
}

}  // namespace

void AztecWritePattern(AztecParam& param, AztecWork& work, int w, std::vector<int>& out) {
    out.clear();
    PatternWriter(param, work, w, out).Run();
}

// Needs codewordBits and totalCodewords set for the chosen size, and readPos where the search
// began. The check count is simply what remains, so the caller must compare dataCodewords with the
// limit before using it.
void AztecCode_HLEncode(AztecParam& param, AztecWork& work) {
    AztecWritePattern(param, work, work.codewordBits, work.codewords);
    work.dataCodewords = static_cast<int>(work.codewords.size());
    work.checkCodewords = work.totalCodewords - work.dataCodewords;
}

// A trial run for counting: the data position and end flag are restored, and the header position
// needs no care because both search and writer reset it.
int AztecStuffedCodewords(AztecParam& param, AztecWork& work, int w) {
    const int64_t at = work.readPos;
    const bool end = work.reachedEnd;
    std::vector<int> scratch;
    AztecWritePattern(param, work, w, scratch);
    work.readPos = at;
    work.reachedEnd = end;
    return static_cast<int>(scratch.size());
}

}  // namespace ngxcore
