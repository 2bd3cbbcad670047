/*
 * Draws the pictures, clip art and frames of one outline data file on a canvas, and loads bitmaps
 * by resource id. A draw call turns the logical rectangle into device pixels, lets GetPolygon load
 * one picture code into the object's layer list, moves or scales the points in place, fills the
 * layers under a plain pixel mapping and empties the list. The object holds one picture at a time:
 * each load replaces the layers before it, and pointers to them end there.
 */
#include "qekdraw/CQEKdata.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "gdi/BitmapBridgeIOS.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBitmapIOS.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "qek/QEKdata.h"

namespace ngxcore {

namespace {

// Fills one layer with the canvas's pen and brush; nothing for a layer without points.
bool Fill(NxCanvas* canvas, CPolyPolygon* layer) {
    if (!layer || layer->m_nCount <= 0 || layer->GetTotalPointCount() <= 0) return false;
    // Several contours go to the canvas in one call. Filled one by one, an inner contour would be
    // painted over as a shape of its own instead of taking part in the fill rule.
    if (layer->m_nCount == 1) return canvas->Polygon(layer->m_lpPoint, layer->m_lpCount[0]);
    return canvas->PolyPolygon(layer->m_lpPoint, layer->m_lpCount, layer->m_nCount);
}

CRect Box(const CPolyPolygon* layer) {
    return CQEKdata::GetPictureRect(layer ? layer->GetTotalPointCount() : 0, layer ? layer->m_lpPoint : nullptr);
}

bool HasPoints(const CPolyPolygon* layer) {
    return layer && layer->GetTotalPointCount() > 0;
}

void Shift(CPolyPolygon* layer, std::int64_t dx, std::int64_t dy) {
    const int n = layer->GetTotalPointCount();
    for (int i = 0; i < n; ++i) {
        layer->m_lpPoint[i].x += dx;
        layer->m_lpPoint[i].y += dy;
    }
}

// Device pixels, y downward, origins at 0.
int TextMapping(NxCanvas* canvas) {
    // The points drawn under this mapping are already device pixels. Callers must therefore use
    // LPtoDP before this call, while the canvas's own mapping is still in force, and balance the
    // save with RestoreCanvas(-1).
    const int level = canvas->SaveCanvas();
    canvas->SetMapMode(1);
    canvas->SetWindowOrg(0, 0);
    canvas->SetViewportOrg(0, 0);
    return level;
}

}  // namespace

CPolyPolygon::~CPolyPolygon() {
    delete[] m_lpPoint;
    delete[] m_lpCount;
}

bool CPolyPolygon::DrawPolygon(NxCanvas* canvas) {
    if (m_nCount <= 0 || !canvas) return false;
    Fill(canvas, this);
    return true;
}

int CPolyPolygon::GetTotalPointCount() const {
    if (!m_lpCount) return 0;
    long long sum = 0;
    for (int i = 0; i < m_nCount; ++i) sum += m_lpCount[i];
    return static_cast<int>(sum);
}

// Makes a deep copy, so GetPolygon can free the source record afterwards. Null or contourless data
// is no error: the layer becomes empty and the result is true. When memory runs out the layer is
// left empty, with its count at 0.
bool CPolyPolygon::CopyPolygon(const tagPolygonData* data) {
    delete[] m_lpPoint;
    delete[] m_lpCount;
    m_lpPoint = nullptr;
    m_lpCount = nullptr;
    m_nCount = 0;
    m_dwColor = data ? data->dwColor : 0;
    if (!data || data->nCount <= 0) return true;
    long long points = 0;
    for (int i = 0; i < data->nCount; ++i) points += data->lpCount[i];
    m_lpCount = new (std::nothrow) std::int32_t[data->nCount];
    m_lpPoint = new (std::nothrow) tagPOINT[points > 0 ? points : 1];
    if (!m_lpCount || !m_lpPoint) {
        delete[] m_lpCount;
        delete[] m_lpPoint;
        m_lpCount = nullptr;
        m_lpPoint = nullptr;
        return false;
    }
    std::copy(data->lpCount, data->lpCount + data->nCount, m_lpCount);
    std::copy(data->lpPoint, data->lpPoint + points, m_lpPoint);
    m_nCount = data->nCount;
    return true;
}

// Appends the other's contours behind its own: counts {4} and {3, 5} become {4, 3, 5} with 12
// points. The colour stays this layer's. The new arrays are complete before the old ones go, so a
// failure changes nothing and a layer can even be joined to itself.
bool CPolyPolygon::JointPolygon(const CPolyPolygon* other) {
    if (!other) return false;
    const int contours = m_nCount + other->m_nCount;
    const int mine = GetTotalPointCount(), theirs = other->GetTotalPointCount();
    const int points = mine + theirs;
    if (contours <= 0 || points <= 0) return false;
    auto* counts = new (std::nothrow) std::int32_t[contours];
    auto* all = new (std::nothrow) tagPOINT[points];
    if (!counts || !all) {
        delete[] counts;
        delete[] all;
        return false;
    }
    if (m_nCount > 0) std::copy(m_lpCount, m_lpCount + m_nCount, counts);
    if (other->m_nCount > 0) std::copy(other->m_lpCount, other->m_lpCount + other->m_nCount, counts + m_nCount);
    if (mine > 0) std::copy(m_lpPoint, m_lpPoint + mine, all);
    if (theirs > 0) std::copy(other->m_lpPoint, other->m_lpPoint + theirs, all + mine);
    delete[] m_lpCount;
    delete[] m_lpPoint;
    m_lpCount = counts;
    m_lpPoint = all;
    m_nCount = contours;
    return true;
}

CQEKdata::CQEKdata(unsigned dataId) : m_nDataID(dataId) {}

CQEKdata::~CQEKdata() {
    FreePolygonData();
}

// The list owns its layers, so pointers obtained from GetPolyPolygon end here.
void CQEKdata::FreePolygonData() {
    for (CPolyPolygon* p : m_listPolygon) delete p;
    m_listPolygon.clear();
}

// Loads one picture as a list of layers sized for the rectangle. An empty rectangle marks the
// object invalid, after which the draw methods refuse to work. The layers loaded before are gone
// even when the new picture fails.
bool CQEKdata::GetPolygon(unsigned long code, const CRect& rect, int angle) {
    if (rect.IsRectEmpty()) {
        m_bValid = false;
        return false;
    }
    m_rect = rect;
    FreePolygonData();
    tagRECT r = rect;
    tagQekPolygon* record = QekGetPolygon(static_cast<int>(m_nDataID), code, &r, angle);
    if (!record) return false;
    bool ok = true;
    for (int i = 0; i < record->nPolygon && ok; ++i) {
        // A layer without outline keeps its place as an empty layer.
        auto* layer = new (std::nothrow) CPolyPolygon;
        if (!layer) {
            ok = false;
            break;
        }
        // The layer joins the list before the copy, so that FreePolygonData also deletes it if the
        // copy fails.
        m_listPolygon.push_back(layer);
        ok = layer->CopyPolygon(record->lpPolygonData[i]);
    }
    // The layers hold copies by now, so the record is released on success and failure alike.
    QekFreePolygon(record);
    if (!ok) FreePolygonData();
    return ok;
}

// The layer returned still belongs to the list; the caller must not delete it.
CPolyPolygon* CQEKdata::GetPolyPolygon(int index) {
    if (!m_bValid || index < 0 || index >= static_cast<int>(m_listPolygon.size())) return nullptr;
    auto it = m_listPolygon.begin();
    std::advance(it, index);
    return *it;
}

// Right and bottom are the largest coordinates themselves, not one past them: points from 0 to 9
// give a width of 9, and a single point gives 0.
CRect CQEKdata::GetPictureRect(int count, const tagPOINT* points) {
    if (count <= 0 || !points) return CRect();
    tagRECT r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 0; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.right = std::max(r.right, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    return CRect(r);
}

// Scales the loaded picture to fill the rectangle of the last GetPolygon call. All layers are
// measured against their common box, so they keep their places relative to one another.
bool CQEKdata::StretchSize() {
    if (m_listPolygon.empty() || !m_listPolygon.front()) return false;
    CRect b;
    for (CPolyPolygon* layer : m_listPolygon) {
        // The second loop relies on this test and uses its layers unchecked.
        if (!layer) return false;
        if (!HasPoints(layer)) continue;
        CRect box = Box(layer), u;
        u.UnionRect(&b, &box);
        b = u;
    }
    // These are the divisors below; a picture flat in either direction is refused.
    if (b.Width() < 1 || b.Height() < 1) return false;
    // Multiply before dividing: a ratio taken first is inexact and can put the
    // box's far edge one unit inside the rectangle.
    const double w = m_rect.Width(), h = m_rect.Height();
    for (CPolyPolygon* layer : m_listPolygon) {
        const int n = layer->GetTotalPointCount();
        for (int i = 0; i < n; ++i) {
            tagPOINT& p = layer->m_lpPoint[i];
            // With a box from 10 and 50 wide, and a rectangle from 0 and 200 wide, x = 35 becomes
            // 25 * 200 / 50 = 100.
            p.x = m_rect.left + static_cast<std::int64_t>(static_cast<double>(p.x - b.left) * w / b.Width());
            p.y = m_rect.top + static_cast<std::int64_t>(static_cast<double>(p.y - b.top) * h / b.Height());
        }
    }
    return true;
}

// Centres the layer by its own box. For a rectangle from 100 and 50 wide, and a box from 5 and 30
// wide, the shift is 100 + 10 - 5 = 105, which puts the left edge at 110. A layer without points
// counts as drawn.
bool CQEKdata::DrawOneMakePicture(NxCanvas* canvas, CPolyPolygon* layer, const CRect& rect, void*) {
    if (!HasPoints(layer)) return true;
    const CRect b = Box(layer);
    Shift(layer, rect.left + (rect.Width() - b.Width()) / 2 - b.left, rect.top + (rect.Height() - b.Height()) / 2 - b.top);
    Fill(canvas, layer);
    return true;
}

bool CQEKdata::DrawPolygon(NxCanvas* canvas, long code, CRect rect, int angle) {
    if (!canvas || code <= 0 || !m_bValid) return false;
    tagRECT d = rect;
    canvas->LPtoDP(&d);
    if (!GetPolygon(static_cast<unsigned long>(code), CRect(d), angle) || m_listPolygon.empty()) return false;
    // Each layer is centred on its own, unlike in DrawClipartPolygon, where one shift moves them
    // all.
    for (CPolyPolygon* layer : m_listPolygon) {
        if (!HasPoints(layer)) continue;
        TextMapping(canvas);
        DrawOneMakePicture(canvas, layer, CRect(d), nullptr);
        canvas->RestoreCanvas(-1);
    }
    FreePolygonData();
    return true;
}

// Scales a layer made for the box q to the size of d, then moves it by an offset that depends on
// the angle. At angle 0, with d from 50 and 200 wide and q 400 wide, x = 100 becomes 50 + 50 =
// 100. An angle outside the four cases is scaled but not moved.
void CQEKdata::CorrectSize(int angle, const CRect& d, const CRect& q, CPolyPolygon* layer) {
    if (!layer || q.Width() == 0 || q.Height() == 0) return;
    const double fx = static_cast<double>(d.Width()) / q.Width();
    const double fy = static_cast<double>(d.Height()) / q.Height();
    std::int64_t ox = 0, oy = 0;
    // Twelve per cent of the width: 24 for a width of 200. Only the two sideways angles use it.
    const std::int64_t lean = static_cast<std::int64_t>(d.Width() * 120.0 / 1000.0);
    switch (angle) {
        case 0: ox = d.left, oy = d.top; break;
        case 90: ox = d.left + lean, oy = d.bottom; break;
        case 180: ox = d.left, oy = d.bottom + d.Height(); break;
        case 270: ox = d.left - lean, oy = d.bottom; break;
        default: break;
    }
    const int n = layer->GetTotalPointCount();
    for (int i = 0; i < n; ++i) {
        tagPOINT& p = layer->m_lpPoint[i];
        p.x = static_cast<std::int64_t>(p.x * fx) + ox;
        p.y = static_cast<std::int64_t>(p.y * fy) + oy;
    }
}

// Draws up to two pictures over each other in one rectangle, taking only the first layer of each.
// A code of 0 or less is skipped, and so is a picture that fails to load; the result is still
// true.
bool CQEKdata::DrawPolygon(NxCanvas* canvas, long firstCode, long secondCode, CRect rect, int angle) {
    if (!canvas || !m_bValid) return false;
    if (firstCode <= 0 && secondCode <= 0) return true;
    tagRECT dr = rect;
    canvas->LPtoDP(&dr);
    const CRect d(dr);
    // Both pictures are made on a square of the longer side, so CorrectSize only ever shrinks
    // them. For 200 by 400 the square is 400, and the factors are 0.5 and 1.
    const int side = std::max(d.Width(), d.Height());
    const CRect q(0, 0, side, side);
    TextMapping(canvas);
    for (long code : {firstCode, secondCode}) {
        if (code <= 0) continue;
        if (GetPolygon(static_cast<unsigned long>(code), q, angle) && !m_listPolygon.empty()) {
            CPolyPolygon* first = m_listPolygon.front();
            if (HasPoints(first)) {
                CorrectSize(angle, d, q, first);
                Fill(canvas, first);
            }
        }
        FreePolygonData();
    }
    canvas->RestoreCanvas(-1);
    return true;
}

// Draws all layers of a clip art with a colour chosen for each. Without colourMode, layers of
// colour 0 take firstColour and the others secondColour; with it, the canvas's text and background
// colours are used according to brightness.
bool CQEKdata::DrawClipartPolygon(NxCanvas* canvas, long code, CRect rect, bool colourMode, int angle,
                                  unsigned firstColour, unsigned secondColour) {
    if (!canvas || code <= 0 || !m_bValid) return false;
    tagRECT dr = rect;
    canvas->LPtoDP(&dr);
    const CRect d(dr);
    if (!GetPolygon(static_cast<unsigned long>(code), d, angle) || m_listPolygon.empty()) return false;
    CRect u;
    for (CPolyPolygon* layer : m_listPolygon) {
        if (!HasPoints(layer)) continue;
        CRect box = Box(layer), joined;
        joined.UnionRect(&u, &box);
        u = joined;
    }
    // One shift centres the common box of all layers, which keeps them aligned with each other.
    const std::int64_t dx = d.left + (d.Width() - u.Width()) / 2 - u.left;
    const std::int64_t dy = d.top + (d.Height() - u.Height()) / 2 - u.top;
    TextMapping(canvas);
    // Set after TextMapping has saved the canvas, so that the restore at the end takes it back.
    canvas->SetPolyFillMode(2);
    // Either attribute value, 1 or 2, asks for outlines; 0 does not.
    const bool outlined = (QekGetClipartAttribute(m_nDataID, static_cast<unsigned long>(code)) & 7) != 0;
    int i = 0;
    for (CPolyPolygon* layer : m_listPolygon) {
        // Empty layers are counted as well, so index is the layer's true place in the picture.
        const int index = i++;
        if (!HasPoints(layer)) continue;
        const unsigned l = layer->m_dwColor;
        // The sum of the three colour bytes runs from 0 to 765 and is split at 384: pure red, 255,
        // counts as dark, while a grey of 128 in each byte reaches 384 and counts as light.
        const unsigned lum = (l & 0xFF) + ((l >> 8) & 0xFF) + ((l >> 16) & 0xFF);
        unsigned brushColour, penColour;
        int penWidth = 0;
        if (!colourMode) {
            brushColour = penColour = l == 0 ? firstColour : secondColour;
        } else if (lum < 384) {
            brushColour = penColour = canvas->GetTextColor();
        } else {
            brushColour = penColour = canvas->GetBkColor();
            // A light layer is filled with the background colour and would vanish against it, so
            // above the first layer it gets a thin edge in the text colour.
            if (index > 0 && outlined) {
                penColour = canvas->GetTextColor();
                penWidth = 1;
            }
        }
        NxPen pen(0, penWidth, penColour);
        NxBrush brush(brushColour);
        NxPen* oldPen = canvas->SelectObject(&pen);
        NxBrush* oldBrush = canvas->SelectObject(&brush);
        Shift(layer, dx, dy);
        Fill(canvas, layer);
        // The old pen and brush go back before the local ones are destroyed; otherwise the canvas
        // would be left with objects that no longer exist.
        canvas->SelectObject(oldPen);
        canvas->SelectObject(oldBrush);
    }
    canvas->RestoreCanvas(-1);
    FreePolygonData();
    return true;
}

// Loads a frame on a square and fits its points to the rectangle. With stretch set, the two ends
// keep their shape and only the middle is drawn out along the longer direction.
bool CQEKdata::DrawFramePolygon(NxCanvas* canvas, long code, const CRect& rect, int angle, bool stretch) {
    if (!canvas || code < 1 || !m_bValid) return false;
    tagRECT dr = rect;
    canvas->LPtoDP(&dr);
    const CRect d(dr);
    // -90 leaves a remainder of -90 and so takes its square as 0 does.
    const int r = angle % 180;
    CRect q = d;
    // The square takes the rectangle's height, or its width for a sideways frame: 300 by 40 at
    // angle 0 gives 40 by 40. An angle of 180 leaves 0 and 270 leaves 90.
    if (r <= 44)
        q.right = d.left + d.Height();
    else
        q.bottom = d.top + d.Width();
    if (!GetPolygon(static_cast<unsigned long>(code), q, angle) || m_listPolygon.empty()) return false;
    CPolyPolygon* layer = m_listPolygon.front();
    if (!HasPoints(layer)) {
        FreePolygonData();
        return false;
    }
    const CRect b = Box(layer);
    const int bw = b.Width(), bh = b.Height(), dw = d.Width(), dh = d.Height();
    const int halfX = (bw - 1) / 2, halfY = (bh - 1) / 2;
    // Only the ratio of the converted sides matters: it corrects lengths for devices whose pixels
    // are not square.
    tagSIZE p{1440, 1440};
    canvas->LPtoDP(&p);
    const int px = static_cast<int>(p.cx), py = static_cast<int>(p.cy);
    // All four are divisors below.
    if (bw == 0 || bh == 0 || px == 0 || py == 0) {
        FreePolygonData();
        return false;
    }
    bool stretchX = false, stretchY = false;
    if (stretch) {
        // Stretching applies only if the rectangle is longer than the frame would be in its own
        // proportions; otherwise the points are scaled evenly to fit.
        if (r > 44)
            stretchY = rect.Height() > MulDiv(rect.Width(), bh, bw);
        else
            stretchX = rect.Width() > MulDiv(rect.Height(), bw, bh);
    }
    // The frame's length when scaled by the other direction alone; points at the far end are
    // measured back from it.
    const int cx = MulDiv(bw, dh, bh), cy = MulDiv(bh, dw, bw);
    const int n = layer->GetTotalPointCount();
    for (int i = 0; i < n; ++i) {
        tagPOINT& pt = layer->m_lpPoint[i];
        const int dx = static_cast<int>(pt.x - b.left), dy = static_cast<int>(pt.y - b.top);
        // Take a box of 40 by 40, a rectangle of 300 by 40 and square pixels, so halfX is 19. A dx
        // of 10 lands at left + 10, and 30 lands at right - 1 - (40 - 30), both unstretched. A dx
        // of 20 falls between the ends and is scaled to left + 150. The vertical case below
        // mirrors this.
        if (stretchX && dx <= halfX)
            pt.x = d.left + MulDiv(MulDiv(dx, dh, bh), px, py);
        else if (stretchX && dx > bw - halfX)
            pt.x = d.right - 1 - MulDiv(cx - MulDiv(dx, dh, bh), px, py);
        else
            pt.x = d.left + MulDiv(dx, dw, bw);
        if (stretchY && dy <= halfY)
            pt.y = d.top + MulDiv(MulDiv(dy, dw, bw), py, px);
        else if (stretchY && dy > bh - halfY)
            pt.y = d.bottom - 1 - MulDiv(cy - MulDiv(dy, dw, bw), py, px);
        else
            pt.y = d.top + MulDiv(dy, dh, bh);
    }
    TextMapping(canvas);
    Fill(canvas, layer);
    canvas->RestoreCanvas(-1);
    FreePolygonData();
    return true;
}

bool CQEKdata::SavePointData() {
    return true;
}

// After a successful Attach the bitmap has taken over the object, so the pointer is released
// without deleting it. If Attach refuses, it is freed here.
bool CQEKdata::LoadTextureBitmap(NxBitmap* bitmap, unsigned id) {
    if (!bitmap) return false;
    std::unique_ptr<NxBitmapIOS> loaded = LoadBitmap(static_cast<int>(id));
    if (!loaded || !bitmap->Attach(loaded.get())) return false;
    loaded.release();
    return true;
}

int CQEKdata::GetMaxTexture() {
    return QekGetMaxTexture();
}

// Swaps the first and third bytes and drops the top one: 0x112233 becomes 0x332211. A second call
// swaps them back.
unsigned CQEKdata::COLORREFtoRGBQUAD(unsigned colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

void CQEKdata::MovePosition(int count, tagPOINT* points, CSize offset) {
    for (int i = 0; i < count; ++i) {
        points[i].x += offset.cx;
        points[i].y += offset.cy;
    }
}

std::unique_ptr<NxBitmapIOS> LoadBitmap(int id) {
    return LoadBitmapIOS(MAKEINTRESOURCEA(id));
}

// Takes a complete path instead of an id; the first argument is ignored.
std::unique_ptr<NxBitmapIOS> LoadBitmap(void*, const char* path) {
    return path ? LoadBitmapIOS(path) : nullptr;
}

}  // namespace ngxcore
