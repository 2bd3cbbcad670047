#include "Barcode/EditBarcodeDataViewController.h"

#include "Barcode/EditBarcodeProperties.h"
#include "Document/NGXDocument.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"

#include <QButtonGroup>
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
    if (barcodeObj_->data().empty()) input_.initBarcodeInfo();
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
