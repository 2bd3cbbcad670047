// N objects made on a new label as the editor's Insert commands make them: a
// third each text, rectangle and CODE128 barcode, each made with newObject,
// given its settings, added as a new object and then moved to its own place.
// The times are per object, so the first pair prints how that time grows
// with the label (near 1 is linear); the second compares making 20,000 objects
// with opening a label that holds the same 20,000. Both sizes make 20,000
// objects a pass (40 labels of 500 against one of 20,000), and the passes of
// all the benchmarks run in shuffled order, so a slow spell of the machine,
// which lasts seconds, weighs on each size alike.
//
// Last, the peak resident memory of opening a label of 5,000 such objects,
// each side in a fresh process of its own: this program run again to open
// the label, against glabels-3-batch opening a glabels document of the same
// texts, rectangles and Code 128 barcodes at the same places.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "ApiBenchEngine.h"
#include "NCWNgx.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"
#include "PeerComparison.h"
#include "barcode/object/BcdObj.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int64_t kCode128 = 7;

// Makes object i as Insert makes its kind, then moves it to a grid cell of
// its own; null when the API refused a step.
std::shared_ptr<NCWObject> InsertObject(NCWObjectManager& manager, int i) {
    std::shared_ptr<NCWObject> o;
    switch (i % 3) {
        case 0: {
            auto text = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
            if (!text) return nullptr;
            text->setFontSize(12);
            manager.add(text, NCWAddMode::New);
            text->setHorizontalAlign(NCWTextHorizontalAlign::LEFT);
            text->setUndetermined(false);
            text->setText("text " + std::to_string(i));
            o = text;
            break;
        }
        case 1: {
            auto rect = std::dynamic_pointer_cast<NCWRect>(manager.newObject(NCWObjectType::RECT));
            if (!rect) return nullptr;
            manager.add(rect, NCWAddMode::New);
            o = rect;
            break;
        }
        default: {
            auto barcode = std::dynamic_pointer_cast<NCWBarcode>(manager.newObject(NCWObjectType::BARCODE));
            if (!barcode) return nullptr;
            barcode->setBcdProtocol(kCode128);
            barcode->setData("NX" + std::to_string(100000 + i));
            manager.add(barcode, NCWAddMode::New);
            o = barcode;
            break;
        }
    }
    o->moveByDistance({static_cast<double>(i % 50) * 40, static_cast<double>(i / 50 % 40) * 40});
    return o;
}

// Every object is on the label, front-most (the last made) first, and each
// kept the place it was moved to.
bool AllPlaced(NCWObjectManager& manager, int n, const std::vector<DRect>& rects) {
    const auto& list = manager.objectList();
    if (static_cast<int>(list.size()) != n) return false;
    for (int i = 0; i < n; ++i)
        if (!(list[n - 1 - i]->objRect() == rects[i])) return false;
    return true;
}

void StartEngine() {
    // The barcode's kind registers itself once its class is linked in.
    [[maybe_unused]] static const std::type_info* volatile linked = &typeid(ngxcore::CBcdObj);
    apibench::StartEngine();
}

void BM_InsertObjects(benchmark::State& state) {
    StartEngine();
    // The first object of each kind reads the installed faces and the
    // printer's description once per process: not a cost of the label's size.
    {
        NCWNgx warm(NCWPrinter::HV_620W);
        for (int i = 0; i < 3; ++i)
            if (!InsertObject(warm.sheet().objectManager(), i)) return state.SkipWithError("no first objects");
    }
    const int n = static_cast<int>(state.range(0));
    constexpr int kObjectsAPass = 20000;
    const int labels = std::max(1, kObjectsAPass / n);
    for (auto _ : state) {
        std::chrono::steady_clock::duration spent{};
        for (int l = 0; l < labels; ++l) {
            NCWNgx doc(NCWPrinter::HV_620W);
            NCWObjectManager& manager = doc.sheet().objectManager();
            std::vector<DRect> rects;
            rects.reserve(n);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < n; ++i) {
                const std::shared_ptr<NCWObject> o = InsertObject(manager, i);
                if (!o) return state.SkipWithError(("no object " + std::to_string(i)).c_str());
                rects.push_back(o->objRect());
            }
            spent += std::chrono::steady_clock::now() - start;
            if (!AllPlaced(manager, n, rects)) return state.SkipWithError("objects missing or misplaced");
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count() / (double(n) * labels));
    }
    state.counters["objects"] = n;
    state.counters["labels"] = labels;
}
// A scheduler's hiccup shows in a single pass: each size and the open are
// taken as the median of five.
void MedianOfFivePasses(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_InsertObjects)->Arg(500)->Arg(20000)->Apply(MedianOfFivePasses);

