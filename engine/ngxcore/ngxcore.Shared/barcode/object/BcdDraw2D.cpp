// Drawing of the two-dimensional, stacked, composite and postal symbols from
// the module data their setups left in the object.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "barcode/object/BcdDrawFrame.h"
#include "barcode/object/BcdObj.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "fonts/FontMetricRecords.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"

namespace ngxcore {

namespace {

// Module widths by barWidth index, in half units: the drawing code multiplies by 0.5, so 3, 4, 6
// and 8 stand for 1.5, 2, 3 and 4 units of 1/180 inch.
constexpr int kRssModule[4] = {3, 4, 6, 8};

// Measures shared by the drawing methods, seen from the symbol and not from the page: "along"
// follows a row of modules, "across" goes from row to row. At 90 and 270 degrees the two page axes
// swap roles.
struct Scales {
    int angle;
    bool turned;
    // L scales lengths along a row, H lengths across the rows, and D is the number of printer dots
    // in 1/180 inch. L and H already allow for the rotation, so callers must not swap them again.
    double L, H, D;
    bool real;
};

// Draws symbols of rows x columns modules one after the other from the corner
// of module (0, 0), as the matrix symbologies and PDF417 lay them out.
struct MatrixWalk {
    NxCanvas* canvas;
    int angle;
    // mw is measured along a row and mh across the rows, whatever the angle; gap is the space left
    // after a symbol before the next one.
    int mw, mh, gap;
    bool vertically;
    // Top left corner, in canvas coordinates, of the cell of module (0, 0). Symbol() moves it on
    // to the next symbol, so one walk must draw the symbols in order.
    int x, y;

