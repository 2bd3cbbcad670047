#pragma once
// Hands the pixels of a print image out of the platform back end, so callers
// above it never see the drawing library.
#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace ngxcore {

// Copies an image surface into premultiplied ARGB32 rows, one native-endian
// word a pixel and width * 4 bytes a row, then releases the surface. Opaque
// colour rows get a full alpha; grey rows (a grey print image keeps levels,
// 255 for white, not coverage) become opaque grey. False, with the surface
// still released, for none, a broken one or a format without colour rows.
bool TakeSurfaceRows(cairo_surface_t* surface, int& width, int& height, std::vector<uint8_t>& rows);

}  // namespace ngxcore
