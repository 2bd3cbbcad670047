// SetInfo and the linear and postal setups: check the data, encode it and
// fit the object's rectangle to the symbol, keeping its anchor point.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "barcode/imb/CBcdImb.h"
#include "barcode/linear/AddressEx.h"
#include "barcode/linear/BcdBarcode.h"
#include "barcode/object/BcdObj.h"
#include "barcode/object/BcdSizeTables.h"
#include "document/Ngx.h"

namespace ngxcore {

namespace {
// Scales a by b / c in 64 bits and rounds to nearest for the non-negative lengths used here, so
// 114 dots at 360 dpi become 114 * 720 / 360 = 228 units. A zero c gives -1 instead of a division
// by zero.
int MulDivInt(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return -1;
    return int((a * b + c / 2) / c);
}

// Identifiers whose data has a length fixed by their first two digits: a
// reader knows where their field ends, so no FNC1 follows them.
bool PredefinedLength(const std::string& ai) {
    if (ai.size() < 2) return false;
    const int two = (ai[0] - '0') * 10 + (ai[1] - '0');
    // "(01)" and "(17)" give 1 and 17, so no separator follows their fields; "(10)" and "(21)"
    // fall between the ranges and need one when another identifier follows.
    return two <= 4 || (two >= 11 && two <= 20) || (two >= 31 && two <= 36) || two == 41;
}
}  // namespace

// Drops each parenthesis and adds no separator; use RemoveKakkoEndingFields where variable-length
// fields must stay apart.
std::string CBcdObj::RemoveKakko(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '(' && c != ')') out += c;
    return out;
}

// Parentheses are how the user marks where each identifier starts; dropped
// alone, they would run a variable-length field into the identifier after it
// ("(10)LOT7(21)SN42" would scan as the lot LOT721SN42). So that field is
// ended with FNC1, unless the data ends it with one already. A line break
// ends a field too (the linear and composite parts of a composite symbol).
std::string CBcdObj::RemoveKakkoEndingFields(const std::string& text, const std::string& fnc1) {
    // "(10)LOT7(21)SN42" becomes 10LOT7, FNC1, 21SN42: the separator goes in when the next
    // identifier opens, so the last field of the data gets none.
    std::string out;
    std::string open;  // the identifier whose field is being copied
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        size_t digits = 0;
        while (c == '(' && digits < 4 && i + 1 + digits < text.size() && std::isdigit(uint8_t(text[i + 1 + digits])))
            ++digits;
        // Two to four digits between parentheses make an identifier. Something like "(5)" does
        // not: its parentheses are dropped below and the 5 is copied as data.
        if (digits >= 2 && i + 1 + digits < text.size() && text[i + 1 + digits] == ')') {
            const bool ended = out.size() >= fnc1.size() && out.compare(out.size() - fnc1.size(), fnc1.size(), fnc1) == 0;
            if (!open.empty() && !PredefinedLength(open) && !ended) out += fnc1;
            open = text.substr(i + 1, digits);
            out += open;
            i += digits + 2;
            continue;
        }
        if (c == '\r' || c == '\n') open.clear();
        if (c != '(' && c != ')') out += c;
        ++i;
    }
    return out;
}

// Reads the check digit back from the record's text, so the record must have been encoded first.
// Zero means that the protocol has none to compare or that the text is too short; the ISBN types
// keep it at the 13th character, before their add-on.
int CBcdObj::GetCheckDegit(const tagBCDSTRCT* record) {
    const int len = std::min<int>(record->nTextLen, kBcdTextSize);
    switch (record->nProtocol) {
        case kProtoUpcA:
        case kProtoUpcE:
        case kProtoEan13:
        case kProtoEan8:
            return len > 0 ? static_cast<signed char>(record->szText[len - 1]) : 0;
        case kProtoIsbn2:
        case kProtoIsbn5:
            return len >= 13 ? static_cast<signed char>(record->szText[12]) : 0;
        default:
            return 0;
    }
}

