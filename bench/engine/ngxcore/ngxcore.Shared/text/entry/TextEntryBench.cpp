// Setting text as a user enters it: 100 characters in one wrapped text
// object, or 10,000 in 50, on a 200 x 250 mm label, in five script
// mixtures, every object a text of its own and every repetition new ones
// (of the same mixture and length). Ours sets the text (with its automatic
// multi-byte and right-to-left font switches), lays it out and prints the
// 300-dpi image, all inside the timed loop: on objects that hold laid-out
// texts already (an edit, or the next merged record), and on new objects.
// The peer chooses the same faces per character, shapes each stretch with
// HarfBuzz, breaks the lines with ICU's line iterator at the same width and
// shows the glyphs with Cairo into an image of the same size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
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
// 100 characters in one text, 10,000 in 50.
const int64_t kTotals[] = {100, 10000};
constexpr int kWidth = 5670, kHeight = 7087;  // 200 x 250 mm in document units
constexpr int kFontSize = 80;                 // 8 points

const std::vector<nuvexbench::TextMixture>& kMixtures = nuvexbench::TextMixtures();

size_t UnitsPerObject(int64_t total) { return std::min(size_t(total), kUnitsPerObject); }
int ObjectsOf(int64_t total) { return int(size_t(total) / UnitsPerObject(total)); }

// The texts of one repetition, new on both sides of a pair alike.
std::vector<std::u16string> TextsOf(const nuvexbench::TextMixture& m, int64_t total) {
    static uint32_t seed = 0;
    std::vector<std::u16string> texts;
    for (int i = 0; i < ObjectsOf(total); ++i)
        texts.push_back(nuvexbench::SeededMixtureText(m, UnitsPerObject(total), ++seed));
    return texts;
}

struct Label {
    std::unique_ptr<Ngx> doc;
    std::vector<CTextObj*> texts;  // owned by the page
    CRect printable;
    tagSIZE size{};
    cairo_format_t format = CAIRO_FORMAT_RGB24;
    int dpi = 0;
    int contentWidth = 0;  // document units

    // The frame of object i of kObjects, two columns of wrapped texts.
    CRect FrameOf(int i) const {
        const long rows = kObjects / 2, rowHeight = (printable.Height() - 40) / rows;
        const long left = printable.left + 20 + (i % 2) * printable.Width() / 2;
        const long top = printable.top + 20 + (i / 2) * rowHeight;
        return CRect(left, top, left + printable.Width() / 2 - 40, top + 60);
    }
    // Puts count new, empty text objects on the page in place of the ones
    // it held.
    void NewTexts(int count) {
        for (CTextObj* t : texts) {
            doc->GetCurrentPage()->RemoveObject(t);
            delete t;
        }
        texts.clear();
        for (int i = 0; i < count; ++i) {
            auto* t = new CTextObj(FrameOf(i));
            t->SetRoot(doc.get());
            t->m_fontCur.SetFaceName(u"DejaVu Sans");
            t->m_fontCur.SetPoint(kFontSize, kFontSize);
            t->m_nOrgPoint = kFontSize;
            t->m_nTextControl = LONGTEXT;
            t->m_bUndetermined = false;
            doc->GetCurrentPage()->Add(t, nullptr);
            texts.push_back(t);
            if (i == 0) contentWidth = int(t->m_rect.Width()) - 2 * t->GetRectMargin();
        }
    }
};

Label& TheLabel() {
    static Label label = [] {
        Label l;
        l.doc = nuvexbench::OpenLabel(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle", u"Tavimo HV-2100",
                                      tagSIZE{kWidth, kHeight}, l.printable);
        if (!l.doc) return l;
        l.NewTexts(kObjects);
        const nuvexbench::PrintImageShape shape = nuvexbench::ShapeOfPrintImage(*l.doc);
        l.size = shape.size;
        l.format = shape.format;
        l.dpi = shape.dpi;
        return l;
    }();
    return label;
}

