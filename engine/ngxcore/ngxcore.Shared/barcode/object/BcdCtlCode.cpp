// Turning barcode text into encoder bytes, and the escaped notation in which
// the label file and export strings carry control and function characters.
#include <algorithm>
#include <cstring>

#include "barcode/object/BcdObj.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"

namespace ngxcore {

namespace {

// Letters that follow a backslash in the escaped notation, addressed by position. Positions 0 to
// 31 run from 0 to V, W is 32, a to d are 33 to 36 and the backslash is 37. The writers index this
// array and the readers search it, so a new order would change what stored text means.
const char g_chCode[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWabcd\\";
constexpr int kCodeLetters = 38;

// Inverse of indexing g_chCode: 'A' gives 10, and a byte outside the set gives -1, which the
// readers treat as an unknown escape. kCodeLetters leaves out the terminating zero, so a zero byte
// is not found either.
int LetterIndex(unsigned c) {
    for (int k = 0; k < kCodeLetters; ++k)
        if (static_cast<unsigned char>(g_chCode[k]) == c) return k;
    return -1;
}

// Byte kinds of a whole text in one walk: 1 single, 2 lead, 3 trail.
std::vector<uint8_t> ByteKinds(const std::string& text, int codePage) {
    // Each byte starts as 1, so a lead byte that ends the text without a partner stays single.
    // With code page 0 the whole text stays 1.
    std::vector<uint8_t> kinds(text.size(), 1);
    for (size_t p = 0; p < text.size();) {
        if (codePage && IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(text[p])) &&
            p + 1 < text.size()) {
            kinds[p] = 2;
            kinds[p + 1] = 3;
            p += 2;
        } else {
            ++p;
        }
    }
    return kinds;
}

// True when position is on any byte of the token, not just its first. The character at position
// tells how far back the token must start: in "AB[NUL]" position 3 holds N, offset 1 in the token,
// so the comparison starts at 2. This relies on no character occurring twice in a token. kinds
// must come from ByteKinds on the same text; bytes of double-byte characters never match.
bool TokenAt(const std::string& text, int position, const std::string& token,
             const std::vector<uint8_t>& kinds) {
    if (position < 0 || text.size() < token.size() || size_t(position) >= text.size()) return false;
    const size_t k = token.find(text[size_t(position)]);
    if (k == std::string::npos) return false;
    const long s = long(position) - long(k);
    for (size_t i = 0; i < token.size(); ++i) {
        const long o = s + long(i);
        if (o < 0 || o >= long(text.size())) return false;
        if (kinds[size_t(o)] != 1 || text[size_t(o)] != token[i]) return false;
    }
    return true;
}

bool TokenAt16(const std::u16string& text, int position, const std::u16string& token) {
    if (position < 0 || text.size() < token.size() || size_t(position) >= text.size()) return false;
    const size_t k = token.find(text[size_t(position)]);
    if (k == std::u16string::npos) return false;
    const long s = long(position) - long(k);
    for (size_t i = 0; i < token.size(); ++i) {
        const long o = s + long(i);
        if (o < 0 || o >= long(text.size()) || text[size_t(o)] != token[i]) return false;
    }
    return true;
}

}  // namespace

int CBcdObj::InterfaceCodePage() {
    const int id = Ngx::m_LangID;
    // The low ten bits hold the primary language: 0x12 Korean, 0x11 Japanese, 0x04 Chinese.
    // Chinese is split by the full identifier, so 0x0804 gives 936 and 0x0404 gives 950. A result
    // of 0 means no double-byte code page.
    switch (id & 0x3FF) {
        case 0x12:
            return 949;
        case 0x11:
            return 932;
        case 0x04:
            return (id == 0x0004 || id == 0x0804 || id == 0x1004 || id == 0x7804) ? 936 : 950;
        default:
            return 0;
    }
}

bool CBcdObj::InterfaceIsUtf8() {
    return LangIdToCharSet(Ngx::m_LangID) == "UTF-8";
}

// The position must lie inside text. The code page is asked before UTF-8. A sequence cut off by
// the end of the text, or broken by a byte that is no continuation, counts as one byte, so a
// caller stepping by the result moves on and stays within the text.
size_t CBcdObj::CharacterLength(const std::string& text, size_t at, int codePage, bool utf8) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t left = text.size() - at;
    if (codePage && IsDBCSLeadByteEx(codePage, lead)) return left >= 2 ? 2 : 1;
    if (!utf8 || lead < 0xC2 || lead > 0xF4) return 1;
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (left < length) return 1;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    return length;
}

