// The cairo functions the label view draws with, each reaching the library
// loaded on the first call: the first window draws no label, so the start
// of the program does not load cairo and all it depends on. Nothing of a
// label is drawn without it, so without the library the program stops with
// the reason (as it did when the library was linked and missing).
#pragma GCC visibility push(hidden)
#include <cairo.h>
#pragma GCC visibility pop

#include "OnDemand/OnDemandLibrary.h"

#include <cstdlib>

namespace {

template <class Function>
struct Result;
template <class R, class... Args>
struct Result<R(Args...)> {
    using type = R;
};

template <class Function>
Function* cairoFunction(const char* name) {
    static OnDemandLibrary library("libcairo.so.2");
    Function* found = library.function<Function>(name);
    if (!found) std::abort();
    return found;
}

}  // namespace

#define CAIRO_ENTRY(name, parameters, arguments)                                                 \
    Result<decltype(name)>::type name parameters {                                               \
        static auto* const function = cairoFunction<decltype(name)>(#name);                      \
        return function arguments;                                                               \
    }

extern "C" {

CAIRO_ENTRY(cairo_create, (cairo_surface_t *target), (target))
CAIRO_ENTRY(cairo_destroy, (cairo_t *cr), (cr))
CAIRO_ENTRY(cairo_image_surface_create_for_data, (unsigned char *data, cairo_format_t format, int width, int height, int stride), (data, format, width, height, stride))
CAIRO_ENTRY(cairo_scale, (cairo_t *cr, double sx, double sy), (cr, sx, sy))
CAIRO_ENTRY(cairo_status, (cairo_t *cr), (cr))
CAIRO_ENTRY(cairo_surface_destroy, (cairo_surface_t *surface), (surface))
CAIRO_ENTRY(cairo_surface_flush, (cairo_surface_t *surface), (surface))
CAIRO_ENTRY(cairo_surface_mark_dirty, (cairo_surface_t *surface), (surface))

}  // extern "C"
