/*
 * Keeps a bitmap as one BMP file image plus a record whose bits pointer leads into that image.
 * Loading decodes a file, puts its samples in BMP form and calls CreateBitmap, which builds the
 * image and passes it to Adopt; assignment copies an image and ends there too. Adopt replaces
 * record, image and size together, once the headers have been accepted.
 */
#include "gdi/NxBitmapIOS.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/TextEncoding.h"
#include "canvas/NxCanvasBase.h"
#include "image/BmpHeader.h"
#include "image/DecodedImage.h"
#include "qek/QEKdata.h"

namespace ngxcore {

namespace {

constexpr int32_t kBitmapType = 19778;  // "BM"

}  // namespace

std::unique_ptr<tagBITMAP> NxBitmapIOS::newBitmapFromOrgBitmap(const unsigned char* bmp, size_t size) {
    BmpHeader h;
    // The record describes rows in place, which a run-length image has not.
    if (!bmp || !ReadBmpHeader(bmp, size, h) || h.RunLength()) return nullptr;
    auto record = std::make_unique<tagBITMAP>();
    record->bmType = kBitmapType;
    record->bmWidth = h.width;
    record->bmHeight = h.AbsHeight();
    record->bmWidthBytes = int32_t(h.rowBytes);
    record->bmPlanes = 1;
    record->bmBitsPixel = h.bitsPerPixel;
    // Points into the given buffer without copying it, so the record is valid only as long as that
    // buffer lives.
    record->bmBits = const_cast<unsigned char*>(bmp) + h.dataOffset;
    return record;
}

bool NxBitmapIOS::Adopt(ByteArray image, size_t size) {
    std::unique_ptr<tagBITMAP> record = newBitmapFromOrgBitmap(image.get(), size);
    if (!record) return false;
    bitmap_ = std::move(record);
    // Moving the array keeps its heap block where it is, so bmBits in the new record still points
    // at the right bytes.
    bmpImage_ = std::move(image);
    bmpSize_ = size;
    return true;
}

NxBitmapIOS& NxBitmapIOS::operator=(const NxBitmapIOS& other) {
    if (this == &other || !other.bmpImage_ || other.bmpSize_ <= 54) return *this;
    // The copy is finished before Adopt drops the old image, so a failed allocation leaves this
    // bitmap as it was.
    ByteArray copy(new (std::nothrow) unsigned char[other.bmpSize_]);
    if (!copy) return *this;
    std::memcpy(copy.get(), other.bmpImage_.get(), other.bmpSize_);
    Adopt(std::move(copy), other.bmpSize_);
    return *this;
}

void NxBitmapIOS::deleteAllBitmaps() {
    bitmap_.reset();
    bmpImage_.reset();
    bmpSize_ = 0;
}

bool NxBitmapIOS::CreateBitmap(int width, int height, unsigned, unsigned bitsPerPixel, const void* bits) {
    if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    // The bitmaps of a canvas carry no resolution of their own.
    ByteArray image = BitmapDataToBMPFileFormat(static_cast<const unsigned char*>(bits), width, height,
                                                int(bitsPerPixel), 0, 0);
    if (!image) return false;
    // Read before the move, because image is null once Adopt has taken it.
    const size_t size = BmpFileSize(image.get());
    return Adopt(std::move(image), size);
}

bool NxBitmapIOS::CreateCompatibleBitmap(NxCanvasBase* canvas, int width, int height) {
    if (!canvas) return false;
    constexpr int kBitsPerPixel = 12;
    // CreateBitmap refuses a canvas depth other than 1, 8, 24 or 32, and this call then fails with
    // it.
    return CreateBitmap(width, height, 1, static_cast<unsigned>(canvas->GetDeviceCaps(kBitsPerPixel)), nullptr);
}

bool NxBitmapIOS::LoadBitmap(unsigned id) {
    return LoadBitmap(u8ToU16string(MAKEINTRESOURCEA(static_cast<int>(id))).c_str());
}

bool NxBitmapIOS::LoadBitmap(const char16_t* path) {
    if (!path) return false;
    DecodedImage im;
    if (!DecodeImageFile(u16stringToString(path, 0), im)) return false;

    // Rows of the decoded image already have the padded BMP length.
    std::vector<unsigned char>& rows = im.pixels;
    switch (im.format) {
        case DecodedFormat::Gray1:
        case DecodedFormat::Gray8:
            // Grey that runs from white to black is stored inverted, so that
            // the black-and-white and grey palettes read it right.
            if (im.minIsWhite)
                for (unsigned char& byte : rows) byte = static_cast<unsigned char>(~byte);
            break;
        case DecodedFormat::Rgb24:
            // BMP stores blue first, so bytes 10, 20, 30 become 30, 20, 10. Each row starts afresh
            // from Row(y) because of the padding: a width of 3 uses 9 bytes of a 12-byte row.
            for (int y = 0; y < im.height; ++y) {
                unsigned char* p = im.Row(y);
                for (int x = 0; x < im.width; ++x, p += 3) std::swap(p[0], p[2]);
            }
            break;
        case DecodedFormat::Rgba32:
            // Four-byte pixels leave no row padding, so the buffer is walked in one pass; the
            // fourth byte stays in place.
            for (size_t i = 0; i + 3 < rows.size(); i += 4) std::swap(rows[i], rows[i + 2]);
            break;
    }
    return CreateBitmap(im.width, im.height, 1, unsigned(im.BitsPerPixel()), rows.data());
}

bool NxBitmapIOS::GetBitmap(tagBITMAP* out) {
    if (!out || !bitmap_) return false;
    *out = *bitmap_;
    return true;
}

int NxBitmapIOS::GetObject(int size, tagBITMAP* out) {
    // Without a buffer the answer is the size to provide. With one, size must match exactly, and 0
    // means failure.
    if (!out) return int(sizeof(tagBITMAP));
    if (size != int(sizeof(tagBITMAP)) || !bitmap_) return 0;
    *out = *bitmap_;
    return int(sizeof(tagBITMAP));
}

}  // namespace ngxcore