// Doubles each ESC of the data before the header goes in front, so that the header's own ESC stays
// the single one. Returns the header's length, 2 or 0, which SetDataMatrixInfo uses as the first
// position where separators may be removed. The FNC1 flag wins over a macro.
int CBcdObj::ChangeMacroCode(std::string& text) const {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\x1B') out += c;
    }
    int header = 0;
    if (dataMatrixData.fnc01) {
        out.insert(0, "\x1B\x31");
        header = 2;
    } else if (dataMatrixData.macro == 1) {
        out.insert(0, "\x1B\x35");
        header = 2;
    } else if (dataMatrixData.macro == 2) {
        out.insert(0, "\x1B\x36");
        header = 2;
    }
    text = out;
    return header;
}

// Checks the data, hands the accepted form to the setup of the protocol and turns its result into
// the record's state. Bars of an earlier postal symbol go first, so a change of protocol leaves
// none behind.
bool CBcdObj::SetInfo() {
    postalBars.reset();
    imbBars.reset();
    const CRect before = m_rect;
    const unsigned protocol = Protocol();
    bool ok;
    std::string accepted;
    std::u16string acceptedWide;
    if (IsWideProtocol()) {
        ok = qrcodeData.CheckData(protocol, wideData, acceptedWide, false, false);
        if (acceptedWide.empty()) {
            barPattern->nProtocol = 0xEF;
            ok = false;
        }
    } else {
        const bool composite = protocol == kProtoGs1Composite;
        ok = CheckData(protocol, data, accepted, false, barcodeData.startstopCode,
                       composite ? gs1CompositeData.model : databarData.model,
                       composite ? gs1CompositeData.autoAdd01 : databarData.autoAdd01);
        if (accepted.empty()) {
            barPattern->nProtocol = 0xEF;
            ok = false;
        }
    }
    // 0 means no symbol, 1 a symbol and 2 a typed check digit that disagrees with the computed
    // one; 2 comes from SetBcdInfo.
    int result = 0;
    if (ok) {
        switch (protocol) {
            case kProtoRss:
                result = SetRssInfo(accepted) ? 1 : 0;
                break;
            case kProtoImb:
                result = SetImbInfo(accepted);
                break;
            case kProtoNewpost:
                result = SetNewpostInfo(accepted);
                break;
            case kProtoPdf417:
                result = SetPdf417Info(accepted) ? 1 : 0;
                break;
            case kProtoQrcode:
                ClearQrcodeInfo(false);
                result = SetQrcodeInfo(acceptedWide) ? 1 : 0;
                break;
            case kProtoDataMatrix:
                result = SetDataMatrixInfo(accepted) ? 1 : 0;
                break;
            case kProtoMaxicode:
                result = SetMaxicodeInfo(accepted) ? 1 : 0;
                break;
            case kProtoGs1Composite:
                result = SetGs1CompositeInfo(accepted) ? 1 : 0;
                break;
            case kProtoAztec:
                result = SetAztecCodeInfo(accepted) ? 1 : 0;
                break;
            default:
                result = SetBcdInfo(accepted);
                break;
        }
    }
    // The setups resize from the left and top edges. Moving by the difference of the anchor points
    // undoes the shift: a bottom-right anchor whose rectangle grew 100 to the right is moved 100
    // back to the left.
    const CPoint anchorBefore = CNxObj::GetPosition(before, m_nAnchor);
    const CPoint anchorAfter = CNxObj::GetPosition(m_rect, m_nAnchor);
    if (anchorBefore.x != anchorAfter.x || anchorBefore.y != anchorAfter.y)
        CNxObj::MoveTo(int32_t(anchorBefore.x - anchorAfter.x), int32_t(anchorBefore.y - anchorAfter.y));
    const int bw = std::clamp(int(barcodeData.barWidth), 0, 3);
    if (result == 1) {
        barPattern->nProtocol = uint16_t(protocol);
    } else if (result == 2) {
        barPattern->nProtocol = 0xDF;
    } else {
        barPattern->nProtocol = 0xFF;
        barPattern->nSize = int16_t(g_BcdSize[7][bw]);
    }
    // Linked objects show the parent's text: they follow every new symbol.
    if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
    return result == 1;
}

