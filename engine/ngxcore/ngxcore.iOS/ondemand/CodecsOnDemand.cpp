// The libtiff, libjpeg and giflib functions the image decoders and the TIFF
// writer call, each reaching its library opened on the first call. Without
// a library its format does not decode (or write): each entry point fails as
// its library fails on a file it cannot read.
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

#include "ondemand/OnDemandLibrary.h"

#define TIFF_ENTRY(name, parameters, arguments, failed) NGX_ON_DEMAND_ENTRY(tiff, name, parameters, arguments, failed)
// A tag function passes its values on to the library's va_list form.
#define TIFF_TAG_ENTRY(name, listForm)                                 \
    int name(TIFF* tif, uint32_t tag, ...) {                           \
        auto* const function = NGX_ON_DEMAND_FUNCTION(tiff, listForm); \
        if (!function) return 0;                                       \
        va_list values;                                                \
        va_start(values, tag);                                         \
        const int answer = function(tif, tag, values);                 \
        va_end(values);                                                \
        return answer;                                                 \
    }
#define GIF_ENTRY(name, parameters, arguments) \
    NGX_ON_DEMAND_ENTRY(gif, name, parameters, arguments, GIF_ERROR)

namespace {

// libjpeg reports every failure through the caller's error_exit, which does
// not return; without the library each step fails that way.
[[noreturn]] void FailWithoutJpeg(j_decompress_ptr cinfo) {
    cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
    std::abort();
}

}  // namespace

#define JPEG_STEP(name, parameters, arguments, cinfo)              \
    ::ngxcore::OnDemandResult<decltype(name)>::type name parameters { \
        auto* const function = NGX_ON_DEMAND_FUNCTION(jpeg, name);   \
        if (!function) FailWithoutJpeg(cinfo);                      \
        return function arguments;                                  \
    }

