/*
 * Moves bitmaps between files, raw bits and memory. Two functions build a new NxBitmapIOS and give
 * it to the caller; the third copies the file image out of an existing wrapper. Each returns null
 * when its work fails.
 */
#include "gdi/BitmapBridgeIOS.h"

#include <cstring>
#include <new>

#include "base/TextEncoding.h"
#include "gdi/NxBitmap.h"

namespace ngxcore {

std::unique_ptr<NxBitmapIOS> LoadBitmapIOS(const char* path) {
    if (!path) return nullptr;
    auto bitmap = std::make_unique<NxBitmapIOS>();
    const std::u16string wide = u8ToU16string(path);
    if (!bitmap->LoadBitmap(wide.c_str())) return nullptr;
    return bitmap;
}

ByteArray CBitmapToBMPFileFormatIOS(NxBitmap* bitmap, unsigned* size) {
    if (size) *size = 0;
    if (!bitmap) return nullptr;
    const auto* platform = dynamic_cast<const NxBitmapIOS*>(bitmap->GetHandle());
    // The handle must be an NxBitmapIOS that holds an image; an empty one has a null image and
    // size 0.
    if (!platform || !platform->GetBmpImage() || platform->GetBmpImageSize() == 0) return nullptr;
    const size_t length = platform->GetBmpImageSize();
    ByteArray copy(new (std::nothrow) unsigned char[length]);
    if (!copy) return nullptr;
    std::memcpy(copy.get(), platform->GetBmpImage(), length);
    // Written only once the copy exists, so a failed allocation leaves the 0 set on entry.
    if (size) *size = unsigned(length);
    return copy;
}

std::unique_ptr<NxBitmapIOS> CreateDIBitmap(const tagBITMAPINFOHEADER* header, unsigned, const void* bits,
                                            const tagBITMAPINFO*, unsigned) {
    if (!header) return nullptr;
    auto bitmap = std::make_unique<NxBitmapIOS>();
    if (!bitmap->CreateBitmap(header->biWidth, header->biHeight, 1, header->biBitCount, bits)) return nullptr;
    return bitmap;
}

}  // namespace ngxcore
