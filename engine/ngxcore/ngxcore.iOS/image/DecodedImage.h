#pragma once
// An image file decoded into memory, before it becomes a BMP file image:
// rows top first, each `stride` bytes long.
#include <cstdint>
#include <string>
#include <vector>

namespace ngxcore {

// No label image comes near these: each side within the print canvas's
// largest size, and no more pixels than that. Decoders refuse anything larger
// before they allocate for it, so a hostile header cannot make them ask for
// gigabytes.
constexpr int kMaxImageSide = 32767;
constexpr int64_t kMaxImagePixels = 100'000'000;

// True when an image of w x h pixels is within the limits above.
bool ImageSizeAllowed(int64_t w, int64_t h);

enum class DecodedFormat {
    Gray1,   // one bit a pixel, most significant first; 1 is white unless minIsWhite
    Gray8,   // one grey level a pixel; 255 is white unless minIsWhite
    Rgb24,   // red, green, blue
    Rgba32,  // red, green, blue, alpha (not premultiplied)
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    DecodedFormat format = DecodedFormat::Rgb24;
    // The grey samples run from white to black, as in a bi-level fax image.
    bool minIsWhite = false;
    size_t stride = 0;
    std::vector<unsigned char> pixels;

    int BitsPerPixel() const;
    bool HasAlpha() const { return format == DecodedFormat::Rgba32; }
    // Allocates zeroed rows for the given size and format; false when the
    // image is empty, beyond the decoded-size limits or out of memory.
    bool Allocate(int w, int h, DecodedFormat f);
    unsigned char* Row(int y) { return pixels.data() + stride * size_t(y); }
    const unsigned char* Row(int y) const { return pixels.data() + stride * size_t(y); }
};

// Decodes the first image of a PNG, JPEG, TIFF, GIF or BMP file, chosen by
// its leading bytes. False, with out emptied, for an unknown format and for
// any file that is truncated, corrupt or lies about its sizes.
bool DecodeImageData(const unsigned char* data, size_t size, DecodedImage& out);
bool DecodeImageFile(const std::string& path, DecodedImage& out);

}  // namespace ngxcore
