/*
 * Drives the sidebar inside a real document window, from the selection through a real panel to the
 * engine, the saved label, the printed image and Undo. The fixtures register stub panels first and
 * then the real panels a test needs over them. Several tests destroy the window with edits or
 * refreshes still pending. The document goes along with its window, so those tests make a new one,
 * which the base TearDown then removes. Saved labels are compared through their XML, so a check
 * covers what is stored and not just what the controls show.
 */
#include "SidebarTestSupport.h"

#include "../Document/DocumentTestSupport.h"
#include "Document/DocumentController.h"
#include "LabelObjectSettings/SidebarViewController.h"
#include "LabelObjectSettings/TVArrangeTextSettingViewController.h"
#include "LabelObjectSettings/TVFontSettingViewController.h"
#include "LabelObjectSettings/TVDateTimeSettingViewController.h"
#include "LabelObjectSettings/TVSegmentedControl.h"
#include "LabelObjectTool/NumberingPropertyViewController.h"
#include "LabelRuler/SplitLineView.h"
#include "MainWindow/MainWindowController.h"
#include "NotificationCenter.h"

#include "Object/NCWArrangeText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using Tab = SidebarTabItem;

// The shorter side of the box around the printed ink: a line of text gives
// a thin strip, text around a circle most of the object's height.
int inkThickness(const NCWRasterImage& image) {
    // The box starts inside out, so the first ink pixel sets all four sides, and right stays at -1
    // when there is no ink.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The top byte is alpha and the lower three are the colour, which is why the two tests
            // below use separate masks.
            const uint32_t p = image.pixel(x, y);
            // Ink is any pixel that is neither transparent nor white.
            if ((p >> 24) == 0 || (p & 0xffffff) == 0xffffff) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // Both edges are inclusive, hence the added 1. Ink over x 10 to 109 and y 5 to 14 gives
    // min(99, 9) + 1 = 10. An image without ink gives 0.
    return right < 0 ? 0 : std::min(right - left, bottom - top) + 1;
}

class SidebarWindow : public SidebarWindowTest {
protected:
    // The real panel is registered after the stubs so that it takes the place of the stub for its
    // tab.
    void registerPanels() override {
        registerStubPanels();
        TVArrangeTextSettingViewController::registerLayout();
    }
    // Gives null if the tab still holds a stub, so callers assert the result before using it.
    TVArrangeTextSettingViewController* arrangePanel() {
        return dynamic_cast<TVArrangeTextSettingViewController*>(sidebar->panel(Tab::arrangeText));
    }
    // Saves into the test's own folder and returns the path. A failed save is reported but does
    // not stop the test.
    QString save(const QString& name) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(document->saveNGX(p));
        return p;
    }
};

TEST_F(SidebarWindow, TheWindowHostsTheSidebarBesideTheLabelBetweenDividers) {
    EXPECT_EQ(sidebar->representedObject().value<QObject*>(), document);
    EXPECT_EQ(window->sidebarViewController->width(), 280);
    // Only direct children count, so a split line nested deeper in the window would not disturb
    // the number.
    const auto dividers = window->centralWidget()->findChildren<SplitLineView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(dividers.size(), 2);
    for (SplitLineView* d : dividers) EXPECT_EQ(d->width(), 1);
    EXPECT_EQ(sidebar->tabItems(), SidebarTab::TabList{Tab::unselected});
}

// The window goes while a field of a panel is typed in (the application
// quitting): the panels' teardown reaches no panel that is already gone.
class SidebarWindowGoing : public SidebarWindow {
protected:
    // Text and date objects need panels with real input fields here, since a stub has nothing to
    // type in.
    void registerPanels() override {
        SidebarWindow::registerPanels();
        TVFontSettingViewController::registerLayout();
        TVDateTimeSettingViewController::registerLayout();
    }
};

