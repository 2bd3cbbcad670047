// The barcode:barcode element: style children, the data in the escaped
// notation and the numbering areas.
#include <algorithm>
#include <utility>
#include <vector>

#include "barcode/object/BcdObj.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "package/NgxCtrl.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

// Narrows file text for the two-dimensional protocols: surrogate pairs
// together, ASCII as bytes, anything else alone through the code page.
std::string NarrowUnits(const std::u16string& text, int lang) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
            out += u16stringToString(text.substr(i, 2), lang);
            ++i;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += u16stringToString(std::u16string(1, u), lang);
        }
    }
    return out;
}

// The file's byte positions of QR Code areas back to positions in the
// object's text. The positions are measured on the text itself, character by
// character as the writer counted them: a character the code page lacks is
// written as a substitute that reads back as another number of units, so
// decoding the bytes would move every area after it.
void AreasToUnits(const std::u16string& text, int lang, _BCDNUMBERINGTBL* areas, int count) {
    std::vector<std::pair<long, long>> starts;  // bytes before, units before each character
    long bytes = 0;
    for (size_t i = 0; i < text.size();) {
        starts.emplace_back(bytes, long(i));
        const size_t n = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
        bytes += long(NarrowUnits(text.substr(i, n), lang).size());
        i += n;
    }
    starts.emplace_back(bytes, long(text.size()));
    auto units = [&](long position) {
        const auto at = std::lower_bound(starts.begin(), starts.end(), position,
                                         [](const std::pair<long, long>& s, long p) { return s.first < p; });
        return int32_t(at == starts.end() ? long(text.size()) : at->second);
    };
    for (int k = 0; k < count; ++k) {
        areas[k].bgn = units(areas[k].bgn);
        areas[k].end = units(areas[k].end);
    }
}

// Widens linear data for the file. A byte that the interface language's code
// page cannot turn into a character and back is written as the unit of its
// own value, which reading turns into the same byte: the data survives a
// save and load whatever the language (the code page would otherwise put a
// substitute character, or a control character XML cannot hold, in its place).
std::u16string WidenLinear(const std::string& bytes, int lang, int codePage) {
    std::u16string out;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        }
        const size_t width = (codePage && IsDBCSLeadByteEx(codePage, b) && i + 1 < bytes.size()) ? 2 : 1;
        const std::string piece = bytes.substr(i, width);
        const std::u16string wide = stringToU16string(piece, lang);
        if (wide.size() == 1 && wide[0] >= 0x100 && u16stringToString(wide, lang) == piece) {
            out += wide;
            i += width;
        } else {
            out += char16_t(b);
            ++i;
        }
    }
    return out;
}

}  // namespace

