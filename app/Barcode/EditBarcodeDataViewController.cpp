/*
 * Shows the settings and data of one barcode and lets the user change them on a working copy.
 * Handlers pass each change to input_, which holds the rules and the accepted text, and then
 * mirror its state back into the controls through updateDigitsControls, showInput and the Done
 * button. The sheet is filled by setInitialInfo for a new barcode or setSelectedBarcode for one on
 * the label; both end in updateBarcodeInfo. Done stores the text and either copies the result into
 * the label's barcode in one document edit or hands the new barcode to the delegate. The flag
 * writing_ keeps the sheet's own writes to the data field from coming back as user edits.
 */
#include "Barcode/EditBarcodeDataViewController.h"

#include "Barcode/EditBarcodeProperties.h"
#include "Barcode/NCWBarcode+EditInfo.h"
#include "Barcode/String+Regex.h"
#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Database/ControlCode.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "Print/Stepper/TVStepper.h"
#include "String+NSString.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The two keys count with any modifier. The standard shortcuts add bindings on other keys, such as
// Ctrl+K on platforms where it deletes to the end of the line.
bool isDeleteKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    for (QKeySequence::StandardKey k : {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteEndOfWord,
                                        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
                                        QKeySequence::DeleteCompleteLine})
        if (e->matches(k)) return true;
    return false;
}

}  // namespace

