/*
 * Turns data bytes into PDF417 codewords, one segment at a time. PdfCompact asks PdfAnalyze for
 * the mode and length of the next segment, appends the latch or shift it needs and lets the text,
 * numeric or byte encoder consume that many bytes. The read position in PdfSource and the fill
 * count in CodewordList are the state they share, and the analyser derives its segment limits from
 * both. The text sub-mode lives in PdfCompact and goes through PdfEncodeTC, which lets
 * changeTcChar decide on each character.
 */
#include "barcode/pdf417/Pdf417Compaction.h"

#include <array>

namespace {

// A character's index is its encoded value, so the order is fixed: '&' stands at 10 and encodes as
// 10. Several characters, such as the comma at 13, appear in both strings.
constexpr char kMixedChars[] = "0123456789&\r\t,:#-.$/+%*=^";         // values 0..24; 25 latches, 26 space
constexpr char kPunctChars[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";  // values 0..28

// PdfIsText tests these bits with mask 15 and PdfIsDigit with 16, so the four sub-mode bits must
// stay the low ones.
constexpr int kAlphaBit = 1, kLowerBit = 2, kMixedBit = 4, kPunctBit = 8, kDigitBit = 16;

struct TextValues {
    std::array<int8_t, 256> value[4];
};

// Builds one value table per sub-mode, indexed by the kTc numbers; -1 marks a byte that the
// sub-mode cannot express.
constexpr TextValues MakeTextValues() {
    TextValues t{};
    for (auto& v : t.value) v.fill(-1);
    for (int c = 'A'; c <= 'Z'; ++c) t.value[kTcAlpha][c] = static_cast<int8_t>(c - 'A');
    for (int c = 'a'; c <= 'z'; ++c) t.value[kTcLower][c] = static_cast<int8_t>(c - 'a');
    t.value[kTcAlpha][' '] = 26;
    t.value[kTcLower][' '] = 26;
    t.value[kTcMixed][' '] = 26;
    for (int i = 0; kMixedChars[i]; ++i)
        t.value[kTcMixed][static_cast<uint8_t>(kMixedChars[i])] = static_cast<int8_t>(i);
    for (int i = 0; kPunctChars[i]; ++i)
        t.value[kTcPunct][static_cast<uint8_t>(kPunctChars[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr TextValues kText = MakeTextValues();

// Condenses the value tables into one membership byte per character: '5' gets Mixed and Digit,
// which is 20, and a space gets Alpha and Lower, which is 3.
constexpr std::array<uint8_t, 256> MakeTcSet() {
    std::array<uint8_t, 256> s{};
    for (int c = 0; c < 256; ++c) {
        uint8_t bits = 0;
        if (kText.value[kTcAlpha][c] >= 0) bits |= kAlphaBit;
        if (kText.value[kTcLower][c] >= 0) bits |= kLowerBit;
        // Space has a value in Mixed but counts as an Alpha and Lower member
        // only, so from Mixed it latches to Alpha.
        if (kText.value[kTcMixed][c] >= 0 && c != ' ') bits |= kMixedBit;
        if (kText.value[kTcPunct][c] >= 0) bits |= kPunctBit;
        if (c >= '0' && c <= '9') bits |= kDigitBit;
        s[c] = bits;
    }
    return s;
}
constexpr std::array<uint8_t, 256> kTcSet = MakeTcSet();

// Digits that k numeric codewords hold, k = 0..14; 15 hold 44.
constexpr int sCwsToDigits[15] = {0, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 41};

bool IsPunct(uint8_t c) {
    return (kTcSet[c] & kPunctBit) != 0;
}
bool IsAlphaChar(uint8_t c) {
    return (kTcSet[c] & kAlphaBit) != 0;
}

int V(int subMode, uint8_t c) {
    return kText.value[subMode][c];
}

}  // namespace

// A plain array cannot be initialised from a std::array, so the macros spell out all 256 elements,
// 32 per R32. The values are constants, which makes the table usable even during static
// initialisation elsewhere.
const uint8_t PdfTextClass::gTCset[256] = {
#define R8(i)                                                                                            \
    kTcSet[i], kTcSet[i + 1], kTcSet[i + 2], kTcSet[i + 3], kTcSet[i + 4], kTcSet[i + 5], kTcSet[i + 6], \
        kTcSet[i + 7]
#define R32(i) R8(i), R8(i + 8), R8(i + 16), R8(i + 24)
    R32(0),   R32(32),  R32(64), R32(96), R32(128),
    R32(160), R32(192), R32(224)
#undef R32
#undef R8
};

// Encodes one character and returns its values with the sub-mode that holds afterwards; a shift
// leaves the sub-mode as it was. The character must belong to some text sub-mode, or the value
// pushed would be -1. No path yields more than three values.
TcStep changeTcChar(uint8_t c, int subMode, int64_t length, const uint8_t* data, int64_t next, int64_t left) {
    TcStep out;
    out.subMode = subMode;
    const uint8_t set = kTcSet[c];
    auto push = [&out](int v) { out.values[out.count++] = static_cast<int16_t>(v); };
    // Latch into punctuation only for a run of four within the segment, or (in
    // Mixed) for a run that closes the data; a shift is cheaper otherwise.
    auto punctLatch = [&](bool tailCounts) {
        // Together with c, three more characters make the run of four. From Alpha four shifts cost
        // 8 values, while the two-step latch costs 2 + 4 = 6.
        bool four = left >= 3;
        for (int64_t i = 0; four && i < 3; ++i) four = IsPunct(data[next + i]);
        if (four) return true;
        if (!tailCounts || next + left != length) return false;
        for (int64_t i = next; i < length; ++i)
            if (!IsPunct(data[i])) return false;
        return true;
    };
    auto punctRule = [&](bool fromMixed) {
        if (punctLatch(fromMixed)) {
            // Punctuation has no direct latch from Alpha or Lower: 28 goes to Mixed first, and 25
            // leads on from there.
            if (!fromMixed) push(28);
            push(25);
            out.subMode = kTcPunct;
        } else {
            push(29);
        }
        push(V(kTcPunct, c));
    };
    // A latch (or the second half of a shift-and-latch) into `mode`, then c in it.
    auto latchTo = [&](int code, int mode) {
        push(code);
        push(V(mode, c));
        out.subMode = mode;
    };
    switch (subMode) {
        case kTcAlpha:
            if (set & kAlphaBit) {
                push(V(kTcAlpha, c));
            } else if (set & kLowerBit) {
                latchTo(27, kTcLower);
            } else if (set & kPunctBit) {
                punctRule(false);
            } else {
                latchTo(28, kTcMixed);
            }
            break;
        case kTcLower:
            if (set & kLowerBit) {
                push(V(kTcLower, c));
            } else if (set & kAlphaBit) {
                // Lower has no direct latch to Alpha and goes through Mixed with 28, 28. For five
                // capitals that costs 2 + 5 = 7 values against 10 with a shift before each;
                // shorter runs are shifted.
                bool five = left >= 4;
                for (int64_t i = 0; five && i < 4; ++i) five = IsAlphaChar(data[next + i]);
                if (five) {
                    push(28);
                    latchTo(28, kTcAlpha);
                } else {
                    push(27);
                    push(V(kTcAlpha, c));
                }
            } else if (set & kPunctBit) {
                punctRule(false);
            } else {
                latchTo(28, kTcMixed);
            }
            break;
        case kTcMixed:
            // Mixed is tested first here, so a character found in both sets, such as a comma,
            // costs one value and no switch. Alpha and Lower test punctuation before Mixed
            // instead.
            if (set & kMixedBit) {
                push(V(kTcMixed, c));
            } else if (set & kAlphaBit) {
                latchTo(28, kTcAlpha);
            } else if (set & kLowerBit) {
                latchTo(27, kTcLower);
            } else {
                punctRule(true);
            }
            break;
        default:
            // The one way out of Punctuation is 29 to Alpha, so Mixed and Lower take a second
            // latch from there.
            if (set & kPunctBit) {
                push(V(kTcPunct, c));
            } else if (set & kAlphaBit) {
                latchTo(29, kTcAlpha);
            } else if (set & kMixedBit) {
                push(29);
                latchTo(28, kTcMixed);
            } else {
                push(29);
                latchTo(27, kTcLower);
            }
            break;
    }
    return out;
}

int PdfNumericCodewords(int64_t digits) {
    int64_t cws = 15 * (digits / 44);
    const int64_t rest = digits % 44;
    int k = 0;
    while (sCwsToDigits[k] < rest) ++k;  // rest <= 43 < 44: stops by k = 15 at the latest
    return static_cast<int>(cws + k);
}

// Tries numeric, then text, then byte compaction, and limits each segment to what the free
// codewords can hold, less one for a latch where the mode changes.
int PdfAnalyze(const PdfSource& src, const CodewordList& list, int mode, int64_t* outLength) {
    const int n = list.count;
    const int C = list.capacity;
    if (n >= C || src.Left() <= 0) return 0;
    const uint8_t* p = src.data + src.pos;
    const int64_t left = src.Left();
    const uint8_t c0 = p[0];

    int64_t digits = 0;
    if (kTcSet[c0] & kDigitBit) {
        const int r = C - n - (mode == kPdfModeNumeric ? 0 : 1);
        // Full groups of 15 codewords hold 44 digits each and the table gives the rest: 16 free
        // codewords hold 44 + 2 = 46 digits.
        const int64_t maxDigits = r > 0 ? 44 * (r / 15) + sCwsToDigits[r % 15] : 0;
        while (digits < left && digits < maxDigits && (kTcSet[p[digits]] & kDigitBit)) ++digits;
        const bool beforeText = digits < left && digits < maxDigits && PdfIsText(p[digits]);
        // The comparison is strict, so it takes 14 digits ahead of more text, 8 when already in
        // text mode, and a single digit otherwise.
        const int64_t threshold = beforeText ? 13 : (mode == kPdfModeText ? 7 : 0);
        if (digits > threshold) {
            *outLength = digits;
            return kPdfModeNumeric;
        }
    }

    int64_t textRun = 0;
    if (PdfIsText(c0)) {
        // Each codeword packs two text values, hence twice the free codewords.
        const int64_t limit = 2 * static_cast<int64_t>(C - n - (mode == kPdfModeText ? 0 : 1));
        int64_t threshold = 1;
        int64_t run = 0;
        int digitRow = 0;
        for (;;) {
            if (run >= left || run >= limit) break;
            const uint8_t ch = p[run];
            if (!PdfIsText(ch)) {
                // Text that runs into a binary byte must be at least five long to be worth a
                // segment; otherwise it joins the byte segment below. Text that ends in another
                // way passes with one character.
                threshold = 5;
                break;
            }
            if (kTcSet[ch] & kDigitBit) {
                if (++digitRow == 14) {
                    // The index still stands on the 14th digit, so going back 13 lands on the
                    // first: after "ABC" run is 16 and becomes 3.
                    run -= 13;  // leave the 13 digits for numeric compaction
                    break;
                }
            } else {
                digitRow = 0;
            }
            ++run;
        }
        if (run >= threshold) {
            *outLength = run;
            return kPdfModeText;
        }
        textRun = run;
    }

    const int r = C - n - (mode == kPdfModeByte ? 0 : 1);
    if (r <= 0) return 0;
    // Five codewords carry six bytes and leftover codewords one byte each: 13 free codewords take
    // 3 + 12 = 15 bytes.
    const int64_t byteLimit = (r % 5) + 6 * static_cast<int64_t>(r / 5);
    int64_t len = textRun > 0 ? textRun : 1;
    int textRow = 0;
    // Nothing past the byte limit can change the segment; stopping there keeps
    // long binary data from being scanned to its end for every segment.
    const int64_t scanEnd = byteLimit + 5 < left ? byteLimit + 5 : left;
    for (int64_t i = len; i < scanEnd; ++i) {
        if (PdfIsText(p[i])) {
            if (++textRow == 5) {
                // Ends the byte segment where the run of five text characters begins. Two binary
                // bytes followed by "HELLO" reach the fifth letter at i = 6, which gives len = 2.
                // The -1 tells the code below that the end was found.
                len = i - 4;
                textRow = -1;
                break;
            }
        } else {
            textRow = 0;
        }
    }
    if (textRow != -1) len = scanEnd;
    if (len > byteLimit) len = byteLimit;
    if (len <= 0) return 0;
    *outLength = len;
    return kPdfModeByte;
}

// Collects all values first and packs them in pairs as 30 * high + low: "Ab" gives 0, 27, 1 and
// the pad 29, thus codewords 27 and 59. When the values do not fit, it returns before the list,
// the position or the sub-mode is touched.
int PdfEncodeTC(PdfSource& src, int64_t length, CodewordList& list, int* subMode) {
    const int64_t room = 2 * static_cast<int64_t>(list.capacity - list.count);
    int16_t values[2 * kPdfMaxCodewords + 4];
    int64_t nv = 0;
    int sub = *subMode;
    const int64_t end = src.pos + length;
    for (int64_t i = src.pos; i < end; ++i) {
        const TcStep step = changeTcChar(src.data[i], sub, src.length, src.data, i + 1, end - i - 1);
        if (nv + step.count > room) return -1;
        for (int k = 0; k < step.count; ++k) values[nv++] = step.values[k];
        sub = step.subMode;
    }
    if (nv & 1) {
        // room is even, so whenever an odd count has passed the check above there is space for
        // this pad.
        values[nv++] = 29;
        // In Punctuation the pad value is the latch back to Alpha: a decoder
        // takes the next text segment from there.
        if (sub == kTcPunct) sub = kTcAlpha;
    }
    for (int64_t i = 0; i < nv; i += 2) {
        if (!list.Append(values[i] * 30 + values[i + 1])) return -1;
    }
    src.pos = end;
    *subMode = sub;
    return 0;
}

// Multiplies the whole base-900 number by base and adds the next digit, once per input digit; 1234
// ends as {1, 334}. values must start at zero for a plain conversion, and must be large enough,
// because a carry out of the top digit is dropped.
void radixConvert(const uint8_t* in, int count, int base, int32_t* values, int size) {
    for (int i = 0; i < count; ++i) {
        int32_t carry = in[i];
        for (int j = size - 1; j >= 0; --j) {
            const int32_t v = values[j] * base + carry;
            values[j] = v % 900;
            carry = v / 900;
        }
    }
}

int PdfEncodeNC(PdfSource& src, int64_t length, CodewordList& list) {
    const int start = list.count;
    for (int64_t done = 0; done < length;) {
        const int group = static_cast<int>(length - done < 44 ? length - done : 44);
        uint8_t digits[45];
        // The leading 1 preserves leading zeros: "000" becomes 1000, which is {1, 100}. Even with
        // 44 digits behind it the number stays below 900 to the 15th, so 15 codewords suffice.
        digits[0] = 1;
        for (int i = 0; i < group; ++i)
            digits[i + 1] = static_cast<uint8_t>(src.data[src.pos + done + i] - '0');
        int32_t values[15] = {};
        radixConvert(digits, group + 1, 10, values, 15);
        int first = 0;
        while (first < 14 && values[first] == 0) ++first;
        for (int j = first; j < 15; ++j) {
            if (!list.Append(values[j])) {
                // Takes back the groups already written, so that a failure leaves the list as it
                // was; the source position has not moved yet.
                list.count = static_cast<int16_t>(start);
                return -1;
            }
        }
        done += group;
    }
    src.pos += length;
    return 0;
}

int PdfEncodeBC(PdfSource& src, int64_t length, CodewordList& list) {
    // Checked up front, so the appends below have room: 8 bytes need 5 + 2 = 7 codewords. The
    // latch is the caller's job.
    const int64_t need = 5 * (length / 6) + length % 6;
    if (need > list.capacity - list.count) return -1;
    const uint8_t* p = src.data + src.pos;
    int64_t i = 0;
    for (; i + 6 <= length; i += 6) {
        // Six bytes form a 48-bit number, which is less than 900 to the 5th, so five base-900
        // digits hold it.
        uint64_t v = 0;
        for (int k = 0; k < 6; ++k) v = (v << 8) | p[i + k];
        int16_t cw[5];
        for (int k = 4; k >= 0; --k) {
            cw[k] = static_cast<int16_t>(v % 900);
            v /= 900;
        }
        for (int16_t c : cw) list.Append(c);
    }
    for (; i < length; ++i) list.Append(p[i]);
    src.pos += length;
    return 0;
}

int PdfCompact(PdfSource& src, CodewordList& list, int startMode) {
    int mode = startMode;
    // Text compaction starts in Alpha, both at the start of the symbol and after each text latch,
    // so the sub-mode is reset together with the latch below.
    int sub = kTcAlpha;
    int64_t len = 0;
    while (int next = PdfAnalyze(src, list, mode, &len)) {
        if (next == kPdfModeText) {
            if (mode != kPdfModeText) {
                if (!list.Append(kPdfTextLatch)) return -1;
                sub = kTcAlpha;
            }
            if (PdfEncodeTC(src, len, list, &sub) < 0) return -1;
            mode = kPdfModeText;
        } else if (next == kPdfModeNumeric) {
            if (mode != kPdfModeNumeric && !list.Append(kPdfNumericLatch)) return -1;
            if (PdfEncodeNC(src, len, list) < 0) return -1;
            mode = kPdfModeNumeric;
        } else if (mode == kPdfModeText && len == 1) {
            // A lone byte between text is shifted rather than latched: mode and sub stay as they
            // are, and the text that follows needs no new latch.
            if (!list.Append(kPdfByteShift) || !list.Append(src.data[src.pos])) return -1;
            ++src.pos;
        } else {
            // The latch tells the decoder whether the byte count is a multiple of six, so it has
            // to be chosen from the same length that is encoded next.
            if (!list.Append(len % 6 == 0 ? kPdfByteLatch6 : kPdfByteLatch)) return -1;
            if (PdfEncodeBC(src, len, list) < 0) return -1;
            mode = kPdfModeByte;
        }
    }
    // The analyser also returns 0 when the list is full, so leftover data means overflow. Empty
    // input succeeds with nothing added.
    return src.Left() > 0 ? -1 : 0;
}
