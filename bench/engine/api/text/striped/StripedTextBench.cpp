// A label of ten texts in the striped effect (horizontal lines through the
// characters), each its own words, printed at 300 dpi: the print image
// ours makes, against Cairo clipping an image of the same size to the same
// stripes and showing the texts HarfBuzz shaped in the same face, one line
// each, at the same places. Ours is checked to leave the stripes blank: the
// striped print holds less ink than the same label printed plain.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "ApiBenchEngine.h"
#include "CoreFontEffect.h"
#include "NCWTextControl.h"
#include "NCWNgx.h"
#include "Object/NCWText.h"
#include "PeerComparison.h"
#include "ProcessMemory.h"
#include "TextPeer.h"
#include "text/TextObj.h"

namespace {

constexpr int kTexts = 10;
constexpr size_t kUnits = 40;
constexpr int kRepetitions = 5;
const std::string kRepeated = "/repeats:" + std::to_string(kRepetitions);

std::vector<std::u16string> Texts() {
    static uint32_t seed = 0;
    std::vector<std::u16string> texts;
    for (int i = 0; i < kTexts; ++i)
        texts.push_back(nuvexbench::SeededMixtureText(nuvexbench::TextMixtures()[0], kUnits, ++seed));
    return texts;
}

// A 300-dpi label with the texts one under the other, each on one line at
// 24 points, striped unless plain.
std::unique_ptr<NCWNgx> Label(const std::vector<std::u16string>& texts, bool plain,
                              std::vector<std::shared_ptr<NCWText>>* made = nullptr) {
    apibench::StartEngine();
    auto doc = std::make_unique<NCWNgx>(NCWPrinter::HV_2100);
    doc->setDefaultFontSB("DejaVu Sans");
    NCWObjectManager& manager = doc->sheet().objectManager();
    for (size_t i = 0; i < texts.size(); ++i) {
        auto t = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
        if (!t) return nullptr;
        manager.add(t);
        t->setControl(NCWTextControl::FREE);
        t->setText(nuvexbench::Utf8(texts[i]));
        if (!plain) t->setFontEffect(CoreFontEffect(CoreFontEffect::HORIZONTAL).rawValue());
        t->setPosition({150, 100 + 260.0 * double(i)});
        if (made) made->push_back(t);
    }
    return doc;
}

void BM_StripedTextsPrint(benchmark::State& state) {
    long striped = 0, plain = 0;
    nuvexbench::ResetPeak();
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::u16string> texts = Texts();
        std::unique_ptr<NCWNgx> doc = Label(texts, false);
        if (!doc) return state.SkipWithError("no label");
        state.ResumeTiming();
        const auto image = doc->getPrintingImage(0);
        state.PauseTiming();
        if (!image) return state.SkipWithError("no print image");
        if (striped == 0) {
            striped = apibench::InkOf(*image);
            const auto flat = Label(texts, true)->getPrintingImage(0);
            if (flat) plain = apibench::InkOf(*flat);
        }
        state.ResumeTiming();
    }
    if (striped < 100 || striped >= plain)
        state.SkipWithError("the print shows no stripes through the texts");
    state.counters["peak_MiB"] = nuvexbench::StatusKiB("VmHWM") / 1024;
}

// The peer: the stripes ours draws (a line two thirds of the way through
// each 18 units of 720 per inch: 6 of every 18 rows left blank, from the
// image's top) as a clip, and each text shaped and shown on one line at
// the place and size ours gives it.
void BM_CairoStripedTexts(benchmark::State& state) {
    std::vector<std::shared_ptr<NCWText>> made;
    std::unique_ptr<NCWNgx> doc = Label(Texts(), false, &made);
    if (!doc) return state.SkipWithError("no label");
    const auto image = doc->getPrintingImage(0);
    if (!image) return state.SkipWithError("no print image");
    const double dpi = doc->getCurrentPrinterDpi();
    const double k = dpi / 720.0;
    const DRect print = doc->sheet().paper().printRect();
    nuvexbench::PeerFaces faces(24 * 10 * k);
    nuvexbench::PeerText peer;
    if (!peer.ready()) return state.SkipWithError("no ICU line iterator");
    const double period = 18 * k, blank = 6 * k;
    long ink = 0;
    nuvexbench::ResetPeak();
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::u16string> texts = Texts();
        state.ResumeTiming();
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (double y = 0; y < image->height; y += period)
            cairo_rectangle(cr, 0, y + blank, image->width, period - blank);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        faces.Restore();
        for (size_t i = 0; i < made.size(); ++i) {
            const DRect r = made[i]->objRect();
            peer.Shape(faces, texts[i]);
            peer.Break(1e9);
            peer.Draw(cr, faces, (r.origin.x - print.origin.x) * k,
                      (r.origin.y - print.origin.y) * k + faces.pixels() * 0.93, faces.pixels() * 1.2);
        }
        cairo_destroy(cr);
        if (ink == 0) {
            state.PauseTiming();
            ink = nuvexbench::InkOf(surface);
            state.ResumeTiming();
        }
        cairo_surface_destroy(surface);
    }
    if (ink < 100) state.SkipWithError("the peer's image has no text");
    state.counters["peak_MiB"] = nuvexbench::StatusKiB("VmHWM") / 1024;
}

void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_StripedTextsPrint)->Apply(Repeated);
BENCHMARK(BM_CairoStripedTexts)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
    const std::vector<nuvexbench::PeerPair> pairs = {
        {"BM_StripedTextsPrint" + kRepeated, "BM_CairoStripedTexts" + kRepeated,
         "ten striped texts printed at 300 dpi / the same stripes as a Cairo clip, hb_shape + "
         "cairo_show_glyphs"},
    };
    nuvexbench::CommandLine line(argc, argv, {"--benchmark_enable_random_interleaving=true"});
    return nuvexbench::RunAgainstPeers(line.argc(), line.argv(), pairs);
}
