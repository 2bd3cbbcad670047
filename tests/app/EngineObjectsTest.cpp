// Sidebar tab memory and the numbering test, on real objects of a started engine.
#include "AppPreferencesStore.h"
#include "AppTestSupport.h"
#include "CommonOperateWrapper.h"
#include "NCWNgx.h"
#include "Object/NCWBackground.h"
#include "Object/NCWGroup.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QFile>

#include <mutex>

namespace {

// Gives each test a new engine document on top of the preferences set-up, while the engine itself
// is started once for the whole process.
class EngineObjectsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // SetUp runs for every test, so the flag has to be static: a member would be new each time
        // and the engine would be started again.
        static std::once_flag started;
        std::call_once(started, [] { NCWNgx::initializeNGX(1033, "Nuvex Test"); });
        doc = std::make_unique<NCWNgx>();
    }
    // Making an object does not put it on the sheet; the separate add call does. Returns null when
    // the engine makes none, which is why callers assert on the result.
    std::shared_ptr<NCWObject> add(NCWObjectType type) {
        auto made = doc->sheet().objectManager().newObject(type);
        if (made) doc->sheet().objectManager().add(made);
        return made;
    }
    // Selects the first character as well, because the numbering check depends on the text's inner
    // selection: the last test turns it off by setting that selection to 0, 0.
    std::shared_ptr<NCWText> numberedText(const std::string& text) {
        auto made = std::dynamic_pointer_cast<NCWText>(add(NCWObjectType::TEXT));
        if (!made) return nullptr;
        made->setText(text);
        made->setSelection(0, 1);
        return made;
    }
    std::unique_ptr<NCWNgx> doc;
};

// The document as the numbering test reads it.
struct Selection {
    bool airprint = false;
    std::vector<std::shared_ptr<NCWObject>> objects;
    // Not const, so code that calls it needs a modifiable Selection.
    bool isAirprint() { return airprint; }
    const std::vector<std::shared_ptr<NCWObject>>& selectedObjects() const { return objects; }
};

}  // namespace

TEST_F(EngineObjectsTest, SidebarTabsAreRememberedPerKind) {
    using Sidebar = AppPreferences::Sidebar;
    auto text = add(NCWObjectType::TEXT);
    auto rect = add(NCWObjectType::RECT);
    auto poly = add(NCWObjectType::POLY);
    auto table = std::dynamic_pointer_cast<NCWTable>(add(NCWObjectType::TABLE));
    ASSERT_TRUE(text && rect && poly && table);

    // Nothing stored: every kind reads arrangeText; a number that is no tab
    // reads as the kind's own default.
    EXPECT_EQ(Sidebar::tabItem(*text), SidebarTabItem::arrangeText);
    for (const char* k :
         {"Sidebar_TabForText", "Sidebar_TabForRect", "Sidebar_TabForTable", "Sidebar_TabForTableCell"})
        appprefs::setInteger(k, 40);
    EXPECT_EQ(Sidebar::tabItem(*text), SidebarTabItem::text);
    EXPECT_EQ(Sidebar::tabItem(*rect), SidebarTabItem::shape);
    EXPECT_EQ(Sidebar::tabItem(*table), SidebarTabItem::table);

    // Only the rectangle's slot is written. The polygon has a slot of its own that is still unset,
    // so it goes on reading arrangeText.
    Sidebar::save(SidebarTabItem::layout, *rect);
    EXPECT_EQ(Sidebar::tabItem(*rect), SidebarTabItem::layout);
    EXPECT_EQ(Sidebar::tabItem(*poly), SidebarTabItem::arrangeText);

    // A table has two slots, and whether cells are selected chooses between them. The layout tab
    // saved here is not seen once the cells are cleared, and comes back as soon as a single cell
    // is selected.
    table->selectedCells = {table->cell(1, 1), table->cell(1, 2)};
    Sidebar::save(SidebarTabItem::layout, *table);
    table->selectedCells.clear();
    EXPECT_EQ(Sidebar::tabItem(*table), SidebarTabItem::table);
    table->selectedCells = {table->cell(1, 1)};
    // The table, first in the list, decides: the text alone would read as the text tab. An empty
    // list has no tab at all.
    EXPECT_EQ(Sidebar::tabItem(std::vector<std::shared_ptr<NCWObject>>{table, text}), SidebarTabItem::layout);
    EXPECT_EQ(Sidebar::tabItem(std::vector<std::shared_ptr<NCWObject>>{}), std::nullopt);

    auto group =
        std::dynamic_pointer_cast<NCWGroup>(doc->sheet().objectManager().newObject(NCWObjectType::GROUP));
    std::shared_ptr<NCWObject> none = group;
    // The background takes the group's place if the engine makes no group here; the checks need an
    // object of a kind without a tab.
    if (!none) none = doc->sheet().objectManager().background();
    ASSERT_TRUE(none);
    // Pending settings must reach the file first, since it is read from disk by another process.
    // The same is done after the save, so a stray write would show as a difference.
    AppPreferences::synchronize();
    const QString before = runPython("import sys; print(open(sys.argv[1]).read())", {iniPath()}).value_or("");
    EXPECT_EQ(Sidebar::tabItem(*none), std::nullopt);
    Sidebar::save(SidebarTabItem::text, *none);
    AppPreferences::synchronize();
    EXPECT_EQ(runPython("import sys; print(open(sys.argv[1]).read())", {iniPath()}).value_or(""), before);
}

