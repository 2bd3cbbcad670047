#include "../AppBenchSupport.h"

#include "Document/NGXDocument.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"

#include <benchmark/benchmark.h>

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
    return appbench::RunEditorBenchmarks(argc, argv,
                                         {{"BM_EditSnapshotUndo", "BM_EngineSaveOpen", "edit+snapshot+undo / save+open"}});
}
