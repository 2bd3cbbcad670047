// Texts as Insert makes them: each through the object manager's newObject,
// setText and add, so it takes the frame and the frame mode (wrap and fit
// to the frame) a new text gets on the label. Ours makes the texts and
// prints the label, all inside the timed loop; the peer shapes each text
// once with HarfBuzz in the faces the engine picks, searches the largest
// size at which ICU's line opportunities give lines that fill the same
// frame, and shows them with Cairo into an image of the same size. Every
// object gets a text of its own and every repetition new ones (of the same
// mixture and length), as a label's texts differ. The re-set pairs set a
// new text on each object of a label whose texts were inserted and fitted
// (what an edit or each merged record does), and print. The keystroke pair
// types one character into a fitted 200-character Japanese text, which is
// fitted again and printed; the peer shapes, fits and draws the longer
// text. Both sides of every pair run the same repetitions and
// compare by their medians: one run each moves by more than a change of a
// few per cent on a shared machine.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ApiBenchEngine.h"
#include "NCWNgx.h"
#include "Object/NCWText.h"
#include "PeerComparison.h"
#include "ProcessMemory.h"
#include "TextPeer.h"
#include "text/TextObj.h"

namespace {

constexpr size_t kUnitsPerObject = 200;
// 100 characters in one text, 10,000 in 50: most fit at the reference size.
const size_t kTotals[] = {100, 10000};
// Texts that must shrink to fit: 500 characters in each of 10 texts on the
// printer's own label, and 60 in each of 10 on a 24 mm tape of a fixed
// length, whose frames are small.
enum Label { kOwnLabel, kTape24 };
struct Shrinking {
    size_t units, count;
    Label label;
    const char* name;
};
const Shrinking kShrinking[] = {
    {500, 10, kOwnLabel, "500 characters a text, 10 texts"},
    {60, 10, kTape24, "60 characters a text on 24 mm tape, 10 texts"},
};
constexpr int kJapanese = 4;
constexpr int kRepetitions = 5;
// The name a benchmark's repetitions report under.
const std::string kRepeated = "/repeats:" + std::to_string(kRepetitions);

// The arguments of a case: the mixture, the total of units, the units of a
// text (0: the total in one text up to 200, else texts of 200) and the
// label.
struct CaseArgs {
    const nuvexbench::TextMixture& mixture;
    size_t total, per;
    Label label;
};
CaseArgs ArgsOf(const benchmark::State& state) {
    const size_t total = size_t(state.range(1));
    const size_t per = state.range(2) > 0 ? size_t(state.range(2)) : std::min(total, kUnitsPerObject);
    return {nuvexbench::TextMixtures()[size_t(state.range(0))], total, per, Label(state.range(3))};
}

// The texts of a case, each its own.
std::vector<std::u16string> TextsOf(const CaseArgs& c) {
    // Every set of texts asked for is new, on both sides of a pair alike.
    static uint32_t seed = 0;
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < c.total / c.per; ++i) texts.push_back(nuvexbench::SeededMixtureText(c.mixture, c.per, ++seed));
    return texts;
}

std::vector<std::string> Utf8Texts(const std::vector<std::u16string>& texts) {
    std::vector<std::string> utf8;
    for (const auto& t : texts) utf8.push_back(nuvexbench::Utf8(t));
    return utf8;
}

ngxcore::CTextObj* CoreOf(const NCWText& t) { return dynamic_cast<ngxcore::CTextObj*>(t.coreObject()); }

// A label of a printer whose new texts wrap and fit to their frame, its
// Latin face the peer's (as the user would pick it in the document's
// settings); the texts go in as Insert puts them.
std::unique_ptr<NCWNgx> NewLabel(Label label = kOwnLabel) {
    apibench::StartEngine();
    if (label == kTape24) {
        auto doc = std::make_unique<NCWNgx>(NCWPrinter::NX_R250W);
        NCWPaper& paper = doc->sheet().paper();
        paper.setMedia(NCWMedia::NX_24mm);
        paper.setAutoLength(false);
        paper.setPaperLength(NCWPaper::convertMMToPixel(50));
        doc->setDefaultFontSB("DejaVu Sans");
        return doc;
    }
    auto doc = std::make_unique<NCWNgx>(NCWPrinter::HV_2100);
    doc->setDefaultFontSB("DejaVu Sans");
    return doc;
}

