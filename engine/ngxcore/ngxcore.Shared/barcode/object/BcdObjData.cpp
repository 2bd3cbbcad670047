// Data entry of the barcode object: numbering markers, the text setters, the
// acceptance test on a clone, the length rules, the property record and the
// numbering step.
#include <algorithm>
#include <memory>
#include <utility>

#include "barcode/linear/BcdBarcode.h"
#include "barcode/object/BcdObj.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

namespace {

// The position is signed so that searches can walk backwards below zero, and both characters must
// lie inside the text. In "A[" position 1 is therefore no marker, and nothing past the end is
// read.
bool MarkerAt(const std::u16string& text, long pos, bool start) {
    const char16_t* marker = start ? u"[>" : u"<]";
    return pos >= 0 && size_t(pos) + 2 <= text.size() && text[size_t(pos)] == marker[0] &&
           text[size_t(pos) + 1] == marker[1];
}

// The ranges take in the Hebrew and Arabic blocks, Arabic Supplement and the Arabic presentation
// forms. The last one runs up to U+FEFF, so a byte order mark is treated like a right-to-left
// letter. SetText drops these characters from byte-oriented data, while CheckData refuses a text
// that has one.
bool IsRightToLeft(char16_t u) {
    return (u >= 0x0590 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
           (u >= 0xFE70 && u <= 0xFEFF);
}

// Bit 0x100 of the protocol number marks symbologies whose data is kept as bytes of the interface
// code page, where one character can fill several bytes. Aztec Code, 789 or 0x315, has it set.
bool ByteOriented(unsigned protocol) {
    return (protocol & 0x100) != 0;
}

}  // namespace

// Works in two passes: the first drops marks that have no partner, the second splits the remaining
// text into stored data and numbering areas. With a linear protocol "AB[>12<]C" becomes the data
// "AB12C" and one area with bgn 2 and end 4. A false result means that a mark was dropped; the
// data is stored all the same. The protocol must be set beforehand, since it decides whether
// wideData or data is filled.
bool CBcdObj::SetBcdData(const std::u16string& input) {
    bool wellFormed = true;
    numberingAreaCount = 0;
    numberingAreas.Clear();
    data.clear();
    wideData.clear();
    const long n = long(input.size());
    std::u16string text;
    for (long i = 0; i < n;) {
        // A start mark is kept if an end mark follows before another start mark, with something
        // between them. In "[>1[>2<]" the first mark meets a second start and is dropped, which
        // leaves "1[>2<]". In "[><]" both marks go, because the area would be empty.
        if (MarkerAt(input, i, true)) {
            bool ok = false;
            for (long p = i + 2; p < n; ++p) {
                if (MarkerAt(input, p, true)) break;
                if (MarkerAt(input, p, false)) {
                    ok = p > i + 2;
                    break;
                }
            }
            if (ok) {
                // Just the bracket is copied here; the second character of the mark goes through
                // the plain branch on the next turn, so the kept mark arrives whole in the text
                // for the second pass.
                text += input[size_t(i)];
                ++i;
            } else {
                wellFormed = false;
                i += 2;
            }
        } else if (MarkerAt(input, i, false)) {
            // The mirror search looks back for a start mark that no other end mark has closed. In
            // "[>12<]3<]" the last mark meets the earlier "<]" first and is dropped.
            bool ok = false;
            for (long p = i - 2; p >= 0; --p) {
                if (MarkerAt(input, p, false)) break;
                if (MarkerAt(input, p, true)) {
                    ok = p < i - 2;
                    break;
                }
            }
            if (ok) {
                text += input[size_t(i)];
                ++i;
            } else {
                wellFormed = false;
                i += 2;
            }
        } else {
            text += input[size_t(i)];
            ++i;
        }
    }
    const unsigned protocol = Protocol();
    const long m = long(text.size());
    // Counts in units of the store being filled, characters for wideData and bytes for
    // byte-oriented data, because bgn and end are later used as indexes into that store.
    int pos = 0;
    for (long i = 0; i < m;) {
        if (MarkerAt(text, i, true)) {
            // The slot is filled in two steps: bgn goes in here without raising the count, and the
            // end mark completes the slot and moves on. An area is therefore counted once its end
            // has been met.
            if (numberingAreaCount < kMaxNumberingAreas) numberingAreas[numberingAreaCount].bgn = pos;
            i += 2;
        } else if (MarkerAt(text, i, false)) {
            // Areas past the table's 250 are dropped; their text stays data.
            if (numberingAreaCount < kMaxNumberingAreas) numberingAreas[numberingAreaCount++].end = pos;
            i += 2;
        } else if (IsWideProtocol()) {
            // U+FFFE and U+FFFF have no place in label.xml, not even escaped:
            // kept, they were printed but lost with the next save, and the
            // reopened label printed other data.
            const char16_t u = text[size_t(i)];
            if (u < 0xFFFE) {
                wideData += u;
                ++pos;
            }
            ++i;
        } else if (ByteOriented(protocol)) {
            const char16_t u = text[size_t(i)];
            // As in QR Code data: under a UTF-8 interface they would become
            // bytes that the file reads back as characters it cannot hold.
            if (u >= 0xFFFE) {
                ++i;
                continue;
            }
            std::string bytes;
            // A high surrogate has no meaning to a code page by itself, so it is converted
            // together with the unit after it. The test on i + 1 keeps a high surrogate at the
            // very end of the text from being taken as a pair.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < m) {
                bytes = u16stringToString(text.substr(size_t(i), 2), Ngx::m_LangID);
                i += 2;
            } else {
                bytes = u < 0x80 ? std::string(1, char(u))
                                 : u16stringToString(std::u16string(1, u), Ngx::m_LangID);
                ++i;
            }
            data += bytes;
            // A character of two bytes moves the position by two, so an area around it covers both
            // of its bytes.
            pos += int(bytes.size());
        } else {
            const char16_t u = text[size_t(i)];
            // Linear data holds control characters as 0xB0 + code, the form
            // the encoders print and the file's escapes read back as. Taken
            // raw, those XML cannot hold were dropped by the next save. Tab,
            // line feed and carriage return the file keeps as they are.
            if (u < 0x20 && !CNgxCtrl::XmlCanHold(u))
                data += char(0xB0 + u);
            else if (u < 0x100)
                data += char(u);
            else
                data += u16stringToString(std::u16string(1, u), Ngx::m_LangID);
            ++pos;
            ++i;
        }
    }
    // A start mark that found no end in this pass has left a bgn in the slot after the last
    // counted one; that slot goes back to unset. With 250 areas there is no such slot, hence the
    // test.
    if (numberingAreaCount < kMaxNumberingAreas) numberingAreas.Clear(numberingAreaCount);
    return wellFormed;
}

