#pragma once
// A drawing surface of its own for previews and thumbnails: an RGBA bitmap
// with a context a canvas attaches to, handed out as pixels in the end, so
// the callers above the platform back end never include the drawing library.
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;

namespace ngxcore {

class OffscreenBitmap {
public:
    OffscreenBitmap();
    ~OffscreenBitmap();
    OffscreenBitmap(const OffscreenBitmap&) = delete;
    OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

    // A transparent bitmap of width x height pixels; false for a size of 0 or
    // less, one whose rows would overflow, or when the surface cannot be made.
    bool Create(int64_t width, int64_t height);
    bool IsValid() const;
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The context a canvas attaches to; none before a successful Create.
    cairo_t* Context() const;
    void SaveState();
    void RestoreState();
    // Paints the whole bitmap with the colour at full opacity; components
    // are clamped to 0 to 1.
    void Fill(double red, double green, double blue);
    // Keeps later drawing inside the rectangle of pixels, until the state
    // saved before is restored.
    void Clip(double x, double y, double width, double height);
    // Whole pixels only: a canvas attached afterwards never smooths edges
    // into the pixels around a shape.
    void SetAntialias(bool on);

    // The pixels as premultiplied ARGB32, one native-endian word a pixel,
    // width * 4 bytes a row, top row first. False when there is no bitmap.
    bool Pixels(int& width, int& height, std::vector<uint8_t>& rows) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
};

}  // namespace ngxcore
