#pragma once
// The union of the rectangles of a page's objects that meet an area, as
// Ngx::GetWithinRect answers it, kept between calls. Each new object asks for
// it to find its first position, so walking every object each time made
// adding objects one by one quadratic.
//
// What is kept stays true because the page tells it of every change of its
// list (Joined, Left, or Forget for anything else), and every object on it
// tells it of every change of its rectangle (CNxObjRect) and of its
// destruction. Objects whose hit test reads more than their rectangle are
// tested again on every call.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/CRect.h"
#include "objects/NxObjRect.h"

namespace ngxcore {

class CNxObjList;
class Ngx;

class CObjectsWithin final : public INxObjWatch {
public:
    CObjectsWithin() = default;
    CObjectsWithin(const CObjectsWithin&) = delete;
    CObjectsWithin& operator=(const CObjectsWithin&) = delete;
    ~CObjectsWithin();

    // The union of the normalised rectangles of the list's objects that meet
    // the area (all of them without one), and how many met it; 0 when the
    // union is empty. root and handle are the document and its handle size,
    // which a text's hit test reads.
    uint32_t Union(const CNxObjList& list, const tagRECT* area, const Ngx* root, tagSIZE handle, CRect& out);

    // Whether the list holds the object, when what is kept answers it (this
    // is the list kept, as long as kept); none when only a walk can tell.
    std::optional<bool> Holds(const CNxObjList& list, const CNxObj* obj) const;

    // The list gained the object (once more) or lost it (every time it held
    // it); the object is still alive.
    void Joined(CNxObj* obj);
    void Left(CNxObj* obj);
    // The list may have changed in any way: the next call starts afresh.
    void Forget();

    void ObjectChanged(CNxObj& obj) override;
    void ObjectDestroyed(CNxObj& obj) override;

private:
    struct Member {
        uint32_t times = 0;  // how often the list holds the object
        bool meets = false;
        bool byRect = false;  // the answer stands until the object changes
        bool changed = false;
        CRect rect;  // normalised
    };

    void Rebuild(const CNxObjList& list);
    void Add(CNxObj* obj);
    void Evaluate(CNxObj& obj, Member& m) const;
    void Withdraw(const Member& m);
    void Contribute(const Member& m);
    void Refresh(CNxObj* obj);

    bool m_kept = false;
    const CNxObjList* m_list = nullptr;
    bool m_hasArea = false;
    CRect m_area;
    const Ngx* m_root = nullptr;
    tagSIZE m_handle{0, 0};
    size_t m_listSize = 0;

    std::unordered_map<CNxObj*, Member> m_members;
    std::vector<CNxObj*> m_changed;
    // Members whose test reads more than the rectangle, or that another
    // page already watches.
    std::unordered_set<CNxObj*> m_askAgain;

    // How many members meeting the area have each edge, so that the union
    // survives any member moving off it without a walk of every member.
    struct Edges {
        std::map<int32_t, uint32_t> left, top, right, bottom;
        void Insert(const CRect& r);
        void Erase(const CRect& r);
        CRect Union() const;
    };
    Edges m_edges;
    uint32_t m_count = 0;
};

}  // namespace ngxcore
