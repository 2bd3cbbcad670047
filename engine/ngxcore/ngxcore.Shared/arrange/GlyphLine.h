#pragma once
// One line of text turned into glyphs for the objects that draw their text
// glyph by glyph along a guide: arranged text and the text pattern. The text
// is cut into bidirectional runs and runs of one script, the runs are put in
// visual order and each is shaped with HarfBuzz on the FreeType face of the
// object's font; glyphs the face lacks are measured in a fallback face and
// keep index 0, so that measuring and drawing look the fallback up again
// from the character. Measuring and drawing a glyph live here too, so both
// objects place and paint glyphs the same way.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CPoint.h"
#include "base/CSize.h"
#include "fonts/FontMetricRecords.h"
#include "gdi/GdiRecords.h"
#include "text/NxString.h"

struct FT_FaceRec_;

namespace ngxcore {

class NxBrush;
class NxCanvas;
class NxPen;
class NxRgn;

// A script run: its first unit, its script code and right-to-left bit, and its
// bidi level (the same record as the text object's script items).
using _ArrangeRun = tag_SCRIPT_ITEM;

class GlyphLine {
public:
    // Shapes text in the font lf (escapement ignored). rtlParagraph is the
    // document's right-to-left mode; a canvas turns the 720-unit face size into
    // device units. False, with nothing changed, for an empty text.
    bool Shape(const std::u16string& text, const tagLOGFONT& lf, bool rtlParagraph, NxCanvas* canvas);

    // The code point whose cluster starts at glyph g, 0 when none.
    int32_t CharOfGlyph(size_t g) const;
    size_t Count() const { return glyphs.size(); }

    // One entry per glyph in shaping order (visual order of the runs, HarfBuzz
    // order within a run); index 0 for a glyph the face lacks.
    std::vector<int32_t> glyphs;
    std::vector<float> advances;  // pixels of the shaping size
    std::vector<tagGOFFSET> offsets;
    // One entry per UTF-16 unit: the first glyph of its cluster.
    std::vector<uint16_t> clusterMap;
    // The script runs in logical order, and the visual position of each.
    std::vector<_ArrangeRun> runs;
    std::vector<int> visualOrder;
    _ArrangeRun firstRun{};
    bool shaped = false;
    // The character width the text was shaped at: the marks' offsets scale
    // with it.
    long shapedWidth = 0;

    // A glyph's outline as drawing loaded it, kept for the next copy of the
    // same glyph in the same font; reshaping forgets them.
    struct Outline {
        _GLYPHMETRICS gm{};
        FT_FaceRec_* face = nullptr;
        std::vector<tagPOINTF> points;
        std::vector<int> counts;
        // For a mark, the advance of the glyph it belongs to (26.6), at the
        // size the outline was loaded at; -1 when it has none.
        double baseAdvance = -1;
    };
    const Outline* FindOutline(uint64_t key) const;
    const Outline* KeepOutline(uint64_t key, Outline outline) const;

    // The brush and pen of the last glyph fill, kept so that every copy of
    // a pattern does not make and free its own.
    struct FillTools {
        uint32_t colour = 0;
        int width = -1;
        std::shared_ptr<NxBrush> brush;
        std::shared_ptr<NxPen> pen;
    };
    FillTools& Tools() const { return m_tools; }

private:
    std::u16string m_text;
    mutable std::vector<std::pair<uint64_t, Outline>> m_outlines;
    mutable FillTools m_tools;
};

// The text as one line: LF CR, CR LF, LF and CR each become one space.
std::u16string LineBreaksToSpaces(const std::u16string& text);
// Whether a unit of text lies in the ranges that need a multi-byte font.
bool HasMultiByteUnits(const std::u16string& text);

// The face for lf at resolution (x, y) with the first run's script, 0 on success.
int RequestGlyphFace(const tagLOGFONT& lf, CSize resolution, int script, FT_FaceRec_** face);

// The face and index that draw glyph g of line: the line's own glyph, or the
// fallback face's glyph for the character when the index is 0.
bool ResolveGlyph(const GlyphLine& line, size_t g, const tagLOGFONT& lf, CSize resolution, FT_FaceRec_** face,
                  uint32_t* index);

// Saves the canvas state into saved, sets the text mapping mode and reads the
// metrics of lf at natural width through the canvas, putting its font back;
// the caller restores the state. Without a canvas the metrics come from the
// font files and saved is 0.
void MeasureFontInTextMode(NxCanvas* canvas, const tagLOGFONT& lf, int& saved, tagTEXTMETRIC& metrics);

// The metrics of glyph g of line in the font lf at 720 units to the inch
// (format 0x80 for glyph indices, else 2), the fallback face's for a glyph
// the font lacks. A face of fixed sizes is scaled to the canvas's device
// resolution (rounding up when roundUp is set). False when the glyph cannot
// be read.
bool MeasureLineGlyph(const GlyphLine& line, size_t g, const tagLOGFONT& lf, unsigned format, bool mbFont,
                      NxCanvas* canvas, bool roundUp, _GLYPHMETRICS& gm);

// The colour blend of the pattern: depth 100 gives text, lower depths move
// towards back. Each channel (text * m + back * (100 - m)) / 100 with
// m = 4 * depth / 5 + 20.
uint32_t BlendDepthColor(uint32_t text, uint32_t back, int depth);

// Paints one glyph whose outline is already in PointBuff: the polygons
// (counts, n) in colour with the font effect, in the y-up glyph mapping the
// caller set. d1 is the outline width and d2 the minimum width in device units.
struct GlyphPaint {
    NxCanvas* canvas;
    int effect;
    uint32_t colour;
    uint32_t back;
    int d1;
    int d2;
    const tagPOINTF* points;
    const int* counts;
    int polygons;
    GlyphLine::FillTools* tools = nullptr;
};
void PaintGlyphEffect(const GlyphPaint& p);
// Fills the polygons moved by (dx, dy) in colour, with an outline pen of
// width w (none for 0).
void DrawGlyphPolygon(NxCanvas* canvas, float dx, float dy, const tagPOINTF* points, const int* counts, int polygons,
                      int w, uint32_t colour, GlyphLine::FillTools* tools = nullptr);

// One glyph of a line drawn as its outline, its cell centred on (x, y) in
// the canvas's mapping, in a y-up mapping of one unit a device pixel.
struct GlyphDraw {
    NxCanvas* canvas = nullptr;
    const GlyphLine* line = nullptr;
    size_t glyph = 0;
    tagLOGFONT lf{};  // with the escapement the glyph stands at
    int x = 0, y = 0;
    uint32_t flags = 0;
    int pointSize = 0;
    bool byIndex = true;  // the line holds glyph indices
    bool mbFont = false;
    // A glyph that takes no room centres over the glyph baseGlyph (an index, 0 for none).
    bool mark = false;
    int32_t baseGlyph = 0;
    // How far the glyph is lifted from the point: the share of 7/9 of the height.
    double lift = 0;
    uint32_t colour = 0;
    uint32_t back = 0xFFFFFF;
    int effect = 0;
    // The stripes of the HORIZONTAL look, built by the first glyph that needs
    // them and kept by the caller for the rest; null builds them per glyph.
    NxRgn* stripes = nullptr;
};
void DrawLineGlyph(const GlyphDraw& d);

// The point at per-mille position of a polyline of vertices whose segment
// lengths (tenths of a unit) sum to total; a position beyond the end extends
// the last segment. segment receives the two ends of the segment used.
CPoint PointOnSegments(const std::vector<CPoint>& vertices, const std::vector<int>& lengths, int total,
                       int position, CPoint* segment);

}  // namespace ngxcore