std::shared_ptr<NCWText> Insert(NCWNgx& doc, const std::string& text) {
    NCWObjectManager& manager = doc.sheet().objectManager();
    auto t = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
    if (!t) return nullptr;
    t->setText(text);
    manager.add(t);
    return t;
}

// Whether a text was set whole, fitted by wrapping in its own frame, and
// lies inside it (or stopped at the smallest size).
const char* CheckFitted(NCWText& t, size_t units) {
    ngxcore::CTextObj* core = CoreOf(t);
    if (!core) return "no engine text";
    if (core->m_nTextControl != ngxcore::LONGTEXTFIXED) return "the inserted text is not in wrap-and-fit mode";
    if (core->GetCharCount() != int(units)) return "the text was not set whole";
    if (core->m_vecLine.empty()) return "the text has no lines";
    if (!core->BlockFits(core->ContentRect()) && core->LargestRunPoint() > 10) return "the text overflows its frame";
    return nullptr;
}

// What the peer needs of a label our side made: the print image's size and
// resolution, and each text's content rectangle and reference size.
struct PeerLabel {
    int width = 0, height = 0, dpi = 0;
    struct Frame {
        double x, y, w, h;  // dots
        int point;          // tenths of a point
    };
    std::vector<Frame> frames;
};

PeerLabel PeerLabelOf(NCWNgx& doc, const std::vector<std::shared_ptr<NCWText>>& texts) {
    PeerLabel p;
    const auto image = doc.getPrintingImage(0);
    p.dpi = int(doc.getCurrentPrinterDpi());
    if (!image || p.dpi <= 0) return p;
    p.width = image->width, p.height = image->height;
    int64_t left = INT64_MAX, top = INT64_MAX;
    for (const auto& t : texts) {
        const ngxcore::CRect c = CoreOf(*t)->ContentRect();
        left = std::min<int64_t>(left, c.left), top = std::min<int64_t>(top, c.top);
    }
    const double k = p.dpi / 720.0;
    for (const auto& t : texts) {
        ngxcore::CTextObj* core = CoreOf(*t);
        const ngxcore::CRect c = core->ContentRect();
        p.frames.push_back({(c.left - left) * k, (c.top - top) * k, c.Width() * k, c.Height() * k,
                            std::max(10, core->m_nOrgPoint)});
    }
    return p;
}

nuvexbench::PeerFaces& FacesAt(double pixels) {
    static std::vector<std::unique_ptr<nuvexbench::PeerFaces>> sizes;
    for (auto& f : sizes)
        if (f->pixels() == pixels) return *f;
    sizes.push_back(std::make_unique<nuvexbench::PeerFaces>(pixels));
    return *sizes.back();
}

// The peer's fit: the text shaped once at its reference size, the largest
// size in tenths of a point whose lines fill the frame found by halving.
// Returns the lines drawn; point takes the size found, in tenths of a point.
size_t PeerFitDraw(cairo_t* cr, nuvexbench::PeerText& peer, const std::u16string& text, const PeerLabel::Frame& f,
                   int dpi, int* point = nullptr) {
    const double pixels = f.point * dpi / 720.0;
    nuvexbench::PeerFaces& faces = FacesAt(pixels);
    faces.Restore();
    peer.Shape(faces, text);
    auto fits = [&](int point) {
        const double k = double(point) / f.point;
        return peer.Break(f.w, k) * pixels * 1.2 * k <= f.h;
    };
    int lo = 10, hi = f.point;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    const double k = double(lo) / f.point;
    if (point) *point = lo;
    const size_t lines = peer.Break(f.w, k);
    peer.Draw(cr, faces, f.x, f.y + pixels * k, pixels * 1.2 * k, k);
    return lines;
}

// One white page of the label's size in black ink, drawn by draw; its ink is
// counted once, untimed.
template <class Draw>
void PeerPage(benchmark::State& state, const PeerLabel& label, long& ink, Draw&& draw) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, label.width, label.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    draw(cr);
    cairo_destroy(cr);
    if (ink == 0) {
        state.PauseTiming();
        ink = nuvexbench::InkOf(image);
        state.ResumeTiming();
    }
    cairo_surface_destroy(image);
}

