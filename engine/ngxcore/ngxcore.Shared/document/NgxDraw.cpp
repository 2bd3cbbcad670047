// Drawing the current page: the sheet with its paper, background, frames,
// lanes, cut marks and cut lines, then its objects bottom first; the sheet
// rectangles with the growing length of auto-length labels; samples.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "base/MulDiv.h"
#include "base/StringU16.h"
#include "canvas/NxCanvas.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "gdi/NxRgn.h"
#include "gdi/OSColor.h"
#include "objects/NxGdi.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

constexpr uint32_t kFrameOutline = 0x1, kFramePrintable = 0x2, kFrameCutlines = 0x20, kFrameShading = 0x80;
// Put in place of flags that are all ones. The value holds kMergeIcon (0x8) but neither kPreview
// nor kDirectPrint.
constexpr uint32_t kDefaultObjectFlags = 0x44041A;
constexpr uint32_t kPreview = 0x20000, kDirectPrint = 0x200, kMergeIcon = 0x8;
constexpr uint32_t kPatCopy = 0xF00021;
constexpr int kRgnAnd = 1, kRgnXor = 3, kRgnDiff = 4;

bool AnyByteIs(uint32_t colour, uint32_t byte) {
    return (colour & 0xFF) == byte || ((colour >> 8) & 0xFF) == byte || ((colour >> 16) & 0xFF) == byte;
}

// Saves the canvas state and switches to device pixels; restores on leaving.
class DevicePixels {
public:
    // The state is saved before the mapping changes, so the destructor brings back the mapping
    // mode and origins. Map mode 1 makes one unit one pixel, which means that rectangles used
    // within the scope have to be in device units already.
    explicit DevicePixels(NxCanvas* c, float origin = 0.0f) : c_(c), level_(c->SaveCanvas()) {
        c_->SetMapMode(1);
        c_->SetWindowOrg(0, 0);
        c_->SetViewportOrg(origin, origin);
    }
    ~DevicePixels() { c_->RestoreCanvas(level_); }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

private:
    NxCanvas* c_;
    int level_;
};

// Works on a copy, so the caller keeps the logical rectangle. It has to be called before a
// DevicePixels scope opens: inside one the mapping is pixel to pixel, and a logical rectangle
// would come back unscaled.
CRect ToDevice(NxCanvas* c, const tagRECT& r) {
    tagRECT d = r;
    c->LPtoDP(&d);
    return CRect(d);
}

void FrameRectOf(NxCanvas* c, tagRECT r, NxBrush* brush) {
    c->FrameRect(&r, brush);
}

int I(int64_t v) {
    return static_cast<int>(v);
}

}  // namespace

std::u16string Ngx::CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void Ngx::Draw(INxCanvas* canvas, const tagRECT* update, uint32_t flags) {
    DrawImpl(canvas, update, flags, false);
}

// Holds the engine mutex for the whole drawing; it is not recursive, so nothing called from here
// may lock it again. With an update rectangle, a copy goes to device units for InvalidateRect and
// the logical one selects the objects; without one, the device size is converted back to logical
// units. Printing passes frame 0 and no update rectangle, so it gets the background without
// frames, and no object is skipped by area.
void Ngx::DrawImpl(INxCanvas* target, const tagRECT* update, uint32_t flags, bool printImage) {
    std::lock_guard<std::mutex> lock(mtx);
    NxCanvas* canvas = dynamic_cast<NxCanvas*>(target);
    if (!canvas) return;
    CRect area;
    if (update) {
        tagRECT device = *update;
        canvas->LPtoDP(&device);
        canvas->InvalidateRect(device);
        area = CRect(*update);
    } else {
        tagRECT device{0, 0, canvas->GetDeviceCaps(8), canvas->GetDeviceCaps(10)};
        canvas->InvalidateRect(device);
        canvas->DPtoLP(&device);
        area = CRect(device);
    }
    if (canvas->IsPrinting()) {
        OnPrepareDCPrn(canvas, canvas, printImage);
        DrawFrameBkgr(canvas, nullptr, 0, true);
        DrawObjects(canvas, nullptr, nullptr, flags);
        if (!(flags & kPreview)) m_summInfo.strLastPrinted = CurrentTimeText();
    } else {
        // Must come first: DrawFrameBkgr takes the paper colour from the canvas background colour
        // set here.
        SetDCColor(canvas);
        tagRECT u = area;
        DrawFrameBkgr(canvas, &u, kFrameOutline | kFramePrintable | kFrameCutlines | kFrameShading, true);
        DrawObjects(canvas, nullptr, &u, flags);
    }
    canvas->ValidateRect();
}

