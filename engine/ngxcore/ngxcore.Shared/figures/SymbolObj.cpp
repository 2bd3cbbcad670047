/*
 * Draws one symbol-font character stretched to fill a box, draws gallery previews of such
 * characters, and converts between character codes and the gapless indexes that callers use. The
 * object stores the font name and the code; SetProperties and GetProperties convert the index on
 * the way in and out. Draw measures the glyph at the box's size, derives a stretched font from the
 * result and places it for the quarter turn. InitSize and SetFontSize use the same measuring to
 * fit the box to the glyph instead. DrawPart takes its face from CFontPanel's table and shares one
 * store of measurements across all objects.
 */
#include "figures/SymbolObj.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/CNxRect.h"
#include "figures/FigureQueries.h"
#include "canvas/NxCanvas.h"
#include "fonts/FontMetricRecords.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/NxFontInfo.h"
#include "gdi/NxFont.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {

namespace {

CNxObj* NewSymbolObj(const CRect& rect) {
    return new CSymbolObj(rect);
}

// 6011 is the document's insert command for symbols.
const NxObjKindRegistration<CSymbolObj> kSymbolKind("CSymbolObj", nullptr, &NewSymbolObj, 6011);

void SetFaceName(tagLOGFONT& lf, const std::u16string& name) {
    // Keeps at most 31 units, leaving the last place of the face name for the terminating zero.
    const size_t n = std::min<size_t>(name.size(), 31);
    std::copy(name.begin(), name.begin() + long(n), lf.lfFaceName);
    lf.lfFaceName[n] = 0;
}

// A gallery draws the same previews again and again: what a preview measures
// of its symbol at the face table's size depends on that description and the
// character alone, so it is kept, and the next draw of the same preview
// fits the symbol exactly as the first did, also after the face table is
// listed anew.
struct PreviewMeasure {
    int64_t abcB = 0;
    int64_t tmHeight = 0;
};

// Kept per description, in a table by character for the codes the symbol
// lists use: a gallery pass touches every glyph's image in between, so the
// next preview's lookup should be one read, not a walk of nodes.
class PreviewMeasures {
public:
    bool Find(const tagLOGFONT& lf, char16_t unit, PreviewMeasure& out) const {
        const Face* face = FaceOf(lf);
        if (!face) return false;
        if (unit < kDirect) {
            // The flag tells a slot not yet filled from a glyph measured with width 0.
            if (!face->direct[unit].kept) return false;
            out = face->direct[unit].measure;
            return true;
        }
        const auto it = face->others.find(unit);
        if (it == face->others.end()) return false;
        out = it->second;
        return true;
    }
    void Keep(const tagLOGFONT& lf, char16_t unit, const PreviewMeasure& m) {
        Face* face = FaceOf(lf);
        if (!face) {
            // More descriptions than any face table lists symbol fonts: start again.
            if (faces_.size() >= kMaxFaces) faces_.clear();
            face = &faces_.emplace_back();
            face->lf = lf;
        }
        if (unit < kDirect) {
            face->direct[unit] = {m, true};
        } else {
            if (face->others.size() >= kMaxOthers) face->others.clear();
            face->others[unit] = m;
        }
    }

private:
    static constexpr char16_t kDirect = 512;
    static constexpr size_t kMaxFaces = 64, kMaxOthers = 4096;
    struct Slot {
        PreviewMeasure measure;
        bool kept = false;
    };
    struct Face {
        tagLOGFONT lf{};
        // Allocated in full at once, so any code below kDirect is a valid position.
        std::vector<Slot> direct = std::vector<Slot>(kDirect);
        std::unordered_map<char16_t, PreviewMeasure> others;
    };
    // Compares the whole record byte by byte, so size, weight and style must agree as well as the
    // name. Bytes past the name's terminator count too; a difference there merely leads to a new
    // measurement.
    const Face* FaceOf(const tagLOGFONT& lf) const {
        for (const Face& f : faces_)
            if (std::memcmp(&f.lf, &lf, sizeof lf) == 0) return &f;
        return nullptr;
    }
    Face* FaceOf(const tagLOGFONT& lf) { return const_cast<Face*>(std::as_const(*this).FaceOf(lf)); }
    std::vector<Face> faces_;
};

PreviewMeasures& KeptPreviewMeasures() {
    static PreviewMeasures measures;
    return measures;
}

}  // namespace

CSymbolObj::CSymbolObj() {
    SetObjectName(u"Symbol");
}

CSymbolObj::CSymbolObj(const CRect& rect) : CNxObj(rect) {
    SetObjectName(u"Symbol");
}

