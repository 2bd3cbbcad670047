#pragma once
// The platform region: a bounding rectangle, and for anything other than a
// plain rectangle a coverage mask of the rectangle's size. Canvas point
// (x, y) is mask pixel (x - left, y - top).
#include <memory>

#include "gdi/NxRgnBase.h"
#include "gdi/RegionMask.h"

namespace ngxcore {

class NxRgnIOS : public NxRgnBase {
public:
    NxRgnIOS() = default;
    NxRgnIOS(const NxRgnIOS& other);
    explicit NxRgnIOS(const NxRgnIOS* other);
    NxRgnIOS& operator=(const NxRgnIOS& other);

    bool CreateRectRgn(int left, int top, int right, int bottom) override;
    bool CreateRectRgnIndirect(const tagRECT* rect) override;
    bool CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                            int ellipseHeight) override;
    bool CreateEllipticRgn(int left, int top, int right, int bottom) override;
    bool CreateEllipticRgnIndirect(const tagRECT* rect) override;
    bool CreatePolygonRgn(tagPOINT* points, int count, int fillMode) override;
    bool CreatePolyPolygonRgn(tagPOINT* points, int* counts, int polygons, int fillMode) override;
    bool DeleteObject() override;
    // True when the rectangle meets the region's area.
    bool RectInRegion(const tagRECT* rect) override;
    bool IsEmpty() override;
    int CombineRgn(const NxRgnBase* src1, NxRgnBase* src2, int mode) override;
    int GetRgnBox(tagRECT* rect) override;

    // The mask for clipping; null for rectangles and empty regions. A mask
    // never changes once made: copies of a region share it, so the same
    // pointer means the same shape.
    const RegionMask* GetMaskContext() const { return SharedMask().get(); }
    const std::shared_ptr<const RegionMask>& SharedMask() const { return whole_ ? WholeMask() : mask_; }
    // True for a complex region every pixel of whose box is set: it is
    // clipped to as its box, and its mask is made only when one is asked for.
    bool IsWhole() const { return whole_ != nullptr; }
    void Empty();
    // True when canvas point (x, y) lies in the region.
    bool Contains(int64_t x, int64_t y) const;
    int Type() const { return type_; }

private:
    bool SetShape(int left, int top, int right, int bottom, std::unique_ptr<RegionMask> mask);
    const std::shared_ptr<const RegionMask>& WholeMask() const;

    tagRECT rcBound_{};
    int type_ = kRgnCleared;
    std::shared_ptr<const RegionMask> mask_;
    // The mask of a whole region, shared by its copies so that they all
    // answer the same pointer once it is made; null until then.
    std::shared_ptr<std::shared_ptr<const RegionMask>> whole_;
};

}  // namespace ngxcore
