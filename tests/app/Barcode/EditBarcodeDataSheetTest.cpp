// The barcode data sheet driven with keys and clicks: insert hands the
// working copy to the delegate, edit commits one undo step only for a change.
#include "BarcodeTestSupport.h"

#include "Barcode/EditBarcodeDataViewController.h"
#include "Barcode/EditBarcodeProperties.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectTool/TVCheckBox.h"
#include "Print/Stepper/TVStepper.h"
#include "../../engine/bridge/PrintImageGrey.h"
#include "BarcodeTestImage.h"
#include "DmtxDecode.h"
#include "../Document/DocumentTestSupport.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTest>
#include <QToolButton>

using bcd_test::BarcodeTest;
using P = CoreBcdProtocol;

namespace {

// Records each barcode that Done hands over, so the size of the list tells how often that
// happened. The shared pointers keep the barcodes alive independently of the sheet; the recorder
// itself is held by the sheet as a plain pointer and has to live until Done was pressed.
struct Inserted : EditBarcodeDataViewControllerDelegate {
    void editBarcodeDataViewController(EditBarcodeDataViewController*, const std::shared_ptr<NCWBarcode>& b) override {
        barcodes.push_back(b);
    }
    std::vector<std::shared_ptr<NCWBarcode>> barcodes;
};

// Key presses carrying text, as a keyboard layout would deliver them.
void typeKeys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode())
                                                                                    : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

// A check box stretched across its row takes clicks on its box and caption only.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }

}  // namespace

// Opens sheets over a plain window and reaches their controls by object name. Those names tie the
// tests to the layout: findChild returns null for a name that is not there, which is why most
// tests assert on their pointers first.
class SheetTest : public BarcodeTest {
protected:
    QPlainTextEdit* field(QWidget& sheet) { return sheet.findChild<QPlainTextEdit*>(QStringLiteral("inputField")); }
    QPushButton* button(QWidget& sheet, const char* name) {
        return sheet.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // A new barcode's sheet, open over the window.
    EditBarcodeDataViewController* openInsert(int64_t protocol, Inserted* delegate = nullptr) {
        // The sheet gets its delegate and its protocol before it is opened, the same order as in
        // the tests that build one by hand. The tests that leave the delegate null do not press
        // Done.
        auto* sheet = new EditBarcodeDataViewController;
        sheet->delegate = delegate;
        sheet->setInitialInfo(*doc, protocol);
        EditBarcodeDataViewController::open(&window, sheet);
        return sheet;
    }
    // Parent for the dialogs. It stays hidden except in the tests that depend on real focus
    // changes, which show it themselves.
    QWidget window;
};

// Walks through a whole insert: layout from the registry, refused key, control code from the
// picker, Return as OK, and the barcode arriving at the delegate.
TEST_F(SheetTest, InsertTypesPicksAndHandsTheBarcodeOver) {
    // Registration comes first because the registry is asked for the layout by name on the next
    // line.
    EditBarcodeDataViewController::registerLayout();
    auto made = LayoutRegistry::instantiate(QStringLiteral("EditBarcodeData"));
    auto* sheet = dynamic_cast<EditBarcodeDataViewController*>(made.get());
    ASSERT_TRUE(sheet);
    // Ownership is given up only after the cast has succeeded, so a failed assertion above still
    // frees the object. From here on the sheet is used through the plain pointer, like one made
    // with new.
    made.release();
    Inserted delegate;
    sheet->delegate = &delegate;
    sheet->setInitialInfo(*doc, P::CODE128);
    QDialog* dialog = EditBarcodeDataViewController::open(&window, sheet);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("titleField"))->text(), QStringLiteral("CODE128"));
    // With no data yet there is nothing to confirm.
    EXPECT_FALSE(button(*sheet, "doneButton")->isEnabled());

    field(*sheet)->setFocus();
    // The third key is outside what this field takes for CODE128, so it is dropped and the two
    // letters before it stay.
    typeKeys(field(*sheet), QStringLiteral("AB\u00e9"));
    EXPECT_EQ(field(*sheet)->toPlainText(), QStringLiteral("AB"));
    QTest::mouseClick(button(*sheet, "controlCodeButton"), Qt::LeftButton);
    ASSERT_TRUE(sheet->controlCodePicker());
    EXPECT_TRUE(sheet->controlCodePicker()->isVisible());
    keepScreenshot(sheet->controlCodePicker()->grab().toImage(), QStringLiteral("barcode-control-code-picker"));
    QTest::mouseClick(sheet->controlCodePicker()->button(ControlCode::HT), Qt::LeftButton);
    // The click went to the picker, so the data field gets the focus back before typing goes on.
    field(*sheet)->setFocus();
    QTest::keyClicks(field(*sheet), QStringLiteral("C"));
    EXPECT_EQ(field(*sheet)->toPlainText(), QStringLiteral("AB\u2409C"));
    ASSERT_TRUE(button(*sheet, "doneButton")->isEnabled());
    keepScreenshot(sheet->grab().toImage(), QStringLiteral("barcode-sheet-code128"));
    // One line of data ends as a text field's does: Return is the dialog's OK.
    QTest::keyClick(field(*sheet), Qt::Key_Return);
    EXPECT_EQ(field(*sheet)->toPlainText(), QStringLiteral("AB\u2409C"));
    ASSERT_EQ(delegate.barcodes.size(), 1u);
    // The same tab has two forms: the field shows U+2409, while the stored data holds U+00B9. The
    // length counts it as one character, so A, B, tab and C make 4 although U+00B9 takes two bytes
    // in UTF-8.
    EXPECT_EQ(delegate.barcodes[0]->data(), "AB\u00b9C");
    EXPECT_EQ(delegate.barcodes[0]->length(), 4);
    EXPECT_FALSE(doc->undoManager().canUndo());  // placing it is the window's undo step
}