namespace {

// The double-byte code page of an engine language identifier; 0 for languages
// whose code pages have no double-byte characters.
int DoubleByteCodePage(int langId) {
    // The low ten bits of a Windows language identifier give the primary language: 0x12 is Korean,
    // 0x11 Japanese and 0x04 Chinese.
    switch (langId & 0x3FF) {
        case 0x12:
            return 949;
        case 0x11:
            return 932;
        case 0x04:
            // Chinese needs the full identifier, since the primary language does not tell the
            // scripts apart. The four listed here use Simplified Chinese and code page 936;
            // others, such as 0x0404 for Taiwan, get the Traditional Chinese page 950.
            return (langId == 0x0004 || langId == 0x0804 || langId == 0x1004 || langId == 0x7804) ? 936 : 950;
        default:
            return 0;
    }
}

}  // namespace

// Rebuilds from the store the text that SetBcdData would take in again: the data "AB12C" with the
// area 2 to 4 gives "AB[>12<]C". It goes character by character and offers marks at character
// starts, so that a mark cannot split a multi-byte character.
std::u16string CBcdObj::GetBcdDataText() const {
    const bool wide = IsWideProtocol();
    // Linear data holds single bytes; the other byte-oriented symbologies hold
    // text in the interface language's code page.
    const bool codePaged = !wide && ByteOriented(Protocol());
    const int langId = int(Ngx::m_LangID);
    const int codePage = codePaged ? DoubleByteCodePage(langId) : 0;
    const bool utf8 = codePaged && InterfaceIsUtf8();
    const size_t count = wide ? wideData.size() : data.size();
    std::u16string out;
    int area = 0;
    bool open = false;
    size_t i = 0;
    // The loop takes one more turn at i == count, where no character is left but an area reaching
    // the end of the data still needs its closing mark.
    while (i <= count) {
        AppendNumberingMarks(out, int(i), int(count), area, open);
        if (i == count) break;
        if (wide) {
            out += wideData[i++];
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(data[i]);
        // Each byte of linear data becomes the character of the same number. A control code stored
        // as 0xB1 comes out as U+00B1, and SetBcdData stores that as the byte 0xB1 again, so the
        // round trip leaves the data as it was.
        if (!codePaged || b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        }
        const size_t width = CharacterLength(data, i, codePage, utf8);
        out += stringToU16string(data.substr(i, width), langId);
        i += width;
    }
    return out;
}

void CBcdObj::AppendNumberingMarks(std::u16string& out, int i, int n, int& next, bool& open) const {
    // The stored count is held to the size of the table, so that a negative or oversized one
    // cannot lead the walk outside it.
    const int count = std::clamp(int(numberingAreaCount), 0, int(kMaxNumberingAreas));
    const auto& areas = std::as_const(numberingAreas);
    // Closing comes before opening, so areas that touch come out in the right order: with 2 to 4
    // and 4 to 6, position 4 gives "<][>". The test is <= rather than == because an end inside a
    // multi-byte character is passed over, and the area then closes at the next character start.
    if (open && areas[next].end <= i) {
        out += u"<]";
        open = false;
        ++next;
    }
    // A file can hold areas that are empty, run backwards or past the data,
    // overlap the one before or start inside a character. Marks cannot show
    // them, and read back they would number other characters, so they are
    // passed by and hold back none of the areas after them.
    while (!open && next < count &&
           (areas[next].bgn < i || areas[next].end <= areas[next].bgn || areas[next].end > n))
        ++next;
    // An area that starts further on is left waiting in next for a later call. One that opens here
    // has passed the checks above, so its end lies after i and not beyond n, and the call with i =
    // n closes it at the latest.
    if (!open && next < count && areas[next].bgn == i) {
        out += u"[>";
        open = true;
    }
}

// Takes whatever it can: unpaired marks are dropped and the results of SetBcdData and SetInfo are
// not passed on. A caller that must know whether the text makes a symbol can ask CheckData first
// or use SetText2.
void CBcdObj::SetText(const std::u16string& text, bool) {
    std::u16string kept;
    if (ByteOriented(Protocol())) {
        for (char16_t u : text)
            if (!IsRightToLeft(u)) kept += u;
    } else {
        kept = text;
    }
    SetBcdData(kept);
    SetInfo();
}

// The tests on single characters need no encoding and come first. The real trial then runs
// SetBcdData and SetInfo on a clone, so this object's data, areas and last symbol stay untouched
// whatever the outcome.
bool CBcdObj::CheckData(const std::u16string& text) {
    if (ByteOriented(Protocol()))
        for (char16_t u : text)
            if (IsRightToLeft(u)) return false;
    // Linear data is single bytes, and its high bytes are the control codes
    // and FNC1 to FNC4: a character past Latin-1 goes in as the interface
    // code page's bytes, which are no character a linear symbology encodes
    // or one of those codes (half-width katakana printed as control
    // characters under a Japanese interface).
    if (!IsWideProtocol() && !ByteOriented(Protocol()))
        for (char16_t u : text)
            if (u >= 0x100) return false;
    // The trial runs on a clone, so this object's data, areas and last symbol stay untouched
    // whatever the outcome.
    std::unique_ptr<CBcdObj> clone(dynamic_cast<CBcdObj*>(Clone()));
    if (!clone) return false;
    // The clone starts with the joined symbol counts of the present data. They are cleared before
    // SetInfo so that the trial works them out for the new text.
    clone->ClearQrcodeInfo(true);
    clone->ClearAzteccodeInfo(true);
    const bool wellFormed = clone->SetBcdData(text);
    const bool encoded = clone->SetInfo();
    if (!wellFormed || !encoded) return false;
    // For these two models the length rule applies to the fourth comma-separated field. In
    // "1,2,3,HELLO,X" the loop leaves start at 6, the next comma is at 11, and "HELLO" is what
    // gets checked. With fewer than three commas there is no such field, and the successful
    // encoding is enough.
    if (Protocol() == kProtoMaxicode && (maxiCodeData.model == 0 || maxiCodeData.model == 1)) {
        size_t start = 0;
        for (int f = 0; f < 3; ++f) {
            const size_t comma = text.find(u',', start);
            if (comma == std::u16string::npos) return true;
            start = comma + 1;
        }
        const size_t end = text.find(u',', start);
        return clone->CheckDataLength2(text.substr(start, end == std::u16string::npos ? end : end - start));
    }
    // The check runs on the clone and not on this object, because CheckDataLength2 subtracts the
    // marks by the number of areas the object holds, and the clone is the one that has just parsed
    // this text.
    return clone->CheckDataLength2(text);
}

// Expects the text with its marks, on an object whose numbering areas were set from that same
// text. It first finds which protocol and settings apply, then counts the characters to be
// encoded, and last compares the count with the automatic, filled or exact length rule.
bool CBcdObj::CheckDataLength2(const std::u16string& input) const {
    // With this bit set no text is counted, and even an empty one passes.
    if (m_nLinkState & 1) return true;
    std::u16string text = input;
    unsigned q = Protocol();
    int expected = barcodeData.lengths;
    bool autoLength = barcodeData.autoLengths, zeroFill = barcodeData.zeroFill;
    bool removeParentheses = barcodeData.removeParentheses;
    bool auto01 = databarData.autoAdd01, rssAuto = databarData.autoLengths;
    int rssLength = databarData.lengths, rssModel = databarData.model;
    // In a composite the carriage return divides the linear part from the two-dimensional one.
    // Only the part before it is measured, by the rules of the linear symbology in the model, and
    // the settings come from the composite set. A text without the carriage return is refused.
    if (q == kProtoGs1Composite) {
        const size_t cr = text.find(u'\r');
        if (text.empty() || cr == std::u16string::npos) return false;
        text = text.substr(0, cr);
        q = CBcdGs1CompositeData::GetLinearPartBID(gs1CompositeData.model);
        removeParentheses = gs1CompositeData.removeParentheses;
        // Digit counts without the check digit. Models go in pairs, so dividing by 2 finds the
        // entry: 14 and 15 give 12, 16 and 17 give 7, 18 and 19 give 11, 20 and 21 give 6.
        static const int kLen[4] = {12, 7, 11, 6};
        if (q == kProtoEan13 || q == kProtoEan8 || q == kProtoUpcA || q == kProtoUpcE) {
            expected = kLen[(gs1CompositeData.model - 14) / 2 % 4];
            autoLength = false;
            zeroFill = gs1CompositeData.zeroFill;
        } else if (q == kProtoRss) {
            auto01 = gs1CompositeData.autoAdd01;
            rssLength = gs1CompositeData.lengths;
            rssAuto = gs1CompositeData.autoLengths;
            rssModel = gs1CompositeData.model / 2;
        } else {
            expected = gs1CompositeData.lengths;
            autoLength = gs1CompositeData.autoLengths;
            zeroFill = gs1CompositeData.zeroFill;
        }
    } else if (q & 0x200) {
        // Protocols with bit 0x200 have no length setting to compare here, so a text passes if it
        // is not empty; whether it fits a symbol is for the encoding to find out.
        return !text.empty();
    }
    long n;
    if (q == kProtoRss || (q == kProtoEan128 && removeParentheses)) {
        // Counted as the setups count: the parentheses go, an FNC1 ends each
        // variable-length field that another identifier follows, and FNC1
        // written as the token counts as the one byte of its linear form.
        const bool tokens = q == kProtoRss || Protocol() == kProtoGs1Composite;
        const std::u16string token(e_strFnc1.begin(), e_strFnc1.end());
        std::string bytes;
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t u = text[i];
            // The token is six characters of text but one byte of data. Skipping its size less
            // one, with the ++i of the loop, lands on the character after it.
            if (tokens && text.compare(i, token.size(), token) == 0) {
                bytes += '\xD1';
                // Skipping the token's size less one, with the ++i of the loop, lands on the
                // character after it.
                i += token.size() - 1;
            } else if (u < 0x100) {
                bytes += char(u);
            } else {
                bytes += q == kProtoRss ? u16stringToString(std::u16string(1, u), Ngx::m_LangID) : "?";
            }
        }
        n = long(RemoveKakkoEndingFields(bytes, "\xD1").size());
    } else {
        n = long(text.size());
    }
    // The marks of one area are four characters: "[>12<]" has six, and with one area two are left
    // to count.
    n -= 4L * numberingAreaCount;
    // With a start/stop code chosen, the two end characters are not part of the text but do count
    // towards the length: "12345" counts as 7. With code 0 they stand in the text itself and are
    // already counted.
    if (q == kProtoCodabar && barcodeData.startstopCode > 0) n += 2;
    if (n <= 0) return false;
    if (q == kProtoRss) {
        // The automatic "01" identifier adds two digits that the text does not have, so 14 digits
        // typed are measured as 16.
        const long m = auto01 ? n + 2 : n;
        if (rssAuto) return databarData.CheckDataLength(kProtoRss, int(m), rssModel);
        return m == rssLength;
    }
    if (q == kProtoImb) {
        // An Intelligent Mail barcode has 20 tracking digits followed by a routing code of 0, 5, 9
        // or 11 digits, which leaves these four totals. The stored fixed length is such a total
        // too, because SetProperties adds the 20.
        if (barcodeData.autoLengths) return n == 20 || n == 25 || n == 29 || n == 31;
        return n == barcodeData.lengths;
    }
    // An automatic length is left to the protocol's own rule. With a fixed length of 12, zero
    // filling lets 10 digits pass, since the rest can be filled up; without it the count must be
    // exactly 12.
    if (autoLength) return CheckDataLength(q, int(n), 0);
    if (zeroFill) return n <= expected;
    return n == expected;
}

