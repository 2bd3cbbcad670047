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
// The peak memory of opening such a label is measured where the editor holds
// it, beside its Qt application and window: bench_app_open_memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ApiBenchEngine.h"
#include "InsertedLabel.h"
#include "PeerComparison.h"
#include "barcode/object/BcdObj.h"

namespace {

using nuvexbench::InsertObject;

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

}  // namespace

int main(int argc, char** argv) {
    nuvexbench::CommandLine line(argc, argv, {"--benchmark_enable_random_interleaving=true"});
    int rc = nuvexbench::RunAgainstPeers(
        line.argc(), line.argv(),
        {{"BM_InsertObjects/20000/iterations:1/repeats:5/manual_time", "BM_InsertObjects/500/iterations:1/repeats:5/manual_time",
          "insert, time per object at 20,000 / at 500", true},
         {"BM_InsertObjects/20000/iterations:1/repeats:5/manual_time", "BM_OpenEqualLabel/20000/iterations:1/repeats:5/manual_time",
          "insert 20,000 objects / open a label of the same 20,000", true}});
    for (const auto& [n, path] : Labels())
        if (!path.empty()) std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    return rc;
}
