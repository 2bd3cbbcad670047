#include "barcode/aztec/AztecCodeEncoder.h"

#include <algorithm>
#include <cstring>

#include "barcode/aztec/AztecWork.h"
#include "barcode/common/EncoderWork.h"

namespace ngxcore {

namespace {

constexpr int kMaxSetSymbols = 26;
constexpr int64_t kLargestRawBudgetCompact = 608;
constexpr int64_t kLargestRawBudgetFull = 19968;

bool InSet(const AztecParam& p) {
    return p.appendMode == 1 || p.appendMode == 2;
}
bool Compact(const AztecParam& p) {
    return p.model == 1;
}
int MaxLayers(bool compact) {
    return compact ? 4 : 32;
}

// Budget for an automatic size: that of the model's largest symbol, without
// the rule that keeps one codeword for checking.
int64_t AutomaticBudget(const AztecParam& p) {
    if (Compact(p)) return std::min<int64_t>(512, 8 * int64_t{AztecDataCodewords(p.eccPercent, 608 / 8)});
    return 12 * int64_t{AztecDataCodewords(p.eccPercent, 19968 / 12)};
}

// Data codewords the current pattern takes at w bits: under the header's own
// count letter, or the most under any count letter of a set.
int MemberCodewords(AztecParam& p, AztecWork& w, int bits, bool anyCount) {
    if (!anyCount) return AztecStuffedCodewords(p, w, bits);
    char& letter = w.header[w.headerLetter + 1];
    const char own = letter;
    int most = 0;
    for (char c = 'B'; c <= 'A' + kMaxSetSymbols - 1; ++c) {
        letter = c;
        most = std::max(most, AztecStuffedCodewords(p, w, bits));
    }
    letter = own;
    return most;
}

// One set member's search. The search counts bits before stuffing; when the
// stuffed codewords would pass what the symbol may hold, the member gets a
// smaller budget and so less data. used receives the budget it ended with.
int64_t MemberSearch(AztecParam& p, AztecWork& w, int64_t budget, int layers, bool anyCount, int64_t& used) {
    const bool compact = Compact(p);
    const int bits = CodewordSize[layers - 1];
    const int limit = AztecDataLimit(compact, layers, p.eccPercent);
    const int64_t at = w.readPos;
    const bool end = w.reachedEnd;
    for (;;) {
        if (const int64_t r = AztecCode_BestPattern(p, w, budget); r < 0) return r;
        const int64_t after = w.readPos;
        w.readPos = at;
        const int stuffed = MemberCodewords(p, w, bits, anyCount);
        if (stuffed <= limit || after == at) {
            w.readPos = after;
            used = budget;
            return 0;
        }
        w.reachedEnd = end;
        budget -= int64_t{stuffed - limit} * bits;
    }
}

std::string IdPart(const AztecParam& p) {
    if (!p.messageId || !*p.messageId) return {};
    return std::string(" ") + p.messageId + " ";
}

// Runs member searches from the start until the data is read, each member
// with the header it will carry: its own position letter and the count
// letter of a set of `assumed` symbols (with anyCount, shares that hold under
// every count letter). Each member's budget goes to the work area, so that
// the symbols later take exactly the planned shares. Returns 0 with count
// set, 1 when maxCount symbols do not hold the data or a symbol takes
// nothing, or a negative error.
int64_t CountSymbols(AztecParam& p, AztecWork& w, int layers, int64_t budget, int64_t maxCount,
                     int64_t assumed, bool anyCount, int64_t& count, bool& firstEmpty) {
    w.readPos = 0;
    w.reachedEnd = false;
    w.memberBudgets.clear();
    count = 0;
    firstEmpty = false;
    while (w.readPos < p.length) {
        if (count >= maxCount) return 1;
        w.header[w.headerLetter] = static_cast<char>('A' + count);
        w.header[w.headerLetter + 1] = static_cast<char>('A' + assumed - 1);
        const int64_t before = w.readPos;
        int64_t used = budget;
        if (const int64_t r = MemberSearch(p, w, budget, layers, anyCount, used); r < 0) return r;
        if (w.readPos == before) {
            firstEmpty = count == 0;
            return 1;
        }
        w.memberBudgets.push_back(used);
        ++count;
    }
    return 0;
}

// The letters cost the same, but not the stuffing bits they cause, and those
// decide how much a member may take: shares planned under other letters than
// the members carry can leave the last symbol short after the first ones are
// made. So the set is planned under its own count letter until the count it
// assumes is the count that comes out. Where the counts go round in a circle
// (under "B" the data needs three symbols, under "C" two), the shares are
// planned to hold under any count letter, which makes the count stable.
// Returns as CountSymbols.
int64_t PlanMembers(AztecParam& p, AztecWork& w, const std::string& id, int layers, int64_t budget,
                    int64_t& count, bool& firstEmpty) {
    w.header = id + "AA";
    w.headerLetter = id.size();
    uint32_t tried = 0;
    for (int64_t assumed = 1;;) {
        const int64_t r =
            CountSymbols(p, w, layers, budget, kMaxSetSymbols, assumed, false, count, firstEmpty);
        if (r != 0 || count == assumed || count == 1) return r;
        tried |= uint32_t{1} << assumed;
        if (tried & (uint32_t{1} << count)) break;
        assumed = count;
    }
    return CountSymbols(p, w, layers, budget, kMaxSetSymbols, 2, true, count, firstEmpty);
}

int64_t PlanSet(AztecParam& p, AztecWork& w) {
    const bool compact = Compact(p);
    const std::string id = IdPart(p);
    w.header.clear();
    w.readPos = 0;
    const int appendMode = p.appendMode;
    const int64_t limit = appendMode == 2 ? std::min<int64_t>(p.symbolLimit, kMaxSetSymbols) : kMaxSetSymbols;
    const int64_t overflow = appendMode == 1 ? kAzTooManySymbols : kAzOverSymbolLimit;
    int64_t count = 0;
    bool firstEmpty = false;
    if (p.layers != 0 || appendMode == 1) {
        int layers = p.layers;
        if (layers == 0) layers = MaxLayers(compact);
        if (layers < 1 || layers > MaxLayers(compact)) return kAzBadSetting;
        w.setLayers = layers;
        w.budget = AztecLayerBudget(compact, layers, p.eccPercent);
        if (limit < 1) return overflow;
        const int64_t r = PlanMembers(p, w, id, layers, w.budget, count, firstEmpty);
        if (r < 0) return -r;
        if (r > 0) return firstEmpty ? kAzTooManySymbols : overflow;
        if (count > limit) return overflow;
    } else {
        if (p.model != 0 && p.model != 1) return kAzOverSymbolLimit;
        const int first = compact ? 1 : 4;
        bool found = false;
        for (int layers = first; layers <= MaxLayers(compact) && !found; ++layers) {
            const int64_t budget = AztecLayerBudget(compact, layers, p.eccPercent);
            const int64_t r = PlanMembers(p, w, id, layers, budget, count, firstEmpty);
            if (r < 0) return -r;
            if (r == 0 && count <= limit) {
                found = true;
                w.setLayers = layers;
                w.budget = budget;
            }
        }
        if (!found) return kAzOverSymbolLimit;
    }

    w.readPos = 0;
    w.reachedEnd = false;
    if (count == 1) {
        // One symbol holds it all: a plain symbol without a header.
        w.header.clear();
        const int64_t raw = compact ? kLargestRawBudgetCompact : kLargestRawBudgetFull;
        if (const int64_t r = AztecCode_BestPattern(p, w, raw); r < 0) return -r;
        const bool allRead = w.readPos >= p.length;
        w.readPos = 0;
        const bool automatic = appendMode == 1 && p.layers == 0;
        if (automatic && !allRead) return kAzBadSetting;
        if (!allRead) return kAzTooMuchData;
        p.appendMode = 0;
        if (const int r = AztecCode_FindSize(p, w, automatic ? 0 : w.setLayers, true); r < 0) return -r;
        p.symbolCount = 1;
    } else {
        // Readers take the message ID up to the next space; one with a space
        // of its own would leave every symbol's header unreadable and read
        // as data.
        if (p.messageId && std::strchr(p.messageId, ' ')) return kAzBadSetting;
        p.symbolCount = count;
        AztecSetGeometry(w, compact, w.setLayers);
        w.header = id + "A" + static_cast<char>('A' + count - 1);
        w.headerLetter = id.size();
    }
    w.readPos = 0;
    return 0;
}

int64_t PlanSingle(AztecParam& p, AztecWork& w) {
    const bool compact = Compact(p);
    w.header.clear();
    w.readPos = 0;
    w.reachedEnd = false;
    if (p.layers < 0 || p.layers > MaxLayers(compact)) return kAzBadSetting;
    const int64_t budget = p.layers ? AztecLayerBudget(compact, p.layers, p.eccPercent) : AutomaticBudget(p);
    if (const int64_t r = AztecCode_BestPattern(p, w, budget); r < 0) return -r;
    if (w.readPos < p.length) return kAzTooMuchData;
    p.symbolCount = 1;
    p.appendMode = 0;
    w.readPos = 0;
    if (const int r = AztecCode_FindSize(p, w, p.layers, true); r < 0) return -r;
    w.readPos = 0;
    return 0;
}

int16_t* Encode(AztecParam& p) {
    AztecWork& w = *p.work;
    auto fail = [&](int64_t code) -> int16_t* {
        p.errorCode = code;
        return nullptr;
    };
    if (w.state == AztecWork::kFinished) return fail(kAzPastLastSymbol);
    if (w.state == AztecWork::kFresh) {
        if (!p.data || p.length <= 0) return nullptr;
        const int64_t r = InSet(p) ? PlanSet(p, w) : PlanSingle(p, w);
        if (r) return fail(r);
        w.state = AztecWork::kPending;
        p.symbolIndex = 0;
    } else if (p.symbolIndex < 0 || p.symbolIndex >= p.symbolCount) {
        return fail(kAzPastLastSymbol);
    }

    const bool member = InSet(p);
    if (member) {
        const int64_t at = w.readPos;
        if (p.appendMode == 1 && p.layers == 0 && p.symbolIndex == p.symbolCount - 1) {
            // The last symbol of an automatic set is as small as its data allows.
            if (const int64_t r = AztecCode_BestPattern(p, w, kLargestRawBudgetFull); r < 0) return fail(-r);
            const bool allRead = w.readPos >= p.length;
            w.readPos = at;
            if (!allRead) return fail(kAzBadSetting);
            if (const int r = AztecCode_FindSize(p, w, 0, false); r < 0) return fail(-r);
            w.budget = kLargestRawBudgetFull;
            int64_t used = 0;
            if (const int64_t r = MemberSearch(p, w, w.budget, w.layers, false, used); r < 0) return fail(-r);
        } else {
            // The planned share, under the same header, so the search takes
            // it again.
            if (p.symbolIndex >= static_cast<int64_t>(w.memberBudgets.size())) return fail(kAzBadSetting);
            const int64_t budget = w.memberBudgets[static_cast<size_t>(p.symbolIndex)];
            if (const int64_t r = AztecCode_BestPattern(p, w, budget); r < 0) return fail(-r);
        }
        w.readPos = at;
    }
    AztecCode_HLEncode(p, w);
    if (w.dataCodewords > AztecDataLimit(!w.fullRange, w.layers, p.eccPercent)) return fail(kAzTooMuchData);
    if (p.symbolIndex == p.symbolCount - 1 && w.readPos < p.length)
        return fail(kAzBadSetting);  // the set would lose data
    if (const int r = AztecCode_ReedSolomon(w); r < 0) return fail(-r);
    int16_t* symbol = AztecBuildSymbol(w);
    if (!symbol) return fail(kAzNoMemory);
    p.outLayers = static_cast<int16_t>(w.layers);
    if (member && w.headerLetter < w.header.size()) ++w.header[w.headerLetter];
    ++p.symbolIndex;
    if (p.symbolIndex >= p.symbolCount || w.readPos >= p.length) w.state = AztecWork::kFinished;
    return symbol;
}

}  // namespace

int AztecCodeInitialize(AztecParam* param) {
    return NewEncoderWork<AztecWork>(param);
}

int16_t* AztecCodeEncode(AztecParam* param) {
    return EncodeWithWork(param, kAzBadSetting, kAzNoMemory, Encode);
}

void AztecCodeTerminate(AztecParam* param) {
    DeleteEncoderWork(param);
}

}  // namespace ngxcore