    // dark(r, c) says whether a module is dark; taken as is, not as a
    // std::function, since it runs for every module.
    template <typename Dark>
    void Symbol(int rows, int columns, const Dark& dark) {
        // Columns run right, down, left and up at 0, 90, 180 and 270 degrees, while rows run down,
        // left, up and right. That is why the row direction takes the opposite sign when turned.
        const int sign = (angle == 180 || angle == 270) ? -1 : 1;
        const bool turned = angle == 90 || angle == 270;
        // An empty symbol draws nothing but still moves the corner on by the gap, so the symbols
        // after it keep their spacing.
        if (rows <= 0 || columns <= 0) {
            if (turned)
                (vertically ? x : y) += (vertically ? -sign : sign) * gap;
            else
                (vertically ? y : x) += sign * gap;
            return;
        }
        // Runs of dark modules become rectangles, and a run that repeats in the
        // next row grows downwards: the same dots in far fewer rectangles.
        struct Run {
            // Columns c0 to c1, both inclusive, dark in every row from r0 down to the row being
            // scanned.
            int c0, c1, r0;
        };
        BcdRectBatch batch(canvas);
        // Turns a finished run, ending in row r1, into one rectangle given by its top left corner.
        // Where an axis runs backwards, the far end supplies that corner: at 180 degrees with mw
        // 3, columns 2 to 4 start at x - 12 and are 9 wide, ending at x - 3.
        auto emit = [&](const Run& run, int r1) {
            const int n = run.c1 - run.c0 + 1, k = r1 - run.r0 + 1;
            if (turned)
                batch.Add(sign > 0 ? x - r1 * mh : x + run.r0 * mh, sign > 0 ? y + run.c0 * mw : y - run.c1 * mw,
                          k * mh, n * mw);
            else
                batch.Add(sign > 0 ? x + run.c0 * mw : x - run.c1 * mw, sign > 0 ? y + run.r0 * mh : y - r1 * mh,
                          n * mw, k * mh);
        };
        // open holds the runs that reached the previous row and next those of the current row.
        // Both stay sorted by c0, which lets a single index j match them in one pass.
        std::vector<Run> open, next;
        for (int r = 0; r < rows; ++r) {
            next.clear();
            size_t j = 0;
            // Takes a dark run of row r and either continues an open run with the same two ends or
            // starts a new one. If row 0 has 0-2 and 5-6 and row 1 has 0-2 and 5-7, then 0-2
            // grows, 5-6 is emitted one row high and 5-7 opens at row 1.
            auto close = [&](int c0, int c1) {
                // Runs of the row above that end before this one are finished.
                while (j < open.size() && open[j].c0 < c0) emit(open[j++], r - 1);
                if (j < open.size() && open[j].c0 == c0 && open[j].c1 == c1) {
                    next.push_back(open[j++]);
                } else {
                    // Same start but another end: the old run must be emitted here and j moved
                    // past it, or it would be compared again with the next run of this row.
                    if (j < open.size() && open[j].c0 == c0) emit(open[j++], r - 1);
                    next.push_back(Run{c0, c1, r});
                }
            };
            int start = -1;
            for (int c = 0; c < columns; ++c) {
                if (dark(r, c)) {
                    if (start < 0) start = c;
                } else if (start >= 0) {
                    close(start, c - 1);
                    start = -1;
                }
            }
            // A run that touches the last column meets no light module to end it, so it is closed
            // here. Whatever is then left in the row above had no continuation and is emitted too.
            if (start >= 0) close(start, columns - 1);
            while (j < open.size()) emit(open[j++], r - 1);
            open.swap(next);
        }
        // Runs that reach the bottom row are still open after the loop and end at rows - 1.
        for (const Run& run : open) emit(run, rows - 1);
        batch.Flush();
        // Moves the corner past the symbol just drawn plus the gap: across the rows when symbols
        // are joined vertically, along them otherwise. The signs match the directions used in
        // emit.
        if (turned) {
            if (vertically)
                x -= sign * (rows * mh + gap);
            else
                y += sign * (columns * mw + gap);
        } else {
            if (vertically)
                y += sign * (rows * mh + gap);
            else
                x += sign * (columns * mw + gap);
        }
    }
};

// Places module (0, 0) so that two modules stay free at the edges the symbol starts from. Where an
// axis runs backwards the offset is 3 instead of 2, because the corner is the top left of the cell
// and the cell itself takes one more module.
MatrixWalk StartWalk(NxCanvas* canvas, const CRect& rect, int angle, int mw, int mh, int gap, bool vertically) {
    MatrixWalk walk{canvas, angle, mw, mh, gap, vertically, 0, 0};
    switch (angle) {
        case 90:
            walk.x = int(rect.right - 3 * mh);
            walk.y = int(rect.top + 2 * mw);
            break;
        case 180:
            walk.x = int(rect.right - 3 * mw);
            walk.y = int(rect.bottom - 3 * mh);
            break;
        case 270:
            walk.x = int(rect.left + 2 * mh);
            walk.y = int(rect.bottom - 3 * mw);
            break;
        default:
            walk.x = int(rect.left + 2 * mw);
            walk.y = int(rect.top + 2 * mh);
            break;
    }
    return walk;
}

}  // namespace

namespace {
// Collects angle, scales and drawing mode once per draw call. At 90 and 270 degrees the rows
// follow the page's y axis, so L takes yScale and H takes xScale.
Scales ScalesOf(const CBcdObj& o, NxCanvas* canvas, double xScale, double yScale) {
    Scales s;
    s.angle = BcdAngle(o.m_nAngle);
    s.turned = s.angle == 90 || s.angle == 270;
    s.L = s.turned ? yScale : xScale;
    s.H = s.turned ? xScale : yScale;
    s.D = o.GetBasePrinterResolution() / 180.0;
    s.real = o.IsRealDrawing(canvas);
    return s;
}

// Module width along and height across of a cell-sized matrix symbol.
void CellModules(const CBcdObj& o, NxCanvas* canvas, const Scales& s, int cell, int minimum, int& mw, int& mh) {
    // On a real drawing the cell is first cut to whole printer dots and the aspect applied
    // afterwards, so the modules keep one size. Adding 0.3 rounds up from a fraction of 0.7: cell
    // 5 at 203 dpi gives 5.64 + 0.3, hence 5 dots, while 5.7 would give 6.
    if (s.real) {
        const int d = int(cell * s.D + 0.3);
        mw = int(o.GetResolutionAspect(0, canvas) * d);
        mh = int(o.GetResolutionAspect(1, canvas) * d);
    } else {
        mw = int(s.L * cell + 0.3);
        mh = int(s.H * cell + 0.3);
    }
    // The floor comes last, so it holds in both modes; each caller chooses its own.
    mw = std::max(mw, minimum);
    mh = std::max(mh, minimum);
}
}  // namespace

void CBcdObj::DrawQrcodeObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale) {
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    int mw, mh;
    CellModules(*this, canvas, s, qrcodeData.cellSize, 2, mw, mh);
    // jointSpace counts modules, measured in the direction in which the symbols are joined, and at
    // least 2 canvas units separate two symbols.
    const int gap = std::max(2, qrcodeData.jointSpace * (qrcodeData.jointVertically ? mh : mw));
    MatrixWalk walk = StartWalk(canvas, rect, s.angle, mw, mh, gap, qrcodeData.jointVertically);
    for (int i = 0; i < std::min(symbolCount, int(kMaxSymbols)); ++i) {
        // The clamp bounds the indices passed to ModuleAt; 177 modules is the side of the largest
        // QR Code. A side of 0 makes the walk step over the symbol by its gap.
        const int side = std::clamp(int(symbolSides[i]), 0, 177);
        walk.Symbol(side, side, [&](int r, int c) { return ModuleAt(i, r, c); });
    }
}

void CBcdObj::DrawDataMatrixObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale) {
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    int mw, mh;
    CellModules(*this, canvas, s, dataMatrixData.cellSize, 0, mw, mh);
    // Unlike the QR and Aztec methods this sets no lower limit, so a jointSpace of 0 puts the
    // symbols edge to edge.
    const int gap = dataMatrixData.jointSpace * (dataMatrixData.jointVertically ? mh : mw);
    MatrixWalk walk = StartWalk(canvas, rect, s.angle, mw, mh, gap, dataMatrixData.jointVertically);
    for (int i = 0; i < std::min(symbolCount, int(kMaxSymbols)); ++i) {
        // Rows and columns are kept apart because Data Matrix symbols may be rectangular.
        const int rows = std::clamp(int(dmSymbolRows[i]), 0, 177);
        const int columns = std::clamp(int(dmSymbolColumns[i]), 0, 177);
        walk.Symbol(rows, columns, [&](int r, int c) { return ModuleAt(i, r, c); });
    }
}

