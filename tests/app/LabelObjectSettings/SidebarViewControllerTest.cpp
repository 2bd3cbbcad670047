/*
 * Checks how a sidebar standing alone, without a document window, chooses its row of tabs and its
 * open tab from the document's selection. The fixture registers stub panels, then builds the
 * sidebar over the document. Tests change the selection, the selected cells, the preferences or
 * the printer, then compare tabItems() and selectedTab() with what is expected. The scene registry
 * is shared by the tests of the program, so a test that removes a scene has to put it back.
 */
#include "SidebarTestSupport.h"

#include "LabelObjectSettings/SidebarViewController.h"
#include "LabelObjectSettings/TVClipView.h"
#include "NCWDateFormat.h"
#include "NotificationCenter.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWFrame.h"

#include <QScrollArea>
#include <QTabWidget>

namespace {

using Tab = SidebarTabItem;
using Tabs = SidebarTab::TabList;

class Sidebar : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        registerStubPanels();
        sidebar = std::make_unique<SidebarViewController>();
        sidebar->setRepresentedObject(QVariant::fromValue(document));
        sidebar->resize(280, 600);
        sidebar->show();
        drainEvents();
    }
    // The sidebar goes first, while the document it represents still exists; the base class then
    // removes the document.
    void TearDown() override {
        sidebar.reset();
        DocumentTest::TearDown();
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }
    Tabs row() const { return sidebar->tabItems(); }
    std::optional<Tab> current() const { return sidebar->selectedTab(); }
    std::shared_ptr<NCWDatetime> date() {
        return document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    }
    // Tabs have no fixed index, because the row depends on the selection. Layout is index 1 for a
    // text and index 2 for a date, so the index is looked up in the present row.
    void choose(Tab tab) {
        const Tabs tabs = row();
        auto it = std::find(tabs.begin(), tabs.end(), tab);
        ASSERT_NE(it, tabs.end());
        sidebar->tabView()->setCurrentIndex(int(it - tabs.begin()));
    }

    std::unique_ptr<SidebarViewController> sidebar;
};

TEST_F(Sidebar, MakesEveryPanelOnceAndBindsThemAll) {
    std::set<TVSettingViewController*> seen;
    for (Tab tab : SidebarTab::values()) {
        // The static cast holds only because SetUp registered CountingPanel under each scene.
        auto* panel = static_cast<CountingPanel*>(sidebar->panel(tab));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->loads, 1);
        EXPECT_EQ(panel->document(), document);
        seen.insert(panel);
        // Pages scroll through a flipped clip view.
        auto* page = qobject_cast<QScrollArea*>(panel->parentWidget()->parentWidget());
        ASSERT_TRUE(page);
        auto* clip = dynamic_cast<TVClipView*>(page->viewport());
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->isFlipped());
    }
    // A set drops repeated pointers, so 17 means that no two tabs share a panel.
    EXPECT_EQ(seen.size(), 17u);
    EXPECT_EQ(row(), Tabs{Tab::unselected});
    // Going away and coming back shows the same panel again.
    auto* textPanel = sidebar->panel(Tab::text);
    select({text()});
    select({});
    select({text()});
    EXPECT_EQ(sidebar->tabView()->widget(0), textPanel->parentWidget()->parentWidget());
    EXPECT_EQ(static_cast<CountingPanel*>(textPanel)->loads, 1);
}

TEST_F(Sidebar, TheRowFollowsTheSelectionAndReopensTheRememberedTab) {
    auto first = text("1");
    select({first});
    EXPECT_EQ(row(), (Tabs{Tab::text, Tab::layout}));
    EXPECT_EQ(current(), Tab::text);
    choose(Tab::layout);
    // An equal set keeps the user's tab, even where another is remembered.
    AppPreferences::Sidebar::save(Tab::text, *first);
    select({text("2")});
    EXPECT_EQ(current(), Tab::layout);
    // A date has another row than a text, so the open tab is chosen anew here instead of being
    // kept.
    select({date()});
    EXPECT_EQ(row(), (Tabs{Tab::timestamp, Tab::text, Tab::layout}));
    EXPECT_EQ(current(), Tab::timestamp);
    AppPreferences::Sidebar::save(Tab::layout, *first);
    // The empty selection changes the row, so coming back to the text opens its remembered Layout
    // tab and not the first one.
    select({});
    select({first});
    EXPECT_EQ(current(), Tab::layout);
}

TEST_F(Sidebar, SelectingCellsOfALoneTableAddsTheCellTab) {
    auto table = document->createTableObject(2, 2);
    select({table});
    EXPECT_EQ(row(), (Tabs{Tab::table, Tab::layout}));
    // Writing to selectedCells tells nobody; the notification on the next line is what makes the
    // sidebar rebuild its row. The row is read without draining events, so the rebuild must happen
    // within that call.
    table->selectedCells.push_back(table->cell(1, 1));
    document->notifyObjectsParameterModification();
    EXPECT_EQ(row(), (Tabs{Tab::table, Tab::tableCell, Tab::layout}));
    EXPECT_EQ(current(), Tab::tableCell);
}

TEST_F(Sidebar, AChosenTabIsRememberedForEverySelectedKind) {
    auto t = text();
    auto frame = document->createFrameObject(NCWFrameCategory::Basic, 1);
    // Makes sure the frame does not start out with Layout remembered, which would let the check
    // below pass without any saving.
    ASSERT_EQ(AppPreferences::Sidebar::tabItem(*frame), Tab::frame);
    // The Layout tab the sidebar selects itself counts like a choice.
    select({t, frame});
    EXPECT_EQ(row(), Tabs{Tab::layout});
    AppPreferences::synchronize();
    // A separate process reads the file, so the preferences are written out first. The script
    // merges all sections and keeps the case of the keys, so the check does not depend on the
    // section a key is in.
    const std::optional<QString> out = runPython(QStringLiteral(R"(
import configparser, sys
c = configparser.RawConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding="utf-8")
v = {k: x for s in c.sections() for k, x in c.items(s)}
print(v.get("Sidebar_TabForText"), v.get("Sidebar_TabForFrame"))
)"),
                                                 {dir.filePath(QStringLiteral("prefs.ini"))});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->trimmed(), QStringLiteral("14 14"));
}

TEST_F(Sidebar, SystemPrintingTakesTheBarcodeTabAwayOnThePrinterNotification) {
    auto barcode = document->createBarcodeObject();
    select({barcode});
    EXPECT_EQ(row(), (Tabs{Tab::barcode, Tab::layout}));
    document->changePrinter(NCWPrinter::XU_300W);
    // The new printer alone leaves the row as it was; it changes only once the notification is
    // posted.
    EXPECT_EQ(row(), (Tabs{Tab::barcode, Tab::layout}));
    NotificationCenter::defaultCenter().post(QStringLiteral("PrinterChangedNotification"));
    EXPECT_EQ(row(), Tabs{Tab::layout});
}

TEST_F(Sidebar, AMissingSceneGivesNoTab) {
    LayoutRegistry::unregisterScene(QStringLiteral("LayoutProperty"), QString());
    // A second sidebar is needed, because the fixture's own was built while the scene was still
    // registered.
    SidebarViewController partial;
    partial.setRepresentedObject(QVariant::fromValue(document));
    partial.show();
    document->setSelectedObjects({text()});
    EXPECT_EQ(partial.tabItems(), Tabs{Tab::text});
    EXPECT_EQ(partial.tabView()->count(), 1);
    EXPECT_EQ(partial.tabView()->tabText(0), QStringLiteral("Text"));
    // Restores the scene for whatever uses the shared registry next.
    registerStubPanels();
}

}  // namespace
