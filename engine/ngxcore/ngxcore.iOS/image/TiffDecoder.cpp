#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "image/ImageCodecs.h"

namespace ngxcore {

namespace {

// A read-only view of the file's bytes, for libtiff's client procedures.
struct TiffSource {
    const unsigned char* data;
    toff_t size;
    toff_t pos;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<TiffSource*>(h);
    if (n < 0) return -1;
    const toff_t left = s->pos < s->size ? s->size - s->pos : 0;
    const toff_t take = toff_t(n) < left ? toff_t(n) : left;
    if (take) std::memcpy(buf, s->data + s->pos, size_t(take));
    s->pos += take;
    return tmsize_t(take);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<TiffSource*>(h);
    toff_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : 0;
    // Offsets come from the file; one that wraps is refused rather than
    // followed.
    if (whence != SEEK_SET && off > ~toff_t(0) - base) return toff_t(-1);
    s->pos = whence == SEEK_SET ? off : base + off;
    return s->pos;
}

int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t h) {
    return static_cast<TiffSource*>(h)->size;
}
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

// Messages stay out of the program's error stream; an error marks the file
// as failed even where libtiff would carry on with what it has.
int OnTiffError(TIFF*, void* user, const char*, const char*, va_list) {
    *static_cast<bool*>(user) = true;
    return 1;
}

int OnTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffClose {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

struct OptionsFree {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

bool ReadBilevel(TIFF* tif, int width, int height, uint16_t photometric, DecodedImage& out) {
    const tmsize_t scanline = TIFFScanlineSize(tif);
    if (scanline < (width + 7) / 8) return false;
    RowReducer reducer;
    if (!reducer.Begin(width, height, DecodedFormat::Gray1, out)) return false;
    out.minIsWhite = photometric == PHOTOMETRIC_MINISWHITE;
    std::vector<unsigned char> line(static_cast<size_t>(scanline));
    const size_t copy = (size_t(width) + 7) / 8;
    for (int y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), uint32_t(y), 0) < 0) return false;
        if (unsigned char* d = reducer.Direct(y))
            std::memcpy(d, line.data(), copy);
        else
            reducer.Put(y, line.data());
    }
    reducer.Finish();
    return true;
}

// One pixel of libtiff's packed raster as straight colour.
void TiffPixel(uint32_t p, bool alpha, unsigned char* d) {
    unsigned r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
    if (alpha) {
        // libtiff hands back premultiplied colour.
        const unsigned a = TIFFGetA(p);
        if (a > 0 && a < 255) {
            r = r * 255 / a > 255 ? 255 : r * 255 / a;
            g = g * 255 / a > 255 ? 255 : g * 255 / a;
            b = b * 255 / a > 255 ? 255 : b * 255 / a;
        }
        d[3] = static_cast<unsigned char>(a);
    }
    d[0] = static_cast<unsigned char>(r);
    d[1] = static_cast<unsigned char>(g);
    d[2] = static_cast<unsigned char>(b);
}

// A picture larger than a label can use, read a band of rows at a time and
// scaled down as it comes, so that neither it nor libtiff's raster of it
// exists whole.
bool ReadRgbaReduced(TIFF* tif, int width, int height, bool alpha, DecodedImage& out) {
    RowReducer reducer;
    if (!reducer.Begin(width, height, alpha ? DecodedFormat::Rgba32 : DecodedFormat::Rgb24, out)) return false;
    TIFFRGBAImage img;
    char message[1024];
    if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return false;
    struct End {
        TIFFRGBAImage* img;
        ~End() { TIFFRGBAImageEnd(img); }
    } end{&img};
    img.req_orientation = ORIENTATION_TOPLEFT;
    // libtiff turns a band of a picture stored bottom row first over within
    // the band only: the band's rows belong at the other end of the picture.
    // They go to the reducer last raster row first, so that the picture's
    // rows come to it bottom first, each once, across bands too.
    const bool bottomUp = img.orientation == ORIENTATION_BOTRIGHT || img.orientation == ORIENTATION_BOTLEFT;
    const int band = std::max(1, std::min(height, int((8 << 20) / (size_t(width) * 4))));
    std::vector<uint32_t> raster;
    std::vector<unsigned char> line;
    try {
        raster.resize(size_t(width) * size_t(band));
        line.resize(size_t(width) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int px = alpha ? 4 : 3;
    for (int top = 0; top < height; top += band) {
        const int rows = std::min(band, height - top);
        img.row_offset = top;
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, raster.data(), uint32_t(width), uint32_t(rows))) return false;
        for (int i = 0; i < rows; ++i) {
            const int r = bottomUp ? rows - 1 - i : i;
            const uint32_t* s = raster.data() + size_t(r) * size_t(width);
            for (int x = 0; x < width; ++x) TiffPixel(s[x], alpha, line.data() + size_t(x) * px);
            reducer.Put(bottomUp ? height - top - rows + r : top + r, line.data());
        }
    }
    reducer.Finish();
    return true;
}