bool CBcdObj::CheckNumCode(const std::u16string& text, int pos, bool start) {
    return MarkerAt(text, pos, start);
}

bool CBcdObj::IsMinimum() const {
    switch (Protocol()) {
        case kProtoPostnet:
        case kProtoImb:
        case kProtoNewpost:
        case kProtoQrcode:
        case kProtoDataMatrix:
        case kProtoMicroQr:
        case kProtoMaxicode:
            return false;
        case kProtoRss:
            return databarData.barWidth == 0;
        case kProtoPdf417:
            // PDF417 keeps its width just as the property record gives it, so the smallest is 6.
            // The sets tested against 0 hold a width code instead, and code 0 stands for that same
            // 6.
            return pdf417Data.width == 6;
        case kProtoGs1Composite:
            return gs1CompositeData.barWidth == 0;
        default:
            return barcodeData.barWidth == 0;
    }
}

// Edits the record in place and so must run before its values are copied into the object.
// Protocols without a case keep what the caller sent.
void CBcdObj::SetProtocolFixedValue(_BarcodeProperty& property) {
    _BarcodeData& d = property.barcodeData;
    // The lengths given to this helper leave out the check digit, which is why it is switched on
    // along with them: EAN-13 takes 12 digits and the thirteenth is computed. Automatic length
    // goes off, so the number holds.
    auto fix = [&](int length) {
        d.length = length;
        d.checkDigit = true;
        d.lengthAuto = false;
    };
    switch (unsigned(property.protocol)) {
        case kProtoUpcA:
            fix(11);
            break;
        case kProtoUpcE:
            fix(6);
            break;
        case kProtoEan13:
            fix(12);
            break;
        case kProtoEan8:
            fix(7);
            break;
        case kProtoIsbn2:
            fix(14);
            break;
        case kProtoIsbn5:
            fix(17);
            break;
        case kProtoCode128:
        case kProtoEan128:
            d.checkDigit = true;
            break;
        case kProtoPostnet:
            d.checkDigit = true;
            d.showChar = false;
            break;
        case kProtoLaser:
            d.checkDigit = true;
            d.ratio = 2;
            break;
        // The length is not pinned here: the caller still chooses the number of routing digits,
        // which SetProperties adds to the fixed 20.
        case kProtoImb:
            // The length is not pinned here: the caller still chooses the number of routing
            // digits, which SetProperties adds to the fixed 20.
            d.checkDigit = false;
            d.showChar = false;
            break;
        case kProtoNewpost:
            d.length = 99;
            d.checkDigit = true;
            d.lengthAuto = true;
            d.showChar = false;
            break;
        default:
            break;
    }
}

