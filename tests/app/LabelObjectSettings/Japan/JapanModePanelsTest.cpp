// The date/time and calendar panels with the engine started for Japanese:
// the longer format lists and the Japanese calendar layouts.
#include "../PanelChangeChecks.h"
#include "../SidebarTestSupport.h"
#include "LabelObjectSettings/TVCalendarSettingViewController.h"
#include "LabelObjectSettings/TVDateTimeSettingViewController.h"
#include "LabelObjectSettings/TVTableCellSettingViewController.h"

#include "NCWDateFormat.h"
#include "NCWTimeFormat.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"

#include <QComboBox>

namespace {

// Runs before any test's own start of the engine, which is then refused.
class JapaneseEngine : public testing::Environment {
public:
    void SetUp() override {
        // The preferences go to a file in this object's temporary folder, set before the engine
        // starts. The folder lasts as long as the environment, which GoogleTest owns and keeps
        // until the tests are over.
        PrefsFolder::useProgramStore(dir.filePath(QStringLiteral("prefs.ini")));
        NCWNgx::initializeNGX(1041, "Nuvex Test");
    }
    QTemporaryDir dir;
};
// Registration happens during static initialisation, ahead of RUN_ALL_TESTS(), so that SetUp()
// runs before the first test.
const auto* const engine = testing::AddGlobalTestEnvironment(new JapaneseEngine);

using panel_checks::settle;

class JapanPanelTest : public DocumentTest {
protected:
    template <class Panel>
    void bind(Panel& panel) {
        panel.loadViewIfNeeded();
        panel.setRepresentedObject(QVariant::fromValue(document));
        panel.show();
    }
    void select(const NGXDocument::ObjectList& objects) {
        // Puts the creation of the objects behind an undo point, so steps counted later belong to
        // the panel.
        document->registerUndoPoint();
        document->setSelectedObjects(objects);
        settle();
    }
};

// The window's own registration, which no stand-in of this program replaces.
class JapanWindowTest : public SidebarWindowTest {
protected:
    void registerPanels() override {}
};

}  // namespace

TEST_F(JapanWindowTest, TheSidebarHostsTheTimestampCalendarAndCellPanels) {
    // The casts give null for a panel of another class, so these lines check the real class behind
    // the tab and not just that a panel exists.
    EXPECT_TRUE(dynamic_cast<TVDateTimeSettingViewController*>(sidebar->panel(SidebarTabItem::timestamp)));
    EXPECT_TRUE(dynamic_cast<TVCalendarSettingViewController*>(sidebar->panel(SidebarTabItem::calendar)));
    auto* cells = dynamic_cast<TVTableCellSettingViewController*>(sidebar->panel(SidebarTabItem::tableCell));
    ASSERT_TRUE(cells);
    // The cell panel holds panels of its own, so its timestamp panel is looked up separately from
    // the sidebar's.
    EXPECT_TRUE(
        dynamic_cast<TVDateTimeSettingViewController*>(cells->viewController(SidebarTabItem::timestamp)));
    EXPECT_TRUE(cells->viewController(SidebarTabItem::text));
    EXPECT_TRUE(cells->viewController(SidebarTabItem::barcode));

    auto date = document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    select({date});
    EXPECT_EQ(sidebar->selectedTab(), SidebarTabItem::timestamp);
}

TEST_F(JapanPanelTest, TheFormatMenusListTheJapaneseFormats) {
    ASSERT_TRUE(NCWNgx::isJapan);
    TVDateTimeSettingViewController panel;
    bind(panel);
    auto date = document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M1D1_Dot).formatId(), true);
    // Set before the selection, since the menu text shows the object's own date: 2019, 3 and 7
    // without leading zeros give 2019.3.7.
    date->setYear(2019);
    date->setMonth(3);
    date->setDay(7);
    select({date});
    EXPECT_EQ(panel.formatPopUp->count(), 21);
    EXPECT_EQ(panel.formatPopUp->currentText(), "2019.3.7") << "a format offered in Japan only";

    // The last argument is false with a time format and true with a date format, as in the call
    // above.
    auto time = document->createDateTimeObject(NCWTimeFormat(NCWTimeFormat::HH).formatId(), false);
    time->setHour(9);
    time->setMinute(30);
    select({time});
    ASSERT_EQ(panel.formatPopUp->count(), 6);
    // HH is the last of the six entries. Entry 1 shows the same time with minutes and a leading
    // zero, as 09:30.
    EXPECT_EQ(panel.formatPopUp->currentIndex(), 5);
    EXPECT_TRUE(panel.formatPopUp->currentText().endsWith(QLatin1String(" (24hours)")));
    EXPECT_EQ(panel.formatPopUp->itemText(1), "09:30 (24hours)");
}

TEST_F(JapanPanelTest, NormalWritesTheJapaneseNormalLayout) {
    TVCalendarSettingViewController panel;
    bind(panel);
    auto calendar = document->createCalendarObject(NCWCalendarFormat::Other1);
    select({calendar});
    EXPECT_EQ(panel.calendarFormatMenu->currentText(), "Single Line");
    const int before = steps();
    panel.calendarFormatMenu->setCurrentIndex(1);
    // setCurrentIndex() emits no activated signal, so the signal of a user's choice is sent by
    // hand.
    emit panel.calendarFormatMenu->activated(1);
    settle();
    // Row 1 gives Japan2 with the engine in Japanese, and the file keeps it as format 1.
    EXPECT_EQ(calendar->format(), NCWCalendarFormat(NCWCalendarFormat::Japan2));
    EXPECT_EQ(steps(), before + 1);
    const QString xml = panel_checks::labelXml(*document, dir, QStringLiteral("japan"));
    EXPECT_EQ(doc_test::xpath(xml, QStringLiteral("string(//*[local-name()='calendarStyle']/@format)")),
              QStringLiteral("1"));
}
