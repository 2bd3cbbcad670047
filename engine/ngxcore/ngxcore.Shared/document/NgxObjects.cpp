// The objects of the current page: adding with the paste rules, removing,
// listing, hit testing with click-through, stretching, numbering, and the
// export and import of objects as XML for copy and paste.
#include <algorithm>
#include <cstdlib>
#include <list>
#include <utility>
#include <vector>
#include <memory>
#include <string>
#include <typeinfo>

#include <libxml/tree.h>

#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/IFrameObj.h"
#include "shapes/IGrpObj.h"

namespace ngxcore {

namespace {

// The registered class name of an object's kind, empty for an unregistered one.
std::string KindOf(CNxObj& obj) {
    // Typeid on the reference gives the most derived type, so an object is looked up as its own
    // class and not as a base.
    const tagNGXTAG* tag = CNxObjRegistry::FindByType(typeid(obj));
    return tag && tag->className ? std::string(tag->className) : std::string();
}

// Tests the point as a rectangle one unit wide and high, so that it has an area: (10, 20) becomes
// 10, 20 to 11, 21.
bool Hit(CNxObj* obj, tagPOINT p) {
    return obj && obj->Intersects(tagRECT{p.x, p.y, p.x + 1, p.y + 1});
}

bool InList(const NxObjPtrList* list, INxObj* obj) {
    return list && std::find(list->begin(), list->end(), obj) != list->end();
}

// A group answers for none of its members, as a table does for its cells, so
// its numbered members are stepped here at any depth: without it a grouped
// serial number would print the same on every label of a series.
void StepNumbering(INxObj* obj, int32_t step) {
    if (!obj) return;
    // Asked of the group object too, before its members, so a group that answers is stepped in its
    // own right.
    if (obj->QueryObject(12, 0, 0)) obj->Numbering(step);
    auto* group = dynamic_cast<IGrpObj*>(obj);
    if (!group) return;
    std::list<INxObj*> members;
    group->GetNxObjects(&members);
    for (INxObj* member : members) StepNumbering(member, step);
}

}  // namespace

// Replaces what the list held, so without a page the caller gets an empty list and not stale
// pointers.
void Ngx::GetNxObjects(NxObjPtrList* list) {
    if (!list) return;
    list->clear();
    if (const CNxObjList* objects = PageObjects())
        for (CNxObj* obj : *objects) list->push_back(obj);
}

// Searches from the end of the page list, so of several listed objects under the point the last
// one wins. A null or empty list selects nothing.
INxObj* Ngx::ObjectAt(tagPOINT point, NxObjPtrList* list) {
    const CNxObjList* objects = PageObjects();
    if (!objects || !list || list->empty()) return nullptr;
    for (auto it = objects->rbegin(); it != objects->rend(); ++it)
        if (Hit(*it, point) && InList(list, *it)) return *it;
    return nullptr;
}

// Same order of search as above, but over the whole page; an empty class name accepts whatever
// lies under the point.
INxObj* Ngx::ObjectAt(tagPOINT point, const std::u16string& className) {
    const CNxObjList* objects = PageObjects();
    if (!objects) return nullptr;
    for (auto it = objects->rbegin(); it != objects->rend(); ++it) {
        if (!Hit(*it, point)) continue;
        if (className.empty() || (*it)->GetClassName() == className) return *it;
    }
    return nullptr;
}

// Clicks through a pile of objects. With A, B and C under the point and B in the list, a forward
// call starts behind B and returns C; if C does not answer the query, the search wraps round to A.
// Listed objects are never returned, and without a selected object under the point the search
// starts at the first entry.
INxObj* Ngx::ObjectAtNext(tagPOINT point, NxObjPtrList* list, bool backward, uint32_t query) {
    const CNxObjList* objects = PageObjects();
    if (!objects) return nullptr;
    const bool haveList = list && !list->empty();
    auto candidate = [&](CNxObj* obj) {
        return Hit(obj, point) && !(haveList && InList(list, obj)) && (query == 0 || obj->QueryObject(query, 0, 0) != 0);
    };
    std::vector<CNxObj*> order(objects->begin(), objects->end());
    if (backward) std::reverse(order.begin(), order.end());
    INxObj* selected = ObjectAt(point, list);
    size_t from = 0;
    if (selected) {
        auto it = std::find(order.begin(), order.end(), selected);
        from = it == order.end() ? order.size() : size_t(it - order.begin()) + 1;
    }
    for (size_t i = from; i < order.size(); ++i)
        if (candidate(order[i])) return order[i];
    // Wraps round over the full order. Entries tried above simply fail again.
    for (CNxObj* obj : order)
        if (candidate(obj)) return obj;
    return nullptr;
}

// Returns false without touching the page list when the object is refused, though a paste may by
// then have moved it. The rules depend on the registered kind, so that is settled first.
bool Ngx::Add(INxObj* object, bool paste, bool, INxObj* position) {
    CNxObj* obj = dynamic_cast<CNxObj*>(object);
    CLayoutPage* page = GetCurrentPage();
    if (!obj || !page) return false;
    const std::string kind = KindOf(*obj);
    bool pastedFrame = false;
    if (paste) {
        // Placed before AdjustPasteObject, which then judges the symbol at its new position.
        if (kind == "CSymbolObj") {
            obj->MoveTo(GetInitialPosition(6011));
            obj->InitSize();
        }
        if (kind != "CCableObj") AdjustPasteObject(obj, nullptr);
        if (auto* frame = dynamic_cast<IFrameObj*>(obj)) {
            // What already lies inside the frame's inner area is fitted into it.
            const CRect inside = frame->GetInsideRect();
            // Runs before the frame joins the page, so the frame is not among the objects being
            // fitted into it.
            if (!inside.IsRectEmpty()) StretchObjects(obj->m_rect, inside, false, false, true);
            pastedFrame = true;
        }
    }
    if (!pastedFrame) {
        if (kind == "CCableObj") {
            obj->SetRoot(nullptr);
            // A page takes one CCableObj; a second is refused, by then without a root.
            for (CNxObj* other : std::as_const(*page).Objects())
                if (other && KindOf(*other) == "CCableObj") return false;
        }
        if (obj->IsTableObject() && obj->GetCellCount() < 1) return false;
    }
    // An insertion point that is no label object is in no list: last.
    CNxObj* before = position == reinterpret_cast<INxObj*>(~uintptr_t(0)) ? reinterpret_cast<CNxObj*>(-1)
                                                                          : dynamic_cast<CNxObj*>(position);
    // The all-ones marker reaches this call unchanged. It had to bypass dynamic_cast, which would
    // read an object at that address.
    page->Add(obj, before);
    obj->SetRoot(this);
    obj->SetParent(nullptr);
    if (kind == "CBcdObj") obj->MoveTo(CRect(obj->m_rect));
    SetModifiedFlag(true);
    obj->SetLayoutSheet(&page->m_sheet);
    return true;
}

// The page lets go of the object before the object runs its own removal. The modified flag is set
// even if nothing was removed.
void Ngx::Remove(INxObj* object, bool) {
    CNxObj* obj = dynamic_cast<CNxObj*>(object);
    if (CLayoutPage* page = GetCurrentPage()) page->RemoveObject(obj);
    if (obj) obj->Remove();
    SetModifiedFlag(true);
}

// Takes out every occurrence of each pointer but, unlike Remove, does not call the object's own
// removal or set the modified flag.
void Ngx::RemoveList(const std::list<CNxObj*>& objects) {
    CNxObjList* list = GetObjects();
    if (!list) return;
    for (CNxObj* obj : objects) list->remove(obj);
}

// `position` must belong to the page's list. The result points to the first inserted object, or is
// `position` itself when nothing was inserted.
std::list<CNxObj*>::iterator Ngx::InsertListBefore(const std::list<CNxObj*>& objects,
                                                   std::list<CNxObj*>::iterator position) {
    CNxObjList* list = GetObjects();
    if (!list || objects.empty()) return position;
    return list->insert(position, objects.begin(), objects.end());
}

// Inserting X and Y after A in A, B gives A, X, Y, B and returns the place of X.
std::list<CNxObj*>::iterator Ngx::InsertListAfter(const std::list<CNxObj*>& objects,
                                                  std::list<CNxObj*>::iterator position) {
    CNxObjList* list = GetObjects();
    if (!list || objects.empty()) return position;
    // After the end of the list is the end itself.
    return list->insert(position == list->end() ? position : std::next(position), objects.begin(), objects.end());
}

tagRECT Ngx::GetObjectsRect(NxObjPtrList* list) {
    // A null list gives a rectangle of one unit, while a list without usable objects gives an
    // all-zero one.
    if (!list) return CRect(0, 0, 1, 1);
    CRect out(0, 0, 0, 0);
    for (INxObj* o : *list) {
        CNxObj* obj = dynamic_cast<CNxObj*>(o);
        if (!obj) continue;
        CRect r = obj->m_rect;
        // Works on a copy, so a rectangle stored with its sides swapped is counted properly and
        // the object stays unchanged.
        r.NormalizeRect();
        CRect u;
        u.UnionRect(&out, &r);
        out = u;
    }
    return out;
}

void Ngx::AdjustPasteObject(INxObj* object, const tagRECT* target) {
    CNxObj* obj = dynamic_cast<CNxObj*>(object);
    if (!obj) return;
    CRect r = obj->m_rect;
    r.NormalizeRect();
    const bool proportional = obj->QueryObject(26, 0, 0) != 0;
    CRect to;
    if (target) {
        const CRect t(*target);
        // A proportional object is given the whole target; others keep their size up to that of
        // the target. A 300 by 50 object and a 200 by 100 target at (10, 10) give 10, 10 to 210,
        // 60.
        to = proportional ? t
                          : CRect(t.left, t.top, t.left + std::min(t.Width(), r.Width()),
                                  t.top + std::min(t.Height(), r.Height()));
    } else {
        tagRECT sT{};
        GetSheetRect(nullptr, &sT, false);
        const CRect s(sT);
        if (r.left >= s.left && r.top >= s.top && r.Width() <= s.Width() && r.Height() <= s.Height()) return;
        // Moves the object to the sheet's near edges if it starts before them, and caps its size.
        // On a sheet from 0, 0 to 100, 100, an object at (-20, 30) sized 150 by 40 becomes 0, 30
        // to 100, 70.
        const int64_t left = std::max(r.left, s.left), top = std::max(r.top, s.top);
        to = CRect(left, top, left + std::min(r.Width(), s.Width()), top + std::min(r.Height(), s.Height()));
    }
    // Marks the old place while m_rect still holds it; the second call marks the new one.
    obj->Invalidate(nullptr);
    obj->MoveTo(to, proportional ? 1 : 3, proportional ? obj->m_nAnchor : 0, to);
    obj->Invalidate(nullptr);
}

void Ngx::IncreaseNumber(int32_t step) {
    if (CNxObjList* list = GetObjects())
        for (CNxObj* obj : *list) StepNumbering(obj, step);
}

// Writes the objects as children of the body node, in list order, leaving out those without a tag
// name. Failure and an empty list both give an empty string.
std::string Ngx::ExportObjects(NxObjPtrList* list) {
    if (!list || list->empty()) return {};
    try {
        CNgxCtrl ctx(this, CNgxCtrl::kFlagsObjects);
        if (!ctx.InitXMLPaser() || !ctx.CreateXML("document")) return {};
        xmlNodePtr body = ctx.CreateBodyNode();
        if (!body) return {};
        for (INxObj* o : *list) {
            CNxObj* obj = dynamic_cast<CNxObj*>(o);
            if (!obj) continue;
            const std::string tag = obj->GetTagName();
            if (tag.empty()) continue;
            xmlNodePtr node = ctx.CreateNode(tag.c_str(), body);
            if (node) obj->SerializeXML(ctx, node, true);
        }
        uint32_t length = 0;
        // The buffer comes from C allocation and is released with free, also if building the
        // string throws. The reported length is used rather than a terminator.
        std::unique_ptr<char, void (*)(void*)> text(ctx.SaveBuffer(&length), [](void* p) { std::free(p); });
        return text ? std::string(text.get(), length) : std::string();
    } catch (...) {
        return {};
    }
}

// The counterpart of ExportObjects, with the same context flags. The objects get this document as
// root but are not put on the page; Add does that. True may come with no objects, as when the text
// has no body.
bool Ngx::ImportObjects(const std::string& text, NxObjPtrList* list) {
    if (!list || text.empty()) return false;
    try {
        CNgxCtrl ctx(this, CNgxCtrl::kFlagsObjects);
        // The package layer's parse: no network, no DTD loading, no entity substitution.
        if (!ctx.InitXMLPaser() || !ctx.LoadBuffer(text.data(), static_cast<uint32_t>(text.size()))) return false;
        NxObjPtrList read;
        if (xmlNodePtr body = ctx.GetBodyNode()) {
            for (xmlNodePtr node = body->children; node; node = node->next) {
                // Passes over the whitespace and comments that may stand between elements.
                if (node->type != XML_ELEMENT_NODE) continue;
                CNxObj* obj = CNxObjList::CreateNxObj(node);
                if (!obj) continue;
                obj->SerializeXML(ctx, node, false);
                obj->SetRoot(this);
                obj->SetParent(nullptr);
                read.push_back(obj);
            }
        }
        // Handed over in one step at the end, so a failure halfway leaves the caller's list as it
        // was.
        list->splice(list->end(), read);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ngxcore
