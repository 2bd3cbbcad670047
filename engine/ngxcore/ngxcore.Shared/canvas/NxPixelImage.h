#pragma once
// An image kept ready for drawing: 32-bit pixels premultiplied by alpha
// (alpha in the top byte, then red, green, blue), rows packed width words
// apart in the order of a bottom-up BMP, the first row the bottom one. The
// canvas back end keeps what it makes of the pixels with the image, so a
// picture drawn again is neither converted nor copied.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace ngxcore {

class NxPixelImage {
public:
    // What a canvas back end makes of the pixels on the first draw.
    class Platform {
    public:
        virtual ~Platform() = default;
    };

    // Beyond this an image is taken for a damaged record rather than drawn.
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

    NxPixelImage() = default;
    NxPixelImage(const NxPixelImage&) = delete;
    NxPixelImage& operator=(const NxPixelImage&) = delete;

    // width x height transparent pixels; false, and empty, when the size
    // describes no real image or the memory is not there.
    bool Allocate(int width, int height) {
        if (!AllocateUnwritten(width, height)) return false;
        std::fill_n(pixels_.get(), size_t(width) * size_t(height), 0u);
        return true;
    }
    // As Allocate, the pixels left unwritten: for a caller that writes
    // every one of them, so a large image is not cleared only to be
    // overwritten.
    bool AllocateUnwritten(int width, int height) {
        Clear();
        if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) return false;
        pixels_.reset(new (std::nothrow) uint32_t[size_t(width) * size_t(height)]);
        if (!pixels_) return false;
        width_ = width;
        height_ = height;
        return true;
    }
    void Clear() {
        platform_.reset();
        pixels_.reset();
        width_ = height_ = 0;
    }

    bool IsValid() const { return width_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t* Pixels() { return pixels_.get(); }
    const uint32_t* Pixels() const { return pixels_.get(); }

    // Pixels written after a draw are only seen once the back end's copy is
    // dropped.
    void PixelsChanged() { platform_.reset(); }

    Platform* GetPlatform() const { return platform_.get(); }
    void SetPlatform(std::unique_ptr<Platform> platform) const { platform_ = std::move(platform); }

    // The premultiplied word of a pixel held as blue, green, red and a
    // straight alpha.
    static uint32_t Premultiplied(const unsigned char* bgra) {
        const uint32_t a = bgra[3];
        auto pm = [a](uint32_t c) { return a == 255 ? c : (c * a + 127) / 255; };
        return (a << 24) | (pm(bgra[2]) << 16) | (pm(bgra[1]) << 8) | pm(bgra[0]);
    }

private:
    std::unique_ptr<uint32_t[]> pixels_;
    int width_ = 0, height_ = 0;
    mutable std::unique_ptr<Platform> platform_;
};

}  // namespace ngxcore
