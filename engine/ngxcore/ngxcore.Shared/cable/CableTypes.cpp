// The parameters that shape one label type's grid: patch-panel blocks and
// separators, cable-flag and die-cut-flag geometry, the repeated text of a
// cable wrap and the numbered blocks of a punch-down label.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/MulDiv.h"
#include "cable/CableGeometry.h"
#include "cable/CableObj.h"
#include "document/Ngx.h"
#include "shapes/PolyObj.h"
#include "text/TextObj.h"

namespace ngxcore {

// ---- patch panel ----

void CCableObj::SetBlockWidths(uint32_t length, const int32_t* multipliers, bool reverse) {
    // Works on at most kMaxBlocks columns, however wide the table is, and does nothing for a table
    // without columns. The grid is resized first when its entry count is not n + 1, so the writes
    // to m_XGrid[i + 1] below stay in range.
    const int n = int(std::min<long>(m_TableSize.cx, CCablePatchpanelData::kMaxBlocks));
    if (n < 1) return;
    if (int(m_XGrid.size()) != n + 1) SetGridSize(CSize(n, m_TableSize.cy));
    m_XGrid[0] = 0;
    for (int i = 0; i < n; ++i) {
        // Multipliers are in tenths, and the division drops the remainder: a length of 200 with a
        // multiplier of 15 gives a column of 300. With reverse set, column i takes the multiplier
        // of its mirror column, so 10, 20, 30 is laid out as 30, 20, 10.
        const uint32_t M = uint32_t(multipliers[reverse ? n - 1 - i : i]);
        m_XGrid[size_t(i) + 1] = cable_geometry::Fit(int64_t(m_XGrid[size_t(i)]) + (M * length) / 10);
    }
}

// Reads the reverse flag from the record, so it suits callers that leave the direction alone. The
// grid must be set before the rectangle and the cell objects, which are both brought into line
// with it.
void CCableObj::ApplyBlockWidths(uint32_t length) {
    SetBlockWidths(length, m_Records.m_Patchpanel.m_Multipliers, m_Records.m_Patchpanel.m_bReverse);
    AdjustPositionToGrid();
    UpdateCellObjSize(Normal);
}

void CCableObj::UpdateBlockLength(uint32_t length) {
    // A length below 141 is ignored, and both grid and record keep their values. The new length is
    // passed on as an argument, since the record receives it only afterwards.
    if (m_LabelType != PATCHPANEL || length < 141) return;
    ApplyBlockWidths(length);
    m_Records.m_Patchpanel.m_BlockLength = length;
}

// Takes one multiplier for each current column, so the array must hold at least that many entries.
// Record entries beyond the current columns are kept and serve when UpdateBlockSize adds columns.
void CCableObj::UpdateMultipliers(const uint32_t* multipliers) {
    if (m_LabelType != PATCHPANEL || !multipliers) return;
    const int n = int(std::min<long>(m_TableSize.cx, CCablePatchpanelData::kMaxBlocks));
    // All values are checked before the first is stored, so one value outside 10 to 95 (1.0 to 9.5
    // block lengths) rejects the whole set and leaves the record unchanged.
    for (int i = 0; i < n; ++i)
        if (multipliers[i] < 10 || multipliers[i] > 95) return;
    CCablePatchpanelData& p = m_Records.m_Patchpanel;
    for (int i = 0; i < n; ++i) p.m_Multipliers[i] = int32_t(multipliers[i]);
    ApplyBlockWidths(p.m_BlockLength);
}

void CCableObj::SelectSeparatorLogpen(CCablePatchpanelData::Separator_type separator) {
    // Resulting widths: NONE 0, DASH 5, BOLD 10 (4 * 10 / 4) and the default 5 (2 * 10 / 4). Only
    // NONE and DASH change the style from 0.
    int width = 5;
    uint32_t style = 0;
    switch (separator) {
        case CCablePatchpanelData::NONE: style = 5, width = 0; break;
        case CCablePatchpanelData::DASH: style = 2; break;
        case CCablePatchpanelData::BOLD: width = MulDiv(4, 10, 4); break;
        default: width = MulDiv(2, 10, 4); break;
    }
    m_pen.m_nStyle = style;
    m_pen.m_width = tagPOINT{width, width};
}

void CCableObj::UpdateSeparator(CCablePatchpanelData::Separator_type separator) {
    if (m_LabelType != PATCHPANEL) return;
    SelectSeparatorLogpen(separator);
    m_Records.m_Patchpanel.m_Separator = separator;
}

void CCableObj::UpdateReverse(bool reverse) {
    if (m_LabelType != PATCHPANEL) return;
    CCablePatchpanelData& p = m_Records.m_Patchpanel;
    // The cell contents are swapped only when the direction really changes, because a second swap
    // would undo the first. The widths are recomputed in either case.
    if (reverse != p.m_bReverse) ChangeCellReverse();
    // The new direction is passed directly: ApplyBlockWidths would still read the old flag, which
    // is replaced only at the end of this method.
    SetBlockWidths(p.m_BlockLength, p.m_Multipliers, reverse);
    UpdateCellAssign();
    UpdateSize(0);
    p.m_bReverse = reverse;
}

// Mirrors the contents, not the cells: the cell objects keep their place in m_CellList and only
// what they hold changes hands. With five cells, 0 swaps with 4, 1 with 3, and 2 stays. Calling it
// twice restores the original order, which UpdateBlockSize relies on.
void CCableObj::ChangeCellReverse() {
    std::vector<CTableCell*> cells;
    for (auto& cell : m_CellList)
        if (cell) cells.push_back(cell.get());
    const size_t n = cells.size();
    if (n <= 1) return;
    for (size_t k = 0; k < n / 2; ++k) {
        CTableCell* front = cells[k];
        CTableCell* back = cells[n - 1 - k];
        // Both target rectangles come from the grid as it stands now, so callers that also change
        // the widths must refit the contents afterwards.
        const CRect frontRect = GetCellPosition(*front, Inside, nullptr);
        const CRect backRect = GetCellPosition(*back, Inside, nullptr);
        // Both objects are released before either is assigned, so no cell is given a second object
        // while it still holds its own. An empty cell yields null, and its partner then simply
        // becomes empty.
        CNxObj* a = front->ReleaseObj();
        CNxObj* b = back->ReleaseObj();
        if (b) {
            front->AssignObj(b);
            b->MoveTo(static_cast<tagRECT>(frontRect));
        }
        if (a) {
            back->AssignObj(a);
            a->MoveTo(static_cast<tagRECT>(backRect));
        }
    }
}

void CCableObj::ReverseColumnWidths() {
    const size_t n = m_XGrid.size();
    if (n < 2) return;
    CTableGrid reversed;
    reversed.push_back(0);
    // Walks the widths from last to first and adds them up from 0: a grid of 0, 100, 300, 600 has
    // widths 100, 200, 300 and becomes 0, 300, 500, 600.
    for (size_t i = n - 1; i >= 1; --i)
        reversed.push_back(cable_geometry::Fit(int64_t(reversed.back()) + m_XGrid[i] - m_XGrid[i - 1]));
    m_XGrid = reversed;
}

void CCableObj::UpdateBlockSize(CSize blocks) {
    const bool patch = m_LabelType == PATCHPANEL, face = m_LabelType == FACEPLATE;
    const long c = blocks.cx;
    // A patch panel accepts 1 to kMaxBlocks blocks and a face plate 1 to 5. Every other label type
    // is turned away here, so below this line "not patch" means face plate.
    if (!(patch && c >= 1 && c <= CCablePatchpanelData::kMaxBlocks) && !(face && c >= 1 && c <= 5)) return;
    if (blocks.cy != 1 || blocks == m_TableSize) return;
    if (!m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy)) return;
    CCablePatchpanelData& p = m_Records.m_Patchpanel;
    const bool reverse = patch && p.m_bReverse;
    const CSize old = m_TableSize;
    // A reversed panel is first turned back to normal order, so that blocks are added or dropped
    // at the logical end. Blocks shown as 3 2 1 must grow to 4 3 2 1, not to 3 2 1 4. The record's
    // flag stays set meanwhile.
    if (reverse) {
        ChangeCellReverse();
        ReverseColumnWidths();
    }
    m_TableSize = CSize(c, 1);
    AdjustGridToPosition(old);
    if (patch) {
        SetGridSize(CSize(c, 1));
        // Only added columns get a width here; the earlier ones must survive SetGridSize. Growing
        // from 3 to 5 uses multipliers 3 and 4 (counted from 0), and shrinking skips the loop.
        for (long column = old.cx + 1; column <= c; ++column)
            m_XGrid[size_t(column)] = cable_geometry::Fit(
                int64_t(m_XGrid[size_t(column - 1)]) + (uint32_t(p.m_Multipliers[column - 1]) * p.m_BlockLength) / 10);
        if (reverse) ReverseColumnWidths();
    } else {
        InitGrid(IG_EXTEND, old);
    }
    if (!face) AdjustPositionToGrid();
    UpdateCellAssign();
    UpdateSize(0);
    InsertCellObject();
    if (patch)
        p.m_BlockNumber = uint32_t(c);
    else
        m_Records.m_FacePlate.m_BlockNumber = uint32_t(c);
    // The contents are mirrored back last, after InsertCellObject has filled the new cells, so
    // that those move to their reversed places too. The widths were already turned back above.
    if (reverse) ChangeCellReverse();
}

