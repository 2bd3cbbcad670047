/*
 * Binds the engine canvas to a Cairo context, then sets its window extent.
 */
#include "NCWCanvas.h"

void NCWCanvas::attach(cairo_t* context, std::optional<DSize> size, double scale) {
    if (size)
        iNxCanvas_->Attach(context, *size, scale);
    else
        iNxCanvas_->Attach(context, scale);
    iNxCanvas_->SetWindowExt(720, 720);
}
