// Fitting the grid to the cells' objects, the relayout after every edit,
// and moving the table's rectangle.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "document/Ngx.h"
#include "table/TableObj.h"
#include "text/TextObj.h"

namespace ngxcore {

namespace {

// Everything a text's layout into a frame reads, and what it leaves behind,
// as bytes: the frame, the text and its runs with their fonts, the frame-mode
// options, the alignments, the measured block and the document's writing
// direction.
class TextLayoutKey {
public:
    TextLayoutKey(CTextObj& text, const CRect& frame, std::string& out) : out_(out) {
        out_.clear();
        Add(&text);
        Add(frame);
        Add(text.m_rect.Get());
        Add(text.m_nAngle);
        Add(text.m_pen.m_nStyle);
        Add(text.m_pen.m_width);
        Add(text.m_pRoot);
        Add(text.m_pRoot && text.m_pRoot->GetRTLMode());
        Add(text.m_strText);
        for (int32_t v : {text.m_nCharCount, text.m_nTextControl, text.m_bShrink, text.m_bAutoLF,
                          text.m_bAspectNormal, text.m_bClipFrame, text.m_bAvoidImage, text.m_nHAlign,
                          text.m_nVAlign, text.m_nInLineAlign, text.m_bVertical, text.m_nCharSpace,
                          text.m_nLineSpace, text.m_nOrgPoint, text.m_nShrinkRatio, text.m_bNullBlock,
                          text.m_bCombinedChars, text.m_bLastClm, text.m_bCurrent, text.m_nItemCount,
                          text.m_bRotatedCopy, text.m_bOrientChanged})
            Add(v);
        Add(text.m_bUndetermined);
        Add(text.m_bInputResize);
        Add(text.m_pRotatedCopy);
        Add(text.m_rcInner);
        Add(text.m_sizeText);
        Add(text.m_vecLine.size());
        Add(text.m_vecNumArea.size());
        for (const NXNUMAREA& area : text.m_vecNumArea) Add(area);
        Add(text.m_vecImageRect.size());
        for (const CRect& r : text.m_vecImageRect) Add(r);
        Add(text.m_fontCur);
        Add(text.m_listString.size());
        for (const CNxString* run : text.m_listString) {
            Add(run->size());
            out_.append(reinterpret_cast<const char*>(run->data()), run->size() * sizeof(uint16_t));
            Add(run->m_FontInfo);
            for (int32_t v : {int32_t(run->m_nTextAlign), run->m_nRotate, run->m_bVertical, run->m_nCharSpace,
                              run->m_nSheetInfo, run->m_nPosX, run->m_nPosY, run->m_nWidth, run->m_nHeight,
                              run->m_nAscent, run->m_nOverhangL, run->m_nOverhangR, run->m_nLineAscent,
                              run->m_nLineDescent, run->m_nItemIndex, run->m_bViewLineEnd, run->m_bLogLineEnd,
                              run->m_bViewParaEnd, run->m_bLogParaEnd, run->m_nPosFlag, run->m_bKumiRun,
                              run->m_bChildSizeDirty, run->m_nRTLOffset})
                Add(v);
            Add(run->m_vecKintouSpace.size());
            for (uint32_t v : run->m_vecKintouSpace) Add(v);
            const CNxObj* inner = run->GetInnerObj();
            Add(inner);
            if (inner) Add(inner->m_rect.Get());
        }
    }

private:
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Add(const std::u16string& s) {
        Add(s.size());
        out_.append(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t));
    }
    void Add(const CNxFontInfo& f) {
        Add(f.elfLogFont);
        Add(f.elfFullName);
        Add(f.elfStyle);
        for (int32_t v : {f.m_nEffect, f.m_nUnderline, f.m_nStrikeout, f.m_nPoint, f.m_nOrgPoint})
            Add(v);
        for (uint32_t v : {f.m_nStyle, f.m_nRTL, f.m_nFontType}) Add(v);
    }

    std::string& out_;
};

// A cell text moved into its frame. Laying a text out costs its shaping and
// line breaking again; a text whose layout last left everything it depends
// on as it found it, and that nothing has changed since, is already laid out
// for the same frame.
void MoveTextTo(CTableCell& cell, CTextObj& text, const CRect& frame) {
    std::string before;
    TextLayoutKey(text, frame, before);
    if (cell.m_bTextLayoutSettled && before == cell.m_TextLayoutKey) return;
    text.MoveTo(frame);
    TextLayoutKey(text, frame, cell.m_TextLayoutKey);
    cell.m_bTextLayoutSettled = cell.m_TextLayoutKey == before;
}

// Fits a cell's object into the cell's inside rectangle; false when it does
// not fit there.
bool FitObjectToCell(CTableCell& cell, const CRect& r, bool autoSize) {
    CNxObj* object = cell.m_pObj;
    auto* text = dynamic_cast<CTextObj*>(object);
    if (text) text->SetTextOption(int(autoSize));
    bool fits = true;
    if (object->QueryObject(26, 0, 0) != 0) {
        const CRect old = object->m_rect;
        object->MoveTo(r, 1, 0, r);
        CRect now = object->m_rect;
        now.NormalizeRect();
        if (now.Width() == 0 || now.Height() == 0) {
            object->MoveTo(old);
            fits = false;
        }
    } else if (text) {
        MoveTextTo(cell, *text, r);
    } else {
        object->MoveTo(r);
    }
    CRect now = object->m_rect;
    now.NormalizeRect();
    return fits && now.Width() <= r.Width() && now.Height() <= r.Height();
}

CSize SizeOf(const CRect& r) {
    return CSize(r.Width(), r.Height());
}

// What a cell holding an object asks of the boundary it ends at: to lie at
// least need + 1 past the boundary before its first line.
struct CellNeed {
    int64_t start;
    int need;
};

}  // namespace