// ---- cable flag and die-cut flag ----

bool CCableObj::FlagGridReady(bool columns) const {
    // The flag methods index grid entries up to 3 without further checks, so they depend on this
    // test: three columns in one row for a cable flag, three rows in one column for a die-cut
    // flag.
    const CSize want = columns ? CSize(3, 1) : CSize(1, 3);
    return m_TableSize == want && m_XGrid.IsConsistent(m_TableSize.cx) && m_YGrid.IsConsistent(m_TableSize.cy);
}

void CCableObj::UpdateFlagLength(uint32_t length) {
    if (m_LabelType != CABLEFLAG || !FlagGridReady(true)) return;
    CCableFlagData& f = m_Records.m_CableFlag;
    // The default marker is replaced by 864 and other lengths are raised to at least 85. The
    // record receives the resulting number, so the marker does not survive this call.
    if (length == CCableFlagData::kDefaultLength) length = 864;
    const int32_t F = cable_geometry::Fit(std::max<int64_t>(length, 85));
    CTableGrid& x = m_XGrid;
    x[1] = cable_geometry::Fit(int64_t(x[0]) + F);
    // The middle column is the part around the cable: the circumference plus 112. The two flags on
    // either side share the length F, so the label measures 2 * F + 112 + circumference.
    x[2] = cable_geometry::Fit(int64_t(x[1]) + 112 + cable_geometry::Circumference(f.m_Diameter));
    x[3] = cable_geometry::Fit(int64_t(x[2]) + F);
    AdjustPositionToGrid();
    UpdateCellObjSize(Normal);
    f.m_FlagLength = uint32_t(F);
}