namespace {

// The record holds bar widths in tenths of a point, the sets hold a code 0 to 3.
int WidthCode(int width) {
    // The widths 6, 8, 12 and 16 become the codes 0, 1, 2 and 3. Other widths fall to code 2, so a
    // 10 is read back as 12.
    return width == 6 ? 0 : width == 8 ? 1 : width == 16 ? 3 : 2;
}
int WidthOfCode(int code) {
    // Codes 1, 2 and 3 give 8, 12 and 16. The formula would make 4 of code 0, so the smallest
    // width, 6, is answered separately.
    return code == 0 ? 6 : 4 * code + 4;
}
// Expanded stacked symbols take an even segment count per row.
int ExpandedColumns(int columns) {
    // A count outside the rule is replaced by 4 and not by its nearest neighbour: 7 and 22 both
    // become 4.
    return columns % 2 == 0 && columns >= 2 && columns <= 20 ? columns : 4;
}

}  // namespace

// The record comes by value, so pinning the fixed settings does not reach the caller's copy. The
// linear block is taken over for every protocol, while of the other blocks just the one belonging
// to the protocol is read; the remaining sets keep their values. Encoding comes last, when data
// and settings agree.
void CBcdObj::SetProperties(_BarcodeProperty property) {
    const std::u16string text = property.data;
    const unsigned protocol = unsigned(property.protocol);
    // The fixed lengths and flags of a protocol win over what the caller sent.
    if (!(protocol & 0x200)) SetProtocolFixedValue(property);
    const _BarcodeData& b = property.barcodeData;
    CBcdData& d = barcodeData;
    // Must come before SetBcdData, which reads the protocol to choose the store and the form of
    // the characters.
    d.protocol = property.protocol;
    SetBcdData(text);
    // For Intelligent Mail the record holds the routing digits alone and the object the whole
    // length: 11 becomes 31. GetProperties takes the 20 off again.
    d.lengths = b.length + (protocol == kProtoImb ? 20 : 0);
    d.barWidth = WidthCode(b.width);
    d.barRatio = b.ratio;
    d.humanReadableAlignment = b.charAlign;
    d.humanReadable = b.showChar;
    d.margin = b.margin;
    d.checkDigit = b.checkDigit;
    d.autoLengths = b.lengthAuto;
    d.sameLengthBar = b.equalizeBar;
    d.removeParentheses = b.removeParentheses;
    d.bearerBar = b.bearerBar;
    d.zeroFill = b.zeroFill;
    // Other protocols reset the code, so one chosen for Codabar does not linger in the settings.
    d.startstopCode = protocol == kProtoCodabar ? b.codaBarStartStop : 0;
    switch (protocol) {
        case kProtoPdf417: {
            const _Pdf417Data& r = property.pdf417Data;
            CBcdPdf417Data& pdf = pdf417Data;
            pdf.row = std::clamp(int(r.row), 3, 90);
            pdf.column = std::max(1, int(r.column));
            pdf.eccLevel = r.eccLevel;
            pdf.rowAuto = r.rowAuto;
            pdf.columnAuto = r.columnAuto;
            pdf.model = r.model;
            pdf.width = r.width;
            pdf.aspect = r.aspectRatio;
            pdf.joint = r.joint;
            pdf.jointCount = r.jointCount;
            pdf.jointSpace = r.jointSpace;
            pdf.jointVertically = r.jointVertical;
            if (pdf.model == 2) {
                pdf.column = std::min(int(pdf.column), 4);
            } else {
                // When rows and columns are both fixed and their product is too large, the rows
                // stay and the columns give way: 60 rows by 30 columns would be 1800, so the
                // columns drop to 928 / 60 = 15, which makes 900.
                pdf.column = std::min(int(pdf.column), 30);
                // A symbol holds at most 928 codewords.
                if (!pdf.rowAuto && !pdf.columnAuto && pdf.row * pdf.column > 928)
                    pdf.column = std::min(928 / pdf.row, 30);
            }
            break;
        }
        case kProtoQrcode:
        case kProtoMicroQr: {
            const _QRCodeData& r = property.qrcodeData;
            CBcdQrcodeData& q = qrcodeData;
            q.mbcs = r.MBCS;
            q.changeVersionDrag = r.verByMouse;
            q.verAuto = r.verAuto;
            q.version = r.version;
            q.model = r.model;
            q.eccLevel = r.eccLevel;
            q.mode = r.mode;
            q.mask = r.mask;
            q.cellSize = r.cellSize;
            q.separate = r.separate;
            q.removeCharKind = r.separateKind;
            q.removeCharString = r.separateChar;
            q.joint = r.joint;
            q.jointCount = r.jointCount;
            q.jointAuto = r.jointAuto;
            q.jointSpace = r.jointSpace;
            q.jointVertically = r.jointVertical;
            // From here on Protocol() answers kProtoQrcode, and GetProperties returns that number
            // together with model 2 instead of the Micro QR one. The data was already stored as
            // wide characters, which both protocols use.
            if (protocol == kProtoMicroQr) {
                // Micro QR is kept as a QR Code of the Micro model, within its levels and versions.
                d.protocol = kProtoQrcode;
                q.model = 2;
                q.eccLevel = std::min(int(q.eccLevel), 2);
                q.version = std::min(int(q.version), 4);
            }
            break;
        }
        case kProtoRss: {
            const _DatabarData& r = property.databarData;
            CBcdRssData& rss = databarData;
            rss.autoAdd01 = r.auto01;
            rss.margin = r.margin;
            rss.model = r.model;
            rss.lengths = r.length;
            rss.barWidth = WidthCode(r.width);
            rss.humanReadableAlignment = r.charAlign;
            rss.humanReadable = r.showChar;
            rss.autoLengths = r.lengthAuto;
            rss.column = ExpandedColumns(r.expColum);
            break;
        }
        case kProtoGs1Composite: {
            const _GS1CompositeData& r = property.gS1CompositeData;
            CBcdGs1CompositeData& c = gs1CompositeData;
            c.model = r.model;
            c.margin = r.margin;
            c.removeParentheses = r.removeParentheses;
            c.autoAdd01 = r.auto01;
            c.lengths = r.length;
            c.autoLengths = r.lengthAuto;
            c.zeroFill = r.zeroFill;
            c.column = ExpandedColumns(r.expColum);
            c.barWidth = WidthCode(r.width);
            c.humanReadable = r.showChar;
            c.humanReadableAlignment = r.charAlign;
            c.aspect = r.PDF417Ratio;
            break;
        }
        case kProtoAztec: {
            const _AztecCodeData& r = property.aztecCodeData;
            CBcdAztecCodeData& az = aztecCodeData;
            az.model = r.model;
            az.cellSize = r.cellSize;
            az.eccPercent = r.eccLevel;
            az.symbolSize = r.symbolSize;
            az.symbolSizeAuto = r.symbolSizeAuto;
            az.changeSymbolSizeDrag = r.symbolSizeByMouse;
            az.separate = r.separate;
            az.removeCharKind = r.separateKind;
            az.removeCharString = r.separateChar;
            az.joint = r.joint;
            az.jointCount = r.jointCount;
            az.jointAuto = r.jointAuto;
            az.jointSpace = r.jointSpace;
            az.jointVertically = r.jointVertical;
            az.jointMessageID = r.messageID;
            break;
        }
        case kProtoDataMatrix: {
            const _DataMatrixData& r = property.dataMatrixData;
            CBcdDataMatrixData& dm = dataMatrixData;
            dm.model = r.model;
            dm.cellSize = r.cellSize;
            dm.separate = r.separate;
            dm.removeCharKind = r.separateKind;
            dm.removeCharString = r.separateChar;
            dm.joint = r.joint;
            dm.jointCount = r.jointCount;
            dm.jointAuto = r.jointAuto;
            dm.jointSpace = r.jointSpace;
            dm.fnc01 = r.fnc1;
            dm.macro = r.macro;
            dm.jointVertically = r.jointVertical;
            break;
        }
        case kProtoMaxicode: {
            const _MaxiCodeData& r = property.maxiCodeData;
            CBcdMaxicodeData& m = maxiCodeData;
            m.model = r.model;
            m.jointVertically = r.jointVertical;
            m.jointSpace = r.jointSpace;
            m.joint = r.joint;
            m.jointCount = r.jointCount;
            break;
        }
        default:
            break;
    }
    // Outside a document the settings become the defaults of new barcodes.
    if (!m_pRoot) UpdatePanel(0xFFFFFFFF, 0, GetPanel());
    // Joined symbol counts belong to the previous data and settings, so they are cleared before
    // SetInfo encodes anew.
    ClearQrcodeInfo(true);
    ClearAzteccodeInfo(true);
    SetInfo();
}