TEST_F(EngineObjectsTest, NumberingAppliesToNumberingTextsWithoutAField) {
    using COW = CommonOperateWrapper;
    auto a = numberedText("1"), b = numberedText("2");
    auto rect = add(NCWObjectType::RECT);
    auto table = std::dynamic_pointer_cast<NCWTable>(add(NCWObjectType::TABLE));
    ASSERT_TRUE(a && b && rect && table);
    // Makes sure the text itself allows numbering, so that a false result below comes from the
    // selection as a whole.
    ASSERT_TRUE(a->isNumberingEnable());

    // Dereferencing the pointer gives a modifiable object, which a plain temporary would not be.
    // It lives until the end of the statement. Nothing selected means no numbering.
    EXPECT_FALSE(COW::numberingIsEnable(*std::make_unique<Selection>()));
    // The rectangle between the two texts is passed over and does not block numbering.
    Selection texts{false, {a, rect, b}};
    EXPECT_TRUE(COW::numberingIsEnable(texts));
    texts.airprint = true;
    EXPECT_FALSE(COW::numberingIsEnable(texts));
    Selection shapes{false, {rect}};
    EXPECT_FALSE(COW::numberingIsEnable(shapes));

    const QString csv = dir.filePath("serials.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Serial\n1001\n");
    // Closing flushes the rows to disk before the database manager opens the file by its path.
    f.close();
    NCWDatabaseManager& db = doc->sheet().databaseManager();
    db.connect(csv.toStdString());
    // The first row, "Serial", is a heading, which leaves 1001 as the only record.
    db.setContainsFieldName(true);
    db.setFieldList({std::make_shared<DBFieldIOS>(DBFieldIOS{"Serial", false, false})});
    db.link(*b, "Serial");
    ASSERT_EQ(b->mergeField(), "Serial");
    // Only the second text is linked to a field, and that one is enough to refuse the whole
    // selection.
    Selection linked{false, {a, b}};
    EXPECT_FALSE(COW::numberingIsEnable(linked));

    // A table: the texts of its selected cells decide.
    auto loose =
        std::dynamic_pointer_cast<NCWText>(doc->sheet().objectManager().newObject(NCWObjectType::TEXT));
    ASSERT_TRUE(loose);
    loose->setText("7");
    ASSERT_TRUE(table->cell(1, 1)->assignObject(*loose));
    table->selectedCells = {table->cell(1, 1), table->cell(1, 2)};
    // Two cells are selected but only one holds an object, so the empty cell adds nothing to the
    // list.
    ASSERT_EQ(table->selectedCellObjects().size(), 1u);
    // Fetched back through the table, so that the inner selection is set on the very object the
    // numbering check will reach.
    auto cellText = std::dynamic_pointer_cast<NCWText>(table->selectedCellObjects()[0]);
    ASSERT_TRUE(cellText);
    cellText->setSelection(0, 1);
    Selection cells{false, {table}};
    EXPECT_TRUE(COW::numberingIsEnable(cells));
    cellText->setSelection(0, 0);
    EXPECT_FALSE(COW::numberingIsEnable(cells));
}
