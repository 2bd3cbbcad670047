#pragma once
// Owning handles of Cairo objects, and the paint a fill or a stroke uses.
#include <cairo.h>

#include <memory>
#include <utility>

namespace ngxcore {

struct CairoContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoPatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;

// A shared reference to a pattern, so that saved drawing states can hold the
// same pattern as the live one.
class CairoPatternRef {
public:
    CairoPatternRef() = default;
    // Takes over the caller's reference.
    explicit CairoPatternRef(cairo_pattern_t* p) : p_(p) {}
    CairoPatternRef(const CairoPatternRef& o) : p_(o.p_ ? cairo_pattern_reference(o.p_) : nullptr) {}
    CairoPatternRef& operator=(const CairoPatternRef& o) {
        if (this != &o) {
            cairo_pattern_t* n = o.p_ ? cairo_pattern_reference(o.p_) : nullptr;
            Reset();
            p_ = n;
        }
        return *this;
    }
    ~CairoPatternRef() { Reset(); }
    void Reset() {
        if (p_) cairo_pattern_destroy(p_);
        p_ = nullptr;
    }
    cairo_pattern_t* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    cairo_pattern_t* p_ = nullptr;
};

// What a fill or a stroke paints with: a colour or a pattern. Cairo has one
// source for both, so the canvas keeps the two paints itself and sets the
// source right before each fill or stroke.
struct CairoPaint {
    double r = 0, g = 0, b = 0, a = 1;
    CairoPatternRef pattern;
    // Pattern tiles are laid in device space, whatever the mapping.
    bool deviceSpace = false;

    void SetColour(double red, double green, double blue, double alpha) {
        r = red;
        g = green;
        b = blue;
        a = alpha;
        pattern.Reset();
        deviceSpace = false;
    }
    void SetPattern(CairoPatternRef p, bool inDeviceSpace) {
        pattern = std::move(p);
        deviceSpace = inDeviceSpace;
    }
    void Apply(cairo_t* cr) const {
        if (!pattern) {
            cairo_set_source_rgba(cr, r, g, b, a);
            return;
        }
        if (!deviceSpace) {
            cairo_set_source(cr, pattern.get());
            return;
        }
        // A source is tied to the user space in force when it is set.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_identity_matrix(cr);
        cairo_set_source(cr, pattern.get());
        cairo_set_matrix(cr, &m);
    }
};

}  // namespace ngxcore