// Contrast to the CODE128 sheet: here Return in the field belongs to the data and adds a line.
TEST_F(SheetTest, ReturnAndDeleteKeysFollowTheSymbology) {
    auto* sheet = new EditBarcodeDataViewController;
    sheet->setInitialInfo(*doc, P::QRCODE);
    EditBarcodeDataViewController::open(&window, sheet);
    field(*sheet)->setFocus();
    QTest::keyClicks(field(*sheet), QStringLiteral("L1"));
    QTest::keyClick(field(*sheet), Qt::Key_Return);
    QTest::keyClicks(field(*sheet), QStringLiteral("L2"));
    EXPECT_EQ(field(*sheet)->toPlainText(), QStringLiteral("L1\nL2"));
    // The two characters together would open a numbering area, the marker the numbering switch
    // writes. The bracket alone is ordinary data and stays; the second key is refused.
    QTest::keyClicks(field(*sheet), QStringLiteral("[>"));
    EXPECT_EQ(field(*sheet)->toPlainText(), QStringLiteral("L1\nL2["));
    QTest::keyClick(field(*sheet), Qt::Key_Backspace);
    EXPECT_EQ(field(*sheet)->toPlainText(), QStringLiteral("L1\nL2"));
    keepScreenshot(sheet->grab().toImage(), QStringLiteral("barcode-sheet-qrcode"));
    QTest::mouseClick(button(*sheet, "cancelButton"), Qt::LeftButton);
    // The typed lines were only in the field; after Cancel the working copy is still empty. The
    // sheet is read after the click, so it has to outlast the closing of its dialog.
    EXPECT_EQ(sheet->barcodeObj()->data(), "");

    // The other sheets a user sees, with their hints.
    for (auto [protocol, name] : {std::pair{P::IMB, "imb"}, std::pair{P::MAXICODE, "maxicode-model2"}}) {
        auto* other = new EditBarcodeDataViewController;
        other->setInitialInfo(*doc, protocol);
        // Set on the working copy before opening, so the sheet first appears with this model's
        // hint.
        if (protocol == P::MAXICODE) other->barcodeObj()->MaxiCode()->setModel(NCWMaxiCodeModel::model2);
        EditBarcodeDataViewController::open(&window, other);
        EXPECT_TRUE(other->findChild<QLabel*>(QStringLiteral("characterLabel"))->text().startsWith(u'*'));
        keepScreenshot(other->grab().toImage(), QStringLiteral("barcode-sheet-") + QLatin1String(name));
        other->didSelectCancel();
    }
}

// Checks the comparison behind the undo step from two sides: a partial copy must count as
// different, and an untouched sheet must count as equal.
TEST_F(SheetTest, EditRecordsAnUndoStepOnlyForAChange) {
    auto label = make(P::QRCODE);
    label->setData("NUVEX");
    label->QRCode()->setCellSize(NCWCellSize::L);  // a field Done's copy does not carry
    NGXDocument::addObject(label, doc->ngx());
    // Adding the label may not count as a step here, since canUndo is used below to tell whether
    // the sheet recorded one.
    doc->clearUndoPoint();

    // Another barcode's cell size never becomes a new one's: the working
    // copies start with the kind's own, unlike the label's L.
    make(P::QRCODE)->QRCode()->setCellSize(NCWCellSize::L);
    {
        // Done's copy alone would leave the working copy's cell size unlike
        // the label's: the comparison would see a change.
        auto partial = doc->createBarcodeObject();
        // This copy takes over what Done transfers, and the cell size is not part of it. The two
        // checks that follow prove that the size differs and that the comparison notices.
        copyBarcodeProperties(*label, *partial);
        ASSERT_FALSE(partial->QRCode()->cellSize() == NCWCellSize::L);
        EXPECT_FALSE(isEqualProperties(*partial, *label));
    }
    // The order matters: the empty entry has to come first, because after the X there is a step to
    // undo whatever the sheet does.
    for (const char* typed : {"", "X"}) {
        auto* sheet = new EditBarcodeDataViewController;
        sheet->setSelectedBarcode(*doc, label);
        // The sheet's working copy must match in full, cell size included. If it did not, Done
        // without typing would look like a change.
        EXPECT_TRUE(isEqualProperties(*sheet->barcodeObj(), *label));
        EditBarcodeDataViewController::open(&window, sheet);
        field(*sheet)->setFocus();
        // Moves the caret behind the existing text, so that X gives NUVEXX and not a letter
        // somewhere inside.
        QTest::keyClick(field(*sheet), Qt::Key_End);
        QTest::keyClicks(field(*sheet), QString::fromLatin1(typed));
        QTest::mouseClick(button(*sheet, "doneButton"), Qt::LeftButton);
        EXPECT_EQ(doc->undoManager().canUndo(), *typed != '\0') << typed;
    }
    // The edit lands in the label object itself, not in a replacement, so the test's own pointer
    // sees the new data.
    EXPECT_EQ(label->data(), "NUVEXX");
    // Two sheets were confirmed but one step is on the stack: the pass without typing added none.
    EXPECT_EQ(doc->undoManager().stack.count(), 1);
    // The cell size set at the start survives Done, although Done does not copy it.
    EXPECT_TRUE(label->QRCode()->cellSize() == NCWCellSize::L);
}

