/*
 * Tests the chooser's window, its settings pane and the single tile with its mouse handling. The
 * pane fills its list from the printer and reports each choice to a delegate; in the running
 * chooser that is the window, which passes it on to the gallery. Some tests call the delegate
 * methods directly with a null pane, others work the pane's own controls. Whether the gallery was
 * rebuilt is seen from the first tile: a rebuild deletes the old tiles, and a guarded pointer to
 * one turns null once deferred deletions have been sent.
 */
#include "ChooserFixture.h"

#include "LayoutTemplate/LayoutViewInformationController.h"
#include "NotificationCenter.h"


namespace {

// The medium reports of a pane; none stands for "All".
struct PaneRecorder : LayoutInformationViewControllerDelegate {
    std::vector<std::optional<NCWMedia>> reports;
    void layoutInformationViewController(LayoutViewInformationController*, NCWMedia m) override { reports.push_back(m); }
    void layoutInformationViewControllerDidUpdateParameterMediaAll(LayoutViewInformationController*) override {
        reports.push_back(std::nullopt);
    }
    // The other two reports are ignored, so that the list holds media choices alone and its size
    // can be checked.
    void layoutInformationViewControllerDidUpdateParameterWithIsUseCurrentMediaSize(LayoutViewInformationController*,
                                                                                   bool) override {}
    void layoutInformationViewControllerDidUpdateParameterWithIsDisplayOnlineContents(LayoutViewInformationController*,
                                                                                     bool) override {}
};

TEST_F(ChooserTest, PaneListsThePrintersMediaAndStoresTheStartupChoice) {
    // Declared before the pane that points to it, so it is destroyed after the pane.
    PaneRecorder recorder;
    {
        // Without a printer there is nothing to choose from, so the list holds just "All" and is
        // disabled.
        LayoutViewInformationController pane;
        pane.show();
        EXPECT_EQ(pane.cmbMediaSize()->count(), 1);
        EXPECT_EQ(pane.cmbMediaSize()->itemText(0), QStringLiteral("All"));
        EXPECT_FALSE(pane.cmbMediaSize()->isEnabled());
        EXPECT_TRUE(pane.chkDisplayOnlineContents()->isHidden());
    }
    {
        LayoutViewInformationController pane;
        // Here the list has media and is still disabled: a filled list does not imply one that can
        // be used.
        pane.nowPrinter = NCWPrinter::XU_300W;
        pane.show();
        EXPECT_GT(pane.cmbMediaSize()->count(), 1);
        EXPECT_FALSE(pane.cmbMediaSize()->isEnabled());
    }
    LayoutViewInformationController pane;
    // Printer, medium and delegate are set before show(), after which the list is expected to be
    // filled.
    pane.nowPrinter = NCWPrinter::HV_620W;
    pane.nowMedia = NCWMedia::HV_12mm_Dia;  // not listed: "All" is chosen
    pane.delegate = &recorder;
    pane.show();
    const std::vector<NCWMedia> listed = LayoutViewInformationController::targetMediaList(NCWPrinter::HV_620W);
    ASSERT_GE(listed.size(), 3u);
    // The extra entry is "All" at index 0, so entry i of the box is listed[i - 1].
    EXPECT_EQ(pane.cmbMediaSize()->count(), static_cast<int>(listed.size()) + 1);
    EXPECT_EQ(pane.cmbMediaSize()->currentIndex(), 0);
    EXPECT_TRUE(pane.cmbMediaSize()->isEnabled());
    for (int i = 1; i < pane.cmbMediaSize()->count(); ++i)
        EXPECT_FALSE(pane.cmbMediaSize()->itemText(i).contains(QLatin1String("Dia"))) << i;
    pane.cmbMediaSize()->setCurrentIndex(3);
    // Setting the index alone reports nothing: two changes, each followed by this call, make
    // exactly two reports. Index 3 gives listed[2].
    pane.cmbMediaSizeChanged();
    pane.cmbMediaSize()->setCurrentIndex(0);
    pane.cmbMediaSizeChanged();
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0], listed[2]);
    EXPECT_FALSE(recorder.reports[1]);

    int posts = 0;
    ScopedObserver watch(LayoutViewInformationController::startupSettingNotification(), nullptr,
                         [&](const Notification&) { ++posts; });
    // The box asks for the opposite of the preference: opening the chooser at startup is true, so
    // the box is unchecked. The pane is hidden and shown again to read the value afresh.
    AppPreferences::General::setLaunchWithNGXOpenDialog(true);
    pane.hide();
    pane.show();
    EXPECT_EQ(pane.chkDisplayLayoutView()->checkState(), Qt::Unchecked);
    pane.chkDisplayLayoutView()->click();
    EXPECT_EQ(posts, 1);
    // Writes the preferences to disk, since the script below reads the file and not this process.
    AppPreferences::synchronize();
    // The parser lowers the case of keys by default, so that is turned off to find the exact name.
    // It looks through all sections, and a missing key fails the script, which leaves an empty
    // string here.
    const QString stored = runPython(QStringLiteral("import configparser,sys\nc=configparser.RawConfigParser()\n"
                                                    "c.optionxform=str\nc.read(sys.argv[1])\n"
                                                    "print([v for s in c.sections() for k, v in c.items(s)"
                                                    " if k == 'General_LaunchWithNGXOpenDialog'][0])"),
                                     {iniPath()})
                               .value_or(QString())
                               .trimmed();
    EXPECT_EQ(stored, QStringLiteral("false"));
    pane.chkDisplayLayoutView()->click();
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(AppPreferences::General::LaunchWithNGXOpenDialog());
}

