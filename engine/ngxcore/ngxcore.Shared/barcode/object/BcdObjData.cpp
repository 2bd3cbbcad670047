// Data entry of the barcode object: numbering markers, the text setters, the
// acceptance test on a clone, the length rules, the property record and the
// numbering step.
#include <algorithm>
#include <memory>

#include "barcode/linear/BcdBarcode.h"
#include "barcode/object/BcdObj.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"

namespace ngxcore {

namespace {

bool MarkerAt(const std::u16string& text, long pos, bool start) {
    const char16_t* marker = start ? u"[>" : u"<]";
    return pos >= 0 && size_t(pos) + 2 <= text.size() && text[size_t(pos)] == marker[0] &&
           text[size_t(pos) + 1] == marker[1];
}

bool IsRightToLeft(char16_t u) {
    return (u >= 0x0590 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0xFB50 && u <= 0xFDFF) ||
           (u >= 0xFE70 && u <= 0xFEFF);
}

bool ByteOriented(unsigned protocol) {
    return (protocol & 0x100) != 0;
}

}  // namespace

bool CBcdObj::SetBcdData(const std::u16string& input) {
    bool wellFormed = true;
    numberingAreaCount = 0;
    for (auto& area : numberingAreas) area = _BCDNUMBERINGTBL{};
    data.clear();
    wideData.clear();
    const long n = long(input.size());
    std::u16string text;
    for (long i = 0; i < n;) {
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
                text += input[size_t(i)];
                ++i;
            } else {
                wellFormed = false;
                i += 2;
            }
        } else if (MarkerAt(input, i, false)) {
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
    int pos = 0;
    for (long i = 0; i < m;) {
        if (MarkerAt(text, i, true)) {
            if (numberingAreaCount < kMaxNumberingAreas) numberingAreas[numberingAreaCount].bgn = pos;
            i += 2;
        } else if (MarkerAt(text, i, false)) {
            // Areas past the table's 250 are dropped; their text stays data.
            if (numberingAreaCount < kMaxNumberingAreas) numberingAreas[numberingAreaCount++].end = pos;
            i += 2;
        } else if (IsWideProtocol()) {
            wideData += text[size_t(i)];
            ++pos;
            ++i;
        } else if (ByteOriented(protocol)) {
            const char16_t u = text[size_t(i)];
            std::string bytes;
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < m) {
                bytes = u16stringToString(text.substr(size_t(i), 2), Ngx::m_LangID);
                i += 2;
            } else {
                bytes = u < 0x80 ? std::string(1, char(u))
                                 : u16stringToString(std::u16string(1, u), Ngx::m_LangID);
                ++i;
            }
            data += bytes;
            pos += int(bytes.size());
        } else {
            const char16_t u = text[size_t(i)];
            if (u < 0x100)
                data += char(u);
            else
                data += u16stringToString(std::u16string(1, u), Ngx::m_LangID);
            ++pos;
            ++i;
        }
    }
    if (numberingAreaCount < kMaxNumberingAreas) numberingAreas[numberingAreaCount] = _BCDNUMBERINGTBL{};
    return wellFormed;
}

std::u16string CBcdObj::GetBcdDataText() const {
    std::u16string units;
    if (IsWideProtocol())
        units = wideData;
    else
        for (char c : data) units += char16_t(static_cast<unsigned char>(c));
    std::u16string out;
    int area = 0;
    for (size_t i = 0; i <= units.size(); ++i) {
        if (area < numberingAreaCount && numberingAreas[area].end == int(i) &&
            numberingAreas[area].bgn < int(i)) {
            out += u"<]";
            ++area;
        }
        if (area < numberingAreaCount && numberingAreas[area].bgn == int(i)) out += u"[>";
        if (i < units.size()) out += units[i];
    }
    return out;
}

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

bool CBcdObj::CheckData(const std::u16string& text) {
    if (ByteOriented(Protocol()))
        for (char16_t u : text)
            if (IsRightToLeft(u)) return false;
    std::unique_ptr<CBcdObj> clone(dynamic_cast<CBcdObj*>(Clone()));
    if (!clone) return false;
    clone->ClearQrcodeInfo(true);
    clone->ClearAzteccodeInfo(true);
    const bool wellFormed = clone->SetBcdData(text);
    const bool encoded = clone->SetInfo();
    if (!wellFormed || !encoded) return false;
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
    return clone->CheckDataLength2(text);
}