std::map<int, std::string>& Labels() {
    static std::map<int, std::string> paths;
    return paths;
}

// A label saved with the objects the insert benchmark makes.
const std::string& Label(int n) {
    std::map<int, std::string>& paths = Labels();
    auto it = paths.find(n);
    if (it != paths.end()) return it->second;
    StartEngine();
    std::string path;
    std::string dir = (std::filesystem::temp_directory_path() / "nuvex-bench-insert-XXXXXX").string();
    if (mkdtemp(dir.data())) {
        NCWNgx doc(NCWPrinter::HV_620W);
        bool made = true;
        for (int i = 0; i < n && made; ++i) made = InsertObject(doc.sheet().objectManager(), i) != nullptr;
        path = dir + "/label.ngx";
        if (!made || doc.save(path) != NCWError::NoError) path.clear();
    }
    return paths.emplace(n, path).first->second;
}

void BM_OpenEqualLabel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& path = Label(n);
    if (path.empty()) return state.SkipWithError("no label");
    for (auto _ : state) {
        NCWNgx doc(NCWPrinter::HV_620W);
        const auto start = std::chrono::steady_clock::now();
        if (doc.open(path) != NCWError::NoError) return state.SkipWithError("open failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n);
        if (static_cast<int>(doc.sheet().objectManager().objectList().size()) != n)
            return state.SkipWithError("the opened label lacks objects");
    }
    state.counters["objects"] = n;
}
BENCHMARK(BM_OpenEqualLabel)->Arg(20000)->Apply(MedianOfFivePasses);

constexpr int kMemoryObjects = 5000;
constexpr const char* kOpenChild = "--open-child=";

std::string SelfPath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// Runs the program to its end and answers its peak resident size in KiB;
// none when it could not run or failed. GNU time starts it: a process made
// from this one would count this one's size among its own.
std::optional<long> PeakKiBOf(const std::vector<std::string>& command, const std::string& scratch) {
    const std::string report = scratch + "/peak";
    std::vector<std::string> args = {"/usr/bin/time", "-f", "%M", "-o", report};
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    long kib = 0;
    std::ifstream in(report);
    if (!(in >> kib) || kib <= 0) return std::nullopt;
    return kib;
}

// The child: opens the label and checks every object came back.
int OpenChild(const std::string& path) {
    StartEngine();
    NCWNgx doc(NCWPrinter::HV_620W);
    if (doc.open(path) != NCWError::NoError) return 2;
    return static_cast<int>(doc.sheet().objectManager().objectList().size()) == kMemoryObjects ? 0 : 3;
}

std::string Mm(double pixels) {
    std::ostringstream out;
    out << NCWPaper::convertPixelToMM(pixels) << "mm";
    return out.str();
}

