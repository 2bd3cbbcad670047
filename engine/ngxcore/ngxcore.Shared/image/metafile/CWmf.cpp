/*
 * Plays a placeable Windows metafile on a canvas. PlayMetaFile checks the key, maps the
 * destination rectangle to the viewport and walks the records after the headers, handing each to
 * DrawRecord, which switches on its function number and makes the matching canvas call. Create
 * records fill numbered slots in objects_, and later select and delete records name those slots by
 * index, so records have to be drawn in file order. Pattern bitmaps and objects deleted while
 * selected live on until ClearObject. Selecting a font also sets the character set that decodes
 * later text, and depth_ counts the metafile's open saves so that they can be undone at the end.
 */
#include "image/metafile/CWmf.h"

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "image/metafile/MetaRecord.h"
#include "image/metafile/WmfText.h"

namespace ngxcore {

using metafile::Dib;
using metafile::ReadDib;
using metafile::Record;

namespace {

// The first four bytes of a placeable metafile, read as a little-endian number; in the file they
// stand as D7 CD C6 9A.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Values of the 16-bit function field at byte 4 of a record. A number not listed here reaches the
// default case of DrawRecord and is passed over.
enum : uint16_t {
    kSaveDc = 0x001E,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kRestoreDc = 0x0127,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kBitBlt = 0x0922,
    kExtTextOut = 0x0A32,
    kStretchBlt = 0x0B23,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// An occupied slot for a record whose object is not made here, so that the
// indices of later objects stay those the format gives them.
class Placeholder : public NxGdiObject {};

// Callers check the length first: o = 6 needs a record of 14 bytes. The words 40, 30, 20, 10 at o
// give left 10, top 20, right 30, bottom 40.
tagRECT ReversedRect(const Record& r, size_t o) {
    // Bottom, right, top, left, as the format stores them.
    return tagRECT{r.S16(o + 6), r.S16(o + 4), r.S16(o + 2), r.S16(o)};
}

// The length is checked before the resize, so a count larger than the record can hold allocates
// nothing and leaves out as it was. A count of 0 succeeds with an empty list.
bool Points16(const Record& r, size_t offset, size_t count, std::vector<tagPOINT>& out) {
    if (!r.Has(offset, count * 4)) return false;
    out.resize(count);
    // Points in an array store x before y, unlike the single coordinates in record parameters,
    // where y comes first.
    for (size_t i = 0; i < count; ++i) out[i] = tagPOINT{r.S16(offset + 4 * i), r.S16(offset + 4 * i + 2)};
    return true;
}

// CreateBitmap is given no colour table, so a 1-bit pattern whose first colour has FF as its red
// byte (byte 2 of the entry after the 40-byte header) has its bits inverted beforehand to keep
// light and dark the right way round.
std::unique_ptr<NxBitmap> PatternBitmap(const Dib& d) {
    auto bitmap = std::make_unique<NxBitmap>();
    const tagBITMAPINFOHEADER& h = d.info.bmiHeader;
    bool made;
    if (h.biBitCount == 1 && d.bytes[40 + 2] == 0xFF) {
        const std::vector<unsigned char> rows = metafile::InvertedRows(d);
        made = bitmap->CreateBitmap(h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, rows.data());
    } else {
        made = bitmap->CreateBitmap(h.biWidth, h.biHeight, h.biPlanes, h.biBitCount, d.Bits());
    }
    return made ? std::move(bitmap) : nullptr;
}

// A device-dependent Bitmap16 (type, width, height, width in bytes, planes,
// bits per pixel, bits) at offset; null when it does not fit the record.
std::unique_ptr<NxBitmap> Bitmap16(const Record& r, size_t o) {
    if (!r.Has(o, 10)) return nullptr;
    const int w = r.S16(o + 2), h = r.S16(o + 4), widthBytes = r.S16(o + 6);
    const unsigned planes = r.p[o + 8], bits = r.p[o + 9];
    // The sizes are signed in the record. Zero and negative ones are refused here, before they
    // enter the stride and the size product below.
    if (w <= 0 || h <= 0 || widthBytes <= 0 || planes != 1 ||
        !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return nullptr;
    // The product of stride and height needs more than 31 bits: 32767 by 32767 pixels at 32 bits
    // take 4294705156 bytes, which still fits an unsigned 32-bit size.
    const int64_t stride = BmpRowStride(w, int(bits));
    // The canvas reads rows of the BMP stride; the record's own rows must
    // hold at least as much.
    if (widthBytes < (int64_t(w) * bits + 7) / 8 || !r.Has(o + 10, size_t(stride) * size_t(h)))
        return nullptr;
    auto bitmap = std::make_unique<NxBitmap>();
    if (!bitmap->CreateBitmap(w, h, planes, bits, r.p + o + 10)) return nullptr;
    return bitmap;
}

}  // namespace

// Keeps the pointer and copies nothing, so the caller's bytes must outlive every playback.
CWmf::CWmf(const unsigned char* data, unsigned size) : size_(size), data_(data) {}

CWmf::~CWmf() {
    ClearObject();
}

// Brushes in objects_ and retired_ may refer to bitmaps in patterns_, so the bitmaps are freed
// last. Call this when no canvas has any of these objects selected.
void CWmf::ClearObject() {
    objects_.clear();
    retired_.clear();
    patterns_.clear();
}

// Takes ownership. An object not in use is destroyed on return; one still selected moves to
// retired_ and lasts until ClearObject. Null is accepted and ignored.
void CWmf::Retire(std::unique_ptr<NxGdiObject> object) {
    if (object && object->IsInUse()) retired_.push_back(std::move(object));
}

// Reads four bytes without knowing the length, so the caller must hold at least that many. The
// overload with a size checks this first.
bool CWmf::IsWmfFile(const unsigned char* data) {
    return data && Record{data, 4}.U32(0) == kPlaceableKey;
}

bool CWmf::IsWmfFile(const unsigned char* data, size_t size) {
    return data && size >= 4 && IsWmfFile(data);
}

// Reads the first 14 bytes, which the caller must hold, and does not check the key. The result is
// in the metafile's own units; the units per inch stored at byte 14 are not applied.
CRect CWmf::GetRectFromWMF(const unsigned char* data) {
    if (!data) return CRect();
    const Record r{data, 14};
    return CRect(r.S16(6), r.S16(8), r.S16(10), r.S16(12));
}

// Left and top stay 0, so size becomes right and bottom, at 1000 units per inch. GetRectFromWMF
// reads these fields as signed, so sizes up to 32767 come back unchanged.
std::vector<unsigned char> CWmf::MakeMETAFILEHEADER(CSize size) {
    std::vector<unsigned char> h(22, 0);
    using namespace bmpbytes;
    PutU32(&h[0], kPlaceableKey);
    PutU16(&h[10], uint32_t(size.cx));
    PutU16(&h[12], uint32_t(size.cy));
    PutU16(&h[14], 1000);
    // The checksum is the XOR of the ten words before it, so it must be computed after all the
    // other fields are set. For 1000 by 500 it is CDD7 ^ 9AC6 ^ 03E8 ^ 01F4 ^ 03E8 = 56E5.
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum = static_cast<uint16_t>(sum ^ U16(&h[2 * size_t(i)]));
    PutU16(&h[20], sum);
    return h;
}

// Metafile indices are implied by creation order, with the lowest free slot reused first. With
// slots 0 to 2 filled and 1 then deleted, the next object gets 1 and the one after it 3.
size_t CWmf::NextSlot() const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]) return i;
    return objects_.size();
}

