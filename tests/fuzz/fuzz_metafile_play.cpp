// Metafile bytes from a label: played as an enhanced or a placeable classic
// metafile onto a small canvas.
#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "canvas/NxCanvas.h"
#include "image/metafile/CEmf.h"
#include "image/metafile/CWmf.h"

// Plays the input into a 64 by 64 cairo image that is then thrown away. The classic check comes
// first and the enhanced one is asked only if it fails; bytes neither accepts just attach and
// detach the canvas.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ngxcore;
    if (size > (1u << 20)) return 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* cr = cairo_create(surface);
    {
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
        const tagRECT rect{0, 0, 64, 64};
        if (CWmf::IsWmfFile(data, size)) {
            CWmf wmf(data, unsigned(size));
            wmf.PlayMetaFile(&canvas, rect);
        } else if (CEmf::IsEmfFile(data, size)) {
            CEmf emf(data, int(size));
            emf.PlayEnhMetaFile(&canvas, rect);
        }
        // Detached while cr is still alive; the block also ends the canvas before cairo_destroy.
        canvas.Detach();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
