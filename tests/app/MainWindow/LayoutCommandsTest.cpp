// The Layout menu over a real document: what changes and which commands
// leave an undo step.
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "LabelRuler/LabelViewController.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/TagNumber.h"
#include "NCWAngle.h"
#include "NCWNgx.h"
#include "NGXView.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWGroup.h"
#include "Object/NCWRect.h"

#include <QAction>
#include <QComboBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LayoutCommands : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        a = document->createRectObject();
        b = document->createRectObject();
        a->setObjRect(DRect(100, 100, 400, 300));
        b->setObjRect(DRect(100, 600, 200, 200));
    }

    std::shared_ptr<NCWRect> a, b;
};

}  // namespace

TEST_F(LayoutCommands, CommandsWithoutEffectRecordNothing) {
    document->setSelectedObjects({a, b});
    int before = steps();
    window->layout_BringForward(nullptr);
    EXPECT_EQ(steps(), before);
    // Both share their left edge already.
    document->alignToPrintArea = false;
    window->layout_Left(nullptr);
    EXPECT_EQ(steps(), before);

    document->setSelectedObjects({a});
    window->layout_BringToFront(nullptr);
    EXPECT_EQ(steps(), before + 1);

    // At the ends of the drawing order there is nowhere to go: the object in
    // front (a, now) cannot come forward, the one behind cannot go back. Such
    // a move once recorded a step that Undo took back without a change.
    const struct {
        std::shared_ptr<NCWRect> object;
        void (MainWindowController::*command)(QObject*);
        const char* name;
    } atTheEnds[] = {{a, &MainWindowController::layout_BringForward, "Bring Forward"},
                     {a, &MainWindowController::layout_BringToFront, "Bring to Front"},
                     {b, &MainWindowController::layout_SendBackward, "Send Backward"},
                     {b, &MainWindowController::layout_SendToBack, "Send to Back"}};
    for (const auto& c : atTheEnds) {
        document->setSelectedObjects({c.object});
        before = steps();
        (window.get()->*c.command)(nullptr);
        EXPECT_EQ(steps(), before) << c.name;
    }
}

TEST_F(LayoutCommands, RotateWrapsAndGroupSelectsTheGroup) {
    document->setSelectedObjects({a});
    a->setAngle(NCWAngle::Angle_270);
    window->layout_RotateRight(nullptr);
    EXPECT_EQ(a->angle(), NCWAngle::Angle_0);
    window->layout_RotateLeft(nullptr);
    EXPECT_EQ(a->angle(), NCWAngle::Angle_270);

    document->setSelectedObjects({a, b});
    window->layout_Group(nullptr);
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<NCWGroup>(document->selectedObjects().front()));
    window->layout_Ungroup(nullptr);
    EXPECT_EQ(document->selectedObjects().size(), 2u);
}

TEST_F(LayoutCommands, LargerGrowsTwoViewPointsAtAnyZoom) {
    window->scalePopupButton->setCurrentIndex(window->scalePopupButton->findText(QStringLiteral("200%")));
    window->changeScale(nullptr);
    document->setSelectedObjects({a});
    NCWCanvas& canvas = window->ngxView()->canvas;
    const DRect before = canvas.lpToDPRect(a->objRect());
    window->layout_Larger(nullptr);
    const DRect after = canvas.lpToDPRect(a->objRect());
    EXPECT_NEAR(after.size.width - before.size.width, 2.0, 0.05);
    EXPECT_NEAR(after.origin.x, before.origin.x, 0.05);
    window->changeSizeMinimum = after.size.width;  // no room to shrink
    const int steps0 = steps();
    window->layout_Smaller(nullptr);
    EXPECT_EQ(steps(), steps0);
}

