/*
 * Drives the printer panel against real documents and checks that the panel, the document and the
 * stored preferences stay in step. A test normally stores a printer, builds a document for it,
 * hands that to the panel and then acts through the panel's widgets or its update methods. Edits
 * made directly on the document are followed by updatePrintSettings before the widgets are read.
 * Undo counts, taken just before an action, tell whether it made one edit or none. Alerts and
 * opened links go through replaceable static hooks, which have to be put back before the locals
 * they capture go out of scope.
 */
#include "../AppTestSupport.h"
#include "CommonOperateWrapper.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"
#include "About/SupportSite.h"
#include "Print/Stepper/TVStepper.h"
#include "Printer/PrintViewController.h"
#include "PrinterTestSupport.h"
#include "Resources/NuvexResources.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QElapsedTimer>
#include <QTimer>
#include <QTest>

namespace {

// Registered during static initialisation, so the engine is set up before the first test runs.
// GoogleTest takes ownership of the environment; the constant exists only so that the call can
// stand at namespace scope.
const auto* const kEngine = ::testing::AddGlobalTestEnvironment(new AppEngineEnvironment);

// Runs the event queue in several rounds, so that work posted while handling one round is done
// before the widgets are checked.
void settlePrintViewController() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Lists the titles in the order of the rows, so position i of the result is row i of the box. The
// unit test below relies on that order.
QStringList titles(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

}  // namespace

// Fixture for the whole panel. Its documents use the stored printer, and its lengths are in
// millimetres unless a test changes the unit.
class Panel : public printer_test::PrefsTest {
protected:
    void SetUp() override {
        // The base class has to come first: it takes hold of the settings store, and the unit
        // written next must land in that store.
        PrefsTest::SetUp();
        AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    }
    // A document for the printer, which is also the stored one.
    std::unique_ptr<NGXDocument> document(NCWPrinter printer) {
        // The preference is written before the document exists, and the document is then switched
        // to the same printer, so the panel finds no mismatch between them.
        AppPreferences::Printer::setPrinter(printer);
        auto doc = std::make_unique<NGXDocument>();
        doc->changePrinter(printer);
        return doc;
    }
    // 62 mm continuous tape whose length the user sets, as one edit.
    static void continuousWithExactLength(NGXDocument& doc) {
        doc.edit([](NGXDocument& d) {
            d.ngx().sheet().paper().setMedia(NCWMedia::HV_62mm);
            d.ngx().sheet().paper().setAutoLength(false);
            return true;
        });
    }
    // The same, the label the given length in millimetres.
    static void continuousOfLength(NGXDocument& doc, double mm) {
        // This makes two edits, one for the medium and one for the length, so a test takes its
        // undo count after calling this helper.
        continuousWithExactLength(doc);
        doc.edit([mm](NGXDocument& d) {
            // The paper keeps its length in pixel units, so the millimetres are converted first.
            d.ngx().sheet().paper().setPaperLength(CommonOperateWrapper::pixelValue(mm));
            return true;
        });
    }
};

TEST_F(Panel, RowsFollowThePrinterSeries) {
    // One printer per series with the rows it should show. The colour swatch row is not in the
    // table because it belongs to the XU printer alone.
    struct Row {
        NCWPrinter printer;
        bool appearance, line, margin;
    };
    for (Row r : {Row{NCWPrinter::NX_R230BT, true, true, true}, Row{NCWPrinter::HV_620W, false, false, true},
                  Row{NCWPrinter::XU_300W, false, true, false}}) {
        auto doc = document(r.printer);
        PrintViewController panel;
        panel.setRepresentedObject(doc.get());
        SCOPED_TRACE(r.printer.modelName());
        // These preferences change after the panel has taken the document, so the panel is told to
        // read them again. The display name is the last word of the model name, since section with
        // -1 takes the part after the last space.
        AppPreferences::Printer::setDriverName(QStringLiteral("{\"ModelInterface\":\"USB\"}"));
        AppPreferences::Printer::setDisplayName(QString::fromStdString(r.printer.modelName()).section(u' ', -1));
        panel.updatePrintSettings(*doc);
        settlePrintViewController();
        panel.resize(260, 420);
        keepScreenshot(panel.grab().toImage(),
                       QStringLiteral("PrinterPanel_") + QString::fromStdString(r.printer.modelName()).section(u' ', -1));
        // The panel is never shown here, so isVisible would be false for each row. isVisibleTo
        // asks instead whether the row would appear if the panel did.
        EXPECT_EQ(panel.labelAppearanceStackView()->isVisibleTo(&panel), r.appearance);
        EXPECT_EQ(panel.labelColorStackView()->isVisibleTo(&panel), r.printer == NCWPrinter::XU_300W);
        EXPECT_EQ(panel.horizontalLineUnderLabelColor()->isVisibleTo(&panel), r.line);
        EXPECT_EQ(panel.marginStackView()->isVisibleTo(&panel), r.margin);
        EXPECT_GT(panel.mediaSizePopUpButton()->count(), 0);
        // Round labels are left out of the menu, so no title may mention a diameter, whatever the
        // case of the letters.
        for (const QString& title : titles(panel.mediaSizePopUpButton()))
            EXPECT_FALSE(title.contains(QStringLiteral("Dia"), Qt::CaseInsensitive)) << title.toStdString();
        if (r.printer == NCWPrinter::NX_R230BT) {
            EXPECT_GT(panel.colorPopUpButton()->count(), 0);
        }
    }
}

TEST_F(Panel, UnitChangeRetitlesTheMedia) {
    auto doc = document(NCWPrinter::HV_620W);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    const QStringList mm = titles(panel.mediaSizePopUpButton());
    // Only the preference changes and the panel is not called. The titles are read without running
    // the event loop, so the panel has to retitle them while the preference is being set.
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    const QStringList inch = titles(panel.mediaSizePopUpButton());
    ASSERT_EQ(mm.size(), inch.size());
    EXPECT_NE(mm, inch);
    // The expected rows are the printer's media without the round ones, in the same order, so they
    // can be compared row by row. The argument true asks for the inch name.
    std::vector<NCWMedia> offered;
    for (NCWMedia m : NCWPrinter(NCWPrinter::HV_620W).mediaList())
        if (!m.isDia()) offered.push_back(m);
    ASSERT_EQ(size_t(inch.size()), offered.size());
    for (size_t i = 0; i < offered.size(); ++i)
        EXPECT_EQ(inch[int(i)], QString::fromStdString(offered[i].mediaName(true)));
    // Retitling must keep the selection on the document's medium.
    EXPECT_EQ(panel.mediaSizePopUpButton()->currentText(),
              QString::fromStdString(doc->ngx().sheet().paper().media().mediaName(true)));
}

// In the main window's pane, as wide as the window makes it, the media
// pop-up shows each printer's longest media title whole, in either unit
// and after a change of unit.
TEST_F(Panel, TheMediaPopUpFitsItsLongestTitleInEveryUnit) {
    constexpr int kPaneWidth = 220;
    for (NCWPrinter printer : NCWPrinter::values()) {
        auto doc = document(printer);
        PrintViewController panel;
        // The width is fixed before the panel gets its document, so the pop-up has to fit its
        // titles into the pane and cannot widen it.
        panel.setFixedWidth(kPaneWidth);
        panel.setRepresentedObject(doc.get());
        panel.show();
        // The fixture starts in millimetres, so this goes to inches, back, and to inches again. A
        // width left over from the titles of the previous unit would show in one of the rounds.
        for (LabelDisplayUnit unit :
             {LabelDisplayUnit::inch, LabelDisplayUnit::millimeter, LabelDisplayUnit::inch}) {
            AppPreferences::Label::setLabelUnit(unit);
            settlePrintViewController();
            QComboBox* box = panel.mediaSizePopUpButton();
            // Longest means widest in the box's own font, not most characters, because the width
            // on screen decides whether a title is cut.
            QString longest;
            for (const QString& title : titles(box))
                if (box->fontMetrics().horizontalAdvance(title) >
                    box->fontMetrics().horizontalAdvance(longest))
                    longest = title;
            SCOPED_TRACE(printer.modelName() + ": " + longest.toStdString());
            // What the style needs around a text of that width.
            QStyleOptionComboBox option;
            option.initFrom(box);
            const QSize text(box->fontMetrics().horizontalAdvance(longest), box->fontMetrics().height());
            const int needed =
                box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width();
            EXPECT_GE(box->width(), needed);
            // The right edge is mapped into the panel's coordinates, so margins and nested layouts
            // to the left of the box count as well.
            EXPECT_LE(box->mapTo(&panel, QPoint(box->width(), 0)).x(), kPaneWidth)
                << "the pop-up stays in the pane";
        }
    }
}

TEST_F(Panel, ATypedLengthIsStoredAsShownWithOneUndoPoint) {
    auto doc = document(NCWPrinter::HV_620W);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    continuousWithExactLength(*doc);
    // The document was edited behind the panel, so the panel has to read it again before the
    // length row can appear.
    panel.updatePrintSettings(*doc);
    ASSERT_TRUE(panel.mediaLengthStackView()->isVisibleTo(&panel));
    panel.orientationUIUpdate();
    EXPECT_EQ(panel.mediaLengthIcon()->pixmap().toImage(), nuvexImage("TVMediaLengthIcon", {20, 20}).toImage());
    const int before = doc->undoManager().stack.count();
    panel.mediaLengthTextField()->setText(QStringLiteral("30.4"));
    // setText clears the modified flag of a QLineEdit. Setting it again marks the text as typed;
    // without it the panel would take the field as left untouched and store nothing.
    panel.mediaLengthTextField()->setModified(true);
    emit panel.mediaLengthTextField()->editingFinished();
    EXPECT_EQ(doc->undoManager().stack.count(), before + 1);
    // In millimetres the field shows whole numbers, and the stored length follows what is shown:
    // the typed 30.4 becomes 30, not 30.4 displayed as 30.
    EXPECT_EQ(CommonOperateWrapper::currentUnitValue(doc->ngx().sheet().paper().paperLength()), 30.0);
    EXPECT_EQ(panel.mediaLengthTextField()->text(), CommonOperateWrapper::displayValue(30.0));

    doc->edit([](NGXDocument& d) {
        // This medium has a length of its own, so the length row goes away once the panel has read
        // the document again.
        d.ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
        return true;
    });
    panel.updatePrintSettings(*doc);
    EXPECT_FALSE(panel.mediaLengthStackView()->isVisibleTo(&panel));
    const double dieCutLength = doc->ngx().sheet().paper().paperLength();
    const int dieCutBefore = doc->undoManager().stack.count();
    // Called directly, as the hidden field cannot be used. On a medium of fixed length the update
    // must leave the paper alone and record no undo point.
    panel.mediaLengthUpdate(30.4);
    EXPECT_EQ(doc->undoManager().stack.count(), dieCutBefore);
    EXPECT_EQ(doc->ngx().sheet().paper().paperLength(), dieCutLength);
}

// The field writes tenths of an inch with the locale's decimal separator, and
// reads back what it wrote: leaving it as shown changes no length.
TEST_F(Panel, ALengthShownWithTheLocalesSeparatorReadsBackAsShown) {
    // A default constructed QLocale is a copy of the current default. That default is shared by
    // the whole process, so it is put back at the end; the loop uses only EXPECT checks, which do
    // not return early and skip that.
    const QLocale saved;
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    for (const char* locale : {"en_US", "de_DE", "ar_EG", "fa_IR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        auto doc = document(NCWPrinter::HV_620W);
        PrintViewController panel;
        panel.setRepresentedObject(doc.get());
        continuousWithExactLength(*doc);
        panel.mediaLengthUpdate(2.3);
        panel.updatePrintSettings(*doc);
        const QString shown = panel.mediaLengthTextField()->text();
        // Only the separator changes with the locale while the digits stay the same: 2.3" for
        // en_US and 2,3" for de_DE.
        EXPECT_EQ(shown, QLatin1Char('2') + QLocale().decimalPoint() + QStringLiteral("3\"")) << locale;
        // The panel wrote the text itself, so the field counts as unmodified. The length must
        // still be 2.3 inches afterwards, neither misread through the separator nor rounded.
        emit panel.mediaLengthTextField()->editingFinished();
        EXPECT_EQ(CommonOperateWrapper::currentUnitValue(doc->ngx().sheet().paper().paperLength()), 2.3)
            << locale << " " << shown.toStdString();
    }
    QLocale::setDefault(saved);
}

// A length or margin the user leaves without typing shows it rounded to a
// whole millimetre: leaving the field changes neither and records nothing.
TEST_F(Panel, ALengthOrMarginLeftAsShownStaysAsItWas) {
    auto doc = document(NCWPrinter::HV_620W);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    // Both values are chosen to lose digits on display: 50.37 is shown as 50 and 3.37 as 3.
    // Storing what the field shows would therefore change the paper.
    continuousOfLength(*doc, 50.37);
    panel.marginUpdate(3.37);
    panel.updatePrintSettings(*doc);
    NCWPaper& paper = doc->ngx().sheet().paper();
    const double length = paper.paperLength();
    const DPoint margin = paper.margin();
    ASSERT_EQ(panel.mediaLengthTextField()->text(), CommonOperateWrapper::displayValue(50.0));
    // Taken after the setup, whose own edits must not be counted.
    const int before = doc->undoManager().stack.count();
    // Leaving a field emits editingFinished even when nothing was typed. The modified flag is left
    // clear here, which is what separates this from a typed value.
    for (QLineEdit* f : {panel.mediaLengthTextField(), panel.marginTextField()}) emit f->editingFinished();
    EXPECT_EQ(paper.paperLength(), length);
    EXPECT_EQ(paper.margin().x, margin.x);
    EXPECT_EQ(paper.margin().y, margin.y);
    EXPECT_EQ(doc->undoManager().stack.count(), before);
}

TEST_F(Panel, APrinterChangeKeepsTheMediumWhenOfferedElseTakesTheFirst) {
    auto doc = document(NCWPrinter::HV_620W);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    // A medium that both HV printers offer, so the first change of printer has no reason to
    // replace it.
    doc->edit([](NGXDocument& d) {
        d.ngx().sheet().paper().setMedia(NCWMedia::HV_29mm);
        return true;
    });
    // The panel takes the new printer from the preferences, so the preference is written before
    // printerChanged is called.
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2100);
    panel.printerChanged();
    EXPECT_EQ(doc->ngx().sheet().paper().media(), NCWMedia(NCWMedia::HV_29mm));

    // A tape printer offers no roll medium: the document takes one the menu offers and shows it.
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_R230BT);
    panel.printerChanged();
    // The exact medium is left open. What matters is that the menu and the document name the same
    // one and that it belongs to the new series.
    const QString shown = panel.mediaSizePopUpButton()->currentText();
    EXPECT_EQ(QString::fromStdString(doc->ngx().sheet().paper().media().mediaName(false)), shown);
    EXPECT_EQ(doc->ngx().sheet().paper().media().printerType(), NCWPrinterType(NCWPrinterType::NX));
}

