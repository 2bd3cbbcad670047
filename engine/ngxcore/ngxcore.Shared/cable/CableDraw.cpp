// Painting a cable label: every cell gets its whole frame, patch panels their
// separators and punch-down labels their block lines; and the property record
// through which all parameters are read and changed at once.
#include <algorithm>
#include <cstdlib>

#include "cable/CableObj.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "objects/NxGdi.h"

namespace ngxcore {

namespace {

// Packs two switches into one number: 0 is layout alone, 1 neither, 2 both, 3 turn alone. LayoutOf
// and TurnOf undo it, so the three must change together.
int32_t CombinedLayout(bool layout, bool turn) {
    if (layout) return turn ? 2 : 0;
    return turn ? 3 : 1;
}

// A number outside 0 to 3 yields false from both functions, the same as 1.
bool LayoutOf(int32_t combined) { return combined == 0 || combined == 2; }
bool TurnOf(int32_t combined) { return combined == 2 || combined == 3; }

}  // namespace

// Paints in two passes: fills and frames for all cells first, then the cells' objects, so a
// neighbour's fill cannot cover content already drawn. The CNxObj part at the end runs even when
// BeginGridDraw returns false.
void CCableObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    CNxGdi gdi;
    tagLOGPEN pen{};
    if (BeginGridDraw(canvas, flags, gdi, pen)) {
        // Each cell gets its fill and at once its whole frame.
        for (const auto& cell : m_CellList) {
            if (!cell) continue;
            const CRect outside = GetCellPosition(*cell, Outside, nullptr);
            // A cell with one of these brush styles is filled from its own brush and back colour.
            // Other cells fall back to the texture or pattern of the whole label, if there is one.
            const uint32_t style = cell->m_Brush.m_nStyle;
            if (style == 3 || style == 5 || style == 6)
                DrawTexture(canvas, outside, flags, style != 3, &cell->m_Brush, &cell->m_BackColor);
            else if (IsTextureUsed() || IsPatternUsed())
                DrawTexture(canvas, outside, flags, IsTextureUsed(), nullptr, nullptr);
            // The last column and row the cell covers, counted from 1: a cell at column 2 with a
            // span of 2 gives 3. The frame code compares this with the table size, so a spanning
            // cell that reaches the edge is recognised as the last one.
            CPoint last(int(cell->m_Address.x + cell->m_Span.cx - 1), int(cell->m_Address.y + cell->m_Span.cy - 1));
            DrawCellRect(canvas, outside, flags, pen, &last);
        }
        // The grid's drawing objects are released before the cell objects start drawing on the
        // same canvas.
        gdi.UnSelectObject(canvas);
        // The Frame flag is taken out for the cell objects, as the cell frames are already
        // painted.
        for (const auto& cell : m_CellList)
            if (cell && cell->m_pObj) cell->m_pObj->Draw(canvas, DrawFlag(flags & ~uint32_t(Frame)));
    }
    CNxObj::Draw(canvasInterface, flags);
}

// Pen style 5 ends here, so it also suppresses patch-panel separators and punch-down lines, which
// are reached through DrawDevRect.
void CCableObj::DrawCellRect(NxCanvas* canvas, CRect cell, DrawFlag flags, const tagLOGPEN& pen, CPoint* last) {
    if (pen.lopnStyle == 5) return;
    DrawDevRect(canvas, cell, flags, pen, last);
}