// The mono colours come from the sheet, so without a sheet the result is black on white even in
// mono mode.
void Ngx::SetDCColor(NxCanvas* canvas) {
    CLayoutSheet* sheet = GetLayoutSheet();
    const bool mono = sheet && GetMonoMode();
    canvas->SetTextColor(mono ? sheet->GetDrawMonoInkColor() : 0x000000);
    canvas->SetBkColor(mono ? sheet->GetDrawMonoPaperColor() : 0xFFFFFF);
}

// The area must clear each side by a few units, so that a repaint near the edge still redraws the
// frame. With a printable range of 0 to 1000 the left side passes from 3 and the right side up to
// 996.
bool Ngx::IsInsidePrintArea(const tagRECT* area, const CRect& printable) {
    return area && area->left - 2 > printable.left && area->top - 2 > printable.top &&
           area->right + 3 < printable.right && area->bottom + 3 < printable.bottom;
}

// The meaning of the result depends on the case. A fixed-length sheet, or a call without fitting,
// gives true whenever there is a sheet. A fitted auto-length sheet gives true when objects lie
// inside it, but the rectangles are filled in either way. Both outputs may be null.
bool Ngx::GetSheetRect(tagRECT* sheetOut, tagRECT* printableOut, bool fitting) {
    CLayoutSheet* s = GetLayoutSheet();
    if (!s) return false;
    tagRECT sheet{};
    s->GetSheetRect(sheet);
    tagRECT printable = sheet;
    s->GetPrintableRect(printable, sheet);
    if (!fitting || !s->IsAuto()) {
        if (sheetOut) *sheetOut = sheet;
        if (printableOut) *printableOut = printable;
        return true;
    }
    // m_rcSheet is the fitted sheet kept by an earlier call. A change that alters the fitted
    // length has to empty it, otherwise the old length comes back from here; the printable part is
    // derived anew from it each time.
    if (!m_rcSheet.IsRectEmpty()) {
        const tagRECT cached = m_rcSheet;
        tagRECT inner = cached;
        s->GetPrintableRect(inner, cached);
        if (sheetOut) *sheetOut = cached;
        if (printableOut) *printableOut = inner;
        // Whether anything lies inside: the first object that does answers,
        // without the union of a long label's every object.
        const CNxObjList* list = PageObjects();
        if (!list) return false;
        CRect within(0, 0, 0, 0);
        for (CNxObj* obj : *list) {
            if (!obj || !obj->Intersects(inner)) continue;
            CRect r = obj->m_rect;
            r.NormalizeRect();
            CRect u;
            u.UnionRect(&within, &r);
            within = u;
            if (!within.IsRectEmpty()) return true;
        }
        return false;
    }
    const bool portrait = s->IsPortrait();
    const bool isLong = s->IsLongLabel();
    tagRECT min{};
    s->GetMinMaxSheetRect(&min, nullptr);
    if (isLong && s->GetNxPrinter()) {
        const tagSIZE res = s->GetNxPrinter()->GetCurRes();
        const long dots = s->GetNxPrinter()->GetPaperMinLength(static_cast<uint16_t>(s->GetFormat()));
        // Dots become sheet units as dots * 720 / resolution: 600 dots at 300 give 1440. With a
        // resolution of zero there is nothing to divide by, and the minimum stays as the sheet
        // gave it.
        if (res.cy > 0) {
            const int64_t length = MulDiv(int(dots), 720, int(res.cy));
            if (portrait)
                min.bottom = std::max<int64_t>(min.bottom, length);
            else
                min.right = std::max<int64_t>(min.right, length);
        }
    }
    tagRECT printMin = min;
    s->GetPrintableRect(printMin, min);
    CRect within;
    const uint32_t n = GetWithinRect(&within, &printable);
    // These four are references into within and printable, chosen along the direction in which the
    // sheet grows. One calculation thus serves both orientations, and writing pEnd shortens
    // printable itself.
    int64_t& wStart = portrait ? within.top : within.left;
    int64_t& wEnd = portrait ? within.bottom : within.right;
    int64_t& pStart = portrait ? printable.top : printable.left;
    int64_t& pEnd = portrait ? printable.bottom : printable.right;
    const int64_t minEnd = portrait ? printMin.bottom : printMin.right;
    // A long label repeats its leading space after the last object.
    if (isLong) wEnd += std::max<int64_t>(0, wStart - pStart);
    // Example for a long label: printable area 40 to 5000, objects from 100 to 900, minimum end
    // 500. The repeated lead adds 60, giving 960; that is above 500 and below 5000, so pEnd
    // becomes 960. With a trailing margin of 40 the sheet ends at 1000.
    wEnd = std::max(wEnd, minEnd);
    // Taken before pEnd is shortened, and used for an empty label: with a full end of 5000 and a
    // minimum end of 500, pEnd drops to 500 and the empty case lifts it back to at least 720.
    const int64_t cap = std::min<int64_t>(pEnd, 720);
    pEnd = std::min(pEnd, wEnd);
    if (n == 0) pEnd = std::max({pStart + s->GetMarginMin(portrait ? 1 : 0), pEnd, cap});
    if (printableOut) *printableOut = printable;
    if (sheetOut) {
        const int trailing = s->GetMargin(portrait ? 3 : 2);
        if (portrait)
            sheet.bottom = pEnd + trailing;
        else
            sheet.right = pEnd + trailing;
        *sheetOut = sheet;
        // The cache is filled when the sheet rectangle is asked for; a call for the printable part
        // alone leaves it as it was.
        m_rcSheet = CRect(sheet);
    }
    return n != 0;
}