// A new GS1 DataBar starts on a model without control codes; the button
// follows every later change of the model, both ways.
TEST_F(SheetTest, ControlCodeButtonFollowsTheDataBarModel) {
    Inserted delegate;
    auto* sheet = openInsert(P::RSS, &delegate);
    auto* model = sheet->findChild<QComboBox*>(QStringLiteral("modelPopUpButton"));
    auto* codes = button(*sheet, "controlCodeButton");
    ASSERT_TRUE(model && codes);
    EXPECT_FALSE(codes->isEnabled());
    // The expected states alternate, starting from disabled, so every row has to flip the button
    // and a missed update shows at once.
    const std::pair<NCWDatabarModel::Case, bool> models[] = {
        {NCWDatabarModel::Expanded, true},  {NCWDatabarModel::Truncated, false},
        {NCWDatabarModel::ExpandedStacked, true}, {NCWDatabarModel::Limited, false}};
    for (auto [m, enabled] : models) {
        // Setting the index from code does not emit activated, which Qt reserves for the user's
        // choice, so it is emitted by hand. The model's number serves as the list index, which
        // ties the order of the list to the enum.
        model->setCurrentIndex(int(m));
        emit model->activated(int(m));
        EXPECT_TRUE(sheet->barcodeObj()->DataBar()->model() == m) << int(m);
        EXPECT_EQ(codes->isEnabled(), enabled) << int(m);
    }
}

// Starts from a level that Micro QR does not have, to show that the change of model moves it to
// the nearest one below and that the result still prints and reads.
TEST_F(SheetTest, MicroQrTakesQForHAndDecodes) {
    Inserted delegate;
    auto* sheet = openInsert(P::QRCODE, &delegate);
    auto* ecc = sheet->findChild<QButtonGroup*>(QStringLiteral("eccLevelSegmentedControl"));
    auto* model = sheet->findChild<QComboBox*>(QStringLiteral("modelPopUpButton"));
    ASSERT_TRUE(ecc && model);
    EXPECT_EQ(model->currentIndex(), 1);  // Model 2
    EXPECT_EQ(ecc->checkedId(), 1);       // M
    // The button ids run from 0 to 3 for L, M, Q and H.
    QTest::mouseClick(ecc->button(3), Qt::LeftButton);
    EXPECT_TRUE(sheet->barcodeObj()->QRCode()->eccLevel() == NCWQRCodeECCLevel::H);

    model->setCurrentIndex(2);
    emit model->activated(2);
    EXPECT_TRUE(sheet->barcodeObj()->QRCode()->model() == NCWQRCodeModel::MicroQRCode);
    // The switch of model disables H and moves the choice to Q, in the buttons and in the working
    // copy alike. If only one of them followed, the sheet would show a level other than the one
    // printed.
    EXPECT_FALSE(ecc->button(3)->isEnabled());
    EXPECT_EQ(ecc->checkedId(), 2);
    EXPECT_TRUE(sheet->barcodeObj()->QRCode()->eccLevel() == NCWQRCodeECCLevel::Q);

    field(*sheet)->setFocus();
    QTest::keyClicks(field(*sheet), QStringLiteral("12345"));
    QTest::mouseClick(button(*sheet, "doneButton"), Qt::LeftButton);
    ASSERT_EQ(delegate.barcodes.size(), 1u);
    // The sheet hands the barcode over without placing it, so the test puts it on the page before
    // printing.
    NGXDocument::addObject(delegate.barcodes[0], doc->ngx());
    const auto image = doc->ngx().getPrintingImage(0);
    ASSERT_TRUE(image);
    nuvex::testing::DecodeOptions options;
    // Restricting the decoder to this format makes an ordinary QR code fail the test even if its
    // text is right.
    options.formats = "MicroQRCode";
    const auto decoded = nuvex::testing::Decode(bridge_test::ToGrey(*image), options);
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "12345");
}

// A higher level holds less data: OK follows what the symbol can still hold.
TEST_F(SheetTest, EccLevelChangeRechecksTheData) {
    auto* sheet = openInsert(P::QRCODE);
    auto* ecc = sheet->findChild<QButtonGroup*>(QStringLiteral("eccLevelSegmentedControl"));
    auto* model = sheet->findChild<QComboBox*>(QStringLiteral("modelPopUpButton"));
    ASSERT_TRUE(ecc && model);
    model->setCurrentIndex(2);
    emit model->activated(2);  // Micro: 35 digits at L, 21 at Q
    // Goes to L first, since a new QR code starts at M. The 30 digits then fit within the 35 that
    // L holds.
    QTest::mouseClick(ecc->button(0), Qt::LeftButton);
    field(*sheet)->setFocus();
    QTest::keyClicks(field(*sheet), QString(30, u'7'));
    ASSERT_EQ(field(*sheet)->toPlainText(), QString(30, u'7'));
    EXPECT_TRUE(button(*sheet, "doneButton")->isEnabled());
    // At Q the limit is 21, so the same 30 digits no longer fit and OK goes off without any key
    // being pressed.
    QTest::mouseClick(ecc->button(2), Qt::LeftButton);
    EXPECT_FALSE(button(*sheet, "doneButton")->isEnabled());
    // Back at L the button returns without retyping, which shows that the data was kept and not
    // cut to the smaller limit.
    QTest::mouseClick(ecc->button(0), Qt::LeftButton);
    EXPECT_TRUE(button(*sheet, "doneButton")->isEnabled());
}

