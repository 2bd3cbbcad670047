#include "common/BiColorRasterData.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "common/Util.h"
#include "common/colorconv/TvColorConv.h"

namespace {

using S = PrinterStatus;

const uint8_t acDitherTable[64] = {
    4,   36,  132, 164, 16,  48,  144, 176, 68,  100, 196, 228, 80,  112, 208, 240,
    160, 192, 20,  52,  148, 180, 32,  64,  224, 255, 84,  116, 212, 244, 96,  128,
    12,  44,  140, 172, 8,   40,  136, 168, 76,  108, 204, 236, 72,  104, 200, 232,
    152, 184, 28,  60,  156, 188, 24,  56,  216, 248, 92,  124, 220, 252, 88,  120,
};

constexpr unsigned char kTwoColorLine = 0x77;  // 'w'
constexpr unsigned char kBlankLine = 0x5A;

}  // namespace

BiColorRasterData::BiColorRasterData(RasterPrintOption& option_, PrinterSpec& spec_, Paper& paper_,
                                     PrinterStatus& status)
    : RasterData(option_, spec_, paper_, status) {}

bool BiColorRasterData::createPrnDate(BitmapData& bitmap, double scale, int& width, int& height,
                                      int pageCount, int) {
    Planes planes;
    if (!makeOneBitBitmapFromColor(bitmap, planes, scale, width, height)) return false;
    if (!preCreateRasterDataFromOneBitmap(width, height, pageCount)) return false;
    return convertBitmapToRasterPrnData(planes, width, height);
}

bool BiColorRasterData::makeOneBitBitmapFromColor(BitmapData& bitmap, Planes& planes, double scale,
                                                  int& width, int& height) {
    const BitmapRowsTogether together(bitmap);
    // Grey bytes that stand for an RGB picture go as that picture, for the
    // length of the call.
    std::vector<unsigned char> expanded;
    unsigned char* const grey = bitmap.pixels;
    const bool asColour = !bitmap.isColor && bitmap.isGreyOfColor && grey && bitmap.sourcePath.empty();
    if (asColour) {
        const size_t n = size_t(bitmap.width) * size_t(bitmap.height);
        expanded.resize(n * 3);
        for (size_t i = 0; i < n; ++i) expanded[3 * i] = expanded[3 * i + 1] = expanded[3 * i + 2] = grey[i];
        bitmap.pixels = expanded.data();
        bitmap.isColor = true;
    }
    const bool made = makeOneBitBitmapFromRGB(bitmap, planes, scale, width, height);
    if (asColour) {
        bitmap.pixels = grey;
        bitmap.isColor = false;
    }
    return made;
}

bool BiColorRasterData::makeOneBitBitmapFromRGB(BitmapData& bitmap, Planes& planes, double scale, int& width,
                                                int& height) {
    if (!bitmap.isColor) {
        // The two-colour path reads three bytes a pixel only.
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    Image image;
    int w0 = bitmap.width, h0 = bitmap.height;
    if (!adjustBitmapDirection(bitmap, image, w0, h0)) return false;
    Image scaled;
    if (!adjustBitmapSize(scaled, image, scale, width, height, w0, h0, bitmap)) return false;
    // Fit to paper on the RGB image: its lines are never stretched for the
    // resolution modes, so the medium's margins are cropped unscaled.
    if (option.scalemode == 4 && !cropToPaper(scaled, width, height, 3, 1.0)) return false;
    if (width <= 0 || height <= 0 || scaled.size() < size_t(width) * size_t(height) * 3) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }

    Image classMap(size_t(width) * size_t(height), 0);
    const int threshold = 255 - (option.half_threshold & 0xFF);
    int rowCounter = 0;
    std::vector<int> errors;
    TvErrorContext red, black;
    if (option.halftone == 3) {
        errors.assign(size_t(width) * 6, 0);
        int* e = errors.data();
        red = {e, e + width, e + 2 * width};
        black = {e + 3 * width, e + 4 * width, e + 5 * width};
    }
    const unsigned w = unsigned(width);
    for (int y = 0; y < height && option.halftone >= 1 && option.halftone <= 3; ++y) {
        const uint8_t* row = scaled.data() + size_t(y) * w * 3;
        uint8_t* classRow = classMap.data() + size_t(y) * w;
        int rc = 0;
        if (option.halftone == 1)
            rc = MakeBicolorTernaryThreshold(row, w, 3 * w, 1, threshold, classRow);
        else if (option.halftone == 2)
            rc = MakeBicolorTernaryDither(row, w, 3 * w, 1, 8, 8, acDitherTable, &rowCounter, classRow);
        else
            rc = MakeBicolorTernaryErrorDiffusion(row, w, 3 * w, 1, threshold, &red, &black, classRow);
        if (rc != 0) return false;
    }
    scaled = {};

    if (option.trim_tape_after_data) {
        height = std::min(std::max(cutZeroLine(classMap, width, height), spec.minPrintableAreaLength_dot()),
                          height);
        classMap.resize(size_t(width) * size_t(height));
    }
    if (isRotate180()) rotate180(classMap, width, height);
    planes.assign(2, Bytes());
    if (getOneBitBitmap(width, height, classMap, planes[0], COLORCONV_BLACK) <= 0) return false;
    return getOneBitBitmap(width, height, classMap, planes[1], COLORCONV_RED) > 0;
}

