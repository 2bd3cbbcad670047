/*
 * Draws, hit-tests, copies and stores a border whose look is a category plus a style. Draw sends
 * THIN, THICK and SIMPLE to DrawBmpFrame, which tiles pieces of one bitmap cell round the
 * rectangle, and the three SPECIAL categories to DrawQekFrame, which draws an outline picture.
 * Frames share one CFramePanel: the constructors copy its category, style and stretch flag, and
 * UpdatePanel writes a frame's values back to it. The tables at the top bound the style by
 * category, so the category has to be known before a style is clamped.
 */
#include "shapes/FrameObj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "base/CNxRect.h"
#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "printer/sheet/LaySheet.h"
#include "qekdraw/CQEKdata.h"
#include "shapes/FramePanel.h"

namespace ngxcore {

// Number of styles per category, indexed by the tagFRAMECATEGORY value; a valid style runs from 0
// to the entry less one. The 21 of SIMPLE are split over two bitmaps in Draw, styles 0 to 11 and
// 12 to 20.
const int32_t CFrameObj::nMax[6] = {20, 10, 45, 21, 30, 28};
// Outline data per category, in the same order. -1 marks the categories drawn from bitmaps, so the
// entries that are not -1 have to be the ones IsOutline accepts.
const int32_t CFrameObj::dwQekID[6] = {-1, -1, 204, -1, 300, 301};
// SerializeXML both writes and reads the category through these names, so they must stay in the
// order of the enum values.
const char* const CFrameObj::m_categoryTable = "THIN=0,THICK,SPECIAL,SIMPLE,SPECIAL2,SPECIAL3";
CNxPanel* CFrameObj::m_pFramePanel = nullptr;

namespace {

CNxObj* NewFrameObj(const CRect& rect) {
    return new CFrameObj(rect);
}

// Cut and turned bitmaps keep their top row first, while a blit from a memory
// canvas puts the first stored row at the bottom, as a bottom-up BMP has it.
void StoreBottomRowFirst(NxBitmap& bitmap) {
    tagBITMAP info{};
    if (!bitmap.GetBitmap(&info) || !info.bmBits || info.bmWidthBytes <= 0) return;
    auto* rows = static_cast<unsigned char*>(info.bmBits);
    const size_t stride = size_t(info.bmWidthBytes);
    std::vector<unsigned char> swap(stride);
    // Pairs are swapped from the outside in, whole strides at a time so that row padding moves
    // along. With 5 rows, 0 and 4 change places, then 1 and 3, and row 2 stays.
    for (int32_t top = 0, bottom = info.bmHeight - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = rows + stride * size_t(top);
        unsigned char* b = rows + stride * size_t(bottom);
        std::memcpy(swap.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, swap.data(), stride);
    }
}

// 6007 is the document's insert command for frames.
const NxObjKindRegistration<CFrameObj> kFrameKind("CFrameObj", &CFrameObj::m_pFramePanel, &NewFrameObj, 6007);

// A negative category counts from the end of the tables rather than reading before them.
int32_t Row(int32_t category) {
    // The remainder keeps the sign of the category, hence the second step: -1 stays -1, becomes 5
    // after adding 6, and 5 is the last row. Values past the end wrap too, 7 giving 1.
    return ((category % 6) + 6) % 6;
}

bool IsOutline(int32_t category) {
    return category == SPECIAL || category == SPECIAL2 || category == SPECIAL3;
}

}  // namespace

CFrameObj::CFrameObj() {
    TakePanel();
}

CFrameObj::CFrameObj(const CRect& rect) : CNxObj(rect) {
    TakePanel();
}

// The base call is qualified so that the frame's own UpdateAttributes does not run as well; the
// three frame fields are then taken from the shared panel directly.
void CFrameObj::TakePanel() {
    CNxObj::UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
    if (auto* panel = dynamic_cast<CFramePanel*>(GetPanel())) {
        m_nCategory = panel->m_nCategory;
        m_nStyle = panel->m_nStyle;
        m_bStretchCenterOnly = panel->m_bStretchCenterOnly != 0;
    }
}

// The shared panel is made on first use and kept in the static pointer, so later frames get the
// same one. Its profile is loaded before the pointer is set and the panel is handed to Ngx.
CNxPanel* CFrameObj::GetPanel() {
    if (!m_pFramePanel) {
        auto* panel = new CFramePanel();
        panel->LoadProfile();
        m_pFramePanel = panel;
        Ngx::AddPanel(panel);
    }
    return m_pFramePanel;
}

int32_t CFrameObj::GetMaxStyle(int32_t category) {
    return nMax[Row(category)];
}

INxObj* CFrameObj::Clone() {
    auto* copy = new CFrameObj();
    copy->CNxObj::Copy(this);
    copy->CopyAttributes(this, 0xFFFFFFFFu);
    return copy;
}

CFrameObj* CFrameObj::Copy(CFrameObj* source) {
    if (!source) return this;
    CNxObj::Copy(source);
    CopyAttributes(source, 0xFFFFFFFFu);
    return this;
}

bool CFrameObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    // The top bit stands for the frame's own group, and a mask carrying it skips the base copy.
    // The all-ones mask carries it too but means everything, so it is tested separately.
    if (groups == 0xFFFFFFFFu || (groups & 0x80000000u) == 0) CNxObj::CopyAttributes(source, groups);
    if (auto* frame = dynamic_cast<CFrameObj*>(source)) {
        m_nCategory = frame->m_nCategory;
        m_nStyle = frame->m_nStyle;
        m_bStretchCenterOnly = frame->m_bStretchCenterOnly;
    }
    return true;
}