// Three symbologies cover the three kinds of row: a free count with an automatic mode, a fixed
// count, and start and stop codes.
TEST_F(SheetTest, DigitAndOptionRowsFollowTheWorkingCopy) {
    auto* sheet = new EditBarcodeDataViewController;
    sheet->setInitialInfo(*doc, P::CODE39);
    EditBarcodeDataViewController::open(&window, sheet);
    auto* digits = sheet->findChild<QLineEdit*>(QStringLiteral("digitsField"));
    auto* stepper = sheet->findChild<TVStepper*>(QStringLiteral("digitsStepper"));
    auto* autoBox = sheet->findChild<QCheckBox*>(QStringLiteral("digitsFieldAutoButton"));
    ASSERT_TRUE(digits && stepper && autoBox);
    EXPECT_TRUE(autoBox->isChecked());
    EXPECT_FALSE(digits->isEnabled());
    // isVisibleTo asks whether the row would show inside the sheet, so the answer does not depend
    // on the sheet being on screen.
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("startStopCodesStackView"))->isVisibleTo(sheet));
    field(*sheet)->setFocus();
    QTest::keyClicks(field(*sheet), QStringLiteral("AB12"));
    EXPECT_EQ(digits->text(), QStringLiteral("4"));  // the count follows the data

    // Switching automatic off hands the count to the user, which is why the field and the stepper
    // become usable only now.
    QTest::mouseClick(autoBox, Qt::LeftButton);
    EXPECT_FALSE(sheet->barcodeObj()->autoLength());
    EXPECT_TRUE(digits->isEnabled() && stepper->isEnabled());
    EXPECT_EQ(stepper->minimum(), 1);
    EXPECT_EQ(stepper->maximum(), 250);
    // Each entry builds on the one before: 7 is taken, x is not a number and brings the 7 back,
    // and 900 is cut to the maximum of 250.
    for (auto [entry, shown] : std::vector<std::pair<const char*, const char*>>{{"7", "7"}, {"x", "7"}, {"900", "250"}}) {
        digits->setText(QString::fromLatin1(entry));
        // setText does not count as finished editing, so the signal that makes the sheet take the
        // entry is sent by hand.
        emit digits->editingFinished();
        EXPECT_EQ(digits->text(), QString::fromLatin1(shown)) << entry;
    }
    EXPECT_EQ(sheet->barcodeObj()->length(), 250);
    stepper->setFocus();
    // One step down from 250 must reach the field and the working copy together.
    QTest::keyClick(stepper, Qt::Key_Down);
    EXPECT_EQ(digits->text(), QStringLiteral("249"));
    EXPECT_EQ(sheet->barcodeObj()->length(), 249);

    auto* upc = new EditBarcodeDataViewController;
    upc->setInitialInfo(*doc, P::UPCA);
    EditBarcodeDataViewController::open(&window, upc);
    EXPECT_FALSE(upc->findChild<QLineEdit*>(QStringLiteral("digitsField"))->isEnabled());
    EXPECT_FALSE(upc->findChild<TVStepper*>(QStringLiteral("digitsStepper"))->isVisibleTo(upc));
    // The count is fixed and leaves out the check digit: 11 digits are entered and the symbol
    // carries 12. The check digit box is therefore on and locked.
    EXPECT_EQ(upc->findChild<QLineEdit*>(QStringLiteral("digitsField"))->text(), QStringLiteral("11"));
    auto* check = upc->findChild<QCheckBox*>(QStringLiteral("checkDigitsButton"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(check->isEnabled());

    auto* codabar = new EditBarcodeDataViewController;
    codabar->setInitialInfo(*doc, P::CODABAR);
    EditBarcodeDataViewController::open(&window, codabar);
    field(*codabar)->setFocus();
    // With the first segment chosen, the start and stop letters are typed as part of the data.
    QTest::keyClicks(field(*codabar), QStringLiteral("A123B"));
    auto* segments = codabar->findChild<QButtonGroup*>(QStringLiteral("startStopCodesSegmentedControl"));
    EXPECT_EQ(segments->checkedId(), 0);
    // Choosing a letter pair moves those letters out of the data: A123B becomes 123 and the
    // working copy holds A as its start and stop code.
    QTest::mouseClick(segments->button(1), Qt::LeftButton);
    EXPECT_EQ(field(*codabar)->toPlainText(), QStringLiteral("123"));
    EXPECT_TRUE(codabar->barcodeObj()->codaBarStartStop() == NCWStartStopCode::A);
    EXPECT_TRUE(codabar->findChild<QLabel*>(QStringLiteral("characterLabel"))->text().endsWith(QStringLiteral("0-9 $ / : + - .")));
    // Now that the segment supplies the letters, one typed into the field is refused and the text
    // stays 123.
    QTest::keyClicks(field(*codabar), QStringLiteral("B"));
    EXPECT_EQ(field(*codabar)->toPlainText(), QStringLiteral("123"));
    EXPECT_TRUE(button(*codabar, "doneButton")->isEnabled());
}

namespace {

// Inserts through the sheet: typed data, a digit-list entry, Done; then
// places the result on the label as the window does.
std::shared_ptr<NCWBarcode> insertWithList(NGXDocument& doc, QWidget& window, int64_t protocol, const QString& data,
                                           const QString& listEntry, QString* caption = nullptr) {
    auto* sheet = new EditBarcodeDataViewController;
    Inserted delegate;
    // The recorder lives only for this call, so Done is pressed before the function returns.
    sheet->delegate = &delegate;
    sheet->setInitialInfo(doc, protocol);
    EditBarcodeDataViewController::open(&window, sheet);
    auto* list = sheet->findChild<QComboBox*>(QStringLiteral("digitsPopUpButton"));
    auto* autoBox = sheet->findChild<QCheckBox*>(QStringLiteral("digitsPopUpAutoButton"));
    EXPECT_TRUE(list->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->findChild<QLineEdit*>(QStringLiteral("digitsField"))->isVisibleTo(sheet));
    // Read before any key is typed, and only for a caller that wants it.
    if (caption) *caption = sheet->findChild<QLabel*>(QStringLiteral("digitsLabel"))->text();
    auto* input = sheet->findChild<QPlainTextEdit*>(QStringLiteral("inputField"));
    // Automatic may start on or off depending on the symbology, so the box is clicked only when it
    // is off. Both cases then continue from the same state.
    if (!autoBox->isChecked()) QTest::mouseClick(autoBox, Qt::LeftButton);
    EXPECT_FALSE(list->isEnabled());
    input->setFocus();
    QTest::keyClicks(input, data);
    // While automatic, the list follows the data.
    EXPECT_EQ(list->currentText(), listEntry);
    // The list can be used only while automatic is off, so this click has to come before the
    // choice.
    QTest::mouseClick(autoBox, Qt::LeftButton);
    EXPECT_TRUE(list->isEnabled());
    // findText gives -1 for an entry the list does not have; the check names that entry in its
    // message.
    const int at = list->findText(listEntry);
    EXPECT_GE(at, 0) << listEntry.toStdString();
    list->setCurrentIndex(at);
    emit list->activated(at);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("doneButton")), Qt::LeftButton);
    // Null tells the caller that Done did not hand over exactly one barcode; the caller stops on
    // it.
    if (delegate.barcodes.size() != 1) return nullptr;
    NGXDocument::addObject(delegate.barcodes[0], doc.ngx());
    return delegate.barcodes[0];
}

}  // namespace

