// Layout operations on a selection: alignment, even distribution, step and
// maximal resizing, rotation and the stacking order.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/CNxRect.h"
#include "document/Cutline.h"
#include "document/LayoutPage.h"
#include "document/LayoutStyle.h"
#include "document/Ngx.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

// Resizing limits used by OnLayoutSize: kStep is how far the moving edge travels on each axis,
// kMaxExtent caps either side when enlarging, and kMinSum is the width plus height that shrinking
// must stay above.
constexpr int64_t kStep = 24, kMaxExtent = 28800, kMinSum = 60;
// Half the side of the square inscribed in a circle of diameter 1, the square root of 2 divided by
// 4. A circle 1000 wide gives 353 on each side of the centre.
constexpr double kInscribed = 0.35355339;

// Yields null for a null pointer as well as for an object that is no CNxObj, so the loops below
// need just one test before skipping an entry.
CNxObj* AsObj(INxObj* o) {
    return dynamic_cast<CNxObj*>(o);
}

// Goes by the class name registered for the object's exact dynamic type; a type without a registry
// entry counts as not text.
bool IsTextKind(CNxObj& obj) {
    const tagNGXTAG* tag = CNxObjRegistry::FindByType(typeid(obj));
    return tag && std::string(tag->className) == "CTextObj";
}

// An object's rectangle can run backwards, with left greater than right. Working on a normalized
// copy leaves the object's own orientation untouched.
CRect Normal(const CRect& r) {
    CRect n = r;
    n.NormalizeRect();
    return n;
}

}  // namespace

// Insertion sort by one element: the object goes before the first entry that sorts after it, by
// top then left when vertical, otherwise by left then top. Equal positions go behind existing
// ones, so ties keep their source order. Whatever is not a CNxObj is left out, which lets callers
// use the entries of a sorted list without a null test.
void CLayoutStyle::AddObjectList(NxObjPtrList& list, INxObj* object, bool vertical) {
    CNxObj* obj = AsObj(object);
    if (!obj) return;
    const CRect r = Normal(obj->m_rect);
    for (auto it = list.begin(); it != list.end(); ++it) {
        CNxObj* e = AsObj(*it);
        if (!e) continue;
        const CRect er = Normal(e->m_rect);
        const bool before = vertical ? (r.top < er.top || (r.top == er.top && r.left < er.left))
                                     : (r.left < er.left || (r.left == er.left && r.top < er.top));
        if (before) {
            list.insert(it, object);
            return;
        }
    }
    list.push_back(object);
}

// With a reference, objects stay only if they answer query 22 as the reference does. Unless
// includeAll is set, a nonzero answer to query 23 also drops an object.
int CLayoutStyle::SortObjectList(const NxObjPtrList& source, NxObjPtrList& target, bool vertical, INxObj* reference,
                                 bool includeAll) {
    target.clear();
    int n = 0;
    const int64_t kind = reference ? reference->QueryObject(22, 0, 0) : 0;
    for (INxObj* o : source) {
        if (!o) continue;
        if (reference && o->QueryObject(22, 0, 0) != kind) continue;
        if (!includeAll && o->QueryObject(23, 0, 0) != 0) continue;
        AddObjectList(target, o, vertical);
        ++n;
    }
    return n;
}

CRect Ngx::LayoutPrintArea(bool longAdjust) {
    tagRECT p{};
    GetSheetRect(nullptr, &p, longAdjust);
    return CRect(p);
}