void CBcdObj::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) {
    CNxObj::SerializeXML(ctrl, node, save);
    if (!node) return;
    if (save) {
        if (xmlNodePtr style = ctrl.CreateNode("barcode:barcodeStyle", node))
            barcodeData.SerializeXML(ctrl, style, true, 2, 0);
        switch (Protocol()) {
            case kProtoRss:
                databarData.SerializeXML(ctrl, node, true);
                break;
            case kProtoPdf417:
                pdf417Data.SerializeXML(ctrl, node, true);
                break;
            case kProtoQrcode:
                qrcodeData.SerializeXML(ctrl, node, true);
                break;
            case kProtoDataMatrix:
                dataMatrixData.SerializeXML(ctrl, node, true);
                break;
            case kProtoMaxicode:
                maxiCodeData.SerializeXML(ctrl, node, true);
                break;
            case kProtoGs1Composite:
                gs1CompositeData.SerializeXML(ctrl, node, true);
                break;
            case kProtoAztec:
                aztecCodeData.SerializeXML(ctrl, node, true);
                break;
            default:
                break;
        }
        std::u16string text;
        if (IsWideProtocol())
            text = ChangeCtlCodePAF2D(wideData);
        else if (Protocol() < 256)
            text = WidenLinear(ChangeCtlCodePAF(data), Ngx::m_LangID, InterfaceCodePage());
        else
            text = stringToU16string(ChangeCtlCodePAF2D(data), Ngx::m_LangID);
        ctrl.CreateNodeData("nx:data", text, node);
        const int count = std::clamp(numberingAreaCount, 0, int(kMaxNumberingAreas));
        if (count >= 1) {
            xmlNodePtr numbering = ctrl.CreateNode("nx:numbering", node);
            _BCDNUMBERINGTBL converted[kMaxNumberingAreas];
            const _BCDNUMBERINGTBL* areas = std::as_const(numberingAreas).data();
            // In the code page the file will name, which reading converts back with.
            if (IsWideProtocol()) {
                W2ANumTbl(wideData, qrcodeData.StoredCodePage(), converted);
                areas = converted;
            }
            for (int i = 0; i < count && numbering; ++i) {
                xmlNodePtr area = ctrl.CreateNode("nx:numArea", numbering);
                if (!area) break;
                ctrl.SetAttributeLong("bgn", areas[i].bgn, area);
                ctrl.SetAttributeLong("end", areas[i].end, area);
            }
        }
        return;
    }
    barcodeData.SerializeXML(ctrl, ctrl.GetNode("barcode:barcodeStyle", node, 0), false, 2, 0);
    switch (Protocol()) {
        case kProtoRss:
            databarData.SerializeXML(ctrl, node, false);
            break;
        case kProtoPdf417:
            pdf417Data.SerializeXML(ctrl, node, false);
            break;
        case kProtoQrcode:
            qrcodeData.SerializeXML(ctrl, node, false);
            break;
        case kProtoDataMatrix:
            dataMatrixData.SerializeXML(ctrl, node, false);
            break;
        case kProtoMaxicode:
            maxiCodeData.SerializeXML(ctrl, node, false);
            break;
        case kProtoGs1Composite:
            gs1CompositeData.SerializeXML(ctrl, node, false);
            break;
        case kProtoAztec:
            aztecCodeData.SerializeXML(ctrl, node, false);
            break;
        default:
            break;
    }
    std::u16string text;
    if (!ctrl.GetNodeData("nx:data", node, text)) text.clear();
    if (IsWideProtocol()) {
        wideData = ChangeCtlCodePAFRev2D(text);
    } else if (Protocol() < 256) {
        std::string bytes;
        for (char16_t u : text)
            bytes +=
                u < 256 ? std::string(1, char(u)) : u16stringToString(std::u16string(1, u), Ngx::m_LangID);
        data = ChangeCtlCodePAFRev(bytes);
    } else {
        data = ChangeCtlCodePAFRev2D(NarrowUnits(text, Ngx::m_LangID));
    }
    numberingAreaCount = 0;
    numberingAreas.Clear();
    if (xmlNodePtr numbering = ctrl.GetNode("nx:numbering", node, 0)) {
        // The object keeps 250 areas; further entries of a file are ignored.
        for (int k = 0; k < kMaxNumberingAreas; ++k) {
            xmlNodePtr area = ctrl.GetNode("nx:numArea", numbering, k);
            if (!area) break;
            numberingAreas[k].bgn =
                int32_t(std::clamp<int64_t>(ctrl.GetAttributeLong("bgn", area, 0), 0, INT32_MAX));
            numberingAreas[k].end =
                int32_t(std::clamp<int64_t>(ctrl.GetAttributeLong("end", area, 0), 0, INT32_MAX));
            numberingAreaCount = k + 1;
        }
        if (IsWideProtocol() && numberingAreaCount > 0)
            AreasToUnits(wideData, MBCStoLangID(qrcodeData.mbcs), numberingAreas.data(), numberingAreaCount);
        // Areas outside the data or empty are kept but never stepped; clamp
        // them so that numbering stays inside the data.
        const int size = int(IsWideProtocol() ? wideData.size() : data.size());
        for (int k = 0; k < numberingAreaCount; ++k) {
            numberingAreas[k].bgn = std::min(numberingAreas[k].bgn, size);
            numberingAreas[k].end = std::min(numberingAreas[k].end, size);
        }
    }
    symbolCount = 0;
    ClearQrcodeInfo(true);
    aztecSymbolCount = 0;
    SetInfo();
    // Every shipped printer lacks ability bit 0, so the stored protocol is kept
    // whatever the printer says: dropping it would lose every barcode of a label.
}

}  // namespace ngxcore
