// The inserts that go through a dialog or a font table: symbols by tag,
// arranged text, a table of typed size and pictures (PDF included) from the
// open panel, onto the label or into the selected cells in one undo step.
#include "WindowTestSupport.h"

#include "../AppTestSupport.h"
#include "Document/DocumentAlerts.h"
#include "MainWindow/MainWindowController.h"
#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "Barcode/EditBarcodeDataViewController.h"
#include "LabelObjectTool/InsertTableObjectManuallyViewController.h"
#include "LabelObjectTool/ObjectContentsData.h"
#include "Print/Stepper/TVStepper.h"

#include "Object/NCWArrangeEnums.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWImage.h"
#include "Object/NCWSymbol.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTest>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Drives the insert commands of a label window and checks what they leave on the label or in the
// selected table cells. Tests that watch undo read the step count before a command and again after
// it: a refused or cancelled insert must leave it alone, and a completed one must raise it by
// exactly one, however many cells it filled. Dialogs are looked up among the window's children
// once pending events have run, then worked through their own fields and buttons, while the file
// panel is answered by emitting its signal. Messages meant for the user go into a list that the
// tests can read.
class InsertDialogsTest : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        // Answers with 0 at once, so a command that raises an alert cannot stop the test waiting
        // for a click.
        MainWindowController::alertPresenter = [this](const QString& message, const QStringList&) {
            alerts << message;
            return 0;
        };
        DocumentAlerts::setPresenter([this](QWidget*, const QString& message) { alerts << message; });
    }
    void TearDown() override {
        // Both presenters are held statically and capture this fixture, so they are emptied before
        // it goes; otherwise an alert raised later would write into a destroyed list.
        MainWindowController::alertPresenter = {};
        DocumentAlerts::setPresenter({});
        DocumentWindowTest::TearDown();
    }
    template <class T>
    T* opened(const QString& name) {
        QApplication::processEvents();
        // Only descendants of the window are searched. The visibility test matters because a
        // closed dialog may still exist under the same name when the next one opens.
        for (T* d : window->findChildren<T*>())
            if (d->objectName() == name && d->isVisible()) return d;
        return nullptr;
    }
    QString pdf(const QString& name) {
        const QString path = dir.filePath(name);
        QPdfWriter writer(path);
        // At 72 dots per inch one unit is one point, so the 40 by 20 mm page is about 113 by 57
        // units and the 40 by 20 black rectangle fits on it.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(40, 20), QPageSize::Millimeter));
        // Declared after the writer, so it is destroyed first and ends the painting while its
        // device still exists. The PDF is therefore complete when the caller receives the path.
        QPainter p(&writer);
        p.fillRect(QRect(10, 10, 40, 20), Qt::black);
        return path;
    }
    int runDrains() {
        // Several rounds, because handling one event may post another. The result is the number of
        // alerts since the test began, not just those of this call.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return alerts.size();
    }
    QStringList alerts;
};

TEST_F(InsertDialogsTest, SymbolTagsPickTheirFontOnTheLabelOrInEveryCell) {
    const int before = steps();
    window->addSymbol(tagged(1009));
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    auto symbol = std::dynamic_pointer_cast<NCWSymbol>(document->selectedObjects().front());
    ASSERT_TRUE(symbol);
    // The tag alone decides the font, and the new symbol starts at index 0 of it.
    EXPECT_EQ(symbol->fontName(), symbolFontName::NX_SYMBOL1());
    EXPECT_EQ(symbol->index(), 0);
    EXPECT_EQ(steps(), before + 1);
    // A tag that names no font inserts nothing, like every insert command's.
    const size_t onLabel = document->allObjects(false).size();
    // Objects are counted here because a look at the selection could still find the symbol
    // inserted above.
    for (int tag : {999, 1011, 0}) {
        window->addSymbol(tagged(tag));
        EXPECT_EQ(document->allObjects(false).size(), onLabel) << tag;
    }
    EXPECT_EQ(steps(), before + 1);

    auto table = tableWithCells(3);
    // Read after the table is built, so that steps spent on making it do not count against the
    // cell commands.
    const int atTable = steps();
    // The tag without a font goes first, while the cells are still empty; after a successful
    // insert an empty cell could no longer be checked.
    window->insertSymbolInCell(tagged(0));
    EXPECT_EQ(steps(), atTable);
    for (const auto& cell : table->selectedCells) EXPECT_FALSE(cell->object());
    window->insertSymbolInCell(tagged(1006));
    // Three cells are filled in one step, so a single undo empties all of them again.
    EXPECT_EQ(steps(), atTable + 1);
    for (const auto& cell : table->selectedCells) EXPECT_TRUE(std::dynamic_pointer_cast<NCWSymbol>(cell->object()));
    // The table must still be the edit target afterwards, or a following cell command would have
    // no table to work on.
    EXPECT_EQ(window->editTargetTableObject(), table);
}

