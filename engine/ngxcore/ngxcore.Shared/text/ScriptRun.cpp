#include "text/ScriptRun.h"

#include <initializer_list>

#include <unicode/uchar.h>

namespace ngxcore {

const char ScriptRun::fgClassID = 0;
const char ScriptRunEx::fgClassID = 0;

namespace {

constexpr int32_t kEmojiScript = 174;    // the emoji symbols script code
constexpr int32_t kSymbolsScript = 129;  // USCRIPT_SYMBOLS

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// What the run rules read of a character, all of it fixed by the character
// alone. A text is cut into runs character by character, most characters
// twice (the one that ends a run starts the next), and asking the character
// database cost far more than the stepping: the answers of the characters
// met last are kept, a thread's few kilobytes.
struct CharProps {
    int32_t key;  // the character plus one; 0 while the slot is empty
    int32_t script;
    int16_t pairIndex;
    uint8_t flags;
};
constexpr uint8_t kPresentsEmoji = 1;  // Emoji_Presentation or Emoji_Modifier_Base
constexpr uint8_t kEmoji = 2;
constexpr uint8_t kEastAsianWide = 4;  // East Asian width wide or full-width
constexpr uint8_t kMarkOrSelector = 8;  // a mark of any kind or a variation selector
constexpr size_t kKeptProps = 1024;
thread_local CharProps g_props[kKeptProps];

const CharProps& AskProps(CharProps& p, int32_t ch);

// Asked of every character a text is cut at: the kept answer is read where
// it is asked, and only a character met anew pays for the call.
inline const CharProps& PropsOf(int32_t ch) {
    CharProps& p = g_props[static_cast<uint32_t>(ch ^ (ch >> 10)) & (kKeptProps - 1)];
    if (p.key == ch + 1) [[likely]]
        return p;
    return AskProps(p, ch);
}

[[gnu::noinline]] const CharProps& AskProps(CharProps& p, int32_t ch) {
    UErrorCode error = U_ZERO_ERROR;
    p.script = int32_t(uscript_getScript(ch, &error));
    p.pairIndex = static_cast<int16_t>(ScriptRun::getPairIndex(ch));
    p.flags = 0;
    if (u_hasBinaryProperty(ch, UCHAR_EMOJI_PRESENTATION) ||
        u_hasBinaryProperty(ch, UCHAR_EMOJI_MODIFIER_BASE))
        p.flags |= kPresentsEmoji;
    if (u_hasBinaryProperty(ch, UCHAR_EMOJI)) p.flags |= kEmoji;
    const int width = u_getIntPropertyValue(ch, UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) p.flags |= kEastAsianWide;
    const int8_t type = u_charType(ch);
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
        u_hasBinaryProperty(ch, UCHAR_VARIATION_SELECTOR))
        p.flags |= kMarkOrSelector;
    p.key = ch + 1;
    return p;
}

// The stepping both iterators share. derive(ch, script, next unit index)
// turns a character's own script into the one the run rules see (props are
// the character's); joins(first,
// run script, char script) says whether the character stays in the run.
template <class Derive, class Joins>
bool NextRun(ScriptRunState& r, Derive derive, Joins joins) {
    if (r.runLimit >= r.rangeLimit) return false;

    r.runScript = USCRIPT_COMMON;
    r.runStart = r.runLimit;
    int32_t mark = r.pairStackTop;

    for (; r.runLimit < r.rangeLimit; ++r.runLimit) {
        const bool first = r.runLimit == r.runStart;
        const char16_t high = r.text[r.runLimit];
        int32_t ch = high;
        if (IsHigh(high) && r.runLimit < r.rangeLimit - 1 && IsLow(r.text[r.runLimit + 1])) {
            ch = ((high - 0xD800) << 10) + (r.text[r.runLimit + 1] - 0xDC00) + 0x10000;
            ++r.runLimit;
        }

        const CharProps& props = PropsOf(ch);
        int32_t script = derive(ch, props, r.runLimit + 1);
        int32_t pairIndex = props.pairIndex;

        if (pairIndex >= 0 && (pairIndex & 1) == 0) {
            // With the stack full a further opener is treated as unpaired.
            if (r.pairStackTop + 1 < kScriptRunPairStackSize) {
                ++r.pairStackTop;
                r.pairStack[r.pairStackTop] = {pairIndex, r.runScript};
            } else {
                pairIndex = -1;
            }
        } else if (pairIndex >= 0 && r.pairStackTop >= 0) {
            const int32_t opener = pairIndex & ~1;
            while (r.pairStackTop >= 0 && r.pairStack[r.pairStackTop].pairIndex != opener) --r.pairStackTop;
            if (r.pairStackTop < mark) mark = r.pairStackTop;
            if (r.pairStackTop >= 0) script = r.pairStack[r.pairStackTop].scriptCode;
        }

        if (joins(first, r.runScript, script)) {
            if (r.runScript <= USCRIPT_INHERITED && script > USCRIPT_INHERITED) {
                r.runScript = script;
                // Openers pushed before the run knew its script take it now.
                while (mark < r.pairStackTop) r.pairStack[++mark].scriptCode = r.runScript;
            }
            if (pairIndex >= 0 && (pairIndex & 1) != 0 && r.pairStackTop >= 0) {
                --r.pairStackTop;
                // The mark never falls below the empty stack, so a later
                // fix-up cannot write in front of the first entry.
                if (mark > -1) --mark;
            }
        } else {
            // A supplementary character that starts a new run keeps both its
            // halves in that run.
            if (ch >= 0x10000) --r.runLimit;
            return true;
        }
    }
    return true;
}

}  // namespace

