#pragma once
// Quarter turns of BMP file images and of canvas bitmaps. Pixels are moved,
// never resampled. The primitives take the image by reference: on success
// they release it and return the turned one; on failure they return null and
// leave it as it was.
#include "gdi/NxBitmap.h"
#include "image/BitmapFormat.h"

namespace ngxcore {

class CRotatableBitmap : public NxBitmap {
public:
    CRotatableBitmap() = default;
    ~CRotatableBitmap() override = default;

    // Source pixel (c, r) to column r, stored row W - 1 - c: clockwise for
    // rows stored bottom first.
    static ByteArray Rotate90(ByteArray& file);
    // Source pixel (c, r) to column H - 1 - r, stored row c.
    static ByteArray Rotate270(ByteArray& file);
    static ByteArray Rotate180(ByteArray& file);
    // From currentAngle to newAngle: the turned image (file released), the
    // image itself (moved out of file) for a full turn back, or null.
    static ByteArray RotateBMP(ByteArray& file, int newAngle, int currentAngle);

    static bool RotateCBitmap(NxBitmap* bitmap, int newAngle, int currentAngle);
    bool RotateCBitmap(int newAngle, int currentAngle) { return RotateCBitmap(this, newAngle, currentAngle); }

    static ByteArray CBitmapToBMPFileFormat(NxBitmap* bitmap, unsigned* size);
    // Compressed images are not expanded here; callers take null as failure.
    static ByteArray UnCompression(unsigned char*) { return nullptr; }
};

}  // namespace ngxcore
