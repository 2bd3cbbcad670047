#pragma once
// A print image as the grey picture the barcode decoder reads.
#include "BarcodeTestImage.h"
#include "NCWRasterImage.h"

#include <algorithm>

namespace bridge_test {

inline nuvex::testing::GreyImage ToGrey(const NCWRasterImage& image) {
    nuvex::testing::GreyImage grey;
    grey.width = image.width;
    grey.height = image.height;
    grey.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Premultiplied over white paper: what alpha leaves shows white.
            const uint32_t p = image.pixel(x, y), a = p >> 24;
            const uint32_t sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) + 3 * (255 - a);
            grey.pixels[size_t(y) * size_t(image.width) + size_t(x)] = uint8_t(std::min<uint32_t>(255, sum / 3));
        }
    return grey;
}

// The symbol of the given zxing formats ("Code128", "QRCode|MicroQRCode")
// read from a print image.
inline nuvex::testing::Decoded DecodePrintImage(const NCWRasterImage& image, const std::string& formats) {
    nuvex::testing::DecodeOptions options;
    options.formats = formats;
    return nuvex::testing::Decode(ToGrey(image), options);
}

}  // namespace bridge_test