int CBcdObj::SetBcdInfo(std::string text) {
    const unsigned protocol = Protocol();
    const int ss = barcodeData.startstopCode;
    if (protocol == kProtoCodabar && ss >= 1 && ss <= 8) {
        // Codes 1 to 4 and 5 to 8 both run through A to D, so 6 frames the data with B at both
        // ends.
        const char letter = char('A' + (ss - 1) % 4);
        text = std::string(1, letter) + text + letter;
    } else if (protocol == kProtoEan128 && barcodeData.removeParentheses) {
        text = RemoveKakkoEndingFields(text, std::string(1, char(0xD1)));
    }
    const int n = int(text.size());
    int c = 0;
    char typed = 0;
    if (barcodeData.autoLengths) {
        int minimum = 0, maximum = 0;
        if (protocol == kProtoNewpost) {
            minimum = 1;
            maximum = 99;
        } else if (protocol == kProtoImb) {
            minimum = 20;
            maximum = 31;
        } else {
            Bcd_GetProtocolLimit(int(protocol), &minimum, &maximum);
        }
        if (n < minimum) return 0;
        // Automatic lengths cut the data to what the protocol can hold: above the maximum the rest
        // is dropped, Laser keeps an odd count (8 characters become 7) and Postnet takes 5 or 9
        // digits.
        if (n >= maximum)
            c = maximum;
        else if (protocol == kProtoLaser)
            c = (n % 2) ? n : n - 1;
        else if (protocol == kProtoPostnet)
            c = n < 9 ? 5 : 9;
        else
            c = n;
    } else {
        c = barcodeData.lengths;
        // The encoder record holds 511 data bytes: a longer fixed length makes no symbol.
        if (c < 1 || c >= kBcdDataSize) return 0;
        // Zeros go in front, but in Codabar behind the start letter, which must stay first: "A12A"
        // filled to 6 becomes "A0012A".
        if (n < c) {
            if (!barcodeData.zeroFill) return 0;
            const std::string zeros(size_t(c - n), '0');
            if (protocol == kProtoCodabar && !text.empty())
                text.insert(1, zeros);
            else
                text.insert(0, zeros);
        }
        // The character just past a fixed length is taken as a typed check digit. For EAN-13 with
        // length 12, "4901234567894" leaves typed = '4', which is compared after encoding.
        if (int(text.size()) > c) typed = text[size_t(c)];
    }
    if (c >= kBcdDataSize || c > int(text.size())) return 0;
    text.resize(size_t(c));
    const int fixed = protocol == kProtoUpcA    ? 11
                      : protocol == kProtoUpcE  ? 6
                      : protocol == kProtoEan13 ? 12
                      : protocol == kProtoEan8  ? 7
                      : protocol == kProtoIsbn2 ? 14
                      : protocol == kProtoIsbn5 ? 17
                                                : 0;
    if (fixed && c != fixed) return 0;
    if (protocol == kProtoCodabar) {
        auto frame = [](char ch) { return ch >= 'A' && ch <= 'D'; };
        if (text.empty() || !frame(text.front()) || !frame(text.back())) return 0;
        for (size_t i = 1; i + 1 < text.size(); ++i)
            if (frame(text[i])) return 0;
    }
    tagBCDSTRCT& rec = *barPattern;
    std::memset(rec.szData, 0, sizeof rec.szData);
    std::memcpy(rec.szData, text.data(), text.size());
    rec.nDataLen = int16_t(c);
    rec.nProtocol = uint16_t(protocol);
    rec.nCheckDigit = barcodeData.checkDigit ? 1 : 0;
    rec.nRatio = uint16_t(std::clamp(int(barcodeData.barRatio), 0, 2));
    patternLengths.assign(3, 0);
    // Encodes once per size to record the three pattern lengths. The record keeps the last result,
    // so it must be encoded again below with the size that is in use.
    for (int variant = 0; variant < 3; ++variant) {
        rec.nSize = int16_t(variant);
        if (!Bcd_GetBarcode(&rec)) return 0;
        patternLengths[size_t(variant)] = rec.nPatternLen;
    }
    const int bw = std::clamp(int(barcodeData.barWidth), 0, 3);
    rec.nSize = int16_t(g_BcdSize[7][bw]);
    if (!Bcd_GetBarcode(&rec)) return 0;
    if (typed != 0 && typed != ' ') {
        const int check = GetCheckDegit(&rec);
        // Leaves before the rectangle is touched, so a mismatch keeps the object's size.
        if (check != 0 && check != typed) return 2;
    }
    const int e = LinearExtent(bw);
    if (!IsRotated()) {
        m_rect.SetRight(m_rect.left + e);
        if (protocol == kProtoPostnet)
            m_rect.SetBottom(m_rect.top + 100);
        else if (m_rect.Height() <= 17)
            m_rect.SetBottom(m_rect.top + 72);
    } else {
        m_rect.SetBottom(m_rect.top + e);
        if (protocol == kProtoPostnet)
            m_rect.SetRight(m_rect.left + 100);
        else if (m_rect.Width() <= 17)
            m_rect.SetRight(m_rect.left + 72);
    }
    return 1;
}