void CTableObj::SetUnfixedCmbGrid(CTableGrid& grid) {
    const int n = int(grid.size()) - 1;
    if (n < 2) return;
    int b = 1;
    while (b < n) {
        if (grid[size_t(b)] != 0) {
            ++b;
            continue;
        }
        int j = 0;
        while (b + j <= n && grid[size_t(b + j)] == 0) ++j;
        if (b + j > n) break;
        const int g = grid[size_t(b + j)] - grid[size_t(b - 1)];
        const int q = g / (j + 1), r = g % (j + 1);
        for (int t = 0; t < j; ++t) grid[size_t(b + t)] = grid[size_t(b + t - 1)] + q + (r > t ? 1 : 0);
        b += j;
    }
}

void CTableObj::UpdateAxisGrid(bool columns, UgMode mode) {
    CTableGrid& O = columns ? m_XGrid : m_YGrid;
    const int count = int(columns ? m_TableSize.cx : m_TableSize.cy);
    if (count < 1 || int(O.size()) != count + 1) return;
    const int w = int(m_pen.m_width.x);
    const int margin = w > 0 ? 2 * ((w + 1) / 2 + 10) : 0;
    const bool straight = NormalAngle() % 180 == 0;
    std::vector<int32_t> N(size_t(count) + 1, 0), F(size_t(count) + 1, 0);
    std::vector<std::vector<CellNeed>> needs(size_t(count) + 1);
    int flexible = 0;
    for (int d = 1; d <= count; ++d) {
        bool anyObject = false, anyCell = false;
        int keep = 0;
        for (auto& cell : m_CellList) {
            CTableCell& c = *cell;
            const int64_t start = columns ? c.m_Address.x : c.m_Address.y;
            long& span = columns ? c.m_Span.cx : c.m_Span.cy;
            if (start < 1 || start > count) continue;
            span = std::clamp<long>(span, 1, long(count - start + 1));
            if (start + span - 1 != d) continue;
            anyCell = true;
            int need = margin;
            if (c.m_pObj) {
                anyObject = true;
                need += (columns == straight) ? c.ObjWidth() : c.ObjHeight();
                needs[size_t(d)].push_back(CellNeed{start, need});
            }
            const int top = N[size_t(start - 1)];
            const int old = O[size_t(d)] - O[size_t(start - 1)];
            switch (mode) {
                case UG_FIT:
                    N[size_t(d)] = std::max(N[size_t(d)], top + 1 + need);
                    // Empty cells ending here may start at different rows: the
                    // boundary keeps the old height below each of their new
                    // tops, or it would fall above one that moved down.
                    keep = std::max(keep, top + old);
                    break;
                case UG_GROW_TRACK: {
                    const int v = top + 1 + std::max(need, old - 1);
                    O[size_t(d)] = v;
                    N[size_t(d)] = std::max(N[size_t(d)], v);
                    break;
                }
                default:
                    N[size_t(d)] = std::max(N[size_t(d)], top + 1 + std::max(need, old - 1));
                    break;
            }
        }
        if (mode == UG_FIT && !anyObject) N[size_t(d)] = anyCell ? keep : 0;
        if (mode == UG_GROW_KEEP && !anyObject && N[size_t(d)] > 0) {
            F[size_t(d)] = -1;
            ++flexible;
        }
    }
    if (flexible > 0) {
        const int e = N[size_t(count)] - O[size_t(count)];
        if (e > 0) {
            const int per = e / flexible;
            const int last = flexible >= 2 ? e - (flexible - 1) * per : per;
            const int minimum = MinCellSize();
            int seen = 0;
            // Each fixed boundary is placed from the fixed one before it: a
            // boundary inside a merged cell is still unfixed (0) here, and
            // measuring from it would undo the room given back above it, or
            // put the merged cell's end above its top.
            int fixedIndex = 0, fixedBefore = 0, fixedAfter = 0;
            for (int i = 1; i <= count; ++i) {
                if (N[size_t(i)] <= 0) continue;
                const int own = N[size_t(i)] - fixedBefore;
                const int lines = i - fixedIndex;
                fixedIndex = i;
                fixedBefore = N[size_t(i)];
                if (F[size_t(i)] == -1) {
                    ++seen;
                    N[size_t(i)] =
                        fixedAfter + std::max(own - (seen == flexible ? last : per), lines * minimum);
                } else {
                    N[size_t(i)] = fixedAfter + own;
                    // A merged cell over a row that gave room back has lost
                    // it too; it keeps what its object needs.
                    for (const CellNeed& n : needs[size_t(i)])
                        N[size_t(i)] = std::max(N[size_t(i)], N[size_t(n.start - 1)] + 1 + n.need);
                }
                fixedAfter = N[size_t(i)];
            }
        }
    }
    CTableGrid fitted;
    fitted.assign(N.begin(), N.end());
    SetUnfixedCmbGrid(fitted);
    O = fitted;
}