// Fills the block of every symbology, whatever the protocol, so the caller also sees settings that
// are not in use at the moment. Lengths and width codes are turned back into the record's form,
// the reverse of SetProperties.
void CBcdObj::GetProperties(_BarcodeProperty& property) {
    property.protocol = barcodeData.protocol;
    property.data = GetBcdDataText();
    const CBcdData& d = barcodeData;
    _BarcodeData& b = property.barcodeData;
    b.codaBarStartStop = d.startstopCode;
    b.length = d.lengths - (Protocol() == kProtoImb ? 20 : 0);
    b.width = WidthOfCode(d.barWidth);
    b.ratio = d.barRatio;
    b.charAlign = d.humanReadableAlignment;
    b.showChar = d.humanReadable;
    b.margin = d.margin;
    b.checkDigit = d.checkDigit;
    b.lengthAuto = d.autoLengths;
    // Derived from the check digit flag; SetProperties does not read it back.
    b.checkDigitKind = d.checkDigit ? 1 : 0;
    b.removeParentheses = d.removeParentheses;
    b.equalizeBar = d.sameLengthBar;
    b.bearerBar = d.bearerBar;
    b.zeroFill = d.zeroFill;

    const CBcdPdf417Data& pdf = pdf417Data;
    // These values are matched to the fields by position, so their order has to follow the
    // declaration of the record. The same holds for the Data Matrix, DataBar, composite and
    // MaxiCode blocks below.
    property.pdf417Data = {pdf.row,        pdf.column,     pdf.eccLevel,   pdf.rowAuto,
                           pdf.columnAuto, pdf.model,      pdf.width,      pdf.aspect,
                           pdf.joint,      pdf.jointCount, pdf.jointSpace, pdf.jointVertically};

    const CBcdQrcodeData& q = qrcodeData;
    _QRCodeData& qr = property.qrcodeData;
    qr.MBCS = q.mbcs;
    qr.verByMouse = q.changeVersionDrag;
    qr.verAuto = q.verAuto;
    qr.version = q.version;
    qr.model = q.model;
    qr.eccLevel = q.eccLevel;
    qr.mode = q.mode;
    qr.mask = q.mask;
    qr.cellSize = q.cellSize;
    qr.separate = q.separate;
    qr.separateKind = q.removeCharKind;
    qr.separateChar = q.removeCharString;
    qr.joint = q.joint;
    qr.jointCount = q.jointCount;
    qr.jointAuto = q.jointAuto;
    qr.jointSpace = q.jointSpace;
    qr.jointVertical = q.jointVertically;

    const CBcdAztecCodeData& az = aztecCodeData;
    _AztecCodeData& a = property.aztecCodeData;
    a.model = az.model;
    a.cellSize = az.cellSize;
    a.eccLevel = az.eccPercent;
    a.symbolSize = az.symbolSize;
    a.symbolSizeAuto = az.symbolSizeAuto != 0;
    a.symbolSizeByMouse = az.changeSymbolSizeDrag != 0;
    a.separate = az.separate != 0;
    a.separateKind = az.removeCharKind;
    a.separateChar = az.removeCharString;
    a.joint = az.joint != 0;
    a.jointCount = az.jointCount;
    a.jointAuto = az.jointAuto != 0;
    a.jointSpace = az.jointSpace;
    a.jointVertical = az.jointVertically != 0;
    a.messageID = az.jointMessageID;

    const CBcdDataMatrixData& dm = dataMatrixData;
    property.dataMatrixData = {
        dm.model, dm.cellSize,       dm.separate,  dm.removeCharKind, dm.removeCharString,
        dm.joint, dm.jointCount,     dm.jointAuto, dm.jointSpace,     dm.fnc01,
        dm.macro, dm.jointVertically};

    const CBcdRssData& rss = databarData;
    property.databarData = {rss.autoAdd01,
                            rss.margin,
                            rss.model,
                            rss.lengths,
                            WidthOfCode(rss.barWidth),
                            rss.humanReadableAlignment,
                            rss.humanReadable,
                            rss.autoLengths,
                            rss.column};

    const CBcdGs1CompositeData& c = gs1CompositeData;
    property.gS1CompositeData = {c.model,
                                 c.margin,
                                 c.removeParentheses,
                                 c.autoAdd01,
                                 c.lengths,
                                 c.autoLengths,
                                 c.zeroFill,
                                 c.column,
                                 WidthOfCode(c.barWidth),
                                 c.humanReadable,
                                 c.humanReadableAlignment,
                                 c.aspect};

    const CBcdMaxicodeData& m = maxiCodeData;
    property.maxiCodeData = {m.model, m.jointVertically, m.jointSpace, m.joint, m.jointCount};
}