void CCableObj::SetFlagColumns(uint32_t d) {
    if (!FlagGridReady(true)) return;
    CCableFlagData& f = m_Records.m_CableFlag;
    const int64_t F = f.m_FlagLength == CCableFlagData::kDefaultLength ? 864 : int64_t(f.m_FlagLength);
    CTableGrid& x = m_XGrid;
    x[1] = cable_geometry::Fit(int64_t(x[0]) + F);
    // Below 85 the diameter counts as 85, whose circumference is about 267. A diameter of 60 thus
    // gives a middle column of 112 + 267 = 379, and 85 is stored.
    x[2] = cable_geometry::Fit(int64_t(x[1]) + 112 + (d < 85 ? 267 : cable_geometry::Circumference(d)));
    x[3] = cable_geometry::Fit(int64_t(x[2]) + F);
    AdjustPositionToGrid();
    UpdateCellObjSize(Normal);
    f.m_Diameter = std::max<uint32_t>(d, 85);
}

// The layout comes last because the linked copy is moved into the rectangle of the third cell,
// which is final only once length and diameter have set the columns.
void CCableObj::CompleteCableFlag() {
    UpdateFlagLength(m_Records.m_CableFlag.m_FlagLength);
    if (m_TableSize.cx == 3) SetFlagColumns(m_Records.m_CableFlag.m_Diameter);
    UpdateFlagLayout_CableFlag(m_Records.m_CableFlag.m_bLayout);
}