// Converts the cell to device coordinates, switches the canvas to them, and lets the label type
// choose which edges are drawn. Everything changed on the canvas is put back before returning, so
// the next cell is converted under the original mapping.
void CCableObj::DrawDevRect(NxCanvas* canvas, CRect R, DrawFlag, const tagLOGPEN& pen, CPoint* last) {
    if (!canvas || R.IsRectEmpty()) return;
    // The right and bottom edges lie just outside the rectangle, so they are pulled in by one
    // logical unit. This has to happen before the conversion.
    R.right -= 1;
    R.bottom -= 1;
    canvas->LPtoDP(&R);
    // The mapping may flip an axis; after this, left is not greater than right and top is not
    // greater than bottom, which the edge points below rely on.
    R.NormalizeRect();
    // The pen width is converted separately for each axis, since the scales can differ. The result
    // may be negative or round to 0, so the absolute value is taken and raised to at least 1,
    // which keeps a thin line visible.
    tagSIZE w{pen.lopnWidth.x, pen.lopnWidth.x};
    canvas->LPtoDP(&w);
    const CSize band(std::max<long>(std::labs(long(w.cx)), 1), std::max<long>(std::labs(long(w.cy)), 1));
    // From here the points are already device coordinates. Without the change of mode and the zero
    // origins they would be transformed a second time. The old origins are read after the mode
    // change, and are therefore restored before the old mode.
    const int oldMap = canvas->SetMapMode(1);
    const tagPOINTF oldWindow = canvas->GetWindowOrg(), oldViewport = canvas->GetViewportOrg();
    canvas->SetWindowOrg(0.0f, 0.0f);
    canvas->SetViewportOrg(0.0f, 0.0f);
    // The pen itself is one unit wide; the real thickness is handed to the line functions as band.
    NxPen line(int(pen.lopnStyle), 1, pen.lopnColor);
    NxPen* oldPen = canvas->SelectObject(&line);
    const int oldBk = canvas->SetBkMode(1);
    if (m_LabelType == PUNCHDOWN) {
        DrawRect_Punchdown(canvas, R, band, last);
    } else if (m_LabelType == PATCHPANEL) {
        DrawRect_Patchpanel(canvas, R, band, last);
    } else {
        const CPoint tl(int(R.left), int(R.top)), tr(int(R.right), int(R.top));
        const CPoint bl(int(R.left), int(R.bottom)), br(int(R.right), int(R.bottom));
        LineToH(canvas, tl, tr, band, false);
        // The last argument is true just for the table's closing edges: the bottom of the last row
        // here, the right side of the last column below. A null last counts as not closing.
        LineToH(canvas, bl, br, band, last && last->y >= m_TableSize.cy);
        LineToV(canvas, tl, bl, band, false);
        LineToV(canvas, tr, br, band, last && last->x >= m_TableSize.cx);
    }
    // Undoes the setup in reverse order. The local pen must leave the canvas before it is
    // destroyed at the end of this function.
    canvas->SetBkMode(oldBk);
    canvas->SelectObject(oldPen);
    canvas->SetViewportOrg(oldViewport.x, oldViewport.y);
    canvas->SetWindowOrg(oldWindow.x, oldWindow.y);
    canvas->SetMapMode(oldMap);
}

// Draws lines between neighbouring blocks and leaves out the two outer ends of the row, except for
// NONE and FRAME, which take all four sides. Unlike the plain frame it needs last, and draws
// nothing when that is null.
void CCableObj::DrawRect_Patchpanel(NxCanvas* canvas, CRect R, CSize band, CPoint* last) {
    if (!canvas || !last || m_LabelType != PATCHPANEL) return;
    const CPoint tl(int(R.left), int(R.top)), tr(int(R.right), int(R.top));
    const CPoint bl(int(R.left), int(R.bottom)), br(int(R.right), int(R.bottom));
    const int A = NormalAngle();
    // Positions along the row are counted from 1, so 1 is the first block and the table width is
    // the last.
    const bool first = last->x == 1, lastBlock = last->x == m_TableSize.cx;
    bool left = false, right = false, top = false, bottom = false;
    // Finds the sides where a neighbour lies, given how the row runs at this angle: rightwards by
    // default, leftwards at 180, downwards at 90, upwards at 270. With four blocks at angle 0,
    // block 1 gets its right side, blocks 2 and 3 both sides, and block 4 its left.
    switch (A) {
        case 180: left = !lastBlock, right = !first; break;
        case 90: top = !first, bottom = !lastBlock; break;
        case 270: top = !lastBlock, bottom = !first; break;
        default: left = !first, right = !lastBlock; break;
    }
    switch (m_Records.m_Patchpanel.m_Separator) {
        // Both values draw the same four sides here, so any visible difference between them has to
        // come from the pen passed in.
        case CCablePatchpanelData::NONE:
        case CCablePatchpanelData::FRAME:
            LineToH(canvas, tl, tr, band, false);
            LineToH(canvas, bl, br, band, last->y >= m_TableSize.cy);
            LineToV(canvas, tl, bl, band, false);
            LineToV(canvas, tr, br, band, last->x >= m_TableSize.cx);
            break;
        case CCablePatchpanelData::TIC: {
            // A tick is a tenth of the edge it lies on, cut to a whole device unit: the height
            // when the blocks sit side by side, the width when they are stacked. An edge of 95
            // gives 9.
            const int t = A % 180 == 0 ? int(0.1 * R.Height()) : int(0.1 * R.Width());
            // Draws two short pieces, one inwards from each end of the edge, and leaves the middle
            // open. With an edge of 200 the ticks are 20 long.
            auto tickV = [&](CPoint a, CPoint b) {
                LineToV(canvas, a, CPoint(int(a.x), int(a.y) + t), band, false);
                LineToV(canvas, CPoint(int(b.x), int(b.y) - t), b, band, false);
            };
            auto tickH = [&](CPoint a, CPoint b) {
                LineToH(canvas, a, CPoint(int(a.x) + t, int(a.y)), band, false);
                LineToH(canvas, CPoint(int(b.x) - t, int(b.y)), b, band, false);
            };
            if (left) tickV(tl, bl);
            if (right) tickV(tr, br);
            if (top) tickH(tl, tr);
            if (bottom) tickH(bl, br);
            break;
        }
        // The three styles share the same full-length lines; how they look is decided by the pen
        // and the band.
        case CCablePatchpanelData::DASH:
        case CCablePatchpanelData::LINE:
        case CCablePatchpanelData::BOLD:
            if (left) LineToV(canvas, tl, bl, band, false);
            if (right) LineToV(canvas, tr, br, band, false);
            if (top) LineToH(canvas, tl, tr, band, false);
            if (bottom) LineToH(canvas, bl, br, band, false);
            break;
        default:
            break;
    }
}