TEST_F(SheetTest, DigitListRowsStoreTheChosenCountInTheLabelFile) {
    // The same count in three forms: as the list shows it, as length() returns it, and as the file
    // stores it. They agree except for IMB, where 20 digits plus a five-digit ZIP code show as 5
    // and are stored as 25.
    struct Case {
        int64_t protocol;
        const char* data;
        const char* entry;  // as the list shows it
        int64_t length;     // as the engine API gives it
        const char* lengths, *name;  // in label.xml
    };
    const Case cases[] = {{P::POSTNET, "12345", "5", 5, "5", "POSTNET"},
                          {P::LASERBARCODE, "1234567", "7", 7, "7", "LASERBARCODE"},
                          // The list shows ZIP-code lengths; the file keeps the whole count.
                          {P::IMB, "0123456709498765432101234", "5", 5, "25", "IMB"}};
    // The directory is deleted with this object, so it has to stay alive until the saved files
    // have been read below.
    QTemporaryDir tmp;
    QStringList files;
    std::vector<QString> captions;
    for (const Case& c : cases) {
        // A new document for each case keeps one barcode in each file, so the XPath queries below
        // cannot hit another case's barcode.
        NGXDocument labelDoc;
        labelDoc.changePrinter(NCWPrinter::HV_2100);
        QString caption;
        auto b = insertWithList(labelDoc, window, c.protocol, QString::fromLatin1(c.data), QString::fromLatin1(c.entry),
                                &caption);
        ASSERT_TRUE(b) << c.name;
        captions.push_back(caption);
        EXPECT_EQ(b->length(), c.length) << c.name;
        files << tmp.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ngx"));
        ASSERT_TRUE(labelDoc.saveNGX(files.back()));
    }
    EXPECT_EQ(captions[0], QStringLiteral("Number of Digits"));
    EXPECT_EQ(captions[2], QStringLiteral("Number of ZIP Code characters"));
    // The files were added in the order of the cases, so the same index fits both lists.
    const QStringList xml = doc_test::extractLabelXml(files);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // local-name() makes the paths independent of namespace prefixes. string() yields an empty
        // text for a node that does not exist, so a missing attribute fails the comparison like a
        // wrong one.
        const auto read = [&](const char* path) {
            return doc_test::xpath(xml[i], QStringLiteral("string(%1)").arg(QString::fromLatin1(path)));
        };
        EXPECT_EQ(read("//*[local-name()='barcodeStyle']/@protocol"), QString::fromLatin1(cases[i].name));
        EXPECT_EQ(read("//*[local-name()='barcodeStyle']/@lengths"), QString::fromLatin1(cases[i].lengths));
        EXPECT_EQ(read("//*[local-name()='barcode']/*[local-name()='data']"), QString::fromLatin1(cases[i].data));
    }
}

