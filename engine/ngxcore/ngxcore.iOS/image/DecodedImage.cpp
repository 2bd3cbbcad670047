/*
 * Turns encoded image bytes into a DecodedImage, shrinking pictures that exceed a bound while they
 * are decoded. DecodeImageFile loads a file and hands it to DecodeImageData, which picks a codec
 * by the leading bytes. A codec such as DecodeBmp drives a RowReducer: Begin allocates the output,
 * Put adds rows and Finish completes the last one. When reducing, the rows are summed per output
 * pixel and Flush writes the averages.
 */
#include "image/DecodedImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
    // BitsPerPixel below reads this field, so it has to be set first; it keeps f even when the
    // call fails.
    format = f;
    if (!ImageSizeAllowed(w, h)) return false;
    const int bpp = BitsPerPixel();
    // Rows are kept at the padded BMP length so that they convert in place;
    // the decoded image must also fit the 32-bit BMP and converted forms.
    const int64_t row = BitmapRowBytes(w, bpp);
    const int64_t row32 = BitmapRowBytes(w, 32);
    if (row <= 0 || row32 <= 0) return false;
    // Tested at 32 bits whatever the format, so a one-bit picture is refused when its expanded
    // form would be too large.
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

// Applies the tightest of the three limits to both sides and never enlarges. For 4000 x 3000 with
// limits of 1500 short, 2500 long and 12 million pixels, the scales are 0.5, 0.625 and 1, giving
// 2000 x 1500. A very thin picture keeps at least one pixel a side.
void BoundedImageSize(int w, int h, const DecodeBound& bound, int& outW, int& outH) {
    outW = w, outH = h;
    if (w <= 0 || h <= 0) return;
    const double shortSide = std::min(w, h), longSide = std::max(w, h);
    double scale = 1.0;
    scale = std::min(scale, double(bound.shortSide) / shortSide);
    scale = std::min(scale, double(bound.longSide) / longSide);
    scale = std::min(scale, std::sqrt(double(bound.pixels) / (double(w) * double(h))));
    if (scale >= 1.0) return;
    outW = std::max(1, int(std::floor(w * scale)));
    outH = std::max(1, int(std::floor(h * scale)));
}

bool RowReducer::Begin(int w, int h, DecodedFormat f, DecodedImage& out, const DecodeBound& bound) {
    out_ = &out;
    source_ = f;
    width_ = w, height_ = h;
    row_ = -1;
    rowsIn_ = 0;
    if (!ImageSizeAllowed(w, h)) return false;
    int ow = w, oh = h;
    BoundedImageSize(w, h, bound, ow, oh);
    reduced_ = ow != w || oh != h;
    if (!reduced_) return out.Allocate(w, h, f);
    // Averages of black and white pixels are grey levels, which one bit cannot hold.
    const DecodedFormat target = f == DecodedFormat::Gray1 ? DecodedFormat::Gray8 : f;
    if (!out.Allocate(ow, oh, target)) return false;
    out.reduced = true;
    channels_ = f == DecodedFormat::Rgba32 ? 4 : f == DecodedFormat::Rgb24 ? 3 : 1;
    try {
        column_.resize(size_t(w));
        columnCount_.assign(size_t(ow), 0);
        sum_.assign(size_t(ow) * size_t(channels_), 0);
    } catch (const std::exception&) {
        return false;
    }
    // Five source columns into two map to 0, 0, 0, 1, 1, with counts 3 and 2. The output is never
    // wider than the source, so each output column receives at least one.
    for (int x = 0; x < w; ++x) {
        column_[size_t(x)] = int(int64_t(x) * ow / w);
        ++columnCount_[size_t(column_[size_t(x)])];
    }
    return true;
}

// Counts a source row into the output row it falls in, first flushing the
// output row before it; false for a row outside the picture.
bool RowReducer::EnterRow(int y) {
    if (y < 0 || y >= height_) return false;
    const int oy = int(int64_t(y) * out_->height / height_);
    // Rows may come top first or bottom first, but those sharing an output row must come together:
    // going back to a flushed row would overwrite it with an average of the late rows alone.
    if (oy != row_) {
        Flush();
        row_ = oy;
    }
    ++rowsIn_;
    return true;
}

