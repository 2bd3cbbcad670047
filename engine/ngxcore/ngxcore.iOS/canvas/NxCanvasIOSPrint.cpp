// The print surface of the Cairo canvas. Print canvases are not available
// yet: creating one fails and there is no print image.
#include "canvas/NxCanvasIOS.h"

namespace ngxcore {

bool NxCanvasIOS::CreateCanvas(const char16_t*, const char16_t*, std::string) {
    return false;
}

bool NxCanvasIOS::CreateCanvas(const char16_t*, const char16_t*, tagCanvasPrintSettings&) {
    return false;
}

bool NxCanvasIOS::ResetCanvas(std::string) {
    return false;
}

bool NxCanvasIOS::ResetCanvas(tagCanvasPrintSettings&) {
    return false;
}

cairo_surface_t* NxCanvasIOS::GetPrintingImage() {
    return nullptr;
}

}  // namespace ngxcore
