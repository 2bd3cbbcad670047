#include "document/ObjectsWithin.h"

#include "objects/NxObj.h"
#include "objects/NxObjList.h"

namespace ngxcore {

namespace {

// A rectangle with no width or no height takes no part in a union.
bool Degenerate(const CRect& r) {
    return r.left == r.right || r.top == r.bottom;
}

}  // namespace

CObjectsWithin::~CObjectsWithin() {
    Forget();
}

void CObjectsWithin::Forget() {
    for (auto& [obj, m] : m_members)
        if (obj->GetWatch() == this) obj->SetWatch(nullptr);
    m_members.clear();
    m_changed.clear();
    m_askAgain.clear();
    m_kept = false;
}

void CObjectsWithin::Evaluate(CNxObj& obj, Member& m) const {
    // A text's test grows its frame by its own document's handle size, which
    // is part of the key only when that document is the one asking.
    m.byRect = obj.IntersectsByRect() && (!obj.m_pRoot || obj.m_pRoot == m_root) && obj.GetWatch() == this;
    m.meets = !m_hasArea || obj.Intersects(m_area);
    CRect r = obj.m_rect;
    r.NormalizeRect();
    m.rect = r;
}

void CObjectsWithin::Withdraw(const Member& m) {
    if (!m.meets) return;
    m_count -= m.times;
    if (Degenerate(m.rect)) return;
    // Only a rectangle on the union's edge can have made it as large as it is.
    if (m.rect.left == m_union.left || m.rect.top == m_union.top || m.rect.right == m_union.right ||
        m.rect.bottom == m_union.bottom)
        m_unionStale = true;
}

void CObjectsWithin::Contribute(const Member& m) {
    if (!m.meets) return;
    m_count += m.times;
    if (m_unionStale) return;
    CRect u;
    u.UnionRect(&m_union, &m.rect);
    m_union = u;
}

void CObjectsWithin::Add(CNxObj* obj) {
    auto [it, fresh] = m_members.try_emplace(obj);
    Member& m = it->second;
    if (!fresh) {
        ++m.times;
        if (m.meets) ++m_count;
        return;
    }
    m.times = 1;
    if (!obj->GetWatch()) obj->SetWatch(this);
    Evaluate(*obj, m);
    if (!m.byRect) m_askAgain.insert(obj);
    Contribute(m);
}

void CObjectsWithin::Rebuild(const CNxObjList& list) {
    Forget();
    m_list = &list;
    m_listSize = list.size();
    m_union = CRect(0, 0, 0, 0);
    m_count = 0;
    m_unionStale = false;
    m_members.reserve(list.size());
    for (CNxObj* obj : list)
        if (obj) Add(obj);
    m_kept = true;
}

void CObjectsWithin::Refresh(CNxObj* obj) {
    auto it = m_members.find(obj);
    if (it == m_members.end()) return;
    Member& m = it->second;
    m.changed = false;
    const bool wasAskedAgain = !m.byRect;
    const Member before = m;
    Evaluate(*obj, m);
    // A rectangle that still meets the area and covers what it covered
    // cannot have made the union smaller; a new object lands on the union's
    // edge and is changed a few times just after, so this is the common case.
    const bool covers = !Degenerate(m.rect) && m.rect.left <= before.rect.left &&
                        m.rect.top <= before.rect.top && m.rect.right >= before.rect.right &&
                        m.rect.bottom >= before.rect.bottom;
    if (before.meets && m.meets && (covers || Degenerate(before.rect))) {
        CRect u;
        u.UnionRect(&m_union, &m.rect);
        if (!m_unionStale) m_union = u;
    } else {
        Withdraw(before);
        Contribute(m);
    }
    if (m.byRect && wasAskedAgain) m_askAgain.erase(obj);
    if (!m.byRect && !wasAskedAgain) m_askAgain.insert(obj);
}

uint32_t CObjectsWithin::Union(const CNxObjList& list, const tagRECT* area, const Ngx* root, tagSIZE handle,
                               CRect& out) {
    const CRect wanted = area ? CRect(*area) : CRect();
    const bool sameKey = m_kept && m_list == &list && m_listSize == list.size() &&
                         m_hasArea == (area != nullptr) && (!area || m_area == wanted) && m_root == root &&
                         m_handle.cx == handle.cx && m_handle.cy == handle.cy;
    if (!sameKey) {
        m_hasArea = area != nullptr;
        m_area = wanted;
        m_root = root;
        m_handle = handle;
        Rebuild(list);
    } else {
        // A test may itself change an object, which then queues it again.
        std::vector<CNxObj*> changed;
        changed.swap(m_changed);
        for (CNxObj* obj : changed) Refresh(obj);
        const std::vector<CNxObj*> again(m_askAgain.begin(), m_askAgain.end());
        for (CNxObj* obj : again) Refresh(obj);
        if (m_unionStale) {
            m_union = CRect(0, 0, 0, 0);
            for (const auto& [obj, m] : m_members)
                if (m.meets) {
                    CRect u;
                    u.UnionRect(&m_union, &m.rect);
                    m_union = u;
                }
            m_unionStale = false;
        }
    }
    out = m_union;
    return out.IsRectEmpty() ? 0 : m_count;
}

void CObjectsWithin::Joined(CNxObj* obj) {
    if (!m_kept) return;
    ++m_listSize;
    if (obj) Add(obj);
}

void CObjectsWithin::Left(CNxObj* obj) {
    if (!m_kept || !obj) return;
    auto it = m_members.find(obj);
    if (it == m_members.end()) return;
    Withdraw(it->second);
    m_listSize -= it->second.times;
    if (obj->GetWatch() == this) obj->SetWatch(nullptr);
    m_askAgain.erase(obj);
    m_members.erase(it);
}

void CObjectsWithin::ObjectChanged(CNxObj& obj) {
    auto it = m_members.find(&obj);
    if (it == m_members.end() || it->second.changed) return;
    it->second.changed = true;
    m_changed.push_back(&obj);
}

void CObjectsWithin::ObjectDestroyed(CNxObj& obj) {
    // An object that goes while still listed leaves the list in a state
    // nobody told of: start afresh rather than guess.
    if (m_members.erase(&obj) == 0) return;
    m_askAgain.erase(&obj);
    Forget();
}

}  // namespace ngxcore
