#pragma once
// What the label document tells a canvas about the print image it wants.
#include <cstdint>

namespace ngxcore {

struct tagCanvasPrintSettings {
    // Offset of the printable area; the document applies it to its own
    // drawing and the canvas does not read it.
    int64_t originX = 0;
    int64_t originY = 0;
    // Size of the printable area in logical units (1/720 inch).
    int64_t width = 0;
    int64_t height = 0;
    // Dots per inch, already swapped by the document for landscape sheets.
    uint32_t resolutionX = 0;
    uint32_t resolutionY = 0;
    // A grey print image rather than a colour one.
    bool monochrome = true;
};

}  // namespace ngxcore
