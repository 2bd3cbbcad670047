#pragma once

#include <cstdint>
#include <string>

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
    // Rows top first, no padding: 3 bytes a pixel (red, green, blue) when
    // `isColor`, else one grey byte (0 black .. 255 white). Not owned.
    uint8_t* pixels = nullptr;
    // When set, the same bytes are read from this file instead of `pixels`.
    std::string sourcePath;
    bool isColor = false;
    // Grey bytes that stand for an RGB picture of equal channels: converted
    // as that picture would be (its gamma, the two-colour path's RGB).
    bool isGreyOfColor = false;
    bool applyScale = false;
    bool applyOrientation = false;
};