void CBcdObj::DrawAztecCodeObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale) {
    // Without module data there is nothing to draw, and the canvas is left untouched.
    if (!aztecModules || aztecSide <= 0) return;
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    int mw, mh;
    CellModules(*this, canvas, s, aztecCodeData.cellSize, 2, mw, mh);
    const bool vertically = aztecCodeData.jointVertically != 0;
    const int gap = std::max(2, aztecCodeData.jointSpace * (vertically ? mh : mw));
    MatrixWalk walk = StartWalk(canvas, rect, s.angle, mw, mh, gap, vertically);
    // One side length serves all the symbols of the set; the index arithmetic below depends on
    // that.
    const int side = aztecSide;
    for (int i = 0; i < aztecSymbolCount; ++i)
        walk.Symbol(side, side, [&](int r, int c) {
            // One byte per module, symbol after symbol and row after row; 1 is dark, any other
            // value light. With side 15, module (2, 3) of symbol 1 is at (15 + 2) * 15 + 3 = 258.
            // The buffer must hold aztecSymbolCount * side * side bytes.
            return aztecModules[(size_t(i) * size_t(side) + size_t(r)) * size_t(side) + size_t(c)] == 1;
        });
}

// Returns the number of module columns, or 0 for an index outside the list, which MatrixWalk
// treats as an empty symbol.
int CBcdObj::GetPdfCell(int symbol) const {
    return symbol >= 0 && symbol < int(pdf417Symbols.size()) ? pdf417Symbols[size_t(symbol)].width : 0;
}

int CBcdObj::GetPdfRow(int symbol) const {
    return symbol >= 0 && symbol < int(pdf417Symbols.size()) ? pdf417Symbols[size_t(symbol)].rows : 0;
}

// Takes column before row, the reverse of the order MatrixWalk passes to dark(r, c), so callers
// have to swap them. Anything outside the symbol reads as light.
int CBcdObj::MtstPdfcell(int symbol, int column, int row) const {
    if (symbol < 0 || symbol >= int(pdf417Symbols.size())) return 0;
    const BcdPdf417Symbol& p = pdf417Symbols[size_t(symbol)];
    // The position is checked against both the symbol's stated size and the capacity of its
    // storage, so a stated size that is too large cannot lead to a read past the rows.
    if (row < 0 || row >= std::min(p.rows, int(BcdPdf417Symbol::kMaxRows)) || column < 0 ||
        column >= std::min(p.width, BcdPdf417Symbol::kRowBytes * 8))
        return 0;
    return p.Module(row, column) ? 1 : 0;
}

void CBcdObj::DrawPdf417Obj(NxCanvas* canvas, CRect& rect, double xScale, double yScale) {
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    const int w = pdf417Data.width, a = pdf417Data.aspect;
    int mw, mh, o;
    if (s.real) {
        // width is in quarter units: width 8 at 300 dpi is 8 * 1.667 * 0.25 = 3.33 dots, plus 0.3,
        // hence 3. The row height is worked out from width and aspect before rounding, not from
        // mw: aspect 3 gives 10 dots, not 9.
        mw = int(GetResolutionAspect(0, canvas) * int(w * s.D * 0.25 + 0.3));
        mh = std::max(2, int(GetResolutionAspect(1, canvas) * int(a * w * s.D * 0.25 + 0.3)));
        // Free space across the rows before the first one. It is two module widths, not two row
        // heights, which is why the start is set below and not by StartWalk.
        o = int(GetResolutionAspect(1, canvas) * int(w * s.D * 0.25 * 2));
        // A module of one printer dot or less is reported as a failure and nothing is drawn. The
        // other branch raises small modules to 2 instead.
        if (mw <= 1) {
            BcdDrawFailure(canvas, rect, 15842, xScale, yScale);
            return;
        }
    } else {
        mw = std::max(2, int(s.L * w * 0.25 + 0.3));
        mh = std::max(2, int(w * a * s.H * 0.25 + 0.3));
        o = int(2 * w * s.H * 0.25);
    }
    const bool vertically = pdf417Data.jointVertically;
    const int gap = std::max(2, int((vertically ? s.H : s.L) * w * pdf417Data.jointSpace * 0.25));
    MatrixWalk walk{canvas, s.angle, mw, mh, gap, vertically, 0, 0};
    // Where rows or columns run backwards, one extra mh or mw is taken off, since the walk wants
    // the top left corner of the first cell.
    switch (s.angle) {
        case 90: walk.x = int(rect.right - o - mh); walk.y = int(rect.top + 2 * mw); break;
        case 180: walk.x = int(rect.right - 3 * mw); walk.y = int(rect.bottom - o - mh); break;
        case 270: walk.x = int(rect.left + o); walk.y = int(rect.bottom - 3 * mw); break;
        default: walk.x = int(rect.left + 2 * mw); walk.y = int(rect.top + o); break;
    }
    // A symbolCount of 0 still draws the first symbol if there is one; the list size is the upper
    // limit.
    const int n = std::min(std::max(symbolCount, 1), int(pdf417Symbols.size()));
    for (int i = 0; i < n; ++i)
        walk.Symbol(GetPdfRow(i), GetPdfCell(i), [&](int r, int c) { return MtstPdfcell(i, c, r) != 0; });
}

// ---- MaxiCode ----