TEST_F(SidebarWindowGoing, WhileAPanelFieldIsTypedIn) {
    const std::function<NGXDocument::ObjectList(NGXDocument&)> kinds[] = {
        [](NGXDocument& d) { return NGXDocument::ObjectList{d.createTextObject()}; },
        [](NGXDocument& d) { return NGXDocument::ObjectList{d.createDateTimeObject(0, false)}; },
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(k);
        // The first round uses the window from SetUp. Each round ends by destroying its window, so
        // the second one builds a window and a document of its own.
        if (!window) {
            // The window that went took its document along.
            document = DocumentController::shared().newDocument();
            ASSERT_TRUE(document);
            window = std::make_unique<MainWindowController>();
            window->setDocument(document);
            window->show();
            drainEvents();
        }
        NGXDocument::ObjectList made;
        // Goes through edit() so that the object is made as one complete change before it is
        // selected.
        document->edit([&](NGXDocument& d) {
            made = kinds[k](d);
            return true;
        });
        select(made);
        QLineEdit* field = nullptr;
        // Searches from the present window, because the sidebar member was looked up in the first
        // one. The last field that is visible, enabled and writable wins.
        for (QLineEdit* f : window->sidebarViewController->findChildren<QLineEdit*>())
            if (f->isVisible() && f->isEnabled() && !f->isReadOnly()) field = f;
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("1"));
        // The field still has the focus and an uncommitted digit, so the teardown runs in the
        // middle of an edit. Draining afterwards delivers whatever was still queued.
        window.reset();
        drainEvents();
    }
    // The last window took its document along, and TearDown needs a live one to remove.
    document = DocumentController::shared().newDocument();
}

TEST(SplitLine, FillsOnlyThePartAskedForInItsColour) {
    SplitLineView line;
    EXPECT_EQ(line.minimumWidth(), 1);
    EXPECT_EQ(line.maximumWidth(), 1);
    line.resize(1, 20);
    QImage image(1, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Only rows 0 to 9 are asked for. Row 3 must then have the line's colour and row 15 must keep
    // the white fill. The empty flags keep render() from painting a window background.
    line.render(&image, QPoint(), QRegion(0, 0, 1, 10), QWidget::RenderFlags());
    EXPECT_EQ(image.pixel(0, 3), line.splitLineColor().rgb());
    EXPECT_EQ(image.pixel(0, 15), QColor(Qt::white).rgb());
}

TEST_F(SidebarWindow, ACircleShapeOnALineTextIsOneUndoStepAndUndoBringsTheLineBack) {
    // Inserted as the insert command does: one step, then selected.
    std::shared_ptr<NCWArrangeText> arranged;
    document->edit([&](NGXDocument& d) {
        arranged = d.createArrangeTextObject("ARRANGED TEXT ON A GUIDE", NCWArrangeCategory::Line);
        return true;
    });
    select({arranged});
    ASSERT_EQ(sidebar->tabItems().front(), Tab::arrangeText);
    sidebar->tabView()->setCurrentIndex(0);
    drainEvents();
    auto* panel = arrangePanel();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(panel->arrCategorySegmentedControl->selectedSegment(), 0);
    // The label and its printed image are taken before the change, as the references for the
    // comparison after Undo and for the ink check.
    const QString before = save(QStringLiteral("before.ngx"));
    const auto lineImage = document->ngx().getPrintingImage(0);
    ASSERT_TRUE(lineImage);
    const int steps0 = steps();

    // Segment 2 is the circle; the saved category below confirms it.
    panel->arrCategorySegmentedControl->segment(2)->click();
    drainEvents();
    EXPECT_EQ(steps(), steps0 + 1);
    const QString after = save(QStringLiteral("after.ngx"));
    // Read now, because the undo below takes the circle back.
    const int64_t circleEnd = arranged->endAngle();
    const auto circleImage = document->ngx().getPrintingImage(0);
    ASSERT_TRUE(circleImage);
    EXPECT_GT(inkThickness(*circleImage) * 2, inkThickness(*lineImage) * 3);
    EXPECT_GT(inkThickness(*circleImage) * 4, circleImage->height * 3);
    keepScreenshot(window->grab().toImage(), QStringLiteral("sidebar-arranged-text"));

    document->undoManager().undo();
    drainEvents();
    const QString undone = save(QStringLiteral("undone.ngx"));
    // The results keep the order of the input: 0 is before, 1 is after and 2 is undone.
    const QStringList xml = doc_test::extractLabelXml({before, after, undone});
    EXPECT_EQ(doc_test::xpath(xml[1], QStringLiteral("string(//*[local-name()='arrangeTextStyle']/@category)")),
              QStringLiteral("CIRCLE"));
    // The engine keeps a full turn as 359 (it stores 0 to 359).
    EXPECT_EQ(doc_test::xpath(xml[1], QStringLiteral("string(//*[local-name()='arrangeTextPosition']/@endOfRange)")),
              QString::number(circleEnd));
    EXPECT_GE(circleEnd, 359);
    // Canonical XML evens out differences in notation, such as the order of attributes, so the
    // comparison sees only content.
    const auto c14n = [](const QString& f) { return doc_test::run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), f}); };
    const auto a = c14n(xml[0]), b = c14n(xml[2]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // The undo selects the text again and every panel shows it.
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    // Checks the kind of the object and not the pointer, so the test also holds if Undo puts
    // another object in its place.
    EXPECT_TRUE(std::dynamic_pointer_cast<NCWArrangeText>(document->selectedObjects()[0]));
    EXPECT_EQ(sidebar->tabItems().front(), Tab::arrangeText);
    EXPECT_EQ(panel->arrCategorySegmentedControl->selectedSegment(), 0);
}

