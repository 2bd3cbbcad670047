/*
 * Treats a list of owned objects as one, passing moves, turns, drawing and queries on to them. Add
 * builds the group's rectangle from its members and takes a snapshot of their positions, from
 * which MoveTo later scales; Rotate turns that snapshot along. RecalcBounds brings the rectangle
 * back in line after members change. Group and Ungroup move ownership between the page and the
 * group, and their order of steps keeps an object from being deleted by one owner while the other
 * holds it.
 */
#include "shapes/GrpObj.h"

#include <algorithm>

#include "base/CNxRect.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {

namespace {

CNxObj* NewGroup(const CRect& rect) {
    return new CGrpObj(rect);
}
// A document creates an empty group by its class name for the caller to fill.
const NxObjKindRegistration<CGrpObj> kGroupKind("CGrpObj", nullptr, &NewGroup);

// A rectangle turned by a quarter-turn multiple about the centre of around.
CRect Turned(const tagRECT& around, const CRect& r, int32_t turn) {
    // Two opposite corners are enough for quarter turns, but they may swap sides, hence the
    // normalising. A 60 by 20 rectangle comes out as 20 by 60 after one quarter.
    tagPOINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    CNxRect::RotatePoint(&around, corners, 2, turn);
    CRect turned(corners[0], corners[1]);
    turned.NormalizeRect();
    return turned;
}

}  // namespace

CGrpObj::CGrpObj() {
    m_strObjectName = u"Group";
}

CGrpObj::CGrpObj(const CRect& rect) : CNxObj(rect) {
    // The factory's placeholder rectangle is not the group's: members make it.
    m_rect = CRect(0, 0, 0, 0);
    m_strObjectName = u"Group";
}

CGrpObj::~CGrpObj() {
    DeleteMembers();
}

void CGrpObj::DeleteMembers() {
    CNxObjList members;
    // The list is emptied before the first member is removed, so the group no longer lists members
    // that are going away.
    members.swap(m_objects);
    for (CNxObj* obj : members)
        if (obj) obj->Remove();
    m_snapRects.clear();
}

// The group takes ownership and does not look for duplicates, so the caller must not add an object
// twice. The snapshot is retaken with each addition, which makes the members' present sizes the
// base for later scaling.
void CGrpObj::Add(CNxObj* obj) {
    if (!obj) return;
    obj->SetRoot(m_pRoot);
    m_objects.push_back(obj);
    tagRECT united;
    const tagRECT mine = m_rect, theirs = obj->m_rect;
    CNxRect::UnionRect(&united, &mine, &theirs);
    m_rect = united;
    snapAllPositions();
}

void CGrpObj::snapAllPositions() {
    m_snapRects.clear();
    // A null member gets an empty rectangle so that both lists stay in step; MoveTo walks them
    // side by side.
    for (CNxObj* obj : m_objects) m_snapRects.push_back(obj ? obj->m_rect : CRect(0, 0, 0, 0));
    m_snapGroupRect = m_rect;
}

// Lets the members go without deleting them. Whoever calls this must already have given them
// another owner.
void CGrpObj::RemoveObjects() {
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (*it) (*it)->SetParent(nullptr);
    m_objects.clear();
    m_snapRects.clear();
}

// Inner groups are brought up to date first, since their rectangles feed into this one. An empty
// group ends with a zero rectangle. The result says whether the rectangle changed, and the
// snapshot is left alone.
bool CGrpObj::RecalcBounds() {
    tagRECT bounds{0, 0, 0, 0};
    for (CNxObj* obj : m_objects) {
        if (!obj) continue;
        if (auto* inner = dynamic_cast<CGrpObj*>(obj)) inner->RecalcBounds();
        const tagRECT a = bounds, b = obj->m_rect;
        CNxRect::UnionRect(&bounds, &a, &b);
    }
    if (m_rect == bounds) return false;
    m_rect = bounds;
    return true;
}

bool CGrpObj::MoveTo(const tagRECT& rect) {
    if (m_rect == rect) return false;
    CRect target = rect;
    target.NormalizeRect();
    // Members are mapped from the snapshot and not from where they are now, so rounding does not
    // add up. With a snapshot 100 wide, a member at 10 to 30 goes to 20 to 60 at width 200 and
    // returns to exactly 10 to 30 at width 100.
    const tagRECT from = m_snapGroupRect, to = target;
    auto snap = m_snapRects.begin();
    for (auto it = m_objects.begin(); it != m_objects.end() && snap != m_snapRects.end(); ++it, ++snap) {
        tagRECT mapped = *snap;
        CNxRect::StretchRect(&to, &from, &mapped);
        if (*it) (*it)->MoveTo(mapped);
    }
    return RecalcBounds();
}