// Masks are compared whole, not bit by bit: 0x80000000 sets just the frame fields, 0xFFFFFFFF sets
// base and frame fields, and other values go to the base alone. A null panelObject means the
// shared panel. A panel of another type leaves the frame fields as they are, and the base's result
// is returned.
bool CFrameObj::UpdateAttributes(uint64_t groups, int64_t unused, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdateAttributes(groups, unused, panelObject);
    CObject* from = panelObject ? panelObject : GetPanel();
    if ((groups == 0xFFFFFFFFu || groups == 0x80000000u))
        if (auto* panel = dynamic_cast<CFramePanel*>(from)) {
            m_nCategory = panel->m_nCategory;
            m_nStyle = panel->m_nStyle;
            m_bStretchCenterOnly = panel->m_bStretchCenterOnly != 0;
            result = true;
        }
    return result;
}

// The opposite direction of UpdateAttributes under the same mask rules: the frame's values become
// the panel's, and so the start values of frames constructed later.
bool CFrameObj::UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdatePanel(groups, colourSelector, panelObject);
    CObject* to = panelObject ? panelObject : GetPanel();
    if ((groups == 0xFFFFFFFFu || groups == 0x80000000u))
        if (auto* panel = dynamic_cast<CFramePanel*>(to)) {
            panel->m_nCategory = m_nCategory;
            panel->m_nStyle = m_nStyle;
            panel->m_bStretchCenterOnly = m_bStretchCenterOnly ? 1 : 0;
            result = true;
        }
    return result;
}

void CFrameObj::SetProperties(_FrameProperty property) {
    m_nCategory = property.nCategory;
    // The limit comes from the category being set, not the one held before. SIMPLE has 21 styles,
    // so a style of 25 becomes 20 and a negative one becomes 0.
    m_nStyle = std::clamp(property.nStyle, 0, GetMaxStyle(property.nCategory) - 1);
    m_bStretchCenterOnly = property.bStretchCenterOnly;
    if (!m_pRoot) {
        // Outside a document the frame is the template for new ones.
        if (m_rect.IsRectEmpty()) m_rect.InflateRect(720, 720);
        // The frame-only mask keeps the base attributes of the shared panel out of this change.
        UpdatePanel(0x80000000u, 0, nullptr);
    }
}

void CFrameObj::GetProperties(_FrameProperty& property) {
    property.nCategory = m_nCategory;
    property.nStyle = m_nStyle;
    property.bStretchCenterOnly = m_bStretchCenterOnly;
}

int64_t CFrameObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    if (code == 22) return 71;
    return CNxObj::QueryObject(code, parameter, out);
}

