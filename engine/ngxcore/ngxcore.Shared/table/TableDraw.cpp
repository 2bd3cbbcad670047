// Painting a table: cell objects and grid lines drawn as device-pixel bands,
// each boundary once, never inside a merged cell.
#include <algorithm>

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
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
    tagSIZE w{pen.lopnWidth.x, pen.lopnWidth.x};
    canvas->LPtoDP(&w);
    const CSize width(std::max<long>(std::labs(w.cx), 1), std::max<long>(std::labs(w.cy), 1));
    const int oldMap = canvas->SetMapMode(1);
    const tagPOINTF oldWindow = canvas->GetWindowOrg(), oldViewport = canvas->GetViewportOrg();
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
    if (top) LineToH(canvas, tl, tr, width, lateTop);
    if (bottom) LineToH(canvas, bl, br, width, lateBottom);
    if (left) LineToV(canvas, tl, bl, width, lateLeft);
    if (right) LineToV(canvas, tr, br, width, lateRight);
    canvas->SetBkMode(oldBk);
    canvas->SelectObject(oldPen);
    canvas->SetViewportOrg(oldViewport.x, oldViewport.y);
    canvas->SetWindowOrg(oldWindow.x, oldWindow.y);
    canvas->SetMapMode(oldMap);
}

void CTableObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (canvas && m_XGrid.IsConsistent(m_TableSize.cx) && m_YGrid.IsConsistent(m_TableSize.cy)) {
        tagLOGPEN pen = GetLogPen();
        const bool printing = canvas->IsPrinting() || (flags & 0x20) || (flags & 0x10000);
        bool lines = pen.lopnStyle != 5;
        if (!lines && !printing) {
            // A table without lines still shows where its cells are, on screen only.
            const uint32_t bk = canvas->GetBkColor();
            const bool grey = (bk & 0xFF) == 0xC0 || ((bk >> 8) & 0xFF) == 0xC0 || ((bk >> 16) & 0xFF) == 0xC0;
            pen.lopnStyle = 0;
            pen.lopnColor = grey ? 0x808080 : 0xC0C0C0;
            lines = true;
        }
        if (lines && pen.lopnWidth.x > 0)
            for (const auto& cell : m_CellList)
                DrawDevRect(canvas, GetCellPosition(*cell, Outside, nullptr), pen,
                            CPoint(int(cell->m_Address.x + cell->m_Span.cx - 1),
                                   int(cell->m_Address.y + cell->m_Span.cy - 1)));
        for (const auto& cell : m_CellList)
            if (cell->m_pObj) cell->m_pObj->Draw(canvas, DrawFlag(flags & ~1u));
    }
    CNxObj::Draw(canvasInterface, flags);
}

}  // namespace ngxcore

namespace ngxcore {

void CTableObj::DrawSelectCell(NxCanvas* canvas, int32_t first, int32_t last) {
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