ScriptRun::ScriptRun(const char16_t* chars, int32_t start, int32_t limit)
    : ScriptRunState(chars, start, limit) {}

int8_t ScriptRun::highBit(int32_t value) {
    if (value <= 0) return -32;
    int8_t bit = 0;
    for (int shift : {16, 8, 4, 2, 1}) {
        if (value >= (1 << shift)) {
            value >>= shift;
            bit = int8_t(bit + shift);
        }
    }
    return bit;
}

int32_t ScriptRun::getPairIndex(int32_t ch) {
    int32_t probe = pairedCharPower;
    int32_t index = ch >= pairedChars[pairedCharExtra] ? pairedCharExtra : 0;
    while (probe > 1) {
        probe >>= 1;
        if (ch >= pairedChars[index + probe]) index += probe;
    }
    return pairedChars[index] == ch ? index : -1;
}

bool ScriptRun::sameScript(int32_t runScriptCode, int32_t charScriptCode) {
    return runScriptCode <= USCRIPT_INHERITED || charScriptCode <= USCRIPT_INHERITED ||
           runScriptCode == charScriptCode;
}

bool ScriptRun::next() {
    return NextRun(
        *this, [](int32_t, const CharProps& props, int32_t) { return props.script; },
        [](bool, int32_t a, int32_t b) { return sameScript(a, b); });
}

ScriptRunEx::ScriptRunEx(const char16_t* chars, int32_t start, int32_t limit, int32_t wide)
    : ScriptRunState(chars, start, limit), wideScript(wide) {}

int32_t ScriptRunEx::WideScriptFor(int charSet, int32_t langId) {
    const bool korean = charSet == 129 || ((charSet == 0 || charSet == 1) && (langId & 0x3FF) == 0x12);
    return korean ? USCRIPT_HANGUL : USCRIPT_HAN;
}

bool ScriptRunEx::IsCJK(int32_t s) {
    return s == USCRIPT_HAN || s == USCRIPT_HANGUL || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA ||
           s == USCRIPT_KATAKANA_OR_HIRAGANA || s == USCRIPT_JAPANESE;
}

bool ScriptRunEx::IsMarkOrSelector(int32_t ch) {
    return (PropsOf(ch).flags & kMarkOrSelector) != 0;
}

bool ScriptRunEx::sameScript(int32_t a, int32_t b) {
    if (a == b) return true;
    if (a <= USCRIPT_INHERITED && !IsCJK(b) && b != kEmojiScript) return true;
    if (b <= USCRIPT_INHERITED && !IsCJK(a) && a != kEmojiScript) return true;
    return (a == USCRIPT_INHERITED && b == kEmojiScript) || (b == USCRIPT_INHERITED && a == kEmojiScript);
}

bool ScriptRunEx::next() {
    auto derive = [this](int32_t ch, const CharProps& props, int32_t after) {
        const bool variationFollows = after < rangeLimit && (text[after] == 0xFE0F || text[after] == 0x20E3);
        if ((props.flags & kPresentsEmoji) || (ch >= 0x1F1E6 && ch <= 0x1F1FF) || variationFollows ||
            (ch >= 0x80 && runScript == kEmojiScript && (props.flags & kEmoji)))
            return kEmojiScript;
        if (ch >= 0x1F000 && ch <= 0x1F0FF) return kSymbolsScript;
        const int32_t script = props.script;
        if ((script == USCRIPT_LATIN || script == USCRIPT_COMMON) && (props.flags & kEastAsianWide))
            return wideScript;
        return script;
    };
    // The first character of a run always joins it, whatever its script;
    // most others have the run's script, which is answered without the call.
    return NextRun(*this, derive,
                   [](bool first, int32_t a, int32_t b) { return first || a == b || sameScript(a, b); });
}

const char* HarfBuzzScriptTag(int code) {
    switch (code) {
    case 1: case 103: return "Zinh";
    case 2: return "Arab";
    case 3: return "Armn";
    case 4: return "Beng";
    case 8: return "Cyrl";
    case 10: return "Deva";
    case 12: return "Geor";
    case 14: return "Grek";
    case 15: return "Gujr";
    case 16: return "Guru";
    case 17: case 73: case 74: return "Hani";
    case 18: return "Hang";
    case 19: return "Hebr";
    case 20: case 54: return "Hira";
    case 21: return "Knda";
    case 22: return "Kana";
    case 23: return "Khmr";
    case 24: return "Laoo";
    case 25: return "Latn";
    case 26: return "Mlym";
    case 27: return "Mong";
    case 28: return "Mymr";
    case 29: return "Ogam";
    case 31: return "Orya";
    case 32: return "Runr";
    case 33: return "Sinh";
    case 34: return "Syrc";
    case 35: return "Taml";
    case 36: return "Telu";
    case 37: return "Thaa";
    case 38: return "Thai";
    case 39: return "Tibt";
    default: return "Zyyy";
    }
}

}  // namespace ngxcore
