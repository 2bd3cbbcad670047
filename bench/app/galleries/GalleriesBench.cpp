/*
 * Times how long the clip-art and symbol panels take to refill their grids, against the bare
 * engine drawing the same pictures. A panel benchmark loads its view, receives the document, makes
 * the grid tall enough, shows the panel and switches to the wanted category before timing starts,
 * so the loop holds nothing but reloadData. An engine benchmark creates, sets up and draws one
 * object per cell at the panel's own picture size. Both sides find their category or font through
 * the same helper and so work on equal sets.
 */
#include "../AppBenchSupport.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/TVClipArtSettingViewController.h"
#include "LabelObjectSettings/TVSymbolSettingViewController.h"
#include "LabelObjectTool/CollectionGridView.h"
#include "LabelObjectTool/ObjectContentsData.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWClipart.h"
#include "Object/NCWSymbol.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct ClipArtCategory {
    std::string name;
    int count = 0;
};

// Indexes start at 0, so a category whose maxIndex is 11 counts 12 pictures; one without an index
// gives -1 + 1 = 0 and is passed over. Of equally large categories the first wins, which gives
// panel and engine the same one. With no category at all the name stays empty and the count 0.
ClipArtCategory largestCategory(NGXDocument& doc) {
    auto probe = std::dynamic_pointer_cast<NCWClipart>(
        doc.ngx().sheet().objectManager().newObject(NCWObjectType::CLIPART));
    ClipArtCategory largest;
    for (const std::string& name : probe->categoryList()) {
        const int count = static_cast<int>(probe->maxIndex(name).value_or(-1) + 1);
        if (count > largest.count) largest = {name, count};
    }
    return largest;
}

// The first font row of the catalogue with that many glyphs.
int symbolRow(size_t glyphs) {
    const auto rows = ObjectContentsData::getSymbolDataList();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() == glyphs) return static_cast<int>(i);
    return -1;
}

// Tall enough that every cell is on screen, so a reload fills them all.
void showAllRows(CollectionGridView& grid, int count) {
    const auto& m = grid.metrics();
    // The division rounds up so that a part-filled last row gets its full height: 222 cells in 5
    // columns would give 226 / 5 = 45 rows, not 44.
    grid.setFixedHeight(m.topMargin * 2 + ((count + m.columns - 1) / m.columns) * m.rowPitch + 4);
}

void BM_ClipArtPanel(benchmark::State& state) {
    // Declared before the panel, and so destroyed after it: the panel is handed a bare pointer to
    // this document.
    NGXDocument doc;
    const ClipArtCategory category = largestCategory(doc);
    TVClipArtSettingViewController panel;
    panel.loadViewIfNeeded();
    panel.setRepresentedObject(QVariant::fromValue(&doc));
    showAllRows(*panel.clipArtCollectionView, category.count);
    panel.show();
    QCoreApplication::processEvents();
    // Chosen as the user does, after the panel showed its selection.
    panel.categoryPopupBtn->setCurrentIndex(
        panel.categoryPopupBtn->findText(QString::fromStdString(category.name)));
    // QComboBox does not emit activated for an index set from code, so the panel is told of the
    // change directly.
    panel.changeCategory();
    for (auto _ : state) panel.clipArtCollectionView->reloadData();
    if (panel.clipArtCollectionView->count() != category.count)
        state.SkipWithError("not every cell was filled");
    state.counters["cells"] = category.count;
}
BENCHMARK(BM_ClipArtPanel)->Unit(benchmark::kMillisecond);

void BM_ClipArtEngine(benchmark::State& state) {
    NGXDocument doc;
    const ClipArtCategory category = largestCategory(doc);
    const QSize size = TVClipArtSettingViewController::imageSize;
    for (auto _ : state)
        for (int i = 0; i < category.count; ++i) {
            // A new object for every picture, inside the timed loop: creation and setup count
            // towards the engine's time as well as the drawing.
            auto object = std::dynamic_pointer_cast<NCWClipart>(
                doc.ngx().sheet().objectManager().newObject(NCWObjectType::CLIPART));
            object->setCategory(category.name);
            object->setIndex(i);
            benchmark::DoNotOptimize(object->getImage(DSize{double(size.width()), double(size.height())},
                                                      NCWPreviewColor{1.0, 1.0, 1.0}));
        }
}
BENCHMARK(BM_ClipArtEngine)->Unit(benchmark::kMillisecond);

void BM_SymbolPanel(benchmark::State& state) {
    NGXDocument doc;
    // The argument is a glyph count, not a row; symbolRow turns it into the first font with
    // exactly that many glyphs.
    const auto glyphs = static_cast<size_t>(state.range(0));
    const int row = symbolRow(glyphs);
    if (row < 0) return state.SkipWithError("no font of that size in the catalogue");
    TVSymbolSettingViewController panel;
    panel.loadViewIfNeeded();
    panel.setRepresentedObject(QVariant::fromValue(&doc));
    showAllRows(*panel.symbolCollectionView, static_cast<int>(glyphs));
    panel.show();
    QCoreApplication::processEvents();
    // The row was counted in getSymbolDataList, so this relies on the popup listing the fonts in
    // the same order.
    panel.categoryPopupBtn->setCurrentIndex(row);
    panel.changeCategory();
    for (auto _ : state) panel.symbolCollectionView->reloadData();
    if (panel.symbolCollectionView->count() != static_cast<int>(glyphs))
        state.SkipWithError("not every cell was filled");
}
// 222: the largest fonts of the catalogue; 203: "NX Symbol 1".
BENCHMARK(BM_SymbolPanel)->Arg(222)->Arg(203)->Unit(benchmark::kMillisecond);

void BM_SymbolEngine(benchmark::State& state) {
    NGXDocument doc;
    const int row = symbolRow(static_cast<size_t>(state.range(0)));
    if (row < 0) return state.SkipWithError("no font of that size in the catalogue");
    // Copied out before the loop, which keeps reading the catalogue out of the measured time.
    const auto glyphs = ObjectContentsData::getSymbolDataList()[static_cast<size_t>(row)];
    const QSize size = TVSymbolSettingViewController::imageSize;
    for (auto _ : state)
        for (const auto& glyph : glyphs) {
            auto symbol = std::dynamic_pointer_cast<NCWSymbol>(
                doc.ngx().sheet().objectManager().newObject(NCWObjectType::SYMBOL));
            symbol->setFontName(glyph.symbolFontName);
            symbol->setIndex(glyph.symbolIndex);
            benchmark::DoNotOptimize(symbol->getImage(DSize{double(size.width()), double(size.height())},
                                                      NCWPreviewColor{1.0, 1.0, 1.0}));
        }
}
BENCHMARK(BM_SymbolEngine)->Arg(222)->Arg(203)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The panels are widgets and need the QApplication this runner makes; the plain editor runner
    // has only a QCoreApplication. The "/222" and "/203" endings come from the Arg values, so a
    // changed Arg must be changed here as well.
    return appbench::RunWidgetBenchmarks(
        argc, argv,
        {{"BM_ClipArtPanel", "BM_ClipArtEngine", "clip-art panel / engine"},
         {"BM_SymbolPanel/222", "BM_SymbolEngine/222", "symbol panel / engine, 222 glyphs"},
         {"BM_SymbolPanel/203", "BM_SymbolEngine/203", "symbol panel / engine, 203 glyphs"}});
}