// The counting is left to the page. out is emptied first, so a missing page yields a zero
// rectangle and no stale values.
uint32_t Ngx::GetWithinRect(CRect* out, const tagRECT* area) {
    if (!out) return 0;
    *out = CRect(0, 0, 0, 0);
    CLayoutPage* page = GetCurrentPage();
    if (!page) return 0;
    return page->ObjectsWithin(area, this, m_sizeHandle, *out);
}

// Walks the list object by object. A null area counts each object; the rectangle is normalised on
// a copy, because an object may be stored with swapped sides.
uint32_t Ngx::GetWithinRectWalking(CRect* out, const tagRECT* area) {
    if (!out) return 0;
    *out = CRect(0, 0, 0, 0);
    const CNxObjList* list = PageObjects();
    if (!list) return 0;
    uint32_t n = 0;
    for (CNxObj* obj : *list) {
        if (!obj || (area && !obj->Intersects(*area))) continue;
        CRect r = obj->m_rect;
        r.NormalizeRect();
        CRect u;
        u.UnionRect(out, &r);
        *out = u;
        ++n;
    }
    // Objects may have been counted and still cover nothing, for instance a single flat one; that
    // is reported as none.
    return out->IsRectEmpty() ? 0 : n;
}

uint32_t Ngx::GetWithinRect(tagRECT* rect, const tagRECT* area) {
    CRect within;
    const uint32_t n = GetWithinRect(&within, area);
    if (n && rect) *rect = within;
    return n;
}

CRect Ngx::GetObjectsRect(CNxObjList* list) {
    if (!list) return CRect(0, 0, 1, 1);
    CRect out(0, 0, 0, 0);
    for (CNxObj* obj : *list) {
        if (!obj) continue;
        CRect r = obj->m_rect;
        r.NormalizeRect();
        CRect u;
        u.UnionRect(&out, &r);
        out = u;
    }
    return out;
}

void Ngx::DrawCutline(NxCanvas* canvas, const CRect& segment, bool, bool, bool) {
    canvas->MoveTo(I(segment.left), I(segment.top));
    canvas->LineTo(I(segment.right), I(segment.bottom));
}

// Draws two ticks on each cut edge, from the sheet's border inwards, reaching m past the left or
// top cut edge they cross, and likewise on the far sides. With sheet (0, 0, 500, 300) and cut (20,
// 10, 480, 290), m is max(20, 10) = 20; horizontal ticks are 40 long and vertical ones 30. They
// are painted with the brush the caller has selected.
void Ngx::DrawSheetCutline(NxCanvas* canvas, const CRect& c, const CRect& s) {
    const int m = std::max(I(c.left - s.left), I(c.top - s.top));
    const int h1 = I(c.left - s.left) + m, e = I(s.right - c.right) + m;
    const int v1 = I(c.top - s.top) + m, g = I(s.bottom - c.bottom) + m;
    for (int64_t y : {c.top, c.bottom}) {
        canvas->PatBlt(I(s.left), I(y), h1, 1, kPatCopy);
        canvas->PatBlt(I(s.right) - e, I(y), e, 1, kPatCopy);
    }
    for (int64_t x : {c.left, c.right}) {
        canvas->PatBlt(I(x), I(s.top), 1, v1, kPatCopy);
        canvas->PatBlt(I(x), I(s.bottom) - g, 1, g, kPatCopy);
    }
}

