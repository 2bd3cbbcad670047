#pragma once
// The SDK's own image file reader: PNG, JPEG, TIFF and GIF (the first image of
// a file with several), composited over white into 24-bit RGB rows. The SDK
// shares no decoder with the engine.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zd {

struct DecodedRGB {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3, top row first
};

// Rows of one grey byte (0 black .. 255 white) or three RGB bytes a pixel.
struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 3;         // 1 or 3
    std::vector<std::uint8_t> pixels;  // width * height * channels, top row first
    // Where the first row starts and how far apart rows are: 0 and
    // width * channels unless the rows were left where they were inflated.
    std::size_t firstByte = 0;
    std::size_t rowBytes = 0;
};

// Nothing for a file that is missing, not an image of these formats, damaged,
// or larger than kMaxImagePixels.
std::optional<DecodedRGB> decodeImageFileToRGB(const std::string& path);
// The same, keeping one byte a pixel for a plain 8-bit grey PNG (what a print
// image provider writes for a label without colour): its RGB expansion is
// those bytes three times over.
std::optional<DecodedImage> decodeImageFile(const std::string& path);
// The same for a page to print: the rows of a plain grey PNG stay where they
// were inflated, each behind the byte that held its filter (firstByte 1,
// rowBytes width + 1), and are not moved together.
std::optional<DecodedImage> decodePageImageFile(const std::string& path);

inline constexpr std::uint64_t kMaxImagePixels = 1ull << 28;

// While one is open on a thread, the pixels of a page printed there may be
// handed back, and the next picture decoded on that thread is read into them:
// a run of labels fills memory it already holds instead of a fresh page
// cleared for every label. One buffer is kept, and it goes with the scope.
class PixelBufferReuse {
public:
    PixelBufferReuse();
    ~PixelBufferReuse();
    PixelBufferReuse(const PixelBufferReuse&) = delete;
    PixelBufferReuse& operator=(const PixelBufferReuse&) = delete;

    // Kept when a scope is open on this thread and the buffer is larger than
    // the one kept (up to a poster's size); otherwise let go.
    static void giveBack(std::vector<std::uint8_t>&& pixels);
    // The kept buffer, of any size and contents, or an empty one.
    static std::vector<std::uint8_t> take();

private:
    std::vector<std::uint8_t> kept_;
    std::vector<std::uint8_t>* previous_;
};

}  // namespace zd
