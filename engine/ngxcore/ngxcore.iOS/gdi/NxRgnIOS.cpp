#include "gdi/NxRgnIOS.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace ngxcore {

namespace {

int Width(const tagRECT& r) {
    return Sub32(r.right, r.left);
}
int Height(const tagRECT& r) {
    return Sub32(r.bottom, r.top);
}

// A source of a combination: its rectangle and its coverage, or nothing
// for an empty source.
struct SourceImage {
    bool present = false;
    bool plainRect = false;
    tagRECT rect{};
    const RegionMask* mask = nullptr;  // null for a plain rectangle or a whole region: all set

    // Row cy of the source over [left, left + width) as 0 or 255 a byte.
    void FillRow(int64_t cy, int64_t left, int width, uint8_t* out) const {
        std::memset(out, 0, size_t(width));
        if (!present || cy < rect.top || cy >= rect.bottom) return;
        int64_t right = rect.right, bottom = rect.bottom;
        if (mask) {
            right = std::min<int64_t>(right, rect.left + mask->Width());
            bottom = std::min<int64_t>(bottom, rect.top + mask->Height());
        }
        if (cy >= bottom) return;
        const int64_t from = std::max<int64_t>(rect.left, left), to = std::min<int64_t>(right, left + width);
        if (from >= to) return;
        if (!mask) {
            std::memset(out + (from - left), 255, size_t(to - from));
            return;
        }
        const uint8_t* row = mask->Row(int(cy - rect.top)) + (from - rect.left);
        uint8_t* o = out + (from - left);
        for (int64_t n = to - from, i = 0; i < n; ++i) o[i] = row[i] ? 255 : 0;
    }
};

std::unique_ptr<RegionMask> NewMask(int width, int height, uint8_t fill = 0) {
    auto mask = std::make_unique<RegionMask>();
    if (!mask->Create(width, height, fill)) return nullptr;
    return mask;
}

}  // namespace

NxRgnIOS::NxRgnIOS(const NxRgnIOS& other) : NxRgnBase(other) {
    *this = other;
}

NxRgnIOS::NxRgnIOS(const NxRgnIOS* other) {
    if (other) *this = *other;
}

NxRgnIOS& NxRgnIOS::operator=(const NxRgnIOS& other) {
    if (this == &other) return *this;
    mask_.reset();
    rcBound_ = other.rcBound_;
    type_ = other.type_;
    mask_ = other.mask_;
    whole_ = other.whole_;
    return *this;
}

const std::shared_ptr<const RegionMask>& NxRgnIOS::WholeMask() const {
    // A mask that cannot be had stays null, as a region whose mask could
    // not be made has none, and is asked for again next time.
    if (!*whole_) *whole_ = NewMask(Width(rcBound_), Height(rcBound_), 255);
    return *whole_;
}

void NxRgnIOS::Empty() {
    whole_.reset();
    mask_.reset();
    rcBound_ = {};
    type_ = kRgnCleared;
}

bool NxRgnIOS::SetShape(int left, int top, int right, int bottom, std::unique_ptr<RegionMask> mask) {
    whole_.reset();
    mask_ = std::move(mask);
    rcBound_ = {left, top, right, bottom};
    type_ = kRgnComplex;
    return true;
}

bool NxRgnIOS::CreateRectRgn(int left, int top, int right, int bottom) {
    whole_.reset();
    mask_.reset();
    rcBound_ = {left, top, right, bottom};
    type_ = kRgnSimple;
    return true;
}

bool NxRgnIOS::CreateRectRgnIndirect(const tagRECT* r) {
    if (!r) return false;
    return CreateRectRgn(Low32(r->left), Low32(r->top), Low32(r->right), Low32(r->bottom));
}

bool NxRgnIOS::CreateEllipticRgn(int left, int top, int right, int bottom) {
    auto mask = NewMask(Sub32(right, left), Sub32(bottom, top));
    if (mask) mask->FillEllipse();
    return SetShape(left, top, right, bottom, std::move(mask));
}

bool NxRgnIOS::CreateEllipticRgnIndirect(const tagRECT* r) {
    if (!r) return false;
    return CreateEllipticRgn(Low32(r->left), Low32(r->top), Low32(r->right), Low32(r->bottom));
}

bool NxRgnIOS::CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                                  int ellipseHeight) {
    auto mask = NewMask(Sub32(right, left), Sub32(bottom, top));
    if (mask) mask->FillRoundRect(ellipseWidth, ellipseHeight);
    return SetShape(left, top, right, bottom, std::move(mask));
}

