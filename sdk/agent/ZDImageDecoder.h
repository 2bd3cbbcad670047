#pragma once
// The SDK's own image file reader: PNG, JPEG, TIFF and GIF (the first image of
// a file with several), composited over white into 24-bit RGB rows. The SDK
// shares no decoder with the engine.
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
};

// Nothing for a file that is missing, not an image of these formats, damaged,
// or larger than kMaxImagePixels.
std::optional<DecodedRGB> decodeImageFileToRGB(const std::string& path);
// The same, keeping one byte a pixel for a plain 8-bit grey PNG (what a print
// image provider writes for a label without colour): its RGB expansion is
// those bytes three times over.
std::optional<DecodedImage> decodeImageFile(const std::string& path);

inline constexpr std::uint64_t kMaxImagePixels = 1ull << 28;

}  // namespace zd