bool ReadRgba(TIFF* tif, int width, int height, bool alpha, uint16_t orientation, DecodedImage& out) {
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message)) return false;
    // libtiff stands the four flipped orientations upright but gives the four
    // transposed ones only their flip: their stored rows are the picture's
    // columns, turned here. Such a picture too large to hold whole is
    // refused rather than drawn mirrored.
    const bool transposed = orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
    int boundW = 0, boundH = 0;
    BoundedImageSize(width, height, kLabelPrintBound, boundW, boundH);
    if (boundW != width || boundH != height)
        return !transposed && ReadRgbaReduced(tif, width, height, alpha, out);
    if (!out.Allocate(transposed ? height : width, transposed ? width : height,
                      alpha ? DecodedFormat::Rgba32 : DecodedFormat::Rgb24))
        return false;
    std::vector<uint32_t> raster;
    try {
        raster.resize(size_t(width) * size_t(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(width), uint32_t(height), raster.data(), ORIENTATION_TOPLEFT,
                                   1))
        return false;
    const int px = alpha ? 4 : 3;
    if (transposed) {
        // Visual pixel (x, y) is stored at row x and column y, each counted
        // from the far end for the two orientations libtiff flipped once.
        const bool reversed = orientation == ORIENTATION_RIGHTTOP || orientation == ORIENTATION_LEFTBOT;
        for (int y = 0; y < width; ++y) {
            unsigned char* d = out.Row(y);
            for (int x = 0; x < height; ++x) {
                const int row = reversed ? height - 1 - x : x, col = reversed ? width - 1 - y : y;
                TiffPixel(raster[size_t(row) * size_t(width) + size_t(col)], alpha, d + size_t(x) * px);
            }
        }
        return true;
    }
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = raster.data() + size_t(y) * size_t(width);
        unsigned char* d = out.Row(y);
        for (int x = 0; x < width; ++x) TiffPixel(s[x], alpha, d + size_t(x) * px);
    }
    return true;
}

// Every strip or tile must lie wholly inside the file, and together they
// must be able to hold what the header declares: a compressor packs no more
// than 4096 bytes into one (a fax coder, made for mostly white pages, far
// more). Checked before anything is allocated for the picture.
bool StripsPlausible(TIFF* tif, toff_t fileSize, uint64_t rawBytes) {
    const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (count == 0) return false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &error);
        if (error) return false;
        const uint64_t bytes = TIFFGetStrileByteCountWithErr(tif, i, &error);
        if (error || bytes == 0 || offset > fileSize || bytes > fileSize - offset) return false;
        total += bytes;
    }
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const bool fax = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
                     compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
    const uint64_t ratio = compression == COMPRESSION_NONE ? 1 : fax ? 65536 : 4096;
    return rawBytes <= total * ratio + 65536;
}

}  // namespace

bool DecodeTiff(const unsigned char* data, size_t size, DecodedImage& out) {
    TiffSource source{data, toff_t(size), 0};
    bool failed = false;
    std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options) return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnTiffError, &failed);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnTiffWarning, nullptr);
    // No buffer of libtiff's own needs more than the largest decoded picture.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(kMaxImagePixels * 4 + (1 << 20)));
    std::unique_ptr<TIFF, TiffClose> tif(TIFFClientOpenExt("memory", "rm", &source, ReadProc, WriteProc,
                                                           SeekProc, CloseProc, SizeProc, MapProc, UnmapProc,
                                                           options.get()));
    if (!tif || failed) return false;

    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
        return false;
    if (!ImageSizeAllowed(width, height)) return false;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    const uint64_t rawBytes = (uint64_t(width) * bits * samples + 7) / 8 * height;
    if (!StripsPlausible(tif.get(), source.size, rawBytes)) return false;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);

    // Bilevel rows are read as stored: a page with an orientation of its own
    // goes through libtiff's raster, which turns it.
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    bool ok;
    if (bits == 1 && samples == 1 && !TIFFIsTiled(tif.get()) && orientation == ORIENTATION_TOPLEFT &&
        (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK))
        ok = ReadBilevel(tif.get(), int(width), int(height), photometric, out);
    else
        ok = ReadRgba(tif.get(), int(width), int(height), extraCount > 0, orientation, out);
    return ok && !failed;
}

}  // namespace ngxcore
