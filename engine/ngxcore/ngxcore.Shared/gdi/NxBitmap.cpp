/*
 * Wraps a platform bitmap behind a handle-owning object. The creating calls go through CreateWith,
 * which builds a new NxBitmapIOS and attaches it, while the queries convert the wrapper to
 * NxBitmapBase* and forward. That conversion is a dynamic_cast of the handle, so a wrapper holding
 * nothing, or something other than a bitmap, answers false or 0.
 */
#include "gdi/NxBitmap.h"

#include <memory>

#include "gdi/NxBitmapIOS.h"

namespace ngxcore {

NxBitmap::NxBitmap(NxGdiBase* h) {
    NxGdiObject::Attach(h);
}

bool NxBitmap::Attach(void* h) {
    return NxGdiObject::Attach(static_cast<NxGdiBase*>(h));
}

NxBitmapBase* NxBitmap::Detach() {
    NxGdiBase* h = NxGdiObject::Detach();
    NxBitmapBase* bitmap = dynamic_cast<NxBitmapBase*>(h);
    return bitmap;
}

NxGdiObject* NxBitmap::FromHandle(void* h) {
    return NxGdiObject::FromHandle(static_cast<NxGdiBase*>(h));
}

NxBitmapBase* NxBitmap::newGdiBase() {
    return new NxBitmapIOS;
}

// The unique_ptr owns the new bitmap until Attach has accepted it, so a failed make or a refused
// attach destroys it. Only then does release leave it to the wrapper; without that call it would
// be deleted while still attached.
template <typename Make>
bool NxBitmap::CreateWith(Make make) {
    auto bitmap = std::make_unique<NxBitmapIOS>();
    if (!make(*bitmap) || !NxGdiObject::Attach(bitmap.get())) return false;
    bitmap.release();
    return true;
}

bool NxBitmap::LoadBitmap(const char16_t* path) {
    return CreateWith([&](NxBitmapIOS& b) { return b.LoadBitmap(path); });
}

bool NxBitmap::LoadBitmap(unsigned id) {
    return CreateWith([&](NxBitmapIOS& b) { return b.LoadBitmap(id); });
}

bool NxBitmap::CreateCompatibleBitmap(NxCanvasBase* canvas, int width, int height) {
    return CreateWith([&](NxBitmapIOS& b) { return b.CreateCompatibleBitmap(canvas, width, height); });
}

bool NxBitmap::CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits) {
    return CreateWith(
        [&](NxBitmapIOS& b) { return b.CreateBitmap(width, height, planes, bitsPerPixel, bits); });
}

bool NxBitmap::GetBitmap(tagBITMAP* out) {
    NxBitmapBase* b = *this;
    return b && b->GetBitmap(out);
}

int NxBitmap::GetObject(int size, tagBITMAP* out) {
    NxBitmapBase* b = *this;
    return b ? b->GetObject(size, out) : 0;
}

int NxBitmap::GetWidth() {
    NxBitmapBase* b = *this;
    return b ? b->GetWidth() : 0;
}

int NxBitmap::GetHeight() {
    NxBitmapBase* b = *this;
    return b ? b->GetHeight() : 0;
}

CSize NxBitmap::GetBitmapDimension() {
    return CSize(0, 0);
}

}  // namespace ngxcore