void CBcdObj::DrawHexagon(NxCanvas* canvas, int x, int y, int resolution, bool vertical) {
    struct Part {
        int dx, dy, w, h;
    };
    // Rectangles stacked from top to bottom. At 180 they form a shape 6 wide and 8 high: the width
    // equals the column pitch c in DrawMaxicode, while the height exceeds the row pitch b of 5, so
    // that staggered rows interlock.
    static const Part k180[] = {{2, 0, 2, 1}, {1, 1, 4, 1}, {0, 2, 6, 4}, {1, 6, 4, 1}, {2, 7, 2, 1}};
    static const Part k203[] = {{2, 0, 3, 1}, {1, 1, 5, 1}, {0, 2, 7, 4}, {1, 6, 5, 1}, {2, 7, 3, 1}};
    static const Part k300[] = {{4, 0, 2, 1}, {3, 1, 4, 1}, {1, 2, 8, 1},  {0, 3, 10, 6},
                                {1, 9, 8, 1}, {3, 10, 4, 1}, {4, 11, 2, 1}};
    static const Part k360[] = {{5, 0, 2, 1},  {4, 1, 4, 1},  {2, 2, 8, 1},  {1, 3, 10, 1}, {0, 4, 12, 7},
                                {1, 11, 10, 1}, {2, 12, 8, 1}, {4, 13, 4, 1}, {5, 14, 2, 1}};
    const Part* parts = nullptr;
    size_t count = 0;
    switch (resolution) {
        case 180: parts = k180; count = std::size(k180); break;
        case 200:
        case 203: parts = k203; count = std::size(k203); break;
        case 300: parts = k300; count = std::size(k300); break;
        case 360: parts = k360; count = std::size(k360); break;
        default: break;
    }
    if (parts) {
        // The vertical module is the upright one mirrored about its diagonal.
        for (size_t i = 0; i < count; ++i) {
            const Part& p = parts[i];
            if (vertical)
                canvas->PatBlt(x + p.dy, y + p.dx, p.h, p.w, kBcdPatCopy);
            else
                canvas->PatBlt(x + p.dx, y + p.dy, p.w, p.h, kBcdPatCopy);
        }
        return;
    }
    // Corners for the default size, where DrawMaxicode uses a column pitch of 25 and a row pitch
    // of 22. The second list is the first with x and y exchanged.
    static const tagPOINT upright[] = {{12, 1}, {24, 8}, {24, 21}, {12, 28}, {1, 21}, {1, 8}};
    static const tagPOINT turned[] = {{8, 1}, {21, 1}, {28, 12}, {21, 24}, {8, 24}, {1, 12}};
    const tagPOINT* shape = vertical ? turned : upright;
    tagPOINT points[7];
    // The seventh point repeats the first through i % 6 and closes the outline.
    for (int i = 0; i < 7; ++i) points[i] = tagPOINT{x + shape[i % 6].x, y + shape[i % 6].y};
    canvas->Polygon(points, 7);
}

// Draws the symbols in fixed dot sizes chosen by the resolution r; the scales play no part. Each
// symbol is three rings around its centre plus a grid of 33 rows of hexagons, with odd rows
// shifted by half a column.
void CBcdObj::DrawMaxicode(NxCanvas* canvas, CRect& rect, int r) {
    // c is the distance between modules along a row, b the distance between rows, and ring the pen
    // width of the rings. They belong together with the shapes in DrawHexagon, so a change to one
    // needs the other.
    int c, b, ring;
    int radii[3];
    switch (r) {
        case 180: c = 6; b = 5; ring = 5; radii[0] = 6; radii[1] = 15; radii[2] = 24; break;
        case 200:
        case 203: c = 7; b = 6; ring = 5; radii[0] = 7; radii[1] = 17; radii[2] = 28; break;
        case 300: c = 10; b = 9; ring = 8; radii[0] = 10; radii[1] = 26; radii[2] = 42; break;
        case 360: c = 12; b = 11; ring = 9; radii[0] = 12; radii[1] = 31; radii[2] = 50; break;
        default: c = 25; b = 22; ring = 19; radii[0] = 24; radii[1] = 62; radii[2] = 100; break;
    }
    const int gap = std::max(2, maxiCodeData.jointSpace * b);
    // Distance from the top of the grid to its centre: 16 rows plus half a hexagon, whose height
    // is 4b/3, so 16 2/3 rows. The constant is a touch larger than that so the cut to int keeps
    // whole results: b = 6 gives 100, not 99.
    const int t = int(16.666666667 * b);
    // Centre along the row, including the margin c: the middle of column 14 in an unshifted row
    // lies 14.5 columns in. With c = 6 that is 6 + 87 = 93.
    const int h = c + 29 * c / 2;
    const int angle = BcdAngle(m_nAngle);
    const bool turned = angle == 90 || angle == 270;
    const int sign = (angle == 180 || angle == 270) ? -1 : 1;
    // x0, y0 is the corner of the first hexagon's box and cx, cy the centre of the rings. They are
    // computed apart but must move by the same distance from symbol to symbol.
    int x0, y0, cx, cy;
    switch (angle) {
        case 90:
            x0 = int(rect.right - (b + 4 * b / 3)); y0 = int(rect.top + c);
            cx = int(rect.right - (b + t)); cy = int(rect.top + h);
            break;
        case 180:
            x0 = int(rect.right - 2 * c); y0 = int(rect.bottom - (b + 4 * b / 3));
            cx = int(rect.right - h); cy = int(rect.bottom - (b + t));
            break;
        case 270:
            x0 = int(rect.left + b); y0 = int(rect.bottom - 2 * c);
            cx = int(rect.left + b + t); cy = int(rect.bottom - h);
            break;
        default:
            x0 = int(rect.left + c); y0 = int(rect.top + b);
            cx = int(rect.left + h); cy = int(rect.top + b + t);
            break;
    }
    const unsigned colour = canvas->GetTextColor();
    // The pens are declared outside the loop so that they outlive every selection; the old pen is
    // selected again at the end of each symbol.
    NxPen ringPen(0, ring, colour), modulePen(0, 2, colour);
    const bool vertically = maxiCodeData.jointVertically;
    for (int i = 0; i < std::min(symbolCount, int(kMaxSymbols)); ++i) {
        NxPen* old = canvas->SelectObject(&ringPen);
        NxBrush* oldBrush = canvas->SelectStockObjectBrush(5);
        // Start and end point of each arc coincide, which makes it a full circle.
        for (int radius : radii)
            canvas->Arc(cx - radius, cy - radius, cx + radius, cy + radius, cx - radius, cy - radius, cx - radius,
                        cy - radius);
        // The hexagons are painted with the canvas's own brush, so it has to be back before the
        // first module.
        canvas->SelectObject(oldBrush);
        canvas->SelectObject(&modulePen);
        int rowX = x0, rowY = y0;
        for (int row = 0; row < 33; ++row) {
            // Half a pitch along the row, in the reading direction, puts the modules of odd rows
            // between those of the even ones.
            const int shift = (row % 2) ? c / 2 : 0;
            int px = rowX, py = rowY;
            if (turned)
                py += sign * shift;
            else
                px += sign * shift;
            for (int col = 0; col < 30; ++col) {
                if (ModuleAt(i, row, col)) DrawHexagon(canvas, px, py, r, turned);
                if (turned)
                    py += sign * c;
                else
                    px += sign * c;
            }
            if (turned)
                rowX -= sign * b;
            else
                rowY += sign * b;
        }
        canvas->SelectObject(old);
        if (vertically) {
            // rowX and rowY already stand 33 rows further on, so a third of a row and the gap
            // complete the step, while the centre needs the whole distance. Both agree: for b = 5,
            // 33 * 5 + 1 and 500 / 3 are 166.
            const int step = b / 3 + gap;
            const int centre = 100 * b / 3 + gap;
            if (turned) {
                x0 = rowX - sign * step;
                cx -= sign * centre;
            } else {
                y0 = rowY + sign * step;
                cy += sign * centre;
            }
        } else {
            const int step = 30 * c + gap;
            if (turned) {
                y0 += sign * step;
                cy += sign * step;
            } else {
                x0 += sign * step;
                cx += sign * step;
            }
        }
    }
}