void CTableObj::UpdateGrid(UgMode mode) {
    UpdateXGrid(mode);
    UpdateYGrid(mode);
}

void CTableObj::UpdateSize(int mode) {
    if (!m_XGrid.IsConsistent(m_TableSize.cx) || !m_YGrid.IsConsistent(m_TableSize.cy)) return;
    UgMode fit = UG_FIT;
    // The cells the objects were fitted into, by cell in list order; none
    // when the objects keep their own sizes.
    std::vector<CSize> fittedInto;
    if (mode != 0 || !m_bAutoSize) {
        const bool fits = UpdateCellObjSize(Normal);
        // An object that cannot take its cell's size (a barcode is never
        // narrower than its narrowest module allows) widens its own column
        // and row and the table with them: the empty ones keep their sizes
        // rather than being squeezed to give the room back.
        fit = mode == 1 || (mode == 0 && !fits) ? UG_GROW : UG_GROW_KEEP;
        fittedInto.reserve(m_CellList.size());
        for (const auto& cell : m_CellList)
            fittedInto.push_back(SizeOf(GetCellPosition(*cell, Inside, nullptr)));
    }
    AdjustGridToPosition(CSize(0, 0));
    UpdateXGrid(fit);
    UpdateYGrid(fit);
    AdjustPositionToGrid();
    // The fitting can resize a cell whose object was fitted into it above: a
    // merged cell beside a row that grew, a row raised to the minimum cell
    // size, a cell of a table too small for its rows. Such an object takes
    // its new cell now; left at the old size it would take it at the next
    // relayout, and a saved table would change on being opened again.
    size_t index = 0;
    for (auto& cell : m_CellList) {
        const size_t i = index++;
        if (!cell->m_pObj) continue;
        if (i < fittedInto.size()) {
            const CRect r = GetCellPosition(*cell, Inside, nullptr);
            if (SizeOf(r) != fittedInto[i]) FitObjectToCell(*cell, r, m_bAutoSize);
        }
        cell->UpdateAlignment();
    }
}

bool CTableObj::UpdateCellObjSize(UcpMode mode) {
    bool fits = true;
    for (auto& cell : m_CellList) {
        CNxObj* object = cell->m_pObj;
        if (!object) continue;
        const CRect r = GetCellPosition(*cell, Inside, nullptr);
        if (mode == Normal) {
            if (!FitObjectToCell(*cell, r, m_bAutoSize)) fits = false;
        } else if (mode == Html) {
            CRect now = object->m_rect;
            now.NormalizeRect();
            if (now.Width() > r.Width()) object->MoveTo(r, 2, 0, r);
        }
        cell->UpdateAlignment();
    }
    return fits;
}

bool CTableObj::MoveTo(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return false;
    m_rect.OffsetRect(dx, dy);
    UpdateCellObjSize(MoveOnly);
    return true;
}

bool CTableObj::MoveTo(const tagRECT& rect) {
    if (m_rect == rect) return false;
    m_rect = rect;
    m_rect.NormalizeRect();
    UpdateCellObjSize(Normal);
    UpdateSize(2);
    return true;
}

bool CTableObj::MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) {
    if (kind == 2) {
        m_rect = rect;
        UpdateCellObjSize(Html);
        AdjustGridToPosition(m_TableSize);
        UpdateXGrid(UG_FIT);
        UpdateYGrid(UG_FIT);
        AdjustPositionToGrid();
        return true;
    }
    if (kind == 1) return CNxObj::MoveTo(rect, kind, anchor, limit);
    return MoveTo(rect);
}

}  // namespace ngxcore

namespace ngxcore {

bool CTableObj::Rotate(int32_t angle) {
    const int32_t old = m_nAngle;
    if (!CNxObj::Rotate(angle)) return false;
    for (auto& cell : m_CellList) {
        CNxObj* object = cell->m_pObj;
        if (!object) continue;
        const int turned = (((object->m_nAngle + m_nAngle - old) % 360) + 360) % 360;
        object->Rotate(turned);
    }
    UpdateCellObjSize(MoveOnly);
    return true;
}

}  // namespace ngxcore