// Draws the line between the rows first, then the lines across them, which depend on the sequence
// type. Like the patch-panel version it returns without drawing when last is null.
void CCableObj::DrawRect_Punchdown(NxCanvas* canvas, CRect R, CSize band, CPoint* last) {
    if (!canvas || !last || m_LabelType != PUNCHDOWN) return;
    const CPoint tl(int(R.left), int(R.top)), tr(int(R.right), int(R.top));
    const CPoint bl(int(R.left), int(R.bottom)), br(int(R.right), int(R.bottom));
    const int A = NormalAngle();
    const long c = last->x, r = last->y, C = m_TableSize.cx, Rows = m_TableSize.cy;
    const CCablePunchDownData& p = m_Records.m_PunchDown;
    const long b = long(p.m_BlockType);
    // The line between the two rows.
    switch (A) {
        case 180: if (r == Rows) LineToH(canvas, bl, br, band, false); break;
        case 90: if (r == 1) LineToV(canvas, tl, bl, band, false); break;
        case 270: if (r == Rows) LineToV(canvas, tl, bl, band, false); break;
        default: if (r == 1) LineToH(canvas, bl, br, band, false); break;
    }
    if (p.m_SequenceType == CCablePunchDownData::BACKBONE) {
        // True for a column that ends a group. With block type 4 and 12 columns these are 4, 8 and
        // 12. The test for 0 comes first because the remainder by zero is undefined.
        const bool group = b != 0 && c % b == 0;
        // Closes the two ends of the row and adds a line after each group. The side follows the
        // direction of the columns: at 180 they run leftwards, so a group ends at its left edge,
        // at 90 at the bottom and at 270 at the top. The end lines do not depend on grouping: with
        // 6 columns and block type 4, column 6 still closes the row.
        switch (A) {
            case 180:
                if (c == C) LineToV(canvas, tl, bl, band, false);
                if (c == 1) LineToV(canvas, tr, br, band, true);
                if (group) LineToV(canvas, tl, bl, band, false);
                break;
            case 90:
                if (c == 1) LineToH(canvas, tl, tr, band, false);
                if (c == C) LineToH(canvas, bl, br, band, true);
                if (group) LineToH(canvas, bl, br, band, c == C);
                break;
            case 270:
                if (c == C) LineToH(canvas, tl, tr, band, false);
                if (c == 1) LineToH(canvas, bl, br, band, true);
                if (group) LineToH(canvas, tl, tr, band, false);
                break;
            default:
                if (c == 1) LineToV(canvas, tl, bl, band, false);
                if (c == C) LineToV(canvas, tr, br, band, true);
                if (group) LineToV(canvas, tr, br, band, c == C);
                break;
        }
        return;
    }
    // Reached for the sequence types other than BACKBONE. Block type 0 then shows just the line
    // between the rows.
    if (b == 0) return;
    if (A % 180 == 0) {
        LineToV(canvas, tl, bl, band, false);
        LineToV(canvas, tr, br, band, c == C);
    } else {
        LineToH(canvas, tl, tr, band, false);
        LineToH(canvas, bl, br, band, r == Rows);
    }
}