// Inserts a new text per text (reset false), or inserts other texts of the
// mixture and sets the texts on them once fitted (reset true); prints.
void InsertOrReset(benchmark::State& state, bool reset) {
    const CaseArgs c = ArgsOf(state);
    long ink = 0;
    size_t lines = 0;
    int point = 0;
    nuvexbench::ResetPeak();
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::u16string> texts = TextsOf(c);
        const std::vector<std::string> utf8 = Utf8Texts(texts);
        std::unique_ptr<NCWNgx> doc = NewLabel(c.label);
        std::vector<std::shared_ptr<NCWText>> made;
        if (reset)
            for (const std::string& t : Utf8Texts(TextsOf(c))) made.push_back(Insert(*doc, t));
        state.ResumeTiming();
        if (reset)
            for (size_t i = 0; i < made.size(); ++i) {
                if (made[i]) made[i]->setText(utf8[i]);
            }
        else
            for (const std::string& t : utf8) made.push_back(Insert(*doc, t));
        const auto image = doc->getPrintingImage(0);
        state.PauseTiming();
        if (!image) return state.SkipWithError("no print image");
        for (size_t i = 0; i < made.size(); ++i) {
            if (!made[i]) return state.SkipWithError("no new text");
            if (const char* fault = CheckFitted(*made[i], texts[i].size())) return state.SkipWithError(fault);
        }
        if (ink == 0) ink = apibench::InkOf(*image);
        lines = CoreOf(*made.front())->m_vecLine.size();
        point = CoreOf(*made.front())->LargestRunPoint();
        made.clear();
        doc.reset();
        state.ResumeTiming();
    }
    if (ink < 100) state.SkipWithError("the print image has no text");
    state.SetLabel(c.mixture.name);
    state.counters["lines"] = double(lines);
    state.counters["point"] = double(point);
    state.counters["peak_MiB"] = nuvexbench::StatusKiB("VmHWM") / 1024;
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(1));
}

void BM_InsertFitPrint(benchmark::State& state) { InsertOrReset(state, false); }
void BM_ResetFitPrint(benchmark::State& state) { InsertOrReset(state, true); }

void BM_HarfBuzzIcuCairoFit(benchmark::State& state) {
    const CaseArgs c = ArgsOf(state);
    std::vector<std::u16string> texts = TextsOf(c);
    std::unique_ptr<NCWNgx> doc = NewLabel(c.label);
    std::vector<std::shared_ptr<NCWText>> made;
    for (const auto& t : texts) made.push_back(Insert(*doc, nuvexbench::Utf8(t)));
    const PeerLabel label = PeerLabelOf(*doc, made);
    if (label.frames.size() != texts.size() || label.width == 0) return state.SkipWithError("no label to copy");
    nuvexbench::PeerText peer;
    if (!peer.ready()) return state.SkipWithError("no ICU line iterator");
    long ink = 0;
    size_t lines = 0;
    int point = 0;
    nuvexbench::ResetPeak();
    for (auto _ : state) {
        state.PauseTiming();
        texts = TextsOf(c);
        state.ResumeTiming();
        PeerPage(state, label, ink, [&](cairo_t* cr) {
            for (size_t i = 0; i < texts.size(); ++i) {
                const size_t n = PeerFitDraw(cr, peer, texts[i], label.frames[i], label.dpi, i == 0 ? &point : nullptr);
                if (i == 0) lines = n;
            }
        });
    }
    if (ink < 100) state.SkipWithError("the peer's image has no text");
    state.SetLabel(c.mixture.name);
    state.counters["lines"] = double(lines);
    state.counters["point"] = double(point);
    state.counters["peak_MiB"] = nuvexbench::StatusKiB("VmHWM") / 1024;
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(1));
}

// One character typed at the end of a fitted Japanese text, as the editor
// types it (an edit of the text), then the label printed.
const std::u16string& TypedBase() {
    static const std::u16string base = nuvexbench::MixtureText(nuvexbench::TextMixtures()[kJapanese], kUnitsPerObject);
    return base;
}
const char kTyped[] = "\xE5\xAD\x97";  // U+5B57

