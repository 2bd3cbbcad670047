// Painting a table: cell objects and grid lines drawn as device-pixel bands,
// each boundary once, never inside a merged cell.
#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "objects/NxGdi.h"
#include "table/TableObj.h"

namespace ngxcore {

namespace {

// The one-pixel lines that make up a band, each given as the row (or
// column) it lies on and its first and end pixel as they are drawn.
template <class Emit>
void HorizontalBand(CPoint from, CPoint to, CSize width, bool late, Emit emit) {
    const int x0 = int(from.x) - int(width.cx - 1) / 2, x1 = int(to.x) + int(width.cx) / 2;
    const int y0 = int(from.y) - (late ? int(width.cy) / 2 : int(width.cy - 1) / 2);
    for (int k = 0; k < width.cy; ++k) emit(y0 + k, x0, x1 + 1);
}

template <class Emit>
void VerticalBand(CPoint from, CPoint to, CSize width, bool late, Emit emit) {
    const int y0 = int(from.y) - int(width.cy - 1) / 2, y1 = int(to.y) + int(width.cy) / 2;
    const int x0 = int(from.x) - (late ? int(width.cx) / 2 : int(width.cx - 1) / 2);
    for (int k = 0; k < width.cx; ++k) emit(x0 + k, y0, y1 + 1);
}

}  // namespace

void CTableObj::LineToH(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late) {
    const bool antialias = canvas->SetAllowsAntialiasing(false);
    HorizontalBand(from, to, width, late, [canvas](int y, int a, int b) {
        canvas->MoveTo(a, y);
        canvas->LineTo(b, y);
    });
    canvas->SetAllowsAntialiasing(antialias);
}

void CTableObj::LineToV(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late) {
    const bool antialias = canvas->SetAllowsAntialiasing(false);
    VerticalBand(from, to, width, late, [canvas](int x, int a, int b) {
        canvas->MoveTo(x, a);
        canvas->LineTo(x, b);
    });
    canvas->SetAllowsAntialiasing(antialias);
}

namespace {

// A cell's rectangle in device pixels, inclusive of its last row and column.
CRect DeviceCell(NxCanvas* canvas, CRect cell) {
    cell.right -= 1;
    cell.bottom -= 1;
    canvas->LPtoDP(&cell);
    cell.NormalizeRect();
    return cell;
}

}  // namespace

// The pixel mapping, the one-pixel pen and the band width every cell's lines
// are drawn with, set up once for any number of cells. A solid pen (inside-frame
// is solid on a line) that simply covers paints the same pixels with a stroke
// of all the one-pixel rows and one of all the columns as with a stroke for each
// line. The lines of neighbouring cells' bands that meet or overlap on one row
// or column are joined into one, so neither stroke holds lines that overlap:
// Cairo need not work out the crossings of thousands of short pieces.
class CTableObj::BandPainter {
public:
    BandPainter(NxCanvas* canvas, const tagLOGPEN& pen)
        : canvas_(canvas),
          oldMap_(canvas->GetMapMode()),
          oldWindowExt_(canvas->GetWindowExt()),
          oldViewportExt_(canvas->GetViewportExt()),
          oldWindow_(canvas->GetWindowOrg()),
          oldViewport_(canvas->GetViewportOrg()),
          scale_(canvas->GetScale()),
          line_(int(pen.lopnStyle), 1, pen.lopnColor) {
        if (scale_ <= 1.0f) {
            tagSIZE w{pen.lopnWidth.x, pen.lopnWidth.x};
            canvas->LPtoDP(&w);
            width_ = CSize(std::max<long>(std::labs(w.cx), 1), std::max<long>(std::labs(w.cy), 1));
            canvas->SetMapMode(1);
        } else {
            // A zoomed screen draws in its own pixels: bands and corners are
            // scaled up here and the mapping divides by the scale again.
            auto band = [&](int64_t viewport, int64_t window) {
                if (window == 0) return long(1);
                const double v = double(pen.lopnWidth.x) * double(viewport) * scale_ / double(window);
                return std::max<long>(std::lround(std::fabs(v)), 1);
            };
            width_ =
                CSize(band(oldViewportExt_.cx, oldWindowExt_.cx), band(oldViewportExt_.cy, oldWindowExt_.cy));
            canvas->SetWindowExt(CSize(720, 720));
            const int viewport = int(720.0f / scale_);
            canvas->SetViewportExt(CSize(viewport, viewport));
            canvas->SetMapMode(8);
        }
        canvas->SetWindowOrg(0.0f, 0.0f);
        canvas->SetViewportOrg(0.0f, 0.0f);
        oldPen_ = canvas->SelectObject(&line_);
        oldBk_ = canvas->SetBkMode(1);
        oneStroke_ = (pen.lopnStyle == 0 || pen.lopnStyle == 6) && canvas->GetROP2() == 13;
        antialias_ = canvas->SetAllowsAntialiasing(false);
    }
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    ~BandPainter() {
        if (oneStroke_) {
            canvas_->BeginPath();
            Join(rows_, [this](int y, int a, int b) {
                canvas_->MoveTo(a, y);
                canvas_->LineTo(b, y);
            });
            canvas_->EndPath();
            canvas_->StrokePath();
            canvas_->BeginPath();
            Join(columns_, [this](int x, int a, int b) {
                canvas_->MoveTo(x, a);
                canvas_->LineTo(x, b);
            });
            canvas_->EndPath();
            canvas_->StrokePath();
        }
        canvas_->SetAllowsAntialiasing(antialias_);
        canvas_->SetBkMode(oldBk_);
        canvas_->SelectObject(oldPen_);
        canvas_->SetViewportOrg(oldViewport_.x, oldViewport_.y);
        canvas_->SetWindowOrg(oldWindow_.x, oldWindow_.y);
        canvas_->SetMapMode(oldMap_);
        if (scale_ > 1.0f) {
            canvas_->SetWindowExt(oldWindowExt_);
            canvas_->SetViewportExt(oldViewportExt_);
        }
    }