// ---- queries ----

int64_t CCableObj::QueryObject(uint32_t code, uint64_t flags, int64_t out) {
    // Codes 30 and 41 are answered here and do not reach the table class; the remaining codes are
    // passed on unchanged.
    if (code == 30) return (flags & 0x1000) ? 1280 : 0;
    if (code == 41) return 0;
    return CTableObj::QueryObject(code, flags, out);
}

// ---- the property record ----

void CCableObj::GetProperties(_CableProperty& P) {
    const CCableRecords& r = m_Records;
    P.labelType = m_LabelType;
    P.printerFont = m_bPrinterFont;
    P.fontName = m_FontName;
    // The font size belongs to the current record alone; 240 stands in when no record is selected.
    P.fontSize = m_pCableData ? m_pCableData->GetFontSize() : 240;
    P.generalAutoSize = r.m_General.m_bAutoSize;
    P.generalOrientation = r.m_General.m_bOrientation;
    P.facePlateBlockNumber = int32_t(r.m_FacePlate.m_BlockNumber);
    P.facePlateOrientation = r.m_FacePlate.m_bOrientation;
    P.wrapUnitOfMeasure = r.m_CableWrap.m_UnitOfMeasure;
    P.wrapAWG = r.m_CableWrap.m_AWG;
    P.wrapDiameter = int32_t(r.m_CableWrap.m_Diameter);
    P.wrapRepeat = r.m_CableWrap.m_bRepeat;
    P.heatShrinkAutoSize = r.m_HeatShrink.m_bAutoSize;
    P.flagDiameter = r.m_CableFlag.m_Diameter;
    P.flagLength = r.m_CableFlag.m_FlagLength;
    P.flagLayoutType = CombinedLayout(r.m_CableFlag.m_bLayout, r.m_CableFlag.m_bOrientation);
    P.patchBlockLength = r.m_Patchpanel.m_BlockLength;
    P.patchBlockNumber = int32_t(r.m_Patchpanel.m_BlockNumber);
    P.patchMultipliers.clear();
    // Caps the count at the array size, so the copy below stays inside the 50 entries. Four blocks
    // give a list of four multipliers.
    const uint32_t blocks = std::min<uint32_t>(r.m_Patchpanel.m_BlockNumber, CCablePatchpanelData::kMaxBlocks);
    P.patchMultipliers.assign(r.m_Patchpanel.m_Multipliers, r.m_Patchpanel.m_Multipliers + blocks);
    P.patchSeparator = r.m_Patchpanel.m_Separator;
    P.patchReverse = r.m_Patchpanel.m_bReverse;
    P.patchOrientation = r.m_Patchpanel.m_bOrientation;
    P.punchBlockType = r.m_PunchDown.m_BlockType;
    P.punchSequenceType = r.m_PunchDown.m_SequenceType;
    P.punchStartValue = int32_t(r.m_PunchDown.m_StartValue);
    P.pvcTubeAutoSize = r.m_PVCTube.m_bAutoSize;
    P.dieCutLayoutType = CombinedLayout(r.m_FLeLabel.m_bLayout, r.m_FLeLabel.m_bRotate);
}