// Walks from the start because a trail byte can have the value of a lead byte, so its kind depends
// on what comes before. Returns 0 outside the text, otherwise the kinds of ByteKinds, except that
// a lead byte at the very end is 2 here.
int CBcdObj::GetCodeType(const std::string& text, int index, int codePage) {
    if (codePage == 0) codePage = InterfaceCodePage();
    if (index < 0 || size_t(index) >= text.size()) return 0;
    for (size_t p = 0; p < text.size();) {
        if (codePage && IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(text[p]))) {
            if (p == size_t(index)) return 2;
            if (p + 1 == size_t(index)) return 3;
            p += 2;
        } else {
            if (p == size_t(index)) return 1;
            ++p;
        }
    }
    return 0;
}

bool CBcdObj::CheckNullCode(const std::string& text, int position) {
    return TokenAt(text, position, e_strNul, ByteKinds(text, InterfaceCodePage()));
}

bool CBcdObj::CheckNullCode(const std::u16string& text, int position) {
    return TokenAt16(text, position, u"[NUL]");
}

bool CBcdObj::CheckFnc1Code(const std::string& text, int position) {
    return TokenAt(text, position, e_strFnc1, ByteKinds(text, InterfaceCodePage()));
}

bool CBcdObj::CheckFnc1Code(const std::u16string& text, int position) {
    return TokenAt16(text, position, u"[FNC1]");
}

// Clears out first, so it must not be the same string as text. [NUL] becomes one zero byte except
// for the composite protocol. [FNC1] becomes ESC 1 for composite and ESC 0 for Aztec, and stays as
// text for other protocols: "A[FNC1]" under Aztec gives 41 1B 30. The result may hold zero bytes,
// so use the returned length.
int CBcdObj::ChangeNullCode(const std::string& text, std::string& out, unsigned protocol) {
    out.clear();
    // Data too short for a token still has its escape bytes doubled: the
    // Aztec Code and composite encoders read a lone one with the byte after it.
    out.reserve(text.size() * 2 + 1);
    const std::vector<uint8_t> kinds = ByteKinds(text, InterfaceCodePage());
    for (size_t r = 0; r < text.size();) {
        const int pos = int(r);
        // TokenAt also answers true inside a token; the test for '[' ties the replacement to the
        // first byte before r jumps over the whole token.
        if (protocol != kProtoGs1Composite && TokenAt(text, pos, e_strNul, kinds) && text[r] == '[') {
            out += '\0';
            r += 5;
        } else if ((protocol == kProtoGs1Composite || protocol == kProtoAztec) &&
                   TokenAt(text, pos, e_strFnc1, kinds) && text[r] == '[') {
            out += '\x1B';
            out += protocol == kProtoGs1Composite ? '1' : '0';
            r += 6;
        } else if ((protocol == kProtoGs1Composite || protocol == kProtoAztec) && text[r] == '\x1B') {
            out += "\x1B\x1B";
            ++r;
        } else {
            out += text[r++];
        }
    }
    return int(out.size());
}

// The letter is the distance from 0xB0: 0xBA is position 10 and gives \A, 0xD4 is position 36 and
// gives \d.
std::string CBcdObj::ReplaceCtlCode(unsigned char byte) {
    if (byte == 0x7F) return "\\W";
    // 0xD0 and 0xD5 would read back as DEL and a backslash, and bytes from
    // 0xD6 have no letter: they are written as they are, so that saving and
    // loading never change the data.
    if (byte >= 0xB0 && byte != 0xD0 && byte < 0xD5) return std::string("\\") + g_chCode[byte - 0xB0];
    return std::string(1, char(byte));
}