bool NxRgnIOS::CreatePolygonRgn(tagPOINT* points, int count, int fillMode) {
    int counts[1] = {count};
    return CreatePolyPolygonRgn(points, counts, 1, fillMode);
}

bool NxRgnIOS::CreatePolyPolygonRgn(tagPOINT* points, int* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons <= 0) return false;
    int64_t total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 1) return false;
        total += counts[i];
    }
    int64_t left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int64_t i = 1; i < total; ++i) {
        left = std::min(left, points[i].x), right = std::max(right, points[i].x);
        top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
    }
    std::vector<std::vector<MaskPoint>> shapes;
    const tagPOINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        std::vector<MaskPoint>& shape = shapes.emplace_back();
        for (int k = 0; k < counts[i]; ++k, ++p) shape.push_back({double(p->x - left), double(p->y - top)});
    }
    auto mask = NewMask(Sub32(right, left), Sub32(bottom, top));
    if (mask) mask->FillPolygons(shapes, fillMode == 2);
    return SetShape(Low32(left), Low32(top), Low32(right), Low32(bottom), std::move(mask));
}

bool NxRgnIOS::DeleteObject() {
    Empty();
    return true;
}

bool NxRgnIOS::Contains(int64_t x, int64_t y) const {
    if (type_ != kRgnSimple && type_ != kRgnComplex) return false;
    if (x < rcBound_.left || y < rcBound_.top || x >= rcBound_.right || y >= rcBound_.bottom) return false;
    if (type_ == kRgnSimple || whole_) return true;
    return mask_ && mask_->At(int(x - rcBound_.left), int(y - rcBound_.top)) != 0;
}

bool NxRgnIOS::RectInRegion(const tagRECT* r) {
    if (!r || type_ == kRgnCleared || type_ == kRgnNull) return false;
    int64_t l = std::min(r->left, r->right), rr = std::max(r->left, r->right);
    int64_t t = std::min(r->top, r->bottom), b = std::max(r->top, r->bottom);
    l = std::max(l, rcBound_.left), t = std::max(t, rcBound_.top);
    rr = std::min(rr, rcBound_.right), b = std::min(b, rcBound_.bottom);
    if (l >= rr || t >= b) return false;
    if (type_ == kRgnSimple || whole_) return true;
    return mask_ && mask_->AnySet(int(l - rcBound_.left), int(t - rcBound_.top), int(rr - rcBound_.left),
                                  int(b - rcBound_.top));
}

bool NxRgnIOS::IsEmpty() {
    return rcBound_.right == rcBound_.left || rcBound_.bottom == rcBound_.top;
}

int NxRgnIOS::GetRgnBox(tagRECT* r) {
    if (r) *r = rcBound_;
    return type_;
}

