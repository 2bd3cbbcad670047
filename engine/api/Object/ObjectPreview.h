#pragma once
// The preview images of label objects and catalogue items: a bitmap of the
// asked size filled with the background colour, with a new canvas attached
// for the caller to draw on.
#include "DGeometry.h"
#include "NCWCanvas.h"
#include "NCWRasterImage.h"

#include <cstdint>
#include <functional>
#include <optional>

struct NCWPreviewColor {
    double r = 1, g = 1, b = 1;
};

// None unless both sides are greater than 2 pixels and the bitmap can be
// made. The canvas maps the window extent 720 onto `viewport` pixels; with a
// clip, nothing is drawn outside those pixels.
std::optional<NCWRasterImage> DrawPreview(const DSize& size, const NCWPreviewColor& color, int64_t viewport,
                                          const std::function<void(NCWCanvas& canvas)>& draw,
                                          const std::optional<DRect>& clip = std::nullopt);