TEST_F(SidebarWindow, AWindowGoingWithRefreshesQueuedAndPanelsGoneLeaveEditsSafe) {
    auto t = text();
    select({t});
    keepScreenshot(window->centralWidget()->grab().toImage(), QStringLiteral("sidebar-content-row"));
    // Refreshes queued, then the window goes, and its document with it; a
    // printer change after that reaches no sidebar.
    document->setSelectedObjects({});
    document->setSelectedObjects({t});
    // No events are drained between the two selections and this line, so anything they queued is
    // still waiting when its receivers go.
    window.reset();
    NotificationCenter::defaultCenter().post(QStringLiteral("PrinterChangedNotification"));
    drainEvents();
    document = DocumentController::shared().newDocument();
    auto fresh = text();
    document->setSelectedObjects({fresh});
    // Each panel is destroyed at the end of its round, directly after a notification and before
    // events are drained. The edit that follows must therefore cope with three panels that were
    // bound to this document and are gone.
    for (int i = 0; i < 3; ++i) {
        auto panel = std::make_unique<CountingPanel>();
        panel->loadViewIfNeeded();
        panel->setRepresentedObject(QVariant::fromValue(document));
        panel->show();
        document->notifyObjectsParameterModification();
    }
    document->edit([&](NGXDocument&) {
        fresh->setText("after");
        return true;
    });
    drainEvents();
    EXPECT_EQ(fresh->text(), "after");
}

class SidebarWindowFontPanel : public SidebarWindowTest {
protected:
    void registerPanels() override {
        registerStubPanels();
        TVFontSettingViewController::registerLayout();
    }
    // Counts the numbered areas inside text objects in a freshly saved label. The count comes back
    // as a string, so callers compare with "0" or "1". Each call takes its own file name, which
    // keeps the stages apart.
    QString numberedAreas(const QString& name) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(document->saveNGX(p));
        const QStringList xml = doc_test::extractLabelXml({p});
        return doc_test::xpath(xml[0], QStringLiteral("count(//*[local-name()='text']//*[local-name()='numArea'])"));
    }
};