// Builds the controls for all symbologies at once; updateBarcodeInfo later shows those the current
// one has. The signals of the two text fields are left to viewWillAppear.
EditBarcodeDataViewController::EditBarcodeDataViewController(QWidget* parent) : ViewController(parent) {
    setObjectName(QStringLiteral("EditBarcodeData"));
    titleField_ = new QLabel(this);
    titleField_->setObjectName(QStringLiteral("titleField"));
    modelPopUpButton_ = new QComboBox(this);
    modelPopUpButton_->setObjectName(QStringLiteral("modelPopUpButton"));
    eccLevelStackView_ = new QWidget(this);
    eccLevelStackView_->setObjectName(QStringLiteral("eccLevelStackView"));
    eccLevelSegmentedControl_ = new QButtonGroup(this);
    eccLevelSegmentedControl_->setObjectName(QStringLiteral("eccLevelSegmentedControl"));
    auto* eccRow = new QHBoxLayout(eccLevelStackView_);
    eccRow->setContentsMargins(0, 0, 0, 0);
    for (const char* level : {"L", "M", "Q", "H"}) {
        auto* segment = new QToolButton(eccLevelStackView_);
        segment->setText(QString::fromLatin1(level));
        segment->setCheckable(true);
        // The id is the number of buttons so far, which gives L 0, M 1, Q 2 and H 3. These ids are
        // used as the raw values of the error correction level, so the order of the letters must
        // match that type.
        eccLevelSegmentedControl_->addButton(segment, eccLevelSegmentedControl_->buttons().size());
        eccRow->addWidget(segment);
    }
    eccRow->addStretch(1);
    // The caption, then the typed count or the list, whichever the symbology has.
    auto* digitsStackView = new QWidget(this);
    digitsStackView->setObjectName(QStringLiteral("digitsStackView"));
    auto* digitsStack = new QHBoxLayout(digitsStackView);
    digitsStack->setContentsMargins(0, 0, 0, 0);
    digitsLabel_ = new QLabel(localizedBarcodeText("Number of Digits"), digitsStackView);
    digitsLabel_->setObjectName(QStringLiteral("digitsLabel"));
    digitsFieldStackView_ = new QWidget(digitsStackView);
    digitsFieldStackView_->setObjectName(QStringLiteral("digitsFieldStackView"));
    auto* digitsRow = new QHBoxLayout(digitsFieldStackView_);
    digitsRow->setContentsMargins(0, 0, 0, 0);
    digitsField_ = new QLineEdit(digitsFieldStackView_);
    digitsField_->setObjectName(QStringLiteral("digitsField"));
    digitsStepper_ = new TVStepper(digitsFieldStackView_);
    digitsStepper_->setObjectName(QStringLiteral("digitsStepper"));
    digitsFieldAutoButton_ = new QCheckBox(localizedBarcodeText("Auto"), digitsFieldStackView_);
    digitsFieldAutoButton_->setObjectName(QStringLiteral("digitsFieldAutoButton"));
    digitsRow->addWidget(digitsField_);
    digitsRow->addWidget(digitsStepper_);
    digitsRow->addWidget(digitsFieldAutoButton_);
    digitsPopUpStackView_ = new QWidget(digitsStackView);
    digitsPopUpStackView_->setObjectName(QStringLiteral("digitsPopUpStackView"));
    auto* digitsListRow = new QHBoxLayout(digitsPopUpStackView_);
    digitsListRow->setContentsMargins(0, 0, 0, 0);
    digitsPopUpButton_ = new QComboBox(digitsPopUpStackView_);
    digitsPopUpButton_->setObjectName(QStringLiteral("digitsPopUpButton"));
    digitsPopUpAutoButton_ = new QCheckBox(localizedBarcodeText("Auto"), digitsPopUpStackView_);
    digitsPopUpAutoButton_->setObjectName(QStringLiteral("digitsPopUpAutoButton"));
    digitsListRow->addWidget(digitsPopUpButton_);
    digitsListRow->addWidget(digitsPopUpAutoButton_);
    digitsStack->addWidget(digitsLabel_);
    digitsStack->addWidget(digitsFieldStackView_);
    digitsStack->addWidget(digitsPopUpStackView_);
    digitsStack->addStretch(1);
    const auto checkBox = [this](const char* key, const char* name) {
        auto* box = new QCheckBox(localizedBarcodeText(key), this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    fillWithZeroButton_ = checkBox("Full with 0 to complete the digit count", "fillWithZeroButton");
    // The one caption a translation may make too long for the sheet's width.
    fillWithZeroButton_->setText(adjustmentOfMultiLine(fillWithZeroButton_->text(), 45));
    checkDigitsButton_ = checkBox("Check Digit", "checkDigitsButton");
    removeParenthesesButton_ = checkBox("Remove Parentheses", "removeParenthesesButton");
    add01Button_ = checkBox("Add 01 to Beginning of Data", "add01Button");
    specificIndustrialProtocolButton_ = checkBox("Specific Industrial Protocol(FNC1)", "specificIndustrialProtocolButton");
    removeCharacterStackView_ = new QWidget(this);
    removeCharacterStackView_->setObjectName(QStringLiteral("removeCharacterStackView"));
    auto* removeColumn = new QVBoxLayout(removeCharacterStackView_);
    removeColumn->setContentsMargins(0, 0, 0, 0);
    removeCharacterButton_ = new QCheckBox(localizedBarcodeText("Remove Character"), removeCharacterStackView_);
    removeCharacterButton_->setObjectName(QStringLiteral("removeCharacterButton"));
    removeColumn->addWidget(removeCharacterButton_);
    removeCharacterSegmentedControl_ = new QButtonGroup(this);
    removeCharacterSegmentedControl_->setObjectName(QStringLiteral("removeCharacterSegmentedControl"));
    // Several separators can be chosen together, so the buttons must not switch each other off.
    removeCharacterSegmentedControl_->setExclusive(false);
    auto* segments = new QGridLayout;
    const std::pair<const char*, const char*> kinds[] = {
        {",", "Comma"}, {".", "Period"}, {"\u2423", "Space"}, {"-", "Hyphen"}, {"\u21B5", "Return"}};
    for (const auto& [symbol, caption] : kinds) {
        // Comma gets 0, Period 1, Space 2, Hyphen 3 and Return 4. removeCharacterSegment and
        // updateRemoveCharacters rely on the same numbers, so a change of order has to be made in
        // all three places.
        const int index = static_cast<int>(removeCharacterLabels_.size());
        auto* segment = new QToolButton(removeCharacterStackView_);
        segment->setText(QString::fromUtf8(symbol));
        segment->setCheckable(true);
        removeCharacterSegmentedControl_->addButton(segment, index);
        auto* label = new QLabel(localizedBarcodeText(caption), removeCharacterStackView_);
        label->setObjectName(QStringLiteral("removeCharacter%1Label").arg(QString::fromLatin1(caption)));
        label->setAlignment(Qt::AlignHCenter);
        removeCharacterLabels_.push_back(label);
        segments->addWidget(segment, 0, index, Qt::AlignHCenter);
        segments->addWidget(label, 1, index);
    }
    // The empty column after the last segment takes the spare width and keeps the segments
    // together on the left.
    segments->setColumnStretch(static_cast<int>(removeCharacterLabels_.size()), 1);
    removeColumn->addLayout(segments);
    auto* userDefinedRow = new QHBoxLayout;
    removeCharacterUserDefinedButton_ = new QCheckBox(localizedBarcodeText("User-defined"), removeCharacterStackView_);
    removeCharacterUserDefinedButton_->setObjectName(QStringLiteral("removeCharacterUserDefinedButton"));
    removeCharacterUserDefinedField_ = new QLineEdit(removeCharacterStackView_);
    removeCharacterUserDefinedField_->setObjectName(QStringLiteral("removeCharacterUserDefinedField"));
    removeCharacterUserDefinedField_->setPlaceholderText(localizedBarcodeText("Enter Remove Character"));
    userDefinedRow->addWidget(removeCharacterUserDefinedButton_);
    userDefinedRow->addWidget(removeCharacterUserDefinedField_, 1);
    removeColumn->addLayout(userDefinedRow);
    startStopCodesStackView_ = new QWidget(this);
    startStopCodesStackView_->setObjectName(QStringLiteral("startStopCodesStackView"));
    startStopCodesSegmentedControl_ = new QButtonGroup(this);
    startStopCodesSegmentedControl_->setObjectName(QStringLiteral("startStopCodesSegmentedControl"));
    auto* startStopRow = new QHBoxLayout(startStopCodesStackView_);
    startStopRow->setContentsMargins(0, 0, 0, 0);
    auto* startStopLabel = new QLabel(localizedBarcodeText("Start/Stop codes"), startStopCodesStackView_);
    startStopLabel->setObjectName(QStringLiteral("startStopLabel"));
    startStopRow->addWidget(startStopLabel);
    for (const char* code : {"Manual", "A", "B", "C", "D"}) {
        auto* segment = new QToolButton(startStopCodesStackView_);
        // A second character other than the terminator marks a word, here "Manual", which is
        // translated. The one-letter codes are shown as they are.
        segment->setText(code[1] ? localizedBarcodeText(code) : QString::fromLatin1(code));
        segment->setCheckable(true);
        // Ids run from 0 in the order of the list and are read as positions of NCWStartStopCode,
        // so both orders must agree.
        startStopCodesSegmentedControl_->addButton(segment, startStopCodesSegmentedControl_->buttons().size());
        startStopRow->addWidget(segment);
    }
    startStopRow->addStretch(1);
    auto* dataLabel = new QLabel(localizedBarcodeText("Data"), this);
    dataLabel->setObjectName(QStringLiteral("dataLabel"));
    inputField_ = new QPlainTextEdit(this);
    inputField_->setObjectName(QStringLiteral("inputField"));
    // Tab moves on to the next control instead of entering a tab character into the data.
    inputField_->setTabChangesFocus(true);
    // The sheet sees keys before the editor does, which it needs for Return and for announcing
    // deletions.
    inputField_->installEventFilter(this);
    characterLabel_ = new QLabel(this);
    characterLabel_->setObjectName(QStringLiteral("characterLabel"));
    controlCodeButton_ = new QPushButton(localizedBarcodeText("Control Codes..."), this);
    controlCodeButton_->setObjectName(QStringLiteral("controlCodeButton"));
    numberingViewController_ = new NumberingPropertyViewController(this);
    numberingViewController_->setObjectName(QStringLiteral("numberingViewController"));
    numberingViewController_->setDelegate(this);
    doneButton_ = new QPushButton(localizedBarcodeText("OK"), this);
    doneButton_->setObjectName(QStringLiteral("doneButton"));
    // Off until showInput has a verdict on the loaded data.
    doneButton_->setEnabled(false);
    // Return is OK, never the first button in the focus chain (Control
    // Codes…); the dialog opens on the data, where typing goes.
    doneButton_->setDefault(true);
    setFocusProxy(inputField_);
    cancelButton_ = new QPushButton(localizedBarcodeText("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleField_);
    layout->addWidget(modelPopUpButton_);
    layout->addWidget(eccLevelStackView_);
    layout->addWidget(digitsStackView);
    layout->addWidget(fillWithZeroButton_);
    layout->addWidget(checkDigitsButton_);
    layout->addWidget(startStopCodesStackView_);
    layout->addWidget(removeParenthesesButton_);
    layout->addWidget(add01Button_);
    layout->addWidget(specificIndustrialProtocolButton_);
    layout->addWidget(removeCharacterStackView_);
    layout->addWidget(dataLabel);
    layout->addWidget(inputField_);
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(characterLabel_, 1);
    hintRow->addWidget(controlCodeButton_);
    layout->addLayout(hintRow);
    layout->addWidget(numberingViewController_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(doneButton_);
    layout->addLayout(buttons);
    // Tab walks the two buttons as they stand, Cancel then OK.
    setTabOrder(cancelButton_, doneButton_);

    // Combo boxes, check boxes and button groups are connected by signals that Qt sends for user
    // actions and not for changes made in code. That is why updateBarcodeInfo can set them without
    // running these handlers.
    connect(doneButton_, &QPushButton::clicked, this, &EditBarcodeDataViewController::didSelectDone);
    connect(cancelButton_, &QPushButton::clicked, this, &EditBarcodeDataViewController::didSelectCancel);
    connect(controlCodeButton_, &QPushButton::clicked, this, &EditBarcodeDataViewController::showControlCodePicker);
    connect(modelPopUpButton_, &QComboBox::activated, this, &EditBarcodeDataViewController::modelPopUpButtonChanged);
    connect(eccLevelSegmentedControl_, &QButtonGroup::idClicked, this,
            &EditBarcodeDataViewController::eccLevelSegmentedControlChanged);
    // Sent on Return or when the field loses focus, so a half-typed number is not normalized.
    connect(digitsField_, &QLineEdit::editingFinished, this, &EditBarcodeDataViewController::changedNumberOfDigitsField);
    connect(digitsStepper_, &TVStepper::action, this, &EditBarcodeDataViewController::pushedNumberOfDigitsStepper);
    connect(digitsFieldAutoButton_, &QCheckBox::clicked, this, &EditBarcodeDataViewController::changedAutoDigitsButton);
    connect(startStopCodesSegmentedControl_, &QButtonGroup::idClicked, this,
            &EditBarcodeDataViewController::changedStartStopCode);
    connect(digitsPopUpButton_, &QComboBox::activated, this, &EditBarcodeDataViewController::changedNumberOfDigitsList);
    connect(digitsPopUpAutoButton_, &QCheckBox::clicked, this,
            &EditBarcodeDataViewController::changedAutoDigitsListButton);
    connect(removeCharacterButton_, &QCheckBox::clicked, this,
            &EditBarcodeDataViewController::removeCharacterButtonChanged);
    connect(removeCharacterSegmentedControl_, &QButtonGroup::idClicked, this,
            &EditBarcodeDataViewController::removeCharacterSegmentedControlChanged);
    connect(removeCharacterUserDefinedButton_, &QCheckBox::clicked, this,
            &EditBarcodeDataViewController::removeCharacterUserDefinedButtonChanged);
    // One handler for the plain on/off options: it writes the box into the working barcode, then
    // refreshes the digits and the Done state, since an option can change whether the data fits.
    // The setters capture nothing, which lets them be passed as function pointers.
    const auto option = [this](QCheckBox* box, void (*write)(NCWBarcode&, bool)) {
        connect(box, &QCheckBox::clicked, this, [this, box, write] {
            if (barcodeObj_) write(*barcodeObj_, box->isChecked());
            input_.updateDoneButtonState();
            input_.updateDigitsState();
            updateDigitsControls();
            doneButton_->setEnabled(input_.doneEnabled());
        });
    };
    option(fillWithZeroButton_, [](NCWBarcode& b, bool on) { b.setZeroFill(on); });
    option(checkDigitsButton_, [](NCWBarcode& b, bool on) { b.setCheckDigit(on); });
    option(removeParenthesesButton_, [](NCWBarcode& b, bool on) { b.setRemoveParentheses(on); });
    option(add01Button_, [](NCWBarcode& b, bool on) {
        if (auto* bar = b.DataBar()) bar->setAuto01(on);
    });
    option(specificIndustrialProtocolButton_, [](NCWBarcode& b, bool on) {
        if (auto* dm = b.DataMatrix()) dm->setFnc1(on);
    });
}

// The picker is a child widget and is destroyed after this destructor body has run. Without a
// delegate it cannot call back into a sheet that is partly gone.
EditBarcodeDataViewController::~EditBarcodeDataViewController() {
    if (picker_) picker_->delegate = nullptr;
}

// Starts a new barcode. With no selected barcode, Done will hand the result to the delegate. The
// document is kept as a plain pointer, so it has to outlive the sheet's use of it.
void EditBarcodeDataViewController::setInitialInfo(NGXDocument& document, CoreBcdProtocol selectedProtocol) {
    document_ = &document;
    barcodeObj_ = document.createBarcodeObject();
    selectedBarcodeObj_.reset();
    // Set before updateBarcodeInfo, which derives the visible controls and the defaults from the
    // protocol.
    if (barcodeObj_) barcodeObj_->setBcdProtocol(selectedProtocol.rawValue());
    input_.setBarcode(barcodeObj_);
    updateBarcodeInfo();
}

// Starts editing a barcode of the label. Its settings are copied into a fresh object, so the label
// stays as it is until Done.
void EditBarcodeDataViewController::setSelectedBarcode(NGXDocument& document,
                                                       const std::shared_ptr<NCWBarcode>& selectedBarcode) {
    document_ = &document;
    barcodeObj_ = document.createBarcodeObject();
    selectedBarcodeObj_ = selectedBarcode;
    if (barcodeObj_ && selectedBarcodeObj_) copyForEditing(*selectedBarcodeObj_, *barcodeObj_);
    // Whether a database feeds the barcode is read once, here, and stays fixed while the sheet is
    // open.
    input_.setBarcode(barcodeObj_, selectedBarcodeObj_,
                      selectedBarcodeObj_ && NGXDocument::isDatabaseConnected(*selectedBarcodeObj_));
    updateBarcodeInfo();
}

// Fills the whole sheet from the working barcode. Visibility comes first, then defaults for a
// barcode without data, then the values of the controls, and last the text with everything that
// depends on it.
void EditBarcodeDataViewController::updateBarcodeInfo() {
    if (!barcodeObj_) return;
    const CoreBcdProtocol p(barcodeObj_->bcdProtocol());
    titleField_->setText(p.localizedDisplayName());
    setWindowTitle(titleField_->text());
    controlCodeButton_->setVisible(p.has(EditBarcodeItem::controlCode));
    modelPopUpButton_->setVisible(p.has(EditBarcodeItem::model));
    eccLevelStackView_->setVisible(p.has(EditBarcodeItem::eccLevel));
    digitsFieldStackView_->setVisible(p.has(EditBarcodeItem::digits));
    digitsPopUpStackView_->setVisible(p.has(EditBarcodeItem::digitsList));
    // The label's parent is the row that holds both kinds of digit control. Hiding it removes the
    // caption as well when the symbology has neither.
    digitsLabel_->parentWidget()->setVisible(p.has(EditBarcodeItem::digits) || p.has(EditBarcodeItem::digitsList));
    digitsLabel_->setText(localizedBarcodeText(p == CoreBcdProtocol::IMB ? "Number of ZIP Code characters"
                                                                         : "Number of Digits"));
    setPlaceHolder(*barcodeObj_);
    removeCharacterStackView_->setVisible(p.has(EditBarcodeItem::removeCharacter));
    fillWithZeroButton_->setVisible(p.has(EditBarcodeItem::fullWithZero));
    checkDigitsButton_->setVisible(p.has(EditBarcodeItem::checkDigits));
    startStopCodesStackView_->setVisible(p.has(EditBarcodeItem::startStopCodes));
    removeParenthesesButton_->setVisible(p.has(EditBarcodeItem::removeParentheses));
    add01Button_->setVisible(p.has(EditBarcodeItem::add01));
    specificIndustrialProtocolButton_->setVisible(p.has(EditBarcodeItem::specificIndustrialProtocol));
    // Empty data marks a barcode that still needs the protocol's defaults. This has to precede the
    // lines below, which read the settings into the controls.
    if (barcodeObj_->data().empty()) input_.initBarcodeInfo();
    fillWithZeroButton_->setChecked(input_.enableZeroFill());
    checkDigitsButton_->setChecked(barcodeObj_->checkDigit());
    // A symbology that always carries its check digit offers no choice.
    checkDigitsButton_->setEnabled(!p.defaultCheckDigits());
    // The position of the code is the id its button got in the constructor.
    startStopCodesSegmentedControl_->button(barcodeObj_->codaBarStartStop().position())->setChecked(true);
    // The barcode supplies its own start and stop characters here, so the letters are taken out of
    // its data before loadData puts that data into the field.
    if (p.has(EditBarcodeItem::startStopCodes) && input_.isEnableAutoStartStopCode())
        barcodeObj_->setData(pregReplace(QString::fromStdString(barcodeObj_->data()), QStringLiteral("[A-D]"), QString())
                                 .toStdString());
    removeParenthesesButton_->setChecked(barcodeObj_->removeParentheses());
    if (auto* bar = barcodeObj_->DataBar()) add01Button_->setChecked(bar->auto01());
    if (auto* dm = barcodeObj_->DataMatrix()) specificIndustrialProtocolButton_->setChecked(dm->fnc1());
    modelPopUpButton_->clear();
    modelPopUpButton_->addItems(p.modelNamesList());
    // The model's number is used as the index in the list, and modelPopUpButtonChanged reads it
    // back the same way. Without a model the index is -1 and nothing is selected.
    modelPopUpButton_->setCurrentIndex(static_cast<int>(input_.barcodeModel().value_or(-1)));
    if (auto* qr = barcodeObj_->QRCode()) {
        eccLevelSegmentedControl_->button(static_cast<int>(qr->eccLevel().rawValue()))->setChecked(true);
        updateQrCodeEccLevelHigh(qr->model());
    }
    characterLabel_->setText(CoreBcdProtocol::localizedCharacterType(*barcodeObj_));
    updateControlCodeButtonEnable();
    {
        const QSignalBlocker quiet(digitsPopUpButton_);
        digitsPopUpButton_->clear();
        if (p.has(EditBarcodeItem::digitsList))
            for (int64_t entry : p.defaultDigitsList()) digitsPopUpButton_->addItem(QString::number(entry));
    }
    if (p.has(EditBarcodeItem::removeCharacter)) {
        enableRemoveCharacter(input_.barcodeEnableSeparate());
        const NCWSeparateCharacterSet kinds = input_.barcodeSeparateCharKinds();
        // The group is not exclusive, so checking one button clears no other; marks from a
        // previous barcode have to be removed by hand.
        for (QAbstractButton* segment : removeCharacterSegmentedControl_->buttons()) segment->setChecked(false);
        bool manual = false;
        for (NCWSeparateCharacters kind : kinds) {
            if (kind == NCWSeparateCharacters::Manual) manual = true;
            // The user-defined kind has no segment and gives an empty result; it is noted in
            // manual for its own check box.
            if (auto segment = removeCharacterSegment(kind))
                removeCharacterSegmentedControl_->button(*segment)->setChecked(true);
        }
        enableRemoveCharacterUserDefined(manual);
        // Keeps the text set below from running userDefinedFieldDidChanged, which would write it
        // straight back to the barcode.
        const QSignalBlocker quiet(removeCharacterUserDefinedField_);
        removeCharacterUserDefinedField_->setText(
            ControlCode::visualizeBarcodeControlCode(input_.barcodeSeparateManualChar(), p.is1DBarcode()));
        // The first fallback for an entry that turns out too long.
        preRemoveCharacterUserDefined_ = removeCharacterUserDefinedField_->text();
    }
    numberingViewController_->updateNumberingCount(AppPreferences::PrintSettings::numberingCount());
    numberingViewController_->setDisclosure(barcodeObj_->hasNumberingArea());
    // The order counts: updateDigitsState measures the text that loadData has just stored, and
    // updateDigitsControls shows the length that comes out.
    input_.loadData();
    input_.updateDigitsState();
    updateDigitsControls();
    // With one possible count there is nothing to set: the field still shows the number, while
    // stepper and Auto box go. updateDigitsControls leaves the enabled state alone in this case,
    // so the field stays off.
    if (input_.isFixedDigitsBarcode()) {
        digitsField_->setEnabled(false);
        digitsStepper_->hide();
        digitsFieldAutoButton_->hide();
    }
    showInput();
}

// Brings both kinds of digit control in line with the working barcode. It changes no setting, so
// handlers call it after theirs.
void EditBarcodeDataViewController::updateDigitsControls() {
    updateDigitsListControls();
    if (!barcodeObj_ || !CoreBcdProtocol(barcodeObj_->bcdProtocol()).has(EditBarcodeItem::digits)) return;
    const bool on = input_.barcodeAutoLength();
    // With automatic length the count comes from the data, so there is nothing to type or step and
    // no gap to fill with zeros.
    if (!input_.isFixedDigitsBarcode()) {
        digitsFieldAutoButton_->setChecked(on);
        digitsField_->setEnabled(!on);
        digitsStepper_->setEnabled(!on);
        fillWithZeroButton_->setEnabled(!on);
    }
    // The range depends on the model as well as the protocol, so it is read anew each time. The
    // limits are set before the value, which is then placed in the current range and not in a
    // former one.
    const auto [lo, hi] = CoreBcdProtocol(barcodeObj_->bcdProtocol()).numberOfDigitsRange(input_.barcodeModel());
    digitsStepper_->setMaximum(static_cast<double>(hi));
    digitsStepper_->setMinimum(static_cast<double>(lo));
    digitsStepper_->setValue(static_cast<double>(input_.barcodeLength()));
    digitsField_->setText(QString::number(input_.barcodeLength()));
    // Remembered so that changedNumberOfDigitsField can put it back when the entry is not a
    // number.
    preNumberOfDigits_ = input_.barcodeLength();
}

// The digit list counterpart. The box shows the entries in the protocol's own numbers, while
// lengths are compared in digits.
void EditBarcodeDataViewController::updateDigitsListControls() {
    if (!barcodeObj_) return;
    const CoreBcdProtocol p(barcodeObj_->bcdProtocol());
    if (!p.has(EditBarcodeItem::digitsList)) return;
    enableAutoNumberOfDigitsList(input_.barcodeAutoLength());
    std::vector<int64_t> list;
    // Converted so that the entries can be compared with barcodeLength, which is in digits.
    for (int64_t entry : p.defaultDigitsList()) list.push_back(p.convertToNumberOfDigitsIfNeeded(entry));
    const int64_t entry = CommonOperateWrapper::ceilDigits(list, input_.barcodeLength());
    const QSignalBlocker quiet(digitsPopUpButton_);
    // Converted back to find the entry by its shown text. A number that is not in the list gives
    // index -1 and leaves the box without a selection.
    digitsPopUpButton_->setCurrentIndex(digitsPopUpButton_->findText(QString::number(p.convertToZipCodeIfNeeded(entry))));
}

// Passes the numbering state on to the panel: usable with a selection or with markers present, and
// on while the text has markers.
void EditBarcodeDataViewController::updateEnableNumbering() {
    input_.updateEnableNumbering();
    if (!numberingViewController_) return;
    numberingViewController_->enableEnableButton(input_.numberingEnabled());
    numberingViewController_->changeEnableButtonState(input_.numberingOn());
}

// The numbering switch was used. input_ adds or removes the markers and may refuse. showInput at
// the end sets the switch from the text itself, so a refused change also turns the switch back.
void EditBarcodeDataViewController::numberingPropertyViewController(NumberingPropertyViewController&,
                                                                   bool enableNumbering) {
    if (!barcodeObj_) return;
    input_.numbering(enableNumbering);
    input_.updateDigitsState();
    updateDigitsControls();
    showInput();
}

// doneEnabled is a stored result, so it has to be worked out again before the button reads it.
void EditBarcodeDataViewController::updateDoneButton() {
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

// As for the typed count, automatic length disables the choice and the zero fill.
void EditBarcodeDataViewController::enableAutoNumberOfDigitsList(bool on) {
    digitsPopUpAutoButton_->setChecked(on);
    digitsPopUpButton_->setEnabled(!on);
    fillWithZeroButton_->setEnabled(!on);
}

// The entry is read from its shown text and converted to digits. A text that is not a number, as
// with no entry selected, counts as 0.
void EditBarcodeDataViewController::changedNumberOfDigitsList() {
    if (barcodeObj_) {
        bool ok = false;
        const qlonglong v = digitsPopUpButton_->currentText().toLongLong(&ok);
        input_.setBarcodeLength(CoreBcdProtocol(barcodeObj_->bcdProtocol()).convertToNumberOfDigitsIfNeeded(ok ? v : 0));
    }
    updateDoneButton();
}

// Switching on takes the length from the data at once. Switching off keeps the length reached so
// far, which is then the starting point for a choice from the list.
void EditBarcodeDataViewController::changedAutoDigitsListButton() {
    input_.setBarcodeAutoLength(digitsPopUpAutoButton_->isChecked());
    input_.updateDigitsState();
    updateDigitsControls();
    updateDoneButton();
}

// Maps a separator to the id of its button. The user-defined kind falls to the default because it
// has a check box instead of a segment.
std::optional<int> EditBarcodeDataViewController::removeCharacterSegment(NCWSeparateCharacters kind) {
    switch (kind.value()) {
    case NCWSeparateCharacters::Comma: return 0;
    case NCWSeparateCharacters::Period: return 1;
    case NCWSeparateCharacters::Space: return 2;
    case NCWSeparateCharacters::Hyphen: return 3;
    case NCWSeparateCharacters::CarriageReturn: return 4;
    default: return std::nullopt;
    }
}

// Switches the whole group. The entry field needs two conditions, the group being on and its own
// box being checked, so it cannot simply follow the argument.
void EditBarcodeDataViewController::enableRemoveCharacter(bool on) {
    removeCharacterButton_->setChecked(on);
    for (QAbstractButton* segment : removeCharacterSegmentedControl_->buttons()) segment->setEnabled(on);
    removeCharacterUserDefinedButton_->setEnabled(on);
    removeCharacterUserDefinedField_->setEnabled(on && removeCharacterUserDefinedButton_->isChecked());
    for (QLabel* label : removeCharacterLabels_) label->setEnabled(on);
}

void EditBarcodeDataViewController::enableRemoveCharacterUserDefined(bool on) {
    removeCharacterUserDefinedButton_->setChecked(on);
    removeCharacterUserDefinedField_->setEnabled(on);
}

// Builds the set afresh from the buttons, so none of the callers has to track what changed.
// bySegment is the reverse of removeCharacterSegment and must keep the same order.
void EditBarcodeDataViewController::updateRemoveCharacters() {
    NCWSeparateCharacterSet kinds;
    const NCWSeparateCharacters bySegment[] = {NCWSeparateCharacters::Comma, NCWSeparateCharacters::Period,
                                               NCWSeparateCharacters::Space, NCWSeparateCharacters::Hyphen,
                                               NCWSeparateCharacters::CarriageReturn};
    for (QAbstractButton* segment : removeCharacterSegmentedControl_->buttons()) {
        const int index = removeCharacterSegmentedControl_->id(segment);
        // The bounds hold the id within the five entries of bySegment.
        if (segment->isChecked() && index >= 0 && index < 5) kinds.push_back(bySegment[index]);
    }
    if (removeCharacterUserDefinedButton_->isChecked()) kinds.push_back(NCWSeparateCharacters::Manual);
    input_.setBarcodeSeparateCharKinds(kinds);
}

// The on/off flag and the chosen kinds are stored separately. Switching off leaves the marks on
// the buttons, and the choice is there again when it is switched back on.
void EditBarcodeDataViewController::removeCharacterButtonChanged() {
    const bool on = removeCharacterButton_->isChecked();
    input_.setBarcodeEnableSeparate(on);
    enableRemoveCharacter(on);
    updateRemoveCharacters();
    updateDoneButton();
}

void EditBarcodeDataViewController::removeCharacterSegmentedControlChanged() {
    updateRemoveCharacters();
    updateDoneButton();
}

void EditBarcodeDataViewController::removeCharacterUserDefinedButtonChanged() {
    enableRemoveCharacterUserDefined(removeCharacterUserDefinedButton_->isChecked());
    updateRemoveCharacters();
    updateDoneButton();
}

// Checks the user-defined separator as it is typed: it is made visible, measured, and either
// stored or replaced by the last accepted entry.
void EditBarcodeDataViewController::userDefinedFieldDidChanged() {
    if (!barcodeObj_) return;
    const bool linear = input_.is1DBarcode();
    // The setText calls below would otherwise send textChanged and enter this handler again.
    const QSignalBlocker quiet(removeCharacterUserDefinedField_);
    const QString shown = ControlCode::visualizeControlCodeWithoutLF(removeCharacterUserDefinedField_->text(), linear);
    // Written back when it differs and not otherwise, because setText moves the caret to the end
    // of the field.
    if (shown != removeCharacterUserDefinedField_->text()) removeCharacterUserDefinedField_->setText(shown);
    if (barcodeCharacterCount(shown) <= numberOfDigitsRemoveCharacterDefined) {
        preRemoveCharacterUserDefined_ = shown;
        // The field keeps the visible form while the barcode gets the real control codes.
        input_.setBarcodeSeparateManualChar(
            ControlCode::restoreControlCodeForCore(input_.replaceToEncodableCharacterIfNeeded(shown), linear));
        updateDoneButton();
    } else {
        // Too long an entry is undone as a whole; the barcode still has the previous one.
        removeCharacterUserDefinedField_->setText(preRemoveCharacterUserDefined_);
    }
}

// Takes a typed count. Text that is not a number is replaced by the last shown count and leaves
// the barcode alone.
void EditBarcodeDataViewController::changedNumberOfDigitsField() {
    bool ok = false;
    const qlonglong v = digitsField_->text().toLongLong(&ok);
    if (!ok) {
        digitsField_->setText(QString::number(preNumberOfDigits_));
        return;
    }
    // Brought into the allowed range, and the field is then rewritten with the result: with a
    // range ending at 80, an entry of 200 would show as 80.
    input_.normalizeBarcodeLength(v);
    input_.updateDigitsState();
    updateDigitsControls();
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

// The stepper already has the limits of the same range from updateDigitsControls, so its value is
// taken without normalizing.
void EditBarcodeDataViewController::pushedNumberOfDigitsStepper() {
    input_.setBarcodeLength(static_cast<int64_t>(digitsStepper_->value()));
    input_.updateDigitsState();
    updateDigitsControls();
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

// Switched on, the length follows the text immediately; with an empty text, or switched off, the
// last length stays. updateDigitsControls then frees or locks the field, the stepper and the zero
// fill.
void EditBarcodeDataViewController::changedAutoDigitsButton() {
    input_.setBarcodeAutoLength(digitsFieldAutoButton_->isChecked());
    input_.updateDigitsState();
    updateDigitsControls();
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

// A position without a code, such as the -1 of a group with no button checked, falls back to
// Manual.
void EditBarcodeDataViewController::changedStartStopCode() {
    const auto code = NCWStartStopCode::atPosition(startStopCodesSegmentedControl_->checkedId());
    input_.changeStartStopCode(code ? *code : NCWStartStopCode(NCWStartStopCode::Manual));
    // The permitted characters are described anew for the changed code, and showInput then writes
    // the text, from which letters may have been removed.
    characterLabel_->setText(barcodeObj_ ? CoreBcdProtocol::localizedCharacterType(*barcodeObj_) : QString());
    showInput();
}

QDialog* EditBarcodeDataViewController::open(QWidget* window, EditBarcodeDataViewController* sheet) {
    return openBarcodeSheet(window, sheet);
}

// The name is the key by which the property panel asks the registry for this sheet, so the two
// have to stay equal.
void EditBarcodeDataViewController::registerLayout() {
    LayoutRegistry::registerScene<EditBarcodeDataViewController>(QStringLiteral("EditBarcodeData"));
}

// Connects the text fields while the sheet is on screen. The old connections are dropped first, so
// appearing twice does not make one keystroke run the handlers twice.
void EditBarcodeDataViewController::viewWillAppear() {
    viewDidDisappear();
    connections_.push_back(connect(inputField_, &QPlainTextEdit::textChanged, this,
                                   &EditBarcodeDataViewController::textFieldDidChanged));
    // A moved caret and a changed selection arrive as separate signals. Both lead to the same
    // handler, which reads the complete range each time.
    connections_.push_back(connect(inputField_, &QPlainTextEdit::cursorPositionChanged, this,
                                   &EditBarcodeDataViewController::textFieldDidChangeSelection));
    connections_.push_back(connect(inputField_, &QPlainTextEdit::selectionChanged, this,
                                   &EditBarcodeDataViewController::textFieldDidChangeSelection));
    connections_.push_back(connect(removeCharacterUserDefinedField_, &QLineEdit::textChanged, this,
                                   &EditBarcodeDataViewController::userDefinedFieldDidChanged));
}

void EditBarcodeDataViewController::viewDidDisappear() {
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
}

// Sees the data field's events before the editor does. Deletions are announced and passed on,
// Return is handled here completely, and focus changes decide whether a selection counts for
// numbering.
bool EditBarcodeDataViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputField_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // This must come before the editor deletes: the text change that follows is then
            // recognized as a deletion and let through.
            if (isDeleteKey(key)) input_.deleteCommand();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (input_.returnInsertsLineFeed()) {
                    // The insertion sends textChanged like typing does, so the line feed goes
                    // through the input rules too.
                    inputField_->insertPlainText(QStringLiteral("\n"));
                } else {
                    // A one-line data ends as a text field's does: Return
                    // takes the dialog's default button.
                    inputField_->clearFocus();
                    // Giving up the focus has already ended editing through this same filter by
                    // the time the button is clicked. With Done off, Return changes nothing else.
                    if (doneButton_->isEnabled()) doneButton_->click();
                }
                // The key is used up in both cases, so the editor does not add a line of its own.
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            input_.setEditing(true);
        } else if (event->type() == QEvent::FocusOut) {
            input_.endEditing();
            // endEditing has changed the numbering state inside input_; this brings it to the
            // panel.
            updateEnableNumbering();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The field already shows the edit when this runs. input_ judges it, and showInput writes the
// accepted text back, which undoes a refused edit in the field. Changes made by showInput itself
// are skipped through writing_.
void EditBarcodeDataViewController::textFieldDidChanged() {
    if (writing_ || !barcodeObj_) return;
    const QTextCursor c = inputField_->textCursor();
    // QTextCursor counts in UTF-16 units, as Range does, so the position needs no conversion.
    input_.textChanged(inputField_->toPlainText(), {c.position(), 0});
    updateDigitsControls();
    showInput();
    doneButton_->setEnabled(input_.doneEnabled());
}

// Start and end are in order whichever way the selection was made: dragging from 5 back to 2 gives
// {2, 3}.
void EditBarcodeDataViewController::textFieldDidChangeSelection() {
    if (writing_) return;
    const QTextCursor c = inputField_->textCursor();
    input_.setCursor({c.selectionStart(), c.selectionEnd() - c.selectionStart()});
    updateEnableNumbering();
}

// Copies text and caret from input_ into the field. Handlers call it after input_ has settled, so
// what the field shows is the accepted state.
void EditBarcodeDataViewController::showInput() {
    writing_ = true;
    // setPlainText clears the undo history and resets the caret, so it is kept for texts that
    // really differ.
    if (inputField_->toPlainText() != input_.text()) inputField_->setPlainText(input_.text());
    QTextCursor c = inputField_->textCursor();
    const auto [loc, len] = input_.cursor();
    // The first call places the anchor, the second drags the caret on from it. The range {2, 3}
    // gives an anchor at 2 and the caret at 5.
    c.setPosition(static_cast<int>(loc));
    c.setPosition(static_cast<int>(loc + len), QTextCursor::KeepAnchor);
    inputField_->setTextCursor(c);
    doneButton_->setEnabled(input_.doneEnabled());
    // Cleared after the last write to the field; the signals of those writes have been delivered
    // by then and were ignored.
    writing_ = false;
    updateEnableNumbering();
}

// The picker is made on first use and kept for the next. Which buttons it offers is set at every
// opening, since protocol or model may have changed in between.
void EditBarcodeDataViewController::showControlCodePicker() {
    if (!picker_) picker_ = new DatabaseJoinFieldsEditControllCodeViewController(this);
    picker_->delegate = this;
    const CoreBcdProtocol p(barcodeObj_ ? barcodeObj_->bcdProtocol() : -1);
    picker_->setEnableFNCButtons(barcodeObj_ && p.enableControlCodeFNC());
    // Among the DataBar models the expanded ones limit the picker to FNC1; for other symbologies
    // this setting is not touched.
    if (auto* bar = barcodeObj_ ? barcodeObj_->DataBar() : nullptr)
        picker_->setEnableOnlyFNC1(bar->model() == NCWDatabarModel::Expanded ||
                                   bar->model() == NCWDatabarModel::ExpandedStacked);
    picker_->showBelow(controlCodeButton_);
}

// Of the names delivered, the visible form is the one inserted, as the field works with that form.
// insertControlCode has already updated the length, so the controls just have to show it.
void EditBarcodeDataViewController::databaseJoinFieldsEditControllCodeViewController(
    DatabaseJoinFieldsEditControllCodeViewController*, const QString&, const QString&, const QString& visibleStr) {
    input_.insertControlCode(visibleStr);
    updateDigitsControls();
    showInput();
}

// Stores the final text and length in the working barcode, then commits. Without a working barcode
// the sheet closes as if cancelled.
void EditBarcodeDataViewController::didSelectDone() {
    if (!barcodeObj_) return closeSheet(0);
    const CoreBcdProtocol p(barcodeObj_->bcdProtocol());
    std::optional<int64_t> listEntry;
    if (p.has(EditBarcodeItem::digitsList)) {
        bool ok = false;
        const qlonglong v = digitsPopUpButton_->currentText().toLongLong(&ok);
        // An entry that is not a number stays empty, and storeData then uses the protocol's
        // default.
        if (ok) listEntry = v;
    }
    input_.storeData(listEntry);
    // Storing may have changed the text, for instance to upper case for CODE39, so the field is
    // brought in line before the commit.
    showInput();
    if (selectedBarcodeObj_) {
        if (document_) {
            document_->edit([this](NGXDocument&) {
                // Compared before copying, because afterwards the two barcodes would be equal. The
                // result tells the document whether the edit changed anything.
                const bool changed = !isEqualProperties(*barcodeObj_, *selectedBarcodeObj_);
                copyBarcodeProperties(*barcodeObj_, *selectedBarcodeObj_);
                return changed;
            });
        }
    } else if (delegate) {
        // A new barcode belongs to no label yet. The delegate gets the working object itself,
        // shared and not copied.
        delegate->editBarcodeDataViewController(this, barcodeObj_);
    }
    closeSheet(1);
}

// Nothing has to be undone: the changes were made on the working copy, and the label's barcode has
// not been written to.
void EditBarcodeDataViewController::didSelectCancel() { closeSheet(0); }

// MaxiCode models 2 and 3 expect the postal code, country code and service class ahead of the
// data, separated by commas, so the hint spells out that order.
void EditBarcodeDataViewController::setPlaceHolder(NCWBarcode& barcode) {
    QString placeholder = localizedBarcodeText("Enter data");
    if (auto* maxi = barcode.MaxiCode();
        maxi && (maxi->model() == NCWMaxiCodeModel::model2 || maxi->model() == NCWMaxiCodeModel::model3))
        placeholder = localizedBarcodeText("post code") + QLatin1Char(',') + localizedBarcodeText("country code") +
                      QLatin1Char(',') + localizedBarcodeText("service class") + QLatin1Char(',') +
                      localizedBarcodeText("data");
    inputField_->setPlaceholderText(placeholder);
}

// Applies the chosen model and refreshes what depends on it: hint, control code button, character
// description and Done state. The text stays even if it does not suit the new model; Done is then
// off.
void EditBarcodeDataViewController::modelPopUpButtonChanged() {
    if (!barcodeObj_) return;
    input_.setBarcodeModel(modelPopUpButton_->currentIndex());
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::RSS) {
        // For DataBar the allowed length depends on the model. An empty field takes the protocol's
        // default, otherwise the length is derived from the text.
        if (input_.text().isEmpty()) input_.setBarcodeLength(CoreBcdProtocol(CoreBcdProtocol::RSS).defaultDigits());
        else input_.normalizeBarcodeLength();
        input_.updateDigitsState();
    }
    if (auto* qr = barcodeObj_->QRCode()) updateQrCodeEccLevelHigh(qr->model());
    setPlaceHolder(*barcodeObj_);
    updateControlCodeButtonEnable();
    characterLabel_->setText(CoreBcdProtocol::localizedCharacterType(*barcodeObj_));
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

// Of the GS1 DataBar models only the expanded ones carry control codes;
// every other symbology keeps the button as it is.
void EditBarcodeDataViewController::updateControlCodeButtonEnable() {
    if (auto* bar = barcodeObj_ ? barcodeObj_->DataBar() : nullptr)
        controlCodeButton_->setEnabled(bar->model() == NCWDatabarModel::Expanded ||
                                       bar->model() == NCWDatabarModel::ExpandedStacked);
}

// The id of the checked button is the raw value of the level. The handler also runs from
// updateQrCodeEccLevelHigh, where no click took place.
void EditBarcodeDataViewController::eccLevelSegmentedControlChanged() {
    auto* qr = barcodeObj_ ? barcodeObj_->QRCode() : nullptr;
    if (qr)
        if (auto level = NCWQRCodeECCLevel::init(eccLevelSegmentedControl_->checkedId()))
            qr->setEccLevel(*level);
    // A higher level holds less: data that fitted may no longer fit.
    updateDoneButton();
}

// Micro QR Code has no level H, so that button is switched off for it and a chosen H drops to Q.
void EditBarcodeDataViewController::updateQrCodeEccLevelHigh(NCWQRCodeModel model) {
    const bool isMicro = model == NCWQRCodeModel::MicroQRCode;
    const int high = NCWQRCodeECCLevel(NCWQRCodeECCLevel::H).rawValue();
    eccLevelSegmentedControl_->button(high)->setEnabled(!isMicro);
    if (isMicro && eccLevelSegmentedControl_->checkedId() == high) {
        eccLevelSegmentedControl_->button(NCWQRCodeECCLevel(NCWQRCodeECCLevel::Q).rawValue())->setChecked(true);
        // setChecked does not send idClicked, so the handler is called directly; without it the
        // barcode would keep level H.
        eccLevelSegmentedControlChanged();
    }
}

// In a dialog the result passes to done, with 1 for accepted and 0 for rejected; a sheet without
// one is hidden instead. The picker is closed first, so it does not stay open without its sheet.
void EditBarcodeDataViewController::closeSheet(int result) {
    if (picker_) picker_->close();
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget())) dialog->done(result);
    else hide();
}
