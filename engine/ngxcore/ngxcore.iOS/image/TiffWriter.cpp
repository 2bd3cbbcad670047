/*
 * Saves a decoded image through libtiff into a temporary file and moves it over the target only
 * once every step has succeeded. WriteTiffFile picks the tag values for the pixel format and
 * checks the pixel buffer against the declared size before it creates a file; WriteTo then sends
 * tags and rows to libtiff. Errors raised inside libtiff reach the result through a flag that the
 * error handler sets.
 */
#include "image/TiffWriter.h"

#include <tiffio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ngxcore {

namespace {

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

// libtiff writes its complaints to stderr by default; the caller learns of a
// failure from the answer alone.
int QuietError(TIFF*, void* user, const char*, const char*, va_list) {
    *static_cast<bool*>(user) = true;
    return 1;
}

struct Layout {
    uint16_t samples, bits, photometric;
    bool alpha;
};

// False for a format outside the four cases, which ends the write before a file exists.
bool LayoutOf(const DecodedImage& image, Layout& out) {
    switch (image.format) {
        case DecodedFormat::Gray1:
            out = {1, 1, uint16_t(image.minIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK), false};
            return true;
        case DecodedFormat::Gray8:
            out = {1, 8, uint16_t(image.minIsWhite ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK), false};
            return true;
        case DecodedFormat::Rgb24:
            out = {3, 8, PHOTOMETRIC_RGB, false};
            return true;
        case DecodedFormat::Rgba32:
            out = {4, 8, PHOTOMETRIC_RGB, true};
            return true;
    }
    return false;
}

bool WriteTo(int fd, const std::string& name, const DecodedImage& image, const Layout& layout) {
    bool failed = false;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, QuietError, &failed);
    TIFFOpenOptionsSetWarningHandlerExtR(
        options, [](TIFF*, void*, const char*, const char*, va_list) { return 1; }, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFFdOpenExt(fd, name.c_str(), "w", options));
    // The open handle keeps its own copy of the handlers, so the options can go at once.
    TIFFOpenOptionsFree(options);
    if (!tif) return false;
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The default strip size is worked out from the width, samples and bits, so those tags must be
    // set first.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    if (layout.alpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    // Bytes used per row, without stride padding: 10 pixels take (10 * 1 * 1 + 7) / 8 = 2 bytes as
    // Gray1 and 30 as Rgb24.
    const size_t rowBytes = (size_t(image.width) * layout.samples * layout.bits + 7) / 8;
    std::vector<unsigned char> row(rowBytes);
    for (int y = 0; y < image.height && !failed; ++y) {
        // TIFFWriteScanline takes a writable buffer, so it gets a copy and the image stays
        // unchanged.
        std::copy(image.Row(y), image.Row(y) + rowBytes, row.begin());
        if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) failed = true;
    }
    // TIFFClose returns nothing; flushing here lets a late write failure still be reported.
    if (!failed && !TIFFFlush(t)) failed = true;
    return !failed;
}

}  // namespace

bool WriteTiffFile(const std::string& path, const DecodedImage& image) {
    Layout layout{};
    if (path.empty() || image.width <= 0 || image.height <= 0 || !LayoutOf(image, layout)) return false;
    const size_t rowBytes = (size_t(image.width) * layout.samples * layout.bits + 7) / 8;
    if (image.stride < rowBytes || image.pixels.size() < image.stride * size_t(image.height)) return false;

    // The same directory keeps the rename within one filesystem. mkstemp replaces the X's in
    // place, so the name is read back below.
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    temp = name.data();
    // TIFFClose closes the descriptor; a second one tells a failed close.
    const int keep = dup(fd);
    if (keep >= 0) fchmod(keep, 0644);
    bool ok = keep >= 0 && WriteTo(fd, temp, image, layout);
    if (keep >= 0) {
        // keep shares the open file with fd, so it can sync after WriteTo has closed fd, and
        // before the rename exposes the file.
        if (ok && fsync(keep) != 0) ok = false;
        if (close(keep) != 0) ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace ngxcore
