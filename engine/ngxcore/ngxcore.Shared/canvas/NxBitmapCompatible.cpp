// The bitmap wrapper's canvas-matched creation lives with the canvas, so the
// drawing-object library does not depend on the canvas library.
#include "canvas/NxCanvas.h"
#include "gdi/NxBitmap.h"

namespace ngxcore {

bool NxBitmap::CreateCompatibleBitmap(NxCanvas* canvas, int width, int height) {
    return CreateCompatibleBitmap(canvas ? static_cast<NxCanvasBase*>(*canvas) : nullptr, width, height);
}

}  // namespace ngxcore
