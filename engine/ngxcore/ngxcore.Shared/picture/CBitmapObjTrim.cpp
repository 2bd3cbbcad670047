// Keeping the visible rectangle, the whole image's rectangle and the
// trimmed part in pixels consistent through moves, crops and quarter turns.
#include <algorithm>
#include <cstdlib>

#include "base/CNxRect.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "image/metafile/CEmf.h"
#include "image/metafile/CWmf.h"
#include "canvas/NxCanvas.h"
#include "objects/NxObjRoot.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {

namespace {
// Two opposite corners are enough for quarter turns. Afterwards either point may be the left or
// the upper one, so min and max put the edges back in order. RotatePoint gets a copy of ref, which
// leaves the caller's rectangle alone.
CRect TurnAbout(const CRect& r, const CRect& ref, int32_t by) {
    tagRECT rc = ref;
    tagPOINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
    CNxRect::RotatePoint(&rc, pts, 2, by);
    CRect out;
    out.left = std::min(pts[0].x, pts[1].x);
    out.right = std::max(pts[0].x, pts[1].x);
    out.top = std::min(pts[0].y, pts[1].y);
    out.bottom = std::max(pts[0].y, pts[1].y);
    return out;
}
}  // namespace

// Tells the format from leading bytes: 0 for BMP, 1 for WMF, 3 for EMF and -1 for null or anything
// else. Each test checks n first, so short data never has a byte read past its end.
int CBitmapObj::GetDataType(const unsigned char* p, uint32_t n) {
    if (!p) return -1;
    if (n >= 2 && p[0] == 'B' && p[1] == 'M') return 0;
    if (n >= 17 && p[0] <= 1 && p[1] == 0 && p[2] == 9 && p[16] == 0) return 1;
    if (n >= 4 && p[0] == 0xD7 && p[1] == 0xCD && p[2] == 0xC6 && p[3] == 0x9A) return 1;
    if (n >= 44 && p[40] == ' ' && p[41] == 'E' && p[42] == 'M' && p[43] == 'F') return 3;
    return -1;
}

// Takes the length the header claims and returns 0 when the header is cut short or claims more
// than is available. The sum is 64-bit because a WMF counts 16-bit words, and doubling a large
// count would wrap in 32 bits.
uint32_t CBitmapObj::GetDataLength(const unsigned char* p, uint32_t available) {
    uint64_t claimed = 0;
    switch (GetDataType(p, available)) {
        case 0:
            if (available >= 54) claimed = CBit_map::GetTotalBMPfileSize(p + 14);
            break;
        case 1:
            if (p[0] == 0xD7) {
                // A placeable WMF puts 22 bytes before the standard header, so the word count
                // moves from offset 6 to 28. A count of 100 gives 22 + 200 = 222 bytes.
                if (available >= 32) claimed = 22 + 2 * uint64_t(bmpbytes::U32(p + 28));
            } else if (available >= 10) {
                claimed = 2 * uint64_t(bmpbytes::U32(p + 6));
            }
            break;
        case 3:
            if (available >= 52) claimed = bmpbytes::U32(p + 48);
            break;
        default:
            break;
    }
    return claimed <= available ? uint32_t(claimed) : 0;
}

bool CBitmapObj::HoldsBmp() const {
    return GetDataType() == 0;
}

bool CBitmapObj::HoldsMetafile() const {
    const int kind = GetDataType();
    return kind == 1 || kind == 3;
}

// BMP sizes are in pixels, metafile sizes in 720ths of an inch. No data (-2) and unknown data both
// end in the default, 48 by 48.
tagSIZE CBitmapObj::GetDataSize() const {
    const unsigned char* p = m_pBmp.get();
    switch (p ? GetDataType() : -2) {
        case 0:
            if (m_nBmpSize < 26) return tagSIZE{0, 0};
            // A top-down BMP has a negative height. Widening before abs keeps the lowest 32-bit
            // value from overflowing.
            return tagSIZE{bmpbytes::S32(p + 18), std::abs(static_cast<int64_t>(bmpbytes::S32(p + 22)))};
        case 1: {
            if (m_nBmpSize < 16) return tagSIZE{0, 0};
            // A standard header has no units per inch there, so it usually
            // measures (0, 0); files rely on that.
            const uint32_t inch = bmpbytes::U16(p + 14);
            if (inch == 0) return tagSIZE{0, 0};
            const CRect frame = CWmf::GetRectFromWMF(p);
            return tagSIZE{int64_t(frame.right - frame.left) * 720 / inch,
                           int64_t(frame.bottom - frame.top) * 720 / inch};
        }
        case 3: {
            const CRect frame = CEmf::GetRectFromEMF(p, m_nBmpSize);
            // EMF frames are in hundredths of a millimetre, so a width of 2540 is one inch, about
            // 720 here; the cast drops the fraction.
            return tagSIZE{static_cast<int64_t>(double(frame.right - frame.left) * 720 * 0.01 / 25.4),
                           static_cast<int64_t>(double(frame.bottom - frame.top) * 720 * 0.01 / 25.4)};
        }
        default:
            return tagSIZE{48, 48};
    }
}

