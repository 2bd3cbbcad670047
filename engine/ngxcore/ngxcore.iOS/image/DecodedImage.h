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

// The largest picture a label can use. The widest medium the printers take is
// 103.6 mm and the longest 1 m, and the finest resolution any of them prints is
// 720 dpi: a picture across the label needs no more than 2937 pixels on its
// short side and 28346 on its long one. A full-colour picture that large is
// also held to 16 megapixels (64 MB of pixels), more than any medium prints
// over its area at the resolutions its printers offer. A file that holds more
// is decoded scaled down to fit, keeping its aspect; the file itself is kept
// for saving.
struct DecodeBound {
    int shortSide;
    int longSide;
    int64_t pixels;
};
constexpr DecodeBound kLabelPrintBound{2937, 28346, 16'000'000};

// The size a picture of w x h is decoded at under the bound.
void BoundedImageSize(int w, int h, const DecodeBound& bound, int& outW, int& outH);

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
    // Decoded smaller than the file holds it (see DecodeBound).
    bool reduced = false;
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

// Takes the rows of a picture as a decoder produces them and keeps them at
// the size the bound allows: unchanged when the picture fits, otherwise each
// output pixel the average of the source pixels it covers (a one-bit picture
// becoming grey levels), so a picture larger than any label never exists
// whole in memory. Rows may come top first or bottom first, each once.
class RowReducer {
public:
    // Allocates out for a source of w x h pixels in format f; false when the
    // source is beyond the limits or memory runs out.
    bool Begin(int w, int h, DecodedFormat f, DecodedImage& out, const DecodeBound& bound = kLabelPrintBound);
    bool Reduced() const { return reduced_; }
    // The output row a decoder may write source row y into directly, when the
    // picture is not reduced; null otherwise.
    unsigned char* Direct(int y) { return reduced_ ? nullptr : out_->Row(y); }
    // Source row y, in the source format.
    void Put(int y, const unsigned char* row);
    // Source row y of an RGB or RGBA source as colour indices into a table of
    // 256 red, green, blue and alpha entries.
    void PutIndexed(int y, const unsigned char* index, const unsigned char (*table)[4]);
    // Writes the last output row.
    void Finish();

private:
    bool EnterRow(int y);
    void Flush();
    DecodedImage* out_ = nullptr;
    DecodedFormat source_ = DecodedFormat::Rgb24;
    int width_ = 0, height_ = 0;
    bool reduced_ = false;
    int channels_ = 0;
    int row_ = -1;  // output row being gathered
    uint32_t rowsIn_ = 0;
    std::vector<int> column_;          // output column of each source column
    std::vector<uint32_t> columnCount_;  // source columns of each output column
    std::vector<uint32_t> sum_;
};

// Decodes the first image of a PNG, JPEG, TIFF, GIF or BMP file, chosen by
// its leading bytes. False, with out emptied, for an unknown format and for
// any file that is truncated, corrupt or lies about its sizes. A picture
// larger than the bound is decoded scaled down to it; reduced, when given,
// says whether it was.
bool DecodeImageData(const unsigned char* data, size_t size, DecodedImage& out, bool* reduced = nullptr);
bool DecodeImageFile(const std::string& path, DecodedImage& out);

}  // namespace ngxcore
