#pragma once
// Bridges between BMP file images and platform bitmaps.
#include <memory>

#include "gdi/GdiRecords.h"
#include "gdi/NxBitmapIOS.h"

namespace ngxcore {

class NxBitmap;

// A platform bitmap loaded from the image file at a UTF-8 path; null when
// the file cannot be read.
std::unique_ptr<NxBitmapIOS> LoadBitmapIOS(const char* path);

// A copy of the BMP file image behind a bitmap wrapper, its length in *size
// when size is given. Null (and *size 0) when there is no image.
ByteArray CBitmapToBMPFileFormatIOS(NxBitmap* bitmap, unsigned* size);

// A platform bitmap of the header's width, height and depth holding bits;
// init, info and usage are not used. Null when the header is missing or
// describes no bitmap that can be made.
std::unique_ptr<NxBitmapIOS> CreateDIBitmap(const tagBITMAPINFOHEADER* header, unsigned init,
                                            const void* bits, const tagBITMAPINFO* info, unsigned usage);

}  // namespace ngxcore