int NxRgnIOS::CombineRgn(const NxRgnBase* src1Base, NxRgnBase* src2Base, int mode) {
    assert(src1Base != nullptr && "pRgn1 != NULL");
    const auto* src1 = dynamic_cast<const NxRgnIOS*>(src1Base);
    if (!src1) return kRgnNull;
    if (src1Base == src2Base) return src1->type_;
    if (mode == RGN_COPY) {
        *this = *src1;
        return type_;
    }
    assert(src2Base != nullptr && "pRgn2 != NULL");
    const auto* src2 = dynamic_cast<const NxRgnIOS*>(src2Base);
    if (!src2) return kRgnNull;

    auto imageOf = [](const NxRgnIOS& r) {
        SourceImage s;
        const bool hasArea = Width(r.rcBound_) > 0 && Height(r.rcBound_) > 0 &&
                             (r.type_ == kRgnSimple || r.type_ == kRgnComplex);
        if (!hasArea) return s;
        s.present = true;
        s.rect = r.rcBound_;
        s.plainRect = r.type_ == kRgnSimple;
        if (!s.plainRect && !r.whole_) {
            // A shape whose mask could not be made covers nothing.
            s.mask = r.mask_.get();
            if (!s.mask || !s.mask->IsValid()) s.present = false;
        }
        return s;
    };
    // The sources may be this very region: its mask is replaced only once
    // the new one is complete.
    const SourceImage a = imageOf(*src1);
    const SourceImage b = imageOf(*src2);

    auto becomeEmpty = [this] {
        Empty();
        type_ = kRgnNull;
        return kRgnNull;
    };

    if (!a.present && !b.present) return becomeEmpty();
    tagRECT box;
    if (a.present && b.present)
        box = {std::min(a.rect.left, b.rect.left), std::min(a.rect.top, b.rect.top),
               std::max(a.rect.right, b.rect.right), std::max(a.rect.bottom, b.rect.bottom)};
    else
        box = a.present ? a.rect : b.rect;
    if (mode == RGN_AND) {
        if (!a.present || !b.present) return becomeEmpty();
        // Only the overlap of the two rectangles can be set.
        box = {std::max(a.rect.left, b.rect.left), std::max(a.rect.top, b.rect.top),
               std::min(a.rect.right, b.rect.right), std::min(a.rect.bottom, b.rect.bottom)};
    } else if (mode == RGN_DIFF) {
        // What is taken away sets nothing: a huge rectangle cut from a clip
        // (a metafile may ask for one) must not make a mask its size, and
        // cut from nothing it leaves nothing.
        if (!a.present) return becomeEmpty();
        box = a.rect;
    }
    if (Width(box) <= 0 || Height(box) <= 0) return becomeEmpty();

    // One source alone keeps its own form for union, exclusive or and a
    // difference with nothing to take away.
    const SourceImage* only = !b.present ? &a : !a.present ? &b : nullptr;
    if (only && (mode == RGN_OR || mode == RGN_XOR || (mode == RGN_DIFF && !b.present))) {
        if (only == &a) *this = *src1;
        else *this = *src2;
        type_ = only->plainRect ? kRgnSimple : kRgnComplex;
        if (type_ == kRgnSimple) mask_.reset();
        return type_;
    }

    if (mode == RGN_DIFF && src1 == this && whole_ && whole_.use_count() == 1 && b.plainRect) {
        // A whole region no copy shares takes its mask as its own, to be cut
        // in place below.
        mask_ = WholeMask();
        whole_.reset();
    }
    // A rectangle taken out of this very region changes only the mask under
    // it, when nothing else holds the mask: a run drawn in stripes cuts each
    // stripe from its clip in turn, and a new mask the clip's size at every
    // stripe made a print of it take seconds.
    if (mode == RGN_DIFF && src1 == this && !a.plainRect && b.plainRect && mask_.use_count() == 1) {
        auto* own = const_cast<RegionMask*>(mask_.get());
        const int64_t left = std::max(b.rect.left, box.left) - box.left;
        const int64_t right = std::min(b.rect.right, box.right) - box.left;
        const int64_t top = std::max(b.rect.top, box.top) - box.top;
        const int64_t bottom = std::min(b.rect.bottom, box.bottom) - box.top;
        for (int64_t y = top; y < bottom && left < right; ++y) {
            uint8_t* row = own->MutableRow(static_cast<int>(y));
            std::fill(row + left, row + right, uint8_t(0));
        }
        return type_;
    }

    // The overlap of two rectangles is all of the box. A text's clip on
    // every print is one, and is drawn as its box: its full mask, as large
    // as a label for a long text, is made only if something reads it.
    if (mode == RGN_AND && a.plainRect && b.plainRect) {
        if (!RegionMask::CanHold(Width(box), Height(box))) return becomeEmpty();
        rcBound_ = box;
        mask_.reset();
        whole_ = std::make_shared<std::shared_ptr<const RegionMask>>();
        type_ = kRgnComplex;
        return type_;
    }
    auto mask = NewMask(Width(box), Height(box));
    if (!mask) return becomeEmpty();
    const int width = mask->Width();
    std::vector<uint8_t> rowA(static_cast<size_t>(width)), rowB(static_cast<size_t>(width));
    for (int y = 0; y < mask->Height(); ++y) {
        const int64_t cy = box.top + y;
        uint8_t* out = mask->MutableRow(y);
        a.FillRow(cy, box.left, width, rowA.data());
        b.FillRow(cy, box.left, width, rowB.data());
        const uint8_t* pa = rowA.data();
        const uint8_t* pb = rowB.data();
        switch (mode) {
            case RGN_AND:
                for (int x = 0; x < width; ++x) out[x] = pa[x] & pb[x];
                break;
            case RGN_OR:
                for (int x = 0; x < width; ++x) out[x] = pa[x] | pb[x];
                break;
            case RGN_XOR:
                for (int x = 0; x < width; ++x) out[x] = pa[x] ^ pb[x];
                break;
            case RGN_DIFF:
                for (int x = 0; x < width; ++x) out[x] = pa[x] & uint8_t(~pb[x]);
                break;
            default:
                break;
        }
    }
    rcBound_ = box;
    whole_.reset();
    // Rectangles whose union is itself a rectangle stay a plain rectangle;
    // any other union keeps its true shape in the mask.
    if (mode == RGN_OR && a.plainRect && b.plainRect && mask->IsFull()) {
        mask_.reset();
        type_ = kRgnSimple;
        return type_;
    }
    mask_ = std::move(mask);
    type_ = kRgnComplex;
    return type_;
}

}  // namespace ngxcore
