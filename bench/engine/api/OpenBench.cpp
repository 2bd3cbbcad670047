// NCWNgx::open of a 300-text label against the engine document's loadNgx of
// the same file: what the API adds is rebuilding its object list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "NCWNgx.h"
#include "ApiBenchEngine.h"
#include "NgxCoreManager.h"
#include "Object/NCWText.h"
#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/sheet/LaySheet.h"

namespace {

const std::string& Label() {
    // Built at the first call and shared by both benchmarks and main. An empty path stands for any
    // failure on the way, and the benchmarks then skip.
    static const std::string path = [] {
        apibench::StartEngine();
        std::string dir = (std::filesystem::temp_directory_path() / "nuvex-bench-api-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so dir holds the real directory name from here on.
        if (!mkdtemp(dir.data())) return std::string();
        NCWNgx doc(NCWPrinter::HV_620W);
        NCWObjectManager& manager = doc.sheet().objectManager();
        for (int i = 0; i < 300; ++i) {
            auto text = manager.newObject(NCWObjectType::TEXT);
            if (!text) break;
            std::dynamic_pointer_cast<NCWText>(text)->setText("text " + std::to_string(i));
            manager.add(text);
            // Places the texts on a grid of 20 columns and 15 rows: i = 45 goes to column 5, row
            // 2, a move by (500, 200).
            text->moveByDistance({static_cast<double>(i % 20) * 100, static_cast<double>(i / 20) * 100});
        }
        std::string file = dir + "/label.ngx";
        return doc.save(file) == NCWError::NoError ? file : std::string();
    }();
    return path;
}

void BM_ApiOpen(benchmark::State& state) {
    const std::string& path = Label();
    if (path.empty()) return state.SkipWithError("no label");
    // Made once outside the loop, so its construction is not timed and each pass opens the file
    // into the same document.
    NCWNgx doc(NCWPrinter::HV_620W);
    for (auto _ : state) {
        if (doc.open(path) != NCWError::NoError) return state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.sheet().objectManager().objectList().size());
        state.counters["objects"] = static_cast<double>(doc.sheet().objectManager().objectList().size());
    }
}
BENCHMARK(BM_ApiOpen)->Unit(benchmark::kMillisecond);

void BM_EngineLoad(benchmark::State& state) {
    const std::string& path = Label();
    if (path.empty()) return state.SkipWithError("no label");
    INgxIOS doc;
    // The same printer model as in BM_ApiOpen, so that both sides load the label for equal
    // settings.
    doc.initialize(NCWPrinter(NCWPrinter::HV_620W).modelName(), NCWPrinter(NCWPrinter::HV_620W).printerId());
    for (auto _ : state) {
        if (!doc.getNgx()->loadNgx(path, ngxcore::INgx::SerializeOperation(0))) return state.SkipWithError("load failed");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    int rc = nuvexbench::RunAgainstPeers(argc, argv, {{"BM_ApiOpen", "BM_EngineLoad", "NCWNgx::open / engine loadNgx"}});
    // Removes the whole directory made by mkdtemp, not just the file. If a filter left out both
    // benchmarks, this call is the first and builds the label before removing it.
    if (!Label().empty()) std::filesystem::remove_all(std::filesystem::path(Label()).parent_path());
    return rc;
}