// Each create record must come through here, even when its object could not be made: null becomes
// a Placeholder, since a skipped slot would shift the index of every later object. Once
// kMaxObjects slots are filled, further objects are dropped.
void CWmf::Insert(std::unique_ptr<NxGdiObject> object) {
    if (!object) object = std::make_unique<Placeholder>();
    const size_t slot = NextSlot();
    if (slot == objects_.size()) {
        if (objects_.size() >= kMaxObjects) return;
        objects_.push_back(std::move(object));
    } else {
        objects_[slot] = std::move(object);
    }
}

bool CWmf::PlayMetaFile(NxCanvas* canvas, tagRECT rect) {
    // 22 bytes of placeable header and 18 of standard header are the least that can be played.
    if (!data_ || !canvas || size_ < 22 + 18 || !IsWmfFile(data_)) return false;
    const Record header{data_, size_};
    const int saveLevel = canvas->SaveCanvas();
    depth_ = 0;
    // The rectangle is converted with the caller's mapping, so this has to come before the
    // viewport is changed. The window side of the mapping is left to the metafile's own records.
    canvas->LPtoDP(&rect);
    canvas->SetViewportOrg(Low32(rect.left), Low32(rect.top));
    canvas->SetViewportExt(Sub32(rect.right, rect.left), Sub32(rect.bottom, rect.top));

    // The standard header gives the metafile's length in 16-bit words: 100 words end at 22 + 200 =
    // byte 222. The smaller of that and the real data size wins, so a truncated file plays as far
    // as it goes.
    const uint64_t recorded = 22 + 2 * uint64_t(header.U32(22 + 6));
    const size_t end = recorded < size_ ? size_t(recorded) : size_t(size_);
    // The header's own length is in words too; the usual 9 puts the first record at byte 40.
    size_t offset = 22 + 2 * size_t(header.U16(22 + 2));
    while (offset + 6 <= end) {
        const uint64_t bytes = 2 * uint64_t(Record{data_ + offset, 6}.U32(0));
        // A record is at least a 4-byte size and a 2-byte function. Refusing less also stops a
        // size of 0 from looping forever, and refusing more than is left keeps each record inside
        // the data.
        if (bytes < 6 || bytes > end - offset) break;
        DrawRecord(canvas, data_ + offset, size_t(bytes), saveLevel);
        offset += size_t(bytes);
    }
    // The canvas restores only its latest state: states the metafile saved
    // and left open go first, so the caller's own comes back.
    for (; depth_ > 0; --depth_) canvas->RestoreCanvas(-1);
    canvas->RestoreCanvas(saveLevel);
    return true;
}

