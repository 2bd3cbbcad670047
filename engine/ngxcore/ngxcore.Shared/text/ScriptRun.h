#pragma once
// Iterators that cut a range of UTF-16 text into runs of one script, for
// shaping. Both are built on the stack for one range and stepped with next()
// until it answers false; after each true answer runStart, runLimit and
// runScript describe the run.
//
// ScriptRun lets Common and Inherited characters join the run around them,
// and paired punctuation takes the script of the text it encloses.
// ScriptRunEx keeps Chinese, Japanese, Korean and emoji text in runs of their
// own, apart from neighbouring Common characters, and gives wide and
// full-width Latin or Common characters the creator's CJK script.
#include <cstdint>

#include <unicode/uobject.h>
#include <unicode/uscript.h>

namespace ngxcore {

// One pending opening character: its index in the pair table and the script
// of the run it opened in (fixed up once that run knows its script).
struct ScriptRunPair {
    int32_t pairIndex;
    int32_t scriptCode;
};

constexpr int kScriptRunPairStackSize = 128;

// The range, the current run and the pending openers, the same in both
// iterators. The stack carries over from run to run within the range.
struct ScriptRunState {
    ScriptRunState(const char16_t* chars, int32_t start, int32_t limit)
        : rangeStart(start),
          rangeLimit(limit),
          text(chars),
          runStart(start),
          runLimit(start),
          runScript(-1),
          pairStack{},
          pairStackTop(-1) {}

    int32_t rangeStart;  // stored, not read by next()
    int32_t rangeLimit;
    const char16_t* text;  // the caller's; must outlive the iterator
    int32_t runStart;
    int32_t runLimit;  // also the scan position between calls
    int32_t runScript;
    ScriptRunPair pairStack[kScriptRunPairStackSize];
    int32_t pairStackTop;  // -1 when empty
};

class ScriptRun : public icu::UObject, public ScriptRunState {
public:
    ScriptRun(const char16_t* chars, int32_t start, int32_t limit);
    ~ScriptRun() override = default;

    // False once runLimit has reached rangeLimit; else finds the next run.
    bool next();

    static int8_t highBit(int32_t value);
    // Index of ch in pairedChars (openers even, closers odd), or -1.
    static int32_t getPairIndex(int32_t ch);
    static bool sameScript(int32_t runScriptCode, int32_t charScriptCode);

    UClassID getDynamicClassID() const override { return getStaticClassID(); }
    static UClassID getStaticClassID() { return const_cast<char*>(&fgClassID); }

    // Opening characters at even indexes, each followed by its closer, in
    // ascending order for getPairIndex's probes.
    static constexpr int32_t pairedChars[] = {
        0x0028, 0x0029, 0x003C, 0x003E, 0x005B, 0x005D, 0x007B, 0x007D, 0x00AB, 0x00BB, 0x2018, 0x2019,
        0x201C, 0x201D, 0x2039, 0x203A, 0x3008, 0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F,
        0x3010, 0x3011, 0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301A, 0x301B};
    static constexpr int32_t pairedCharCount = 34;
    static constexpr int32_t pairedCharPower = 32;
    static constexpr int32_t pairedCharExtra = pairedCharCount - pairedCharPower;

private:
    static const char fgClassID;
};

// Not a ScriptRun: the two share only their state.
class ScriptRunEx : public icu::UObject, public ScriptRunState {
public:
    // wide is the script of wide and full-width Latin and Common characters:
    // Han by default, Hangul for Korean text.
    ScriptRunEx(const char16_t* chars, int32_t start, int32_t limit, int32_t wide = USCRIPT_HAN);
    // The wide script of a text in a font of charSet for the user's language
    // langId: Hangul for a Hangul font, or for a Western one in Korean.
    static int32_t WideScriptFor(int charSet, int32_t langId);
    ~ScriptRunEx() override = default;

    bool next();

    static int8_t highBit(int32_t value) { return ScriptRun::highBit(value); }
    static int32_t getPairIndex(int32_t ch) { return ScriptRun::getPairIndex(ch); }
    static bool sameScript(int32_t runScriptCode, int32_t charScriptCode);
    // Han, Hangul, Hiragana, Katakana, Katakana-or-Hiragana and Japanese.
    static bool IsCJK(int32_t scriptCode);
    // A mark (non-spacing, enclosing or spacing) or a variation selector:
    // the answers are kept with those the runs read.
    static bool IsMarkOrSelector(int32_t ch);

    UClassID getDynamicClassID() const override { return getStaticClassID(); }
    static UClassID getStaticClassID() { return const_cast<char*>(&fgClassID); }

    int32_t wideScript;

    // The same pairs as ScriptRun's, not a second table.
    static constexpr const int32_t (&pairedChars)[34] = ScriptRun::pairedChars;
    static constexpr int32_t pairedCharCount = ScriptRun::pairedCharCount;
    static constexpr int32_t pairedCharPower = ScriptRun::pairedCharPower;
    static constexpr int32_t pairedCharExtra = ScriptRun::pairedCharExtra;

private:
    static const char fgClassID;
};

// The ISO 15924 tag HarfBuzz takes for a run's script code; Zyyy for codes
// without one of their own.
const char* HarfBuzzScriptTag(int scriptCode);

}  // namespace ngxcore