// A printer the engine knows no model of is stored without one: a check of
// it that failed is told all the same, in the texts of the label's series.
TEST_F(Panel, AFailedMediaCheckIsToldAlsoWhileNoPrinterModelIsStored) {
    QStringList alerts;
    // The presenter stands in for the message box, which would otherwise wait for a user. It
    // captures a local list by reference.
    DocumentAlerts::setPresenter([&](QWidget*, const QString& text) { alerts << text; });
    auto doc = document(NCWPrinter::HV_620W);
    // Cleared only after the document was made, so the label still belongs to the HV series while
    // no model is stored. The wording of the alert has to come from the label then.
    AppPreferences::Printer::setPrinter(std::nullopt);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    // The ink colour is left unset, and a status lacking any part of the medium's description
    // counts as no roll installed.
    PrinterStatus status;
    status.media = NCWMedia::HV_62mm;
    status.paperColor = MediaColor::WHITE;
    panel.applyToDocument(status);
    settlePrintViewController();
    // Restores the default before the captured list goes out of scope.
    DocumentAlerts::setPresenter({});
    EXPECT_EQ(alerts, QStringList{QStringLiteral("A roll of labels or tape is not installed.")});
}

TEST_F(Panel, AStatusWithoutInkShowsTheNoRollTextAndChangesNothing) {
    QStringList alerts;
    DocumentAlerts::setPresenter([&](QWidget*, const QString& text) { alerts << text; });
    auto doc = document(NCWPrinter::HV_620W);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    // Count and medium are noted before the status arrives, to show that a rejected status touches
    // neither.
    const int before = doc->undoManager().stack.count();
    const NCWMedia media = doc->ngx().sheet().paper().media();
    PrinterStatus status;
    status.media = NCWMedia::HV_62mm;
    status.paperColor = MediaColor::WHITE;
    panel.applyToDocument(status);
    settlePrintViewController();
    DocumentAlerts::setPresenter({});
    EXPECT_EQ(alerts, QStringList{QStringLiteral("A roll of labels or tape is not installed.")});
    EXPECT_EQ(doc->undoManager().stack.count(), before);
    EXPECT_EQ(doc->ngx().sheet().paper().media(), media);

    // The same status with the ink added is now complete: it is applied as one edit, and the menu
    // moves to the reported medium.
    status.inkColor = MediaColor::BLACK;
    panel.applyToDocument(status);
    EXPECT_EQ(doc->undoManager().stack.count(), before + 1);
    EXPECT_EQ(doc->ngx().sheet().paper().media(), NCWMedia(NCWMedia::HV_62mm));
    EXPECT_EQ(panel.mediaSizePopUpButton()->currentText(), QString::fromStdString(NCWMedia(NCWMedia::HV_62mm).mediaName(false)));
}