TEST_F(ChooserTest, WindowFollowsThePrinterAndThePanesFilter) {
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_S140W);
    QPointer<TVLayoutWindowController> w = TVLayoutWindowController::showChoseLayoutWindow();
    LayoutViewController* g = w->contentViewController();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Choose a Layout"));
    EXPECT_EQ(g->printer(), NCWPrinter(NCWPrinter::NX_S140W));
    // Set straight on the gallery; that it is still there further down shows that the window did
    // not reset the filter.
    g->media = NCWMedia::NX_12mm;
    // A rebuild replaces the tiles: watch the first one.
    auto first = [&] { return QPointer<QWidget>(g->layoutView()->tiles().front()); };
    QPointer<QWidget> tile = first();
    // Neither the same printer again nor a missing one may rebuild the gallery or drop the medium.
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_S140W);
    w->printerChanged();
    AppPreferences::Printer::setPrinter(std::nullopt);
    w->printerChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tile.isNull());
    EXPECT_EQ(g->media, NCWMedia(NCWMedia::NX_12mm));
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_620W);
    // This time the change arrives as a notification, as opposed to the direct calls above, and it
    // is a different printer, so the tiles are replaced.
    NotificationCenter::defaultCenter().post(SearchPrinterMenu::printerChangedNotification);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tile.isNull());
    EXPECT_FALSE(g->media);
    EXPECT_EQ(g->paperType(), PapertTypeName::roll);
    EXPECT_TRUE(g->isMediaAll);

    // The pane offers the stored printer's media and reports into the gallery.
    LayoutViewInformationController* pane = w->showInformationPane();
    EXPECT_EQ(pane->nowPrinter, NCWPrinter(NCWPrinter::HV_620W));
    EXPECT_FALSE(pane->nowMedia);
    const std::vector<NCWMedia> listed = LayoutViewInformationController::targetMediaList(NCWPrinter::HV_620W);
    pane->cmbMediaSize()->setCurrentIndex(1);
    pane->cmbMediaSizeChanged();
    EXPECT_FALSE(g->isMediaAll);
    EXPECT_EQ(g->media, listed[0]);
    // The rebuild for the new medium replaced the tiles, so a current one has to be taken before
    // watching again.
    tile = first();
    pane->cmbMediaSizeChanged();  // the same medium again: no rebuild
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tile.isNull());
    // One click has two effects: the open gallery follows at once and the choice is stored.
    pane->chkUseCurrentMediaSize()->click();
    EXPECT_TRUE(g->isUseCurrentMediaSize);
    EXPECT_TRUE(AppPreferences::Layout::useCurrentMediaSize());
    pane->close();

    // The second level disables the pop-up and the settings button.
    w->layoutViewControllerDidStartLoadingOnlineContents(g);
    EXPECT_TRUE(w->isProgressRunning());
    // Switching online contents off also ends the progress display that the loading had started.
    w->layoutInformationViewControllerDidUpdateParameterWithIsDisplayOnlineContents(nullptr, false);
    EXPECT_FALSE(w->isProgressRunning());
    g->isMediaAll = true;
    g->clickKindItem(indexOf(*g, QStringLiteral("Food")));
    EXPECT_FALSE(w->cmbPrinter()->isEnabled());
    EXPECT_FALSE(w->settingsButton()->isEnabled());
    // Delete goes back to the first level like Backspace, and the controls are enabled again.
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(w->cmbPrinter()->isEnabled());
    EXPECT_TRUE(w->settingsButton()->isEnabled());
    w->close();
}

// Another printer drops the medium picked for the last one; the gallery then
// shows every medium, as the pane says, rather than none.
TEST_F(ChooserTest, AnotherPrinterShowsTheTemplatesOfEveryMedium) {
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_S140W);
    QPointer<TVLayoutWindowController> w = TVLayoutWindowController::showChoseLayoutWindow();
    LayoutViewController* g = w->contentViewController();
    w->layoutInformationViewController(nullptr, NCWMedia::NX_12mm);
    ASSERT_FALSE(g->isMediaAll);
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_S160W);
    NotificationCenter::defaultCenter().post(SearchPrinterMenu::printerChangedNotification);
    // No events are processed between the post and this check, so the window must have answered
    // within the post itself.
    EXPECT_EQ(g->printer(), NCWPrinter(NCWPrinter::NX_S160W));
    EXPECT_FALSE(w->showInformationPane()->nowMedia);
    g->clickKindItem(indexOf(*g, QStringLiteral("Office")));
    // A filter left on with its medium gone would give an empty page, so a filled one shows that
    // the filter was lifted.
    EXPECT_FALSE(g->layoutMediaArray().empty());
    w->close();
}