CRect CFrameObj::GetInsideRect() {
    CRect r = m_rect;
    r.NormalizeRect();
    const int W = r.Width(), H = r.Height();
    if (IsOutline(m_nCategory)) {
        if (m_nAngle % 180 > 44)
            r.DeflateRect(W / 10, m_bStretchCenterOnly ? W : H / 3);
        else
            r.DeflateRect(m_bStretchCenterOnly ? H : W / 3, H / 10);
    } else {
        int b = 8;
        if (m_nCategory == THICK)
            b = 16;
        else if (m_nCategory == SIMPLE)
            b = m_nStyle <= 11 ? 8 : 12;
        // Border thickness in 720ths of an inch, from pixels at 180 an inch: 8 gives 32, 12 gives
        // 48 and 16 gives 64.
        const int a = MulDiv(b, 720, 180);
        // DrawBmpFrame fits whole tiles and centres them, so half of the leftover is added on each
        // side. At W = 1000 and a = 32 the leftover is 8, each side moves in by 36, and 928, or 29
        // tiles, remain.
        r.DeflateRect(a + (W % a) / 2, a + (H % a) / 2);
    }
    // A box too small for its border turns inside out when deflated; callers get an empty
    // rectangle instead, which Intersects tests for.
    if (r.left > r.right || r.top > r.bottom) return CRect(0, 0, 0, 0);
    return r;
}

bool CFrameObj::Intersects(const tagRECT& rect) {
    if (!CNxObj::Intersects(rect)) return false;
    const CRect inside = GetInsideRect();
    CRect probe = rect;
    probe.NormalizeRect();
    // A probe lying strictly inside the hollow misses the frame, so objects within the border can
    // be reached. Touching the inner edge counts as a hit, and with an empty inside rectangle the
    // whole box does.
    if (!inside.IsRectEmpty() && inside.left < probe.left && inside.top < probe.top &&
        inside.right > probe.right && inside.bottom > probe.bottom)
        return false;
    return true;
}

void CFrameObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    if (auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface)) {
        CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
        // The finer bitmaps are chosen just when printing from a frame that has a sheet, at more
        // than 225 dots an inch; a frame without a root draws from the coarser ones.
        const bool high = canvas->IsPrinting() && sheet && sheet->GetPrinterResolution().cx > 225;
        switch (m_nCategory) {
            case THIN:
                DrawBmpFrame(canvas, high ? 17402 : 17403, m_nStyle, flags, high);
                break;
            case THICK:
                DrawBmpFrame(canvas, high ? 17401 : 17400, m_nStyle, flags, high);
                break;
            case SIMPLE:
                // The second bitmap starts again at cell 0, so style 14 is its cell 2.
                if (m_nStyle <= 11)
                    DrawBmpFrame(canvas, high ? 17404 : 17405, m_nStyle, flags, high);
                else
                    DrawBmpFrame(canvas, high ? 17407 : 17406, m_nStyle - 12, flags, high);
                break;
            case SPECIAL:
            case SPECIAL2:
            case SPECIAL3:
                DrawQekFrame(canvas, flags);
                break;
            default:
                break;
        }
    }
    CNxObj::Draw(canvasInterface, flags);
}