bool CGrpObj::MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) {
    // Stacks the members downwards from the top of rect. One wider than rect is laid out again to
    // its width, a narrower one is just shifted.
    if (kind == 2) {
        int64_t y = rect.top;
        const int64_t width = rect.right - rect.left;
        for (CNxObj* obj : m_objects) {
            if (!obj) continue;
            const CRect own = obj->m_rect;
            if (own.Width() > width) {
                const tagRECT placed{rect.left, y, rect.right, y + (rect.bottom - rect.top)};
                obj->MoveTo(placed, 2, anchor, limit);
            } else {
                obj->MoveTo(int32_t(rect.left - own.left), int32_t(y - own.top));
            }
            // Read after the member has moved, as a new layout may change its height: a member
            // ending at 140 makes the next one start there.
            y = obj->m_rect.bottom;
        }
        return RecalcBounds();
    }
    if (kind == 1) return CNxObj::MoveTo(rect, kind, anchor, limit);
    return MoveTo(rect);
}

bool CGrpObj::MoveTo(int32_t dx, int32_t dy) {
    // The members follow only if the group itself moved. The snapshot may stay behind, because its
    // group and member rectangles still fit each other and MoveTo maps from one to the other.
    if (!CNxObj::MoveTo(dx, dy)) return false;
    for (CNxObj* obj : m_objects)
        if (obj) obj->MoveTo(dx, dy);
    return true;
}

bool CGrpObj::Rotate(int32_t angle) {
    // The angle given is absolute, and members are turned by the difference. Going from 270 to 0
    // gives -270, which takes a member at 0 to 90 after the wrap into 0 to 359.
    const int32_t turn = angle - m_nAngle;
    const tagRECT around = m_rect;
    for (CNxObj* obj : m_objects) {
        if (!obj) continue;
        // The member's frame turned about the group, and where its own turn
        // about itself puts it: the difference moves it there.
        const CRect target = Turned(around, obj->m_rect, turn);
        const CRect own = Turned(obj->m_rect, obj->m_rect, turn);
        obj->MoveTo(int32_t(target.left - own.left), int32_t(target.top - own.top));
        obj->Rotate(((obj->GetObjectAngle() + turn) % 360 + 360) % 360);
    }
    RecalcBounds();
    m_nAngle = angle;

    // The snapshot has to turn as well, or the next resize would map members from their places
    // before the turn. Without snapshot entries its group rectangle is kept.
    const tagRECT snapAround = m_snapGroupRect;
    tagRECT united{0, 0, 0, 0};
    for (CRect& r : m_snapRects) {
        r = Turned(snapAround, r, turn);
        const tagRECT a = united, b = r;
        CNxRect::UnionRect(&united, &a, &b);
    }
    if (!m_snapRects.empty()) m_snapGroupRect = united;
    return true;
}

void CGrpObj::Draw(INxCanvas* canvas, DrawFlag flags) {
    // The Frame flag is taken out for the members and reaches just the group's own drawing, which
    // comes last and so lies on top.
    const DrawFlag memberFlags = DrawFlag(uint32_t(flags) & ~uint32_t(Frame));
    for (CNxObj* obj : m_objects)
        if (obj) obj->Draw(canvas, memberFlags);
    CNxObj::Draw(canvas, flags);
}

void CGrpObj::DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode,
                                tagRECT* out, bool) {
    DrawTrackerHandleBase(dynamic_cast<NxCanvas*>(canvas), handle, point, mode, out);
}

CGrpObj* CGrpObj::Clone() {
    auto* copy = new CGrpObj();
    copy->Copy(this);
    return copy;
}

CGrpObj* CGrpObj::Copy(CGrpObj* source) {
    // Copying a group onto itself must stop here, since its members are deleted before the
    // source's are cloned.
    if (!source || source == this) return this;
    CNxObj::Copy(source);
    DeleteMembers();
    for (CNxObj* obj : source->m_objects) {
        if (!obj) continue;
        // Add takes a fresh snapshot, so the copy scales from the sizes the members have now and
        // not from the source's snapshot.
        if (auto* clone = dynamic_cast<CNxObj*>(obj->Clone())) Add(clone);
    }
    return this;
}

// Exchanges the state of group and record, so playing the same record again reverses the step. The
// attributes go through a temporary, and the base Copy is named explicitly because the group's own
// would delete the members.
void CGrpObj::PlayUndoChange(CGrpObj* group, CUndoBuf* record) {
    if (!group || !record) return;
    group->m_objects.swap(record->objects);
    CNxObj temporary;
    temporary.Copy(group);
    group->CNxObj::Copy(&record->attributes);
    record->attributes.Copy(&temporary);
}

void CGrpObj::SetRoot(Ngx* root) {
    m_pRoot = root;
    for (CNxObj* obj : m_objects)
        if (obj) obj->SetRoot(root);
}

void CGrpObj::SetLayoutSheet(CLayoutSheet* sheet) {
    CNxObj::SetLayoutSheet(sheet);
    for (CNxObj* obj : m_objects)
        if (obj) obj->SetLayoutSheet(sheet);
}