bool BiColorRasterData::adjustBitmapDirection(BitmapData& bitmap, Image& image, int& width, int& height) {
    width = bitmap.width;
    height = bitmap.height;
    const size_t size = size_t(width) * size_t(height) * 3;
    Image source;
    if (bitmap.sourcePath.empty()) {
        if (bitmap.pixels == nullptr) {
            S::error_code_ = ERROR_INVALID_PARAMETER;
            return false;
        }
        source.assign(bitmap.pixels, bitmap.pixels + size);
    } else {
        std::ifstream file(bitmap.sourcePath, std::ios::binary);
        if (!file) {
            S::error_code_ = ERROR_PROCESSING;
            return false;
        }
        source.assign(size, 255);
        file.read(reinterpret_cast<char*>(source.data()), std::streamsize(size));
    }
    adjustDirection(source, image, width, height,
                    option.orientation == 2 ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT);
    return true;
}

void BiColorRasterData::adjustDirection(const Image& source, Image& image, int& width, int& height,
                                        Orientation orientation) {
    if (orientation == ORIENTATION_LANDSCAPE) {
        rotate(image, source, width, height);
        std::swap(width, height);
    } else {
        image = source;
    }
}

void BiColorRasterData::rotate(Image& out, const Image& in, int w, int h) {
    out.resize(size_t(w) * size_t(h) * 3);
    for (int i = 0; i < w; ++i)
        for (int k = 0; k < h; ++k)
            std::memcpy(&out[(size_t(i) * h + k) * 3], &in[(size_t(h - 1 - k) * w + i) * 3], 3);
}

bool BiColorRasterData::adjustBitmapSize(Image& out, Image& in, double scale, int& width, int& height,
                                         int sourceWidth, int sourceHeight, const BitmapData& bitmap) {
    if (option.orientation == 2) std::swap(width, height);
    if (bitmap.applyScale && scale != 1.0) {
        const bool ok = resize(in, out, sourceWidth, sourceHeight, width, scale, scale, height);
        in.clear();
        return ok;
    }
    out = std::move(in);
    width = sourceWidth;
    height = sourceHeight;
    return true;
}

bool BiColorRasterData::resize(const Image& in, Image& out, int inWidth, int inHeight, int outWidth,
                               double xScale, double yScale, int outHeight) {
    if (inWidth <= 0 || inHeight <= 0 || outWidth <= 0 || outHeight <= 0 ||
        in.size() < size_t(inWidth) * size_t(inHeight) * 3)
        return false;
    std::vector<int> cols, rows;
    calcOriginalPos(inWidth, outWidth, xScale, cols);
    calcOriginalPos(inHeight, outHeight, yScale, rows);
    out.resize(size_t(outWidth) * size_t(outHeight) * 3);
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x)
            std::memcpy(&out[(size_t(y) * outWidth + x) * 3],
                        &in[(size_t(rows[size_t(y)]) * inWidth + size_t(cols[size_t(x)])) * 3], 3);
    return true;
}

int BiColorRasterData::cutZeroLine(const Image& classMap, int width, int height) {
    for (int y = height - 1; y >= 0; --y) {
        const unsigned char* row = classMap.data() + size_t(y) * width;
        if (std::any_of(row, row + width, [](unsigned char v) { return v != 0; })) return y + 1;
    }
    return 1;
}

unsigned char BiColorRasterData::getOneByte(const unsigned char* pixels, int count, COLORCONV color) {
    unsigned b = 0;
    for (int k = 0; k < count && k < 8; ++k)
        if (pixels[k] == color) b |= 0x80u >> k;
    return static_cast<unsigned char>(b);
}

