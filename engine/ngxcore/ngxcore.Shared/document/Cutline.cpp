/*
 * Turns a page's cut settings into the positions where the label is cut. The settings are
 * m_arrFree, kept in ascending order, and m_nRegular; RecalcArray merges them into m_arrCut, which
 * the counting, piece, clipping and hit-test methods read. Adding, removing or moving a free cut
 * recalculates by itself, but reading XML or writing the members directly does not, so RecalcArray
 * must follow. The limits come from the current sheet and printer, so a change there calls for it
 * too.
 */
#include "document/Cutline.h"

#include "base/MulDiv.h"
#include "base/StringU16.h"
#include "base/ValueList.h"
#include "canvas/NxCanvas.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "gdi/NxRgn.h"
#include "package/NgxCtrl.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"

#include <algorithm>
#include <cstdlib>

namespace ngxcore {

namespace {
constexpr uint32_t kMinLengthBoundsCuts = 0x20;  // paper flag: the sheet's minimum length bounds the cuts
constexpr uint32_t kNoCutLines = 0x18;           // paper flags of media without cut lines
constexpr uint32_t kAbilityMinRectBoundsCuts = 0x80000000u;
// Ten tenths of a millimetre at 720 units to 254 tenths: 7200 / 254 is 28.3, rounded to 28.
constexpr int kOneMillimetre = 28;  // MulDiv(10, 720, 254)

int32_t Lo(int64_t v) {
    return static_cast<int32_t>(v);
}

// The lengths of the sheet along the feed: the sheet keeps its margins in the
// printer's frame, whose y runs along the label in both orientations.
int MinAfterCut(const CLayoutSheet& s) {
    // A piece begins right after a cut, so the top margin is the strip it loses at its start; the
    // bottom margin below is the strip it loses before the next cut.
    return Lo(s.m_rcMinMargin.top);
}
int MinBeforeCut(const CLayoutSheet& s) {
    return Lo(s.m_rcMinMargin.bottom);
}
}  // namespace

CLayoutSheet* CCutline::Sheet() const {
    return m_pRoot ? m_pRoot->GetLayoutSheet() : nullptr;
}

// Without a sheet the label is taken as portrait, so y is used.
int CCutline::Along(const CPoint& p) const {
    const CLayoutSheet* s = Sheet();
    return Lo((!s || s->IsPortrait()) ? p.y : p.x);
}

bool CCutline::IsFree(int position) const {
    return std::find(m_arrFree.begin(), m_arrFree.end(), position) != m_arrFree.end();
}

CCutline& CCutline::Copy(const CCutline& other) {
    if (this == &other) return *this;
    m_nRegular = other.m_nRegular;
    m_arrFree = other.m_arrFree;
    m_arrCut = other.m_arrCut;
    m_pRoot = other.m_pRoot;
    return *this;
}

bool CCutline::IsEnable(Ngx* doc) {
    CLayoutSheet* s = doc ? doc->GetLayoutSheet() : nullptr;
    // Either of the two bits in kNoCutLines is enough to rule cut lines out.
    return s && s->IsMediaTape() && !s->IsWQ() && !(s->m_nFormatFlag & kNoCutLines);
}

// Compares addresses, so a copy held outside a page is never the current one, even with equal
// cuts.
bool CCutline::IsCurrentCutline() const {
    CLayoutPage* page = m_pRoot ? m_pRoot->GetCurrentPage() : nullptr;
    return page && &page->m_cutline == this;
}

CLayoutPage* CCutline::GetLayoutPage() const {
    if (!m_pRoot) return nullptr;
    if (CLayoutPageList* list = m_pRoot->GetPageList())
        for (CLayoutPage* p : list->Pages())
            if (&p->m_cutline == this) return p;
    // Reached by a cut line object that is no listed page's own member, such as a separate copy.
    return m_pRoot->GetCurrentPage();
}

// The largest of the printer's shortest sheet converted to 720 units per inch, the shortest sheet
// rectangle if the ability bit asks for it, and both cut margins plus a millimetre, which leaves
// room to print. A shortest sheet of 180 dots at 360 per inch gives 360; margins of 40 and 40 give
// 108, so 360 wins.
int CCutline::GetMinInterval() const {
    const CLayoutSheet* s = Sheet();
    if (!s) return 0;
    int g = 0;
    const tagSIZE res = s->GetPrinterResolution();
    CNXPrinter* printer = s->GetNxPrinter();
    _NUVEX_INFO* info = printer ? printer->GetNuvexInfoPtr() : nullptr;
    if (info) {
        g = MulDiv(Lo(info->sizeMinSheet.cy), 720, Lo(res.cy));
        if (info->dwDevAbility & kAbilityMinRectBoundsCuts) {
            tagRECT minRect{};
            s->GetMinMaxSheetRect(&minRect, nullptr);
            const int64_t len = s->IsPortrait() ? minRect.bottom - minRect.top : minRect.right - minRect.left;
            g = std::max(g, Lo(len));
        }
    }
    return std::max(g, MinAfterCut(*s) + MinBeforeCut(*s) + kOneMillimetre);
}

// The first piece must hold the sheet's leading margin and the strip before the cut, the last
// piece the strip after the cut and the trailing margin, and neither may be shorter than the
// minimum interval.
void CCutline::GetMinMax(int& min, int& max) const {
    min = max = 0;
    const CLayoutSheet* s = Sheet();
    if (!s) return;
    const int g = GetMinInterval();
    min = std::max(g, MinBeforeCut(*s) + Lo(s->m_rcMargin.top));
    if (s->m_nFormatFlag & kMinLengthBoundsCuts) min = std::max(min, Lo(s->m_sizeMin.cy));
    max = Lo(s->m_sizeSheet.cy) - std::max(g, MinAfterCut(*s) + Lo(s->m_rcMargin.bottom));
    // On a sheet too short for two pieces the range shrinks to one position instead of turning
    // over: length 200 and interval 108 give 108 and 92, and the maximum becomes 108.
    max = std::max(max, min);
}

void CCutline::RecalcArray() {
    m_arrCut.clear();
    if (!m_pRoot || !IsEnable(m_pRoot)) return;
    const CLayoutSheet* s = Sheet();
    int min, max;
    GetMinMax(min, max);
    const int g = GetMinInterval();

    // Spacing is measured from the last cut taken: a refused free cut must not
    // shadow the next one, nor let one through that lies too near a real cut.
    int prev = 0;
    // Relies on ascending order. With an interval of 100, free cuts 150, 200 and 260 yield 150 and
    // 260: 200 is refused, and 260 is measured from 150. The first cut is measured from the
    // sheet's start at 0.
    for (int32_t p : m_arrFree) {
        if (p >= min && p <= max && std::abs(p - prev) >= g) {
            m_arrCut.push_back(p);
            prev = p;
        }
    }
    if (m_nRegular == 0) return;
    // Writes the raised interval back to the member, so a later save stores it too. The check that
    // follows matters because a step of zero or less would never end the loop.
    m_nRegular = std::max(m_nRegular, g);
    if (m_nRegular <= 0) return;

    // Merge the multiples of the interval into the sorted free cuts; a free
    // cut always wins over a regular one too close to it.
    const int64_t height = s->m_sizeSheet.cy;
    size_t at = 0;
    // With a free cut at 250, and both interval and minimum at 100, the multiple 100 goes in
    // before it, 200 and 300 are dropped as too near, and 400 is added, giving 100, 250, 400.
    // Since both sequences ascend, the index only moves forward.
    for (int64_t l = m_nRegular; l < height; l += m_nRegular) {
        if (l < min || l > max) continue;
        const int v = Lo(l);
        bool examined = false;
        int last = 0;
        while (at < m_arrCut.size()) {
            const int m = m_arrCut[at];
            examined = true;
            last = m;
            if (m >= v || std::abs(v - m) < g) break;
            ++at;
        }
        // If no entry was left to examine, the one before is the regular cut just inserted, a full
        // interval back, so comparing with 0 is enough.
        if (std::abs(v - (examined ? last : 0)) >= g) {
            m_arrCut.insert(m_arrCut.begin() + static_cast<std::ptrdiff_t>(at), v);
            ++at;
        }
    }
}

int CCutline::GetCount(bool withAutoLength) {
    // The geometry belongs to the current page, so a cut line of another page answers with its
    // last count, whichever flag is passed now; -1 means never counted.
    if ((!m_pRoot || !IsCurrentCutline()) && m_nCount >= 0) return m_nCount;
    const CLayoutSheet* s = Sheet();
    if (!s) return m_nCount = 0;
    int count = static_cast<int>(m_arrCut.size());
    if (withAutoLength && s->IsAuto()) {
        tagRECT sheet{};
        m_pRoot->GetSheetRect(&sheet, nullptr, true);
        // On an automatic length, cuts too near the actual end do not count. An end of 500 with
        // interval 100 gives a limit of 400, so 400 counts and 450 does not. As the array ascends,
        // the counted cuts are its first entries.
        const int limit = Lo(s->IsPortrait() ? sheet.bottom : sheet.right) - GetMinInterval();
        count = 0;
        while (count < static_cast<int>(m_arrCut.size()) && m_arrCut[static_cast<size_t>(count)] <= limit)
            ++count;
    }
    return m_nCount = count;
}

// Pieces run from 0 to count, and piece k lies between cuts k - 1 and k; the outer edges come from
// the whole rectangle. With cuts 250 and 400, lead 10 and trail 20, piece 1 runs from 260 to 380
// and piece 2 from 410 to the end.
CRect CCutline::Piece(const CRect& whole, int piece, int count, int lead, int trail) const {
    CRect r = whole;
    if (count == 0) return r;
    const bool portrait = !Sheet() || Sheet()->IsPortrait();
    const int n = static_cast<int>(m_arrCut.size());
    if (piece > 0 && piece - 1 < n) {
        const int64_t start = m_arrCut[static_cast<size_t>(piece - 1)] + lead;
        (portrait ? r.top : r.left) = start;
    }
    if (piece < count && piece < n) {
        const int64_t end = m_arrCut[static_cast<size_t>(piece)] - trail;
        (portrait ? r.bottom : r.right) = end;
    }
    return r;
}

CRect CCutline::GetSheetRect(int piece, bool withAutoLength) {
    tagRECT sheet{}, printable{};
    if (m_pRoot) m_pRoot->GetSheetRect(&sheet, &printable, withAutoLength);
    return Piece(CRect(sheet), piece, GetCount(withAutoLength), 0, 0);
}

CRect CCutline::GetPrintableRect(int piece, bool withAutoLength) {
    tagRECT sheet{}, printable{};
    if (m_pRoot) m_pRoot->GetSheetRect(&sheet, &printable, withAutoLength);
    const CLayoutSheet* s = Sheet();
    const int lead = s ? MinAfterCut(*s) : 0;
    const int trail = s ? MinBeforeCut(*s) : 0;
    return Piece(CRect(printable), piece, GetCount(withAutoLength), lead, trail);
}

// Limits drawing to the printable parts of the pieces, leaving out the strips around the cuts.
// Returns the number of pieces, one more than the cuts, or 0 without cuts, when the clip stays as
// it was.
int CCutline::SetClipRgn(NxCanvas* canvas) {
    const int count = GetCount(true);
    if (count <= 0 || !canvas) return count;
    NxRgn region;
    bool any = false;
    for (int i = 0; i <= count; ++i) {
        tagRECT r = GetPrintableRect(i, true);
        canvas->LPtoDP(&r);
        // A piece can become empty once its margins are taken off or it is converted to device
        // units; it must not start the region.
        if (!(r.left < r.right && r.top < r.bottom)) continue;
        if (!any) {
            region.CreateRectRgnIndirect(&r);
            any = true;
        } else {
            NxRgn piece;
            piece.CreateRectRgnIndirect(&r);
            region.CombineRgn(&region, &piece, 2);
            piece.DeleteObject();
        }
    }
    if (!any || region.IsEmpty()) {
        // With nothing printable the clip is emptied; leaving it alone would let the whole sheet
        // be drawn.
        canvas->IntersectClipRect(0, 0, 0, 0);
    } else {
        canvas->SelectClipRgn(&region, 1);
    }
    region.DeleteObject();
    return count + 1;
}

// The index is into m_arrFree, not m_arrCut, and -1 means no free cut within half the minimum
// interval.
int CCutline::GetIndex(int position) const {
    const int half = GetMinInterval() / 2;
    for (size_t i = 0; i < m_arrFree.size(); ++i)
        if (std::abs(m_arrFree[i] - position) <= half) return static_cast<int>(i);
    return -1;
}

int CCutline::HitTest(const CPoint& point, bool useY, int tolerance) const {
    const int c = Lo(useY ? point.y : point.x);
    for (int32_t pos : m_arrCut) {
        if (std::abs(pos - c) > tolerance) continue;
        // Without a regular interval all effective cuts are free, so the search is skipped. A free
        // cut that falls on a multiple counts as free.
        return (m_nRegular == 0 || IsFree(pos)) ? 1 : 2;
    }
    return 0;
}

bool CCutline::IsRegularCut(int index) const {
    if (m_nRegular == 0 || index < 0 || index >= static_cast<int>(m_arrCut.size())) return false;
    return !IsFree(m_arrCut[static_cast<size_t>(index)]);
}

CRect CCutline::GetCutlineRect() const {
    const CLayoutSheet* s = Sheet();
    if (!s) return CRect();
    tagRECT rc{};
    s->GetSheetRect(rc);
    int min, max;
    GetMinMax(min, max);
    CRect r(rc);
    if (s->IsPortrait()) {
        r.top = min;
        r.bottom = max;
    } else {
        r.left = min;
        r.right = max;
    }
    return r;
}

int CCutline::GetDeviceArray(std::vector<uint32_t>& out, NxCanvas* canvas, bool useY) {
    if (!canvas) return 0;
    const int count = GetCount(canvas->IsPrinting());
    for (int i = 0; i < count && i < static_cast<int>(m_arrCut.size()); ++i) {
        // Both coordinates carry the position, so the conversion works for either direction and
        // useY picks the result. Values are appended; the caller's vector is not cleared.
        tagPOINT p{m_arrCut[static_cast<size_t>(i)], m_arrCut[static_cast<size_t>(i)]};
        canvas->LPtoDP(&p, 1);
        out.push_back(static_cast<uint32_t>(useY ? p.y : p.x));
    }
    return count;
}

// Stops at the first free cut beyond the new one, which is both the insertion point that keeps the
// order and the last neighbour that could be too near. Regular cuts are not checked, since they
// give way in RecalcArray.
bool CCutline::AddCutline(CPoint point) {
    if (!Sheet()) return false;
    const int a = Along(point);
    int min, max;
    GetMinMax(min, max);
    if (a < min || a > max) return false;
    auto it = m_arrFree.begin();
    for (; it != m_arrFree.end(); ++it) {
        if (std::abs(*it - a) < GetMinInterval()) return false;
        if (*it > a) break;
    }
    m_arrFree.insert(it, a);
    RecalcArray();
    return true;
}

bool CCutline::RemoveCutline(CPoint point) {
    if (m_arrFree.empty() || !Sheet()) return false;
    const int a = Along(point);
    const int half = GetMinInterval() / 2;
    for (auto it = m_arrFree.begin(); it != m_arrFree.end(); ++it) {
        if (std::abs(*it - a) < half) {
            m_arrFree.erase(it);
            RecalcArray();
            return true;
        }
    }
    return false;
}

bool CCutline::MoveCutline(CPoint newPoint, CPoint oldPoint) {
    if (!Sheet()) return false;
    const int from = Along(oldPoint);
    const int to = Along(newPoint);
    const int half = GetMinInterval() / 2;
    size_t found = m_arrFree.size();
    for (size_t i = 0; i < m_arrFree.size(); ++i) {
        if (std::abs(m_arrFree[i] - from) <= half) {
            found = i;
            break;
        }
    }
    if (found == m_arrFree.size()) return false;
    // Refuses a target close to another free cut before anything has been changed.
    for (size_t i = 0; i < m_arrFree.size(); ++i)
        if (i != found && std::abs(m_arrFree[i] - to) <= half) return false;
    const int f = m_arrFree[found];
    // Taken out first, or a short move would be refused for lying too near its own old position.
    m_arrFree.erase(m_arrFree.begin() + static_cast<std::ptrdiff_t>(found));
    const bool added = AddCutline(newPoint);
    // Puts the old cut back; both coordinates are the same so that Along returns f in either
    // orientation.
    if (!added) AddCutline(CPoint(f, f));
    // AddCutline recalculates only when it succeeds, so this call keeps m_arrCut in step with
    // m_arrFree in the other case.
    RecalcArray();
    return added;
}

bool CCutline::SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save) {
    try {
        if (save) {
            xmlNodePtr node = ctx.CreateNode("style:cutLine", sheet);
            if (!node) return false;
            ctx.SetAttributeString("regularCut", CNgxCtrl::PtdpiToPt(m_nRegular), node);
            std::u16string text;
            for (int32_t f : m_arrFree) {
                if (!text.empty()) text += u' ';
                text += CNgxCtrl::PtdpiToPt(f);
            }
            ctx.SetAttributeString("freeCut", text, node);
            return true;
        }
        xmlNodePtr node = ctx.GetNode("style:cutLine", sheet, 0);
        m_nRegular = Lo(ctx.GetAttributeLength("regularCut", node, u"0pt"));
        m_pRoot = ctx.m_pNgx;
        m_arrFree.clear();
        const std::u16string text = ctx.GetAttributeString("freeCut", node, u"");
        std::u16string field;
        for (int i = 0; ExtractSubString(field, text, i, u' '); ++i) {
            if (field.empty()) continue;
            // Entries stay in file order, which RecalcArray and AddCutline expect to be ascending.
            // Empty fields from doubled spaces were skipped above.
            m_arrFree.push_back(Lo(CNgxCtrl::PtToPtdpi(field)));
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ngxcore