bool CBcdObj::CheckDataLength2(const std::u16string& input) const {
    if (m_nLinkState & 1) return true;
    std::u16string text = input;
    unsigned q = Protocol();
    int expected = barcodeData.lengths;
    bool autoLength = barcodeData.autoLengths, zeroFill = barcodeData.zeroFill;
    bool auto01 = databarData.autoAdd01, rssAuto = databarData.autoLengths;
    int rssLength = databarData.lengths, rssModel = databarData.model;
    if (q == kProtoGs1Composite) {
        const size_t cr = text.find(u'\r');
        if (text.empty() || cr == std::u16string::npos) return false;
        text = text.substr(0, cr);
        q = CBcdGs1CompositeData::GetLinearPartBID(gs1CompositeData.model);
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
        return !text.empty();
    }
    if (q == kProtoEan128 && barcodeData.removeParentheses) {
        std::u16string kept;
        for (char16_t u : text)
            if (u != u'(' && u != u')') kept += u;
        text = kept;
    }
    long n;
    if (q == kProtoRss) {
        std::string bytes;
        for (char16_t u : text)
            bytes +=
                u < 0x100 ? std::string(1, char(u)) : u16stringToString(std::u16string(1, u), Ngx::m_LangID);
        bytes = RemoveKakko(bytes);
        // FNC1 counts as the one byte of its linear form.
        n = long(bytes.size());
        for (size_t p = bytes.find("[FNC1]"); p != std::string::npos; p = bytes.find("[FNC1]", p + 6)) n -= 5;
    } else {
        n = long(text.size());
    }
    n -= 4L * numberingAreaCount;
    if (q == kProtoCodabar && barcodeData.startstopCode > 0) n += 2;
    if (n <= 0) return false;
    if (q == kProtoRss) {
        const long m = auto01 ? n + 2 : n;
        if (rssAuto) return databarData.CheckDataLength(kProtoRss, int(m), rssModel);
        return m == rssLength;
    }
    if (q == kProtoImb) {
        if (barcodeData.autoLengths) return n == 20 || n == 25 || n == 29 || n == 31;
        return n == barcodeData.lengths;
    }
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
            return pdf417Data.width == 6;
        case kProtoGs1Composite:
            return gs1CompositeData.barWidth == 0;
        default:
            return barcodeData.barWidth == 0;
    }
}

void CBcdObj::SetProtocolFixedValue() {
    CBcdData& d = barcodeData;
    auto fix = [&](int length) {
        d.lengths = length;
        d.checkDigit = true;
        d.autoLengths = false;
    };
    switch (Protocol()) {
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
            d.humanReadable = false;
            break;
        case kProtoLaser:
            d.checkDigit = true;
            d.barRatio = 2;
            break;
        case kProtoImb:
            d.checkDigit = false;
            d.humanReadable = false;
            break;
        case kProtoNewpost:
            d.lengths = 99;
            d.checkDigit = true;
            d.autoLengths = true;
            d.humanReadable = false;
            break;
        default:
            break;
    }
}

void CBcdObj::SetProperties(const _BarcodeProperty& property) {
    barcodeData = property.barcodeData;
    qrcodeData = property.qrcodeData;
    dataMatrixData = property.dataMatrixData;
    pdf417Data = property.pdf417Data;
    aztecCodeData = property.aztecCodeData;
    maxiCodeData = property.maxiCodeData;
    databarData = property.databarData;
    gs1CompositeData = property.gs1CompositeData;
    CBcdPdf417Data& pdf = pdf417Data;
    pdf.row = std::clamp(int(pdf.row), 3, 90);
    pdf.column = std::max(1, int(pdf.column));
    if (pdf.model == 2) {
        pdf.column = std::min(int(pdf.column), 4);
    } else {
        pdf.column = std::min(int(pdf.column), 30);
        // A symbol holds at most 928 codewords.
        if (!pdf.rowAuto && !pdf.columnAuto && pdf.row * pdf.column > 928)
            pdf.column = std::min(928 / pdf.row, 30);
    }
    if (Protocol() == kProtoMicroQr) {
        // Micro QR is kept as a QR Code of the Micro model, within its levels and versions.
        barcodeData.protocol = kProtoQrcode;
        qrcodeData.model = 2;
        qrcodeData.eccLevel = std::min(int(qrcodeData.eccLevel), 2);
        qrcodeData.version = std::min(int(qrcodeData.version), 4);
    }
    for (int32_t* column : {&databarData.column, &gs1CompositeData.column})
        if (*column % 2 != 0 || *column < 2 || *column > 20) *column = 4;
    SetProtocolFixedValue();
    ClearQrcodeInfo(true);
    ClearAzteccodeInfo(true);
    SetBcdData(property.text);
    SetInfo();
}

