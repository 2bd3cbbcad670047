// The print image at 300 dpi of a 100 x 60 mm page holding 200 rectangles
// filled with patterns and textures, next to plain Cairo filling the same
// rectangles with the same tiles into an image surface of the same size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "base/MulDiv.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "gdi/NxBitmap.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/RectObj.h"

using namespace ngxcore;

namespace {

// Builds one document page of filled rectangles, times getPrintingImage on it, and times the same
// fills made directly with Cairo. ThePage does the setup once and records the rectangles,
// printable area, image size, pixel format and resolution, from which BM_Cairo takes its surface
// and coordinates. Tile converts the bitmaps to Cairo surfaces before the peer's loop starts. Both
// benchmarks skip with an error unless there is a document at 300 dpi.
constexpr int kObjects = 200;
// The product must equal kObjects, or the grid would overflow the printable area or leave cells
// empty.
constexpr int kColumns = 20, kRows = 10;
// There are 720 units to the inch: 100 / 25.4 * 720 = 2834.6, rounded to 2835.
constexpr int kWidth = 2835, kHeight = 1701;  // 100 x 60 mm in document units
constexpr unsigned kPatternStripHigh = 3001;  // 16-dot tiles, chosen above 225 dpi
constexpr unsigned kFirstTexture = 530;

struct Fill {
    CRect rect;
    bool texture;
    int index;  // pattern 1-59 or texture 0-19
};

// The rectangles and the printable area are in document units, size is in pixels. Without a
// document dpi stays 0, which makes both benchmarks skip.
struct Page {
    std::unique_ptr<Ngx> doc;
    std::vector<Fill> fills;
    CRect printable;
    tagSIZE size{};
    cairo_format_t format = CAIRO_FORMAT_RGB24;
    int dpi = 0;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Page& ThePage() {
    static Page page = [] {
        Page p;
        UninitializeNgxCore();
        InitializeNgxCore(1033, u"Nuvex Bench", u"", u"");
        printer_test::UsePrinterFolder(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle");
        CLayoutSheet::m_bAutoInit = true;
        p.doc.reset(dynamic_cast<Ngx*>(CreateNgx(u"Tavimo HV-2100", 0).release()));
        if (!p.doc) return p;
        CLayoutSheet* sheet = p.doc->GetLayoutSheet();
        sheet->m_bAuto = false;
        sheet->m_bPortrait = true;
        sheet->m_sizeSheet = tagSIZE{kWidth, kHeight};
        // Comes after the sheet's fields are changed and before GetSheetRect, so that the
        // rectangle is worked out for the new size.
        p.doc->ClearSheetRectCache();
        tagRECT pr{};
        p.doc->GetSheetRect(nullptr, &pr, true);
        p.printable = CRect(pr);
        // Whole-number division leaves fewer than 20 units unused at the right and fewer than 10
        // at the bottom.
        const int64_t cw = p.printable.Width() / kColumns, ch = p.printable.Height() / kRows;
        for (int i = 0; i < kObjects; ++i) {
            const int64_t x = p.printable.left + (i % kColumns) * cw, y = p.printable.top + (i / kColumns) * ch;
            // Even objects take patterns 1 to 59, odd ones textures 0 to 19, both wrapping round:
            // i = 116 gives pattern 59, i = 118 pattern 1 again, and i = 41 texture 0. The inset
            // of 5 units leaves 10 between neighbours, about 4 dots at 300 dpi.
            Fill f{CRect(x + 5, y + 5, x + cw - 5, y + ch - 5), i % 2 == 1, i % 2 ? (i / 2) % 20 : 1 + (i / 2) % 59};
            auto* r = new CRectObj(f.rect);
            r->SetRoot(p.doc.get());
            r->m_pen.m_nStyle = 5;
            r->m_brush.m_nStyle = f.texture ? 5 : 3;
            // m_nHatch carries the index for both kinds of fill; the brush style and m_nFillMethod
            // tell them apart and have to be set as a pair.
            r->m_brush.m_nHatch = uint32_t(f.index);
            r->m_nFillMethod = f.texture ? 2 : 1;
            p.doc->GetCurrentPage()->Add(r, nullptr);
            p.fills.push_back(f);
        }
        p.doc->getPrintingBitmapSize(p.size);
        p.dpi = int(sheet->GetNxPrinter()->GetCurRes().cx);
        // One image is drawn during setup to learn its pixel format for the peer. It also keeps
        // the page's first rendering out of the timed loop.
        if (cairo_surface_t* once = p.doc->getPrintingImage(PrintingImageRegion(0))) {
            p.format = cairo_image_surface_get_format(once);
            cairo_surface_destroy(once);
        }
        return p;
    }();
    return page;
}

// A 24-bit bottom-up BMP of the data bundle cut to a Cairo surface.
Surface Tile(unsigned id, int x, int w) {
    NxBitmap bitmap;
    tagBITMAP b{};
    // A bitmap of another depth, or a slice reaching past its right edge, gives a null tile, and
    // BM_Cairo passes over the fills that use it.
    if (!bitmap.LoadBitmap(id) || !bitmap.GetBitmap(&b) || b.bmBitsPixel != 24 || x + w > b.bmWidth)
        return nullptr;
    const int h = b.bmHeight;
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    // Cairo requires a flush before its pixels are accessed directly and a mark_dirty after they
    // are written.
    cairo_surface_flush(s.get());
    unsigned char* out = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    const auto* in = static_cast<const unsigned char*>(b.bmBits);
    for (int row = 0; row < h; ++row) {
        // Rows are stored bottom first: with h = 16, output row 0 reads stored row 15. A slice at
        // x = 32 starts 96 bytes into the row.
        const unsigned char* src = in + size_t(h - 1 - row) * size_t(b.bmWidthBytes) + size_t(x) * 3;
        auto* dst = reinterpret_cast<uint32_t*>(out + size_t(row) * size_t(stride));
        // Source bytes are blue, green, red; Cairo wants one native 32-bit word, so 10 20 30 in
        // hex becomes 0x302010.
        for (int col = 0; col < w; ++col, src += 3) dst[col] = uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

void BM_PrintImage(benchmark::State& state) {
    Page& page = ThePage();
    if (!page.doc || page.dpi != 300) {
        state.SkipWithError("no 300 dpi document");
        return;
    }
    for (auto _ : state) {
        cairo_surface_t* image = page.doc->getPrintingImage(PrintingImageRegion(0));
        benchmark::DoNotOptimize(image);
        // The caller owns the returned surface and has to destroy it on each pass.
        if (image) cairo_surface_destroy(image);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_Cairo(benchmark::State& state) {
    Page& page = ThePage();
    if (!page.doc || page.dpi != 300) {
        state.SkipWithError("no 300 dpi document");
        return;
    }
    std::vector<Surface> patterns, textures;
    // Tiles lie side by side in one strip, so tile 3 starts at x = 48. Patterns count from 1;
    // loading slot 0 as well lets f.index be used without an offset.
    for (int n = 0; n < 60; ++n) patterns.push_back(Tile(kPatternStripHigh, 16 * n, 16));
    for (int n = 0; n < 20; ++n) textures.push_back(Tile(kFirstTexture + unsigned(n), 0, 64));
    // Document units to dots: 2835 * 300 / 720 gives 1181.
    const auto dot = [&](int64_t v) { return MulDiv(int(v), page.dpi, 720); };
    const int ox = dot(page.printable.left), oy = dot(page.printable.top);
    for (auto _ : state) {
        // Created inside the loop, so allocating the surface and painting it white count towards
        // the peer's time.
        Surface image(cairo_image_surface_create(page.format, int(page.size.cx), int(page.size.cy)));
        cairo_t* cr = cairo_create(image.get());
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Fill& f : page.fills) {
            cairo_surface_t* tile = (f.texture ? textures : patterns)[size_t(f.index)].get();
            if (!tile) continue;
            const int x = dot(f.rect.left) - ox, y = dot(f.rect.top) - oy;
            // Placing the source at x, y starts the tile at each rectangle's own corner. Extend
            // and filter belong to the source pattern, so they must be set again after every
            // change of source.
            cairo_set_source_surface(cr, tile, x, y);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            // Width and height are differences of converted edges, not converted lengths, so each
            // edge lands on the dot its own coordinate gives.
            cairo_rectangle(cr, x, y, dot(f.rect.right) - ox - x, dot(f.rect.bottom) - oy - y);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(image.get());
        benchmark::DoNotOptimize(image.get());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_PrintImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The first two strings must match the names registered with BENCHMARK above; the third is the
    // label of their ratio.
    return nuvexbench::RunAgainstPeers(argc, argv,
                                       {{"BM_PrintImage", "BM_Cairo", "getPrintingImage / plain Cairo"}});
}