// Follows the separators from the row through the working copy and the printed symbol to a
// reopened sheet.
TEST_F(SheetTest, RemoveCharacterRowSetsTheSeparatorsAndTheSymbolDropsThem) {
    Inserted delegate;
    auto* sheet = openInsert(P::QRCODE, &delegate);
    auto* removeBox = sheet->findChild<QCheckBox*>(QStringLiteral("removeCharacterButton"));
    auto* segments = sheet->findChild<QButtonGroup*>(QStringLiteral("removeCharacterSegmentedControl"));
    auto* userBox = sheet->findChild<QCheckBox*>(QStringLiteral("removeCharacterUserDefinedButton"));
    auto* userField = sheet->findChild<QLineEdit*>(QStringLiteral("removeCharacterUserDefinedField"));
    auto* commaLabel = sheet->findChild<QLabel*>(QStringLiteral("removeCharacterCommaLabel"));
    ASSERT_TRUE(removeBox && segments && userBox && userField && commaLabel);
    // Several separators can be on at once, so the group must not behave like radio buttons.
    EXPECT_FALSE(segments->exclusive());
    EXPECT_FALSE(removeBox->isChecked());
    EXPECT_FALSE(segments->button(0)->isEnabled() || userBox->isEnabled() || userField->isEnabled());
    EXPECT_FALSE(commaLabel->isEnabled());

    clickBox(removeBox);
    EXPECT_TRUE(segments->button(0)->isEnabled() && userBox->isEnabled() && commaLabel->isEnabled());
    EXPECT_FALSE(userField->isEnabled());  // until its own box is on
    // A new QR code removes commas and line feeds once switched on.
    EXPECT_TRUE(segments->button(0)->isChecked() && segments->button(4)->isChecked());
    // Takes the line feed away again. Button 2 is then switched on and off, which changes nothing
    // in the end, so the comma remains as the only listed separator.
    QTest::mouseClick(segments->button(4), Qt::LeftButton);
    QTest::mouseClick(segments->button(2), Qt::LeftButton);
    QTest::mouseClick(segments->button(2), Qt::LeftButton);  // off again
    clickBox(userBox);
    EXPECT_TRUE(userField->isEnabled());
    // A reference into the working copy, not a copy of it, so the checks further down see what the
    // row has changed since.
    const auto& qr = *sheet->barcodeObj()->QRCode();
    EXPECT_TRUE(qr.enableSeparate());
    EXPECT_EQ(qr.separateCharKinds(),
              (NCWSeparateCharacterSet{NCWSeparateCharacters::Comma, NCWSeparateCharacters::Manual}));

    // The user's own characters: control codes shown visibly, at most 30 kept.
    userField->setFocus();
    QTest::keyClicks(userField, QStringLiteral("\t"));
    // The field shows the tab as its visible symbol, while the barcode stores the real control
    // character.
    userField->setText(QStringLiteral("\t#"));
    EXPECT_EQ(userField->text(), QStringLiteral("\u2409#"));
    EXPECT_EQ(qr.separateManualChar(), "\t#");
    // Two characters and 28 more make exactly the 30 that are allowed, with the visible tab
    // counted as one.
    const QString thirty = QStringLiteral("\u2409#") + QString(28, u'x');
    userField->setText(thirty);
    EXPECT_EQ(userField->text(), thirty);
    // The 31st character is refused and the 30 before it stay as they were.
    userField->setText(thirty + u'y');
    EXPECT_EQ(userField->text(), thirty);
    // Leaves # as the only character of the user's own, so the data below is split by comma and #
    // alone.
    userField->setText(QStringLiteral("#"));

    // A text of separators alone is kept but cannot be confirmed.
    field(*sheet)->setFocus();
    // With the separators removed nothing would be left to encode, so OK stays off even though the
    // field is not empty.
    QTest::keyClicks(field(*sheet), QStringLiteral(",#,"));
    EXPECT_EQ(field(*sheet)->toPlainText(), QStringLiteral(",#,"));
    EXPECT_FALSE(button(*sheet, "doneButton")->isEnabled());
    // Removes the last comma, so the full text becomes ,#A,B#C. Dropping every comma and # from it
    // leaves the ABC that the decoder has to return.
    QTest::keyClick(field(*sheet), Qt::Key_Backspace);
    QTest::keyClicks(field(*sheet), QStringLiteral("A,B#C"));
    ASSERT_TRUE(button(*sheet, "doneButton")->isEnabled());
    QTest::mouseClick(button(*sheet, "doneButton"), Qt::LeftButton);
    ASSERT_EQ(delegate.barcodes.size(), 1u);
    NGXDocument::addObject(delegate.barcodes[0], doc->ngx());
    const auto image = doc->ngx().getPrintingImage(0);
    ASSERT_TRUE(image);
    const auto decoded = nuvex::testing::Decode(bridge_test::ToGrey(*image), {});
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "ABC");

    // Reopened on a barcode with data, the row shows what it holds.
    auto* again = new EditBarcodeDataViewController;
    // The handed-over barcode now takes the place of the label being edited, so the row must be
    // filled from it and not from a new QR code's defaults.
    again->setSelectedBarcode(*doc, delegate.barcodes[0]);
    EditBarcodeDataViewController::open(&window, again);
    auto* againSegments = again->findChild<QButtonGroup*>(QStringLiteral("removeCharacterSegmentedControl"));
    EXPECT_TRUE(again->findChild<QCheckBox*>(QStringLiteral("removeCharacterButton"))->isChecked());
    EXPECT_TRUE(againSegments->button(0)->isChecked());
    // A separator that was not chosen must stay off, which shows that the row reads the stored
    // set.
    EXPECT_FALSE(againSegments->button(1)->isChecked());
    EXPECT_TRUE(again->findChild<QCheckBox*>(QStringLiteral("removeCharacterUserDefinedButton"))->isChecked());
    EXPECT_EQ(again->findChild<QLineEdit*>(QStringLiteral("removeCharacterUserDefinedField"))->text(), QStringLiteral("#"));
    again->didSelectCancel();
}

// Compares the saved files and not single properties, so a change to anything the file stores
// would show.
TEST_F(SheetTest, CancelLeavesTheSavedLabelUnchanged) {
    auto label = make(P::QRCODE);
    label->setData("NUVEX");
    NGXDocument::addObject(label, doc->ngx());
    QTemporaryDir tmp;
    const QString before = tmp.filePath(QStringLiteral("before.ngx")), after = tmp.filePath(QStringLiteral("after.ngx"));
    // Saved before the sheet exists, so the file holds the label as no sheet has touched it.
    ASSERT_TRUE(doc->saveNGX(before));

    auto* sheet = new EditBarcodeDataViewController;
    sheet->setSelectedBarcode(*doc, label);
    EditBarcodeDataViewController::open(&window, sheet);
    field(*sheet)->setFocus();
    QTest::keyClick(field(*sheet), Qt::Key_End);
    // The changes go through different controls, text, level and separators, because each could
    // reach the label by its own way.
    QTest::keyClicks(field(*sheet), QStringLiteral("123"));
    QTest::mouseClick(sheet->findChild<QButtonGroup*>(QStringLiteral("eccLevelSegmentedControl"))->button(3),
                      Qt::LeftButton);
    clickBox(sheet->findChild<QCheckBox*>(QStringLiteral("removeCharacterButton")));
    QTest::mouseClick(button(*sheet, "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(doc->undoManager().canUndo());

    ASSERT_TRUE(doc->saveNGX(after));
    const QStringList xml = doc_test::extractLabelXml({before, after});
    // Canonical XML evens out differences such as attribute order, so the two texts differ only
    // where the content does.
    const auto c14n = [](const QString& f) { return doc_test::run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), f}); };
    const auto a = c14n(xml[0]), b = c14n(xml[1]);
    // Both runs must have given a result before the texts are dereferenced.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
}

