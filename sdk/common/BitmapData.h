#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One page bitmap handed to the raster print session. The pixels belong to the
// caller and outlive the call; the raster path may change `width` and `height`
// (a landscape page swaps them).
class BitmapData {
public:
    BitmapData() = default;
    BitmapData(const BitmapData&) = default;
    BitmapData& operator=(const BitmapData&) = default;
    virtual ~BitmapData() = default;

    int32_t height = 0;
    int32_t width = 0;
    // Rows top first: 3 bytes a pixel (red, green, blue) when
    // `isColor`, else one grey byte (0 black .. 255 white). Not owned.
    uint8_t* pixels = nullptr;
    // Bytes from one row's start to the next's; 0 when rows follow each
    // other without a gap. Only grey rows have gaps (a byte each).
    int32_t bytesPerRow = 0;
    // When set, the same bytes are read from this file instead of `pixels`.
    std::string sourcePath;
    bool isColor = false;
    // Grey bytes that stand for an RGB picture of equal channels: converted
    // as that picture would be (its gamma, the two-colour path's RGB).
    bool isGreyOfColor = false;
    bool applyScale = false;
    bool applyOrientation = false;
};

// While it lives, the bitmap's rows follow each other without gaps: rows
// with gaps are copied together, and the bitmap has its own rows back at the
// end, for the passes that read a page as one run of pixels.
class BitmapRowsTogether {
public:
    explicit BitmapRowsTogether(BitmapData& bitmap) : bitmap_(bitmap), pixels_(bitmap.pixels), stride_(bitmap.bytesPerRow) {
        if (stride_ == 0 || pixels_ == nullptr || bitmap.width <= 0 || bitmap.height <= 0) return;
        const size_t rowBytes = size_t(bitmap.width) * (bitmap.isColor ? 3 : 1);
        rows_.resize(rowBytes * size_t(bitmap.height));
        for (int32_t y = 0; y < bitmap.height; ++y)
            std::memcpy(rows_.data() + size_t(y) * rowBytes, pixels_ + size_t(y) * size_t(stride_), rowBytes);
        bitmap.pixels = rows_.data();
        bitmap.bytesPerRow = 0;
    }
    ~BitmapRowsTogether() {
        bitmap_.pixels = pixels_;
        bitmap_.bytesPerRow = stride_;
    }
    BitmapRowsTogether(const BitmapRowsTogether&) = delete;
    BitmapRowsTogether& operator=(const BitmapRowsTogether&) = delete;

private:
    BitmapData& bitmap_;
    uint8_t* pixels_;
    int32_t stride_;
    std::vector<uint8_t> rows_;
};
