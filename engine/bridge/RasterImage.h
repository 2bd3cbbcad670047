#pragma once
// Copies an engine print image into an owned image value and releases the
// surface; none for a missing or unreadable surface.
#include "NCWRasterImage.h"

#include <optional>

typedef struct _cairo_surface cairo_surface_t;

std::optional<NCWRasterImage> TakeRasterImage(cairo_surface_t* surface);
