/*
 * Times 1,000 selection changes a pass in the editor's sidebar against the same changes in a plain
 * tab widget. fill() gives both benchmarks the same objects and the same six selections, and
 * registerPanels() supplies the panels. On the sidebar's side the benchmark only sets the
 * document's selection and runs the event loop, while the plain side also rebuilds its tabs and
 * refreshes each panel by direct calls.
 */
#include "../AppBenchSupport.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/SidebarTabItem.h"
#include "LabelObjectSettings/SidebarViewController.h"
#include "LabelObjectSettings/TVArrangeTextSettingViewController.h"
#include "LabelObjectSettings/TVSettingViewController.h"
#include "NCWDateFormat.h"
#include "NCWNgx.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <array>

namespace {

using ObjectList = NGXDocument::ObjectList;

// A panel that shows what every panel shows first: how many targets it has
// and the kind of the first.
class CountPanel : public TVSettingViewController {
protected:
    // reflectSelectedObjectsInfo() writes through this label without a test, so the view has to be
    // loaded before the first refresh.
    void viewDidLoad() override {
        label = new QLabel(this);
        (new QVBoxLayout(this))->addWidget(label);
    }
    void reflectSelectedObjectsInfo(const ObjectList& objects) override {
        // An empty selection shows 0, and front() is only touched when there is an object.
        label->setText(QString::number(objects.size()) +
                       (objects.empty() ? QString() : QString::fromStdString(objects.front()->className())));
    }
    QLabel* label = nullptr;
};

void registerPanels() {
    for (SidebarTabItem tab : SidebarTab::values())
        LayoutRegistry::registerScene<CountPanel>(SidebarTab::layoutName(tab), SidebarTab::sceneName(tab));
    TVArrangeTextSettingViewController::registerLayout();
}

// 200 objects of six kinds, and six selections over them.
std::array<ObjectList, 6> fill(NGXDocument& doc) {
    ObjectList all;
    for (int i = 0; i < 200; ++i) {
        std::shared_ptr<NCWObject> o;
        switch (i % 6) {
            case 0: {
                auto t = doc.createTextObject();
                t->setText("Label " + std::to_string(i));
                o = t;
                break;
            }
            case 1: o = doc.createArrangeTextObject("Around " + std::to_string(i), NCWArrangeCategory::Line); break;
            case 2: o = doc.createTableObject(2, 2); break;
            case 3: o = doc.createBarcodeObject(); break;
            case 4: o = doc.createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true); break;
            default: o = doc.createRectObject();
        }
        // Ten to a row with gaps between them, so nothing overlaps: object 37 is in column 7 of
        // row 3, at 440, 110.
        o->setObjRect(DRect(20 + (i % 10) * 60, 20 + (i / 10) * 30, 50, 24));
        all.push_back(o);
    }
    doc.clearUndoPoint();
    // One text, one arranged text, one table and one barcode alone, then a date together with a
    // text, then nothing selected.
    return {ObjectList{all[0]}, ObjectList{all[1]}, ObjectList{all[2]}, ObjectList{all[3]},
            ObjectList{all[4], all[6]}, ObjectList{}};
}

// The last index, 999, picks selection 3 and the next pass begins with selection 0, so every
// switch changes the selection, even across passes.
constexpr int kSwitches = 1000;

void BM_SidebarSwitch(benchmark::State& state) {
    NGXDocument doc;
    const auto selections = fill(doc);
    SidebarViewController sidebar;
    sidebar.resize(280, 700);
    sidebar.setRepresentedObject(QVariant::fromValue(&doc));
    sidebar.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        for (int i = 0; i < kSwitches; ++i) {
            doc.setSelectedObjects(selections[size_t(i % 6)]);
            // Events queued by the change, such as repaints, are handled here and so fall within
            // the timed step.
            QCoreApplication::processEvents();
        }
}
BENCHMARK(BM_SidebarSwitch)->Unit(benchmark::kMillisecond);

// The same panels in a plain tab widget: the row is rebuilt and each shown
// panel refreshed once, directly, with no document telling anyone.
void BM_PlainTabSwap(benchmark::State& state) {
    NGXDocument doc;
    const auto selections = fill(doc);
    auto panels = SidebarTab::createViewControllersDictionary();
    QTabWidget tabs;
    tabs.resize(280, 700);
    tabs.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        for (int i = 0; i < kSwitches; ++i) {
            const ObjectList& selection = selections[size_t(i % 6)];
            // The document is given the selection here too, so both sides pay for that step.
            doc.setSelectedObjects(selection);
            while (tabs.count() > 0) tabs.removeTab(0);
            for (SidebarTabItem tab : SidebarTab::items(selection, doc)) {
                auto it = panels.find(tab);
                if (it == panels.end()) continue;
                tabs.addTab(it->second.get(), it->second->title());
                it->second->reflectSelectedObjectsInfo(selection);
            }
            QCoreApplication::processEvents();
        }
    // The tab widget does not own the panels.
    while (tabs.count() > 0) tabs.removeTab(0);
    // A page taken out of a tab widget keeps its parent. Since tabs is destroyed before panels, it
    // would delete the panels that are still its children, and the map would then delete them
    // again.
    for (auto& [tab, panel] : panels) panel->setParent(nullptr);
}
BENCHMARK(BM_PlainTabSwap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return appbench::RunWidgetBenchmarks(argc, argv,
                                         {{"BM_SidebarSwitch", "BM_PlainTabSwap", "sidebar / plain tab swap"}},
                                         registerPanels);
}