TEST_F(InsertDialogsTest, ArrangedTextComesFromItsEditorAndCancelMakesNothing) {
    const int before = steps();
    window->addArrangeText(tagged(104));
    EXPECT_FALSE(opened<EditArrangeTextDataViewController>(QStringLiteral("EditArrangeTextData")));

    window->addArrangeText(tagged(102));
    auto* editor = opened<EditArrangeTextDataViewController>(QStringLiteral("EditArrangeTextData"));
    ASSERT_TRUE(editor);
    // The command has already returned while its editor is still open, which is what lets the test
    // type into the editor and press its buttons.
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    // Something is typed before cancelling, so the unchanged step count shows that entered text is
    // dropped and not merely that an empty field inserts nothing.
    QTest::keyClicks(editor->inputField, QStringLiteral("Never"));
    editor->cancelButton->click();
    EXPECT_EQ(steps(), before);

    window->addArrangeText(tagged(102));
    // Looked up afresh, since the pointer from before belongs to the editor that was cancelled.
    editor = opened<EditArrangeTextDataViewController>(QStringLiteral("EditArrangeTextData"));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->inputField, QStringLiteral("Round label"));
    editor->doneButton->click();
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    auto arranged = std::dynamic_pointer_cast<NCWArrangeText>(document->selectedObjects().front());
    ASSERT_TRUE(arranged);
    EXPECT_EQ(arranged->text(), "Round label");
    // The shape follows the tag the command was given: 102 makes a circle here, and 100 makes a
    // line in the cells below.
    EXPECT_EQ(arranged->category(), NCWArrangeCategory::Circle);
    EXPECT_EQ(steps(), before + 1);

    // Into every selected cell, as the cell command asks.
    auto table = tableWithCells(2);
    const int atTable = steps();
    window->insertArrangeTextInCell(tagged(100));
    editor = opened<EditArrangeTextDataViewController>(QStringLiteral("EditArrangeTextData"));
    ASSERT_TRUE(editor);
    // The same editor class serves both the label and the cells; this mode tells it where the
    // finished text belongs.
    EXPECT_EQ(editor->insertTargetMode, InsertTargetMode::TableCell);
    QTest::keyClicks(editor->inputField, QStringLiteral("Cell"));
    editor->doneButton->click();
    EXPECT_EQ(steps(), atTable + 1);
    for (const auto& cell : table->selectedCells) {
        auto inCell = std::dynamic_pointer_cast<NCWArrangeText>(cell->object());
        ASSERT_TRUE(inCell);
        EXPECT_EQ(inCell->text(), "Cell");
        EXPECT_EQ(inCell->category(), NCWArrangeCategory::Line);
    }
}

// Each insert dialog with a field to type in opens with the keyboard there,
// and its OK is the default button, taken by Return.
TEST_F(InsertDialogsTest, EveryInsertDialogOpensOnItsDataFieldWithOKAsItsDefault) {
    // One dialog to try. The two functions are separate because the dialog does not exist until
    // open has run, so find can only be called after it.
    struct Row {
        const char* what;
        std::function<void()> open;
        // The dialog, the field that must have the keyboard and its OK.
        std::function<std::tuple<QDialog*, QWidget*, QPushButton*>()> find;
    };
    // The barcode sheet is not a dialog itself but sits in one, so visibility is asked of its
    // parent, and that parent is what gets activated and rejected. The three barcode rows share
    // this finder.
    auto barcode = [this]() -> std::tuple<QDialog*, QWidget*, QPushButton*> {
        QApplication::processEvents();
        for (auto* sheet : window->findChildren<EditBarcodeDataViewController*>())
            if (auto* dialog = qobject_cast<QDialog*>(sheet->parentWidget()); dialog && dialog->isVisible())
                return {dialog, sheet->findChild<QPlainTextEdit*>(QStringLiteral("inputField")),
                        sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))};
        return {nullptr, nullptr, nullptr};
    };
    const Row rows[] = {
        {"arranged text", [this] { window->addArrangeText(tagged(102)); },
         [this]() -> std::tuple<QDialog*, QWidget*, QPushButton*> {
             auto* d = opened<EditArrangeTextDataViewController>(QStringLiteral("EditArrangeTextData"));
             // With no dialog all three entries are null, so the row ends in a failed assertion
             // and not in a null dereference.
             return {d, d ? d->inputField : nullptr, d ? d->doneButton : nullptr};
         }},
        {"table of typed size", [this] { window->openManuallSettingView(nullptr); },
         [this]() -> std::tuple<QDialog*, QWidget*, QPushButton*> {
             auto* d = opened<InsertTableObjectManuallyViewController>(
                 QStringLiteral("InsertTableObjectManuallyViewController"));
             return {d, d ? d->rowTextBox : nullptr, d ? d->insertButton : nullptr};
         }},
        {"QR code", [this] { window->addBarcode(tagged(216)); }, barcode},
        {"CODE128", [this] { window->addBarcode(tagged(201)); }, barcode},
        {"PDF417", [this] { window->addBarcode(tagged(215)); }, barcode},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.open();
        auto [dialog, field, ok] = r.find();
        ASSERT_TRUE(dialog && field && ok);
        // Qt reports a focus widget only for the active window, so the dialog is activated and
        // events are run before the focus is read.
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_TRUE(ok->isDefault());
        // A second button marked as default would leave it open which one Return presses.
        for (QPushButton* other : dialog->findChildren<QPushButton*>())
            if (other != ok) {
                EXPECT_FALSE(other->isDefault()) << other->text().toStdString();
            }
        // Closed before the next row opens its own; otherwise the shared barcode finder could
        // return the dialog of the previous row.
        dialog->reject();
        QApplication::processEvents();
    }
}