void CCableObj::UpdateFlagDim(uint32_t diameter) {
    if (m_LabelType != CABLEFLAG) return;
    SetFlagColumns(diameter);
}

void CCableObj::UpdateFlagLayout(bool on) {
    if (m_LabelType == CABLEFLAG)
        UpdateFlagLayout_CableFlag(on);
    else if (m_LabelType == DIECUTFLAG)
        UpdateFlagLayout_FLeLabel(on);
}

void CCableObj::UpdateFlagLayout_CableFlag(bool on) {
    if (m_LabelType == CABLEFLAG) UpdateFlagLayoutAxis(true, on);
}

void CCableObj::UpdateFlagLayout_FLeLabel(bool on) {
    if (m_LabelType == DIECUTFLAG) UpdateFlagLayoutAxis(false, on);
}

// Switching on fills the last cell with a linked copy of the first cell's object; switching off
// breaks the link. The middle cell is not touched. If the grid does not fit or an outer cell is
// missing, the record keeps its old layout flag.
void CCableObj::UpdateFlagLayoutAxis(bool columns, bool on) {
    if (!FlagGridReady(columns)) return;
    CTableCell* first = GetCell(CPoint(1, 1), false);
    CTableCell* last = GetCell(columns ? CPoint(3, 1) : CPoint(1, 3), false);
    if (!first || !last) return;
    if (on) {
        CNxObj* master = first->m_pObj;
        CNxObj* copy = nullptr;
        if (master && master->QueryObject(38, 0, 0) != 0) copy = dynamic_cast<CNxObj*>(CreateLinkObject(master));
        // The last cell is emptied only once a copy exists, so an empty first cell or a failed
        // copy leaves its content in place. The layout flag is still recorded in that case.
        if (copy) {
            last->RemoveObj();
            last->AssignObj(copy);
            copy->MoveTo(static_cast<tagRECT>(GetCellPosition(*last, Inside, nullptr)));
            if (auto* text = dynamic_cast<CTextObj*>(copy)) {
                ApplyFont(*text, 0x01 | 0x02, m_FontName, m_pCableData ? m_pCableData->GetFontSize() : 240);
                if (columns && m_Records.m_CableFlag.m_bOrientation) {
                    TurnText(*text, NormalAngle() + 90, false);
                    ApplyAlignment(*text, HALIGN_CENTER, VALIGN_TOP);
                } else if (!columns && m_Records.m_FLeLabel.m_bRotate) {
                    Ngx* root = text->m_pRoot;
                    text->SetRoot(nullptr);
                    // The second half of a die-cut flag is turned by half a circle against the
                    // label: at a label angle of 270 the text gets (270 + 180) % 360 = 90. The
                    // document is detached during the turn and put back afterwards.
                    text->Rotate((NormalAngle() + 180) % 360);
                    text->SetRoot(root);
                }
                // The copy takes the type's font size: it is fitted to its
                // cell as the other half was, or it prints at that size
                // across the neighbouring cells until the label is read again.
                text->Invalidate(nullptr);
                UpdateCellObjSize(Normal);
            }
        }
    } else {
        if (first->m_pObj) first->m_pObj->ResetLinkObj();
        // Only an object marked as a linked copy is removed and replaced by a fresh one. Content
        // that is not such a copy stays in the cell.
        if (last->m_pObj && (last->m_pObj->m_nLinkState & 1)) {
            last->RemoveObj();
            InsertCellObject();
        }
    }
    if (columns)
        m_Records.m_CableFlag.m_bLayout = on;
    else
        m_Records.m_FLeLabel.m_bLayout = on;
}