void CBcdObj::SetPosProperties(_PosProperty property) {
    // A typed rectangle is fitted by SetSize below, to the nearest setting;
    // the drag rules of MoveTo would step settings and QR versions up.
    typedPlacement = true;
    CNxObj::SetPosProperties(property);
    typedPlacement = false;
    // The bar height runs along the width of the rectangle when the label object is turned by 90
    // or 270 degrees.
    const int extent = IsRotated() ? m_rect.Width() : m_rect.Height();
    barcodeData.height = extent;
    // The cast gives null when there is no panel or it is of another type, and the height is then
    // kept in the object alone.
    if (auto* panel = dynamic_cast<CBcdPanel*>(m_pBcdPanel)) panel->barcodeData.height = extent;
    const CSize size = SetSize(int(m_rect.Width()), int(m_rect.Height()));
    // Without a symbology there is nothing to fit, and a size of 0 would lose the rectangle.
    if (size.cx <= 0 || size.cy <= 0) return;
    // The left and top edges stay where they were typed; the fitted size moves the right and
    // bottom edges.
    m_rect.SetRight(m_rect.left + size.cx);
    m_rect.SetBottom(m_rect.top + size.cy);
}

bool CBcdObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    // A mask with bit 31 asks for the barcode settings alone.
    if (groups == 0xFFFFFFFF || !(groups & 0x80000000)) CNxObj::CopyAttributes(source, groups);
    auto* other = dynamic_cast<CBcdObj*>(source);
    // A source that is no barcode has no settings to offer, and copying from itself would change
    // nothing; both count as success.
    if (!other || other == this) return true;
    // The settings the property record's linear, PDF417, QR Code and Data
    // Matrix blocks carry; the other sets, the data and its areas stay.
    barcodeData = other->barcodeData;
    pdf417Data = other->pdf417Data;
    qrcodeData = other->qrcodeData;
    dataMatrixData = other->dataMatrixData;
    // Joined symbol counts are worked out afresh for the new settings.
    ClearQrcodeInfo(true);
    ClearAzteccodeInfo(true);
    // The protocol has just been copied too, so this asks about the store that the new protocol
    // reads. If that one is empty, nothing is encoded.
    if (IsWideProtocol() ? !wideData.empty() : !data.empty()) SetInfo();
    return true;
}