// A QR code shrinks no further than its modules allow: Smaller on it at its
// smallest leaves it as it was and records no step. It once recorded one on
// every press, which Undo then took back without a change.
TEST_F(LayoutCommands, SmallerAtAnObjectsSmallestRecordsNothing) {
    auto qr = document->createBarcodeObject();
    qr->setBcdProtocol(TagNumber::barcodeProtocol(TagNumber::Barcode(216)));
    qr->setData("hello");
    window->insertBarcode(qr, InsertTargetMode::Label);
    document->setSelectedObjects({qr});
    DRect last;
    int before = 0;
    for (int i = 0; i < 20; ++i) {
        last = qr->objRect();
        before = steps();
        window->layout_Smaller(nullptr);
        if (qr->objRect() == last) break;
    }
    ASSERT_EQ(qr->objRect(), last) << "the code has a smallest size";
    EXPECT_EQ(steps(), before);
    // Beside an object that does shrink, the command is one step.
    document->setSelectedObjects({qr, a});
    before = steps();
    window->layout_Smaller(nullptr);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(LayoutCommands, SettingTogglesFollowTheirItems) {
    QAction item;
    item.setCheckable(true);
    item.setChecked(document->alignToPrintArea);
    const bool was = document->alignToPrintArea;
    const int before = steps();
    window->layout_AlignToPrintArea(&item);
    EXPECT_EQ(document->alignToPrintArea, !was);
    window->layout_AlignToPrintArea(&item);
    EXPECT_EQ(document->alignToPrintArea, was);
    EXPECT_EQ(item.isChecked(), was);
    EXPECT_EQ(steps(), before);

    QAction guide;
    guide.setCheckable(true);
    guide.setChecked(false);
    window->layout_AlignWithGuideLine(&guide);
    EXPECT_TRUE(AppPreferences::Label::isAllowShowGuideLine());
}

// The saved label holds the group with both rectangles inside it, as an
// outside XML reader sees it, and the group comes back when the file opens.
TEST_F(LayoutCommands, AGroupIsSavedAndReopened) {
    document->setSelectedObjects({a, b});
    window->layout_Group(nullptr);
    const QString path = dir.filePath(QStringLiteral("grouped.ngx"));
    ASSERT_TRUE(document->saveNGX(path));
    const QString xml = dir.filePath(QStringLiteral("label.xml"));
    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys,zipfile\nopen(sys.argv[2],'wb').write(zipfile.ZipFile(sys.argv[1]).read('label.xml'))"),
                 path, xml});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    ASSERT_EQ(unzip.exitCode(), 0);
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--xpath"),
                QStringLiteral("count(//*[local-name()='group'][count(.//*[local-name()='rect'])=2])"), xml});
    ASSERT_TRUE(lint.waitForFinished(20000));
    EXPECT_EQ(lint.readAllStandardOutput().trimmed(), "1");

    NGXDocument reopened;
    ASSERT_TRUE(reopened.openNgxFile(path, false));
    const auto objects = reopened.allObjects(false);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<NCWGroup>(objects.front()));
}

namespace {

// The pixels the window's last paints left on the screen.
QImage layoutShownPixels(QWidget& window) {
    QCoreApplication::processEvents();
    QTest::qWait(30);
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

int layoutDarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (qGray(image.pixel(x, y)) < 60) ++dark;
    return dark;
}

}  // namespace

// Undoing a rotation shows the barcode again at once, not after the next change.
TEST_F(LayoutCommands, UndoneRotationShowsTheBarcodeAtOnce) {
    document->setSelectedObjects({a, b});
    window->delete_(nullptr);
    window->resize(1100, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto barcode = document->createBarcodeObject();
    ASSERT_TRUE(barcode);
    document->edit([&](NGXDocument& d) {
        barcode->setBcdProtocol(7);  // CODE128
        barcode->setData("12345678");
        NGXDocument::addObject(barcode, d.ngx());
        return true;
    });
    document->setSelectedObjects({barcode});
    NGXView* view = window->ngxView();
    // Undo reloads the label: the barcode is the label's one object then.
    auto shownBarcode = [&] {
        const auto objects = document->allObjects(false);
        if (objects.size() != 1) return -1;
        const DRect r = view->canvas.lpToDPRect(objects.front()->objRect());
        const QRect area = QRectF(view->mapTo(window.get(), QPointF(r.origin.x, r.origin.y)),
                                  QSizeF(r.size.width, r.size.height)).normalized().toRect();
        return layoutDarkPixels(layoutShownPixels(*window), area.adjusted(2, 2, -2, -2));
    };
    const int drawn = shownBarcode();
    ASSERT_GT(drawn, 50);
    window->layout_RotateRight(nullptr);
    layoutShownPixels(*window);
    window->undo(nullptr);
    ASSERT_EQ(document->allObjects(false).size(), 1u);
    EXPECT_EQ(document->allObjects(false).front()->angle(), NCWAngle::Angle_0);
    EXPECT_GT(shownBarcode(), drawn / 2);
}