void CFrameObj::DrawBmpFrame(NxCanvas* canvas, unsigned bitmapId, int32_t cell, DrawFlag flags, bool high) {
    if (!canvas || cell < 0) return;
    // A stored box may span the whole coordinate range, where the frame's
    // sizes and the ends of its whole tiles below no longer fit an int. No
    // label is half that size: such a frame is left out.
    constexpr int64_t kLargestSide = std::numeric_limits<int32_t>::max() / 2;
    if (std::abs(int64_t(m_rect.right) - m_rect.left) > kLargestSide ||
        std::abs(int64_t(m_rect.bottom) - m_rect.top) > kLargestSide)
        return;
    NxBitmap sheetBitmap;
    if (!sheetBitmap.LoadBitmap(bitmapId)) return;
    tagBITMAP info{};
    sheetBitmap.GetObject(sizeof info, &info);
    // The sheet holds ten square cells to a row, so a tenth of its width is the side of a cell.
    // Cell 23 lies in column 3 of row 2, and the check below needs three full rows of height for
    // it.
    const int f = info.bmWidth / 10;
    // In 64 bits: a style number near the top of the range must not wrap
    // past the check and cut a cell from outside the bitmap.
    if (f <= 0 || (int64_t(cell) / 10 + 1) * f > info.bmHeight) return;
    const bool sample = (flags & Sample) != 0;
    // The cell's side in logical units, 720 to the inch. A 24-pixel cell becomes 96 units from a
    // 180-dot sheet and 48 from a 360-dot one; a sample takes the pixel count unchanged.
    const int g = sample ? f : MulDiv(f, 720, high ? 360 : 180);

    tagSIZE inch{720, 720};
    canvas->LPtoDP(&inch);
    const int64_t natural = high ? 360 : 180;
    bool pixels = false;
    int c = g;
    // When the printer's resolution equals that of the bitmap, the cell keeps its own pixel size
    // and is copied one to one, which avoids scaling the pattern.
    if (canvas->IsPrinting() && inch.cx == natural && inch.cy == natural) {
        c = f;
        pixels = !sample;
    }
    // The cell is used as a 3 by 3 grid of corners and edges. k is a third of the cut piece and t
    // a third in logical units, held to at least 1 because it is a divisor below.
    const int k = c / 3, t = std::max(1, g / 3);
    if (k <= 0) return;

    NxBitmap piece;
    const tagRECT from{f * (cell % 10), f * (cell / 10), f * (cell % 10) + f, f * (cell / 10) + f};
    const tagRECT to{0, 0, c, c};
    if (!CNxGdi::GetPartialBitmap(&sheetBitmap, &piece, from, to, true)) return;
    CRotatableBitmap::RotateCBitmap(&piece, m_nAngle, 0);
    StoreBottomRowFirst(piece);
    NxCanvas memory;
    if (!memory.CreateCompatibleCanvas(nullptr)) return;
    NxBitmap* oldBitmap = memory.SelectObject(&piece);

    CRect target = m_rect;
    target.NormalizeRect();
    const int W = target.Width() + 1, H = target.Height() + 1;
    // The size is cut down to whole tiles so that the pattern never ends in a broken one: W = 1000
    // with t = 32 leaves 992. CenterRect then shares the gap between both sides.
    target.right = target.left + W - (W % t);
    target.bottom = target.top + H - (H % t);
    CRect around = m_rect;
    around.NormalizeRect();
    tagRECT centred = target;
    const tagRECT frame = around;
    CNxRect::CenterRect(&frame, &centred);
    target = centred;

    NxCanvasMappingMode oldMode = NxCanvasMappingModeText;
    // The target is turned into device pixels by hand, including the canvas origin, because the
    // text mapping mode set afterwards no longer scales. This has to happen while LPtoDP still
    // uses the old mode.
    if (pixels) {
        const double sx = double(inch.cx), sy = double(inch.cy);
        tagPOINT origin{0, 0};
        canvas->LPtoDP(&origin, 1);
        target = CRect(origin.x + std::lround(target.left * sx / 720.0),
                       origin.y + std::lround(target.top * sy / 720.0),
                       origin.x + std::lround(target.right * sx / 720.0),
                       origin.y + std::lround(target.bottom * sy / 720.0));
        oldMode = canvas->SetMapMode(NxCanvasMappingModeText);
    }

    // The early returns all lie above the first change to the canvas, so whatever is set from here
    // on is put back at the end.
    CNxGdi gdi;
    gdi.SelectObject(canvas, this, flags, false);
    const unsigned oldText = canvas->SetTextColor(GetDrawColor(Pen, canvas, flags));
    const int oldStretch = canvas->SetStretchBltMode(inch.cx >= 90 && inch.cx <= 360 ? 3 : 1);

    // The memory canvas counts source rows from the first stored one, now the
    // piece's bottom row: piece row y of height k is source row c - y - k.
    auto row = [c, k](int y) { return c - y - k; };
    const int Wp = target.Width(), Hp = target.Height();
    const int L = int(target.left), T = int(target.top), R = int(target.right), B = int(target.bottom);
    // Corners are copied once at their own size, while the edges below repeat the middle piece
    // along the length left between two corners.
    if (Wp >= k && Hp >= k) {
        gdi.BitBlt(canvas, L, T, k, k, &memory, 0, row(0), false);
        gdi.BitBlt(canvas, R - k, T, k, k, &memory, c - k, row(0), false);
        gdi.BitBlt(canvas, L, B - k, k, k, &memory, 0, row(c - k), false);
        gdi.BitBlt(canvas, R - k, B - k, k, k, &memory, c - k, row(c - k), false);
    }
    if (Wp >= f) {
        gdi.SpreadBitBlt(canvas, L + k, T, Wp - 2 * k, k, &memory, k, row(0), k, k, false);
        gdi.SpreadBitBlt(canvas, L + k, B - k, Wp - 2 * k, k, &memory, k, row(c - k), k, k, false);
    }
    if (Hp >= f) {
        gdi.SpreadBitBlt(canvas, L, T + k, k, Hp - 2 * k, &memory, 0, row(k), k, k, false);
        gdi.SpreadBitBlt(canvas, R - k, T + k, k, Hp - 2 * k, &memory, c - k, row(k), k, k, false);
    }

    // Undone in the reverse order of setting up: the colour and stretch mode were read after gdi
    // selected its objects, so they go back before it lets go of them.
    canvas->SetStretchBltMode(oldStretch);
    canvas->SetTextColor(oldText);
    memory.SelectObject(oldBitmap);
    gdi.UnSelectObject(canvas);
    if (pixels) canvas->SetMapMode(oldMode);
}