    // The boundaries a cell owns, its device rectangle taken before the
    // painter changed the mapping.
    void Cell(const CTableObj& table, CRect cell, CPoint lastAddress) {
        if (scale_ > 1.0f)
            cell = CRect(int(float(cell.left) * scale_), int(float(cell.top) * scale_),
                         int(float(cell.right) * scale_), int(float(cell.bottom) * scale_));
        const bool lastColumn = lastAddress.x >= table.m_TableSize.cx,
                   lastRow = lastAddress.y >= table.m_TableSize.cy;
        const CPoint tl(int(cell.left), int(cell.top)), tr(int(cell.right), int(cell.top));
        const CPoint bl(int(cell.left), int(cell.bottom)), br(int(cell.right), int(cell.bottom));
        // Which device edges a cell owns, by angle: top, bottom, left, right, and whether each band lies
        // late.
        bool top = true, bottom = lastRow, left = true, right = lastColumn;
        bool lateTop = false, lateBottom = true, lateLeft = false, lateRight = true;
        switch (table.NormalAngle()) {
            case 90:
                top = true, bottom = lastColumn, left = lastRow, right = true;
                lateBottom = true, lateRight = false;
                break;
            case 180:
                top = lastRow, bottom = true, left = lastColumn, right = true;
                lateBottom = false, lateRight = false;
                break;
            case 270:
                top = lastColumn, bottom = true, left = true, right = lastRow;
                lateBottom = false, lateRight = true;
                break;
            default:
                break;
        }
        if (top) Band(true, tl, tr, lateTop);
        if (bottom) Band(true, bl, br, lateBottom);
        if (left) Band(false, tl, bl, lateLeft);
        if (right) Band(false, tr, br, lateRight);
    }

private:
    // A band across (along a row) or down; kept for the one stroke, or drawn.
    void Band(bool across, CPoint from, CPoint to, bool late) {
        if (!oneStroke_) {
            (across ? LineToH : LineToV)(canvas_, from, to, width_, late);
            return;
        }
        std::vector<PixelLine>& kept = across ? rows_ : columns_;
        auto keep = [&kept](int at, int a, int b) { kept.push_back({at, a, b}); };
        if (across)
            HorizontalBand(from, to, width_, late, keep);
        else
            VerticalBand(from, to, width_, late, keep);
    }