// The same objects in glabels' document format, on a page the size of ours.
bool WriteGlabelsFile(const std::string& ngx, const std::string& path) {
    StartEngine();
    NCWNgx doc(NCWPrinter::HV_620W);
    if (doc.open(ngx) != NCWError::NoError) return false;
    const DRect sheet = doc.sheet().paper().sheetRect();
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
        << "  <Template brand=\"Nuvex\" part=\"HV-620W\" size=\"Other\" width=\"" << Mm(sheet.size.width)
        << "\" height=\"" << Mm(sheet.size.height) << "\" description=\"label\">\n"
        << "    <Label-rectangle id=\"0\" width=\"" << Mm(sheet.size.width) << "\" height=\""
        << Mm(sheet.size.height) << "\" round=\"0pt\" x_waste=\"0pt\" y_waste=\"0pt\">\n"
        << "      <Markup-margin size=\"0pt\"/>\n      <Layout nx=\"1\" ny=\"1\" x0=\"0pt\" y0=\"0pt\" dx=\""
        << Mm(sheet.size.width) << "\" dy=\"" << Mm(sheet.size.height) << "\"/>\n    </Label-rectangle>\n  </Template>\n"
        << "  <Objects id=\"0\" rotate=\"False\">\n";
    const char* matrix = " a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\"";
    const auto& list = doc.sheet().objectManager().objectList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const DRect r = (*it)->objRect();
        const std::string at = "x=\"" + Mm(r.origin.x - sheet.origin.x) + "\" y=\"" + Mm(r.origin.y - sheet.origin.y) +
                               "\" w=\"" + Mm(r.size.width) + "\" h=\"" + Mm(r.size.height) + "\"";
        if (auto* text = dynamic_cast<NCWText*>(it->get())) {
            out << "    <Object-text " << at << " justify=\"Left\" valign=\"Top\" auto_shrink=\"False\"" << matrix
                << ">\n      <Span color=\"0x000000ff\" font_family=\"DejaVu Sans\" font_size=\"12\""
                << " font_weight=\"Regular\" font_italic=\"False\" line_spacing=\"1\">" << text->text()
                << "</Span>\n    </Object-text>\n";
        } else if (auto* barcode = dynamic_cast<NCWBarcode*>(it->get())) {
            out << "    <Object-barcode " << at << " backend=\"gnu-barcode\" style=\"Code128\" text=\"True\""
                << " checksum=\"True\" color=\"0x000000ff\" data=\"" << barcode->data() << "\"" << matrix << "/>\n";
        } else {
            out << "    <Object-box " << at << " line_width=\"1pt\" line_color=\"0x000000ff\""
                << " fill_color=\"0x00000000\"" << matrix << "/>\n";
        }
    }
    out << "  </Objects>\n</Glabels-document>\n";
    return static_cast<bool>(out);
}

std::optional<double> g_ourPeak, g_glabelsPeak;

void BM_OpenPeakMemory(benchmark::State& state) {
    const std::string& path = Label(kMemoryObjects);
    if (path.empty()) return state.SkipWithError("no label");
    for (auto _ : state) {
        const std::optional<long> kib =
            PeakKiBOf({SelfPath(), kOpenChild + path}, std::filesystem::path(path).parent_path().string());
        if (!kib) return state.SkipWithError("the opening process failed");
        g_ourPeak = static_cast<double>(*kib);
    }
    state.counters["peak_KiB"] = g_ourPeak.value_or(0);
}
BENCHMARK(BM_OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GlabelsOpenPeakMemory(benchmark::State& state) {
    const std::string& ngx = Label(kMemoryObjects);
    if (ngx.empty()) return state.SkipWithError("no label");
    const std::string dir = std::filesystem::path(ngx).parent_path().string();
    const std::string glabels = dir + "/label.glabels", pdf = dir + "/glabels.pdf";
    if (!WriteGlabelsFile(ngx, glabels)) return state.SkipWithError("no glabels document");
    for (auto _ : state) {
        const std::optional<long> kib = PeakKiBOf({"/usr/bin/glabels-3-batch", "-o", pdf, glabels}, dir);
        if (!kib) return state.SkipWithError("glabels-3-batch failed");
        g_glabelsPeak = static_cast<double>(*kib);
    }
    std::error_code ec;
    if (std::filesystem::file_size(pdf, ec) == 0 || ec) return state.SkipWithError("glabels wrote no PDF");
    state.counters["peak_KiB"] = g_glabelsPeak.value_or(0);
}
BENCHMARK(BM_GlabelsOpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]).rfind(kOpenChild, 0) == 0)
        return OpenChild(std::string(argv[1]).substr(std::string(kOpenChild).size()));
    nuvexbench::CommandLine line(argc, argv, {"--benchmark_enable_random_interleaving=true"});
    int rc = nuvexbench::RunAgainstPeers(
        line.argc(), line.argv(),
        {{"BM_InsertObjects/20000/iterations:1/repeats:5/manual_time", "BM_InsertObjects/500/iterations:1/repeats:5/manual_time",
          "insert, time per object at 20,000 / at 500", true},
         {"BM_InsertObjects/20000/iterations:1/repeats:5/manual_time", "BM_OpenEqualLabel/20000/iterations:1/repeats:5/manual_time",
          "insert 20,000 objects / open a label of the same 20,000", true}});
    if (g_ourPeak && g_glabelsPeak && *g_glabelsPeak > 0)
        std::printf("open a label of %d objects, peak memory / glabels-3-batch: %.2f (%.0f KiB / %.0f KiB)\n",
                    kMemoryObjects, *g_ourPeak / *g_glabelsPeak, *g_ourPeak, *g_glabelsPeak);
    for (const auto& [n, path] : Labels())
        if (!path.empty()) std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    return rc;
}