// The switch wraps the selected digits in markers or takes the markers away, and the selection has
// to stay on the same digits both times.
TEST_F(SheetTest, NumberingSectionMarksTheSelectedDigits) {
    Inserted delegate;
    auto* sheet = openInsert(P::CODE128, &delegate);
    NumberingPropertyViewController* numbering = sheet->numberingViewController();
    ASSERT_TRUE(numbering && numbering->enableButton);
    QPlainTextEdit* input = field(*sheet);
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("AB123CD"));
    EXPECT_FALSE(numbering->enableButton->isEnabled());  // nothing selected, no area yet

    // The first call sets the anchor and the second moves the caret away from it. textCursor()
    // returns a copy, so the change takes effect only with setTextCursor.
    const auto selectRange = [&](int from, int to) {
        QTextCursor c = input->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        input->setTextCursor(c);
    };
    // Gives start and length, so a selection from 2 to 5 reads as 2 and 3.
    const auto selection = [&] {
        const QTextCursor c = input->textCursor();
        return std::pair{c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    };
    // Positions 2 to 5 of AB123CD cover 123, which makes the switch available.
    selectRange(2, 5);
    ASSERT_TRUE(numbering->enableButton->isEnabled());
    EXPECT_FALSE(numbering->enableButton->isChecked());
    QTest::mouseClick(numbering->enableButton, Qt::LeftButton, {}, QPoint(4, numbering->enableButton->height() / 2));
    EXPECT_EQ(input->toPlainText(), QStringLiteral("AB[>123<]CD"));
    // The opening marker is two characters long, so the digits move from 2 to 4 and are still
    // three.
    EXPECT_EQ(selection(), (std::pair{4, 3}));
    EXPECT_TRUE(numbering->enableButton->isChecked());

    // A second area cannot be typed in; the one there can always be switched off.
    input->setFocus();
    // Clears the selection. The switch stays usable because an area exists, and that area is what
    // it would remove.
    QTest::keyClick(input, Qt::Key_End);
    EXPECT_TRUE(numbering->enableButton->isEnabled());
    QTest::mouseClick(numbering->enableButton, Qt::LeftButton, {}, QPoint(4, numbering->enableButton->height() / 2));
    EXPECT_EQ(input->toPlainText(), QStringLiteral("AB123CD"));
    // With the markers gone the digits are back at 2 and selected, so the next click can number
    // them again without a new selection.
    EXPECT_EQ(selection(), (std::pair{2, 3}));
    EXPECT_FALSE(numbering->enableButton->isChecked());

    // On again, then Done: the engine counts the digits without the markers.
    QTest::mouseClick(numbering->enableButton, Qt::LeftButton, {}, QPoint(4, numbering->enableButton->height() / 2));
    QTest::mouseClick(button(*sheet, "doneButton"), Qt::LeftButton);
    ASSERT_EQ(delegate.barcodes.size(), 1u);
    EXPECT_EQ(delegate.barcodes[0]->data(), "AB[>123<]CD");
    // The data is 11 characters long with its two markers; the length counts 7, the characters
    // that a symbol carries.
    EXPECT_EQ(delegate.barcodes[0]->length(), 7);
}

// In a shown window a click moves the focus: the click on "To Number" that
// takes the data field's focus must still number the selected digits.
TEST_F(SheetTest, ToNumberTakesTheClickThatEndsTheDataEditing) {
    // Focus moves between widgets only in an active window, so this test shows the window and
    // waits for it and then for the dialog.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EditBarcodeDataViewController* sheet = openInsert(P::QRCODE);
    QWidget* dialog = sheet->window();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QPlainTextEdit* input = field(*sheet);
    input->setFocus();
    // Polls, because the focus may arrive some events later than the call.
    QTRY_VERIFY(input->hasFocus());
    QTest::keyClicks(input, QStringLiteral("N-001"));
    QTextCursor c = input->textCursor();
    c.setPosition(2);
    // Selects 001, positions 2 to 5 of N-001.
    c.setPosition(5, QTextCursor::KeepAnchor);
    input->setTextCursor(c);
    QCheckBox* toNumber = sheet->numberingViewController()->enableButton;
    ASSERT_TRUE(toNumber->isEnabled());
    // Through the window, as the window system delivers it: the press gives
    // focus by the widgets' focus policies.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                      toNumber->mapTo(dialog, QPoint(4, toNumber->height() / 2)));
    EXPECT_TRUE(toNumber->isChecked());
    // The markers enclose exactly the digits selected before the click, so losing the focus did
    // not cost the field its selection.
    EXPECT_EQ(input->toPlainText(), QStringLiteral("N-[>001<]"));
    dialog->close();
}

