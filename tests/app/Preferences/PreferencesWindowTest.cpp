// The preferences window on a settings file of its own: what it shows, what
// each click stores, and which windows repaint.
#include "../AppTestSupport.h"
#include "LayoutTemplate/LayoutViewInformationController.h"
#include "MainWindow/MainWindowController.h"
#include "NotificationCenter.h"
#include "Preferences/PreferencesTabViewController.h"
#include "Preferences/PreferencesViewController.h"
#include "StandardIconStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <map>

namespace {

// Counts the paint events sent to one widget. An event filter sees just the events of the object
// it is installed on, so painting in child or parent widgets does not add to the count.
class PaintCounter : public QObject {
public:
    // The widget becomes the parent and deletes the counter, which is why the tests create
    // counters with new and never delete them.
    explicit PaintCounter(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // False passes the event on, so the watched widget still paints as usual.
        return false;
    }
};

class PreferencesWindowTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The default unit follows the locale; the C locale is metric.
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override {
        // The default locale belongs to the whole process, so it is put back for the tests that
        // follow.
        QLocale::setDefault(QLocale::system());
        PrefsTest::TearDown();
    }
    // Reads a key through a second QSettings on the same file, after the pending values are
    // written out, so a test sees what reached the disk. INI values come back as text, hence the
    // comparisons with "true" and "false".
    QVariant stored(const QString& key) {
        AppPreferences::synchronize();
        return QSettings(iniPath(), QSettings::IniFormat).value(key);
    }
};

// The checked state of the page's six buttons. Both stateOf() and the table of cases fill it by
// position, so a change in the order of the fields must be made in all three places.
struct RadioState {
    bool displayNew, createNew, mm, inch, guides, frame;
    bool operator==(const RadioState&) const = default;
};

RadioState stateOf(const PreferencesViewController& v) {
    return {v.displayNewRadio->isChecked(),
            v.createNewLayoutRadio->isChecked(),
            v.mmRadio->isChecked(),
            v.inchRadio->isChecked(),
            v.AlignToGuideChkBox->isChecked(),
            v.frameOfObjectChkBox->isChecked()};
}

// Runs the event loop for 50 ms. Repaints are queued rather than done at once, so counts taken
// without this wait would miss them.
void settle() {
    QTest::qWait(50);
}

}  // namespace

TEST_F(PreferencesWindowTest, OpensWithTheStoredSettings) {
    ASSERT_EQ(AppPreferences::Label::defaultLabelUnit(), LabelDisplayUnit::millimeter);
    {
        // The block ends this page before the settings below change, so it shows the defaults
        // alone.
        PreferencesViewController nothingStored;
        EXPECT_TRUE(nothingStored.mmRadio->isChecked());
        EXPECT_FALSE(nothingStored.inchRadio->isChecked());
    }
    // The second row is the opposite of the first in every field, so each button is seen both
    // checked and unchecked. In the first row inch, chooser on, guides off and frame on give
    // displayNew, inch and frame checked and the other three clear.
    const struct {
        LabelDisplayUnit unit;
        bool chooser, guides, frame;
        RadioState shows;
    } cases[] = {
        {LabelDisplayUnit::inch, true, false, true, {true, false, false, true, false, true}},
        {LabelDisplayUnit::millimeter, false, true, false, {false, true, true, false, true, false}},
    };
    for (const auto& c : cases) {
        AppPreferences::Label::setLabelUnit(c.unit);
        AppPreferences::General::setLaunchWithNGXOpenDialog(c.chooser);
        AppPreferences::Label::setIsAllowShowGuideLine(c.guides);
        AppPreferences::Label::setShowObjectFrame(c.frame);
        // Built after the four setters, because the page takes the settings when it is
        // constructed.
        PreferencesViewController view;
        EXPECT_TRUE(stateOf(view) == c.shows) << "unit " << static_cast<int>(c.unit);
    }
}