namespace {

// Stands in for the browser. The panel gets it through a unique_ptr and may destroy it right after
// the click, so the links are kept in the test's list, held by reference. Returning true reports
// the opening as a success.
struct RecordedOpening : URLOpening {
    explicit RecordedOpening(QList<QUrl>& opened) : opened(opened) {}
    bool open(const QUrl& url) override {
        opened << url;
        return true;
    }
    QList<QUrl>& opened;
};

// The upper half of the stepper steps up, so the click goes to the middle of that half, at a
// quarter of the height.
void clickUp(TVStepper* stepper) {
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() / 4));
}

}  // namespace

TEST_F(Panel, TheSteppersStepByTheUnitAndEachStepIsOneUndoPoint) {
    auto doc = document(NCWPrinter::HV_620W);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    continuousOfLength(*doc, 50);
    panel.updatePrintSettings(*doc);
    // clickUp works out its point from the stepper's current size, so the panel is given its
    // proper size first.
    panel.resize(panel.sizeHint());
    TVStepper* length = panel.mediaLengthStepper();
    ASSERT_TRUE(length->isEnabled());
    EXPECT_EQ(length->increment(), 1.0);
    const int before = doc->undoManager().stack.count();
    // One click adds one whole millimetre, 50 to 51, and the paper, the field and the undo count
    // must all follow from it.
    clickUp(length);
    EXPECT_EQ(CommonOperateWrapper::currentUnitValue(doc->ngx().sheet().paper().paperLength()), 51.0);
    EXPECT_EQ(panel.mediaLengthTextField()->text(), CommonOperateWrapper::displayValue(51.0));
    EXPECT_EQ(doc->undoManager().stack.count(), before + 1);

    // The starting margin is whatever the document has, so the check is relative to it.
    const double margin = panel.marginStepper()->value();
    clickUp(panel.marginStepper());
    EXPECT_EQ(panel.marginStepper()->value(), margin + 1);
    EXPECT_EQ(panel.marginTextField()->text(),
              CommonOperateWrapper::displayValue(panel.marginStepper()->value()));

    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    settlePrintViewController();
    // In inches a step is a tenth, for both steppers and without handing the document to the panel
    // again.
    EXPECT_DOUBLE_EQ(length->increment(), 0.1);
    EXPECT_DOUBLE_EQ(panel.marginStepper()->increment(), 0.1);

    // Automatic length: the length stepper rests.
    panel.setExactLengthButton()->click();
    // The paper had an exact length, so the click switches the option off. The length then follows
    // the content and there is nothing to step.
    EXPECT_FALSE(length->isEnabled());
}