// The size comes from the record's first field, in words, so the caller must hold the whole
// record.
void CWmf::DrawRecord(NxCanvas* canvas, const tagMETARECORD* record, int saveLevel) {
    if (!record) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    DrawRecord(canvas, bytes, size_t(bmpbytes::U32(bytes)) * 2, saveLevel);
}

// Each case checks that the record reaches past the last field it reads, and a shorter one draws
// nothing. Parameters are stored last first, so y and height come at lower offsets than x and
// width. saveLevel is what SaveCanvas returned before playback; restore records need it.
void CWmf::DrawRecord(NxCanvas* canvas, const unsigned char* record, size_t recordBytes, int saveLevel) {
    if (!canvas || !record || recordBytes < 6) return;
    const Record r{record, recordBytes};
    auto has = [&r](size_t end) { return r.size >= end; };
    std::vector<tagPOINT> pts;
    switch (r.U16(4)) {
        case kSaveDc:
            // Counts successful saves, so that PlayMetaFile undoes exactly those still open.
            if (canvas->SaveCanvas() > 0) ++depth_;
            break;
        case kSetBkMode:
            if (has(8)) canvas->SetBkMode(r.U16(6));
            break;
        case kSetMapMode:
            if (has(8)) canvas->SetMapMode(int(r.U16(6)));
            break;
        case kSetRop2:
            if (has(8)) canvas->SetROP2(r.U16(6));
            break;
        case kSetPolyFillMode:
            if (has(8)) canvas->SetPolyFillMode(r.U16(6));
            break;
        case kSetStretchBltMode:
            if (has(8)) canvas->SetStretchBltMode(r.U16(6));
            break;
        case kSetTextAlign:
            if (has(8)) canvas->SetTextAlign(r.U16(6));
            break;
        case kRestoreDc:
            if (has(8)) {
                // With depth_ at 0 nothing is restored, which protects the state PlayMetaFile
                // saved. A level of 0 or more counts from the metafile's start and is shifted by
                // saveLevel: with saveLevel 3, level 1 becomes 4.
                const int n = r.S16(6);
                // Any relative level restores only the latest saved state.
                if (depth_ > 0 && canvas->RestoreCanvas(n >= 0 ? n + saveLevel : -1)) --depth_;
            }
            break;
        case kSelectClipRegion:
            if (has(8)) {
                const size_t index = r.U16(6);
                // Index 0 stands for no region, even when slot 0 is occupied.
                if (index == 0) {
                    canvas->SelectClipRgn(nullptr);
                } else if (index < objects_.size()) {
                    // An empty slot is ignored as META_SELECTOBJECT ignores it.
                    if (!objects_[index]) break;
                    // An object of another kind fails the cast and passes null, the same as index
                    // 0.
                    canvas->SelectClipRgn(dynamic_cast<NxRgn*>(objects_[index].get()));
                }
            }
            break;
        case kSelectObject:
            if (has(8) && r.U16(6) < objects_.size() && objects_[r.U16(6)]) {
                // The slot's real type picks the SelectObject overload. A Placeholder or a region
                // matches none of them and leaves the selection as it is.
                NxGdiObject* o = objects_[r.U16(6)].get();
                if (auto* pen = dynamic_cast<NxPen*>(o)) {
                    canvas->SelectObject(pen);
                } else if (auto* brush = dynamic_cast<NxBrush*>(o)) {
                    canvas->SelectObject(brush);
                } else if (auto* bitmap = dynamic_cast<NxBitmap*>(o)) {
                    canvas->SelectObject(bitmap);
                } else if (auto* font = dynamic_cast<NxFont*>(o)) {
                    tagLOGFONT lf{};
                    // Text records hold bytes without naming their character set, so it is
                    // remembered here for kExtTextOut.
                    if (font->GetLogFont(&lf)) charSet_ = lf.lfCharSet;
                    canvas->SelectObject(font);
                }
            }
            break;
        case kDeleteObject:
            // The move leaves the slot null, which frees its index for the next create record.
            // Retire keeps the object alive if the canvas still has it selected.
            if (has(8) && r.U16(6) < objects_.size()) Retire(std::move(objects_[r.U16(6)]));
            break;
        case kCreatePalette:
        case kCreatePatternBrush:
            // Neither object is made, but both take a slot.
            Insert(nullptr);
            break;
        case kDibCreatePatternBrush: {
            // A record too short to hold its style counts as style 0 and so gets a placeholder.
            const unsigned style = has(10) ? r.U16(6) : 0;
            if (style != 3 && style != 5) {
                Insert(nullptr);
                break;
            }
            const size_t dibAt = 10;
            Dib d;
            // DibTableBytes reads the DIB header to size the colour table, so the header's 40
            // bytes must be present first. The bits start after header and table.
            if (r.Has(dibAt, 40))
                d = ReadDib(r, dibAt, dibAt + 40 + size_t(metafile::DibTableBytes(r.p + dibAt, 1)));
            std::unique_ptr<NxBitmap> pattern = d.Empty() ? nullptr : PatternBitmap(d);
            std::unique_ptr<NxBrush> brush;
            if (pattern) {
                brush = std::make_unique<NxBrush>();
                const bool made = style == 5 ? brush->CreateDIBPatternBrush(pattern.get(), r.U16(8))
                                             : brush->CreatePatternBrush(pattern.get());
                if (!made) brush.reset();
                // Moving the pointer does not move the bitmap, so the brush's reference stays
                // valid. The bitmap is kept here rather than with the brush, because a deleted
                // brush may still be selected.
                patterns_.push_back(std::move(pattern));
            }
            Insert(std::move(brush));
            break;
        }
        case kSetBkColor:
            // A metafile colour leaves its top byte unused; it is set to FF for the canvas, so
            // 000000FF becomes FF0000FF.
            if (has(10)) canvas->SetBkColor(r.U32(6) | 0xFF000000u);
            break;
        case kSetTextColor:
            if (has(10)) canvas->SetTextColor(r.U32(6) | 0xFF000000u);
            break;
        case kSetWindowOrg:
            // The vertical value is at 6 and the horizontal at 8, so they are swapped into x, y
            // order. The mapping and position records below do the same.
            if (has(10)) canvas->SetWindowOrg(int(r.S16(8)), int(r.S16(6)));
            break;
        case kSetWindowExt:
            if (has(10)) canvas->SetWindowExt(int(r.S16(8)), int(r.S16(6)));
            break;
        case kSetViewportOrg:
            if (has(10)) canvas->SetViewportOrg(int(r.S16(8)), int(r.S16(6)));
            break;
        case kSetViewportExt:
            if (has(10)) canvas->SetViewportExt(int(r.S16(8)), int(r.S16(6)));
            break;
        case kOffsetWindowOrg:
            if (has(10)) canvas->OffsetWindowOrg(float(r.S16(8)), float(r.S16(6)));
            break;
        case kLineTo:
            if (has(10)) canvas->LineTo(r.S16(8), r.S16(6));
            break;
        case kMoveTo:
            if (has(10)) canvas->MoveTo(r.S16(8), r.S16(6));
            break;
        case kCreatePenIndirect: {
            std::unique_ptr<NxPen> pen;
            if (has(16)) {
                // Style at 6, width as a point at 8 and colour at 12, which makes 16 bytes.
                tagLOGPEN lp{r.U16(6), tagPOINT{r.S16(8), r.S16(10)}, r.U32(12) | 0xFF000000u};
                pen = std::make_unique<NxPen>();
                if (!pen->CreatePenIndirect(&lp)) pen.reset();
            }
            Insert(std::move(pen));
            break;
        }
        case kCreateFontIndirect: {
            std::unique_ptr<NxFont> font;
            // The fixed part ends at byte 24. The face name after it may be missing, which gives
            // an empty name.
            if (has(24)) {
                tagLOGFONT lf{};
                lf.lfHeight = r.S16(6);
                lf.lfWidth = r.S16(8);
                lf.lfEscapement = r.S16(10);
                lf.lfOrientation = r.S16(12);
                lf.lfWeight = r.S16(14);
                lf.lfItalic = r.p[16];
                lf.lfUnderline = r.p[17];
                lf.lfStrikeOut = r.p[18];
                lf.lfCharSet = r.p[19];
                lf.lfOutPrecision = r.p[20];
                lf.lfClipPrecision = r.p[21];
                lf.lfQuality = r.p[22];
                lf.lfPitchAndFamily = r.p[23];
                // The name ends at a zero byte, after 32 bytes or at the end of the record,
                // whichever comes first, so it need not be terminated.
                size_t n = 0;
                while (n < 32 && 24 + n < r.size && r.p[24 + n]) ++n;
                // Decoded with the new font's own character set, not charSet_, which belongs to
                // the font selected so far.
                const std::u16string face = WmfDecodeText(lf.lfCharSet, r.p + 24, n);
                strcpy_u16(lf.lfFaceName, 32, face.c_str());
                font = std::make_unique<NxFont>();
                if (!font->CreateFontIndirect(&lf)) font.reset();
            }
            Insert(std::move(font));
            break;
        }
        case kCreateBrushIndirect: {
            std::unique_ptr<NxBrush> brush;
            if (has(14)) {
                tagLOGBRUSH lb{r.U16(6), r.U32(8) | 0xFF000000u, int32_t(r.U16(12))};
                brush = std::make_unique<NxBrush>();
                if (!brush->CreateBrushIndirect(&lb)) brush.reset();
            }
            Insert(std::move(brush));
            break;
        }
        case kCreateRegion: {
            auto region = std::make_unique<NxRgn>();
            region->CreateRectRgn(0, 0, 0, 0);
            Insert(std::move(region));
            break;
        }
        case kPolygon:
        case kPolyline:
            // The count is at 6 and the points start at 8; if they do not all fit, nothing is
            // drawn.
            if (has(8) && Points16(r, 8, r.U16(6), pts)) {
                if (r.U16(4) == kPolygon)
                    canvas->Polygon(pts.data(), int(pts.size()));
                else
                    canvas->Polyline(pts.data(), int(pts.size()));
            }
            break;
        case kExcludeClipRect:
            if (has(14)) {
                const tagRECT c = metafile::ClipWithinCanvas(canvas, ReversedRect(r, 6));
                // Excluding an empty rectangle would change nothing, so the call is skipped.
                if (c.right > c.left && c.bottom > c.top) canvas->ExcludeClipRect(&c);
            }
            break;
        case kIntersectClipRect:
            if (has(14)) {
                const tagRECT c = metafile::ClipWithinCanvas(canvas, ReversedRect(r, 6));
                // Called for an empty rectangle too: intersecting with nothing must hide what
                // follows, and skipping the call would leave it visible.
                canvas->IntersectClipRect(Low32(c.left), Low32(c.top), Low32(c.right), Low32(c.bottom));
            }
            break;
        case kEllipse:
            if (has(14)) {
                tagRECT box = ReversedRect(r, 6);
                canvas->Ellipse(&box);
            }
            break;
        case kRectangle:
            if (has(14)) {
                const tagRECT b = ReversedRect(r, 6);
                canvas->Rectangle(Low32(b.left), Low32(b.top), Low32(b.right), Low32(b.bottom));
            }
            break;
        case kSetPixel:
            if (has(14)) canvas->SetPixel(r.S16(12), r.S16(10), r.U32(6));
            break;
        case kTextOut: {
            if (!has(8)) break;
            // The string is padded to an even length and the position follows it: 5 characters
            // take bytes 8 to 13, y is at 14 and x at 16.
            const size_t n = r.U16(6), padded = (n + 1) / 2 * 2;
            if (!r.Has(8, padded + 4)) break;
            const std::string bytes(reinterpret_cast<const char*>(r.p + 8), n);
            canvas->TextOut(r.S16(8 + padded + 2), r.S16(8 + padded), u8ToU16string(bytes.c_str()));
            break;
        }
        case kPolyPolygon: {
            if (!has(8)) break;
            const size_t polys = r.U16(6);
            if (polys == 0 || !r.Has(8, 2 * polys)) break;
            std::vector<int> counts(polys);
            size_t total = 0;
            // The counts come first, then the points of all polygons in one run. Two polygons of 3
            // and 4 points have counts at 8 and 10, and 7 points from byte 12.
            for (size_t i = 0; i < polys; ++i) total += counts[i] = r.U16(8 + 2 * i);
            if (Points16(r, 8 + 2 * polys, total, pts))
                canvas->PolyPolygon(pts.data(), counts.data(), int(polys));
            break;
        }
        case kRoundRect:
            if (has(18)) {
                // The corner height and width come first at 6 and 8, so the box starts at 10
                // rather than 6.
                tagRECT box{r.S16(16), r.S16(14), r.S16(12), r.S16(10)};
                canvas->RoundRect(&box, tagPOINT{r.S16(8), r.S16(6)});
            }
            break;
        case kPatBlt:
            if (has(18)) canvas->PatBlt(r.S16(16), r.S16(14), r.S16(12), r.S16(10), r.U32(6));
            break;
        case kArc:
            if (has(22))
                canvas->Arc(r.S16(20), r.S16(18), r.S16(16), r.S16(14), r.S16(12), r.S16(10), r.S16(8),
                            r.S16(6));
            break;
        case kBitBlt:
        case kStretchBlt: {
            // The forms without a bitmap end where the bitmap would begin.
            const bool stretch = r.U16(4) == kStretchBlt;
            // After the 6-byte head and 4-byte raster operation come six words for a plain copy, 6
            // + 4 + 12 = 22, or eight when stretching, 26.
            const size_t fixed = stretch ? 26 : 22;
            std::unique_ptr<NxBitmap> bitmap = Bitmap16(r, fixed);
            if (!bitmap) break;
            NxCanvas temporary;
            temporary.CreateCompatibleCanvas(canvas);
            // The canvas copies from another canvas, so the bitmap is selected into a temporary
            // one. The previous bitmap is put back after the copy, before the temporary canvas and
            // the record's bitmap go away.
            NxBitmap* previous = temporary.SelectObject(bitmap.get());
            if (stretch)
                canvas->StretchBlt(r.S16(24), r.S16(22), r.S16(20), r.S16(18), &temporary, r.S16(16),
                                   r.S16(14), r.S16(12), -r.S16(10), r.U32(6), false);
            else
                canvas->BitBlt(r.S16(20), r.S16(18), r.S16(16), r.S16(14), &temporary, r.S16(12), r.S16(10),
                               r.U32(6), false);
            temporary.SelectObject(previous);
            temporary.DeleteCanvas();
            break;
        }
        case kExtTextOut: {
            if (!has(14)) break;
            const size_t n = r.U16(10);
            const unsigned options = r.U16(12);
            size_t at = 14;
            tagRECT clip{0, 0, 0, 0};
            // Either of these two option bits means that a rectangle sits before the text and
            // moves it from 14 to 22. It is stored left, top, right, bottom, not reversed.
            if (options & 6) {
                if (!has(22)) break;
                clip = tagRECT{r.S16(14), r.S16(16), r.S16(18), r.S16(20)};
                at = 22;
            }
            if (!r.Has(at, n)) break;
            // Spacing starts after the text padded to an even length. With a rectangle and 5 bytes
            // of text, the text is at 22 and the spacing at 28, one 16-bit entry per byte up to
            // 38. Without room for all the entries, none are used.
            const size_t past = at + (n + 1) / 2 * 2;
            std::vector<int> dx;
            if (r.size != past && r.Has(past, 2 * n)) {
                dx.resize(n);
                for (size_t i = 0; i < n; ++i) dx[i] = r.S16(past + 2 * i);
                dx = WmfTextSpacing(int(charSet_), dx);
            }
            const std::u16string text = WmfDecodeText(int(charSet_), r.p + at, n);
            // Single-byte characters in a double-byte set leave fewer
            // entries than characters; the canvas must not read past them.
            if (dx.size() < text.size()) dx.clear();
            canvas->ExtTextOut(r.S16(8), r.S16(6), options, &clip, text, dx.empty() ? nullptr : dx.data());
            break;
        }
        case kDibStretchBlt:
        case kStretchDib: {
            // This form has an extra usage word at 10, so its later fields and the DIB lie 2 bytes
            // further on: the source height at 12 instead of 10, the DIB at 28 instead of 26.
            const bool stretchDib = r.U16(4) == kStretchDib;
            const size_t dibAt = stretchDib ? 28 : 26;
            if (!r.Has(dibAt, 40)) break;
            const unsigned usage = stretchDib ? r.U16(10) : 0;
            const size_t p = stretchDib ? 12 : 10;  // source height onwards
            // A nonzero usage means the colour table holds 16-bit palette indices instead of
            // 4-byte colours, so its size is worked out with a different scale.
            const unsigned scale = usage != 0 ? 2 : 1;
            const Dib d =
                ReadDib(r, dibAt, dibAt + 40 + size_t(metafile::DibTableBytes(r.p + dibAt, scale)), scale);
            if (d.Empty()) break;
            const unsigned bits = d.info.bmiHeader.biBitCount;
            ByteArray converted;
            // If a conversion yields nothing, converted stays empty and the DIB is drawn as it
            // came.
            if (bits == 8) converted = CBit_map::Transfer_8to24(d.bytes.data());
            if (bits == 16 && !stretchDib) converted = CBit_map::Transfer_16to24(d.bytes.data());
            tagBITMAPINFO info = d.info;
            const unsigned char* pixels = d.Bits();
            if (converted) {
                // The converted image is a whole BMP file: 14 bytes of file header, 40 of info
                // header, and pixels at 54, since 24-bit pixels need no colour table. converted
                // must stay alive until the draw call, because pixels points into it.
                std::memcpy(&info.bmiHeader, converted.get() + 14, 40);
                pixels = converted.get() + 54;
            }
            canvas->StretchDIBits(r.S16(p + 14), r.S16(p + 12), r.S16(p + 10), r.S16(p + 8), r.S16(p + 6),
                                  r.S16(p + 4), r.S16(p + 2), -r.S16(p), pixels, &info, usage, r.U32(6));
            break;
        }
        // Includes the closing record, whose function is 0. PlayMetaFile moves on by the record's
        // size whether or not it was drawn.
        default:
            break;
    }
}

}  // namespace ngxcore