TEST_F(SidebarWindowFontPanel, NumberingTheDigitBeingTypedKeepsItChosenAndIsOneUndoStepApartFromTheTyping) {
    std::shared_ptr<NCWText> t;
    // Making the text is a step of its own, so the undos below can go back to "No " without
    // removing the object.
    document->edit([&](NGXDocument& d) {
        t = d.createTextObject();
        t->setText("No ");
        return true;
    });
    select({t});
    NGXView* view = window->ngxView();
    ASSERT_TRUE(view);
    // Editing starts with the caret after the third character. Typing 7 and pressing Shift+Left
    // then selects the range 3 to 4, which is just the digit.
    view->startTextEdit(t, t->charCount());
    QTest::keyClicks(view, QStringLiteral("7"));
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
    drainEvents();
    ASSERT_EQ(t->text(), "No 7");
    auto* panel = window->findChild<TVFontSettingViewController*>();
    ASSERT_TRUE(panel && panel->numberingViewController);
    QCheckBox* box = panel->numberingViewController->enableButton;
    ASSERT_TRUE(box->isEnabled()) << "the selected digit can be numbered";

    box->click();
    drainEvents();
    EXPECT_EQ(numberedAreas(QStringLiteral("numbered.ngx")), QStringLiteral("1"));
    // The digit stays chosen in the text still edited: the switch shows it
    // numbered and the count can be set without choosing it again.
    EXPECT_TRUE(view->isEditingText());
    // The selection was made backwards, so its start may be greater than its end; min and max make
    // the check independent of direction.
    EXPECT_EQ(std::min(t->selectionStart(), t->selectionEnd()), 3);
    EXPECT_EQ(std::max(t->selectionStart(), t->selectionEnd()), 4);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_TRUE(panel->numberingViewController->countTextField->isEnabled());
    EXPECT_TRUE(panel->numberingViewController->countStepper->isEnabled());
    // Switched off and on again in the same editing, as often as the user likes.
    box->click();
    drainEvents();
    EXPECT_EQ(numberedAreas(QStringLiteral("off.ngx")), QStringLiteral("0"));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    box->click();
    drainEvents();
    EXPECT_EQ(numberedAreas(QStringLiteral("on.ngx")), QStringLiteral("1"));
    view->stopTextEdit();
    drainEvents();
    ASSERT_TRUE(document->undoManager().canUndo()) << "Undo is available once the editing ends";

    // Reads the text from the document's object list and not from t, so it reports what the
    // document holds after an undo or redo, whichever object that is. It returns the first text
    // found.
    auto shownText = [this]() -> std::string {
        for (const auto& o : document->ngx().sheet().objectManager().allObjectList())
            if (auto x = std::dynamic_pointer_cast<NCWText>(o)) return x->text();
        return "(no text)";
    };
    // The box was clicked on, off and on, which makes three steps. Undoing them one at a time
    // gives 0, 1 and 0 numbered areas, and the fourth undo takes back the typing.
    window->undo(nullptr);
    drainEvents();
    EXPECT_EQ(numberedAreas(QStringLiteral("undone.ngx")), QStringLiteral("0"));
    window->undo(nullptr);
    drainEvents();
    EXPECT_EQ(numberedAreas(QStringLiteral("undone-twice.ngx")), QStringLiteral("1"));
    window->undo(nullptr);
    drainEvents();
    EXPECT_EQ(numberedAreas(QStringLiteral("undone-thrice.ngx")), QStringLiteral("0"));
    // The typing stays: it is a step of its own, before the numbering.
    EXPECT_EQ(shownText(), "No 7");
    window->undo(nullptr);
    drainEvents();
    EXPECT_EQ(shownText(), "No ");
    // Four redos replay the typing and the three clicks, ending with the numbering on.
    for (int i = 0; i < 4; ++i) window->redo(nullptr);
    drainEvents();
    EXPECT_EQ(shownText(), "No 7");
    EXPECT_EQ(numberedAreas(QStringLiteral("redone.ngx")), QStringLiteral("1"));
}

}  // namespace