void CCableObj::InsertLineObj(CTableCell* cell) {
    // Only the middle cell of a cable flag, column 2 of row 1, may hold this line; its previous
    // content is replaced.
    if (m_LabelType != CABLEFLAG || !cell || !(cell->m_Address == CPoint(2, 1))) return;
    const CPoint corner(int(m_rect.left), int(m_rect.top));
    auto* line = new CPolyObj(CRect(corner, CSize(0, 0)), IPolyObj::LINE);
    line->m_pen.m_nStyle = 1;
    line->m_pen.m_width = tagPOINT{5, 5};
    line->AddPoint(corner, nullptr, false);
    // The second point lies one unit from the first and so only gives the direction, across the
    // text: at angle 0 a line from (10, 20) goes to (10, 21).
    line->AddPoint(NormalAngle() % 180 == 0 ? CPoint(int(corner.x), int(corner.y) + 1)
                                            : CPoint(int(corner.x) + 1, int(corner.y)),
                   nullptr, false);
    cell->RemoveObj();
    cell->AppendObj(line);
    std::u16string name;
    line->GetClassName(name);
    line->SetObjectName(name);
}

void CCableObj::UpdateCenterMargin(int margin) {
    if (m_LabelType != DIECUTFLAG || !FlagGridReady(false)) return;
    const int L = LengthAcross(m_rect);
    // Each half must keep at least 85, hence the 170. With a height of 1000 and a margin of 200
    // the rows are 400, 200 and 400; a margin above 830 is refused.
    if (int64_t(L) < int64_t(margin) + 170) return;
    m_YGrid[1] = cable_geometry::Fit(int64_t(m_YGrid[0]) + (int64_t(L) - margin) / 2);
    m_YGrid[2] = cable_geometry::Fit(int64_t(m_YGrid[1]) + margin);
    if (m_YGrid[3] < m_YGrid[2]) m_YGrid[3] = m_YGrid[2];
    AdjustPositionToGrid();
    UpdateCellObjSize(Normal);
}

// ---- cable wrap ----

uint32_t CCableObj::GetAWGLen(uint32_t index) {
    static const uint32_t lengths[] = {1451, 1309, 1202, 1086, 997, 863, 792, 721, 614, 543, 382, 338, 293};
    return index < std::size(lengths) ? lengths[index] : 0;
}

uint32_t CCableObj::RepeatCount() const {
    if (m_CellList.empty() || !m_CellList.front() || !m_CellList.front()->m_pObj) return 1;
    const CNxObj* object = m_CellList.front()->m_pObj;
    int64_t lines = 1;
    if (auto* text = dynamic_cast<const CTextObj*>(object))
        lines += std::count(text->m_strText.begin(), text->m_strText.end(), u'\r');
    // One repeat takes the font size per text line plus 8. Lines are counted by carriage returns:
    // size 100 with one return makes 208, so a length of 1000 holds 4 repeats. The added 8 also
    // keeps the divisor above zero.
    const int64_t step = int64_t(m_Records.m_CableWrap.m_FontSize) * lines + 8;
    const int64_t count = LengthAlong(m_rect) / step;
    // The table holds at most 100 columns, however long the wrap.
    return uint32_t(std::clamp<int64_t>(count, 1, kMaxRepeat));
}