// Four times the narrowest margin, held between 0 and most. Margins of 30, 30, 40 and 25 give 100,
// which a limit of 50 cuts to 50. An inner rectangle that sticks out gives a negative margin and
// therefore square corners.
int32_t Ngx::CornerRadius(const CRect& outer, const CRect& inner, int32_t most) {
    const int64_t m = std::min({inner.left - outer.left, inner.top - outer.top, outer.right - inner.right,
                                outer.bottom - inner.bottom});
    return static_cast<int32_t>(std::clamp<int64_t>(4 * m, 0, most));
}

// Rectangles are worked out in logical units first. Then come the paper fill, the page background,
// shading, printable frame, split and cut marks, outline and cut lines, each layer over the one
// before. Frame 0 leaves out the fill and ends after the background. Each way out past the page
// check restores antialiasing, and the last one the text and background colours too.
void Ngx::DrawFrameBkgr(NxCanvas* canvas, const tagRECT* update, uint32_t frame, bool fitting) {
    CLayoutSheet* s = GetLayoutSheet();
    CLayoutPage* page = GetCurrentPage();
    if (!s || !page) return;
    tagRECT sheetT{}, printT{};
    GetSheetRect(&sheetT, &printT, fitting);
    const CRect sheet(sheetT), printable(printT);
    tagRECT bkgrT = sheetT;
    s->GetBkgrRect(&bkgrT, &sheetT);
    const CRect bkgr(bkgrT);
    const uint32_t format = s->GetFormatFlag(s->GetFormat());
    const bool portrait = s->IsPortrait();
    const bool circle = s->IsCirclePrintArea();
    const bool twin = (format & 0x20000) != 0;
    const bool rounded = (format & 0x18) && !twin && sheet.Width() <= 32767 && sheet.Height() < 32768;
    const uint32_t paper = canvas->GetBkColor();
    // A paper such as 0xFF8000 contains the byte 0x80, so the frame lines switch from 0x808080 to
    // 0xC0C0C0 to stay visible; shadeGrey avoids 0xC0 in the same way.
    const uint32_t frameGrey = AnyByteIs(paper, 0x80) ? 0xC0C0C0 : 0x808080;
    const uint32_t shadeGrey = AnyByteIs(paper, 0xC0) ? 0x808080 : 0xC0C0C0;

    // The two labels of a twin sheet, and their printable parts 84 units apart.
    CRect half1 = sheet, half2, print1 = printable, print2;
    if (portrait) {
        half1.right -= sheet.Width() / 2;
        half2 = half1;
        half2.OffsetRect(half1.right - half2.left, 0);
        print1.right -= 42 + printable.Width() / 2;
        print2 = print1;
        print2.OffsetRect(print1.right + 42 - print2.left, 0);
    } else {
        half1.bottom -= sheet.Height() / 2;
        half2 = half1;
        half2.OffsetRect(0, half1.bottom - half2.top);
        print1.bottom -= 42 + printable.Height() / 2;
        print2 = print1;
        print2.OffsetRect(0, print1.bottom + 42 - print2.top);
    }
    const CRect dSheet = ToDevice(canvas, sheet), dHalf1 = ToDevice(canvas, half1),
                dHalf2 = ToDevice(canvas, half2);
    // Straight lines are drawn without antialiasing so that they stay one pixel wide. halfPixel
    // holds for an even whole part of the scale, such as 2, and shifts the curved shapes by half a
    // pixel.
    const bool wasAA = canvas->SetAllowsAntialiasing(false);
    const bool halfPixel = wasAA && (static_cast<int>(canvas->GetScale()) % 2 == 0);
    const float pixelOrigin = halfPixel ? 0.5f : 0.0f;

    int32_t radius = twin ? CornerRadius(half1, print1, 50) : rounded ? CornerRadius(sheet, printable, 200) : 0;
    tagSIZE corner{radius, radius};
    canvas->LPtoDP(&corner);
    const tagPOINT cornerPt{corner.cx, corner.cy};

    if (frame != 0) {
        if (!twin && !circle && !rounded) {
            DevicePixels device(canvas);
            canvas->FillSolidRect(dSheet, paper);
        } else {
            NxBrush brush;
            if (brush.CreateSolidBrush(paper)) {
                // Stock pen 8 is the null pen: the shape is filled without a border, which the
                // outline step draws later.
                NxPen* oldPen = canvas->SelectStockObjectPen(8);
                NxBrush* oldBrush = canvas->SelectObject(&brush);
                {
                    DevicePixels device(canvas, pixelOrigin);
                    tagRECT r = dSheet, r1 = dHalf1, r2 = dHalf2;
                    if (circle) {
                        canvas->Ellipse(&r);
                    } else if (twin) {
                        canvas->RoundRect(&r1, cornerPt);
                        canvas->RoundRect(&r2, cornerPt);
                    } else {
                        canvas->RoundRect(&r, cornerPt);
                    }
                }
                if (oldBrush) canvas->SelectObject(oldBrush);
                if (oldPen) canvas->SelectObject(oldPen);
            }
        }
    }

    std::vector<uint32_t> cuts;
    int count = 0;
    CRect dMargin;
    tagRECT marginT = sheetT;
    s->GetMarginRect(&marginT, &sheetT);
    if (frame & kFrameCutlines) {
        count = page->m_cutline.GetDeviceArray(cuts, canvas, portrait);
        if (count > 0) dMargin = ToDevice(canvas, marginT);
    }
    const CRect dPrintable = ToDevice(canvas, printable);

    // Background.
    CBkgrObj& bk = page->m_bkgr;
    bk.MoveTo(bkgr);
    bk.SetPrintRect(&printT);
    const uint32_t mono = GetMonoMode() ? uint32_t(INxObj::Mono) : 0u;
    const uint32_t showColour = GetShowMode() == 2 ? uint32_t(INxObj::PrintColorShowMode) : 0u;
    if (count > 0 && canvas->IsPrinting()) {
        bk.SetSeamlessEnable(false);
        const int level = canvas->SaveCanvas();
        page->m_cutline.SetClipRgn(canvas);
        bk.Draw(canvas, mono);
        canvas->RestoreCanvas(level);
    } else if (circle) {
        bk.SetSeamlessEnable(false);
        const CRect dm = ToDevice(canvas, marginT);
        NxRgn ellipse, rect;
        ellipse.CreateEllipticRgn(I(dm.left), I(dm.top), I(dm.right), I(dm.bottom));
        rect.CreateRectRgnIndirect(&dPrintable);
        // The background of a round label may cover the margin ellipse as far as it lies within
        // the printable rectangle. The regions are in device units, while the drawing that follows
        // stays in logical ones.
        ellipse.CombineRgn(&ellipse, &rect, kRgnAnd);
        const int level = canvas->SaveCanvas();
        canvas->SelectClipRgn(&ellipse, kRgnAnd);
        bk.Draw(canvas, mono);
        canvas->RestoreCanvas(level);
    } else if (twin) {
        bk.SetSeamlessEnable(true);
        CRect gap = portrait ? CRect(print1.right, print1.top, print2.left, print2.bottom)
                             : CRect(print1.left, print1.bottom, print2.right, print2.top);
        const CRect dGap = ToDevice(canvas, gap);
        NxRgn region, hole;
        region.CreateRectRgnIndirect(&dPrintable);
        hole.CreateRectRgnIndirect(&dGap);
        // Cutting the gap out of the clip keeps the background off the strip between the two
        // labels, though it is drawn once across both.
        region.CombineRgn(&region, &hole, kRgnDiff);
        const int level = canvas->SaveCanvas();
        canvas->SelectClipRgn(&region);
        bk.Draw(canvas, mono | showColour);
        canvas->RestoreCanvas(level);
    } else {
        bk.SetSeamlessEnable(true);
        bk.Draw(canvas, mono | showColour);
    }

    if (frame == 0) {
        canvas->SetAllowsAntialiasing(wasAA);
        return;
    }
    // A repaint well inside the printable area touches no frame, so it can stop here. Cut lines,
    // splits and the round shape are excepted because their lines run through the interior.
    if (update && !((frame & kFrameCutlines) && count > 0) && s->m_nSplit < 2 && !circle) {
        const bool inside = twin ? (IsInsidePrintArea(update, print1) || IsInsidePrintArea(update, print2))
                                 : IsInsidePrintArea(update, printable);
        if (inside) {
            canvas->SetAllowsAntialiasing(wasAA);
            return;
        }
    }

    const uint32_t oldText = canvas->SetTextColor(frameGrey);
    NxBrush* halftone = canvas->GetHalftoneBrush();
    const CRect dPrint1 = ToDevice(canvas, print1), dPrint2 = ToDevice(canvas, print2);
    const CRect dBkgr = ToDevice(canvas, bkgr);
    tagRECT clipT = sheetT;
    s->GetClipRect(&clipT, &sheetT);
    const CRect dClip = ToDevice(canvas, clipT);
    tagRECT cutT = sheetT;
    const bool hasCut = s->GetCutRect(&cutT, &sheetT);
    const CRect dCut = ToDevice(canvas, cutT);
    const CRect dMarginAll = ToDevice(canvas, marginT);
    {
        DevicePixels device(canvas);
        if (halftone) {
            halftone->UnrealizeObject();
            // Ties the pattern to the sheet: the origin follows the sheet's corner modulo 8, so a
            // strip repainted after scrolling joins the pattern already there. The mask also works
            // left of zero, where -3 gives 5.
            canvas->SetBrushOrg(I(dSheet.left & 7), I(dSheet.top & 7));
        }
        if (frame & kFrameShading) {
            NxBrush shade;
            if (shade.CreateSolidBrush(shadeGrey)) {
                NxPen* oldPen = canvas->SelectStockObjectPen(8);
                NxBrush* oldBrush = canvas->SelectObject(&shade);
                if (circle) {
                    const int level = canvas->SaveCanvas();
                    NxRgn outer, inner, rect;
                    outer.CreateEllipticRgnIndirect(&dSheet);
                    inner.CreateEllipticRgnIndirect(&dMarginAll);
                    rect.CreateRectRgnIndirect(&dPrintable);
                    inner.CombineRgn(&inner, &rect, kRgnAnd);
                    canvas->SelectClipRgn(&outer, kRgnAnd);
                    canvas->SelectClipRgn(&inner, kRgnXor);
                    canvas->FillRect(&dSheet, &shade);
                    canvas->RestoreCanvas(level);
                }
                tagRECT c = dClip;
                if (format & 0x400)
                    canvas->Ellipse(&c);
                else if (format & 0x800)
                    canvas->FillRect(&c, &shade);
                if (oldBrush) canvas->SelectObject(oldBrush);
                if (oldPen) canvas->SelectObject(oldPen);
            }
        }
        if (frame & kFramePrintable) {
            if (!circle && !twin) {
                // With cut lines present the frame is left to framePiece, which draws one for each
                // label.
                if (count < 1 && halftone) FrameRectOf(canvas, dPrintable, halftone);
            } else if (twin) {
                if (halftone) {
                    FrameRectOf(canvas, dPrint1, halftone);
                    FrameRectOf(canvas, dPrint2, halftone);
                }
            } else {
                NxPen pen;
                if (pen.CreatePen(0, 1, shadeGrey)) {
                    NxPen* oldPen = canvas->SelectObject(&pen);
                    NxBrush* oldBrush = canvas->SelectStockObjectBrush(5);
                    const int level = canvas->SaveCanvas();
                    NxRgn rect, ellipse;
                    rect.CreateRectRgnIndirect(&dPrintable);
                    ellipse.CreateEllipticRgnIndirect(&dMarginAll);
                    rect.CombineRgn(&rect, &ellipse, kRgnAnd);
                    // Both outlines are drawn whole but clipped to the overlap of the two shapes,
                    // so what shows is the boundary of that overlap. Stock brush 5 is the null
                    // brush and keeps the inside unfilled.
                    canvas->SelectClipRgn(&rect, kRgnAnd);
                    canvas->Rectangle(dPrintable);
                    tagRECT e = dMarginAll;
                    canvas->Ellipse(&e);
                    canvas->RestoreCanvas(level);
                    if (oldBrush) canvas->SelectObject(oldBrush);
                    if (oldPen) canvas->SelectObject(oldPen);
                }
            }
            NxBrush* oldBrush = halftone ? canvas->SelectObject(halftone) : nullptr;
            // Each position is computed from the full width or height, so rounding does not add
            // up: 900 pixels in 3 parts give lines at 300 and 600.
            for (int i = 1; i < s->m_nSplit; ++i) {
                if (portrait)
                    canvas->PatBlt(MulDiv(I(dBkgr.Width()), i, s->m_nSplit) + I(dBkgr.left), I(dSheet.top), 1,
                                   I(dSheet.Height()), kPatCopy);
                else
                    canvas->PatBlt(I(dSheet.left), MulDiv(I(dBkgr.Height()), i, s->m_nSplit) + I(dBkgr.top),
                                   I(dSheet.Width()), 1, kPatCopy);
            }
            if (hasCut) DrawSheetCutline(canvas, dCut, dSheet);
            if (oldBrush) canvas->SelectObject(oldBrush);
        }
        if (frame & kFrameOutline) {
            uint32_t outline = OSColor::GetSysColor(21);
            if (outline == paper) outline = OSColor::GetSysColor(12);
            NxBrush brush;
            if (!twin && !circle && !rounded) {
                if (brush.CreateSolidBrush(outline)) FrameRectOf(canvas, dSheet, &brush);
            } else {
                canvas->SetAllowsAntialiasing(wasAA);
                // Same shift as for the fill, otherwise the outline would sit half a pixel off the
                // paper's edge. It is undone below, since the cut lines need whole pixels and no
                // antialiasing.
                if (halfPixel) canvas->SetViewportOrg(0.5f, 0.5f);
                NxPen pen;
                if (pen.CreatePen(0, 1, outline)) {
                    NxPen* oldPen = canvas->SelectObject(&pen);
                    NxBrush* oldBrush = canvas->SelectStockObjectBrush(5);
                    tagRECT r = dSheet, r1 = dHalf1, r2 = dHalf2;
                    if (circle) {
                        canvas->Ellipse(&r);
                    } else if (rounded) {
                        canvas->RoundRect(&r, cornerPt);
                    } else {
                        canvas->RoundRect(&r1, cornerPt);
                        canvas->RoundRect(&r2, cornerPt);
                    }
                    if (oldBrush) canvas->SelectObject(oldBrush);
                    if (oldPen) canvas->SelectObject(oldPen);
                }
                if (halfPixel) canvas->SetViewportOrg(0.0f, 0.0f);
                canvas->SetAllowsAntialiasing(false);
            }
        }
        if ((frame & kFrameCutlines) && count > 0) {
            NxPen pen;
            if (pen.CreatePen(0, 1, frameGrey)) {
                NxPen* oldPen = canvas->SelectObject(&pen);
                int64_t start = portrait ? dPrintable.top : dPrintable.left;
                const int64_t sheetEnd = portrait ? dSheet.bottom : dSheet.right;
                const int64_t marginEnd = portrait ? dMargin.bottom : dMargin.right;
                const int64_t sheetStart = portrait ? dSheet.top : dSheet.left;
                const int64_t marginStart = portrait ? dMargin.top : dMargin.left;
                // Frames one label between two cuts. Example in device pixels: sheet 0 to 1000,
                // margin and printable area 10 to 990, cuts at 300 and 600. The pieces run 10 to
                // 290, 310 to 590 and 610 to 990, so each label keeps the sheet's own margins at
                // its cuts.
                auto framePiece = [&](int64_t from, int64_t to) {
                    if (!(frame & kFramePrintable) || !halftone) return;
                    CRect piece = dPrintable;
                    if (portrait) {
                        piece.top = from;
                        piece.bottom = to;
                    } else {
                        piece.left = from;
                        piece.right = to;
                    }
                    FrameRectOf(canvas, piece, halftone);
                };
                for (int i = 0; i < count && i < int(cuts.size()); ++i) {
                    const int64_t p = cuts[size_t(i)];
                    const CRect seg = portrait ? CRect(dSheet.left, p, dSheet.right, p)
                                               : CRect(p, dSheet.top, p, dSheet.bottom);
                    DrawCutline(canvas, seg, false, false, false);
                    framePiece(start, p - (sheetEnd - marginEnd));
                    start = p + (marginStart - sheetStart);
                }
                framePiece(start, portrait ? dPrintable.bottom : dPrintable.right);
                if (oldPen) canvas->SelectObject(oldPen);
            }
        }
    }
    canvas->SetAllowsAntialiasing(wasAA);
    canvas->SetTextColor(oldText);
    canvas->SetBkColor(paper);
}

