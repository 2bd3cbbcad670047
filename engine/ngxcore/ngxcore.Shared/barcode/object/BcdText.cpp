// The barcode's data as text with its numbering areas marked, and as the
// export string whose areas are numbering fields.
#include <algorithm>

#include "barcode/object/BcdObj.h"
#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"

namespace ngxcore {

// Walks the data one character at a time and calls AppendNumberingMarks before each one; j and
// open carry that helper's progress from call to call. Wide data is read as UTF-16 units, and data
// whose protocol lacks bit 0x100 as one character per byte.
void CBcdObj::GetText(std::u16string& text, bool) const {
    text.clear();
    const unsigned protocol = Protocol();
    const bool wide = IsWideProtocol();
    const int n = wide ? int(wideData.size()) : int(data.size());
    const int codePage = InterfaceCodePage();
    const bool utf8 = (protocol & 0x100) && !wide && InterfaceIsUtf8();
    int j = 0;
    bool open = false;
    for (int i = 0; i < n; ++i) {
        AppendNumberingMarks(text, i, n, j, open);
        if (!(protocol & 0x100)) {
            text += char16_t(static_cast<unsigned char>(data[size_t(i)]));
        } else if (wide) {
            text += wideData[size_t(i)];
        } else {
            const unsigned char byte = static_cast<unsigned char>(data[size_t(i)]);
            if (byte < 0x80) {
                text += char16_t(byte);
            } else {
                const size_t length = CharacterLength(data, size_t(i), codePage, utf8);
                text += stringToU16string(data.substr(size_t(i), length), Ngx::m_LangID);
                // Leaves the index on the character's last byte, so that the loop's own step goes
                // past it: a two-byte character at 4 moves i to 5 and the next round starts at 6.
                // Marks are thus placed between characters only.
                i += int(length) - 1;
            }
        }
    }
    // The loop ends before position n, so a mark that belongs behind the last character needs this
    // extra call.
    AppendNumberingMarks(text, n, n, j, open);
}

namespace {

// Maps each ASCII digit and letter to the lowest or highest of its own class and keeps everything
// else, length included: "Ab-07" becomes "Aa-00" or "Zz-99". One template serves both the byte and
// the UTF-16 strings.
template <class S>
S Replaced(const S& text, bool max) {
    S out = text;
    for (auto& ch : out) {
        if (ch >= '0' && ch <= '9')
            ch = max ? '9' : '0';
        else if (ch >= 'A' && ch <= 'Z')
            ch = max ? 'Z' : 'A';
        else if (ch >= 'a' && ch <= 'z')
            ch = max ? 'z' : 'a';
    }
    return out;
}

}  // namespace

std::string CBcdObj::CreateMin(const std::string& text) {
    return Replaced(text, false);
}
std::string CBcdObj::CreateMax(const std::string& text) {
    return Replaced(text, true);
}
std::u16string CBcdObj::CreateMin(const std::u16string& text) {
    return Replaced(text, false);
}
std::u16string CBcdObj::CreateMax(const std::u16string& text) {
    return Replaced(text, true);
}

// Writes the text outside the areas escaped and each area as a {{Num,min,max,value,1}} field. With
// "AB12C" and an area from 2 to 4 the result is "AB{{Num,00,99,12,1}}C". The wide branch returns
// early, without zero fill, "01" prefix or header handling.
std::u16string CBcdObj::CreateExportString(bool header) const {
    const unsigned protocol = Protocol();
    const int areas = std::clamp(int(numberingAreaCount), 0, int(kMaxNumberingAreas));
    if (IsWideProtocol()) {
        // Double braces and commas are syntax inside a field, so in plain text they are quoted or
        // given a backslash. Commas come last, after the control codes have been rewritten.
        auto escape = [](std::u16string t) {
            strReplace_u16(t, u"{{", u"'{{'");
            strReplace_u16(t, u"}}", u"'}}'");
            t = ChangeCtlCodePAF2D(t);
            strReplace_u16(t, u",", u"\\,");
            return t;
        };
        const std::u16string& w = wideData;
        std::u16string out;
        size_t from = 0;
        for (int k = 0; k < areas; ++k) {
            // Both ends are clamped to the data and b is never below a, so a stale or negative
            // area yields an empty or shortened field rather than an exception from substr.
            const size_t a = std::min(size_t(std::max(0, int(numberingAreas[k].bgn))), w.size());
            const size_t b = std::clamp(size_t(std::max(0, int(numberingAreas[k].end))), a, w.size());
            if (a >= from) out += escape(w.substr(from, a - from));
            const std::u16string t = escape(w.substr(a, b - a));
            out += u"{{Num," + CreateMin(t) + u"," + CreateMax(t) + u"," + t + u",1}}";
            from = std::max(from, b);
        }
        out += escape(w.substr(std::min(from, w.size())));
        return out;
    }
    const bool linear = !(protocol & 0x100);
    auto escape = [&](std::string t) {
        strReplace(t, "{{", "'{{'");
        strReplace(t, "}}", "'}}'");
        t = linear ? ChangeCtlCodePAF(t) : ChangeCtlCodePAF2D(t);
        strReplace(t, ",", "\\,");
        return t;
    };
    std::string work = data;
    // The areas are positions in the stored data. Whatever is inserted in front raises this offset
    // and a removed header lowers it, so that the areas still meet their characters in work.
    int offset = 0;
    if (protocol <= 12) {
        // Start and stop characters that the setting adds count towards the
        // length as the setup counts them; the data then holds no start
        // character for the zeros to follow.
        const bool framed =
            protocol == kProtoCodabar && barcodeData.startstopCode >= 1 && barcodeData.startstopCode <= 8;
        const int length = int(work.size()) + (framed ? 2 : 0);
        if (!barcodeData.autoLengths && barcodeData.zeroFill && barcodeData.lengths > length &&
            barcodeData.lengths < kBcdDataSize) {
            const int z = barcodeData.lengths - length;
            // Codabar data that carries its own start character keeps it in front: "A123B" with a
            // length of 8 becomes "A000123B". Other data gets the zeros at position 0.
            work.insert(protocol == kProtoCodabar && !framed && !work.empty() ? 1 : 0, size_t(z), '0');
            offset += z;
        }
    } else if (protocol == kProtoGs1Composite) {
        // Filled as the setup fills it, so that the string holds the digits
        // the symbol does: the EAN and UPC models to their own length.
        const CBcdGs1CompositeData& g = gs1CompositeData;
        const size_t cr = work.find('\r');
        const int length = int(cr == std::string::npos ? work.size() : cr);
        const int target = g.LinearTarget();
        if (g.zeroFill && target > length && target < kBcdDataSize) {
            const int z = target - length;
            work.insert(0, size_t(z), '0');
            offset += z;
        }
    }
    if ((protocol == kProtoRss && databarData.autoAdd01) ||
        (protocol == kProtoGs1Composite && gs1CompositeData.autoAdd01 && gs1CompositeData.model <= 13)) {
        // Done after the zero fill, so the prefix stands ahead of the zeros.
        work.insert(0, "01");
        offset += 2;
    }
    std::string out;
    if (header) {
        size_t comma = std::string::npos, p = 0;
        int found = 0;
        // The header runs up to and including the third comma and is passed on unescaped; with
        // fewer than three commas nothing is split off. For "a,b,c,123" out takes "a,b,c," and the
        // offset drops by 6.
        while (found < 3 && (p = work.find(',', p)) != std::string::npos) {
            comma = p++;
            ++found;
        }
        if (found == 3) {
            out = work.substr(0, comma + 1);
            work.erase(0, comma + 1);
            offset -= int(comma + 1);
        }
    }
    size_t from = 0;
    for (int k = 0; k < areas; ++k) {
        // An area inside a removed header has no place left: it is dropped.
        const int a0 = numberingAreas[k].bgn + offset, b0 = numberingAreas[k].end + offset;
        if (b0 <= 0) continue;
        const size_t a = std::min(size_t(std::max(0, a0)), work.size());
        const size_t b = std::clamp(size_t(std::max(0, b0)), a, work.size());
        if (a >= from) out += escape(work.substr(from, a - from));
        const std::string t = escape(work.substr(a, b - a));
        out += "{{Num," + CreateMin(t) + "," + CreateMax(t) + "," + t + ",1}}";
        from = std::max(from, b);
    }
    out += escape(work.substr(std::min(from, work.size())));
    if (linear) {
        // Linear data is widened byte by byte, with no code page involved, so bytes from 0x80 up
        // keep their numeric value.
        std::u16string wide;
        wide.reserve(out.size());
        for (unsigned char c : out) wide += char16_t(c);
        return wide;
    }
    return stringToU16string(out, Ngx::m_LangID);
}

}  // namespace ngxcore