TEST_F(ChooserTest, OneChooserAtATimeAndADocumentClosesIt) {
    TVLayoutWindowController* a = TVLayoutWindowController::showChoseLayoutWindow();
    EXPECT_TRUE(TVLayoutWindowController::raiseOpenWindow());
    EXPECT_EQ(TVLayoutWindowController::openWindows(), std::vector<TVLayoutWindowController*>{a});
    // Closing only schedules the deletion; the list of open windows is checked after the events
    // have been sent.
    TVLayoutWindowController::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TVLayoutWindowController::openWindows().empty());
    EXPECT_FALSE(TVLayoutWindowController::raiseOpenWindow());
}

// Presses on a tile as 38.203's cases have them.
TEST(LayoutCollectionViewItem, PressDragAndReleaseDecideTheClick) {
    QWidget host;
    auto* item = new LayoutCollectionViewItem(&host);
    host.resize(item->size());
    host.show();
    int runs = 0;
    item->action = [&] { ++runs; };
    // The thumbnail's rectangle is in the tile's coordinates, the same ones the mouse positions
    // use.
    const QRect thumb = item->imageView()->geometry();
    // The outer point lies 30 pixels below the thumbnail in the same column, so only the vertical
    // position differs.
    const QPoint in = thumb.center(), out(thumb.center().x(), thumb.bottom() + 30);
    auto move = [&](QPoint p) {
        // A move has no button of its own; the left button appears among those held down, which
        // makes it a drag.
        QMouseEvent e(QEvent::MouseMove, p, item->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &e);
    };
    struct Case {
        const char* name;
        QPoint press;
        std::vector<QPoint> drags;
        QPoint release;
        int runs;
    };
    // The last position before the release decides. For a thumbnail at x 10 and 100 wide, 10 to
    // 109 are inside and 110 is outside. In the last case the release is back at the centre, yet
    // nothing runs, because the last move had left the thumbnail.
    const std::vector<Case> cases{
        {"on and off", in, {}, in, 1},
        {"off the thumbnail", out, {}, out, 0},
        {"dragged off", in, {out}, out, 0},
        {"dragged on", out, {in}, in, 1},
        {"off and back on", in, {out, in}, in, 1},
        {"minimum edges are inside", thumb.topLeft(), {}, thumb.topLeft(), 1},
        {"maximum edge is outside", in, {QPoint(thumb.x() + thumb.width(), in.y())}, in, 0},
    };
    for (const Case& c : cases) {
        runs = 0;
        QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, c.press);
        // The highlight appears at the press itself, and only if that press hit the thumbnail.
        EXPECT_EQ(item->highlightView()->isVisible(), thumb.contains(c.press)) << c.name;
        for (const QPoint& p : c.drags) move(p);
        QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, c.release);
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_FALSE(item->highlightView()->isVisible()) << c.name;
    }
    // A double click as the platform sends it: press, release, double-click
    // press, release.
    runs = 0;
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, in);
    QTest::mouseDClick(item, Qt::LeftButton, Qt::NoModifier, in);
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, in);
    // The double-click press with its release counts as a click of its own, so a double click runs
    // the action twice.
    EXPECT_EQ(runs, 2);

    QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, in);
    keepScreenshot(host.grab().toImage(), QStringLiteral("layout-tile-pressed"));
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, out);
    // The highlight is shown by hand, as if a press had been cut short; hiding and showing the
    // tile must clear it.
    item->highlightView()->show();
    item->hide();
    item->show();
    EXPECT_FALSE(item->highlightView()->isVisible());

    // With the image view removed there is no thumbnail to hit, so the same click runs nothing.
    item->removeImageView();
    runs = 0;
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, in);
    EXPECT_EQ(runs, 0);
}

}  // namespace

namespace {

TEST_F(ChooserTest, Screenshots) {
    // Skipped unless the variable for the picture folder is set, since this test checks nothing by
    // itself.
    if (qEnvironmentVariableIsEmpty("NUVEX_SCREENSHOT_DIR")) GTEST_SKIP() << "pictures only for scripts/screenshots";
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_S140W);
    recent << office + QStringLiteral("/Cable Tag.ngx");
    QPointer<TVLayoutWindowController> w = TVLayoutWindowController::showChoseLayoutWindow();
    w->resize(800, 600);
    // The new size has to be laid out before the window is grabbed.
    QCoreApplication::processEvents();
    keepScreenshot(w->grab().toImage(), QStringLiteral("layout-chooser-kinds"));
    LayoutViewInformationController* pane = w->showInformationPane();
    QCoreApplication::processEvents();
    keepScreenshot(pane->grab().toImage(), QStringLiteral("layout-chooser-pane"));
    pane->close();
    LayoutViewController* g = w->contentViewController();
    g->clickKindItem(indexOf(*g, QStringLiteral("Office")));
    QTest::qWait(300);  // the navigation bar slides in
    keepScreenshot(w->grab().toImage(), QStringLiteral("layout-chooser-labels"));
    w->close();
}

}  // namespace