// The title bar shows a window's title with the program's name after it,
// in a bold face a little larger than the window's own, beside the window
// manager's icon and three buttons (at least four title heights).
int titleBarNeeds(const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    const QFontMetrics metrics(font);
    // For a window titled "QR" and a program called "Nuvex Editor" the text measured is "QR —
    // Nuvex Editor". With a font 20 pixels high, another 80 are added for the icon and buttons.
    return metrics.horizontalAdvance(window.windowTitle() + QStringLiteral(" \u2014 ") +
                                     QGuiApplication::applicationDisplayName()) +
           4 * metrics.height();
}

// The alert for a file that is no picture and the QR code's dialog were
// narrower than their titles, which the title bar cut short.
TEST_F(InsertDialogsTest, TheNoPictureAlertAndTheQrCodeDialogAreWideEnoughForTheirTitles) {
    const QString shownName = QGuiApplication::applicationDisplayName();
    // The name is part of the width being measured, so the test fixes one. It applies to the whole
    // application, which is why the former name is put back at the end.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Nuvex Editor"));
    window->show();
    const QString fake = dir.filePath(QStringLiteral("notes.png"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file name promises a PNG but the content is plain text, so the alert has to come from
    // reading the file and not from its extension.
    file.write("words\n");
    file.close();
    int boxes = 0;
    // Takes the place of the fixture's presenter, which only records text. The real box is built
    // and shown, because its width is known only once it has been laid out; it is destroyed when
    // the presenter returns.
    DocumentAlerts::setPresenter([&](QWidget* parent, const QString& text) {
        std::unique_ptr<QMessageBox> box = DocumentAlerts::makeBox(parent, text);
        box->show();
        QApplication::processEvents();
        ++boxes;
        EXPECT_FALSE(box->windowTitle().isEmpty());
        EXPECT_GE(box->width(), titleBarNeeds(*box)) << box->windowTitle().toStdString();
    });
    window->addImage(fake, InsertTargetMode::Label);
    // The alert may come from the event queue and not from the call itself. The loop ends at the
    // first box, and the check after it also fails if there were two.
    for (int i = 0; i < 5 && !boxes; ++i) QApplication::processEvents();
    EXPECT_EQ(boxes, 1);

    window->addBarcode(tagged(216));
    QApplication::processEvents();
    QDialog* dialog = nullptr;
    for (auto* sheet : window->findChildren<EditBarcodeDataViewController*>())
        if (auto* d = qobject_cast<QDialog*>(sheet->parentWidget()); d && d->isVisible()) dialog = d;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->windowTitle().contains(QStringLiteral("QR"))) << dialog->windowTitle().toStdString();
    EXPECT_GE(dialog->width(), titleBarNeeds(*dialog)) << dialog->windowTitle().toStdString();
    dialog->reject();
    QApplication::processEvents();
    QGuiApplication::setApplicationDisplayName(shownName);
}

TEST_F(InsertDialogsTest, TypedTableSizeIsBoundedAndPlacedOnTheLabel) {
    window->openManuallSettingView(nullptr);
    auto* sheet = opened<InsertTableObjectManuallyViewController>(QStringLiteral("InsertTableObjectManuallyViewController"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowStepper->value(), 2);
    sheet->rowTextBox->selectAll();
    // Typing replaces the selected text, and the field corrects itself while being typed in: 0
    // becomes 1, and of 1, 12 and 120 only the last is out of range and becomes 100. No change of
    // focus or press of the button is needed.
    QTest::keyClicks(sheet->rowTextBox, QStringLiteral("0"));
    sheet->columnTextBox->selectAll();
    QTest::keyClicks(sheet->columnTextBox, QStringLiteral("120"));
    EXPECT_EQ(sheet->rowTextBox->text(), QStringLiteral("1"));
    EXPECT_EQ(sheet->columnTextBox->text(), QStringLiteral("100"));
    sheet->rowTextBox->selectAll();
    // Different numbers for rows and columns, so that a mix-up of the two would show in the
    // finished table.
    QTest::keyClicks(sheet->rowTextBox, QStringLiteral("5"));
    sheet->columnTextBox->selectAll();
    QTest::keyClicks(sheet->columnTextBox, QStringLiteral("7"));
    sheet->insertButton->click();
    auto table = window->editTargetTableObject();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowNumber(), 5);
    EXPECT_EQ(table->columnNumber(), 7);
}

TEST_F(InsertDialogsTest, PicturesAndPdfPagesFromTheOpenPanel) {
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::black);
    const QString pngPath = dir.filePath(QStringLiteral("mark.png"));
    ASSERT_TRUE(png.save(pngPath));
    // Switched on first, so that finding it off after the command proves that the command itself
    // cleared it.
    AppPreferences::General::setInsertImageWithFavorite(true);

    // The cast selects the overload that takes a sender and opens the panel; the one used further
    // down takes a path and shows no panel.
    window->addImage(static_cast<QObject*>(nullptr));
    auto* panel = opened<QFileDialog>(QStringLiteral("ImageOpenPanel"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(AppPreferences::General::InsertImageWithFavorite());
    EXPECT_TRUE(panel->nameFilters().join(u' ').contains(QStringLiteral("*.pdf")));
    // What the panel reports when the user chooses the file.
    emit panel->fileSelected(pngPath);
    ASSERT_EQ(document->selectedObjects().size(), 1u);
    auto image = std::dynamic_pointer_cast<NCWImage>(document->selectedObjects().front());
    ASSERT_TRUE(image);
    // The object keeps only the file's name, without its folder.
    EXPECT_EQ(image->imageName(), "mark.png");

    const QString plain = pdf(QStringLiteral("page.pdf"));
    const int before = steps();
    window->addImage(plain, InsertTargetMode::Label);
    EXPECT_EQ(steps(), before + 1);
    image = std::dynamic_pointer_cast<NCWImage>(document->selectedObjects().front());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageName(), "page.pdf");

    // Ghostscript locks a copy with a user password.
    const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
    // Needs the gs program on the machine. A program that cannot be started gives a nonzero result
    // too, so the test stops here and does not blame the insert for a file that was not made.
    ASSERT_EQ(QProcess::execute(QStringLiteral("gs"),
                                {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite", "-sOwnerPassword=owner",
                                 "-sUserPassword=user", "-sOutputFile=" + locked, plain}),
              0);
    window->addImage(locked, InsertTargetMode::Label);
    // The total is exactly one, which also shows that the picture and the plain PDF before it
    // raised no alert.
    EXPECT_EQ(runDrains(), 1);
    EXPECT_EQ(alerts.value(0), QStringLiteral("Failed to open."));
    EXPECT_EQ(steps(), before + 1);

    // Not a picture at all: nothing, and no undo step.
    window->addImage(writeFile(dir.filePath(QStringLiteral("notes.pdf")), "%PDF-1.4 broken"), InsertTargetMode::Label);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(InsertDialogsTest, APictureGoesIntoEverySelectedCellAsItsOwnObject) {
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::black);
    const QString path = dir.filePath(QStringLiteral("cell.png"));
    ASSERT_TRUE(png.save(path));
    auto table = tableWithCells(2);
    const int before = steps();
    window->insertImageInCell(nullptr);
    auto* panel = opened<QFileDialog>(QStringLiteral("ImageOpenPanel"));
    ASSERT_TRUE(panel);
    emit panel->fileSelected(path);
    // Two cells, one choice in the panel, one undo step.
    EXPECT_EQ(steps(), before + 1);
    auto a = std::dynamic_pointer_cast<NCWImage>(table->selectedCells[0]->object());
    auto b = std::dynamic_pointer_cast<NCWImage>(table->selectedCells[1]->object());
    ASSERT_TRUE(a && b);
    // The pointers must differ: if both cells held the same object, a change to the picture in one
    // cell would appear in the other.
    EXPECT_NE(a, b);
}

}  // namespace
