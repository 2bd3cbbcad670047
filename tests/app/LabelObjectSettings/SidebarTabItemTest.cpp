/*
 * Checks which sidebar tabs a selection gets and which panels the factory builds for them.
 * TabModel makes the objects in a document, and tabsFor() selects them there before asking
 * SidebarTab::items() for the list, cut down to a set of allowed tabs. The factory test changes
 * scene registrations that other tests also use, so it registers the stub panels first and again
 * at the end.
 */
#include "SidebarTestSupport.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "NCWDateFormat.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWGroup.h"
#include "Object/NCWRect.h"

namespace {

using Tab = SidebarTabItem;
using Tabs = SidebarTab::TabList;
using Objects = NGXDocument::ObjectList;

// No layout, table, tableCell, shape or calendar tab is in this list, so a selection that would
// otherwise bring one loses it.
const Tabs cellPanelItems{Tab::text,    Tab::arrangeText, Tab::barcode,    Tab::symbol,       Tab::image,
                          Tab::clipArt, Tab::timestamp,   Tab::unselected, Tab::multiselected};

class TabModel : public DocumentTest {
protected:
    std::shared_ptr<NCWBarcode> barcode(int64_t protocol = CoreBcdProtocol::CODE39) {
        auto b = document->createBarcodeObject();
        b->setBcdProtocol(protocol);
        // Confirms that the engine took the protocol; otherwise a case could run with another
        // barcode than its name says.
        EXPECT_EQ(b->bcdProtocol(), protocol);
        return b;
    }
    std::shared_ptr<NCWDatetime> date() {
        return document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    }
    std::shared_ptr<NCWCalendar> calendar() { return document->createCalendarObject(NCWCalendarFormat::Other2); }
    std::shared_ptr<NCWArrangeText> arranged() {
        return document->createArrangeTextObject("abc", NCWArrangeCategory::Line);
    }
    Tabs tabsFor(const Objects& selection, const Tabs& allowed = SidebarTab::values()) {
        document->setSelectedObjects(selection);
        return SidebarTab::items(selection, *document, allowed);
    }
};

TEST_F(TabModel, EachSelectionGetsItsTabsInTabOrder) {
    auto cells = tableWithTexts({"x"});
    const Tabs textLayout{Tab::text, Tab::layout}, layout{Tab::layout};
    struct Case {
        const char* name;
        Objects selection;
        Tabs tabs;
    };
    // The objects of all rows are created before the loop starts, so the tabs must follow from the
    // selection and not from what else is on the label. The number of objects matters too: two
    // dates lose the timestamp tab but keep text, two arranged texts keep all three tabs, and two
    // barcodes keep layout alone.
    const Case cases[] = {
        {"nothing", {}, {Tab::unselected}},
        {"one text", {text()}, textLayout},
        {"one arranged text", {arranged()}, {Tab::arrangeText, Tab::text, Tab::layout}},
        {"two arranged texts", {arranged(), arranged()}, {Tab::arrangeText, Tab::text, Tab::layout}},
        {"one date", {date()}, {Tab::timestamp, Tab::text, Tab::layout}},
        {"two dates", {date(), date()}, textLayout},
        {"two calendars", {calendar(), calendar()}, textLayout},
        {"one calendar", {calendar()}, {Tab::calendar, Tab::text, Tab::layout}},
        {"one table", {document->createTableObject(2, 2)}, {Tab::table, Tab::layout}},
        {"a lone table with cells", {cells}, {Tab::table, Tab::tableCell, Tab::layout}},
        {"a table with cells and a text", {cells, text()}, layout},
        {"two tables", {cells, document->createTableObject(2, 2)}, layout},
        {"one offered barcode", {barcode()}, {Tab::barcode, Tab::layout}},
        {"two offered barcodes", {barcode(), barcode()}, layout},
        {"a text and a barcode", {text(), barcode()}, layout},
        {"a barcode the editor does not offer", {barcode(CoreBcdProtocol::AZTECCODE)}, layout},
        {"a rectangle", {document->createRectObject()}, {Tab::shape, Tab::layout}},
        {"a group", {document->createGroupObject({text(), text()})}, layout},
    };
    for (const Case& c : cases) EXPECT_EQ(tabsFor(c.selection), c.tabs) << c.name;
}

TEST_F(TabModel, SystemPrintingDropsTheBarcodeTab) {
    document->changePrinter(NCWPrinter::XU_300W);
    // Under the fixture's first printer the same barcode also gets the barcode tab, so the printer
    // change must have taken hold before the check.
    ASSERT_TRUE(document->isAirprint());
    EXPECT_EQ(tabsFor({barcode()}), Tabs{Tab::layout});
}

TEST_F(TabModel, TheCellPanelsNarrowedListsStayWithinTheirAllowedTabs) {
    const Tabs none;
    EXPECT_EQ(tabsFor({text()}, cellPanelItems), Tabs{Tab::text});
    EXPECT_EQ(tabsFor({date()}, cellPanelItems), (Tabs{Tab::timestamp, Tab::text}));
    // A text and a barcode have just layout in common, which is not allowed here, so multiselected
    // is the fallback. In the last two checks the fallback tab is itself not allowed, and the list
    // is empty.
    EXPECT_EQ(tabsFor({text(), barcode()}, cellPanelItems), Tabs{Tab::multiselected});
    EXPECT_EQ(tabsFor({}, {Tab::text, Tab::layout}), none);
    EXPECT_EQ(tabsFor({text(), barcode()}, {Tab::text, Tab::barcode}), none);
}

TEST_F(TabModel, ThePanelFactoryMakesOnePanelPerRegisteredSceneWithItsModeAfterLoading) {
    registerStubPanels();
    LayoutRegistry::unregisterScene(QStringLiteral("ClipArt"), QStringLiteral("montage"));
    // A scene whose controller is no panel yields none.
    LayoutRegistry::registerScene<ViewController>(QStringLiteral("ClipArt"), QStringLiteral("picture"));
    auto panels = SidebarTab::createViewControllersDictionary(SidebarTab::values(), TargetObjectMode::CellObject);
    // The scene of montage is gone and that of picturemaking makes a plain ViewController, so both
    // tabs are left out of the map and get no null entry.
    EXPECT_EQ(panels.size(), 15u);
    EXPECT_FALSE(panels.count(Tab::montage));
    EXPECT_FALSE(panels.count(Tab::picturemaking));
    for (auto& [tab, panel] : panels) {
        EXPECT_TRUE(panel->isViewLoaded());
        // The cast is unchecked and relies on the stubs registered above. A count of 1 means the
        // factory loaded the view once and asking for it again did not reload it.
        EXPECT_EQ(static_cast<CountingPanel*>(panel.get())->loads, 1);
        EXPECT_EQ(panel->targetObjectMode(), TargetObjectMode::CellObject);
        EXPECT_EQ(panel->title(), SidebarTab::title(tab));
    }
    EXPECT_EQ(panels[Tab::unselected]->title(), QStringLiteral("Unselected"));
    EXPECT_EQ(panels[Tab::multiselected]->title(), QStringLiteral("Multiple"));
    EXPECT_NE(panels[Tab::unselected].get(), panels[Tab::multiselected].get());
    // Registrations outlast the test, so the stubs are registered again over the two scenes
    // changed here.
    registerStubPanels();
}

}  // namespace