TEST_F(Panel, TheBuyLabelButtonOpensTheShopExceptForXU) {
    QList<QUrl> opened;
    // The factory is static and shared by all panels, and this one captures a local list. It is
    // replaced before any panel exists and put back right after the click.
    PrintViewController::buyLabelURLOpening = [&] { return std::make_unique<RecordedOpening>(opened); };
    for (const auto& [printer, shown] :
         {std::pair{NCWPrinter::NX_R230BT, true}, std::pair{NCWPrinter::HV_620W, true},
          std::pair{NCWPrinter::XU_300W, false}}) {
        auto doc = document(printer);
        PrintViewController panel;
        panel.setRepresentedObject(doc.get());
        // isHidden reports only a widget's own hidden state, so it gives the right answer although
        // the panel is not shown.
        EXPECT_EQ(!panel.buyLabelButton()->isHidden(), shown) << NCWPrinter(printer).modelName();
        EXPECT_EQ(panel.buyLabelButton()->text(), QStringLiteral("Buy Label"));
    }
    auto doc = document(NCWPrinter::HV_620W);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    panel.buyLabelButton()->click();
    PrintViewController::buyLabelURLOpening = [] { return std::make_unique<DesktopURLOpening>(); };
    ASSERT_EQ(opened.size(), 1);
    // Only the scheme is checked, so the shop's address can change without breaking the test.
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
}