void CGrpObj::UpdateLinkObj(const std::u16string& text, uint32_t linkID) {
    for (CNxObj* obj : m_objects)
        if (obj) obj->UpdateLinkObj(text, linkID);
    // Members may change size with their new text.
    RecalcBounds();
}

bool CGrpObj::ReleaseObjects(CNxObjList& list) {
    if (list.empty()) return true;
    // The members go in front of the group; a list that does not hold it first
    // has no place for them, so nothing is handed over.
    if (list.front() != this) return false;
    auto at = list.begin();
    for (CNxObj* obj : m_objects) {
        if (!obj) continue;
        // Members that answer code 16 with a nonzero value are removed instead of being handed
        // over.
        if (obj->QueryObject(16, 0, 0)) {
            obj->Remove();
            continue;
        }
        obj->SetParent(nullptr);
        // Each member goes in front of the one before it: members A, B, C give the list C, B, A,
        // group.
        at = list.insert(at, obj);
    }
    m_objects.clear();
    m_snapRects.clear();
    return true;
}

int64_t CGrpObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    switch (code) {
        case 6:
            return RecalcBounds();
        case 15:
            for (CNxObj* obj : m_objects)
                if (obj)
                    if (const int64_t a = obj->QueryObject(15, parameter, out)) return a;
            return 0;
        case 31:
            return m_strText.empty() ? CNxObj::QueryObject(code, parameter, out) : 0x401;
        case 39: {
            int64_t answer = 0;
            for (CNxObj* obj : m_objects)
                if (obj) answer |= obj->QueryObject(39, parameter, out);
            return answer;
        }
        default:
            return CNxObj::QueryObject(code, parameter, out);
    }
}

void CGrpObj::GetNxObjects(std::list<INxObj*>* objects) {
    if (!objects) return;
    // The caller's list is replaced, and the members in it still belong to the group.
    objects->clear();
    for (CNxObj* obj : m_objects) objects->push_back(obj);
}

bool CGrpObj::Group(std::list<INxObj*>* objects) {
    if (!objects || objects->size() < 2) return false;
    auto* first = dynamic_cast<CNxObj*>(objects->front());
    Ngx* doc = first ? first->m_pRoot : nullptr;
    CNxObjList* page = doc ? doc->GetObjects() : nullptr;
    // A group that stands in the page already would be listed there twice.
    if (!page || std::find(page->begin(), page->end(), this) != page->end()) return false;
    // The group takes over what the page owns. An object named twice, or one
    // the page does not hold (a member of another group, an object of another
    // page or document), would end up owned twice and be deleted twice.
    std::list<CNxObj*> taken;
    for (INxObj* o : *objects) {
        auto* obj = dynamic_cast<CNxObj*>(o);
        if (!obj || obj == this || std::find(taken.begin(), taken.end(), obj) != taken.end()) continue;
        // The checks finish before page or group is touched, so a refusal at this stage leaves
        // both as they were.
        if (std::find(page->begin(), page->end(), obj) == page->end()) return false;
        taken.push_back(obj);
    }
    // The group takes the first object's place.
    if (taken.size() < 2 || taken.front() != first) return false;
    // The group is added while the first object is still in the page, as that object marks the
    // place. The page drops the objects after the group has taken them.
    if (!doc->Add(this, false, false, first)) return false;
    for (CNxObj* obj : taken) Add(obj);
    doc->RemoveList(taken);
    return true;
}

bool CGrpObj::Ungroup(std::list<INxObj*>* objects) {
    if (m_objects.empty() || !m_pRoot) return false;
    Ngx* doc = m_pRoot;
    // Only a group the page holds can hand its members to the page: one
    // inside another group (or on another page) would be deleted while its
    // owner still holds it.
    CNxObjList* page = doc->GetObjects();
    if (!page || std::find(page->begin(), page->end(), this) == page->end()) return false;
    for (CNxObj* obj : m_objects) {
        if (!obj) continue;
        // Members enter the page at the group's position, and are added to the caller's list
        // without clearing it.
        doc->Add(obj, false, false, this);
        if (objects) objects->push_back(obj);
    }
    // The group must let go of its members before it is removed, because its destructor deletes
    // the ones it still lists.
    RemoveObjects();
    Invalidate(nullptr);
    doc->Remove(this, false);
    return true;
}

void CGrpObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        m_objects.SerializeXML(ctx, node, true);
        return;
    }
    CNxObjList read;
    read.SerializeXML(ctx, node, false);
    // Members are appended without Add, so the group's rectangle is not widened by them, and one
    // snapshot is taken when all are in place.
    for (CNxObj* obj : read) m_objects.push_back(obj);
    snapAllPositions();
}

void CGrpObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring()) ar << int16_t(1) << m_strText;
    m_objects.Serialize(ar);
}

}  // namespace ngxcore
