#pragma once
// Where a print page may differ from the white it was made with: per row, a
// span of columns that holds every pixel drawing can have written. Taking
// the page's rows then reads only those spans; the rest is still the white
// the rows hand out.
//
// On a grey page (opaque 32-bit pixels, whose rows hand out grey levels as
// opaque grey pixels) a pixel outside the spans need only be its own level
// already: every channel equal and the top byte set. White is, and so is an
// opaque grey written over such a pixel, in whole or through a coverage, so
// those writes need no span for the rows; they have spans of their own, for
// the grey print image, which takes what lies outside both as white.
//
// The spans live with the page's surface, so every writer that reaches the
// surface reaches them too. Each Note call below comes just before the
// operation it names, on the context that does it, and widens the spans by
// at least what Cairo itself would touch (its own composite extents, whose
// pixels it may rewrite even where nothing is laid). Whatever cannot be
// bounded that way marks the whole page.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace ngxcore {

struct DrawnRows {
    int width = 0, height = 0;
    // Any pixel may have changed: the page is read whole.
    bool whole = false;
    // Row y's span is [left[y], right[y]); empty when left[y] >= right[y].
    std::vector<int> left, right;
    // The same for the opaque greys written straight into a grey page, which
    // the spans above leave out: outside both, a pixel is the page's white.
    std::vector<int> greyLeft, greyRight;
};

// Starts keeping the spans of a page that is white now; false, with none
// kept, when it cannot.
bool KeepDrawnRows(cairo_surface_t* page);
// The spans kept for a surface, or null: then any pixel may have changed.
const DrawnRows* DrawnRowsOf(cairo_surface_t* surface);

void NoteFill(cairo_t* cr);
void NoteStroke(cairo_t* cr);
// A paint with the context's current source.
void NotePaint(cairo_t* cr);
void NoteMask(cairo_t* cr, cairo_pattern_t* mask);
void NoteGlyphs(cairo_t* cr, const cairo_glyph_t* glyphs, int count);
// Pixels written straight into the surface's data: told to Cairo as well,
// as every such write must be.
void NoteWritten(cairo_surface_t* target, int x, int y, int width, int height);
// The same for writes that lay the one opaque pixel given (0xAARRGGBB), in
// whole or blended by a coverage over what lay there, channel by channel.
void NoteWrittenIn(cairo_surface_t* target, int x, int y, int width, int height, uint32_t pixel);
// The page left the canvas's hands (its context handed out, say): anything
// may be drawn on it from now on.
void NoteAnything(cairo_surface_t* surface);

}  // namespace ngxcore