TEST_F(Panel, TheOpenPrinterMenuTakesAClickWhileThePrinterMenusAreDisabled) {
    auto doc = document(NCWPrinter::HV_2120NWB);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    panel.show();
    QPushButton* button = panel.printerListPopUpButton();
    QMenu* menu = button->menu();
    ASSERT_TRUE(menu);
    // Both start as the opposite of what is expected, so the test fails if the click inside the
    // open menu never takes place.
    bool enabledWhileOpen = false, buttonEnabledWhileOpen = true;
    QString chosen;
    QObject::connect(menu, &QMenu::triggered, [&](QAction* a) { chosen = a->text(); });
    // The pop-up runs the menu in a loop of its own; the click comes from
    // inside it, once the menu shows its entries.
    QTimer poll;
    // Limits the wait. The nested loop ends only when the menu closes, so without a deadline a
    // missing entry would hang the test run.
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QAction* ip = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("IP Address\u2026")) ip = a;
        // The entry can be clicked once the menu is visible and laid out; before that its geometry
        // is empty and there is no point to aim at.
        if (!menu->isVisible() || !ip || menu->actionGeometry(ip).isEmpty()) {
            if (clock.elapsed() > 3000) {
                poll.stop();
                menu->close();
            }
            return;
        }
        // Stopped before the click, because handling the click may run events, and another tick
        // would then enter this handler a second time.
        poll.stop();
        enabledWhileOpen = menu->isEnabled();
        buttonEnabledWhileOpen = button->isEnabled();
        const QPoint at = menu->actionGeometry(ip).center();
        // The pointer moves onto the entry in small steps, as a hand would, so the menu has made
        // it the active one before the click arrives.
        for (int dx = -8; dx <= 0; ++dx) QTest::mouseMove(menu, at + QPoint(dx, 0));
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        if (menu->isVisible()) menu->close();
    });
    // The timer has to run before the button is clicked: that click does not return until the menu
    // has closed, so nothing after it could act on the open menu.
    poll.start(20);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(enabledWhileOpen);
    EXPECT_FALSE(buttonEnabledWhileOpen);
    EXPECT_EQ(chosen, QStringLiteral("IP Address\u2026"));
    // The chosen entry can open a dialog under the panel, which is dismissed here so that it does
    // not outlast the check.
    for (QDialog* sheet : panel.findChildren<QDialog*>()) sheet->reject();
    // The menu's close runs on the next turn of the event loop.
    QTest::qWait(50);
}