int CBcdObj::SetNewpostInfo(std::string text) {
    postalBars = std::make_unique<uint8_t[]>(100);
    CAddressEx address;
    if (!address.CheckCustomInfo(text)) return 0;
    if (text.size() > 3 && text[3] == '-') text.erase(3, 1);
    tagBCDPOSTCUSTOM custom;
    // The address struct points into this copy and into postalBars, so both must live until
    // GetCustomBarcode returns.
    std::string buffer = text;
    custom.pszAddress = buffer.data();
    custom.nAddressLen = int(buffer.size());
    custom.pbyBars = postalBars.get();
    address.GetCustomBarcode(&custom);
    postalBarCount = custom.nBarCount;
    int length, height;
    // Real drawing rounds each bar to whole printer dots first. At 180 dpi both ways agree: n bars
    // take 4 * (2n - 1) + 32 dots of 4 units, which is 32n + 112.
    if (Ngx::m_bBcdRealDraw) {
        const int r = GetBasePrinterResolution();
        length = MulDivInt(
            int64_t(int(4.0 * r / 180 + 0.3)) * (2 * postalBarCount - 1) + 2 * int(16.0 * r / 180), 720, r);
        height = MulDivInt(int(57.0 * r / 180), 720, r);
    } else {
        length = 32 * postalBarCount + 112;
        height = 228;
    }
    SetExtent(length, height);
    return 1;
}

int CBcdObj::SetImbInfo(std::string text) {
    // A fixed length counts 20 tracking digits plus the routing code, so 31 asks for 11 routing
    // digits; -1 leaves the choice to the encoder.
    const int routing = barcodeData.autoLengths ? -1 : barcodeData.lengths - 20;
    uint32_t error = 0;
    int16_t* bars = CBcdImb::Encode(text, routing, &error);
    // An array may come back together with an error, so it is freed here before imbBars could take
    // it over.
    if (error != 0 || !bars) {
        std::free(bars);
        return 0;
    }
    imbBars.reset(bars);
    const int b = bars[0];
    const int r = GetBasePrinterResolution();
    // Bars, two quiet zones and the gaps between bars, in dots and then in units: 65 bars at 180
    // dpi take 260 + 32 + 320 = 612 dots, or 2448 units.
    const int length = MulDivInt(int64_t(int(4.0 * r / 180 + 0.3)) * b + 2 * int(16.0 * r / 180) +
                                     int64_t(int(5.0 * r / 180 + 0.3)) * (b - 1),
                                 720, r);
    const int height = MulDivInt(int(33.0 * r / 180), 720, r);
    SetExtent(length, height);
    return 1;
}

}  // namespace ngxcore