void Ngx::DrawObjects(NxCanvas* canvas, const CNxObjList* list, const tagRECT* update, uint32_t flags) {
    // The caller's own flags decide whether this is a preview: all ones
    // holds the preview bit, the default object flags that replace it do not.
    const bool preview = (flags & kPreview) != 0;
    if (flags == 0xFFFFFFFF) flags = kDefaultObjectFlags;
    CLayoutSheet* s = GetLayoutSheet();
    if (!list) list = PageObjects();
    if (!s || !list) return;
    const uint32_t ability = s->GetPrinterAbility();
    if (canvas->IsPrinting()) {
        tagRECT sheetT{}, printT{};
        GetSheetRect(&sheetT, &printT, true);
        CRect printable(printT);
        const int grow = (flags & kDirectPrint) ? 2 : 1;
        printable.left -= 1;
        printable.top -= 1;
        printable.right += grow;
        printable.bottom += grow;
        const uint32_t format = s->GetFormatFlag(s->GetFormat());
        if ((format & 0x200) || (ability & 0x1000)) {
            tagRECT marginT = sheetT;
            s->GetMarginRect(&marginT, &sheetT);
            CRect dm = ToDevice(canvas, marginT), dp = ToDevice(canvas, printable);
            // Regions leave out their right and bottom edges, so one pixel is added to keep the
            // last column and row.
            dm.right += 1;
            dm.bottom += 1;
            dp.right += 1;
            dp.bottom += 1;
            NxRgn ellipse, rect;
            ellipse.CreateEllipticRgnIndirect(&dm);
            rect.CreateRectRgnIndirect(&dp);
            ellipse.CombineRgn(&ellipse, &rect, kRgnAnd);
            canvas->SelectClipRgn(&ellipse, kRgnAnd);
        } else {
            canvas->IntersectClipRect(&printable);
        }
        // Takes the label's inner hole out of the clip so that objects do not print there; bit
        // 0x1000 switches this off.
        if ((format & 0xC00) && !(format & 0x1000)) {
            tagRECT clipT = sheetT;
            s->GetClipRect(&clipT, &sheetT);
            const CRect dc = ToDevice(canvas, clipT);
            NxRgn hole;
            if (format & 0x400)
                hole.CreateEllipticRgnIndirect(&dc);
            else
                hole.CreateRectRgnIndirect(&dc);
            canvas->SelectClipRgn(&hole, kRgnDiff);
        }
        // The two axes decide the extra flags: 300 by 300 adds 0x30, 360 by 180 adds 0x100030
        // because 180 is below 226, and 600 by 300 adds 0x830.
        const tagSIZE res = s->GetPrinterResolution();
        if (res.cx == res.cy)
            flags |= 0x30;
        else if (res.cx < 226 || res.cy < 226)
            flags |= 0x100030;
        else
            flags |= 0x830;
        if (!preview) m_summInfo.strLastPrinted = CurrentTimeText();
    } else {
        canvas->DrawCaret();
    }
    // Tested after the defaults are in place; they contain this bit, so 0x44041A becomes 0x6C041A
    // here.
    if (flags & kMergeIcon) flags |= 0x280000;
    if (GetMonoMode()) flags |= INxObj::Mono;
    if (GetShowMode() == 2) flags |= INxObj::PrintColorShowMode;
    if (ability & 0x400) flags |= INxObj::ThickLine;
    // List order is painting order, so a later object covers an earlier one. Without an update
    // rectangle no object is skipped by position.
    for (CNxObj* obj : *list) {
        if (!obj || (update && !obj->Intersects(*update))) continue;
        obj->Draw(canvas, INxObj::DrawFlag(flags));
    }
}

