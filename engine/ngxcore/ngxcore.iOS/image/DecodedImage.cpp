#include "image/DecodedImage.h"

#include <exception>
#include <fstream>
#include <limits>
#include <new>

#include "image/BitmapFormat.h"
#include "image/ImageCodecs.h"

namespace ngxcore {

int DecodedImage::BitsPerPixel() const {
    switch (format) {
        case DecodedFormat::Gray1:
            return 1;
        case DecodedFormat::Gray8:
            return 8;
        case DecodedFormat::Rgb24:
            return 24;
        case DecodedFormat::Rgba32:
            return 32;
    }
    return 0;
}

bool ImageSizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

bool DecodedImage::Allocate(int w, int h, DecodedFormat f) {
    pixels.clear();
    width = height = 0;
    stride = 0;
    format = f;
    if (!ImageSizeAllowed(w, h)) return false;
    const int bpp = BitsPerPixel();
    // Rows are kept at the padded BMP length so that they convert in place;
    // the decoded image must also fit the 32-bit BMP and converted forms.
    const int64_t row = BitmapRowBytes(w, bpp);
    const int64_t row32 = BitmapRowBytes(w, 32);
    if (row <= 0 || row32 <= 0) return false;
    if (row32 * h > std::numeric_limits<int32_t>::max() - 2048) return false;
    try {
        pixels.assign(size_t(row) * size_t(h), 0);
    } catch (const std::exception&) {
        return false;
    }
    width = w;
    height = h;
    stride = size_t(row);
    return true;
}

namespace {

bool DecodeBySignature(const unsigned char* data, size_t size, DecodedImage& out) {
    bool ok = false;
    if (size >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        ok = DecodePng(data, size, out);
    else if (data[0] == 0xFF && data[1] == 0xD8)
        ok = DecodeJpeg(data, size, out);
    else if ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
             (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42))
        ok = DecodeTiff(data, size, out);
    else if (data[0] == 'G' && data[1] == 'I' && data[2] == 'F')
        ok = DecodeGif(data, size, out);
    else if (data[0] == 'B' && data[1] == 'M')
        ok = DecodeBmp(data, size, out);
    return ok;
}

}  // namespace

bool DecodeImageData(const unsigned char* data, size_t size, DecodedImage& out) {
    out = DecodedImage{};
    if (!data || size < 4) return false;
    bool ok = false;
    // The codecs allocate as they go; running out of memory on a large image
    // is a failed decode like any other.
    try {
        ok = DecodeBySignature(data, size, out);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) out = DecodedImage{};
    return ok;
}

bool DecodeImageFile(const std::string& path, DecodedImage& out) {
    out = DecodedImage{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length <= 0 || length > std::numeric_limits<int32_t>::max()) return false;
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(size_t(length));
    } catch (const std::exception&) {
        return false;
    }
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
    return DecodeImageData(bytes.data(), bytes.size(), out);
}

}  // namespace ngxcore
