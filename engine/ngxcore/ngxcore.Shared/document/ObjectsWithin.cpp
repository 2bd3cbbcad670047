/*
 * Keeps a running count and sorted edge tables for the objects that meet an area. Each member
 * remembers what it last contributed, so a change takes the old share out and puts the new one in.
 * Changes are only queued when reported and are worked off by the next Union, which rebuilds
 * everything if list, area, document or handle size differ.
 */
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
    // Another page may watch the object, so only a watch that is ours is removed. Members must
    // still be alive here.
    for (auto& [obj, m] : m_members)
        if (obj->GetWatch() == this) obj->SetWatch(nullptr);
    m_members.clear();
    m_changed.clear();
    m_askAgain.clear();
    m_edges = Edges();
    m_kept = false;
}

void CObjectsWithin::Evaluate(CNxObj& obj, Member& m) const {
    // A text's test grows its frame by its own document's handle size, which
    // is part of the key only when that document is the one asking.
    m.byRect = obj.IntersectsByRect() && (!obj.m_pRoot || obj.m_pRoot == m_root) && obj.GetWatch() == this;
    m.meets = !m_hasArea || obj.Intersects(m_area);
    // Normalising puts the edges in order, so a rectangle drawn from 50 back to 10 is kept as 10
    // to 50.
    CRect r = obj.m_rect;
    r.NormalizeRect();
    m.rect = r;
}

void CObjectsWithin::Edges::Insert(const CRect& r) {
    ++left[r.left];
    ++top[r.top];
    ++right[r.right];
    ++bottom[r.bottom];
}

// An edge goes once its count reaches zero. With left edges 10, 10 and 30, erasing one 10 leaves
// the minimum at 10; erasing the second makes it 30.
void CObjectsWithin::Edges::Erase(const CRect& r) {
    const auto drop = [](std::map<int32_t, uint32_t>& edge, int32_t at) {
        auto it = edge.find(at);
        if (it != edge.end() && --it->second == 0) edge.erase(it);
    };
    drop(left, r.left);
    drop(top, r.top);
    drop(right, r.right);
    drop(bottom, r.bottom);
}

CRect CObjectsWithin::Edges::Union() const {
    // The four tables are filled and emptied together, so testing one is enough.
    if (left.empty()) return CRect(0, 0, 0, 0);
    return CRect(left.begin()->first, top.begin()->first, right.rbegin()->first, bottom.rbegin()->first);
}

// Needs the member exactly as it was when contributed, or the counts drift. Flat rectangles count
// in m_count but have no edges.
void CObjectsWithin::Withdraw(const Member& m) {
    if (!m.meets) return;
    m_count -= m.times;
    if (!Degenerate(m.rect)) m_edges.Erase(m.rect);
}

void CObjectsWithin::Contribute(const Member& m) {
    if (!m.meets) return;
    m_count += m.times;
    if (!Degenerate(m.rect)) m_edges.Insert(m.rect);
}

void CObjectsWithin::Add(CNxObj* obj) {
    auto [it, fresh] = m_members.try_emplace(obj);
    Member& m = it->second;
    if (!fresh) {
        // A repeated object raises the count but adds no edges, since the same rectangle cannot
        // widen the union.
        ++m.times;
        if (m.meets) ++m_count;
        return;
    }
    m.times = 1;
    // The watch must be set before Evaluate, which trusts the rectangle alone only if this object
    // is the watcher.
    if (!obj->GetWatch()) obj->SetWatch(this);
    Evaluate(*obj, m);
    if (!m.byRect) m_askAgain.insert(obj);
    Contribute(m);
}

void CObjectsWithin::Rebuild(const CNxObjList& list) {
    Forget();
    m_list = &list;
    m_listSize = list.size();
    m_count = 0;
    m_members.reserve(list.size());
    for (CNxObj* obj : list)
        if (obj) Add(obj);
    m_kept = true;
}

void CObjectsWithin::Refresh(CNxObj* obj) {
    auto it = m_members.find(obj);
    // A queued object may have left since; its pointer serves just as a key here and is not
    // followed.
    if (it == m_members.end()) return;
    Member& m = it->second;
    // Cleared before the test, so that a change made during it is queued again.
    m.changed = false;
    const bool wasAskedAgain = !m.byRect;
    const Member before = m;
    Evaluate(*obj, m);
    Withdraw(before);
    Contribute(m);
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
        // Copied because Refresh inserts into and erases from m_askAgain.
        const std::vector<CNxObj*> again(m_askAgain.begin(), m_askAgain.end());
        for (CNxObj* obj : again) Refresh(obj);
    }
    out = m_edges.Union();
    // If only flat objects meet the area the union is empty, and the answer is 0 although m_count
    // is not.
    return out.IsRectEmpty() ? 0 : m_count;
}

std::optional<bool> CObjectsWithin::Holds(const CNxObjList& list, const CNxObj* obj) const {
    if (!m_kept || m_list != &list || m_listSize != list.size()) return std::nullopt;
    return m_members.count(const_cast<CNxObj*>(obj)) > 0;
}

void CObjectsWithin::Joined(CNxObj* obj) {
    if (!m_kept) return;
    // Null entries count too, because the size is compared with list.size().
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
    // The flag keeps an object from being queued twice between two calls.
    if (it == m_members.end() || it->second.changed) return;
    it->second.changed = true;
    m_changed.push_back(&obj);
}

void CObjectsWithin::ObjectDestroyed(CNxObj& obj) {
    // An object that goes while still listed leaves the list in a state
    // nobody told of: start afresh rather than guess.
    if (m_members.erase(&obj) == 0) return;
    m_askAgain.erase(&obj);
    // The dying object is already out of m_members, so Forget does not call into it.
    Forget();
}

}  // namespace ngxcore