// Compares the record with the label and calls an update function only where something differs.
// After the type and font name, it applies only the parameters of the label type in force; values
// for other types are ignored.
void CCableObj::SetProperties(const _CableProperty& P) {
    // Comes first because the switch below and the record comparisons work on the label's type
    // after this change.
    if (P.labelType != m_LabelType) UpdateLabelType(P.labelType);
    m_bPrinterFont = P.printerFont;
    if (P.fontName != m_FontName) UpdateFontName(P.fontName, false);
    CCableRecords& r = m_Records;
    bool sizeDone = false;
    // Switching auto size has to be followed by setting the font size, even when the requested
    // size equals the current one. sizeDone then stops the general size check at the end from
    // doing it again.
    auto autoSized = [&](bool wanted, bool current) {
        if (wanted == current) return;
        UpdateAutoLen(wanted);
        UpdateFontSize(P.fontSize, false);
        sizeDone = true;
    };
    switch (m_LabelType) {
        case GENERAL: {
            // Remembered before UpdateAutoLen runs, because the record may no longer differ
            // afterwards. The orientation is changed in between, so that the font size is applied
            // last; the shared lambda has no place for that step.
            const bool autoChanged = P.generalAutoSize != r.m_General.m_bAutoSize;
            if (autoChanged) UpdateAutoLen(P.generalAutoSize);
            if (P.generalOrientation != r.m_General.m_bOrientation) UpdateTextOrientation(P.generalOrientation);
            if (autoChanged) {
                UpdateFontSize(P.fontSize, false);
                sizeDone = true;
            }
            break;
        }
        case FACEPLATE:
            // The caller's signed count is compared in the unsigned form in which the record
            // stores it.
            if (uint32_t(P.facePlateBlockNumber) != r.m_FacePlate.m_BlockNumber)
                UpdateBlockSize(CSize(P.facePlateBlockNumber, 1));
            if (P.facePlateOrientation != r.m_FacePlate.m_bOrientation) UpdateTextOrientation(P.facePlateOrientation);
            break;
        case CABLEWRAP: {
            CCableWrapData& w = r.m_CableWrap;
            // The diameter matters only for DIA and LEN, and the gauge only for AWG. With COAX
            // before and after, a different diameter or gauge triggers nothing, while a change of
            // unit always does.
            const bool byDiameter = P.wrapUnitOfMeasure == CCableWrapData::DIA || P.wrapUnitOfMeasure == CCableWrapData::LEN;
            if (P.wrapUnitOfMeasure != w.m_UnitOfMeasure || (byDiameter && uint32_t(P.wrapDiameter) != w.m_Diameter) ||
                (P.wrapUnitOfMeasure == CCableWrapData::AWG && P.wrapAWG != w.m_AWG))
                ApplyWrapUnit(P.wrapUnitOfMeasure, uint32_t(P.wrapDiameter), P.wrapAWG);
            if (P.wrapRepeat != w.m_bRepeat) UpdateWrapRepeat(P.wrapRepeat);
            break;
        }
        case HEATSHRINK: autoSized(P.heatShrinkAutoSize, r.m_HeatShrink.m_bAutoSize); break;
        case PVCTUBE: autoSized(P.pvcTubeAutoSize, r.m_PVCTube.m_bAutoSize); break;
        case CABLEFLAG: {
            CCableFlagData& f = r.m_CableFlag;
            if (P.flagLength != f.m_FlagLength) UpdateFlagLength(P.flagLength);
            // A new diameter is applied only while the table has three columns; with another
            // column count the request is passed over.
            if (P.flagDiameter != f.m_Diameter && m_TableSize.cx == 3) SetFlagColumns(P.flagDiameter);
            // The two switches are compared as one number but applied separately: going from 0 to
            // 3 changes both the layout and the turn.
            if (P.flagLayoutType != CombinedLayout(f.m_bLayout, f.m_bOrientation)) {
                UpdateFlagLayout_CableFlag(LayoutOf(P.flagLayoutType));
                UpdateTextOrientation(TurnOf(P.flagLayoutType));
            }
            break;
        }
        case PATCHPANEL: {
            CCablePatchpanelData& p = r.m_Patchpanel;
            // Lays out the cells before recording the length. It is shared by a new length and by
            // new multipliers, as both alter the block widths.
            auto setWidths = [&] {
                ApplyBlockWidths(P.patchBlockLength);
                p.m_BlockLength = P.patchBlockLength;
            };
            // A length under 141 is ignored and the current one stays: a request for 140 changes
            // nothing, one for 141 is applied.
            if (P.patchBlockLength >= 141 && P.patchBlockLength != p.m_BlockLength) setWidths();
            // The block count is settled before the multipliers, so the widths are worked out for
            // the new number of blocks.
            if (uint32_t(P.patchBlockNumber) != p.m_BlockNumber) UpdateBlockSize(CSize(P.patchBlockNumber, 1));
            if (P.patchBlockNumber != 0) {
                // The record holds 50 multipliers, whatever count the caller names.
                const int n = std::clamp(P.patchBlockNumber, 0, CCablePatchpanelData::kMaxBlocks);
                bool stored = false;
                for (int i = 0; i < n; ++i) {
                    const bool given = size_t(i) < P.patchMultipliers.size();
                    const int32_t m = given ? P.patchMultipliers[size_t(i)] : 10;
                    // A block without a supplied multiplier is set to 10 and counts as changed
                    // even if it already held 10. Four blocks with a list of two therefore set the
                    // third and fourth to 10 and lay out the widths again.
                    if (!given || m != p.m_Multipliers[i]) {
                        p.m_Multipliers[i] = m;
                        stored = true;
                    }
                }
                if (stored && P.patchBlockLength >= 141) setWidths();
            }
            // Numbers above FRAME do not belong to the enum and are dropped before the cast below.
            if (P.patchSeparator != p.m_Separator && P.patchSeparator <= CCablePatchpanelData::FRAME) {
                SelectSeparatorLogpen(CCablePatchpanelData::Separator_type(P.patchSeparator));
                p.m_Separator = CCablePatchpanelData::Separator_type(P.patchSeparator);
            }
            // Turns the order of the blocks round in steps: first the cells, then their widths,
            // then the cell assignment and the overall size. The record's flag changes last, so
            // the new direction has to be passed to SetBlockWidths directly.
            if (P.patchReverse != p.m_bReverse) {
                ChangeCellReverse();
                SetBlockWidths(p.m_BlockLength, p.m_Multipliers, P.patchReverse);
                UpdateCellAssign();
                UpdateSize(0);
                p.m_bReverse = P.patchReverse;
            }
            if (P.patchOrientation != p.m_bOrientation) UpdateTextOrientation(P.patchOrientation);
            break;
        }
        case PUNCHDOWN: {
            CCablePunchDownData& p = r.m_PunchDown;
            if (P.punchBlockType != p.m_BlockType) UpdatePunchDownBlockType(P.punchBlockType);
            if (P.punchSequenceType != p.m_SequenceType)
                UpdatePunchDownSequenceType(CCablePunchDownData::SequenceType(P.punchSequenceType));
            // Start values outside 1 to 99999 are ignored. The block and sequence types were
            // handled above, so the numbers are inserted into the final arrangement, and the new
            // start is stored before that happens.
            if (uint32_t(P.punchStartValue) != p.m_StartValue && P.punchStartValue >= 1 && P.punchStartValue <= 99999) {
                p.m_StartValue = uint32_t(P.punchStartValue);
                InsertPunchDownCellNumber();
            }
            break;
        }
        case DIECUTFLAG: {
            CCableFLeLabelData& d = r.m_FLeLabel;
            // Works like the flag layout above, except that the second switch is stored as
            // m_bRotate.
            if (P.dieCutLayoutType != CombinedLayout(d.m_bLayout, d.m_bRotate)) {
                UpdateFlagLayout_FLeLabel(LayoutOf(P.dieCutLayoutType));
                UpdateTextOrientation(TurnOf(P.dieCutLayoutType));
            }
            break;
        }
        default:
            break;
    }
    // Covers the types whose case did not already set the size. Without a current record there is
    // nothing to compare with, and the size is skipped.
    if (!sizeDone && m_pCableData && P.fontSize != m_pCableData->GetFontSize()) UpdateFontSize(P.fontSize, false);
    // Runs on every call, even when no value differed.
    UpdatePanel(~uint64_t(0), 0, nullptr);
}

// Measures text by selecting a temporary font and reading back the rectangle that DrawText
// adjusts. A canvas that is not an NxCanvas, or a null font, gives a size of 0 by 0.
CSize CCableObj::GetDrawTextSize(INxCanvas* canvasInterface, std::u16string text, tagLOGFONT* font) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas || !font) return CSize(0, 0);
    NxFont made;
    made.CreateFontIndirect(font);
    NxFont* previous = canvas->SelectObject(&made);
    CRect r(0, 0, 10, 10);
    canvas->DrawText(std::move(text), &r, 0x400);
    // The temporary font must be off the canvas before it is destroyed on return.
    canvas->SelectObject(previous);
    return CSize(r.Width(), r.Height());
}

}  // namespace ngxcore
