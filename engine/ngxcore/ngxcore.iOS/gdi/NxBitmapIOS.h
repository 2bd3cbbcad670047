#pragma once
// The platform bitmap: a BMP file image in memory and its tagBITMAP record,
// made and freed together. Rows are kept in the order they were given; a
// loaded image has its top row first although the header's height is
// positive.
#include <cstddef>
#include <memory>

#include "gdi/NxBitmapBase.h"
#include "image/BitmapFormat.h"

namespace ngxcore {

class NxBitmapIOS : public NxBitmapBase {
public:
    NxBitmapIOS() = default;
    NxBitmapIOS(const NxBitmapIOS&) = delete;
    // Copies a bitmap that holds an image; from an empty one nothing changes.
    NxBitmapIOS& operator=(const NxBitmapIOS& other);

    bool LoadBitmap(const char16_t* path) override;
    bool LoadBitmap(unsigned id) override;
    bool CreateCompatibleBitmap(NxCanvasBase* canvas, int width, int height) override;
    bool GetBitmap(tagBITMAP* out) override;
    int GetObject(int size, tagBITMAP* out) override;
    // Depths 1, 8, 24 and 32; planes is not used.
    bool CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                      const void* bits) override;
    int GetWidth() override { return bitmap_ ? bitmap_->bmWidth : 0; }
    int GetHeight() override { return bitmap_ ? bitmap_->bmHeight : 0; }
    CSize GetBitmapDimension() override { return CSize(0, 0); }

    // The record of a BMP image held in memory, or null when its headers do
    // not hold up against its size.
    static std::unique_ptr<tagBITMAP> newBitmapFromOrgBitmap(const unsigned char* bmp, size_t size);
    void deleteAllBitmaps();

    const unsigned char* GetBmpImage() const { return bmpImage_.get(); }
    size_t GetBmpImageSize() const { return bmpSize_; }

private:
    bool Adopt(ByteArray image, size_t size);

    std::unique_ptr<tagBITMAP> bitmap_;
    ByteArray bmpImage_;
    size_t bmpSize_ = 0;
};

}  // namespace ngxcore
