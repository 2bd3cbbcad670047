// Setting text as a user enters it: 10,000 characters in 50 wrapped text
// objects on a 200 x 250 mm label, in five script mixtures. Ours sets the
// text (with its automatic multi-byte and right-to-left font switches),
// lays it out and prints the 300-dpi image, all inside the timed loop; the
// peer chooses the same faces per character, shapes each stretch with
// HarfBuzz, breaks the lines with ICU's line iterator at the same width and
// shows the glyphs with Cairo into an image of the same size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "LabelOnPrinter.h"
#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "TextPeer.h"
#include "base/MulDiv.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"
#include "text/TextObj.h"

using namespace ngxcore;

namespace {

constexpr int kObjects = 50;
constexpr size_t kUnitsPerObject = 200;
constexpr int kWidth = 5670, kHeight = 7087;  // 200 x 250 mm in document units
constexpr int kFontSize = 80;                 // 8 points

const std::vector<nuvexbench::TextMixture>& kMixtures = nuvexbench::TextMixtures();

std::u16string ObjectText(const nuvexbench::TextMixture& m) { return nuvexbench::MixtureText(m, kUnitsPerObject); }

struct Label {
    std::unique_ptr<Ngx> doc;
    std::vector<CTextObj*> texts;  // owned by the page
    CRect printable;
    tagSIZE size{};
    cairo_format_t format = CAIRO_FORMAT_RGB24;
    int dpi = 0;
    int contentWidth = 0;  // document units
};

Label& TheLabel() {
    static Label label = [] {
        Label l;
        l.doc = nuvexbench::OpenLabel(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle", u"Tavimo HV-2100",
                                      tagSIZE{kWidth, kHeight}, l.printable);
        if (!l.doc) return l;
        const long rows = kObjects / 2, rowHeight = (l.printable.Height() - 40) / rows;
        for (int i = 0; i < kObjects; ++i) {
            const long left = l.printable.left + 20 + (i % 2) * l.printable.Width() / 2;
            const long top = l.printable.top + 20 + (i / 2) * rowHeight;
            auto* t = new CTextObj(CRect(left, top, left + l.printable.Width() / 2 - 40, top + 60));
            t->SetRoot(l.doc.get());
            t->m_fontCur.SetFaceName(u"DejaVu Sans");
            t->m_fontCur.SetPoint(kFontSize, kFontSize);
            t->m_nOrgPoint = kFontSize;
            t->m_nTextControl = LONGTEXT;
            t->m_bUndetermined = false;
            l.doc->GetCurrentPage()->Add(t, nullptr);
            l.texts.push_back(t);
            if (i == 0) l.contentWidth = int(t->m_rect.Width()) - 2 * t->GetRectMargin();
        }
        const nuvexbench::PrintImageShape shape = nuvexbench::ShapeOfPrintImage(*l.doc);
        l.size = shape.size;
        l.format = shape.format;
        l.dpi = shape.dpi;
        return l;
    }();
    return label;
}

void BM_SetLayoutPrint(benchmark::State& state) {
    Label& l = TheLabel();
    if (l.texts.empty() || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    const nuvexbench::TextMixture& m = kMixtures[state.range(0)];
    const std::u16string text = ObjectText(m);
    long ink = 0;
    for (auto _ : state) {
        for (CTextObj* t : l.texts) t->SetText(text, false);
        cairo_surface_t* image = l.doc->getPrintingImage(PrintingImageRegion(0));
        if (!image) {
            state.SkipWithError("no print image");
            return;
        }
        if (ink == 0) {
            state.PauseTiming();
            ink = nuvexbench::InkOf(image);
            state.ResumeTiming();
        }
        cairo_surface_destroy(image);
    }
    for (CTextObj* t : l.texts)
        if (t->GetCharCount() != int(text.size()) || t->m_vecLine.size() < 2) {
            state.SkipWithError("the text was not set and wrapped");
            return;
        }
    if (ink < 1000) state.SkipWithError("the print image has no text");
    state.SetLabel(m.name);
    state.counters["lines"] = double(l.texts.front()->m_vecLine.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()) * kObjects);
}

nuvexbench::PeerFaces& ThePeerFaces(double pixels) {
    static nuvexbench::PeerFaces faces(pixels);
    return faces;
}

void BM_HarfBuzzIcuCairo(benchmark::State& state) {
    Label& l = TheLabel();
    if (l.texts.empty() || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    const nuvexbench::TextMixture& m = kMixtures[state.range(0)];
    const std::u16string text = ObjectText(m);
    const double pixels = kFontSize * l.dpi / 720.0;
    nuvexbench::PeerFaces& f = ThePeerFaces(pixels);
    const double width = l.contentWidth * l.dpi / 720.0;
    const double lineHeight = pixels * 1.2;
    nuvexbench::PeerText peer;
    if (!peer.ready()) {
        state.SkipWithError("no ICU line iterator");
        return;
    }
    const auto dot = [&](int64_t v) { return MulDiv(int(v), l.dpi, 720); };
    const int ox = dot(l.printable.left), oy = dot(l.printable.top);
    long ink = 0;
    size_t lines = 0;
    for (auto _ : state) {
        cairo_surface_t* image = cairo_image_surface_create(l.format, int(l.size.cx), int(l.size.cy));
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        lines = 0;
        for (CTextObj* t : l.texts) {
            peer.Shape(f, text);
            lines += peer.Break(width);
            const double x0 = dot(t->m_rect.left + t->GetRectMargin()) - ox;
            const double y0 = dot(t->m_rect.top + t->GetRectMargin()) - oy + pixels;
            peer.Draw(cr, f, x0, y0, lineHeight);
        }
        cairo_destroy(cr);
        cairo_surface_flush(image);
        if (ink == 0) {
            state.PauseTiming();
            ink = nuvexbench::InkOf(image);
            state.ResumeTiming();
        }
        cairo_surface_destroy(image);
    }
    if (ink < 1000) state.SkipWithError("the peer's image has no text");
    state.SetLabel(m.name);
    state.counters["lines"] = double(lines) / kObjects;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()) * kObjects);
}

BENCHMARK(BM_SetLayoutPrint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarfBuzzIcuCairo)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<nuvexbench::PeerPair> pairs;
    for (int i = 0; i < int(kMixtures.size()); ++i)
        pairs.push_back({"BM_SetLayoutPrint/" + std::to_string(i), "BM_HarfBuzzIcuCairo/" + std::to_string(i),
                         std::string("10,000 characters, ") + kMixtures[i].name +
                             ": setText + layout + 300-dpi print / hb_shape + ICU lines + cairo_show_glyphs"});
    return nuvexbench::RunAgainstPeers(argc, argv, pairs);
}
