#include "../AppBenchSupport.h"

#include "Document/NGXDocument.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 100 objects: rectangles, ellipses and short texts in a grid.
void fill(NGXDocument& doc) {
    for (int i = 0; i < 100; ++i) {
        std::shared_ptr<NCWObject> o;
        switch (i % 3) {
            case 0: o = doc.createRectObject(); break;
            case 1: o = doc.createEllipseObject(); break;
            default: {
                auto t = doc.createTextObject();
                t->setText("Label " + std::to_string(i));
                o = t;
            }
        }
        o->setObjRect(DRect(20 + (i % 10) * 60, 20 + (i / 10) * 30, 50, 24));
    }
    doc.clearUndoPoint();
}

void BM_EditSnapshotUndo(benchmark::State& state) {
    NGXDocument doc;
    fill(doc);
    doc.setSelectedObjects({doc.allObjects(false)[10]});
    for (auto _ : state) {
        doc.edit([](NGXDocument& d) {
            d.selectedObjects()[0]->moveByDistance({5, 0});
            return true;
        });
        doc.undoManager().undo();
    }
}
BENCHMARK(BM_EditSnapshotUndo)->Unit(benchmark::kMillisecond);

void BM_EngineSaveOpen(benchmark::State& state) {
    NGXDocument doc;
    fill(doc);
    const std::string path = appbench::scratch().filePath(QStringLiteral("peer.ngx")).toStdString();
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.ngx().save(path));
        benchmark::DoNotOptimize(doc.ngx().open(path));
    }
}
BENCHMARK(BM_EngineSaveOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Both sides do the same engine work give or take a few per cent, so on a
    // shared machine the load of the moment decides one run each. Short
    // repetitions in random order, compared by their medians, put both under
    // the same load; flags given on the command line still win.
    nuvexbench::CommandLine line(argc, argv,
                                 {"--benchmark_repetitions=25", "--benchmark_enable_random_interleaving=true",
                                  "--benchmark_min_time=0.05", "--benchmark_display_aggregates_only=true"});
    return appbench::RunEditorBenchmarks(
        line.argc(), line.argv(),
        {{"BM_EditSnapshotUndo", "BM_EngineSaveOpen", "edit+snapshot+undo / save+open"}});
}