int BiColorRasterData::getOneBitBitmap(int width, int height, const Image& classMap, Bytes& plane,
                                       COLORCONV color) {
    if (width <= 0 || height <= 0 || classMap.size() < size_t(width) * size_t(height)) return 0;
    const int rowBytes = (width + 7) / 8;
    plane.assign(size_t(rowBytes) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = classMap.data() + size_t(y) * width;
        for (int g = 0; g < rowBytes; ++g)
            plane[size_t(y) * rowBytes + g] = getOneByte(row + 8 * g, std::min(8, width - 8 * g), color);
    }
    return rowBytes * height;
}

bool BiColorRasterData::convertBitmapToRasterPrnData(const Planes& planes, int width, int height) {
    if (planes.size() < 2 || planes[0].empty() || planes[1].empty()) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    const int L = lineBytes();
    // The two-colour line's length is one byte: a line that cannot be described
    // is refused rather than sent with a wrapped length.
    if (L <= 0 || L + (L + 127) / 128 > 255) {
        S::error_code_ = ERROR_INVALID_PARAMETER;
        return false;
    }
    rasterBufferSize = 0;
    rasterBuffer.clear();
    if (spec.compressType == 0 || (spec.compressType == 1 && option.raw_mode))
        return createRawData(planes, width, height, L);
    return createTiffData(planes, width, height, L);
}

void BiColorRasterData::blankLines(int height, int& leading, int& trailing) {
    trailing = paper.printableLength_dot - topMargin - height;
    leading = topMargin;
    if (isRotate180()) {
        std::swap(leading, trailing);
        topMargin = leading;
    }
}

int BiColorRasterData::setZeroData(Bytes& out, int L, int lines) const {
    for (int i = 0; i < lines; ++i) {
        for (unsigned char plane : {0x01, 0x02}) {
            out.insert(out.end(), {kTwoColorLine, plane, static_cast<unsigned char>(L)});
            out.insert(out.end(), size_t(L), 0x00);
        }
    }
    return std::max(lines, 0) * 2 * (L + 3);
}

namespace {

template <typename WriteLine>
void eachMirroredLine(const BiColorRasterData::Planes& planes, int width, int height, int leftMargin, int L,
                      WriteLine write) {
    const int n = (width + 7) / 8;
    std::vector<unsigned char> placed(static_cast<size_t>(L)), line(static_cast<size_t>(L));
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < 2; ++j) {
            std::fill(placed.begin(), placed.end(), 0);
            Util::setLeftMargin(planes[size_t(j)].data() + size_t(i) * n, placed.data(), n, leftMargin, 0, L);
            for (int k = 0; k < L; ++k) line[size_t(L - 1 - k)] = RasterData::reverseByte(placed[size_t(k)]);
            write(static_cast<unsigned char>(j + 1), line);
        }
    }
}

}  // namespace

bool BiColorRasterData::createRawData(const Planes& planes, int width, int height, int L) {
    int leading, trailing;
    blankLines(height, leading, trailing);
    Bytes out;
    out.reserve(size_t(std::max(leading, 0) + height + std::max(trailing, 0)) * 2 * size_t(L + 3) + 1);
    if (leading > 0) setZeroData(out, L, leading);
    eachMirroredLine(planes, width, height, leftMargin, L, [&](unsigned char plane, const Bytes& line) {
        out.insert(out.end(), {kTwoColorLine, plane, static_cast<unsigned char>(L)});
        out.insert(out.end(), line.begin(), line.end());
    });
    if (trailing > 0) setZeroData(out, L, trailing);
    out.push_back(0x1A);
    setBuffer(std::move(out));
    return true;
}

bool BiColorRasterData::createTiffData(const Planes& planes, int width, int height, int L) {
    int leading, trailing;
    blankLines(height, leading, trailing);
    Bytes out;
    out.reserve(size_t(std::max(leading, 0) + std::max(trailing, 0)) + size_t(height) * 2 * size_t(L + 5) +
                1);
    if (leading > 0) out.insert(out.end(), size_t(leading), kBlankLine);
    Bytes work(size_t(2 * L + 2));
    eachMirroredLine(planes, width, height, leftMargin, L, [&](unsigned char plane, const Bytes& line) {
        int c = compressData(line.data(), L, work.data());
        if (c <= 0 || c > L) c = literalRuns(line.data(), L, work.data());
        out.insert(out.end(), {kTwoColorLine, plane, static_cast<unsigned char>(c)});
        out.insert(out.end(), work.begin(), work.begin() + c);
    });
    if (trailing > 0) out.insert(out.end(), size_t(trailing), kBlankLine);
    out.push_back(0x1A);
    setBuffer(std::move(out));
    return true;
}
