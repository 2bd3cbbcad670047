// Links between objects of a page: making and removing them, handing out
// identifiers, walking the page (into groups and table cells) for parents
// and children, passing a parent's text on, and repairing the links of a
// page after reading, unlinking and table changes.
#include <algorithm>
#include <list>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/Ngx.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "shapes/IGrpObj.h"

namespace ngxcore {

namespace {

// Bits of m_nLinkState. Objects with the same m_nLinkID form one link: the parent bit marks the
// object whose text is passed on, the child bit those that receive it. Identifier 0 means no link.
constexpr uint32_t kLinkChild = 1;
constexpr uint32_t kLinkParent = 2;
// Asks an object for its link state; with an identifier, 0 unless it carries it.
constexpr uint32_t kQueryLinkState = 39;
// LayoutLink asks this of parent and child candidates alike; the merged query below rules out
// children but not the parent.
constexpr uint32_t kQueryLinkable = 38;
constexpr uint32_t kQueryMerged = 15;

// A group's members as a list of their own; false for any other kind.
bool GroupMembers(CNxObj* obj, CNxObjList& members) {
    if (!obj || !obj->IsGroupObject()) return false;
    auto* group = dynamic_cast<IGrpObj*>(obj);
    if (!group) return false;
    std::list<INxObj*> list;
    group->GetNxObjects(&list);
    for (INxObj* member : list)
        if (auto* o = dynamic_cast<CNxObj*>(member)) members.push_back(o);
    // An empty group also gives true with nothing appended, so callers branch on the result and
    // not on the number of members.
    return true;
}

// A table's cell objects; false for any other kind or a table without them.
bool CellObjects(CNxObj* obj, CNxObjList& cells, int32_t mode = 0, const tagRECT* range = nullptr) {
    // An empty table gives false, so callers go on to treat it as a plain object with a link state
    // of its own.
    return obj && obj->IsTableObject() && obj->GetCellObjects(cells, mode, range) && !cells.empty();
}

// Copies the pointers so that one forward loop serves both directions. Null entries are kept, and
// the callers test for them.
std::vector<CNxObj*> InOrder(const CNxObjList& list, bool backward) {
    std::vector<CNxObj*> order(list.begin(), list.end());
    if (backward) std::reverse(order.begin(), order.end());
    return order;
}

// The next object after `current` (or the first) that answers the query,
// from the front or, backward, from the back.
CNxObj* WalkObjects(CNxObjList* list, uint32_t code, CNxObj* current, bool descend, int32_t mode,
                    const tagRECT* range, bool* found, bool backward) {
    // Tells whether `current` was located, not whether another object follows it. The nested call
    // below needs that difference.
    if (found) *found = false;
    if (!list) return nullptr;
    const std::vector<CNxObj*> order = InOrder(*list, backward);
    size_t from = 0;
    if (current) {
        bool seen = false;
        // Ends with `from` one past the entry that is, or contains, `current`: a match at index 2
        // leaves 3, because the increment still runs after seen is set.
        for (; from < order.size() && !seen; ++from) {
            CNxObj* entry = order[from];
            if (entry == current) {
                seen = true;
                continue;
            }
            CNxObjList cells;
            if (descend && CellObjects(entry, cells, mode, range)) {
                bool inner = false;
                if (CNxObj* next = WalkObjects(&cells, code, current, false, 0, nullptr, &inner, backward)) {
                    if (found) *found = true;
                    return next;
                }
                // When `current` is the last answering cell of a table, the inner walk finds it
                // but returns null. Taking over its found flag lets the search go on behind the
                // table instead of giving up.
                seen = inner;
            }
        }
        // A `current` that is not in the list ends the walk; starting again from the front could
        // loop forever.
        if (!seen) return nullptr;
        if (found) *found = true;
    }
    for (size_t i = from; i < order.size(); ++i) {
        CNxObj* entry = order[i];
        if (!entry) continue;
        // The table itself is asked before its cells. If it answers, the next step starts behind
        // it and its cells are passed over, which is why HasLinkObj opens such a table itself.
        if (entry->QueryObject(code, 0, 0)) return entry;
        CNxObjList cells;
        if (descend && CellObjects(entry, cells, mode, range))
            for (CNxObj* cell : InOrder(cells, backward))
                if (cell && cell->QueryObject(code, 0, 0)) return cell;
    }
    return nullptr;
}

// Calls visit on the objects that answer the link query, until it returns false. Each step finds
// its place by pointer, so visit may clear the link state of the object it is given, but taking
// that object out of the list ends the walk. Group members are not stepped into; visitors that
// need them recurse.
template <typename Visit>
void ForEachLinked(Ngx& doc, CNxObjList* list, bool backward, Visit visit) {
    auto step = [&](CNxObj* current) {
        return backward ? doc.GetPrevObject(list, kQueryLinkState, current, true, 0, nullptr, nullptr)
                        : doc.GetNextObject(list, kQueryLinkState, current, true, 0, nullptr, nullptr);
    };
    // A list may hold an object twice; the walk restarts from its first
    // place each step, so an object met again ends the walk.
    std::unordered_set<CNxObj*> seen;
    for (CNxObj* obj = step(nullptr); obj && seen.insert(obj).second; obj = step(obj))
        if (!visit(obj)) return;
}

// The role and the identifier go together, as an identifier without its role would still count as
// taken in HasLinkObj for an object that answers the link query.
void DropLink(CNxObj* obj, uint32_t bit) {
    obj->m_nLinkState &= ~bit;
    obj->m_nLinkID = 0;
    obj->Invalidate(nullptr);
}

// Leaves one parent for each identifier, the first in list order with groups and cells searched in
// place. With parents A(3), B(3) and C(5), A and C stay and B loses its parent bit and gets
// identifier 0. `seen` and `owners` run in parallel and must grow together.
void UnifyParents(CNxObjList* list, std::vector<uint32_t>& seen, std::vector<CNxObj*>& owners) {
    if (!list) return;
    for (CNxObj* obj : *list) {
        if (!obj) continue;
        CNxObjList inner;
        if (GroupMembers(obj, inner) || CellObjects(obj, inner)) {
            UnifyParents(&inner, seen, owners);
            continue;
        }
        if (!(obj->m_nLinkState & kLinkParent)) continue;
        const auto at = std::find(seen.begin(), seen.end(), obj->m_nLinkID);
        if (at == seen.end()) {
            seen.push_back(obj->m_nLinkID);
            owners.push_back(obj);
        } else if (owners[size_t(at - seen.begin())] != obj) {
            obj->m_nLinkState &= ~kLinkParent;
            obj->m_nLinkID = 0;
        }
    }
}

}  // namespace

CNxObj* Ngx::GetNextObject(CNxObjList* list, uint32_t code, CNxObj* current, bool descend, int32_t mode,
                           const tagRECT* range, bool* found) {
    return WalkObjects(list, code, current, descend, mode, range, found, false);
}

CNxObj* Ngx::GetPrevObject(CNxObjList* list, uint32_t code, CNxObj* current, bool descend, int32_t mode,
                           const tagRECT* range, bool* found) {
    return WalkObjects(list, code, current, descend, mode, range, found, true);
}

// An identifier counts as taken whichever role carries it, parent or child. Groups and tables are
// searched through their contents, and the first hit stops the walk.
bool Ngx::HasLinkObj(CNxObjList* list, int32_t id) {
    bool has = false;
    ForEachLinked(*this, list, false, [&](CNxObj* obj) {
        CNxObjList inner;
        if (GroupMembers(obj, inner) || CellObjects(obj, inner))
            has = HasLinkObj(&inner, id);
        else
            has = obj->m_nLinkID == static_cast<uint32_t>(id);
        return !has;
    });
    return has;
}

// Gives the lowest identifier from 1 that is free on the page: with 1 and 2 in use the object gets
// 3. Each trial walks the page again.
void Ngx::SetLinkParent(CNxObj* obj) {
    if (!obj) return;
    int32_t id = 1;
    while (HasLinkObj(GetObjects(), id)) ++id;
    obj->m_nLinkID = static_cast<uint32_t>(id);
    obj->m_nLinkState |= kLinkParent;
}

// The first linkable object in the list becomes the parent and the later ones its children, so the
// order of the list decides. For a list of A, B and a merged C, all linkable, A becomes the
// parent, B takes A's identifier and C is skipped.
void Ngx::LayoutLink(NxObjPtrList* list) {
    if (!list) return;
    auto it = list->begin();
    CNxObj* parent = nullptr;
    for (; it != list->end() && !parent; ++it) {
        auto* obj = dynamic_cast<CNxObj*>(*it);
        if (obj && obj->QueryObject(kQueryLinkable, 0, 0)) parent = obj;
    }
    if (!parent) return;
    SetLinkParent(parent);
    bool anyChild = false;
    for (; it != list->end(); ++it) {
        auto* obj = dynamic_cast<CNxObj*>(*it);
        if (!obj || obj == parent || !obj->QueryObject(kQueryLinkable, 0, 0) || obj->QueryObject(kQueryMerged, 0, 0))
            continue;
        // Assigned rather than added, so an object that was a parent before gives up that role.
        obj->m_nLinkState = kLinkChild;
        obj->m_nLinkID = parent->m_nLinkID;
        obj->m_nMergeTarget = 0;
        anyChild = true;
    }
    // A parent without children is no link, the same rule that LinkObjRefresh applies to the page.
    if (!anyChild) parent->ResetLinkObj();
    UpdateLinkObj(parent);
    parent->Invalidate(nullptr);
    SetModifiedFlag(true);
}

void Ngx::LayoutUnLink(NxObjPtrList* list) {
    if (!list) return;
    for (INxObj* o : *list) {
        auto* obj = dynamic_cast<CNxObj*>(o);
        if (!obj || obj->m_nLinkState == 0) continue;
        obj->ResetLinkObj();
        obj->Invalidate(nullptr);
    }
    SetModifiedFlag(true);
    // Has to follow the loop: unlinking a parent leaves children without one, and unlinking the
    // last child leaves a lone parent. The refresh drops both remains.
    LinkObjRefresh();
}

void Ngx::UpdateLinkObj(CNxObj* obj) {
    CNxObjList* page = GetObjects();
    if (!obj || !page) return;
    std::u16string text;
    obj->GetText(text, false);
    const uint32_t id = obj->m_nLinkID;
    for (CNxObj* other : *page) {
        if (!other || other == obj) continue;
        // A direct child takes the text only if `obj` is the first parent found for the
        // identifier. Passing `other` as excluded keeps an object with both roles from being its
        // own parent. Groups and tables are handed the text and identifier whatever they answer.
        if ((other->QueryObject(kQueryLinkState, id, 0) & kLinkChild) && GetLinkParentObj(page, id, other) == obj)
            other->UpdateLinkObj(text, id);
        else if (other->IsGroupObject() || other->IsTableObject())
            other->UpdateLinkObj(text, id);
    }
}

// Passes on the text of the parents found in `list`. Recursion narrows the list to a group's
// members, while the receivers still come from the whole page, so a parent inside a group reaches
// children outside it.
void Ngx::UpdateLinkObjAll(CNxObjList* list) {
    if (!list) return;
    CNxObjList* page = GetObjects();
    ForEachLinked(*this, list, true, [&](CNxObj* obj) {
        CNxObjList members;
        if (GroupMembers(obj, members)) {
            UpdateLinkObjAll(&members);
            return true;
        }
        if (!(obj->QueryObject(kQueryLinkState, 0, 0) & kLinkParent) || !page) return true;
        std::u16string text;
        obj->GetText(text, false);
        const uint32_t id = obj->m_nLinkID;
        for (CNxObj* other : *page)
            if (other && other != obj &&
                ((other->QueryObject(kQueryLinkState, id, 0) & kLinkChild) || other->IsTableObject()))
                other->UpdateLinkObj(text, id);
        return true;
    });
}

// Gives the first matching parent in list order, or null. A group is searched through its members
// and is not itself considered.
CNxObj* Ngx::GetLinkParentObj(CNxObjList* list, uint32_t id, CNxObj* excluded) {
    CNxObj* parent = nullptr;
    ForEachLinked(*this, list, false, [&](CNxObj* obj) {
        CNxObjList members;
        if (GroupMembers(obj, members))
            parent = GetLinkParentObj(&members, id, excluded);
        else if (obj != excluded && (obj->QueryObject(kQueryLinkState, id, 0) & kLinkParent))
            parent = obj;
        return !parent;
    });
    return parent;
}

// Appends to `out` without clearing it. With a null `out` it just counts, as LinkObjRefresh needs.
int32_t Ngx::GetLinkChildObjList(CNxObjList* list, uint32_t id, CNxObjList* out, CNxObj* excluded) {
    int32_t count = 0;
    ForEachLinked(*this, list, false, [&](CNxObj* obj) {
        CNxObjList members;
        if (GroupMembers(obj, members)) {
            count += GetLinkChildObjList(&members, id, out, excluded);
        } else if (obj != excluded && (obj->QueryObject(kQueryLinkState, id, 0) & kLinkChild)) {
            ++count;
            if (out) out->push_back(obj);
        }
        return true;
    });
    return count;
}

void Ngx::LinkObjRefresh() {
    LinkObjRefresh(GetObjects());
}

// Drops children whose parent is gone, then parents without children, then second parents of one
// identifier. `list` says which objects are checked, but their partners are looked up on the whole
// page, so a grouped child keeps a parent outside its group.
void Ngx::LinkObjRefresh(CNxObjList* list) {
    if (!list) return;
    CNxObjList* page = GetObjects();
    ForEachLinked(*this, list, true, [&](CNxObj* obj) {
        CNxObjList members;
        if (GroupMembers(obj, members)) {
            LinkObjRefresh(&members);
        } else if (obj->m_nLinkState & kLinkChild) {
            if (obj->m_nLinkID == 0)
                obj->m_nLinkState &= ~kLinkChild;
            else if (!GetLinkParentObj(page, obj->m_nLinkID, nullptr))
                DropLink(obj, kLinkChild);
        }
        return true;
    });
    // Groups need no opening here: the recursion in the first walk has already run this pass on
    // their members.
    ForEachLinked(*this, list, true, [&](CNxObj* obj) {
        if ((obj->m_nLinkState & kLinkParent) && GetLinkChildObjList(page, obj->m_nLinkID, nullptr, nullptr) < 1)
            DropLink(obj, kLinkParent);
        return true;
    });
    std::vector<uint32_t> seen;
    UnifyLinkParentObj(page, seen);
}

// Identifiers already in `seen` on entry have no known owner, so a parent in `list` that carries
// one of them loses its role.
void Ngx::UnifyLinkParentObj(CNxObjList* list, std::vector<uint32_t>& seen) {
    // Who claimed each identifier, so that an object listed twice keeps its own.
    std::vector<CNxObj*> owners(seen.size(), nullptr);
    UnifyParents(list, seen, owners);
}

// Loops over the list itself instead of the link query, so containers are opened whatever they
// answer. It neither refreshes the page nor sets the modified flag.
void Ngx::LinkObjectRemoveAll(CNxObjList* list) {
    if (!list) return;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        CNxObj* obj = *it;
        if (!obj) continue;
        CNxObjList inner;
        if (GroupMembers(obj, inner) || CellObjects(obj, inner))
            LinkObjectRemoveAll(&inner);
        else if (obj->m_nLinkState != 0)
            obj->ResetLinkObj();
    }
}

}  // namespace ngxcore