CSymbolObj* CSymbolObj::Copy(const CSymbolObj& source) {
    CNxObj::Copy(const_cast<CSymbolObj*>(&source));
    code = source.code;
    fontName = source.fontName;
    return this;
}

INxObj* CSymbolObj::Clone() {
    auto* copy = new CSymbolObj(m_rect);
    copy->Copy(*this);
    return copy;
}

bool CSymbolObj::IsDingbats(const std::u16string& name) {
    // Matches on the first 11 characters, so NX Dingbats 1 counts as well; the case must agree.
    return name.compare(0, 11, u"NX Dingbats") == 0;
}

// A label file's code is any 32-bit value, and changing the font turns one
// font's index into the other's code: both steps are taken in 64 bits and
// held in range, never wrapped into another character.
int32_t CSymbolObj::DataToIndex(const std::u16string& name, int32_t value) {
    // The Dingbats indexes close the gap at 127 to 160: code 126 is index 93 and code 161 is index
    // 94. Other fonts just subtract 33, and codes below 33 become index 0.
    if (IsDingbats(name) && value > 160) return value - 67;
    return int32_t(std::max<int64_t>(int64_t(value) - 33, 0));
}

int32_t CSymbolObj::IndexToData(const std::u16string& name, int32_t index) {
    // Reopens the gap: index 94 gives 161 in Dingbats and 127 in other fonts.
    const int64_t code = int64_t(index) + (IsDingbats(name) && index >= 94 ? 67 : 33);
    return int32_t(std::min<int64_t>(code, std::numeric_limits<int32_t>::max()));
}

int32_t CSymbolObj::GetMaxIndex(std::u16string name) {
    // With the offsets above, these indexes reach code 233 in Dingbats and 255 in other fonts.
    return IsDingbats(name) ? 166 : 222;
}

void CSymbolObj::GetProperties(_SymbolProperty& property) {
    property.fontName = fontName;
    property.index = DataToIndex(fontName, int32_t(code));
}

void CSymbolObj::SetProperties(_SymbolProperty property) {
    // The conversion on the next line depends on the font, so the new name must be in place first.
    fontName = property.fontName;
    code = uint32_t(IndexToData(fontName, property.index));
}

int64_t CSymbolObj::QueryObject(uint32_t query, uint64_t parameter, int64_t out) {
    if (query == 17 || query == 26) return 1;
    int64_t answer = 0;
    if (FigureQuery(m_rect, m_bTemplateObject, query, out, answer)) return answer;
    return CNxObj::QueryObject(query, parameter, out);
}

// A negative height asks for an em size and a positive one for a cell height, as LOGFONT defines.
// Charset 2 is SYMBOL_CHARSET, and the zeroed width lets the font keep its natural proportions.
tagLOGFONT CSymbolObj::MeasuringFont(int64_t height) const {
    tagLOGFONT lf{};
    lf.lfHeight = height;
    lf.lfCharSet = 2;
    SetFaceName(lf, fontName);
    return lf;
}

bool CSymbolObj::GetCharABCWidthsEx(NxCanvas* canvas, unsigned value, _ABC* abc) {
    if (!canvas) return false;
    canvas->SaveCanvas();
    canvas->SetMapMode(1);
    const bool ok = canvas->GetCharABCWidthsW(value, value, abc);
    canvas->RestoreCanvas(-1);
    return ok;
}

// Returns false with the outputs untouched if the font cannot be made, so callers start them at 0.
// Otherwise the result reflects the text metrics alone, not the width query.
bool CSymbolObj::Measure(NxCanvas* canvas, const tagLOGFONT& font, _ABC* abc, int64_t* cellHeight,
                         int64_t* averageWidth) {
    NxFont measuring;
    tagLOGFONT lf = font;
    if (!measuring.CreateFontIndirect(&lf)) return false;
    NxFont* previous = canvas->SelectObject(&measuring);
    GetCharABCWidthsEx(canvas, code & 0xFFFF, abc);
    tagTEXTMETRIC tm{};
    const bool ok = canvas->GetTextMetrics(&tm);
    canvas->SelectObject(previous);
    *cellHeight = tm.tmHeight;
    *averageWidth = tm.tmAveCharWidth;
    return ok;
}

