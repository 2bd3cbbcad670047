// The libtiff, libjpeg and giflib functions the picture decoder calls, each
// reaching its library opened on the first call (QSMOnDemandLibrary).
// Without a library a picture of its format does not decode, as a file the
// library cannot read does not.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Only the libraries' own declarations are hidden: their definitions here
// serve this library alone.
#pragma GCC visibility push(hidden)
#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>
#pragma GCC visibility pop

#include "Utility/QSMOnDemandLibrary.h"

#define TIFF(name) QSM_ON_DEMAND_FUNCTION(tiff, name)
#define JPEG(name) QSM_ON_DEMAND_FUNCTION(jpeg, name)
#define GIF(name) QSM_ON_DEMAND_FUNCTION(gif, name)

namespace {

// libjpeg reports every failure through the caller's error_exit, which does
// not return; without the library each step fails that way.
[[noreturn]] void failWithoutJpeg(j_decompress_ptr cinfo) {
    cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    std::abort();
}

}  // namespace

extern "C" {

TIFF* TIFFOpen(const char* path, const char* mode) {
    auto* f = TIFF(TIFFOpen);
    return f ? f(path, mode) : nullptr;
}

void TIFFClose(TIFF* tif) {
    if (auto* f = TIFF(TIFFClose)) f(tif);
}

int TIFFGetField(TIFF* tif, uint32_t tag, ...) {
    auto* f = TIFF(TIFFVGetField);
    if (!f) return 0;
    va_list values;
    va_start(values, tag);
    const int found = f(tif, tag, values);
    va_end(values);
    return found;
}

int TIFFReadRGBAImageOriented(TIFF* tif, uint32_t width, uint32_t height, uint32_t* raster, int orientation,
                              int stopOnError) {
    auto* f = TIFF(TIFFReadRGBAImageOriented);
    return f ? f(tif, width, height, raster, orientation, stopOnError) : 0;
}

TIFFErrorHandler TIFFSetErrorHandler(TIFFErrorHandler handler) {
    auto* f = TIFF(TIFFSetErrorHandler);
    return f ? f(handler) : nullptr;
}

TIFFErrorHandler TIFFSetWarningHandler(TIFFErrorHandler handler) {
    auto* f = TIFF(TIFFSetWarningHandler);
    return f ? f(handler) : nullptr;
}

struct jpeg_error_mgr* jpeg_std_error(struct jpeg_error_mgr* err) {
    if (auto* f = JPEG(jpeg_std_error)) return f(err);
    // The caller installs its own error_exit next; the first step then fails.
    std::memset(err, 0, sizeof *err);
    return err;
}

void jpeg_CreateDecompress(j_decompress_ptr cinfo, int version, size_t size) {
    auto* f = JPEG(jpeg_CreateDecompress);
    if (!f) failWithoutJpeg(cinfo);
    f(cinfo, version, size);
}

void jpeg_stdio_src(j_decompress_ptr cinfo, FILE* file) {
    auto* f = JPEG(jpeg_stdio_src);
    if (!f) failWithoutJpeg(cinfo);
    f(cinfo, file);
}

int jpeg_read_header(j_decompress_ptr cinfo, boolean requireImage) {
    auto* f = JPEG(jpeg_read_header);
    if (!f) failWithoutJpeg(cinfo);
    return f(cinfo, requireImage);
}

boolean jpeg_start_decompress(j_decompress_ptr cinfo) {
    auto* f = JPEG(jpeg_start_decompress);
    if (!f) failWithoutJpeg(cinfo);
    return f(cinfo);
}

JDIMENSION jpeg_read_scanlines(j_decompress_ptr cinfo, JSAMPARRAY rows, JDIMENSION count) {
    auto* f = JPEG(jpeg_read_scanlines);
    if (!f) failWithoutJpeg(cinfo);
    return f(cinfo, rows, count);
}

boolean jpeg_finish_decompress(j_decompress_ptr cinfo) {
    auto* f = JPEG(jpeg_finish_decompress);
    if (!f) failWithoutJpeg(cinfo);
    return f(cinfo);
}

// Called on the way out of a failure too, so it never fails itself.
void jpeg_destroy_decompress(j_decompress_ptr cinfo) {
    if (auto* f = JPEG(jpeg_destroy_decompress)) f(cinfo);
}

GifFileType* DGifOpenFileName(const char* path, int* error) {
    if (auto* f = GIF(DGifOpenFileName)) return f(path, error);
    if (error) *error = D_GIF_ERR_OPEN_FAILED;
    return nullptr;
}

int DGifSlurp(GifFileType* file) {
    auto* f = GIF(DGifSlurp);
    return f ? f(file) : GIF_ERROR;
}

int DGifSavedExtensionToGCB(GifFileType* file, int image, GraphicsControlBlock* gcb) {
    auto* f = GIF(DGifSavedExtensionToGCB);
    return f ? f(file, image, gcb) : GIF_ERROR;
}

int DGifCloseFile(GifFileType* file, int* error) {
    auto* f = GIF(DGifCloseFile);
    return f ? f(file, error) : GIF_ERROR;
}

}  // extern "C"
