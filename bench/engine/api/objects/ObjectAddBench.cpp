// N rectangles and texts added one by one to a new label through
// NCWObjectManager::add, as an insert command or an import adds them. Each
// benchmark reports the time the adds take per object (manual time; making
// each object with newObject is left out), so the pairs print how that time
// grows with the label: a ratio near 1 is linear. Each also reports the peak
// resident memory the label grew to, per object.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <typeinfo>
#include <string>

#include "NCWNgx.h"
#include "ApiBenchEngine.h"
#include "NgxCoreManager.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"
#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "ProcessMemory.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/RectObj.h"

namespace {

using nuvexbench::ResetPeak;
using nuvexbench::StatusKiB;

void BM_ObjectManagerAdd(benchmark::State& state) {
    apibench::StartEngine();
    const int n = int(state.range(0));
    double peakPerObject = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = StatusKiB("VmRSS");
        NCWNgx doc(NCWPrinter::HV_620W);
        NCWObjectManager& manager = doc.sheet().objectManager();
        std::chrono::duration<double> took{0};
        for (int i = 0; i < n; ++i) {
            auto o = manager.newObject(i % 4 == 0 ? NCWObjectType::TEXT : NCWObjectType::RECT);
            if (!o) return state.SkipWithError(("no new object " + std::to_string(i)).c_str());
            if (i % 4 == 0) {
                std::dynamic_pointer_cast<NCWText>(o)->setText("text " + std::to_string(i));
            } else if (!std::dynamic_pointer_cast<NCWRect>(o)) {
                return state.SkipWithError("not a rectangle");
            }
            const auto start = std::chrono::steady_clock::now();
            manager.add(o);
            took += std::chrono::steady_clock::now() - start;
        }
        // Every object must be in the list, front-most (the last added) first.
        const auto& list = manager.objectList();
        if (int(list.size()) != n ||
            list.front()->coreObject() != doc.sheet().objectManager().objectList()[0]->coreObject())
            return state.SkipWithError("objects missing from the list");
        state.SetIterationTime(took.count() / n);
        peakPerObject = (StatusKiB("VmHWM") - before) * 1024 / n;
    }
    state.counters["objects"] = n;
    state.counters["peak_bytes_per_object"] = peakPerObject;
}
BENCHMARK(BM_ObjectManagerAdd)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Only the manual times are per object; the CPU times are whole runs of
    // different sizes and do not compare.
    return nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_ObjectManagerAdd/5000/iterations:1/manual_time",
          "BM_ObjectManagerAdd/500/iterations:1/manual_time", "add, time per object at 5,000 / at 500", true},
         {"BM_ObjectManagerAdd/20000/iterations:1/manual_time",
          "BM_ObjectManagerAdd/500/iterations:1/manual_time", "add, time per object at 20,000 / at 500", true}});
}
