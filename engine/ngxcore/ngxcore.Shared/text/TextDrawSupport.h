#pragma once
// Small pieces the text drawing files share: the run's orientation and
// scoped canvas state, so that every early return puts the canvas back.
#include <vector>

#include "base/CPoint.h"
#include "canvas/NxCanvas.h"
#include "fonts/FontMetricRecords.h"

struct FT_FaceRec_;

namespace ngxcore::textdraw {

// A point at `along` in the run's drawing direction and `across` toward its
// descent side, from the run origin (x, y), for a drawing angle in tenths.
inline CPoint RunPoint(int angle, long x, long y, long along, long across) {
    switch (angle) {
    case 900: return CPoint(x - across, y + along);
    case 1800: return CPoint(x - along, y - across);
    case 2700: return CPoint(x + across, y - along);
    default: return CPoint(x + along, y + across);
    }
}

// SaveCanvas / RestoreCanvas around a scope; ok() is false when nothing
// could be saved.
class SavedCanvas {
public:
    explicit SavedCanvas(NxCanvas* c) : canvas_(c), level_(c ? c->SaveCanvas() : 0) {}
    ~SavedCanvas() {
        if (level_ > 0) canvas_->RestoreCanvas(level_);
    }
    SavedCanvas(const SavedCanvas&) = delete;
    SavedCanvas& operator=(const SavedCanvas&) = delete;
    bool ok() const { return level_ > 0; }

private:
    NxCanvas* canvas_;
    int level_;
};

// Selects a pen and a brush for a scope and the previous ones after it.
class ScopedPen {
public:
    ScopedPen(NxCanvas* c, NxPen* pen) : canvas_(c), old_(c->SelectObject(pen)) {}
    ~ScopedPen() { canvas_->SelectObject(old_); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    NxCanvas* canvas_;
    NxPen* old_;
};

class ScopedBrush {
public:
    ScopedBrush(NxCanvas* c, NxBrush* brush) : canvas_(c), old_(c->SelectObject(brush)) {}
    // The stock brush n (5: the null brush).
    ScopedBrush(NxCanvas* c, int stock) : canvas_(c), old_(c->SelectStockObjectBrush(stock)) {}
    ~ScopedBrush() { canvas_->SelectObject(old_); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

private:
    NxCanvas* canvas_;
    NxBrush* old_;
};

// While one lives, runs drawn one after another on the canvas may leave
// the masks of their kept glyph rasters for the next run to send with its
// own; whatever is left goes to the canvas when it ends. Only runs drawn in
// its scope, with nothing else reaching the canvas between them, may hold.
class HeldGlyphMasks {
public:
    explicit HeldGlyphMasks(NxCanvas* canvas);
    ~HeldGlyphMasks();
    HeldGlyphMasks(const HeldGlyphMasks&) = delete;
    HeldGlyphMasks& operator=(const HeldGlyphMasks&) = delete;

private:
    NxCanvas* previous_;
};

// A rendered glyph: coverage rows of 0 to 255 (a monochrome rendering
// gives only 0 and 255), its box from the glyph origin (y down), and the
// metrics the loader gave. A monochrome one also has its set pixels as
// runs (CoverageRuns): a print glyph is painted far more often than rendered.
struct GlyphRaster {
    _GLYPHMETRICS gm{};
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<unsigned char> coverage;
    std::vector<uint32_t> runRows;
    std::vector<uint16_t> runs;
    // The runs as blocks (see CoverageRuns), for a raster kept to be
    // painted again; none without runs.
    std::vector<uint16_t> blocks;
    uint32_t blockEnds[6] = {};
};

// Renders the face's current glyph (normal or monochrome; on screen above
// scale 1 a scaled copy); empty on a FreeType error or an unpainted mode.
GlyphRaster RenderGlyph(FT_FaceRec_* face, int renderMode, float scale);
void PaintRaster(NxCanvas* canvas, const GlyphRaster& raster, int x, int y, uint32_t colour);
// The canvas's window origin set to (originX, originY), then the raster
// painted at (0, 0), in one call to the canvas.
void PaintRasterAt(NxCanvas* canvas, const GlyphRaster& raster, float originX, float originY,
                   uint32_t colour);

}  // namespace ngxcore::textdraw

namespace ngxcore {

// Error-diffusion binarisation of 32-bit pixels in place, by their green
// channel; alpha is kept.
void GosaAux(unsigned char* pixels, int width, int height, int stride);

}  // namespace ngxcore