TEST_F(PreferencesWindowTest, ClicksStoreAtOnceAndRepaintOnlyDocumentWindows) {
    // Known starting values: the guides start on and the frame off, so one click on each box must
    // store "false" and "true" respectively.
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    AppPreferences::Label::setIsAllowShowGuideLine(true);
    AppPreferences::Label::setShowObjectFrame(false);
    AppPreferences::General::setLaunchWithNGXOpenDialog(true);

    MainWindowController first, second;
    QWidget plain;
    std::vector<PaintCounter*> documents;
    for (MainWindowController* w : {&first, &second}) {
        w->resize(400, 300);
        // The counter sits on the central widget, since a repaint of the window's content arrives
        // there and not at the frame around it.
        documents.push_back(new PaintCounter(w->centralWidget()));
        w->show();
    }
    plain.resize(200, 150);
    // A window that is no document window; its count must stay at zero when the documents are
    // repainted.
    auto* plainPaints = new PaintCounter(&plain);
    plain.show();
    PreferencesTabViewController window;
    window.show();
    for (QWidget* w : std::initializer_list<QWidget*>{&first, &second, &plain, &window})
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Lets the first paints after showing pass, so they are not taken for the effect of a click.
    settle();
    PreferencesViewController& view = *window.generalView();

    int unitPosts = 0;
    // Counts the unit notifications posted by the label settings. The observer lives to the end of
    // the test, and the count starts anew with each click.
    ScopedObserver unit(measurementUnitDidChange, AppPreferences::Label::sender(),
                        [&](const Notification&) { ++unitPosts; });
    // Clears the counts, clicks, then waits for the repaints. The expectations after a call
    // therefore speak of that one click.
    auto clickAndCount = [&](QAbstractButton* button) {
        for (PaintCounter* c : documents) c->paints = 0;
        plainPaints->paints = 0;
        unitPosts = 0;
        // On the indicator: a check box spanning its row takes clicks only
        // on its indicator and text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        settle();
    };
    // Both windows must have painted. How often is left open, as one change may lead to more than
    // one paint event.
    auto documentsRepainted = [&] { return documents[0]->paints > 0 && documents[1]->paints > 0; };

    // Clicking the unit already stored stores it again and still repaints.
    clickAndCount(view.mmRadio);
    EXPECT_EQ(stored("Label_DisplayUnit").toInt(), 0);
    EXPECT_EQ(unitPosts, 1);
    EXPECT_TRUE(documentsRepainted());
    EXPECT_EQ(plainPaints->paints, 0);

    clickAndCount(view.inchRadio);
    EXPECT_EQ(stored("Label_DisplayUnit").toInt(), 1);
    EXPECT_EQ(unitPosts, 1);
    EXPECT_TRUE(documentsRepainted());
    EXPECT_FALSE(view.mmRadio->isChecked());

    clickAndCount(view.AlignToGuideChkBox);
    EXPECT_EQ(stored("Label_isAllowShowGuideLine").toString(), "false");
    // Neither count can be negative, so a sum of zero means that neither document was painted.
    EXPECT_EQ(documents[0]->paints + documents[1]->paints, 0);

    clickAndCount(view.frameOfObjectChkBox);
    EXPECT_EQ(stored("ShowObjectFrame").toString(), "true");
    EXPECT_TRUE(documentsRepainted());
    EXPECT_EQ(plainPaints->paints, 0);
    // The frame setting repaints the documents without a unit notification, so the two effects are
    // told apart.
    EXPECT_EQ(unitPosts, 0);

    // The start-up choice takes effect at the next start: nothing repaints.
    clickAndCount(view.createNewLayoutRadio);
    EXPECT_EQ(stored("General_LaunchWithNGXOpenDialog").toString(), "false");
    EXPECT_FALSE(view.displayNewRadio->isChecked());
    clickAndCount(view.displayNewRadio);
    EXPECT_EQ(stored("General_LaunchWithNGXOpenDialog").toString(), "true");
    EXPECT_EQ(documents[0]->paints + documents[1]->paints, 0);
}