void CCableObj::UpdateRepeatCellAssign(uint32_t count) {
    const CSize old = m_TableSize;
    m_TableSize = CSize(long(std::clamp<uint32_t>(count, 1, kMaxRepeat)), 1);
    AdjustGridToPosition(old);
    InitGrid(IG_DIVIDE, old);
    UpdateCellAssign();
    UpdateSize(0);
}

void CCableObj::UpdateWrapRepeat(bool on) {
    if (m_LabelType != CABLEWRAP) return;
    CCableWrapData& w = m_Records.m_CableWrap;
    const int A = NormalAngle();
    w.m_bRepeat = on;
    if (!on) {
        const CSize old = m_TableSize;
        m_TableSize = CSize(1, 1);
        w.m_Repeat = 1;
        AdjustGridToPosition(old);
        InitGrid(IG_EXTEND, old);
        UpdateCellAssign();
        UpdateSize(0);
        for (auto& cell : m_CellList) {
            CTextObj* text = cell ? cell->GetTextObj() : nullptr;
            if (!text) return;
            TurnText(*text, A + 270, false);
            ApplyAlignment(*text, HALIGN_CENTER, VALIGN_TOP);
        }
        if (m_pRoot) m_pRoot->LinkObjRefresh(m_pRoot->GetObjects());
        UpdateCellObjSize(Normal);
        return;
    }
    // The count must be taken before the grid changes, since it reads the text in the first cell
    // and the label's present length.
    const uint32_t n = RepeatCount();
    w.m_Repeat = int32_t(n);
    if (n == 1) {
        // One repeat is the same layout as no repeat, so the other branch builds it. That call
        // clears the flag, which is set again so that the user's choice outlives a label too short
        // for two texts.
        UpdateWrapRepeat(false);
        w.m_bRepeat = true;
        return;
    }
    UpdateRepeatCellAssign(n);
    const uint32_t size = w.m_FontSize;
    auto dress = [&](CNxObj* object) {
        if (auto* text = dynamic_cast<CTextObj*>(object)) {
            TurnText(*text, A + 270, false);
            ApplyAlignment(*text, HALIGN_CENTER, VALIGN_TOP);
            ApplyFont(*text, 0x01 | 0x02, m_FontName, size);
        }
    };
    auto it = m_CellList.begin();
    while (it != m_CellList.end() && !(*it && (*it)->m_Address == CPoint(1, 1))) ++it;
    if (it == m_CellList.end()) return;
    CNxObj* master = (*it)->m_pObj;
    const bool copies = master && master->QueryObject(38, 0, 0) != 0;
    if (master) dress(master);
    CNxObj* previous = nullptr;
    for (++it; copies && it != m_CellList.end(); ++it) {
        CTableCell* cell = it->get();
        if (!cell) continue;
        if (cell->m_pObj && (cell->m_pObj->m_nLinkState & 1)) continue;
        // The first copy is linked to the master, and each later one is cloned from the copy
        // before it. Cells that already hold a linked copy are passed over.
        CNxObj* copy = previous ? dynamic_cast<CNxObj*>(previous->Clone())
                                : dynamic_cast<CNxObj*>(CreateLinkObject(master));
        if (!copy) break;
        cell->RemoveObj();
        cell->AssignObj(copy);
        copy->MoveTo(static_cast<tagRECT>(GetCellPosition(*cell, Inside, nullptr)));
        dress(copy);
        previous = copy;
    }
    UpdateCellObjSize(Normal);
}

void CCableObj::UpdateWrapUOM(CCableWrapData::UOM_type unit, CCableWrapData::AWG_type gauge) {
    if (m_LabelType != CABLEWRAP) return;
    // Only the record changes here; the label keeps its size. The gauge is taken over for the AWG
    // unit alone, so the last gauge survives a change to another unit.
    m_Records.m_CableWrap.m_UnitOfMeasure = unit;
    if (unit == CCableWrapData::AWG) m_Records.m_CableWrap.m_AWG = gauge;
}