void CFrameObj::DrawQekFrame(NxCanvas* canvas, DrawFlag flags) {
    if (!canvas) return;
    const int32_t id = dwQekID[Row(m_nCategory)];
    if (id < 0) return;
    CQEKdata data{static_cast<unsigned>(id)};
    const unsigned colour = GetDrawColor(Pen, canvas, flags);
    // Styles from 32 up take the other pen kind. Among styles within the table limits, just
    // SPECIAL with its 45 reaches that far.
    NxPen pen(m_nStyle < 32 ? 0 : 5, 1, colour);
    NxBrush brush(colour);
    NxPen* oldPen = canvas->SelectObject(&pen);
    NxBrush* oldBrush = canvas->SelectObject(&brush);
    const int oldFill = canvas->SetPolyFillMode(1);
    CRect r = m_rect;
    r.NormalizeRect();
    r.DeflateRect(1, 1);
    // Pictures are counted from 1 and styles from 0. A sample ignores the stretch flag.
    data.DrawFramePolygon(canvas, m_nStyle + 1, r, m_nAngle, m_bStretchCenterOnly && (flags & Sample) == 0);
    canvas->SetPolyFillMode(oldFill);
    canvas->SelectObject(oldBrush);
    canvas->SelectObject(oldPen);
}

void CFrameObj::DrawPart(INxCanvas* canvas, tagRECT& rect, tagFRAMECATEGORY category, int32_t style) {
    if (!canvas) return;
    canvas->InvalidateRect(rect);
    // The temporary frame starts with the panel's values, and the fields are then overwritten
    // directly. Going through SetProperties on a frame without a root would also change the shared
    // panel, and with it the look of new frames.
    auto frame = std::make_unique<CFrameObj>(CRect(rect));
    frame->MoveTo(rect);
    frame->m_nCategory = category;
    frame->m_nStyle = style;
    frame->m_bStretchCenterOnly = true;
    frame->Draw(canvas, DrawFlag(0x4041A));
}

void CFrameObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("draw:frameStyle", node);
        if (!style) return;
        ctx.SetAttributeEnum("category", m_nCategory, style, m_categoryTable);
        ctx.SetAttributeLong("style", m_nStyle, style);
        ctx.SetAttributeBOOL("stretchCenter", m_bStretchCenterOnly, style);
        return;
    }
    xmlNodePtr style = node ? ctx.GetNode("draw:frameStyle", node, 0) : nullptr;
    m_nCategory = ctx.GetAttributeEnum("category", style, m_categoryTable, THIN);
    // The category is read first because it sets the limit for the style; a stored style beyond it
    // becomes the last one of that category.
    m_nStyle = std::clamp(int32_t(ctx.GetAttributeLong("style", style, 0)), 0, GetMaxStyle(m_nCategory) - 1);
    m_bStretchCenterOnly = ctx.GetAttributeBOOL("stretchCenter", style, true);
}

void CFrameObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int16_t(0) << int16_t(m_nCategory) << int16_t(m_nStyle) << int16_t(m_bStretchCenterOnly);
        return;
    }
    m_nCategory = m_nStyle = 0;
    m_bStretchCenterOnly = false;
}

}  // namespace ngxcore