// Goes byte by byte without regard to the code page, so a trail byte 0x5C is doubled too;
// ChangeCtlCodePAFRev reads the same way and makes one byte of the pair again.
std::string CBcdObj::ChangeCtlCodePAF(const std::string& data) {
    std::string out;
    for (char c : data) {
        if (c == '\\')
            out += "\\\\";
        else
            out += ReplaceCtlCode(static_cast<unsigned char>(c));
    }
    return out;
}

std::string CBcdObj::ChangeCtlCodePAFRev(const std::string& text) {
    const size_t n = text.size();
    // Keeps n - 1 below from wrapping round on empty text.
    if (n <= 1) return text;
    std::string out;
    // Stopping before the last byte means an escape has a byte after it to read.
    for (size_t i = 0; i < n - 1; ++i) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
        } else {
            ++i;
            const int k = LetterIndex(static_cast<unsigned char>(text[i]));
            // The position decides the byte: A is 10 and gives 0xBA, a is 33 and gives 0xD1. An
            // unknown letter gives -1 and is dropped together with its backslash.
            if (k == 37)
                out += '\\';
            else if (k == 32)
                out += '\x7F';
            else if (k >= 0 && k < 32)
                out += char(0xB0 + k);
            else if (k >= 33 && k <= 36)
                out += char(0xD1 + (k - 33));
        }
        // The last byte is copied only if no escape has used it. In "\WA" i is 1 after the escape
        // and A is added; in "A\W" i has already reached 2, so W is not written again.
        if (i == n - 2) out += text[n - 1];
    }
    return out;
}

std::string CBcdObj::ChangeCtlCodePAF2D(const std::string& data) {
    if (data.empty()) return std::string();
    std::string work;
    ChangeNullCode(data, work, 23);
    // Taken from work, not data, because the replacement above can shift the offsets.
    const std::vector<uint8_t> kinds = ByteKinds(work, InterfaceCodePage());
    std::string out;
    for (size_t j = 0; j < work.size(); ++j) {
        const unsigned char b = static_cast<unsigned char>(work[j]);
        // Double-byte characters pass through unescaped, since a trail byte can equal the
        // backslash. ChangeCtlCodePAFRev2D leaves them alone by the same test.
        if (kinds[j] != 1) {
            out += char(b);
        } else if (b == 0x7F) {
            out += "\\W";
        } else if (work.compare(j, 6, e_strFnc1) == 0) {
            out += "\\a";
            // Five of the token's six bytes are skipped here, the sixth by the loop's own step.
            j += 5;
        } else if (b <= 0x1F) {
            out += '\\';
            out += g_chCode[b];
        } else if (b == '\\') {
            out += "\\\\";
        } else {
            out += char(b);
        }
    }
    return out;
}

std::string CBcdObj::ChangeCtlCodePAFRev2D(const std::string& text) {
    const size_t n = text.size();
    if (n <= 1) return text;
    const std::vector<uint8_t> kinds = ByteKinds(text, InterfaceCodePage());
    std::string out;
    for (size_t i = 0; i < n - 1; ++i) {
        const char c = text[i];
        if (c != '\\' || kinds[i] != 1) {
            out += c;
        } else {
            ++i;
            const int k = LetterIndex(static_cast<unsigned char>(text[i]));
            // Unlike the one-dimensional form, \0 and \a come back as the tokens [NUL] and [FNC1],
            // and positions 1 to 31 become the control character of that value, so \A gives 0x0A.
            // The letters b, c and d are dropped with their backslash.
            if (k == 37)
                out += '\\';
            else if (k == 32)
                out += '\x7F';
            else if (k == 0)
                out += e_strNul;
            else if (k == 33)
                out += e_strFnc1;
            else if (k > 0 && k < 32)
                out += char(k);
        }
        if (i == n - 2) out += text[n - 1];
    }
    return out;
}