extern "C" {

TIFF_ENTRY(TIFFOpenOptionsAlloc, (), (), nullptr)
TIFF_ENTRY(TIFFOpenOptionsFree, (TIFFOpenOptions * options), (options), )
TIFF_ENTRY(TIFFOpenOptionsSetMaxSingleMemAlloc, (TIFFOpenOptions * options, tmsize_t most), (options, most), )
TIFF_ENTRY(TIFFOpenOptionsSetErrorHandlerExtR, (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* data),
           (options, handler, data), )
TIFF_ENTRY(TIFFOpenOptionsSetWarningHandlerExtR,
           (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* data), (options, handler, data), )
TIFF_ENTRY(TIFFClientOpenExt,
           (const char* name, const char* mode, thandle_t handle, TIFFReadWriteProc read, TIFFReadWriteProc write,
            TIFFSeekProc seek, TIFFCloseProc close, TIFFSizeProc size, TIFFMapFileProc map, TIFFUnmapFileProc unmap,
            TIFFOpenOptions* options),
           (name, mode, handle, read, write, seek, close, size, map, unmap, options), nullptr)
TIFF_ENTRY(TIFFFdOpenExt, (int fd, const char* name, const char* mode, TIFFOpenOptions* options),
           (fd, name, mode, options), nullptr)
TIFF_ENTRY(TIFFClose, (TIFF * tif), (tif), )
TIFF_ENTRY(TIFFFlush, (TIFF * tif), (tif), 0)
TIFF_ENTRY(TIFFIsTiled, (TIFF * tif), (tif), 0)
TIFF_ENTRY(TIFFNumberOfStrips, (TIFF * tif), (tif), 0)
TIFF_ENTRY(TIFFNumberOfTiles, (TIFF * tif), (tif), 0)
TIFF_ENTRY(TIFFGetStrileOffsetWithErr, (TIFF * tif, uint32_t strile, int* failed), (tif, strile, failed), 0)
TIFF_ENTRY(TIFFGetStrileByteCountWithErr, (TIFF * tif, uint32_t strile, int* failed), (tif, strile, failed), 0)
TIFF_ENTRY(TIFFDefaultStripSize, (TIFF * tif, uint32_t request), (tif, request), 0)
TIFF_ENTRY(TIFFScanlineSize, (TIFF * tif), (tif), 0)
TIFF_ENTRY(TIFFReadScanline, (TIFF * tif, void* buffer, uint32_t row, uint16_t sample), (tif, buffer, row, sample), -1)
TIFF_ENTRY(TIFFWriteScanline, (TIFF * tif, void* buffer, uint32_t row, uint16_t sample), (tif, buffer, row, sample),
           -1)
TIFF_ENTRY(TIFFReadRGBAImageOriented,
           (TIFF * tif, uint32_t width, uint32_t height, uint32_t* raster, int orientation, int stopOnError),
           (tif, width, height, raster, orientation, stopOnError), 0)
TIFF_ENTRY(TIFFRGBAImageOK, (TIFF * tif, char message[1024]), (tif, message), 0)
TIFF_ENTRY(TIFFRGBAImageBegin, (TIFFRGBAImage * image, TIFF* tif, int stop, char message[1024]),
           (image, tif, stop, message), 0)
TIFF_ENTRY(TIFFRGBAImageGet, (TIFFRGBAImage * image, uint32_t* raster, uint32_t width, uint32_t height),
           (image, raster, width, height), 0)
TIFF_ENTRY(TIFFRGBAImageEnd, (TIFFRGBAImage * image), (image), )

// The tag functions take their values as libtiff's va_list forms do.
TIFF_TAG_ENTRY(TIFFGetField, TIFFVGetField)
TIFF_TAG_ENTRY(TIFFGetFieldDefaulted, TIFFVGetFieldDefaulted)
TIFF_TAG_ENTRY(TIFFSetField, TIFFVSetField)

struct jpeg_error_mgr* jpeg_std_error(struct jpeg_error_mgr* err) {
    auto* const function = NGX_ON_DEMAND_FUNCTION(jpeg, jpeg_std_error);
    if (function) return function(err);
    // The caller installs its own error_exit next; the first step then fails.
    std::memset(err, 0, sizeof *err);
    return err;
}

JPEG_STEP(jpeg_CreateDecompress, (j_decompress_ptr cinfo, int version, size_t size), (cinfo, version, size), cinfo)
JPEG_STEP(jpeg_mem_src, (j_decompress_ptr cinfo, const unsigned char* data, unsigned long size), (cinfo, data, size),
          cinfo)
JPEG_STEP(jpeg_read_header, (j_decompress_ptr cinfo, boolean requireImage), (cinfo, requireImage), cinfo)
JPEG_STEP(jpeg_start_decompress, (j_decompress_ptr cinfo), (cinfo), cinfo)
JPEG_STEP(jpeg_read_scanlines, (j_decompress_ptr cinfo, JSAMPARRAY rows, JDIMENSION count), (cinfo, rows, count),
          cinfo)
JPEG_STEP(jpeg_finish_decompress, (j_decompress_ptr cinfo), (cinfo), cinfo)

// Called on the way out of a failure too, so it never fails itself.
void jpeg_destroy_decompress(j_decompress_ptr cinfo) {
    if (auto* const function = NGX_ON_DEMAND_FUNCTION(jpeg, jpeg_destroy_decompress)) function(cinfo);
}

GifFileType* DGifOpen(void* user, InputFunc read, int* error) {
    auto* const function = NGX_ON_DEMAND_FUNCTION(gif, DGifOpen);
    if (function) return function(user, read, error);
    if (error) *error = D_GIF_ERR_OPEN_FAILED;
    return nullptr;
}

GIF_ENTRY(DGifCloseFile, (GifFileType * file, int* error), (file, error))
GIF_ENTRY(DGifGetRecordType, (GifFileType * file, GifRecordType* type), (file, type))
GIF_ENTRY(DGifGetImageDesc, (GifFileType * file), (file))
GIF_ENTRY(DGifGetLine, (GifFileType * file, GifPixelType* line, int length), (file, line, length))
GIF_ENTRY(DGifGetCode, (GifFileType * file, int* codeSize, GifByteType** block), (file, codeSize, block))
GIF_ENTRY(DGifGetCodeNext, (GifFileType * file, GifByteType** block), (file, block))
GIF_ENTRY(DGifGetExtension, (GifFileType * file, int* code, GifByteType** extension), (file, code, extension))
GIF_ENTRY(DGifGetExtensionNext, (GifFileType * file, GifByteType** extension), (file, extension))
GIF_ENTRY(DGifExtensionToGCB, (const size_t length, const GifByteType* extension, GraphicsControlBlock* gcb),
          (length, extension, gcb))

}  // extern "C"
