#include "Barcode/EditBarcodeDataViewController.h"

#include "Barcode/EditBarcodeProperties.h"
#include "Barcode/String+Regex.h"
#include "Document/NGXDocument.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool isDeleteKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    for (QKeySequence::StandardKey k : {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteEndOfWord,
                                        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
                                        QKeySequence::DeleteCompleteLine})
        if (e->matches(k)) return true;
    return false;
}

}  // namespace

EditBarcodeDataViewController::EditBarcodeDataViewController(QWidget* parent) : QWidget(parent) {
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
        eccLevelSegmentedControl_->addButton(segment, eccLevelSegmentedControl_->buttons().size());
        eccRow->addWidget(segment);
    }
    eccRow->addStretch(1);
    digitsFieldStackView_ = new QWidget(this);
    digitsFieldStackView_->setObjectName(QStringLiteral("digitsFieldStackView"));
    auto* digitsRow = new QHBoxLayout(digitsFieldStackView_);
    digitsRow->setContentsMargins(0, 0, 0, 0);
    auto* digitsLabel = new QLabel(localizedBarcodeText("Number of Digits"), digitsFieldStackView_);
    digitsLabel->setObjectName(QStringLiteral("digitsLabel"));
    digitsField_ = new QLineEdit(digitsFieldStackView_);
    digitsField_->setObjectName(QStringLiteral("digitsField"));
    digitsStepper_ = new QSpinBox(digitsFieldStackView_);
    digitsStepper_->setObjectName(QStringLiteral("digitsStepper"));
    digitsStepper_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    digitsStepper_->setFixedWidth(digitsStepper_->sizeHint().height());
    digitsFieldAutoButton_ = new QCheckBox(localizedBarcodeText("Auto"), digitsFieldStackView_);
    digitsFieldAutoButton_->setObjectName(QStringLiteral("digitsFieldAutoButton"));
    digitsRow->addWidget(digitsLabel);
    digitsRow->addWidget(digitsField_);
    digitsRow->addWidget(digitsStepper_);
    digitsRow->addWidget(digitsFieldAutoButton_);
    digitsRow->addStretch(1);
    const auto checkBox = [this](const char* key, const char* name) {
        auto* box = new QCheckBox(localizedBarcodeText(key), this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    fillWithZeroButton_ = checkBox("Full with 0 to complete the digit count", "fillWithZeroButton");
    checkDigitsButton_ = checkBox("Check Digit", "checkDigitsButton");
    removeParenthesesButton_ = checkBox("Remove Parentheses", "removeParenthesesButton");
    add01Button_ = checkBox("Add 01 to Beginning of Data", "add01Button");
    specificIndustrialProtocolButton_ = checkBox("Specific Industrial Protocol(FNC1)", "specificIndustrialProtocolButton");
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
        segment->setText(code[1] ? localizedBarcodeText(code) : QString::fromLatin1(code));
        segment->setCheckable(true);
        startStopCodesSegmentedControl_->addButton(segment, startStopCodesSegmentedControl_->buttons().size());
        startStopRow->addWidget(segment);
    }
    startStopRow->addStretch(1);
    auto* dataLabel = new QLabel(localizedBarcodeText("Data"), this);
    dataLabel->setObjectName(QStringLiteral("dataLabel"));
    inputField_ = new QPlainTextEdit(this);
    inputField_->setObjectName(QStringLiteral("inputField"));
    inputField_->setTabChangesFocus(true);
    inputField_->installEventFilter(this);
    characterLabel_ = new QLabel(this);
    characterLabel_->setObjectName(QStringLiteral("characterLabel"));
    controlCodeButton_ = new QPushButton(localizedBarcodeText("Control Codes..."), this);
    controlCodeButton_->setObjectName(QStringLiteral("controlCodeButton"));
    doneButton_ = new QPushButton(localizedBarcodeText("OK"), this);
    doneButton_->setObjectName(QStringLiteral("doneButton"));
    doneButton_->setEnabled(false);
    cancelButton_ = new QPushButton(localizedBarcodeText("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleField_);
    layout->addWidget(modelPopUpButton_);
    layout->addWidget(eccLevelStackView_);
    layout->addWidget(digitsFieldStackView_);
    layout->addWidget(fillWithZeroButton_);
    layout->addWidget(checkDigitsButton_);
    layout->addWidget(startStopCodesStackView_);
    layout->addWidget(removeParenthesesButton_);
    layout->addWidget(add01Button_);
    layout->addWidget(specificIndustrialProtocolButton_);
    layout->addWidget(dataLabel);
    layout->addWidget(inputField_);
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(characterLabel_, 1);
    hintRow->addWidget(controlCodeButton_);
    layout->addLayout(hintRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(doneButton_);
    layout->addLayout(buttons);

    connect(doneButton_, &QPushButton::clicked, this, &EditBarcodeDataViewController::didSelectDone);
    connect(cancelButton_, &QPushButton::clicked, this, &EditBarcodeDataViewController::didSelectCancel);
    connect(controlCodeButton_, &QPushButton::clicked, this, &EditBarcodeDataViewController::showControlCodePicker);
    connect(modelPopUpButton_, &QComboBox::activated, this, &EditBarcodeDataViewController::modelPopUpButtonChanged);
    connect(eccLevelSegmentedControl_, &QButtonGroup::idClicked, this,
            &EditBarcodeDataViewController::eccLevelSegmentedControlChanged);
    connect(digitsField_, &QLineEdit::editingFinished, this, &EditBarcodeDataViewController::changedNumberOfDigitsField);
    connect(digitsStepper_, &QSpinBox::valueChanged, this, &EditBarcodeDataViewController::pushedNumberOfDigitsStepper);
    connect(digitsFieldAutoButton_, &QCheckBox::clicked, this, &EditBarcodeDataViewController::changedAutoDigitsButton);
    connect(startStopCodesSegmentedControl_, &QButtonGroup::idClicked, this,
            &EditBarcodeDataViewController::changedStartStopCode);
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

EditBarcodeDataViewController::~EditBarcodeDataViewController() {
    if (picker_) picker_->delegate = nullptr;
}

void EditBarcodeDataViewController::setInitialInfo(NGXDocument& document, CoreBcdProtocol selectedProtocol) {
    document_ = &document;
    barcodeObj_ = document.createBarcodeObject();
    selectedBarcodeObj_.reset();
    if (barcodeObj_) barcodeObj_->setBcdProtocol(selectedProtocol.rawValue());
    input_.setBarcode(barcodeObj_);
    updateBarcodeInfo();
}

void EditBarcodeDataViewController::setSelectedBarcode(NGXDocument& document,
                                                       const std::shared_ptr<NCWBarcode>& selectedBarcode) {
    document_ = &document;
    barcodeObj_ = document.createBarcodeObject();
    selectedBarcodeObj_ = selectedBarcode;
    if (barcodeObj_ && selectedBarcodeObj_) copyForEditing(*selectedBarcodeObj_, *barcodeObj_);
    input_.setBarcode(barcodeObj_, selectedBarcodeObj_,
                      selectedBarcodeObj_ && NGXDocument::isDatabaseConnected(*selectedBarcodeObj_));
    updateBarcodeInfo();
}

void EditBarcodeDataViewController::updateBarcodeInfo() {
    if (!barcodeObj_) return;
    const CoreBcdProtocol p(barcodeObj_->bcdProtocol());
    titleField_->setText(p.localizedDisplayName());
    controlCodeButton_->setVisible(p.has(EditBarcodeItem::controlCode));
    modelPopUpButton_->setVisible(p.has(EditBarcodeItem::model));
    eccLevelStackView_->setVisible(p.has(EditBarcodeItem::eccLevel));
    digitsFieldStackView_->setVisible(p.has(EditBarcodeItem::digits));
    fillWithZeroButton_->setVisible(p.has(EditBarcodeItem::fullWithZero));
    checkDigitsButton_->setVisible(p.has(EditBarcodeItem::checkDigits));
    startStopCodesStackView_->setVisible(p.has(EditBarcodeItem::startStopCodes));
    removeParenthesesButton_->setVisible(p.has(EditBarcodeItem::removeParentheses));
    add01Button_->setVisible(p.has(EditBarcodeItem::add01));
    specificIndustrialProtocolButton_->setVisible(p.has(EditBarcodeItem::specificIndustrialProtocol));
    if (barcodeObj_->data().empty()) input_.initBarcodeInfo();
    fillWithZeroButton_->setChecked(input_.enableZeroFill());
    checkDigitsButton_->setChecked(barcodeObj_->checkDigit());
    // A symbology that always carries its check digit offers no choice.
    checkDigitsButton_->setEnabled(!p.defaultCheckDigits());
    startStopCodesSegmentedControl_->button(barcodeObj_->codaBarStartStop().position())->setChecked(true);
    if (p.has(EditBarcodeItem::startStopCodes) && input_.isEnableAutoStartStopCode())
        barcodeObj_->setData(pregReplace(QString::fromStdString(barcodeObj_->data()), QStringLiteral("[A-D]"), QString())
                                 .toStdString());
    removeParenthesesButton_->setChecked(barcodeObj_->removeParentheses());
    if (auto* bar = barcodeObj_->DataBar()) add01Button_->setChecked(bar->auto01());
    if (auto* dm = barcodeObj_->DataMatrix()) specificIndustrialProtocolButton_->setChecked(dm->fnc1());
    modelPopUpButton_->clear();
    modelPopUpButton_->addItems(p.modelNamesList());
    modelPopUpButton_->setCurrentIndex(static_cast<int>(input_.barcodeModel().value_or(-1)));
    if (auto* qr = barcodeObj_->QRCode()) {
        eccLevelSegmentedControl_->button(static_cast<int>(qr->eccLevel().rawValue()))->setChecked(true);
        updateQrCodeEccLevelHigh(qr->model());
    }
    characterLabel_->setText(CoreBcdProtocol::localizedCharacterType(*barcodeObj_));
    if (auto* bar = barcodeObj_->DataBar())
        controlCodeButton_->setEnabled(bar->model() == NCWDatabarModel::Expanded ||
                                       bar->model() == NCWDatabarModel::ExpandedStacked);
    input_.loadData();
    input_.updateDigitsState();
    updateDigitsControls();
    if (input_.isFixedDigitsBarcode()) {
        digitsField_->setEnabled(false);
        digitsStepper_->hide();
        digitsFieldAutoButton_->hide();
    }
    showInput();
}

void EditBarcodeDataViewController::updateDigitsControls() {
    if (!barcodeObj_ || !CoreBcdProtocol(barcodeObj_->bcdProtocol()).has(EditBarcodeItem::digits)) return;
    const bool on = input_.barcodeAutoLength();
    if (!input_.isFixedDigitsBarcode()) {
        digitsFieldAutoButton_->setChecked(on);
        digitsField_->setEnabled(!on);
        digitsStepper_->setEnabled(!on);
        fillWithZeroButton_->setEnabled(!on);
    }
    const auto [lo, hi] = CoreBcdProtocol(barcodeObj_->bcdProtocol()).numberOfDigitsRange(input_.barcodeModel());
    const QSignalBlocker quiet(digitsStepper_);
    digitsStepper_->setMaximum(static_cast<int>(hi));
    digitsStepper_->setMinimum(static_cast<int>(lo));
    digitsStepper_->setValue(static_cast<int>(input_.barcodeLength()));
    digitsField_->setText(QString::number(input_.barcodeLength()));
    preNumberOfDigits_ = input_.barcodeLength();
}

void EditBarcodeDataViewController::changedNumberOfDigitsField() {
    bool ok = false;
    const qlonglong v = digitsField_->text().toLongLong(&ok);
    if (!ok) {
        digitsField_->setText(QString::number(preNumberOfDigits_));
        return;
    }
    input_.normalizeBarcodeLength(v);
    input_.updateDigitsState();
    updateDigitsControls();
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

void EditBarcodeDataViewController::pushedNumberOfDigitsStepper() {
    input_.setBarcodeLength(digitsStepper_->value());
    input_.updateDigitsState();
    updateDigitsControls();
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

void EditBarcodeDataViewController::changedAutoDigitsButton() {
    input_.setBarcodeAutoLength(digitsFieldAutoButton_->isChecked());
    input_.updateDigitsState();
    updateDigitsControls();
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

void EditBarcodeDataViewController::changedStartStopCode() {
    const auto code = NCWStartStopCode::atPosition(startStopCodesSegmentedControl_->checkedId());
    input_.changeStartStopCode(code ? *code : NCWStartStopCode(NCWStartStopCode::Manual));
    characterLabel_->setText(barcodeObj_ ? CoreBcdProtocol::localizedCharacterType(*barcodeObj_) : QString());
    showInput();
}

QDialog* EditBarcodeDataViewController::open(QWidget* window, EditBarcodeDataViewController* sheet) {
    auto* dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);
    dialog->resize(sheet->sizeHint());
    dialog->open();
    return dialog;
}

void EditBarcodeDataViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    connections_.push_back(connect(inputField_, &QPlainTextEdit::textChanged, this,
                                   &EditBarcodeDataViewController::textFieldDidChanged));
    connections_.push_back(connect(inputField_, &QPlainTextEdit::cursorPositionChanged, this,
                                   &EditBarcodeDataViewController::textFieldDidChangeSelection));
    connections_.push_back(connect(inputField_, &QPlainTextEdit::selectionChanged, this,
                                   &EditBarcodeDataViewController::textFieldDidChangeSelection));
}

void EditBarcodeDataViewController::hideEvent(QHideEvent* event) {
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    QWidget::hideEvent(event);
}

bool EditBarcodeDataViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inputField_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isDeleteKey(key)) input_.deleteCommand();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (input_.returnInsertsLineFeed()) {
                    inputField_->insertPlainText(QStringLiteral("\n"));
                } else {
                    inputField_->clearFocus();
                }
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            input_.setEditing(true);
        } else if (event->type() == QEvent::FocusOut) {
            input_.endEditing();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditBarcodeDataViewController::textFieldDidChanged() {
    if (writing_ || !barcodeObj_) return;
    const QTextCursor c = inputField_->textCursor();
    input_.textChanged(inputField_->toPlainText(), {c.position(), 0});
    updateDigitsControls();
    showInput();
    doneButton_->setEnabled(input_.doneEnabled());
}

void EditBarcodeDataViewController::textFieldDidChangeSelection() {
    if (writing_) return;
    const QTextCursor c = inputField_->textCursor();
    input_.setCursor({c.selectionStart(), c.selectionEnd() - c.selectionStart()});
}

void EditBarcodeDataViewController::showInput() {
    writing_ = true;
    if (inputField_->toPlainText() != input_.text()) inputField_->setPlainText(input_.text());
    QTextCursor c = inputField_->textCursor();
    const auto [loc, len] = input_.cursor();
    c.setPosition(static_cast<int>(loc));
    c.setPosition(static_cast<int>(loc + len), QTextCursor::KeepAnchor);
    inputField_->setTextCursor(c);
    doneButton_->setEnabled(input_.doneEnabled());
    writing_ = false;
}

void EditBarcodeDataViewController::showControlCodePicker() {
    if (!picker_) picker_ = new DatabaseJoinFieldsEditControllCodeViewController(this);
    picker_->delegate = this;
    const CoreBcdProtocol p(barcodeObj_ ? barcodeObj_->bcdProtocol() : -1);
    picker_->setEnableFNCButtons(barcodeObj_ && p.enableControlCodeFNC());
    if (auto* bar = barcodeObj_ ? barcodeObj_->DataBar() : nullptr)
        picker_->setEnableOnlyFNC1(bar->model() == NCWDatabarModel::Expanded ||
                                   bar->model() == NCWDatabarModel::ExpandedStacked);
    picker_->showBelow(controlCodeButton_);
}

void EditBarcodeDataViewController::databaseJoinFieldsEditControllCodeViewController(
    DatabaseJoinFieldsEditControllCodeViewController*, const QString&, const QString&, const QString& visibleStr) {
    input_.insertControlCode(visibleStr);
    updateDigitsControls();
    showInput();
}

void EditBarcodeDataViewController::didSelectDone() {
    if (!barcodeObj_) return closeSheet(0);
    const CoreBcdProtocol p(barcodeObj_->bcdProtocol());
    // Without the digit list row the list entry is the one the data calls for.
    std::optional<int64_t> listEntry;
    if (p.has(EditBarcodeItem::digitsList)) listEntry = p.convertToZipCodeIfNeeded(input_.barcodeLength());
    input_.storeData(listEntry);
    showInput();
    if (selectedBarcodeObj_) {
        if (document_) {
            document_->edit([this](NGXDocument&) {
                const bool changed = !isEqualProperties(*barcodeObj_, *selectedBarcodeObj_);
                copyBarcodeProperties(*barcodeObj_, *selectedBarcodeObj_);
                return changed;
            });
        }
    } else if (delegate) {
        delegate->editBarcodeDataViewController(this, barcodeObj_);
    }
    closeSheet(1);
}

void EditBarcodeDataViewController::didSelectCancel() { closeSheet(0); }

void EditBarcodeDataViewController::modelPopUpButtonChanged() {
    if (!barcodeObj_) return;
    input_.setBarcodeModel(modelPopUpButton_->currentIndex());
    if (barcodeObj_->bcdProtocol() == CoreBcdProtocol::RSS) {
        if (input_.text().isEmpty()) input_.setBarcodeLength(CoreBcdProtocol(CoreBcdProtocol::RSS).defaultDigits());
        else input_.normalizeBarcodeLength();
        input_.updateDigitsState();
    }
    if (auto* qr = barcodeObj_->QRCode()) updateQrCodeEccLevelHigh(qr->model());
    characterLabel_->setText(CoreBcdProtocol::localizedCharacterType(*barcodeObj_));
    input_.updateDoneButtonState();
    doneButton_->setEnabled(input_.doneEnabled());
}

void EditBarcodeDataViewController::eccLevelSegmentedControlChanged() {
    auto* qr = barcodeObj_ ? barcodeObj_->QRCode() : nullptr;
    if (!qr) return;
    if (auto level = NCWQRCodeECCLevel::init(eccLevelSegmentedControl_->checkedId())) qr->setEccLevel(*level);
}

void EditBarcodeDataViewController::updateQrCodeEccLevelHigh(NCWQRCodeModel model) {
    const bool isMicro = model == NCWQRCodeModel::MicroQRCode;
    const int high = NCWQRCodeECCLevel(NCWQRCodeECCLevel::H).rawValue();
    eccLevelSegmentedControl_->button(high)->setEnabled(!isMicro);
    if (isMicro && eccLevelSegmentedControl_->checkedId() == high) {
        eccLevelSegmentedControl_->button(NCWQRCodeECCLevel(NCWQRCodeECCLevel::Q).rawValue())->setChecked(true);
        eccLevelSegmentedControlChanged();
    }
}

void EditBarcodeDataViewController::closeSheet(int result) {
    if (picker_) picker_->close();
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget())) dialog->done(result);
    else hide();
}