// ---- GS1 DataBar ----

void CBcdObj::DrawRss(const CBcdRssData& set, NxCanvas* canvas, DrawFlag flags, CRect& rect, double xScale,
                      double yScale) {
    const std::vector<uint8_t>& image = set.symbolPattern;
    if (image.size() < 4) return;
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    const int bw = std::clamp(int(set.barWidth), 0, 3);
    int index = bw;
    const int base = GetBasePrinterResolution();
    // index differs from bw just for the narrowest width, when the base resolution is below 226 or
    // there is no root. It serves the height test for the text, not the module width p.
    if (index == 0 && (base < 226 || !m_pRoot)) index = 1;
    int p;
    if (s.real)
        p = int(GetResolutionAspect(0, canvas) * int(s.D * kRssModule[bw] * 0.5));
    else
        p = int(kRssModule[bw] * s.L * 0.5);
    // A module of one canvas unit or less is not drawn. The narrowest width at 203 dpi and aspect
    // 1 gives 1.128 * 1.5 = 1.69, cut to 1, and ends here.
    if (p <= 1) {
        BcdDrawFailure(canvas, rect, 15842, xScale, yScale);
        return;
    }
    // Margin along the rows, 46 units or just one; DrawBcdCharRss uses the same 46 and 1, so the
    // text lines up with the bars.
    const int m = set.margin ? (s.real ? int(GetResolutionAspect(0, canvas) * int(46 * s.D)) : int(46 * s.L))
                             : (s.real ? int(GetResolutionAspect(0, canvas) * int(s.D)) : int(s.L));
    const int u = s.real ? int(GetResolutionAspect(1, canvas) * int(s.D)) : int(s.H);
    const int cross = int(s.turned ? rect.Width() : rect.Height());
    const int R = std::max(1, image[0] | (image[1] << 8));
    // The text is dropped when the rectangle is too low: it needs 40 units, or more for many rows.
    // With 11 rows and the widest module that is 11 * 8 / 2 + 23 = 67.
    const bool text =
        set.humanReadable && cross >= std::max(40, R * kRssModule[index] / 2 + 23) * s.H;
    int g0 = cross - 2 * u - (text ? int(21 * s.H) : 0);
    // Height of a thin row: one module width, converted from the scale along the row to the scale
    // across it.
    const int C = int(s.H * p / s.L);
    int g = g0;
    // Model 2 has two tall rows, 0 and 2, around the thin ones. The other models repeat one tall
    // and three thin rows: 5 rows with g0 = 100 and C = 2 give E = 1 and g = (100 - 6) / 2 = 47,
    // and 2 * 47 + 3 * 2 fills the 100.
    if (set.model == 2 && R >= 3)
        g = (g0 - (R - 2) * C) / 2;
    else if (R >= 3) {
        const int E = (R - 1) / 4;
        g = (g0 - 3 * E * C) / (E + 1);
    }
    auto rowHeight = [&](int k) { return (k % 4 == 0 || (set.model == 2 && k == 2)) ? g : C; };
    // Rows are laid from the bar edge inward; runs go along from the margin.
    int inward = u;
    size_t i = 4;
    BcdRectBatch batch(canvas);
    for (int k = 0; k < R && i < image.size(); ++k) {
        const int height = rowHeight(k);
        int along = m, barStart = -1;
        // Each byte is a run: the top bit marks a bar, the low seven bits count modules, and 0xFF
        // ends the row. So 83 02 81 FF in hex is a bar of 3, a space of 2 and a bar of 1.
        while (i < image.size() && image[i] != 0xFF) {
            const int run = (image[i] & 0x7F) * p;
            if (image[i] & 0x80) {
                // The start is kept while further bar bytes follow, so a bar split over several
                // bytes is filled as one rectangle without seams.
                if (barStart < 0) barStart = along;
            } else if (barStart >= 0) {
                BcdFillAlong(batch, rect, s.angle, barStart, along - barStart, inward, height);
                barStart = -1;
            }
            along += run;
            ++i;
        }
        // A row may end in a bar, which no space has closed. The increment that follows steps over
        // the 0xFF.
        if (barStart >= 0) BcdFillAlong(batch, rect, s.angle, barStart, along - barStart, inward, height);
        ++i;
        inward += height;
    }
    batch.Flush();
    if (text) DrawBcdCharRss(set, canvas, rect, flags, set.readableText, xScale, yScale, p);
}