TEST_F(SheetTest, DataMatrixWithFnc1ReadsWithALeadingGroupSeparator) {
    Inserted delegate;
    auto* sheet = openInsert(P::DATAMATRIX, &delegate);
    auto* fnc1 = sheet->findChild<QCheckBox*>(QStringLiteral("specificIndustrialProtocolButton"));
    ASSERT_TRUE(fnc1 && fnc1->isVisibleTo(sheet));
    // The leading separator comes from this box alone; the data typed below does not contain it.
    clickBox(fnc1);
    field(*sheet)->setFocus();
    QTest::keyClicks(field(*sheet), QStringLiteral("10ABC"));
    QTest::mouseClick(button(*sheet, "doneButton"), Qt::LeftButton);
    ASSERT_EQ(delegate.barcodes.size(), 1u);
    EXPECT_TRUE(delegate.barcodes[0]->DataMatrix()->fnc1());
    NGXDocument::addObject(delegate.barcodes[0], doc->ngx());
    const auto image = doc->ngx().getPrintingImage(0);
    ASSERT_TRUE(image);
    // Passes 0x1D, the ASCII group separator, and expects it as the first byte of the result.
    const auto decoded = nuvex::testing::DecodeWithDmtx(bridge_test::ToGrey(*image), 0x1D);
    ASSERT_TRUE(decoded.ok);
    // The literal is split in two because a hex escape runs on over every hex digit: written as
    // one, \x1D would also swallow 10ABC.
    EXPECT_EQ(std::string(decoded.bytes.begin(), decoded.bytes.end()), "\x1D" "10ABC");
}

// The data field has the focus and its hint when the sheet opens; a MaxiCode of
// the structured modes hints at its four parts, and the hint follows the model.
TEST_F(SheetTest, DataFieldHintAndFocusFollowTheSymbologyAndModel) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EditBarcodeDataViewController* sheet = openInsert(P::CODE128);
    // Lets pending events run, so that the focus has settled before it is checked.
    QTest::qWait(20);
    EXPECT_EQ(field(*sheet)->placeholderText(), QStringLiteral("Enter data"));
    // Where the platform does not activate the window no widget has the real focus, so it is
    // enough that the dialog remembers the field as its focus widget.
    EXPECT_TRUE(field(*sheet)->hasFocus() || QApplication::focusWidget() == field(*sheet) ||
                sheet->window()->focusWidget() == field(*sheet));
    // The zero-fill caption fits on one line in English.
    EXPECT_FALSE(sheet->findChild<QCheckBox*>(QStringLiteral("fillWithZeroButton"))->text().contains(u'\n'));
    sheet->window()->close();

    EditBarcodeDataViewController* maxi = openInsert(P::MAXICODE);
    auto* model = maxi->findChild<QComboBox*>(QStringLiteral("modelPopUpButton"));
    ASSERT_TRUE(model);
    ASSERT_GE(model->count(), 4);
    const QString structured = QStringLiteral("post code,country code,service class,data");
    // The first two models use the structured message and the others plain data. Going back to 0
    // at the end shows that the hint also returns.
    for (int index : {0, 1, 2, 3, 0}) {
        model->setCurrentIndex(index);
        emit model->activated(index);
        EXPECT_EQ(field(*maxi)->placeholderText(), index < 2 ? structured : QStringLiteral("Enter data")) << index;
    }
    maxi->window()->close();
}

// Every symbology's dialog opens with the keyboard on its data, Return from
// anywhere in it is OK (never the first button of the focus chain, Control
// Codes…), and a data field that takes lines keeps its Return.
TEST_F(SheetTest, TheDialogOpensOnTheDataAndReturnIsItsOK) {
    // The last member tells whether Return in the data field adds a line, and with it how many
    // presses of Return are needed for OK.
    struct Row {
        int64_t protocol;
        const char* data;
        bool lines;
    };
    const Row rows[] = {{P::CODE39, "AB12", false},       {P::CODE128, "AB12", false},
                        {NCWBarcode::QRCODE, "AB12", true}, {NCWBarcode::DATAMATRIX, "AB12", true},
                        {NCWBarcode::PDF417_PROTOCOL, "AB12", true}};
    for (const Row& r : rows) {
        // Adds the protocol to every failure message in this pass, since the checks themselves do
        // not name it.
        SCOPED_TRACE(r.protocol);
        // Each row has its own recorder, so the counts below start from zero.
        Inserted delegate;
        EditBarcodeDataViewController* sheet = openInsert(r.protocol, &delegate);
        auto* dialog = qobject_cast<QDialog*>(sheet->parentWidget());
        ASSERT_TRUE(dialog);
        // Asks the dialog for its own focus widget, which does not depend on the window being
        // active.
        EXPECT_EQ(dialog->focusWidget(), field(*sheet));
        EXPECT_TRUE(button(*sheet, "doneButton")->isDefault());
        // A dialog gives Return to its default button, so Control Codes must not hold that role.
        EXPECT_FALSE(button(*sheet, "controlCodeButton")->isDefault());
        QTest::keyClicks(field(*sheet), QString::fromLatin1(r.data));
        QTest::keyClick(field(*sheet), Qt::Key_Return);
        // For one-line data this Return already was OK. For data with lines it went into the text,
        // so nothing has been handed over yet.
        EXPECT_EQ(delegate.barcodes.size(), r.lines ? 0u : 1u);
        if (!r.lines) continue;
        EXPECT_EQ(field(*sheet)->toPlainText(), QString::fromLatin1(r.data) + QLatin1Char('\n'));
        // Sent to the dialog and not to the field, so it reaches the default button and hands over
        // the barcode once.
        QTest::keyClick(dialog, Qt::Key_Return);
        EXPECT_EQ(delegate.barcodes.size(), 1u) << "Return outside the data field";
    }
}