void BM_TypeIntoFitted(benchmark::State& state) {
    std::unique_ptr<NCWNgx> doc = NewLabel();
    const std::string base = nuvexbench::Utf8(TypedBase());
    auto text = Insert(*doc, base);
    if (!text) return state.SkipWithError("no new text");
    long ink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text->setText(base);
        text->setCaret(text->charCount());
        state.ResumeTiming();
        text->edit([](NCWText& t) { t.addText(kTyped); });
        const auto image = doc->getPrintingImage(0);
        state.PauseTiming();
        if (!image) return state.SkipWithError("no print image");
        if (const char* fault = CheckFitted(*text, TypedBase().size() + 1)) return state.SkipWithError(fault);
        if (ink == 0) ink = apibench::InkOf(*image);
        state.ResumeTiming();
    }
    if (ink < 100) state.SkipWithError("the print image has no text");
    state.counters["point"] = double(CoreOf(*text)->LargestRunPoint());
}

void BM_HarfBuzzIcuCairoType(benchmark::State& state) {
    std::unique_ptr<NCWNgx> doc = NewLabel();
    auto text = Insert(*doc, nuvexbench::Utf8(TypedBase()));
    if (!text) return state.SkipWithError("no new text");
    const PeerLabel label = PeerLabelOf(*doc, {text});
    if (label.frames.size() != 1 || label.width == 0) return state.SkipWithError("no label to copy");
    const std::u16string typed = TypedBase() + u"\u5B57";
    nuvexbench::PeerText peer;
    if (!peer.ready()) return state.SkipWithError("no ICU line iterator");
    long ink = 0;
    for (auto _ : state)
        PeerPage(state, label, ink, [&](cairo_t* cr) { PeerFitDraw(cr, peer, typed, label.frames[0], label.dpi); });
    if (ink < 100) state.SkipWithError("the peer's image has no text");
}

void Cases(benchmark::internal::Benchmark* b) {
    for (size_t total : kTotals)
        for (int m = 0; m < int(nuvexbench::TextMixtures().size()); ++m) b->Args({m, int64_t(total), 0, kOwnLabel});
    for (const Shrinking& s : kShrinking)
        for (int m = 0; m < int(nuvexbench::TextMixtures().size()); ++m)
            b->Args({m, int64_t(s.units * s.count), int64_t(s.units), int64_t(s.label)});
}

void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_InsertFitPrint)->Apply(Cases)->Apply(Repeated);
BENCHMARK(BM_ResetFitPrint)->Apply(Cases)->Apply(Repeated);
BENCHMARK(BM_HarfBuzzIcuCairoFit)->Apply(Cases)->Apply(Repeated);
BENCHMARK(BM_TypeIntoFitted)->Apply(Repeated);
BENCHMARK(BM_HarfBuzzIcuCairoType)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
    std::vector<nuvexbench::PeerPair> pairs;
    auto pair = [&pairs](int m, const std::string& args, const std::string& what) {
        const std::string name = what + ", " + nuvexbench::TextMixtures()[size_t(m)].name;
        pairs.push_back({"BM_InsertFitPrint" + args + kRepeated, "BM_HarfBuzzIcuCairoFit" + args + kRepeated,
                         name + ": inserted wrap-and-fit texts + print / hb_shape + ICU lines fitted + "
                                "cairo_show_glyphs"});
        pairs.push_back({"BM_ResetFitPrint" + args + kRepeated, "BM_HarfBuzzIcuCairoFit" + args + kRepeated,
                         name + ": new texts set on fitted texts + print / hb_shape + ICU lines fitted + "
                                "cairo_show_glyphs"});
    };
    for (size_t total : kTotals)
        for (int m = 0; m < int(nuvexbench::TextMixtures().size()); ++m)
            pair(m, "/" + std::to_string(m) + "/" + std::to_string(total) + "/0/0",
                 std::to_string(total) + " characters");
    for (const Shrinking& s : kShrinking)
        for (int m = 0; m < int(nuvexbench::TextMixtures().size()); ++m)
            pair(m,
                 "/" + std::to_string(m) + "/" + std::to_string(s.units * s.count) + "/" + std::to_string(s.units) +
                     "/" + std::to_string(int(s.label)),
                 s.name);
    pairs.push_back({"BM_TypeIntoFitted" + kRepeated, "BM_HarfBuzzIcuCairoType" + kRepeated,
                     "one character typed into a fitted 200-character Japanese text + print / reshape, fit, draw"});
    // Ours and the peer's repetitions interleaved, so that a slow spell of a
    // shared machine falls on both sides' medians rather than on one; a flag
    // given on the command line still has the last word.
    nuvexbench::CommandLine line(argc, argv, {"--benchmark_enable_random_interleaving=true"});
    return nuvexbench::RunAgainstPeers(line.argc(), line.argv(), pairs);
}