void CSymbolObj::InitSize() {
    NxCanvas canvas;
    if (!canvas.CreateCompatibleCanvas(nullptr)) return;
    canvas.SetMapMode(1);
    CRect r = m_rect;
    const int64_t W = r.Width(), H = r.Height();
    _ABC abc{};
    int64_t cell = 0, average = 0;
    // At a quarter turn either way the glyph's height lies along the box's width, so W sets the
    // font size there.
    if (!Measure(&canvas, MeasuringFont(m_nAngle % 180 == 0 ? -H : -W), &abc, &cell, &average)) return;
    const int64_t B = abc.abcB;
    // The edge where the turned text begins stays fixed and the opposite one moves: left at 0, top
    // at 90, right at 180, bottom otherwise.
    switch (m_nAngle) {
        case 0:
            // H was used as the em size, and the cell can differ from it, so the width is scaled
            // to a cell of height H: H 100, cell 125 and B 50 give 40.
            if (cell != 0) m_rect.SetRight(m_rect.left + H * B / cell);
            break;
        case 90:
            m_rect.SetBottom(m_rect.top + B);
            break;
        case 180:
            m_rect.SetLeft(m_rect.right - B);
            break;
        default:
            m_rect.SetTop(m_rect.bottom - B);
            break;
    }
}

tagLOGFONT CSymbolObj::SetFontSize(int size) {
    const tagLOGFONT lf = MeasuringFont(-int64_t(size));
    NxCanvas canvas;
    if (!canvas.CreateCompatibleCanvas(nullptr)) return lf;
    canvas.SetMapMode(1);
    _ABC abc{};
    int64_t cell = 0, average = 0;
    Measure(&canvas, lf, &abc, &cell, &average);
    const int64_t B = abc.abcB;
    // The corner where Draw starts the text stays fixed: top left at 0, top right at 90, bottom
    // right at 180, bottom left otherwise. The box takes the cell height and the inked width.
    switch (m_nAngle) {
        case 0:
            m_rect.SetRight(m_rect.left + B);
            m_rect.SetBottom(m_rect.top + cell);
            break;
        case 90:
            m_rect.SetLeft(m_rect.right - cell);
            m_rect.SetBottom(m_rect.top + B);
            break;
        case 180:
            m_rect.SetLeft(m_rect.right - B);
            m_rect.SetTop(m_rect.bottom - cell);
            break;
        default:
            m_rect.SetRight(m_rect.left + cell);
            m_rect.SetTop(m_rect.bottom - B);
            break;
    }
    return lf;
}

void CSymbolObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    if (m_bTemplateObject) {
        DrawTemplateObject(canvas, 19000);
        CNxObj::Draw(canvasInterface, flags);
        return;
    }
    CRect r = m_rect;
    r.NormalizeRect();
    const int oldMode = canvas->SetBkMode(1);
    const char16_t unit = char16_t(code & 0xFFFF);
    const bool across = m_nAngle % 180 != 0;
    const int64_t h = -(across ? int64_t(r.Width()) : int64_t(r.Height()));
    _ABC abc{};
    int64_t cell = 0, average = 0;
    // A font height or width of 0 asks for the face's natural size: a box
    // without width or height would print a whole glyph outside itself.
    const bool empty = r.Width() <= 0 || r.Height() <= 0;
    if (!empty && Measure(canvas, MeasuringFont(h), &abc, &cell, &average) && cell != 0) {
        // A blank glyph has no inked width; 1 keeps the divisions below valid.
        const int64_t B = abc.abcB == 0 ? 1 : int64_t(abc.abcB);
        tagLOGFONT stretched = MeasuringFont(0);
        if (!across) {
            // Scales so that the whole cell, not the em, fills the box: height 100, h -100 and
            // cell 125 give -80.
            stretched.lfHeight = h * r.Height() / cell;
            // lfWidth is an average character width, so the average is stretched by box width over
            // inked width: average 40, box 200 and B 50 give 160.
            stretched.lfWidth = average * r.Width() / B;
        } else {
            stretched.lfWidth = average * r.Height() / B;
            stretched.lfHeight = h * r.Width() / cell;
        }
        _ABC again{};
        {
            // Measures the stretched font before the turn is set, because its left bearing decides
            // where the text starts; if the font cannot be made, the bearing stays 0.
            NxFont probe;
            tagLOGFONT lf = stretched;
            if (probe.CreateFontIndirect(&lf)) {
                NxFont* previous = canvas->SelectObject(&probe);
                GetCharABCWidthsEx(canvas, unit, &again);
                canvas->SelectObject(previous);
            }
        }
        // Escapement counts tenths of a degree counterclockwise while m_nAngle turns clockwise: 90
        // gives 2700, and 0 gives 3600, which the remainder brings to 0.
        stretched.lfEscapement = (3600 - 10 * m_nAngle) % 3600;
        if (flags & (Print | 0x10000)) stretched.lfQuality = 3;
        NxFont font;
        if (font.CreateFontIndirect(&stretched)) {
            NxFont* previous = canvas->SelectObject(&font);
            const int A = again.abcA;
            // Moves the start back by the left bearing so that the ink, not the cell, meets the
            // box edge: left 100 and A 5 give 95. The turned cases apply the shift along their own
            // text direction.
            tagPOINT at{r.left - A, r.top};
            switch (m_nAngle) {
                case 0:
                    break;
                case 90:
                    at = tagPOINT{r.right, r.top - A};
                    break;
                case 180:
                    at = tagPOINT{r.right + A, r.bottom};
                    break;
                default:
                    at = tagPOINT{r.left, r.bottom + A};
                    break;
            }
            const unsigned oldColour = canvas->SetTextColor(GetDrawColor(Brush, canvas, flags));
            const unsigned oldAlign = canvas->SetTextAlign(0);
            canvas->TextOut(int(at.x), int(at.y), &unit, unit ? 1 : 0);
            canvas->SetTextAlign(oldAlign);
            canvas->SetTextColor(oldColour);
            canvas->SelectObject(previous);
        }
    }
    canvas->SetBkMode(oldMode);
    CNxObj::Draw(canvasInterface, flags);
}