void CCableObj::UpdateWrapDia(uint32_t diameter) {
    if (m_LabelType == CABLEWRAP) m_Records.m_CableWrap.m_Diameter = diameter;
}

void CCableObj::ApplyWrapUnit(uint32_t unit, uint32_t diameter, uint32_t gauge) {
    CCableWrapData& w = m_Records.m_CableWrap;
    int64_t length = 0, dia = diameter;
    uint32_t used = gauge;
    switch (unit) {
        case CCableWrapData::DIA:
        case CCableWrapData::LEN:
            // The wrap length is the circumference plus 28. The fixed cable kinds below follow the
            // same pattern: a diameter of 170 has a circumference of 534, which makes 562.
            length = int64_t(cable_geometry::Circumference(diameter, 0.5)) + 28;
            break;
        case CCableWrapData::CAT5_6: length = 562, dia = 170; break;
        case CCableWrapData::CAT6e: length = 784, dia = 241; break;
        case CCableWrapData::COAX: length = 651, dia = 198; break;
        case CCableWrapData::AWG: {
            // A gauge beyond the table falls back to the recorded one. Index 0 gives a length of
            // 1451 + 28 = 1479 and a diameter of 1451 / pi, rounded to 462.
            if (used > 12) used = w.m_AWG;
            const uint32_t G = GetAWGLen(used);
            length = int64_t(G) + 28;
            dia = int64_t(G / kPi + 0.5);
            break;
        }
        default:
            return;
    }
    CRect r = m_rect;
    r.NormalizeRect();
    if (NormalAngle() % 180 == 0)
        r.right = r.left + cable_geometry::Fit(length);
    else
        r.bottom = r.top + cable_geometry::Fit(length);
    // The top left corner stays and only the side along the text changes. The record is written
    // after the move, and only if the label is still a cable wrap.
    MoveTo(static_cast<tagRECT>(r));
    if (m_LabelType != CABLEWRAP) return;
    w.m_Diameter = uint32_t(dia);
    w.m_UnitOfMeasure = CCableWrapData::UOM_type(unit);
    if (unit == CCableWrapData::AWG) w.m_AWG = CCableWrapData::AWG_type(used);
}

// ---- punch-down ----

void CCableObj::RebuildPunchDown() {
    // The block size is derived from the record, so callers store their new value first. All cells
    // and their contents are dropped, and the numbers go in last because they need the new cells.
    m_TableSize = PuchDownBlockSize();
    DeleteAllCell();
    InitGrid(IG_DIVIDE, CSize(0, 0));
    UpdateCellAssign();
    UpdateSize(0);
    InsertPunchDownCellNumber();
}

void CCableObj::UpdatePunchDownBlockType(uint32_t blockType) {
    if (blockType > 5 || m_LabelType != PUNCHDOWN) return;
    CCablePunchDownData& p = m_Records.m_PunchDown;
    p.m_BlockType = blockType;
    // Block type 0 has no numbering sequence, so an earlier choice is cleared before the rebuild.
    if (blockType == 0) p.m_SequenceType = CCablePunchDownData::NONE;
    RebuildPunchDown();
}

void CCableObj::UpdatePunchDownSequenceType(CCablePunchDownData::SequenceType sequence) {
    if (m_LabelType != PUNCHDOWN || sequence > CCablePunchDownData::BACKBONE) return;
    m_Records.m_PunchDown.m_SequenceType = sequence;
    RebuildPunchDown();
}

void CCableObj::UpdatePunchDownStartValue(uint32_t value) {
    if (value < 1 || value > 99999 || m_LabelType != PUNCHDOWN) return;
    m_Records.m_PunchDown.m_StartValue = value;
    // The start value does not affect the grid, so the numbers are inserted again without a
    // rebuild.
    InsertPunchDownCellNumber();
}

}  // namespace ngxcore