// Writes the readable text beside the bars: it searches for a font size that fits the symbol's
// width, turns to two lines if the letters get too small, then places the text by alignment. rect
// comes before flags here, the other way round from DrawRss.
void CBcdObj::DrawBcdCharRss(const CBcdRssData& set, NxCanvas* canvas, CRect& rect, DrawFlag flags,
                             const std::u16string& text, double xScale, double yScale, int p) {
    if (set.symbolPattern.size() < 4 || text.empty()) return;
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    const int oldMode = canvas->SetBkMode(1);
    // Width of the bars in canvas units, from the module count in patternLengths[0]; without
    // pattern lengths it is 0.
    const int v = p * int(patternLengths.empty() ? 0 : patternLengths[0]);
    const int n = int(text.size());
    const int m0 = set.margin ? 46 : 1;
    const bool textMode = canvas->GetMapMode() == 1;
    const bool direct = (flags & DirectPrint) != 0;
    int size = set.barWidth == 0 ? 16 : 22;
    int lines = 1, available = v;
    auto font = std::make_unique<NxFont>();
    NxFont* oldFont = nullptr;
    tagTEXTMETRIC tm{};
    // Replaces the trial font and measures it. The canvas's former font is selected first, because
    // assigning the new object destroys the one that was in use.
    auto make = [&](int sz, int width) {
        if (oldFont) canvas->SelectObject(oldFont);
        font = std::make_unique<NxFont>();
        GetBcdFont(*font, (textMode && !direct) ? int(sz * s.H) : int(sz * yScale), true, width);
        oldFont = canvas->SelectObject(font.get());
        return canvas->GetTextMetrics(&tm);
    };
    int failures = 0;
    for (;;) {
        if (!make(size, 0)) {
            // One failure is answered with the next larger size; a second in a row gives up, after
            // restoring font and background mode.
            if (++failures >= 2) {
                canvas->SelectObject(oldFont);
                canvas->SetBkMode(oldMode);
                return;
            }
            ++size;
            continue;
        }
        failures = 0;
        if (tm.tmAveCharWidth < 3) break;
        double hc = double(tm.tmHeight), cw = double(tm.tmAveCharWidth);
        if (s.turned && !textMode) hc *= s.H / s.L;
        if ((s.turned && !textMode) || (textMode && !direct)) cw *= s.L / s.H;
        // Letters lower than 12 units lead to two lines, starting over at size 10 with twice the
        // width. The test on lines makes this happen once, and spread text (alignment 3) stays on
        // one line.
        if (lines == 1 && hc < 12 * s.H && set.humanReadableAlignment != 3) {
            lines = 2;
            available = 2 * v;
            size = 10;
            continue;
        }
        if (size < 2 || n * cw < available) break;
        --size;
    }
    // With unequal scales the font is made once more with an explicit width: an average width of
    // 10 at L = 2, H = 1 becomes 20.
    if (s.L != s.H && textMode && !direct) make(size, int(tm.tmAveCharWidth * s.L / s.H));
    int cw = int(tm.tmAveCharWidth);
    if (s.turned && !textMode) cw = int(cw * yScale / xScale);
    // cw is a divisor further down and must not be 0.
    cw = std::max(cw, 1);
    const int align = set.humanReadableAlignment;
    int along;
    unsigned textAlign = 0;
    std::vector<int> dx;
    // Text too wide for its lines is centred whatever the alignment, so it runs over equally at
    // both ends.
    if (align == 0 || (align == 3 && n == 1) || n * cw >= lines * v) {
        along = int((2 * m0 * s.L + v) / 2);
        textAlign = 6;
    } else if (align == 2) {
        along = int(m0 * s.L + v);
        textAlign = 2;
    } else {
        along = int(m0 * s.L);
        // Spread text: equal steps put the last character flush with the end of the bars. With v =
        // 200, cw = 8 and 13 characters the step is 192 / 12 = 16, so the last one starts at 192.
        if (align == 3 && n * cw < v && n > 1 && n <= 256) dx.assign(size_t(n), (v - cw) / (n - 1));
    }
    // The 21 units DrawRss keeps free for the text plus its one-unit margin.
    const int inward = int(22 * s.H);
    // Maps a position along the row and a distance in from the text edge to the page. That edge
    // lies opposite the one the bars are measured from, for instance the bottom at 0 degrees.
    auto pointAt = [&](int a, int in) -> CPoint {
        switch (s.angle) {
            case 90: return CPoint(int(rect.left + in), int(rect.top + a));
            case 180: return CPoint(int(rect.right - a), int(rect.top + in));
            case 270: return CPoint(int(rect.right - in), int(rect.bottom - a));
            default: return CPoint(int(rect.left + a), int(rect.bottom - in));
        }
    };
    const unsigned oldAlign = canvas->SetTextAlign(textAlign);
    // The first line takes as many average characters as fit the bars, at least one, and the
    // remainder goes to the second. If everything fits, no second line is written.
    const size_t firstLine = lines == 2 ? size_t(std::max(1, v / cw)) : text.size();
    const std::u16string one = text.substr(0, firstLine);
    CPoint at = pointAt(along, inward);
    if (!dx.empty())
        canvas->ExtTextOut(int(at.x), int(at.y), 0, nullptr, one.data(), unsigned(one.size()), dx.data());
    else
        canvas->TextOut(int(at.x), int(at.y), one);
    if (firstLine < text.size()) {
        const int sign = (s.angle == 180 || s.angle == 270) ? -1 : 1;
        // For either sign the second line moves towards the outer edge. With H = 1 the first line
        // is 22 in and the second 11 at 0 and 90 degrees, or 13 at 180 and 270.
        at = pointAt(along, inward - int(21 * s.H * 0.5 * sign + 1) * sign);
        canvas->TextOut(int(at.x), int(at.y), text.substr(firstLine));
    }
    canvas->SetTextAlign(oldAlign);
    // The font has to be deselected before the unique_ptr destroys it on return.
    canvas->SelectObject(oldFont);
    canvas->SetBkMode(oldMode);
}