// Steps one character by one in the direction given by the sign of direction. 0 means the step is
// complete, 1 that it has to carry on to another position, and 2 that pos is the second byte of a
// double-byte character. Counting "A9" up, position 1 turns to 0 and returns 1, then position 0
// turns to B and returns 0, giving "B0".
int CBcdObj::ExecNumbering(int pos, int direction) {
    const unsigned protocol = Protocol();
    const bool wide = IsWideProtocol();
    if (wide) {
        // A position outside the data changes nothing and reports 1, as a character that cannot be
        // stepped does.
        if (pos < 0 || size_t(pos) >= wideData.size()) return 1;
    } else if (pos < 0 || size_t(pos) >= data.size()) {
        return 1;
    }
    // Tokens are never stepped: a carry into "[NUL]" would change the byte it
    // stands for, and into "[FNC1]" would make it "[FNC2]".
    if (protocol == kProtoPdf417 || protocol == kProtoDataMatrix || protocol == kProtoMaxicode ||
        protocol == kProtoAztec || protocol == kProtoGs1Composite) {
        if (CheckNullCode(data, pos) || CheckFnc1Code(data, pos)) return 1;
    }
    if (wide && (CheckNullCode(wideData, pos) || CheckFnc1Code(wideData, pos))) return 1;
    // With code 0 the first and last characters of the data are the Codabar start and stop
    // characters. They are letters, and stepping them like other letters would turn them into
    // different ones.
    if (protocol == kProtoCodabar && barcodeData.startstopCode == 0 &&
        (pos == 0 || size_t(pos) + 1 == data.size()))
        return 1;
    auto step = [direction](char16_t& c, bool wideSpace) -> bool {
        const bool up = direction >= 0;
        // A space is treated as a zero would be: up gives 1 and down gives 9. The ideographic
        // space U+3000 is accepted for wide data alone, since a single byte cannot hold it, and it
        // too becomes a plain digit.
        if (c == u' ' || (wideSpace && c == 0x3000)) {
            c = up ? u'1' : u'9';
            return true;
        }
        struct Range {
            char16_t first, last;
        };
        // Digits, capitals and small letters each wrap within their own range, so a character
        // keeps its kind: Z counts up to A and 0 down to 9, both with a carry.
        for (Range r : {Range{u'0', u'9'}, Range{u'A', u'Z'}, Range{u'a', u'z'}}) {
            if (c < r.first || c > r.last) continue;
            if (up) {
                if (c == r.last) {
                    c = r.first;
                    return true;
                }
                ++c;
                return false;
            }
            if (c == r.first) {
                c = r.last;
                return true;
            }
            --c;
            return false;
        }
        // Any other character stays as it is and passes the carry on. In "1-9" counted up, the 9
        // turns to 0, the hyphen lets the carry through and the 1 turns to 2, giving "2-0".
        return true;
    };
    if (wide) {
        char16_t c = wideData[size_t(pos)];
        const bool carry = step(c, true);
        wideData[size_t(pos)] = c;
        return carry ? 1 : 0;
    }
    // Half of a double-byte character must not be stepped, as its second byte can have the value
    // of an ASCII letter, and changing it would make another character. Both halves are left alone
    // and told apart by the result.
    if (ByteOriented(protocol) && pos > 0 && GetCodeType(data, pos, 0) == 3) return 2;
    if (ByteOriented(protocol) && GetCodeType(data, pos, 0) == 2) return 1;
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended into a
    // large character code.
    char16_t c = char16_t(static_cast<unsigned char>(data[size_t(pos)]));
    const bool carry = step(c, false);
    data[size_t(pos)] = char(c);
    return carry ? 1 : 0;
}

}  // namespace ngxcore