    struct PixelLine {
        int at, first, end;
        bool operator<(const PixelLine& o) const { return at != o.at ? at < o.at : first < o.first; }
    };

    // Lines on one row or column that meet or overlap become one.
    template <class Emit>
    static void Join(std::vector<PixelLine>& lines, Emit emit) {
        std::sort(lines.begin(), lines.end());
        for (size_t i = 0; i < lines.size();) {
            PixelLine joined = lines[i++];
            while (i < lines.size() && lines[i].at == joined.at && lines[i].first <= joined.end)
                joined.end = std::max(joined.end, lines[i++].end);
            emit(joined.at, joined.first, joined.end);
        }
    }

    NxCanvas* canvas_;
    const int oldMap_;
    const CSize oldWindowExt_, oldViewportExt_;
    const tagPOINTF oldWindow_, oldViewport_;
    const float scale_;
    NxPen line_;
    NxPen* oldPen_ = nullptr;
    int oldBk_ = 0;
    CSize width_;
    bool oneStroke_ = false;
    bool antialias_ = false;
    std::vector<PixelLine> rows_, columns_;
};

void CTableObj::DrawDevRect(NxCanvas* canvas, CRect cell, const tagLOGPEN& pen, CPoint lastAddress) {
    const CRect device = DeviceCell(canvas, cell);
    BandPainter bands(canvas, pen);
    bands.Cell(*this, device, lastAddress);
}

void CTableObj::DrawCellRect(NxCanvas* canvas, CRect cell, const tagLOGPEN& pen, CPoint lastAddress) {
    if (pen.lopnStyle != 5) DrawDevRect(canvas, cell, pen, lastAddress);
}

void CTableObj::DrawTexture(NxCanvas* canvas, const CRect& rect, DrawFlag flags, bool texture,
                            CNxBrush* brush, CNxColor* backColor) {
    if (!canvas) return;
    CRect r = rect;
    AdjustRect(canvas, r);
    CRect device = r;
    device.NormalizeRect();
    canvas->LPtoDP(&device);
    device.NormalizeRect();
    NxRgn region;
    if (!region.CreateRectRgn(int(device.left), int(device.top), int(device.right), int(device.bottom)))
        return;
    const CNxBrush& fill = brush ? *brush : m_brush;
    const bool mono = (flags & Mono) != 0;
    uint32_t oldBk = 0, oldText = 0;
    if (!mono) {
        oldBk = canvas->SetBkColor(uint32_t(backColor ? *backColor : m_bkColor));
        oldText = canvas->SetTextColor(uint32_t(fill));
    }
    if (texture)
        CNxGdi::DrawTexture(canvas, r, int32_t(fill.m_nHatch), &region, mono);
    else
        CNxGdi::DrawPattern(canvas, r, int32_t(fill.m_nHatch), &region, mono);
    if (!mono) {
        canvas->SetTextColor(oldText);
        canvas->SetBkColor(oldBk);
    }
}

void CTableObj::UseGuidePen(NxCanvas* canvas, DrawFlag flags, tagLOGPEN& pen) {
    if (pen.lopnStyle != 5 || canvas->IsPrinting() || (flags & Print) || (flags & PAFImage)) return;
    // A table without lines still shows where its cells are, on screen only.
    const uint32_t bk = canvas->GetBkColor();
    const bool grey = (bk & 0xFF) == 0xC0 || ((bk >> 8) & 0xFF) == 0xC0 || ((bk >> 16) & 0xFF) == 0xC0;
    pen.lopnStyle = 0;
    pen.lopnColor = grey ? 0x808080 : 0xC0C0C0;
}

bool CTableObj::BeginGridDraw(NxCanvas* canvas, DrawFlag flags, CNxGdi& gdi, tagLOGPEN& pen) {
    if (!canvas || !m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy))
        return false;
    if (!(flags & Print) && QueryObject(23, 0, 0) != 0) DrawBorder(canvas, m_rect, true, 2);
    gdi.SelectObject(canvas, this, flags, true);
    pen = GetLogPen();
    if (NxPen* selected = canvas->GetCurrentPen()) selected->GetLogPen(&pen);
    // A pen without ink reports no width; the guide drawn in its place keeps the table's.
    if (pen.lopnStyle == 5) pen.lopnWidth = GetLogPen().lopnWidth;
    UseGuidePen(canvas, flags, pen);
    return true;
}

void CTableObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    CNxGdi gdi;
    tagLOGPEN pen{};
    if (BeginGridDraw(canvas, flags, gdi, pen)) {
        for (const auto& cell : m_CellList) {
            const CRect outside = GetCellPosition(*cell, Outside, nullptr);
            const uint32_t style = cell->m_Brush.m_nStyle;
            if (style == 3 || style == 5 || style == 6)
                DrawTexture(canvas, outside, flags, style != 3, &cell->m_Brush, &cell->m_BackColor);
            else if (IsTextureUsed() || IsPatternUsed())
                DrawTexture(canvas, outside, flags, IsTextureUsed(), nullptr, nullptr);
        }
        if (pen.lopnWidth.x > 0 && pen.lopnStyle != 5) {
            // All cells' bands in one pass: the mapping, the pen and the
            // stroke are set up once rather than once a cell.
            std::vector<CRect> cells;
            cells.reserve(m_CellList.size());
            for (const auto& cell : m_CellList)
                cells.push_back(DeviceCell(canvas, GetCellPosition(*cell, Outside, nullptr)));
            BandPainter bands(canvas, pen);
            size_t i = 0;
            for (const auto& cell : m_CellList)
                bands.Cell(*this, cells[i++],
                           CPoint(int(cell->m_Address.x + cell->m_Span.cx - 1),
                                  int(cell->m_Address.y + cell->m_Span.cy - 1)));
        }
        gdi.UnSelectObject(canvas);
        for (const auto& cell : m_CellList)
            if (cell->m_pObj) cell->m_pObj->Draw(canvas, DrawFlag(flags & ~uint32_t(Frame)));
    }
    CNxObj::Draw(canvasInterface, flags);
}

}  // namespace ngxcore

namespace ngxcore {

void CTableObj::DrawSelectCell(INxCanvas* canvasInterface, int32_t first, int32_t last) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas || first == last) return;
    const CRect range = GetRangeCellRect(first, last);
    if (range.IsRectEmpty() || range.right > m_TableSize.cx + 1 || range.bottom > m_TableSize.cy + 1) return;
    const int oldRop = canvas->SetROP2(6);
    const int oldBk = canvas->SetBkMode(1);
    NxBrush brush(0x80000000u);
    NxPen pen(0, 0, 0u);
    NxBrush* oldBrush = canvas->SelectObject(&brush);
    NxPen* oldPen = canvas->SelectObject(&pen);
    canvas->Rectangle(GetAdrPosition(range, nullptr));
    canvas->SelectObject(oldPen);
    canvas->SelectObject(oldBrush);
    canvas->SetBkMode(oldBk);
    canvas->SetROP2(oldRop);
}

void CTableObj::DrawSelectCell(NxCanvas* canvas, CTableCell* first, CTableCell* last) {
    if (!first || !last) return;
    DrawSelectCell(static_cast<INxCanvas*>(canvas), AdrToHandle(first->m_Address),
                   AdrToHandle(last->m_Address));
}

void CTableObj::SetLayoutSheet(CLayoutSheet* sheet) {
    CNxObj::SetLayoutSheet(sheet);
    for (auto& cell : m_CellList) cell->SetLayoutSheet(sheet);
}

void CTableObj::SetFormTemplate(bool on) {
    CNxObj::SetFormTemplate(on);
    for (auto& cell : m_CellList)
        if (cell->m_pObj) cell->m_pObj->SetFormTemplate(on);
}

}  // namespace ngxcore