// Carries the trimmed part from image coordinates to where it lies on the label. With a 200 by 100
// image shown at (0, 0) to (400, 200), a trim of (50, 0) to (150, 100) lands at (100, 0) to (300,
// 200).
CRect CBitmapObj::GetTrimPos() const {
    const tagSIZE s = GetDataSize();
    return ResizeTogetherSameRatio(CRect(0, 0, s.cx, s.cy), m_untrimmedPosition, m_rcTrimming);
}

CRect CBitmapObj::GetOrgTrimRect() const {
    if (m_bTrimming) return m_rcTrimming;
    const tagSIZE s = GetDataSize();
    return CRect(0, 0, s.cx, s.cy);
}

CRect CBitmapObj::GetM_position() const {
    return m_bTrimming ? GetTrimPos() : m_untrimmedPosition;
}

// With trimming on, one of the two other rectangles is held and the other is recomputed from r, so
// that the trimmed part of the image fills r exactly.
void CBitmapObj::Resize_m_position(CRect r, SelectMode mode) {
    const tagSIZE s = GetDataSize();
    const CRect image(0, 0, s.cx, s.cy);
    if (!m_bTrimming) {
        m_untrimmedPosition = r;
    } else {
        if (mode == SelectPoint && HoldsBmp()) {
            // Cropping: the whole image stays put and r is mapped back to pixels. If 200 pixels
            // span 0 to 400, a left edge at 100 gives a trim edge of 50.
            m_rcTrimming = ResizeTogetherSameRatio(m_untrimmedPosition, image, r);
        } else if (HoldsBmp() || HoldsMetafile()) {
            // Scaling: the trim stays and the whole image is laid out around r. A trim of 50 to
            // 150 in 200 pixels, fitted to 0 to 200, puts the whole image at -100 to 300.
            m_untrimmedPosition = ResizeTogetherSameRatio(m_rcTrimming, r, image);
        } else {
            m_untrimmedPosition = r;
        }
        // Photo enhance works on the trimmed part only.
        if (m_effect == kEffectBase + 6) FreeCashBmp();
    }
    m_rect = r;
}

bool CBitmapObj::MoveTo(const tagRECT& rect) {
    Resize_m_position(CRect(rect), SelectObject);
    return true;
}

bool CBitmapObj::MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) {
    if (kind == 4) {
        Resize_m_position(CRect(rect), SelectObject);
        return true;
    }
    return CImageObj::MoveTo(rect, kind, anchor, limit);
}

// The whole image shifts by the same amount as the picture. m_rcTrimming is relative to the image,
// so a move leaves it unchanged.
bool CBitmapObj::MoveTo(int32_t dx, int32_t dy) {
    CImageObj::MoveTo(dx, dy);
    m_untrimmedPosition.left += dx;
    m_untrimmedPosition.right += dx;
    m_untrimmedPosition.top += dy;
    m_untrimmedPosition.bottom += dy;
    return true;
}

// The angle is absolute, and the turn is its difference from the present one: a picture at 90
// asked for 270 turns by 180.
CRect CBitmapObj::CalculateRotetedRect(CRect r, int32_t angle, CRect ref) const {
    return TurnAbout(r, ref, angle - m_nAngle);
}

// Must run before m_nAngle takes the new angle, since the turn is the difference between them.
// imageRect is the image's rectangle as it was before its bytes were turned.
void CBitmapObj::RotateRects(CRect imageRect, int32_t angle) {
    const int32_t d = angle - m_nAngle;
    const CRect turnedUntrimmed = TurnAbout(m_untrimmedPosition, m_rect, d);
    const CRect turnedImage = TurnAbout(imageRect, imageRect, d);
    CRect trim = TurnAbout(m_rcTrimming, imageRect, d);
    // Moves the trim so that the turned image starts at (0, 0) again. If a 200 by 100 image came
    // to lie at (50, -50) to (150, 150), 50 is taken from x and -50 from y.
    trim.left -= turnedImage.left;
    trim.right -= turnedImage.left;
    trim.top -= turnedImage.top;
    trim.bottom -= turnedImage.top;
    m_rcTrimming = trim;
    m_untrimmedPosition = turnedUntrimmed;
    // GetTrimPos reads both rectangles assigned just above, so this has to come last.
    m_rect = m_bTrimming ? GetTrimPos() : turnedUntrimmed;
}