// Draws a clone, so the object itself keeps its place and angle. The move follows the rotation, so
// rect has the last word on where the clone lies. The flags are fixed and bypass DrawObjects, so
// mono and show mode add nothing here, and the clone is disposed of with Remove.
void Ngx::DrawSample(INxCanvas* target, INxObj* obj, tagRECT* rect) {
    NxCanvas* canvas = dynamic_cast<NxCanvas*>(target);
    if (!canvas || !obj || !rect) return;
    canvas->FillSolidRect(CRect(*rect), canvas->GetBkColor());
    INxObj* clone = obj->Clone();
    if (!clone) return;
    clone->Rotate(0);
    clone->MoveTo(*rect);
    clone->Draw(canvas, INxObj::DrawFlag(0x4041A));
    clone->Remove();
}

void Ngx::DrawTexture(INxCanvas* target, tagRECT& rect, int32_t index, bool flag) {
    target->InvalidateRect(rect);
    if (NxCanvas* canvas = dynamic_cast<NxCanvas*>(target)) CNxGdi::DrawTexture(canvas, rect, index, nullptr, flag);
}

void Ngx::DrawPattern(INxCanvas* target, tagRECT& rect, int32_t index, bool flag) {
    target->InvalidateRect(rect);
    if (NxCanvas* canvas = dynamic_cast<NxCanvas*>(target)) CNxGdi::DrawPattern(canvas, rect, index, nullptr, flag);
}

}  // namespace ngxcore