std::u16string CBcdObj::ChangeCtlCodePAF2D(const std::u16string& data) {
    if (data.empty()) return std::u16string();
    std::u16string out;
    for (char16_t u : data) {
        if (u == 0x7F) {
            out += u"\\W";
        } else if (u <= 0x1F) {
            out += u'\\';
            out += char16_t(g_chCode[u]);
        } else if (u == u'\\') {
            out += u"\\\\";
        } else {
            out += u;
        }
    }
    // Runs after the loop has doubled the backslashes; done earlier, the backslash of a new \0
    // would be doubled as well. The search resumes behind the inserted text.
    auto replaceAll = [&](const std::u16string& from, const std::u16string& to) {
        for (size_t p = out.find(from); p != std::u16string::npos; p = out.find(from, p + to.size()))
            out.replace(p, from.size(), to);
    };
    replaceAll(u"[NUL]", u"\\0");
    replaceAll(u"[FNC1]", u"\\a");
    return out;
}

std::u16string CBcdObj::ChangeCtlCodePAFRev2D(const std::u16string& text) {
    const size_t n = text.size();
    if (n <= 1) return text;
    std::u16string out;
    for (size_t i = 0; i < n - 1; ++i) {
        const char16_t c = text[i];
        if (c != u'\\') {
            out += c;
        } else {
            ++i;
            const int k = text[i] < 0x80 ? LetterIndex(text[i]) : -1;
            if (k == 37)
                out += u'\\';
            else if (k == 32)
                out += char16_t(0x7F);
            else if (k == 0)
                out += u"[NUL]";
            else if (k == 33)
                out += u"[FNC1]";
            else if (k > 0 && k < 32)
                out += char16_t(k);
        }
        if (i == n - 2) out += text[n - 1];
    }
    return out;
}

// Converts the numbering areas from UTF-16 units to byte offsets. d is the growth so far: if one
// two-byte character precedes an area at 1 to 3 that holds digits, d becomes 1 and the area 2 to
// 4. Areas must be in ascending order without overlap, because each conversion starts at the end
// of the one before. out needs room for the returned count and is untouched when that is below 1.
int CBcdObj::W2ANumTbl(const std::u16string& text, int codePage, _BCDNUMBERINGTBL* out) const {
    const int lang = MBCStoLangID(codePage);
    const int n = std::min(numberingAreaCount, kMaxNumberingAreas);
    if (n < 1) return n;
    long d = 0, p = 0;
    auto part = [&](long from, long length) {
        // An offset past the end yields an empty part, where substr could throw.
        if (from < 0 || size_t(from) >= text.size() || length <= 0) return std::u16string();
        return text.substr(size_t(from), size_t(length));
    };
    for (int i = 0; i < n; ++i) {
        const long b = numberingAreas[i].bgn, e = numberingAreas[i].end;
        std::u16string s = part(p, b - p);
        d += long(u16stringToString(s, lang).size()) - long(s.size());
        out[i].bgn = int32_t(b + d);
        s = part(b, e - b);
        d += long(u16stringToString(s, lang).size()) - long(s.size());
        out[i].end = int32_t(e + d);
        p = e;
    }
    return n;
}

// The opposite of W2ANumTbl: the areas are byte offsets and d falls below zero as characters
// shrink. The area 2 to 4 behind one two-byte character becomes 1 to 3.
int CBcdObj::A2WNumTbl(const std::string& text, int codePage, _BCDNUMBERINGTBL* out) const {
    const int lang = MBCStoLangID(codePage);
    const int n = std::min(numberingAreaCount, kMaxNumberingAreas);
    if (n < 1) return n;
    long d = 0, p = 0;
    auto part = [&](long from, long length) {
        if (from < 0 || size_t(from) >= text.size() || length <= 0) return std::string();
        return text.substr(size_t(from), size_t(length));
    };
    for (int i = 0; i < n; ++i) {
        const long b = numberingAreas[i].bgn, e = numberingAreas[i].end;
        std::string s = part(p, b - p);
        d += long(stringToU16string(s, lang).size()) - long(s.size());
        out[i].bgn = int32_t(b + d);
        s = part(b, e - b);
        d += long(stringToU16string(s, lang).size()) - long(s.size());
        out[i].end = int32_t(e + d);
        p = e;
    }
    return n;
}

}  // namespace ngxcore