TEST_F(Panel, TextsAndTheMediaCheckSwitch) {
    auto doc = document(NCWPrinter::NX_R230BT);
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    settlePrintViewController();
    QStringList shown;
    // The texts are gathered by widget type, so the test does not depend on how the rows are
    // nested. QAbstractButton covers push buttons and check boxes alike.
    for (QLabel* l : panel.findChildren<QLabel*>()) shown << l->text();
    for (QAbstractButton* b : panel.findChildren<QAbstractButton*>()) shown << b->text();
    for (const char* text : {"Printer", "Media", "Length", "Numeric Input", "Update Media Info", "Margin", "Color",
                             "Direction", "Landscape", "Portrait"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(text))) << text << " in " << shown.join(u'|').toStdString();
    EXPECT_EQ(panel.setExactLengthButton()->text(), QStringLiteral("Numeric Input"));
    EXPECT_EQ(panel.checkButton()->toolTip(), QStringLiteral("Update according to set paper"));

    // The notifications' observers, also callable as they stand.
    panel.disableCheckMedia();
    EXPECT_FALSE(panel.checkButton()->isEnabled());
    EXPECT_FALSE(panel.mediaSizePopUpButton()->isEnabled());
    panel.enableCheckMedia();
    EXPECT_TRUE(panel.checkButton()->isEnabled());
    EXPECT_TRUE(panel.mediaSizePopUpButton()->isEnabled());

    // The exact-length box follows the paper: on for a length the user set.
    continuousWithExactLength(*doc);
    // The box is first set against the paper on purpose. exactLengthUIUpdate must correct it from
    // the document, not merely leave it as it is.
    panel.setExactLengthButton()->setChecked(false);
    panel.exactLengthUIUpdate();
    EXPECT_TRUE(panel.setExactLengthButton()->isChecked());
}

