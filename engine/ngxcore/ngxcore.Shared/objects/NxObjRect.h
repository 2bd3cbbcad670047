#pragma once
// The rectangle of a label object. It reads like a CRect, but every write
// goes through an assignment or one of the mutators below, each of which
// tells the object's watcher: what a page keeps about its objects'
// rectangles (the union that places new objects) stays true without each
// writer having to remember it. Writing an edge directly does not compile,
// and neither does taking a writable pointer: assign a whole rectangle.
#include <cstdint>

#include "base/CRect.h"

namespace ngxcore {

class CNxObj;

// Learns of the changes of the objects it watches. An object has at most one
// watcher; it tells it of every change of its rectangle or of what else its
// hit test over a rectangle reads, and of its destruction.
class INxObjWatch {
public:
    virtual void ObjectChanged(CNxObj& obj) = 0;
    virtual void ObjectDestroyed(CNxObj& obj) = 0;

protected:
    ~INxObjWatch() = default;
};

class CNxObjRect {
public:
    explicit CNxObjRect(CNxObj& owner) : m_owner(owner) {}
    CNxObjRect(const CNxObjRect&) = delete;
    CNxObjRect& operator=(const CNxObjRect& r) { return *this = r.m_r; }
    CNxObjRect& operator=(const tagRECT& r) {
        Set(r);
        return *this;
    }

    operator const CRect&() const { return m_r; }
    const CRect& Get() const { return m_r; }
    const CRect* operator&() const { return &m_r; }

    const int64_t& left = m_r.left;
    const int64_t& top = m_r.top;
    const int64_t& right = m_r.right;
    const int64_t& bottom = m_r.bottom;

    int Width() const { return m_r.Width(); }
    int Height() const { return m_r.Height(); }
    CSize Size() const { return m_r.Size(); }
    bool IsRectEmpty() const { return m_r.IsRectEmpty(); }
    bool IsRectNull() const { return m_r.IsRectNull(); }
    bool PtInRect(const tagPOINT& p) const { return m_r.PtInRect(p); }
    bool EqualRect(const tagRECT* r) const { return m_r.EqualRect(r); }
    bool operator==(const tagRECT& r) const { return m_r.EqualRect(&r); }
    bool operator!=(const tagRECT& r) const { return !m_r.EqualRect(&r); }
    // Exact overloads, so that C++20's reversed candidates of CRect's are no
    // better match than these.
    bool operator==(const CRect& r) const { return m_r.EqualRect(&r); }
    bool operator!=(const CRect& r) const { return !m_r.EqualRect(&r); }
    bool operator==(const CNxObjRect& r) const { return m_r.EqualRect(&r.m_r); }
    bool operator!=(const CNxObjRect& r) const { return !m_r.EqualRect(&r.m_r); }
    CRect operator&(const tagRECT& r) const { return m_r & r; }
    CPoint TopLeft() const { return m_r.TopLeft(); }
    CPoint BottomRight() const { return m_r.BottomRight(); }
    CPoint CenterPoint() const { return m_r.CenterPoint(); }

    void NormalizeRect() {
        Edit([](CRect& r) { r.NormalizeRect(); });
    }
    void OffsetRect(int dx, int dy) {
        Edit([&](CRect& r) { r.OffsetRect(dx, dy); });
    }
    void OffsetRect(const tagPOINT& p) {
        Edit([&](CRect& r) { r.OffsetRect(p); });
    }
    void OffsetRect(const tagSIZE& s) {
        Edit([&](CRect& r) { r.OffsetRect(s); });
    }
    void InflateRect(int dx, int dy) {
        Edit([&](CRect& r) { r.InflateRect(dx, dy); });
    }
    void InflateRect(int l, int t, int r, int b) {
        Edit([&](CRect& x) { x.InflateRect(l, t, r, b); });
    }
    void DeflateRect(int dx, int dy) {
        Edit([&](CRect& r) { r.DeflateRect(dx, dy); });
    }
    void DeflateRect(int l, int t, int r, int b) {
        Edit([&](CRect& x) { x.DeflateRect(l, t, r, b); });
    }
    void MoveToX(int x) {
        Edit([&](CRect& r) { r.MoveToX(x); });
    }
    void MoveToY(int y) {
        Edit([&](CRect& r) { r.MoveToY(y); });
    }
    void SetRect(int l, int t, int r, int b) { Set(CRect(l, t, r, b)); }
    void SetLeft(int64_t v) {
        Edit([&](CRect& r) { r.left = v; });
    }
    void SetTop(int64_t v) {
        Edit([&](CRect& r) { r.top = v; });
    }
    void SetRight(int64_t v) {
        Edit([&](CRect& r) { r.right = v; });
    }
    void SetBottom(int64_t v) {
        Edit([&](CRect& r) { r.bottom = v; });
    }

    // Changes a copy and writes it back, so that every change is one write.
    template <class F>
    void Edit(F&& change) {
        CRect r = m_r;
        change(r);
        Set(r);
    }

private:
    void Set(const tagRECT& r);

    CNxObj& m_owner;
    CRect m_r;
};

}  // namespace ngxcore
