// Painting a table: cell objects and grid lines drawn as device-pixel bands,
// each boundary once, never inside a merged cell.
#include <algorithm>
#include <cmath>

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "objects/NxGdi.h"
#include "table/TableObj.h"

namespace ngxcore {

void CTableObj::LineToH(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late) {
    const int x0 = int(from.x) - int(width.cx - 1) / 2, x1 = int(to.x) + int(width.cx) / 2;
    const int y0 = int(from.y) - (late ? int(width.cy) / 2 : int(width.cy - 1) / 2);
    const bool antialias = canvas->SetAllowsAntialiasing(false);
    for (int k = 0; k < width.cy; ++k) {
        canvas->MoveTo(x0, y0 + k);
        canvas->LineTo(x1 + 1, y0 + k);
    }
    canvas->SetAllowsAntialiasing(antialias);
}

void CTableObj::LineToV(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late) {
    const int y0 = int(from.y) - int(width.cy - 1) / 2, y1 = int(to.y) + int(width.cy) / 2;
    const int x0 = int(from.x) - (late ? int(width.cx) / 2 : int(width.cx - 1) / 2);
    const bool antialias = canvas->SetAllowsAntialiasing(false);
    for (int k = 0; k < width.cx; ++k) {
        canvas->MoveTo(x0 + k, y0);
        canvas->LineTo(x0 + k, y1 + 1);
    }
    canvas->SetAllowsAntialiasing(antialias);
}

void CTableObj::DrawDevRect(NxCanvas* canvas, CRect cell, const tagLOGPEN& pen, CPoint lastAddress) {
    cell.right -= 1;
    cell.bottom -= 1;
    canvas->LPtoDP(&cell);
    cell.NormalizeRect();
    const int oldMap = canvas->GetMapMode();
    const CSize oldWindowExt = canvas->GetWindowExt(), oldViewportExt = canvas->GetViewportExt();
    const tagPOINTF oldWindow = canvas->GetWindowOrg(), oldViewport = canvas->GetViewportOrg();
    const float scale = canvas->GetScale();
    CSize width;
    if (scale <= 1.0f) {
        tagSIZE w{pen.lopnWidth.x, pen.lopnWidth.x};
        canvas->LPtoDP(&w);
        width = CSize(std::max<long>(std::labs(w.cx), 1), std::max<long>(std::labs(w.cy), 1));
        canvas->SetMapMode(1);
    } else {
        // A zoomed screen draws in its own pixels: bands and corners are
        // scaled up here and the mapping divides by the scale again.
        auto band = [&](int64_t viewport, int64_t window) {
            if (window == 0) return long(1);
            const double v = double(pen.lopnWidth.x) * double(viewport) * scale / double(window);
            return std::max<long>(std::lround(std::fabs(v)), 1);
        };
        width = CSize(band(oldViewportExt.cx, oldWindowExt.cx), band(oldViewportExt.cy, oldWindowExt.cy));
        canvas->SetWindowExt(CSize(720, 720));
        const int viewport = int(720.0f / scale);
        canvas->SetViewportExt(CSize(viewport, viewport));
        canvas->SetMapMode(8);
        cell = CRect(int(float(cell.left) * scale), int(float(cell.top) * scale), int(float(cell.right) * scale),
                     int(float(cell.bottom) * scale));
    }
    canvas->SetWindowOrg(0.0f, 0.0f);
    canvas->SetViewportOrg(0.0f, 0.0f);
    NxPen line(int(pen.lopnStyle), 1, pen.lopnColor);
    NxPen* oldPen = canvas->SelectObject(&line);
    const int oldBk = canvas->SetBkMode(1);
    const bool lastColumn = lastAddress.x >= m_TableSize.cx, lastRow = lastAddress.y >= m_TableSize.cy;
    const CPoint tl(int(cell.left), int(cell.top)), tr(int(cell.right), int(cell.top));
    const CPoint bl(int(cell.left), int(cell.bottom)), br(int(cell.right), int(cell.bottom));
    // Which device edges a cell owns, by angle: top, bottom, left, right, and whether each band lies late.
    bool top = true, bottom = lastRow, left = true, right = lastColumn;
    bool lateTop = false, lateBottom = true, lateLeft = false, lateRight = true;
    switch (NormalAngle()) {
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
    // A solid pen (inside-frame is solid on a line) that simply covers paints
    // the same pixels with one stroke of all the cell's one-pixel lines as
    // with a stroke for each.
    const bool oneStroke = (pen.lopnStyle == 0 || pen.lopnStyle == 6) && canvas->GetROP2() == 13;
    const bool antialias = canvas->SetAllowsAntialiasing(false);
    if (oneStroke) canvas->BeginPath();
    if (top) LineToH(canvas, tl, tr, width, lateTop);
    if (bottom) LineToH(canvas, bl, br, width, lateBottom);
    if (left) LineToV(canvas, tl, bl, width, lateLeft);
    if (right) LineToV(canvas, tr, br, width, lateRight);
    if (oneStroke) {
        canvas->EndPath();
        canvas->StrokePath();
    }
    canvas->SetAllowsAntialiasing(antialias);
    canvas->SetBkMode(oldBk);
    canvas->SelectObject(oldPen);
    canvas->SetViewportOrg(oldViewport.x, oldViewport.y);
    canvas->SetWindowOrg(oldWindow.x, oldWindow.y);
    canvas->SetMapMode(oldMap);
    if (scale > 1.0f) {
        canvas->SetWindowExt(oldWindowExt);
        canvas->SetViewportExt(oldViewportExt);
    }
}

void CTableObj::DrawCellRect(NxCanvas* canvas, CRect cell, const tagLOGPEN& pen, CPoint lastAddress) {
    if (pen.lopnStyle != 5) DrawDevRect(canvas, cell, pen, lastAddress);
}

void CTableObj::DrawTexture(NxCanvas* canvas, const CRect& rect, DrawFlag flags, bool texture, CNxBrush* brush,
                            CNxColor* backColor) {
    if (!canvas) return;
    CRect r = rect;
    AdjustRect(canvas, r);
    CRect device = r;
    device.NormalizeRect();
    canvas->LPtoDP(&device);
    device.NormalizeRect();
    NxRgn region;
    if (!region.CreateRectRgn(int(device.left), int(device.top), int(device.right), int(device.bottom))) return;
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
    if (!canvas || !m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy)) return false;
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
        if (pen.lopnWidth.x > 0)
            for (const auto& cell : m_CellList)
                DrawCellRect(canvas, GetCellPosition(*cell, Outside, nullptr), pen,
                             CPoint(int(cell->m_Address.x + cell->m_Span.cx - 1),
                                    int(cell->m_Address.y + cell->m_Span.cy - 1)));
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
    DrawSelectCell(static_cast<INxCanvas*>(canvas), AdrToHandle(first->m_Address), AdrToHandle(last->m_Address));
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