// Sets new texts and prints: on the label's objects as they are when
// fresh is false (holding laid-out texts of the mixture), else on new
// objects made for each repetition.
void SetLayoutPrint(benchmark::State& state, bool fresh) {
    Label& l = TheLabel();
    if (!l.doc || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    const nuvexbench::TextMixture& m = kMixtures[size_t(state.range(0))];
    const int64_t total = state.range(1);
    if (!fresh) {
        l.NewTexts(ObjectsOf(total));
        const std::vector<std::u16string> first = TextsOf(m, total);
        for (size_t i = 0; i < l.texts.size(); ++i) l.texts[i]->SetText(first[i], false);
    }
    long ink = 0;
    std::vector<std::u16string> texts;
    for (auto _ : state) {
        state.PauseTiming();
        texts = TextsOf(m, total);
        if (fresh) l.NewTexts(ObjectsOf(total));
        state.ResumeTiming();
        for (size_t i = 0; i < l.texts.size(); ++i) l.texts[i]->SetText(texts[i], false);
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
    for (size_t i = 0; i < l.texts.size(); ++i)
        if (l.texts[i]->GetCharCount() != int(texts[i].size()) || l.texts[i]->m_vecLine.size() < 2) {
            state.SkipWithError("the text was not set and wrapped");
            return;
        }
    if (ink < 200) state.SkipWithError("the print image has no text");
    state.SetLabel(m.name);
    state.counters["lines"] = double(l.texts.front()->m_vecLine.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * total);
}

void BM_SetLayoutPrint(benchmark::State& state) { SetLayoutPrint(state, false); }
void BM_NewLayoutPrint(benchmark::State& state) { SetLayoutPrint(state, true); }

nuvexbench::PeerFaces& ThePeerFaces(double pixels) {
    static nuvexbench::PeerFaces faces(pixels);
    return faces;
}

void BM_HarfBuzzIcuCairo(benchmark::State& state) {
    Label& l = TheLabel();
    if (!l.doc || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    const nuvexbench::TextMixture& m = kMixtures[size_t(state.range(0))];
    const int64_t total = state.range(1);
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
    // The margin the engine keeps inside a text's frame.
    const int margin = l.texts.empty() ? 0 : l.texts.front()->GetRectMargin();
    long ink = 0;
    size_t lines = 0;
    std::vector<std::u16string> texts;
    for (auto _ : state) {
        state.PauseTiming();
        texts = TextsOf(m, total);
        state.ResumeTiming();
        cairo_surface_t* image = cairo_image_surface_create(l.format, int(l.size.cx), int(l.size.cy));
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        lines = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            const CRect frame = l.FrameOf(int(i));
            peer.Shape(f, texts[i]);
            lines += peer.Break(width);
            const double x0 = dot(frame.left + margin) - ox;
            const double y0 = dot(frame.top + margin) - oy + pixels;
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
    if (ink < 200) state.SkipWithError("the peer's image has no text");
    state.SetLabel(m.name);
    state.counters["lines"] = double(lines) / double(texts.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * total);
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int64_t total : kTotals)
        for (int m = 0; m < int(kMixtures.size()); ++m) b->Args({m, total});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SetLayoutPrint)->Apply(Cases);
BENCHMARK(BM_NewLayoutPrint)->Apply(Cases);
BENCHMARK(BM_HarfBuzzIcuCairo)->Apply(Cases);

}  // namespace

int main(int argc, char** argv) {
    std::vector<nuvexbench::PeerPair> pairs;
    for (int64_t total : kTotals)
        for (int i = 0; i < int(kMixtures.size()); ++i) {
            const std::string args = "/" + std::to_string(i) + "/" + std::to_string(total);
            const std::string what = std::to_string(total) + " characters, " + kMixtures[size_t(i)].name;
            pairs.push_back({"BM_SetLayoutPrint" + args, "BM_HarfBuzzIcuCairo" + args,
                             what + ": new setText on laid-out texts + layout + 300-dpi print / hb_shape + "
                                    "ICU lines + cairo_show_glyphs"});
            pairs.push_back({"BM_NewLayoutPrint" + args, "BM_HarfBuzzIcuCairo" + args,
                             what + ": setText on new texts + layout + 300-dpi print / hb_shape + ICU lines + "
                                    "cairo_show_glyphs"});
        }
    return nuvexbench::RunAgainstPeers(argc, argv, pairs);
}
