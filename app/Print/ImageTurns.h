#pragma once
// Quarter turns and mirroring of print images. Every image made here is
// ARGB32 premultiplied, or 8-bit grey from 8-bit grey by a quarter turn or a
// mirror, and drawn without interpolation, so a turn moves pixels and never
// blends them.
#include "NCWRasterImage.h"

#include <QImage>

// The engine's print image (Cairo's premultiplied ARGB32 rows, or grey levels
// as 8-bit grey) as a QImage that owns its pixels; a null image when the rows
// are not all there.
QImage imageOfRaster(const NCWRasterImage& raster);
// The same image taking over the raster's rows instead of copying them: a
// print run makes one such image per label, and each copy of megabytes costs
// as much as drawing the label. The raster is left empty.
QImage imageOfRaster(NCWRasterImage&& raster);

// An opaque image viewed without its alpha channel (sharing its pixels), so
// that a paint device storing it (a PDF page) neither unpremultiplies it nor
// writes a mask; any other image as it is.
QImage opaqueView(const QImage& image);

// The image turned counter-clockwise as seen by `angle` degrees about its
// centre, on a canvas the size of the turned bounds. An angle of 0 gives the
// image itself. For 90 the top row becomes the left column, read bottom-up.
QImage rotateImage(const QImage& image, double angle);

// The image with its rows in reverse order (a mirror image, not a half turn).
QImage upsidedownImage(const QImage& image);