void CSymbolObj::DrawPart(INxCanvas* canvasInterface, tagRECT& rect, std::u16string name, int32_t index) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    canvas->InvalidateRect(rect);
    const char16_t unit = char16_t(IndexToData(name, index) & 0xFFFF);
    const CNxFontInfo* entry = nullptr;
    // The stand-in names are no installed family: the preview finds the face a
    // symbol object of that name draws with.
    const std::u16string face = CFontPanel::m_pFaceTbl && g_Fontfamily ? ResolveFaceAlias(name) : name;
    if (CFontPanel::m_pFaceTbl)
        for (const CNxFontInfo& info : *CFontPanel::m_pFaceTbl)
            if (info.elfLogFont.lfCharSet == 2 && FaceNameIs(info.elfLogFont, face)) {
                entry = &info;
                break;
            }
    if (!entry) return;
    tagLOGFONT lf = entry->elfLogFont;
    PreviewMeasure measure;
    // The table's own description is the key, so lf must stay unchanged until Keep has run; the
    // fitted height is set afterwards.
    if (!KeptPreviewMeasures().Find(lf, unit, measure)) {
        NxFont measuring;
        if (!measuring.CreateFontIndirect(&lf)) return;
        NxFont* selected = canvas->SelectObject(&measuring);
        _ABC abc{};
        canvas->GetCharABCWidthsW(unit, unit, &abc);
        tagTEXTMETRIC tm{};
        canvas->GetTextMetrics(&tm);
        canvas->SelectObject(selected);
        measure = {int64_t(abc.abcB), int64_t(tm.tmHeight)};
        KeptPreviewMeasures().Keep(lf, unit, measure);
    }
    const int64_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Fits the inked width to the box without exceeding its height. For a box 60 wide and 40 high
    // with tmHeight 100, abcB 200 gives 30, while abcB 50 gives 120 and is held to 40.
    lf.lfHeight =
        measure.abcB != 0 ? std::min<int64_t>(width * measure.tmHeight / measure.abcB, height) : height;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    NxFont font;
    if (!font.CreateFontIndirect(&lf)) return;
    NxFont* previous = canvas->SelectObject(&font);
    // Alignment 6 is TA_CENTER, so the x passed below is the middle of the box.
    const unsigned oldAlign = canvas->SetTextAlign(6);
    const int oldMode = canvas->SetBkMode(1);
    canvas->TextOut(int((rect.left + rect.right) / 2), int(rect.top), &unit, unit ? 1 : 0);
    canvas->SetBkMode(oldMode);
    canvas->SetTextAlign(oldAlign);
    canvas->SelectObject(previous);
}

void CSymbolObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("draw:symbolStyle", node);
        if (!style) return;
        ctx.SetAttributeString("fontName", fontName, style);
        ctx.SetAttributeLong("code", code, style);
        return;
    }
    xmlNodePtr style = node ? ctx.GetNode("draw:symbolStyle", node, 0) : nullptr;
    fontName = ctx.GetAttributeString("fontName", style, u"NX Dingbats 1");
    code = uint32_t(ctx.GetAttributeLong("code", style, 0));
    CFontPanel::DetectOldMacEditorSymbolFontName(fontName);
}

void CSymbolObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int16_t(120) << code << fontName << uint16_t(4) << uint16_t(0);
        return;
    }
    // The reads must follow the order and widths written above; the version and the two trailing
    // words are read just to pass over them.
    int16_t version = 0;
    uint16_t word = 0;
    ar >> version >> code >> fontName >> word >> word;
}

}  // namespace ngxcore
