// Image bytes from a label or a file: every decoder behind DecodeImageData,
// then the conversion into a BMP file image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/BmpHeader.h"
#include "image/DecodedImage.h"
#include "image/ReadImageDataIOS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ngxcore;
    DecodedImage image;
    if (DecodeImageData(data, size, image)) {
        if (!ImageSizeAllowed(image.width, image.height)) std::abort();
        if (image.pixels.size() < image.stride * size_t(image.height)) std::abort();
        ByteArray bmp = DecodedImageToBMP(image);
        if (bmp) {
            // Our own BMP must read back as what it is.
            BmpHeader header;
            if (!ReadBmpHeader(bmp.get(), BmpFileSize(bmp.get()), header)) std::abort();
            if (header.width != image.width || header.AbsHeight() != image.height) std::abort();
        }
    }
    return 0;
}