// Invalidates before and after the move so that both the old and the new place are covered. A zero
// move returns early and leaves the document unmodified.
void Ngx::MoveSelected(CNxObj* obj, int64_t dx, int64_t dy) {
    if (dx == 0 && dy == 0) return;
    obj->Invalidate(nullptr);
    obj->MoveTo(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    obj->Invalidate(nullptr);
    SetModifiedFlag(true);
}

void Ngx::LayoutAlign(enumLayoutAlign align, NxObjPtrList* list, bool toPrintArea) {
    if (!list) return;
    // Codes 109 to 114 align to the selection and 115 to 120 to the print area, in the same order.
    // Alignment 3 to the print area gives 118, which OnLayoutAlign turns back into case 3, the top
    // edge. Values outside 0 to 4 fall to 5, the bottom edge.
    const uint32_t a = (align >= 0 && align <= 4) ? uint32_t(align) : 5u;
    OnLayoutAlign((toPrintArea ? 115 : 109) + a, list);
}

bool Ngx::IsAlignSheet(uint32_t code) {
    return code < 109 || code > 114;
}

bool Ngx::GetSelectionRect(CRect& out, NxObjPtrList* list) {
    out = CRect(GetObjectsRect(list));
    return !out.IsRectEmpty();
}

void Ngx::OnLayoutAlign(uint32_t code, NxObjPtrList* list) {
    CLayoutSheet* sheet = GetLayoutSheet();
    CRect R;
    if (!IsAlignSheet(code)) {
        if (!GetSelectionRect(R, list)) return;
    } else {
        R = LayoutPrintArea(sheet && sheet->IsLongLabel());
    }
    const int64_t cx = (R.left + R.right) / 2, cy = (R.top + R.bottom) / 2;
    const uint32_t k = (code >= 115 ? code - 115 : code - 109);
    for (INxObj* o : *list) {
        CNxObj* obj = AsObj(o);
        if (!obj) continue;
        const CRect& r = obj->m_rect;
        // Edges are taken with min and max because the rectangle may run backwards: with R.left
        // 100 and an object from 300 to 200, dx is 100 - 200 = -100. The centre cases need no such
        // care, as a sum ignores order.
        int64_t dx = 0, dy = 0;
        switch (k) {
            case 0: dx = R.left - std::min(r.left, r.right); break;
            case 1: dx = cx - (r.left + r.right) / 2; break;
            case 2: dx = R.right - std::max(r.left, r.right); break;
            case 3: dy = R.top - std::min(r.top, r.bottom); break;
            case 4: dy = cy - (r.top + r.bottom) / 2; break;
            default: dy = R.bottom - std::max(r.top, r.bottom); break;
        }
        MoveSelected(obj, dx, dy);
    }
}

void Ngx::LayoutAlignJustify(bool alongY, NxObjPtrList* list, bool toPrintArea) {
    if (!list) return;
    OnLayoutAlignJustify(alongY ? 107 : 106, list, toPrintArea);
}

void Ngx::OnLayoutAlignJustify(uint32_t code, NxObjPtrList* list, bool toPrintArea) {
    CLayoutSheet* sheet = GetLayoutSheet();
    CRect R;
    if (toPrintArea) {
        R = LayoutPrintArea(sheet && sheet->IsLongLabel());
    } else if (!GetSelectionRect(R, list)) {
        return;
    }
    const bool vertical = code == 107;
    NxObjPtrList sorted;
    const int n = CLayoutStyle::SortObjectList(*list, sorted, vertical, nullptr, false);
    // Fewer than two objects leave no gap to share out, and n - 1 below would divide by zero.
    if (n < 2) return;
    int64_t total = 0;
    for (INxObj* o : sorted) {
        const CRect r = Normal(AsObj(o)->m_rect);
        total += vertical ? r.Height() : r.Width();
    }
    // Three objects of widths 200, 300 and 200 in an area 1000 wide leave 300, so the gap is 150
    // and they start at 0, 350 and 800. The gap turns negative when the objects exceed the area,
    // and they then overlap evenly. Integer division can leave the last one a few units short of
    // the far edge.
    const int64_t gap = ((vertical ? R.Height() : R.Width()) - total) / (n - 1);
    int64_t pos = vertical ? R.top : R.left;
    for (INxObj* o : sorted) {
        CNxObj* obj = AsObj(o);
        const CRect r = Normal(obj->m_rect);
        const int64_t d = pos - (vertical ? r.top : r.left);
        pos += (vertical ? r.Height() : r.Width()) + gap;
        MoveSelected(obj, vertical ? 0 : d, vertical ? d : 0);
    }
}

void Ngx::LayoutResize(bool enlarge, NxObjPtrList* list) {
    if (!list) return;
    OnLayoutSize(enlarge ? 3830 : 3831, list);
}

void Ngx::OnLayoutSize(uint32_t code, NxObjPtrList* list) {
    const bool enlarge = code == 3830;
    // Moves edge b while a stays fixed, in whichever direction the rectangle runs. Shrinking stops
    // at a instead of crossing it: 100 to 200 becomes 100 to 176, 100 to 110 collapses to 100, and
    // the reversed 200 to 100 becomes 200 to 124.
    auto edge = [&](int64_t a, int64_t b) {
        if (enlarge) return a <= b ? b + kStep : b - kStep;
        if (a <= b) return a < b - kStep ? b - kStep : a;
        return b + kStep < a ? b + kStep : a;
    };
    for (INxObj* o : *list) {
        CNxObj* obj = AsObj(o);
        if (!obj) continue;
        const CRect r = obj->m_rect;
        const tagRECT box{r.left, r.top, edge(r.left, r.right), edge(r.top, r.bottom)};
        const tagRECT ratio = r;
        tagRECT fitted{};
        CNxRect::ProperRect(&box, &ratio, &fitted, !enlarge, false);
        const int64_t w = std::llabs(fitted.right - fitted.left), h = std::llabs(fitted.bottom - fitted.top);
        // The limits are tested on the fitted result, so an object that would break them keeps its
        // present size while the others still change. Shrinking to 30 by 30 is refused, to 31 by
        // 30 is allowed.
        if (enlarge ? (w > kMaxExtent || h > kMaxExtent) : (w + h <= kMinSum)) continue;
        obj->Invalidate(nullptr);
        obj->MoveTo(fitted, 5, 0, tagRECT{});
        obj->Invalidate(nullptr);
        SetModifiedFlag(true);
    }
}

// Picks the segment between cut lines that holds the centre of the objects, along y for a portrait
// sheet and along x otherwise. Returns false without a page, a sheet or a cut line, and the caller
// then keeps the whole area.
bool Ngx::GetCutlinePrintRectFromObj(const CRect& objects, CRect& out) {
    CLayoutPage* page = GetCurrentPage();
    CLayoutSheet* sheet = GetLayoutSheet();
    if (!page || !sheet) return false;
    CCutline& cut = page->m_cutline;
    const int n = cut.GetCount(false);
    if (n <= 0) return false;
    const int64_t cx = (objects.left + objects.right) / 2, cy = (objects.top + objects.bottom) / 2;
    for (int i = 0; i < n; ++i) {
        out = cut.GetPrintableRect(i, true);
        const CRect s = cut.GetSheetRect(i, true);
        if (sheet->IsPortrait() ? cy <= s.bottom : cx <= s.right) return true;
    }
    // n cut lines make n + 1 segments, so a centre past the last line belongs to index n.
    out = cut.GetPrintableRect(n, true);
    return true;
}

void Ngx::LayoutResizeMaximize(bool keepProportions, NxObjPtrList* list) {
    if (!list) return;
    OnLayoutSizeMax(keepProportions ? 3833 : 3832, list);
}

void Ngx::OnLayoutSizeMax(uint32_t code, NxObjPtrList* list) {
    CLayoutSheet* sheet = GetLayoutSheet();
    if (!sheet) return;
    const CRect S(GetObjectsRect(list));
    tagRECT pT{};
    CRect T;
    if (!GetSheetRect(nullptr, &pT, code == 3832)) {
        T = CRect(pT);
        // An area whose shape contradicts the sheet's orientation is extended to a square on its
        // longer side, keeping its top left corner: 600 by 900 on a landscape sheet becomes 900 by
        // 900.
        if (!sheet->IsPortrait() && T.Height() > T.Width()) {
            const int64_t h = T.Height();
            T.right = T.left + h;
            T.bottom = T.top + h;
        } else if (sheet->IsPortrait() && T.Width() > T.Height()) {
            const int64_t w = T.Width();
            T.right = T.left + w;
            T.bottom = T.top + w;
        }
    } else {
        T = CRect(pT);
    }
    // On a circular print area the target is the inscribed rectangle, and cut lines are not
    // consulted.
    if (sheet->IsCirclePrintArea()) {
        const int64_t cx = (T.left + T.right) / 2, cy = (T.top + T.bottom) / 2;
        const int64_t hw = int64_t(double(T.Width()) * kInscribed), hh = int64_t(double(T.Height()) * kInscribed);
        T = CRect(cx - hw, cy - hh, cx + hw, cy + hh);
    } else {
        CRect segment;
        if (GetCutlinePrintRectFromObj(S, segment)) T = segment;
    }
    if (code == 3833) {
        const tagRECT tT = T, sT = S;
        tagRECT uT{};
        CNxRect::ProperRect(&tT, &sT, &uT, false, false);
        CRect U(uT);
        // Shifts the fitted rectangle by the selection's offset within the area, clamped to the
        // room left over. With T 1000 wide and U 600 wide, an offset of 150 stays 150, 550 becomes
        // 400 and a negative one becomes 0.
        U.OffsetRect(std::max<int64_t>(0, std::min<int64_t>(T.Width() - U.Width(), S.left - T.left)),
                     std::max<int64_t>(0, std::min<int64_t>(T.Height() - U.Height(), S.top - T.top)));
        T = U;
    }
    // A selection that already fills its target is left alone, so the document is not marked
    // modified.
    if (T == S) return;
    const tagRECT from = S, to = T;
    for (INxObj* o : *list) {
        CNxObj* obj = AsObj(o);
        if (!obj) continue;
        tagRECT r = obj->m_rect;
        // Every object goes through the same mapping from the old selection rectangle to the new
        // one, so the arrangement within the selection scales as a whole.
        CNxRect::StretchRect(&to, &from, &r);
        obj->Invalidate(nullptr);
        if (IsTextKind(*obj))
            obj->MoveTo(r, 4, 0, tagRECT{});
        else
            obj->MoveTo(r);
        obj->Invalidate(nullptr);
        SetModifiedFlag(true);
    }
}

// Does not test whether the object may rotate; both callers check IsAtrEnable(0x20) first and pass
// an angle already reduced below 360.
void Ngx::RotateSelected(CNxObj* obj, int32_t angle) {
    obj->Invalidate(nullptr);
    obj->Rotate(angle);
    obj->Invalidate(nullptr);
    SetModifiedFlag(true);
}

// Sets an absolute angle, unlike the bool overload, which turns relative to the present one. The
// argument's type decides: 1 means 90 degrees, true means a quarter turn clockwise. A count of -1
// gives 270.
void Ngx::LayoutRotate(int32_t quarters, NxObjPtrList* list) {
    if (!list) return;
    // Quarter turns: any count wraps onto 0, 90, 180 or 270 degrees.
    const int32_t angle = ((quarters % 4) + 4) % 4 * 90;
    for (INxObj* o : *list) {
        CNxObj* obj = AsObj(o);
        if (obj && obj->IsAtrEnable(0x20) && obj->m_nAngle != angle) RotateSelected(obj, angle);
    }
}

void Ngx::LayoutRotate(bool clockwise, NxObjPtrList* list) {
    if (!list) return;
    OnLayoutRotateRelate(clockwise ? 2357 : 2356, list);
}

void Ngx::OnLayoutRotateRelate(uint32_t code, NxObjPtrList* list) {
    for (INxObj* o : *list) {
        CNxObj* obj = AsObj(o);
        // Angles count anticlockwise, so a clockwise turn adds 270 rather than subtracting 90,
        // which keeps the sum from going negative: 0 becomes 270 and 90 becomes 0.
        if (obj && obj->IsAtrEnable(0x20)) RotateSelected(obj, (obj->m_nAngle + (code == 2357 ? 270 : 90)) % 360);
    }
}

// Returns the selected objects in the document's stacking order, whatever order the selection has,
// and each one once even if the selection repeats it. Null input gives an empty list, not a null
// pointer.
std::unique_ptr<CNxObjList> Ngx::AdjustSelectObject(NxObjPtrList* list) {
    auto chosen = std::make_unique<CNxObjList>();
    CNxObjList* objects = GetObjects();
    if (!objects || !list) return chosen;
    for (CNxObj* obj : *objects)
        if (std::find(list->begin(), list->end(), static_cast<INxObj*>(obj)) != list->end()) chosen->push_back(obj);
    return chosen;
}

// Codes 2352 and 2354 move towards the front of the object list, 2353 and 2355 towards its back. A
// selection whose outermost member already sits at that end is refused as a whole, as is one the
// size of the full list, which has nothing to pass.
bool Ngx::CanMoveZOrder(uint32_t code, NxObjPtrList* list) {
    CNxObjList* objects = GetObjects();
    if (!objects || objects->empty() || !list || list->empty() || list->size() == objects->size()) return false;
    const std::unique_ptr<CNxObjList> chosen = AdjustSelectObject(list);
    if (chosen->empty()) return false;
    if ((code == 2353 || code == 2355) && chosen->back() == objects->back()) return false;
    if ((code == 2352 || code == 2354) && chosen->front() == objects->front()) return false;
    return true;
}

// Scattered objects come together as one block in their existing order. With A B C D E and B, D
// chosen, 2352 gives B D A C E and 2353 gives A C E B D.
void Ngx::MoveZOrder(uint32_t code, NxObjPtrList* list) {
    if (!CanMoveZOrder(code, list)) return;
    // CanMoveZOrder lets unknown codes through, and without this test they would reach the last
    // branch below with no neighbour.
    if (code < 2352 || code > 2355) return;
    CNxObjList* objects = GetObjects();
    const std::unique_ptr<CNxObjList> chosenList = AdjustSelectObject(list);
    const std::list<CNxObj*> chosen(chosenList->begin(), chosenList->end());
    // The unchosen neighbour the block passes, found before the block is taken out.
    CNxObj* neighbour = nullptr;
    if (code == 2352) {
        auto it = std::find(objects->begin(), objects->end(), chosen.front());
        if (it != objects->begin()) neighbour = *std::prev(it);
    } else if (code == 2353) {
        auto it = std::find(objects->begin(), objects->end(), chosen.back());
        if (std::next(it) != objects->end()) neighbour = *std::next(it);
    }
    // The neighbour is kept as a pointer and looked up again afterwards, since taking the block
    // out changes the list the earlier iterators referred to.
    RemoveList(chosen);
    if (code == 2354)
        InsertListBefore(chosen, objects->begin());
    else if (code == 2355)
        InsertListBefore(chosen, objects->end());
    else if (code == 2352)
        InsertListBefore(chosen, std::find(objects->begin(), objects->end(), neighbour));
    else
        InsertListAfter(chosen, std::find(objects->begin(), objects->end(), neighbour));
    SetModifiedFlag(true);
}

}  // namespace ngxcore