void RowReducer::Put(int y, const unsigned char* s) {
    if (!reduced_) {
        // Copies the padded row length, so s must hold stride bytes, not just the pixels; y is not
        // checked here.
        std::memcpy(out_->Row(y), s, out_->stride);
        return;
    }
    if (!EnterRow(y)) return;
    uint32_t* sum = sum_.data();
    const int* column = column_.data();
    switch (source_) {
        // A set bit counts as 255, so two set pixels out of four average to (510 + 2) / 4 = 128.
        case DecodedFormat::Gray1:
            for (int x = 0; x < width_; ++x)
                if (s[x >> 3] & (0x80 >> (x & 7))) sum[column[x]] += 255;
            break;
        case DecodedFormat::Gray8:
            for (int x = 0; x < width_; ++x) sum[column[x]] += s[x];
            break;
        case DecodedFormat::Rgb24:
            for (int x = 0; x < width_; ++x, s += 3) {
                uint32_t* d = sum + size_t(column[x]) * 3;
                d[0] += s[0], d[1] += s[1], d[2] += s[2];
            }
            break;
        case DecodedFormat::Rgba32:
            // Colour is averaged weighted by its cover, so clear pixels lend
            // the average none of their (meaningless) colour.
            for (int x = 0; x < width_; ++x, s += 4) {
                // One pixel adds at most 255 * 255 = 65025 to a colour sum, so 32 bits have room
                // for 66051 source pixels per output pixel.
                uint32_t* d = sum + size_t(column[x]) * 4;
                const uint32_t a = s[3];
                d[0] += s[0] * a, d[1] += s[1] * a, d[2] += s[2] * a, d[3] += a;
            }
            break;
    }
}

// Does nothing unless reducing, so full-size rows must be written another way. The sums are
// addressed as three or four channels, so Begin must have been given Rgb24 or Rgba32.
void RowReducer::PutIndexed(int y, const unsigned char* index, const unsigned char (*table)[4]) {
    if (!reduced_ || !EnterRow(y)) return;
    uint32_t* sum = sum_.data();
    const int* column = column_.data();
    if (channels_ == 4) {
        for (int x = 0; x < width_; ++x) {
            const unsigned char* c = table[index[x]];
            uint32_t* d = sum + size_t(column[x]) * 4;
            const uint32_t a = c[3];
            d[0] += c[0] * a, d[1] += c[1] * a, d[2] += c[2] * a, d[3] += a;
        }
        return;
    }
    // Runs of one index, as a flat picture has, add up a column at a time.
    for (int x = 0; x < width_;) {
        // A run also ends where the output column changes, since each column has its own sum.
        const unsigned char i = index[x];
        const unsigned char* c = table[i];
        const int ox = column[x];
        uint32_t n = 0;
        while (x < width_ && index[x] == i && column[x] == ox) ++x, ++n;
        uint32_t* d = sum + size_t(ox) * 3;
        d[0] += c[0] * n, d[1] += c[1] * n, d[2] += c[2] * n;
    }
}

void RowReducer::Flush() {
    // With no rows gathered there is nothing to write, so a repeated call cannot blank a finished
    // row.
    if (!reduced_ || row_ < 0 || rowsIn_ == 0) return;
    unsigned char* d = out_->Row(row_);
    const int ow = out_->width;
    for (int ox = 0; ox < ow; ++ox) {
        const uint32_t n = columnCount_[size_t(ox)] * rowsIn_;
        uint32_t* s = sum_.data() + size_t(ox) * size_t(channels_);
        if (channels_ == 4) {
            // Colour is divided by the summed alpha, not the pixel count. An opaque 200 beside a
            // clear pixel gives (51000 + 127) / 255 = 200 with alpha (255 + 1) / 2 = 128.
            const uint32_t a = s[3];
            for (int c = 0; c < 3; ++c) d[4 * ox + c] = a ? static_cast<unsigned char>((s[c] + a / 2) / a) : 0;
            d[4 * ox + 3] = n ? static_cast<unsigned char>((a + n / 2) / n) : 0;
        } else {
            for (int c = 0; c < channels_; ++c)
                d[ox * channels_ + c] = n ? static_cast<unsigned char>((s[c] + n / 2) / n) : 0;
        }
    }
    std::fill(sum_.begin(), sum_.end(), 0u);
    rowsIn_ = 0;
}

// Needed after the last Put: a row is otherwise flushed only when the next output row begins.
void RowReducer::Finish() {
    Flush();
    row_ = -1;
}

namespace {

// Reads up to four bytes unchecked, relying on DecodeImageData to refuse shorter input. An unknown
// signature returns false.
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

bool DecodeImageData(const unsigned char* data, size_t size, DecodedImage& out, bool* reduced) {
    out = DecodedImage{};
    if (reduced) *reduced = false;
    if (!data || size < 4) return false;
    bool ok = false;
    // The codecs allocate as they go; running out of memory on a large image
    // is a failed decode like any other.
    try {
        ok = DecodeBySignature(data, size, out);
    } catch (const std::exception&) {
        ok = false;
    }
    // A codec can fail after allocating, as DecodeBmp does on a bad palette index, so the partial
    // picture is dropped.
    if (!ok) out = DecodedImage{};
    if (ok && reduced) *reduced = out.reduced;
    return ok;
}

bool DecodeImageFile(const std::string& path, DecodedImage& out) {
    out = DecodedImage{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the test below refuses along with an empty file.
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