TEST_F(PreferencesWindowTest, StartupNotificationShowsTheStoredChoiceAgain) {
    AppPreferences::General::setLaunchWithNGXOpenDialog(true);
    // Held by pointer so that the page can be destroyed in the middle of the test.
    auto view = std::make_unique<PreferencesViewController>();
    const QString& name = LayoutViewInformationController::startupSettingNotification();
    EXPECT_EQ(name, "StartupSettingNotification");

    AppPreferences::General::setLaunchWithNGXOpenDialog(false);
    // Storing a value does not touch an open page; it changes only when the notification is
    // posted.
    EXPECT_TRUE(view->displayNewRadio->isChecked());
    NotificationCenter::defaultCenter().post(name);
    EXPECT_TRUE(view->createNewLayoutRadio->isChecked());
    EXPECT_FALSE(view->displayNewRadio->isChecked());

    AppPreferences::General::setLaunchWithNGXOpenDialog(true);
    NotificationCenter::defaultCenter().post(name);
    EXPECT_TRUE(view->displayNewRadio->isChecked());
    EXPECT_FALSE(view->createNewLayoutRadio->isChecked());

    // The other settings are read only when the page is built.
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    NotificationCenter::defaultCenter().post(name);
    // The page was built with the metric default. Inch is stored by now and the notification has
    // been posted, yet mm stays checked.
    EXPECT_TRUE(view->mmRadio->isChecked());

    // The registration goes with the page.
    view.reset();
    // Nothing is left to compare here: the post must simply not reach the destroyed page.
    NotificationCenter::defaultCenter().post(name);
}

namespace {

// A string table with entries for some of the window's keys.
class PartialTable : public QTranslator {
public:
    std::map<QString, QString> entries;
    // The base class judges by translation data loaded into it, and here there is none. Without
    // this override Qt would take the table for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* key, const char*, int) const override {
        auto it = entries.find(QString::fromUtf8(key));
        // A null string tells Qt that the key is not here, so it looks further and in the end
        // shows the key itself. An empty but non-null string would count as a translation and
        // blank the text.
        return it == entries.end() ? QString() : it->second;
    }
};

}  // namespace

TEST_F(PreferencesWindowTest, TextsComeFromTheStringTableWithTheKeyWhenMissing) {
    PreferencesTabViewController window;
    window.show();
    const PreferencesViewController& view = *window.generalView();
    EXPECT_EQ(window.windowTitle(), "Preferences");
    EXPECT_EQ(window.tabView()->tabText(window.generalItem()), "General");
    EXPECT_EQ(window.tabView()->widget(window.generalItem()), &view);
    // With no translator installed each text must equal its key. The pairs hold copies of the
    // texts, taken while the window is shown.
    const std::pair<QString, QString> shown[] = {
        {view.openLabel->text(), "Startup Settings"},
        {view.displayNewRadio->text(), "Show Layout Chooser"},
        {view.createNewLayoutRadio->text(), "Create a New Layout"},
        {view.unitLabel->text(), "Measurement Unit"},
        {view.mmRadio->text(), "mm"},
        {view.inchRadio->text(), "inches"},
        {view.AlignToGuideChkBox->text(), "Align to Guides"},
        {view.arrangeLabel->text(), "Layout"},
        {view.displayLabel->text(), "View"},
        {view.frameOfObjectChkBox->text(), "Object Area Border"},
    };
    for (const auto& [text, key] : shown) EXPECT_EQ(text, key);
    // Hidden first, so that the later show() is a new showing and not a call on a visible window.
    window.hide();

    // The page takes its texts again each time it is shown.
    PartialTable table;
    table.entries = {{"Preferences", "Einstellungen"}, {"inches", "Zoll"}, {"View", "Ansicht"}};
    QCoreApplication::installTranslator(&table);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Einstellungen");
    EXPECT_EQ(view.inchRadio->text(), "Zoll");
    EXPECT_EQ(view.displayLabel->text(), "Ansicht");
    // This key has no entry in the table, so the text falls back to the key while its neighbours
    // are translated.
    EXPECT_EQ(view.frameOfObjectChkBox->text(), "Object Area Border");
    QCoreApplication::removeTranslator(&table);
}