void CBcdObj::GetProperties(_BarcodeProperty& property) const {
    property.text = GetBcdDataText();
    property.barcodeData = barcodeData;
    property.qrcodeData = qrcodeData;
    property.dataMatrixData = dataMatrixData;
    property.pdf417Data = pdf417Data;
    property.aztecCodeData = aztecCodeData;
    property.maxiCodeData = maxiCodeData;
    property.databarData = databarData;
    property.gs1CompositeData = gs1CompositeData;
}

void CBcdObj::SetPosProperties(_PosProperty property) {
    CNxObj::SetPosProperties(property);
    const int extent = IsRotated() ? m_rect.Width() : m_rect.Height();
    barcodeData.height = extent;
    if (auto* panel = dynamic_cast<CBcdPanel*>(m_pBcdPanel)) panel->barcodeData.height = extent;
}

bool CBcdObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    const bool result = CNxObj::CopyAttributes(source, groups);
    auto* other = dynamic_cast<CBcdObj*>(source);
    if (!other || other == this) return result;
    barcodeData = other->barcodeData;
    qrcodeData = other->qrcodeData;
    dataMatrixData = other->dataMatrixData;
    pdf417Data = other->pdf417Data;
    aztecCodeData = other->aztecCodeData;
    maxiCodeData = other->maxiCodeData;
    databarData = other->databarData;
    gs1CompositeData = other->gs1CompositeData;
    ClearQrcodeInfo(true);
    ClearAzteccodeInfo(true);
    SetInfo();
    return true;
}

int CBcdObj::ExecNumbering(int pos, int direction) {
    const unsigned protocol = Protocol();
    const bool wide = IsWideProtocol();
    if (wide) {
        if (pos < 0 || size_t(pos) >= wideData.size()) return 1;
    } else if (pos < 0 || size_t(pos) >= data.size()) {
        return 1;
    }
    // Tokens are never stepped: a carry into "[NUL]" would change the byte it
    // stands for, and into "[FNC1]" would make it "[FNC2]".
    if (protocol == kProtoPdf417 || protocol == kProtoDataMatrix || protocol == kProtoMaxicode ||
        protocol == kProtoAztec || protocol == kProtoGs1Composite) {
        const std::vector<std::string> tokens = {e_strNul, e_strFnc1};
        for (const std::string& token : tokens)
            for (size_t k = 0; k < token.size(); ++k)
                if (size_t(pos) >= k && data.compare(size_t(pos) - k, token.size(), token) == 0) return 1;
    }
    if (wide) {
        for (const std::u16string& token : {std::u16string(u"[NUL]"), std::u16string(u"[FNC1]")})
            for (size_t k = 0; k < token.size(); ++k)
                if (size_t(pos) >= k && wideData.compare(size_t(pos) - k, token.size(), token) == 0) return 1;
    }
    if (protocol == kProtoCodabar && barcodeData.startstopCode == 0 &&
        (pos == 0 || size_t(pos) + 1 == data.size()))
        return 1;
    auto step = [direction](char16_t& c, bool wideSpace) -> bool {
        const bool up = direction >= 0;
        if (c == u' ' || (wideSpace && c == 0x3000)) {
            c = up ? u'1' : u'9';
            return true;
        }
        struct Range {
            char16_t first, last;
        };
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
        return true;
    };
    if (wide) {
        char16_t c = wideData[size_t(pos)];
        const bool carry = step(c, true);
        wideData[size_t(pos)] = c;
        return carry ? 1 : 0;
    }
    if (ByteOriented(protocol) && pos > 0 && GetCodeType(data, pos, 0) == 3) return 2;
    if (ByteOriented(protocol) && GetCodeType(data, pos, 0) == 2) return 1;
    char16_t c = char16_t(static_cast<unsigned char>(data[size_t(pos)]));
    const bool carry = step(c, false);
    data[size_t(pos)] = char(c);
    return carry ? 1 : 0;
}

}  // namespace ngxcore