// Turns the pixel data alone; the rectangles and m_nAngle are left to the caller.
bool CBitmapObj::RotateBMPdata(int32_t newAngle, int32_t currentAngle) {
    KeepStoredBytes(newAngle, currentAngle);
    // The images made from the upright one go with it, kept pixels and
    // their fingerprint included.
    m_pMonoBmp.reset();
    FreeDrawImage();
    OnChangeMulticolorMedia();
    for (ByteArray* image : {&m_pBmp, &m_pCashBmp}) {
        if (!*image) continue;
        ByteArray turned = CRotatableBitmap::RotateBMP(*image, newAngle, currentAngle);
        if (!turned) return false;
        *image = std::move(turned);
    }
    // Row padding makes the size depend on the orientation: at 24 bits, 5 by 1 pixels take 16
    // bytes and 1 by 5 take 20.
    if (m_pBmp) m_nBmpSize = BmpFileSize(m_pBmp.get());
    return true;
}

// False means that nothing was turned: the angle is the present one, or the BMP could not be
// turned and the rectangles and angle stay as they were. Metafile bytes are not touched; for them
// the rectangles and the angle change.
bool CBitmapObj::Rotate(int32_t angle) {
    if (angle == m_nAngle) return false;
    // Measured before the bytes are replaced, because a quarter turn swaps a BMP's width and
    // height.
    const tagSIZE s = GetDataSize();
    const CRect image(0, 0, s.cx, s.cy);
    if (HoldsBmp()) {
        KeepStoredBytes(angle, m_nAngle);
        ByteArray turned = CRotatableBitmap::RotateBMP(m_pBmp, angle, m_nAngle);
        if (!turned) return false;
        m_pBmp = std::move(turned);
        m_nBmpSize = BmpFileSize(m_pBmp.get());
        // A cache that cannot be turned is dropped and rebuilt from the
        // turned image, so the turn still completes.
        if (m_pCashBmp) {
            ByteArray cache = CRotatableBitmap::RotateBMP(m_pCashBmp, angle, m_nAngle);
            m_pCashBmp = std::move(cache);
        }
        m_pMonoBmp.reset();
        FreeDrawImage();
        OnChangeMulticolorMedia();
    }
    RotateRects(image, angle);
    m_nAngle = angle;
    return true;
}

void CBitmapObj::GetMoveHandleRectEx(int32_t handle, tagPOINT point, tagRECT& r, SelectMode mode) {
    if (mode != SelectPoint || !HoldsBmp()) {
        CNxObj::GetMoveHandleRect(handle, point, r);
        return;
    }
    // Asking for the rectangle already switches trimming on. MoveHandleTo depends on it:
    // Resize_m_position, called next, takes its cropping branch only when the flag is set.
    m_bTrimming = true;
    const CRect p = m_rect, u = m_untrimmedPosition;
    // Handles run row by row from 1 at the top left to 8 at the bottom right, without a centre.
    // Numbers outside that range act as handle 1.
    const bool left = handle == 1 || handle == 4 || handle == 6 || handle < 2 || handle > 8;
    const bool right = handle == 3 || handle == 5 || handle == 8;
    const bool top = handle == 1 || handle == 2 || handle == 3 || handle < 2 || handle > 8;
    const bool bottom = handle == 6 || handle == 7 || handle == 8;
    r = p;
    // An edge stops at the border of the whole image. Dragged onto or past the opposite edge it
    // lands 50 short of it: with p.right at 300, a point at 320 gives a left edge of 250.
    if (left) r.left = point.x < p.right ? std::max(point.x, u.left) : p.right - 50;
    if (right) r.right = point.x > p.left ? std::min(point.x, u.right) : p.left + 50;
    if (top) r.top = point.y < p.bottom ? std::max(point.y, u.top) : p.bottom - 50;
    if (bottom) r.bottom = point.y > p.top ? std::min(point.y, u.bottom) : p.top + 50;
}

bool CBitmapObj::MoveHandleTo(INxCanvas*, int32_t handle, tagPOINT point, SelectMode mode, bool) {
    tagRECT r = m_rect;
    GetMoveHandleRectEx(handle, point, r, mode);
    Resize_m_position(CRect(r), mode);
    return true;
}

void CBitmapObj::DrawHandle(INxCanvas* canvasInterface, SelectMode mode, int32_t active) {
    // Only a BMP crops in select mode 2; other data scales there, as its
    // cursor and handle drags do, so it shows the normal handles.
    if (mode != SelectPoint || !HoldsBmp()) {
        CNxObj::DrawHandle(canvasInterface, mode, active);
        return;
    }
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    const _HandleStyle style = NxObjRoot::HandleStyle(m_pRoot);
    for (int32_t i = 1; i <= CNxObj::GetHandleCount(SelectPoint); ++i) {
        tagPOINT point = GetHandle(i, SelectPoint);
        DrawPhysicalHandle(canvas, style, point, 5);
    }
}

// Tests the same condition as GetMoveHandleRectEx and DrawHandle. Change all three together, or
// the cursor will announce a crop where the drag scales.
int32_t CBitmapObj::GetHandleCursor(int32_t handle, SelectMode mode) {
    if (mode == SelectPoint && HoldsBmp()) return 62;
    return CNxObj::GetHandleCursor(handle, mode);
}

}  // namespace ngxcore