TEST_F(PreferencesWindowTest, OneWindowAtATimeBuiltAfreshAfterClosing) {
    // QPointer turns null by itself when the window is deleted, which is how the test learns that
    // closing really destroys it.
    QPointer<PreferencesTabViewController> window = showPreferencesWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(showPreferencesWindow(), window.data());

    // Stored while the first window is open, so a second window with inch checked must have read
    // the settings afresh.
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    window->close();
    // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
    // pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    window = showPreferencesWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->generalView()->inchRadio->isChecked());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tab walks the window's controls; the one that has the keyboard is framed
// in the focus colour, as a dialog's buttons are. Nothing showed where the
// keys stood: the style framed push buttons only.
TEST_F(PreferencesWindowTest, TabFramesEachControlItReachesInTheFocusColour) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    // The style draws the focus frame, so it is in place before the window is built and painted.
    StandardIconStyle::install(*app);
    PreferencesTabViewController window;
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus is given to widgets of the active window only; without this wait the Tab keys
    // could go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    PreferencesViewController& view = *window.generalView();
    const QColor focus = window.palette().color(QPalette::Highlight);
    // Takes a picture of the whole window and counts the pixels of exactly the highlight colour
    // within the control's rectangle. A control 100 pixels wide needs at least 200 of them, as
    // much as its top and bottom edges together.
    auto framed = [&](QWidget* control) {
        const QImage shot = window.grab().toImage();
        const QRect box(control->mapTo(&window, QPoint(0, 0)), control->size());
        int inFocusColour = 0;
        // The bounds are inclusive, as QRect's bottom() and right() name the last row and column
        // inside.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (shot.pixelColor(x, y).rgb() == focus.rgb()) ++inFocusColour;
        // Round at least its two long sides.
        return inFocusColour >= 2 * box.width();
    };
    const QSet<QWidget*> controls{view.displayNewRadio,
                                  view.createNewLayoutRadio,
                                  view.mmRadio,
                                  view.inchRadio,
                                  view.AlignToGuideChkBox,
                                  view.frameOfObjectChkBox,
                                  window.tabView()->tabBar()};
    // A set, so a control met again on a second round counts once. The seven controls make five
    // stops, because the two radio buttons of a pair share one.
    QSet<QWidget*> reached;
    // Eight presses are more than the five stops expected, which leaves room for widgets outside
    // the set.
    for (int i = 0; i < 8; ++i) {
        // Before anything has the focus the key goes to the window itself, which then moves the
        // focus to a first control.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        settle();
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at);
        if (!controls.contains(at)) continue;
        reached << at;
        const auto* button = qobject_cast<QAbstractButton*>(at);
        EXPECT_TRUE(framed(at)) << at->metaObject()->className() << " "
                                << (button ? button->text() : QString()).toStdString();
    }
    // One stop for each pair of choices, each check box and the tab.
    EXPECT_EQ(reached.size(), 5);
    // What has not the keyboard is not framed.
    for (QWidget* other : controls) {
        // Hidden controls are passed over, and so is the one that holds the focus after the last
        // Tab.
        if (other != QApplication::focusWidget() && other->isVisible()) {
            EXPECT_FALSE(framed(other)) << other->metaObject()->className();
        }
    }
}

// Leaves a picture of the window where NUVEX_SCREENSHOT_DIR points.
TEST_F(PreferencesWindowTest, Screenshot) {
    const QString dir = qEnvironmentVariable("NUVEX_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "NUVEX_SCREENSHOT_DIR is not set";
    // All four settings are fixed, so the picture does not depend on defaults.
    AppPreferences::General::setLaunchWithNGXOpenDialog(true);
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    AppPreferences::Label::setIsAllowShowGuideLine(true);
    AppPreferences::Label::setShowObjectFrame(false);
    PreferencesTabViewController window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = QDir(dir).filePath(QStringLiteral("preferences-window.png"));
    ASSERT_TRUE(window.grab().save(path)) << path.toStdString();
}

#include "PreferencesWindowTest.moc"