TEST_F(Panel, LeavingTheRedAndBlackRollResetsTheColours) {
    struct Case {
        NCWMedia from, to;
        bool reset;
    };
    // A reset is due when the old medium is the 62 mm roll, split or not, and the new one is
    // neither of these. From 62 mm to 29 mm resets, 62 mm to its split form does not, and moving
    // onto the roll does not either.
    for (Case c : {Case{NCWMedia::HV_62mm, NCWMedia::HV_29mm, true}, Case{NCWMedia::HV_62mm_x2, NCWMedia::HV_38mm, true},
                   Case{NCWMedia::HV_62mm, NCWMedia::HV_62mm_x2, false},
                   Case{NCWMedia::HV_29mm, NCWMedia::HV_62mm, false}, Case{NCWMedia::HV_29mm, NCWMedia::HV_38mm, false}})
        EXPECT_EQ(PrintViewController::isNeededResetLabelColor(c.to, c.from), c.reset)
            << c.from.mediaName(false) << " -> " << c.to.mediaName(false);

    // A red text on the red and black roll turns black when another roll is chosen.
    auto doc = document(NCWPrinter::HV_620W);
    doc->edit([](NGXDocument& d) {
        d.ngx().sheet().paper().setMedia(NCWMedia::HV_62mm);
        return true;
    });
    // Kept outside the edit so that the same text object can be looked at again after the medium
    // has changed.
    std::shared_ptr<NCWText> text;
    doc->edit([&](NGXDocument& d) {
        text = d.createTextObject();
        text->setPenColor(NCWColor::named(NCWColor::RED));
        return true;
    });
    ASSERT_TRUE(text);
    const auto red = text->penColor().rgbIntValue();
    // Makes sure the text really starts out in a colour other than black; otherwise the final
    // check would say nothing about a reset.
    ASSERT_NE(red, NCWColor::named(NCWColor::BLACK).rgbIntValue());
    PrintViewController panel;
    panel.setRepresentedObject(doc.get());
    settlePrintViewController();
    QComboBox* media = panel.mediaSizePopUpButton();
    int index = -1;
    // Any 29 mm entry will do, as each of them leaves the red and black roll; the last match is
    // taken.
    for (int i = 0; i < media->count(); ++i)
        if (media->itemText(i).contains(u"29")) index = i;
    ASSERT_GE(index, 0) << titles(media).join(u'|').toStdString();
    media->setCurrentIndex(index);
    // setCurrentIndex does not count as a user's pick, so the handler is called directly. It reads
    // the row chosen just above.
    panel.pushMediaSizePopUpButton();
    ASSERT_FALSE(doc->ngx().sheet().paper().media() == NCWMedia::HV_62mm);
    EXPECT_NE(text->penColor().rgbIntValue(), red);
}
