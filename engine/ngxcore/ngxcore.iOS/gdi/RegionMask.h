#pragma once
// The coverage mask of a region: one byte a pixel, 255 inside and 0
// outside, top row first. The canvas clips with it; shapes are filled by
// sampling each pixel at its centre, so a mask is exact and has no
// half-covered edge pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ngxcore {

struct MaskPoint {
    double x, y;
};

class RegionMask {
public:
    // Zeroed; false, leaving the mask empty, for a non-positive size or one
    // too large to hold.
    // A mask of the given size, every pixel at fill.
    bool Create(int width, int height, uint8_t fill = 0);
    // True for a size Create accepts, memory allowing.
    static bool CanHold(int width, int height);
    bool IsValid() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint8_t* Row(int y) const { return data_.data() + size_t(y) * size_t(width_); }
    uint8_t At(int x, int y) const {
        return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0
                                                             : data_[size_t(y) * size_t(width_) + size_t(x)];
    }
    uint8_t* MutableRow(int y) { return data_.data() + size_t(y) * size_t(width_); }
    void Set(int x, int y, uint8_t v) { data_[size_t(y) * size_t(width_) + size_t(x)] = v; }

    // The ellipse inscribed in the whole mask.
    void FillEllipse();
    // The whole mask with its corners rounded by an ellipse of the given size.
    void FillRoundRect(int ellipseWidth, int ellipseHeight);
    // Closed polygons, in mask coordinates, by the non-zero winding rule or
    // the even-odd rule.
    void FillPolygons(const std::vector<std::vector<MaskPoint>>& polygons, bool winding);

    // True when every pixel is set.
    bool IsFull() const;
    // True when a pixel of [left, right) x [top, bottom) is set (clipped to the mask).
    bool AnySet(int left, int top, int right, int bottom) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace ngxcore