// ---- GS1 Composite ----

void CBcdObj::DrawGs1Composite(NxCanvas* canvas, DrawFlag flags, CRect& rect, double xScale, double yScale) {
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    const CBcdGs1CompositeData& set = gs1CompositeData;
    const int bw = std::clamp(int(set.barWidth), 0, 3);
    const int base = GetBasePrinterResolution();
    // Module width in quarter units, twice the kRssModule entry, so that g * 0.25 matches the half
    // units of the linear part. The narrowest, 6, needs a root and a base resolution above 225;
    // otherwise 8 is used.
    const int g = bw == 3 ? 16 : bw == 2 ? 12 : bw == 1 ? 8 : ((m_pRoot && base > 225) ? 6 : 8);
    int mw, mh, t, q;
    if (!s.real) {
        mw = std::max(2, int(s.L * g * 0.25 + 0.3));
        mh = std::max(2, int(g * set.aspect * s.H * 0.25 + 0.3));
        // The same margin as in DrawRss, which keeps the two-dimensional part in line with the
        // bars below it.
        t = int(set.margin ? 46 * s.L : s.L);
        q = int(g * s.H * 0.25 * 2);
    } else {
        const double a0 = GetResolutionAspect(0, canvas), a1 = GetResolutionAspect(1, canvas);
        mw = std::max(2, int(a0 * int(0.3 + g * s.D * 0.25)));
        mh = std::max(2, int(a1 * int(g * set.aspect * s.D * 0.25 + 0.3)));
        t = int(a0 * int(set.margin ? 46 * s.D : s.D));
        q = int(a1 * int(g * s.D * 0.25 * 2));
    }
    // Shifts the two-dimensional part along the row by whole modules relative to the linear
    // symbol.
    const int k = set.compositeExtraModules;
    MatrixWalk walk{canvas, s.angle, mw, mh, 0, true, 0, 0};
    switch (s.angle) {
        case 90: walk.x = int(rect.right - (q + mh)); walk.y = int(rect.top + t + k * mw); break;
        case 180: walk.x = int(rect.right - t - (k + 1) * mw); walk.y = int(rect.bottom - (q + mh)); break;
        case 270: walk.x = int(rect.left + q); walk.y = int(rect.bottom - t - (k + 1) * mw); break;
        default: walk.x = int(rect.left + t + k * mw); walk.y = int(rect.top + q); break;
    }
    const int rows = GetPdfRow(0);
    walk.Symbol(rows, GetPdfCell(0), [&](int r, int c) { return MtstPdfcell(0, c, r) != 0; });
    // Where the rows of the two-dimensional part end, measured inward from the bar edge.
    const int end = q + rows * mh;
    // These models get a separator of double height; the factor also enlarges the scale across the
    // rows passed to DrawRss.
    const int F = (set.model >= 14 && set.model <= 21) ? 2 : 1;
    const int e = (bw == 0 && (base < 226 || !m_pRoot)) ? 1 : bw;
    const std::vector<uint8_t>& sep = set.separatorData.symbolPattern;
    // The separator's row count is read from the first two bytes of its image, as DrawRss does, to
    // know how much height it needs.
    const int Z = sep.size() >= 2 ? std::max(1, sep[0] | (sep[1] << 8)) : 1;
    const int N = int(kRssModule[e] * Z * F * s.H * 0.5);
    const int y = end;
    CRect linear = rect, separator = rect;
    // DrawRss leaves one unit free at the start, so the rectangles begin that much earlier. On
    // screen with end = 100, H = 1, F = 1 and N = 2, the separator's rectangle is 99 to 103 with
    // bars from 100 to 102, and the linear one starts at 101 with bars from 102.
    const int top = int(y - s.H * F) + N, sepTop = int(y - s.H * F), sepBottom = int(y + N + s.H);
    switch (s.angle) {
        case 90:
            linear.right = rect.right - top;
            separator.right = rect.right - sepTop;
            separator.left = rect.right - sepBottom;
            break;
        case 180:
            linear.bottom = rect.bottom - top;
            separator.bottom = rect.bottom - sepTop;
            separator.top = rect.bottom - sepBottom;
            break;
        case 270:
            linear.left = rect.left + top;
            separator.left = rect.left + sepTop;
            separator.right = rect.left + sepBottom;
            break;
        default:
            linear.top = rect.top + top;
            separator.top = rect.top + sepTop;
            separator.bottom = rect.top + sepBottom;
            break;
    }
    DrawRss(set.linearData, canvas, flags, linear, xScale, yScale);
    // F must enlarge just the direction across the rows, which is xScale when turned and yScale
    // otherwise.
    DrawRss(set.separatorData, canvas, flags, separator, s.turned ? xScale * F : xScale,
            s.turned ? yScale : yScale * F);
}

