/*
 * Plays an enhanced metafile held in memory onto an NxCanvas. PlayEnhMetaFile maps the header's
 * bounds onto the target rectangle, then walks the records and hands each to DrawRecord, which
 * checks its length and turns it into canvas calls. Created pens, brushes and fonts sit in a table
 * indexed by the file's own handles, and a deleted object lives on while it is in use. World
 * transforms are folded into the viewport, starting from a base viewport captured at the first
 * transform. Playback wraps everything in one saved canvas state, restored at the end.
 */
#include "image/metafile/CEmf.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/MulDiv.h"
#include "base/TextEncoding.h"
#include "image/metafile/MetaRecord.h"

namespace ngxcore {

using metafile::Dib;
using metafile::ReadDib;
using metafile::Record;

namespace {

// Record type numbers of the enhanced metafile format. A type without a case in DrawRecord is
// skipped, and the walk carries on by the record's size.
enum : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetBrushOrgEx = 13,
    kSetPixelV = 15,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetStretchBltMode = 21,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExtEx = 31,
    kScaleWindowExtEx = 32,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kLineTo = 54,
    kBeginPath = 59,
    kEndPath = 60,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kBitBlt = 76,
    kStretchBlt = 77,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
};

// Value world_ returns to after a restore or an identity request.
constexpr tagXFORM kIdentity{1, 0, 0, 1, 0, 0};

// A float narrowed to the canvas's 32-bit range (truncating toward zero).
int64_t Narrow(double v) {
    // A float from the file may be an infinity or not a number, and converting such a value, or
    // one beyond the integer's range, is undefined; hence the zero here and the clamp below.
    if (!std::isfinite(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int64_t(v < lo ? lo : v > hi ? hi : v);
}

// Reads left, top, right, bottom as signed 32-bit values. Callers first check that the 16 bytes
// from the offset on are inside the record.
tagRECT RectAt(const Record& r, size_t o) {
    return tagRECT{r.S32(o), r.S32(o + 4), r.S32(o + 8), r.S32(o + 12)};
}

// Takes 24 bytes: the four matrix terms, then the two offsets.
tagXFORM XformAt(const Record& r, size_t o) {
    return tagXFORM{r.F32(o), r.F32(o + 4), r.F32(o + 8), r.F32(o + 12), r.F32(o + 16), r.F32(o + 20)};
}

// count points of 8 (32-bit) or 4 (16-bit) bytes at offset, all inside.
bool Points(const Record& r, size_t offset, uint32_t count, bool small, std::vector<tagPOINT>& out) {
    const size_t each = small ? 4 : 8;
    // Dividing first bounds the count before anything is multiplied or allocated. A 100-byte
    // record can hold at most 12 points of 8 bytes, so a count of 13 fails here.
    if (count > r.size / each || !r.Has(offset, size_t(count) * each)) return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t o = offset + i * each;
        out[i] = small ? tagPOINT{r.S16(o), r.S16(o + 2)} : tagPOINT{r.S32(o), r.S32(o + 4)};
    }
    return true;
}

// A bitmap made from a checked DIB: the rows as they are, or complemented
// for a 1-bit picture whose first colour is white.
std::unique_ptr<NxBitmap> MakeBitmap(const Dib& d, bool invertWhiteFirst) {
    auto bitmap = std::make_unique<NxBitmap>();
    const tagBITMAPINFOHEADER& h = d.info.bmiHeader;
    bool made;
    // Offset 40 + 2 is the red byte of the first colour table entry, right behind the 40-byte
    // header; this one byte decides whether the colour is taken as white.
    if (invertWhiteFirst && h.biBitCount == 1 && d.bytes[40 + 2] == 0xFF) {
        const std::vector<unsigned char> rows = metafile::InvertedRows(d);
        made = bitmap->CreateBitmap(h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, rows.data());
    } else {
        made = bitmap->CreateBitmap(h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, d.Bits());
    }
    return made ? std::move(bitmap) : nullptr;
}

}  // namespace

// The result applies a first and then b, so order matters. Scaling by 2 and then moving by 10
// takes x = 3 to 16, while moving first gives 26. The product is built in a local, so out may be
// the same object as a or b.
int CombineTransform(tagXFORM* out, const tagXFORM* a, const tagXFORM* b) {
    const tagXFORM r{
        a->eM11 * b->eM11 + a->eM12 * b->eM21,        a->eM11 * b->eM12 + a->eM12 * b->eM22,
        a->eM21 * b->eM11 + a->eM22 * b->eM21,        a->eM21 * b->eM12 + a->eM22 * b->eM22,
        a->eDx * b->eM11 + a->eDy * b->eM21 + b->eDx, a->eDx * b->eM12 + a->eDy * b->eM22 + b->eDy};
    *out = r;
    return 1;
}

// Builds the map that takes the window rectangle to the viewport rectangle. With window origin 10
// and extent 100, viewport origin 5 and extent 200, the scale is 2 and the offset 5 - 20 = -15, so
// 10 lands on 5. Both window extents must be non-zero; ApplyWorld checks that before calling.
int GetTransform(tagXFORM* out, tagPOINTF windowOrg, tagSIZE windowExt, tagPOINTF viewportOrg,
                 tagSIZE viewportExt) {
    out->eM11 = float(viewportExt.cx) / float(windowExt.cx);
    out->eM22 = float(viewportExt.cy) / float(windowExt.cy);
    out->eM12 = out->eM21 = 0;
    out->eDx = viewportOrg.x - out->eM11 * windowOrg.x;
    out->eDy = viewportOrg.y - out->eM22 * windowOrg.y;
    return 1;
}

// Keeps the pointer and copies nothing, so the data must outlive this object.
CEmf::CEmf(const unsigned char* data, int size) : size_(size), data_(data) {}

CEmf::~CEmf() {
    ClearObject();
}

// Pattern bitmaps go last, after the brushes in the two other lists that were created from them.
void CEmf::ClearObject() {
    objects_.clear();
    retired_.clear();
    patterns_.clear();
}

// Takes ownership. An object that is still in use moves to retired_ and lives until ClearObject;
// any other is destroyed when the parameter goes out of scope.
void CEmf::Retire(std::unique_ptr<NxGdiObject> object) {
    if (object && object->IsInUse()) retired_.push_back(std::move(object));
}

// Reads four bytes without knowing the length, so the caller must guarantee them; the overload
// with a size checks that first.
bool CEmf::IsEmfFile(const unsigned char* data) {
    return data && metafile::Record{data, 4}.U32(0) == kHeader;
}

bool CEmf::IsEmfFile(const unsigned char* data, size_t size) {
    return data && size >= 4 && IsEmfFile(data);
}

// Without a size, the caller vouches for 40 readable bytes, which is where the frame rectangle
// ends.
CRect CEmf::GetRectFromEMF(const unsigned char* data) {
    return GetRectFromEMF(data, data ? 40 : 0);
}

// Returns the header's frame rectangle at offset 24, not the bounds at offset 8 that playback
// uses. Null or short data gives a default rectangle.
CRect CEmf::GetRectFromEMF(const unsigned char* data, size_t size) {
    const Record r{data, size};
    if (!data || !r.Has(24, 16)) return CRect();
    return CRect(RectAt(r, 24));
}

void CEmf::Store(uint32_t index, std::unique_ptr<NxGdiObject> object) {
    // The index comes from the file; the limit keeps a huge one from growing the table. An object
    // refused here is destroyed with the parameter.
    if (index >= kMaxObjects || !object) return;
    if (objects_.size() < size_t(index) + 1) objects_.resize(size_t(index) + 1);
    // A handle may be reused without a delete record, and the object it held may still be
    // selected.
    Retire(std::move(objects_[index]));
    objects_[index] = std::move(object);
}

// Remembers the viewport as it was before any world transform, with all zeros meaning not captured
// yet. Later transforms start from this base, so their scales do not pile up on a viewport that
// was already altered.
void CEmf::CaptureBase(NxCanvas* canvas) {
    if (baseOrigin_.x == 0 && baseOrigin_.y == 0 && baseExtent_.cx == 0 && baseExtent_.cy == 0) {
        baseOrigin_ = canvas->GetViewportOrg();
        baseExtent_ = canvas->GetViewportExt();
    }
}

// Expresses world_ through the canvas's viewport. S is the plain window-to-base map and M applies
// world_ before it; the new viewport origin is where M puts the window origin. With window origin
// 10, equal extents of window and base, base origin 0 and a world scale of 2, S moves by -10 and
// the origin becomes 10 * 2 - 10 = 10. Only the scales and offsets of M are handed on.
void CEmf::ApplyWorld(NxCanvas* canvas, bool originToo) {
    const tagPOINTF wo = canvas->GetWindowOrg();
    const CSize we = canvas->GetWindowExt();
    // A window without extent maps nothing; dividing by it would not either.
    if (we.cx == 0 || we.cy == 0) return;
    tagXFORM S, M;
    GetTransform(&S, wo, we, baseOrigin_, baseExtent_);
    CombineTransform(&M, &world_, &S);
    if (originToo) canvas->SetViewportOrg(tagPOINTF{wo.x * M.eM11 + M.eDx, wo.y * M.eM22 + M.eDy});
    // The window extent times the combined scale is the base extent times the
    // world's scale; taken through the float ratio base / window instead, it
    // truncates a unit short for about one extent in two, so even an
    // identity transform would shrink the picture.
    canvas->SetViewportExt(CSize(tagSIZE{Narrow(double(world_.eM11) * double(baseExtent_.cx)),
                                         Narrow(double(world_.eM22) * double(baseExtent_.cy))}));
}

bool CEmf::PlayEnhMetaFile(NxCanvas* canvas, tagRECT rect) {
    // The header fields read below end at byte 52, the recorded length at offset 48 being the
    // last. The test also turns away a negative size before it is cast.
    if (!data_ || !canvas || size_ < 52) return false;
    const Record header{data_, size_t(size_)};
    if (header.U32(0) != kHeader) return false;
    const int saveLevel = canvas->SaveCanvas();
    depth_ = 0;
    // The rectangle must be converted under the caller's mapping, so this comes before the
    // viewport and window are replaced.
    canvas->LPtoDP(&rect);
    canvas->SetViewportOrg(Low32(rect.left), Low32(rect.top));
    canvas->SetViewportExt(Sub32(rect.right, rect.left), Sub32(rect.bottom, rect.top));
    // Drawing units of the file: this rectangle becomes the window and is stretched over the
    // viewport set above.
    const tagRECT bounds = RectAt(header, 8);
    canvas->SetWindowOrg(Low32(bounds.left), Low32(bounds.top));
    canvas->SetWindowExt(Sub32(bounds.right, bounds.left), Sub32(bounds.bottom, bounds.top));

    // The walk ends at the recorded length or at the data's, whichever is
    // first, and at a record that is empty or reaches past the end.
    const size_t end = header.U32(48) < uint32_t(size_) ? header.U32(48) : size_t(size_);
    // Starts behind the header record, using the header's own size field.
    size_t offset = header.U32(4);
    while (offset + 8 <= end) {
        const uint32_t recordSize = Record{data_ + offset, 8}.U32(4);
        if (recordSize < 8 || recordSize > end - offset) break;
        DrawRecord(canvas, data_ + offset, recordSize, saveLevel);
        offset += recordSize;
    }
    // The canvas restores only its latest state: states the metafile saved
    // and left open go first, so the caller's own comes back.
    for (; depth_ > 0; --depth_) canvas->RestoreCanvas(-1);
    canvas->RestoreCanvas(saveLevel);
    return true;
}

// Trusts the size field in the record itself, so that many bytes must be readable at the pointer.
void CEmf::DrawRecord(NxCanvas* canvas, const tagENHMETARECORD* record, int saveLevel) {
    if (!record) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    DrawRecord(canvas, bytes, bmpbytes::U32(bytes + 4), saveLevel);
}

// Each case checks the record's length before reading its fields, and a record that is too short
// is dropped without stopping playback. Offsets count from the start of the record, so the first
// field after type and size is at 8. saveLevel matters to the restore record alone.
void CEmf::DrawRecord(NxCanvas* canvas, const unsigned char* record, uint32_t recordSize, int saveLevel) {
    if (!canvas || !record || recordSize < 8) return;
    const Record r{record, recordSize};
    std::vector<tagPOINT> pts;
    auto has = [&r](size_t end) { return r.size >= end; };
    switch (r.U32(0)) {
        case kPolyBezier:
            // The count must be above zero because the first point is used as the start of the
            // curve; the remaining points are passed on as the curve's own.
            if (has(28) && r.U32(24) > 0 && Points(r, 28, r.U32(24), false, pts)) {
                canvas->MoveTo(pts[0]);
                canvas->PolyBezierTo(pts.data() + 1, int(pts.size() - 1));
            }
            break;
        case kPolygon:
        case kPolyline:
        case kPolygon16:
        case kPolyline16:
        case kPolyBezierTo16: {
            const uint32_t type = r.U32(0);
            // Works because, of the types sharing this case, the 16-bit ones are numbered 86 and
            // up and the 32-bit ones are 3 and 4. A new type added here must fit that split.
            const bool small = type >= kPolygon16;
            if (!has(28) || !Points(r, 28, r.U32(24), small, pts)) break;
            const int n = int(pts.size());
            if (type == kPolygon || type == kPolygon16)
                canvas->Polygon(pts.data(), n);
            else if (type == kPolyBezierTo16)
                canvas->PolyBezierTo(pts.data(), n);
            else
                canvas->Polyline(pts.data(), n);
            break;
        }
        case kPolyPolygon:
        case kPolyPolygon16: {
            if (!has(32)) break;
            const uint32_t polys = r.U32(24), total = r.U32(28);
            // The count array starts at 32 and the points follow it, so with two polygons the
            // points begin at 40. The division bounds the count before the vector is allocated.
            if (polys == 0 || polys > r.size / 4 || !r.Has(32, size_t(polys) * 4)) break;
            std::vector<int> counts(polys);
            // Summed in 64 bits so that many large counts cannot wrap round to a small total and
            // pass the test below, which keeps PolyPolygon inside the point array.
            uint64_t sum = 0;
            for (uint32_t i = 0; i < polys; ++i) {
                const uint32_t c = r.U32(32 + 4 * i);
                if (c > total) return;
                counts[i] = int(c);
                sum += c;
            }
            if (sum > total || !Points(r, 32 + 4 * size_t(polys), total, r.U32(0) == kPolyPolygon16, pts))
                break;
            canvas->PolyPolygon(pts.data(), counts.data(), int(polys));
            break;
        }
        case kSetWindowExtEx:
            if (has(16)) canvas->SetWindowExt(r.S32(8), r.S32(12));
            break;
        case kSetWindowOrgEx:
            if (has(16)) canvas->SetWindowOrg(r.S32(8), r.S32(12));
            break;
        case kSetBrushOrgEx:
            if (has(16)) canvas->SetBrushOrg(r.S32(8), r.S32(12));
            break;
        case kSetPixelV:
            if (has(20)) canvas->SetPixel(r.S32(8), r.S32(12), r.U32(16));
            break;
        case kSetMapMode:
            if (has(12)) canvas->SetMapMode(r.S32(8));
            break;
        case kSetBkMode:
            if (has(12)) canvas->SetBkMode(r.S32(8));
            break;
        case kSetPolyFillMode:
            if (has(12)) canvas->SetPolyFillMode(r.S32(8));
            break;
        case kSetRop2:
            if (has(12)) canvas->SetROP2(r.S32(8));
            break;
        case kSetStretchBltMode:
            if (has(12)) canvas->SetStretchBltMode(r.S32(8));
            break;
        case kSetTextAlign:
            if (has(12)) canvas->SetTextAlign(r.U32(8));
            break;
        case kSetTextColor:
            // File colours use the low three bytes only; the OR fills the top byte, turning
            // 0x000000FF into 0xFF0000FF.
            if (has(12)) canvas->SetTextColor(r.U32(8) | 0xFF000000u);
            break;
        case kSetBkColor:
            if (has(12)) canvas->SetBkColor(r.U32(8) | 0xFF000000u);
            break;
        case kMoveToEx:
            if (has(16)) canvas->MoveTo(r.S32(8), r.S32(12));
            break;
        case kLineTo:
            if (has(16)) canvas->LineTo(r.S32(8), r.S32(12));
            break;
        case kExcludeClipRect:
            if (has(24)) {
                const tagRECT c = metafile::ClipWithinCanvas(canvas, RectAt(r, 8));
                // An empty rectangle removes nothing from the clip, so it is not passed on.
                if (c.right > c.left && c.bottom > c.top) canvas->ExcludeClipRect(&c);
            }
            break;
        case kIntersectClipRect:
            if (has(24)) {
                // Unlike the exclude case, an empty rectangle is still passed, since intersecting
                // with nothing has to leave nothing visible.
                const tagRECT c = metafile::ClipWithinCanvas(canvas, RectAt(r, 8));
                canvas->IntersectClipRect(&c);
            }
            break;
        case kScaleViewportExtEx:
            if (has(24)) {
                // The scale is applied to the base, not to the current viewport, and ApplyWorld
                // then puts the world scale back on top. A base extent of 200 scaled by 3 / 2
                // becomes 300, and a world scale of 2 makes the viewport 600. The origin stays as
                // it was.
                CaptureBase(canvas);
                baseExtent_.cx = MulDiv(Low32(baseExtent_.cx), r.S32(8), r.S32(12));
                baseExtent_.cy = MulDiv(Low32(baseExtent_.cy), r.S32(16), r.S32(20));
                ApplyWorld(canvas, false);
            }
            break;
        case kScaleWindowExtEx:
            if (has(24)) {
                const CSize we = canvas->GetWindowExt();
                canvas->SetWindowExt(MulDiv(Low32(we.cx), r.S32(8), r.S32(12)),
                                     MulDiv(Low32(we.cy), r.S32(16), r.S32(20)));
            }
            break;
        case kSaveDc:
            // Counts only saves that succeeded, so that depth_ matches the states playback has to
            // pop at the end.
            if (canvas->SaveCanvas() > 0) ++depth_;
            break;
        case kRestoreDc:
            if (has(12)) {
                // The level comes from the file: any 32-bit value, so it is
                // counted in 64 bits (the most negative one cannot be negated
                // in an int).
                const int64_t n = r.S32(8);
                // The canvas gives back its latest state only, so a level
                // further back is reached one state at a time.
                // A level n counts from the playback's own saved state.
                const int64_t current = int64_t(saveLevel) + depth_, target = n + saveLevel;
                // Negative n counts back from the latest state, positive n names a state. With
                // saveLevel 1 and two open saves, current is 3: n = 1 gives target 2 and pops two
                // states, n = 2 or -1 pops one, and n = 5 is out of range and pops none.
                int64_t pops = n < 0 ? -n : (target > saveLevel && target <= current ? current - target + 1 : 0);
                // Never goes below the metafile's own saves, so the state PlayEnhMetaFile saved
                // for the caller stays in place.
                if (pops > depth_) pops = depth_;
                for (; pops > 0 && canvas->RestoreCanvas(-1); --pops) --depth_;
                // The restored viewport makes the old base stale. Zeroing it lets the next
                // transform capture a new one.
                world_ = kIdentity;
                baseOrigin_ = tagPOINTF{0, 0};
                baseExtent_ = tagSIZE{0, 0};
            }
            break;
        case kSetWorldTransform:
            if (has(32)) {
                // Must come before ApplyWorld changes the viewport, or the altered viewport would
                // be taken for the base.
                CaptureBase(canvas);
                world_ = XformAt(r, 8);
                ApplyWorld(canvas, true);
            }
            break;
        case kModifyWorldTransform:
            if (has(36)) {
                const tagXFORM x = XformAt(r, 8);
                switch (r.U32(32)) {
                    case 1:
                        // With a base captured, the untransformed viewport is put back; without
                        // one, no transform has touched the viewport and there is nothing to undo.
                        if (!(baseOrigin_.x == 0 && baseOrigin_.y == 0 && baseExtent_.cx == 0 &&
                              baseExtent_.cy == 0)) {
                            canvas->SetViewportOrg(baseOrigin_);
                            canvas->SetViewportExt(CSize(baseExtent_));
                        }
                        world_ = kIdentity;
                        baseOrigin_ = tagPOINTF{0, 0};
                        baseExtent_ = tagSIZE{0, 0};
                        break;
                    case 2: {
                        CaptureBase(canvas);
                        const tagXFORM w = world_;
                        // Mode 2 puts the record's matrix in front of the current one: points go
                        // through x first, then through the old world.
                        CombineTransform(&world_, &x, &w);
                        ApplyWorld(canvas, true);
                        break;
                    }
                    case 3: {
                        CaptureBase(canvas);
                        const tagXFORM w = world_;
                        // Mode 3 is the other order: points go through the old world first, then
                        // through x.
                        CombineTransform(&world_, &w, &x);
                        ApplyWorld(canvas, true);
                        break;
                    }
                    default:
                        break;
                }
            }
            break;
        case kSelectObject:
            if (has(12)) {
                const uint32_t index = r.U32(8);
                // The top bit marks a stock object that needs no table slot. Numbers 0 to 5 are
                // brushes, so 0x80000000 selects the white brush; from 6 on the pen call is used,
                // as for 0x80000007, the black pen.
                if (index & 0x80000000u) {
                    const int i = int(index & 0x7FFFFFFF);
                    if (i < 6)
                        canvas->SelectStockObjectBrush(i);
                    else
                        canvas->SelectStockObjectPen(i);
                } else if (index < objects_.size() && objects_[index]) {
                    // SelectObject is overloaded by type, so the stored base pointer has to be
                    // resolved to its real class first. An empty or unknown slot never gets here
                    // and leaves the selection unchanged.
                    NxGdiObject* o = objects_[index].get();
                    if (auto* pen = dynamic_cast<NxPen*>(o))
                        canvas->SelectObject(pen);
                    else if (auto* brush = dynamic_cast<NxBrush*>(o))
                        canvas->SelectObject(brush);
                    else if (auto* bitmap = dynamic_cast<NxBitmap*>(o))
                        canvas->SelectObject(bitmap);
                    else if (auto* font = dynamic_cast<NxFont*>(o))
                        canvas->SelectObject(font);
                }
            }
            break;
        case kCreatePen:
            if (has(28)) {
                auto pen = std::make_unique<NxPen>();
                // The width is stored as a point, of which only x at offset 16 is used; the colour
                // therefore follows at 24. A pen that cannot be created leaves its slot untouched.
                if (pen->CreatePen(r.S32(12), r.S32(16), r.U32(24))) Store(r.U32(8), std::move(pen));
            }
            break;
        case kCreateBrushIndirect:
            if (has(24)) {
                tagLOGBRUSH lb{r.U32(12), r.U32(16), r.S32(20)};
                auto brush = std::make_unique<NxBrush>();
                if (brush->CreateBrushIndirect(&lb)) Store(r.U32(8), std::move(brush));
            }
            break;
        case kDeleteObject:
            // The move leaves the slot empty, so a later select of this handle does nothing, while
            // Retire keeps an object alive that is still selected.
            if (has(12) && r.U32(8) < objects_.size()) Retire(std::move(objects_[r.U32(8)]));
            break;
        case kEllipse:
            if (has(24)) {
                tagRECT box = RectAt(r, 8);
                canvas->Ellipse(&box);
            }
            break;
        case kRectangle:
            if (has(24))
                canvas->Rectangle(Low32(r.S32(8)), Low32(r.S32(12)), Low32(r.S32(16)), Low32(r.S32(20)));
            break;
        case kRoundRect:
            if (has(32)) {
                tagRECT box = RectAt(r, 8);
                canvas->RoundRect(&box, tagPOINT{r.S32(24), r.S32(28)});
            }
            break;
        case kArc:
            if (has(40)) {
                const tagRECT box = RectAt(r, 8);
                canvas->Arc(&box, tagPOINT{r.S32(24), r.S32(28)}, tagPOINT{r.S32(32), r.S32(36)});
            }
            break;
        case kBeginPath:
            canvas->BeginPath();
            break;
        case kEndPath:
            canvas->EndPath();
            break;
        case kStrokeAndFillPath:
        case kStrokePath:
            canvas->StrokePath();
            break;
        case kBitBlt:
        case kStretchBlt: {
            const bool stretch = r.U32(0) == kStretchBlt;
            // The stretch form has two more fields, the source width and height at 100 and 104. A
            // bitmap offset of 0 means that the record brings no source picture, and it is passed
            // over.
            if (!has(stretch ? 108 : 100) || r.U32(84) == 0) break;
            const Dib d = ReadDib(r, r.U32(84), r.U32(92));
            if (d.Empty()) break;
            std::unique_ptr<NxBitmap> bitmap = MakeBitmap(d, false);
            if (!bitmap) break;
            NxCanvas temporary;
            temporary.CreateCompatibleCanvas(canvas);
            // The source has to be a canvas, so the bitmap is selected into a temporary one. The
            // former bitmap is selected back after the copy, before either local is destroyed.
            NxBitmap* previous = temporary.SelectObject(bitmap.get());
            if (stretch)
                canvas->StretchBlt(r.S32(24), r.S32(28), r.S32(32), r.S32(36), &temporary, r.S32(44),
                                   r.S32(48), r.S32(100), r.S32(104), r.U32(40), false);
            else
                canvas->BitBlt(r.S32(24), r.S32(28), r.S32(32), r.S32(36), &temporary, r.S32(44), r.S32(48),
                               r.U32(40), false);
            temporary.SelectObject(previous);
            break;
        }
        case kStretchDiBits: {
            if (!has(80)) break;
            const Dib d = ReadDib(r, r.U32(48), r.U32(56));
            if (d.Empty()) break;
            const unsigned bits = d.info.bmiHeader.biBitCount;
            ByteArray converted;
            // Pictures of 4, 8 and 16 bits are expanded to 24 bits before drawing; 1-bit and other
            // depths keep their rows.
            if (bits == 4) converted = CBit_map::Transfer_4to24(d.bytes.data());
            if (bits == 8) converted = CBit_map::Transfer_8to24(d.bytes.data());
            if (bits == 16) converted = CBit_map::Transfer_16to24(d.bytes.data());
            tagBITMAPINFO info = d.info;
            const unsigned char* pixels = d.Bits();
            std::vector<unsigned char> inverted;
            if (converted) {
                // The converter returns a BMP file image: 14 bytes of file header, 40 of info
                // header, then pixels at 54. The info header is copied so that depth and size
                // describe the converted rows and not the original ones.
                std::memcpy(&info.bmiHeader, converted.get() + 14, 40);
                pixels = converted.get() + 54;
            } else if (bits == 4 || bits == 8 || bits == 16) {
                // A failed conversion draws nothing.
                break;
            } else if (bits == 1 && d.bytes[40 + 2] == 0xFF) {
                // The vector is declared outside this branch because pixels points into it until
                // the draw call below.
                inverted = metafile::InvertedRows(d);
                pixels = inverted.data();
            }
            canvas->StretchDIBits(r.S32(24), r.S32(28), r.S32(72), r.S32(76), r.S32(32), r.S32(36), r.S32(40),
                                  -r.S32(44), pixels, &info, r.U32(64), r.U32(68));
            break;
        }
        case kExtCreateFontIndirectW:
            if (has(104)) {
                // One unit more than the 32 in the record, zeroed, so the name stays terminated
                // even when all 32 are used. The name fills bytes 40 to 103, hence the length
                // check of 104.
                char16_t face[33] = {};
                for (int i = 0; i < 32; ++i) face[i] = char16_t(r.U16(40 + 2 * size_t(i)));
                auto font = std::make_unique<NxFont>();
                if (font->CreateFont(r.S32(12), r.S32(16), r.S32(20), r.S32(24), r.S32(28), r.p[32], r.p[33],
                                     r.p[34], r.p[35], r.p[36], r.p[37], r.p[38], r.p[39], face))
                    Store(r.U32(8), std::move(font));
            }
            break;
        case kExtTextOutA:
        case kExtTextOutW: {
            if (!has(76)) break;
            const bool wide = r.U32(0) == kExtTextOutW;
            const uint32_t n = r.U32(44), offString = r.U32(48), options = r.U32(52), offDx = r.U32(72);
            // The count is compared with the record size before it is multiplied, and the string
            // must lie wholly inside the record. Wide text takes two bytes per unit.
            if (n > r.size || !r.Has(offString, size_t(n) * (wide ? 2 : 1))) break;
            const tagRECT clip = RectAt(r, 56);
            std::vector<int> dx;
            // Character spacing is optional: an offset of 0, or an array that does not fit, leaves
            // dx empty and a null pointer is passed, while the text is still drawn.
            if (offDx != 0 && r.Has(offDx, size_t(n) * 4)) {
                dx.resize(n);
                for (uint32_t i = 0; i < n; ++i) dx[i] = r.S32(offDx + 4 * size_t(i));
            }
            int* spacing = dx.empty() ? nullptr : dx.data();
            if (wide) {
                std::u16string text(n, u'\0');
                for (uint32_t i = 0; i < n; ++i) text[i] = char16_t(r.U16(offString + 2 * size_t(i)));
                canvas->ExtTextOut(r.S32(36), r.S32(40), options, &clip, text.data(), n, spacing);
            } else {
                // The copy adds the terminator that c_str needs, as the text in the record need
                // not have one. Conversion therefore ends at the first zero byte.
                const std::string bytes(reinterpret_cast<const char*>(r.p + offString), n);
                canvas->ExtTextOut(r.S32(36), r.S32(40), options, &clip, u8ToU16string(bytes.c_str()),
                                   spacing);
            }
            break;
        }
        case kCreateMonoBrush:
        case kCreateDibPatternBrushPt: {
            if (!has(32)) break;
            const bool mono = r.U32(0) == kCreateMonoBrush;
            const uint32_t offBmi = r.U32(16);
            size_t offBits = r.U32(24);
            if (!mono) {
                if (!r.Has(offBmi, 40)) break;
                // For this record type the pixel position is worked out from the header and colour
                // table instead of being read from offset 24. With the bitmap at 32 and an 8-byte
                // table, the pixels start at 32 + 40 + 8 = 80. The 40 header bytes are checked
                // first because DibTableBytes is handed a pointer to them.
                offBits = size_t(offBmi) + 40 + size_t(metafile::DibTableBytes(r.p + offBmi, 1));
            }
            const Dib d = ReadDib(r, offBmi, offBits);
            if (d.Empty()) break;
            // Only the DIB pattern form asks for complemented rows when the first colour is white;
            // the mono form takes them as stored.
            std::unique_ptr<NxBitmap> pattern = MakeBitmap(d, !mono);
            if (!pattern) break;
            auto brush = std::make_unique<NxBrush>();
            const bool made = mono ? brush->CreatePatternBrush(pattern.get())
                                   : brush->CreateDIBPatternBrush(pattern.get(), r.U32(12));
            // The brush was created from a plain pointer to this bitmap, so the bitmap is kept
            // until ClearObject, even if the brush failed.
            patterns_.push_back(std::move(pattern));
            if (made) Store(r.U32(8), std::move(brush));
            break;
        }
        case kExtCreatePen:
            if (has(44)) {
                auto pen = std::make_unique<NxPen>();
                // Of the extended pen only style, width and colour are taken; its brush style and
                // pattern fields are not read.
                if (pen->CreatePen(r.S32(28), r.S32(32), r.U32(40))) Store(r.U32(8), std::move(pen));
            }
            break;
        default:
            break;
    }
}

}  // namespace ngxcore