// ---- postal ----

namespace {
// Bars along the start edge, each inward from the bar edge.
struct PostalBar {
    // Distance from the bar edge and length, both in units that are multiplied by H when drawn.
    int inward, length;
};
}  // namespace

void CBcdObj::DrawNewpostObj(NxCanvas* canvas, CRect& rect, double xScale, double yScale) {
    if (!postalBars) return;
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    const double a0 = GetResolutionAspect(0, canvas);
    const int w = s.real ? int(a0 * int(4 * s.D + 0.3)) : int(4 * s.L + 0.3);
    const int e = s.real ? int(a0 * int(16 * s.D)) : int(16 * s.L);
    // Indexed by bar kind; entry 0 is a filler. Kind 1 spans 16 to 41, kind 2 the part from 16 to
    // 33, kind 3 from 24 to 41 and kind 4 from 24 to 33, the stretch common to all four.
    static const PostalBar kinds[5] = {{0, 0}, {16, 25}, {16, 17}, {24, 17}, {24, 9}};
    int along = e;
    BcdRectBatch batch(canvas);
    const int count = std::clamp(int(postalBarCount), 0, 200);
    for (int i = 0; i < count; ++i) {
        // Two bars per byte, the high half first: bar 5 is the low half of byte 2.
        const uint8_t byte = postalBars[size_t(i / 2)];
        const int kind = (i % 2) ? (byte & 0x0F) : (byte >> 4);
        // An unknown kind is skipped without moving along, so it leaves no hole between the bars.
        if (kind < 1 || kind > 4) continue;
        BcdFillAlong(batch, rect, s.angle, along, w, int(kinds[kind].inward * s.H), int(kinds[kind].length * s.H));
        // Bar and space have the same width.
        along += 2 * w;
    }
}

void CBcdObj::DrawImbObj(NxCanvas* canvas, DrawFlag flags, CRect& rect, double xScale, double yScale) {
    if (!imbBars) return;
    const Scales s = ScalesOf(*this, canvas, xScale, yScale);
    // The bars follow the printer's dots even on the screen, but beyond the width
    // tables Draw leaves the canvas in 1/720 inch: there they take the 720-dpi
    // sizes, or the symbol would come out that many times too long and run past
    // its rectangle.
    const bool beyond = IsBeyondWidthTables(canvas);
    const double D = beyond ? 720 / 180.0 : s.D;
    const double a0 = beyond ? 1.0 : GetResolutionAspect(0, canvas);
    // Bar and space are rounded to whole dots separately, so each bar has the same width and
    // pitch: at D = 4 and aspect 1 they are 16 and 20.
    int bw = int(int(4 * D + 0.3) * a0), sp = int(int(5 * D + 0.3) * a0);
    int margin = int(a0 * int(16 * D)), top = int(4 * s.H);
    // With this flag the bars grow by 3 at the expense of the spaces, so the pitch stays the same
    // (19 + 17 is still 36), and the symbol starts at the very edge.
    if (flags & 0x2000000) {
        bw += 3;
        sp -= 3;
        margin = top = 0;
    }
    // Element 0 holds the number of bars and the states follow from element 1, hence the loop from
    // 1 up to and including count.
    const int count = std::clamp(int(imbBars.get()[0]), 0, 130);
    int along = margin;
    BcdRectBatch batch(canvas);
    for (int i = 1; i <= count; ++i) {
        const int state = imbBars.get()[i];
        int inward, length;
        switch (state) {
            case 1: inward = top; length = int(25 * s.H); break;
            case 2: inward = top; length = int(17 * s.H); break;
            case 3: inward = int(12 * s.H); length = int(17 * s.H); break;
            case 4: inward = int(12 * s.H); length = int(9 * s.H); break;
            // This continue belongs to the for loop: an unknown state draws nothing and takes no
            // room.
            default: continue;
        }
        BcdFillAlong(batch, rect, s.angle, along, bw, inward, length);
        along += bw + sp;
    }
}

}  // namespace ngxcore
