#pragma once
// The barcode data sheet: the data field with its input rules, the character
// hint, the control-code pop-up and Done/Cancel. It works on a working copy
// from the document; Done hands it to the delegate (insert) or copies it into
// the label's barcode in one document edit (edit). The option rows of the
// symbologies come with the property panel framework.
#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/EditBarcodeDataInput.h"
#include "Database/DatabaseJoinFieldsEditControllCodeViewController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class NCWBarcode;
class NGXDocument;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QComboBox;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class EditBarcodeDataViewController;

enum class InsertTargetMode { Label = 0, TableCell = 1 };

class EditBarcodeDataViewControllerDelegate {
public:
    virtual ~EditBarcodeDataViewControllerDelegate() = default;
    virtual void editBarcodeDataViewController(EditBarcodeDataViewController* sheet,
                                               const std::shared_ptr<NCWBarcode>& didSelect) = 0;
    // Kept for callers written against it; the sheet never calls it.
    virtual void editBarcodeDataViewController(EditBarcodeDataViewController*, const std::shared_ptr<NCWBarcode>&,
                                               bool /*hasChange*/) {}
};

class EditBarcodeDataViewController : public QWidget, DatabaseJoinFieldsEditControllCodeViewControllerDelegate {
    Q_OBJECT

public:
    explicit EditBarcodeDataViewController(QWidget* parent = nullptr);
    ~EditBarcodeDataViewController() override;

    // Not owned.
    EditBarcodeDataViewControllerDelegate* delegate = nullptr;
    InsertTargetMode insertTargetMode = InsertTargetMode::Label;

    void setInitialInfo(NGXDocument& document, CoreBcdProtocol selectedProtocol);
    void setSelectedBarcode(NGXDocument& document, const std::shared_ptr<NCWBarcode>& selectedBarcode);

    const std::shared_ptr<NCWBarcode>& barcodeObj() const { return barcodeObj_; }
    EditBarcodeDataInput& input() { return input_; }
    DatabaseJoinFieldsEditControllCodeViewController* controlCodePicker() const { return picker_; }

    // A window-modal sheet over `window`, opened at the sheet's size hint.
    static QDialog* open(QWidget* window, EditBarcodeDataViewController* sheet);

    void didSelectDone();
    void didSelectCancel();
    void modelPopUpButtonChanged();
    void changedNumberOfDigitsField();
    void pushedNumberOfDigitsStepper();
    void changedAutoDigitsButton();
    void changedStartStopCode();
    // The digit row from the working copy; Auto disables what it decides.
    void updateDigitsControls();
    void eccLevelSegmentedControlChanged();
    // Micro QR has no level H: its segment goes, and H becomes Q.
    void updateQrCodeEccLevelHigh(NCWQRCodeModel model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void databaseJoinFieldsEditControllCodeViewController(DatabaseJoinFieldsEditControllCodeViewController* picker,
                                                          const QString& didSelect, const QString& databaseStr,
                                                          const QString& visibleStr) override;
    void updateBarcodeInfo();
    void textFieldDidChanged();
    void textFieldDidChangeSelection();
    void showControlCodePicker();
    // Mirrors the rules' text and caret into the field without re-entering.
    void showInput();
    void closeSheet(int result);

    NGXDocument* document_ = nullptr;
    std::shared_ptr<NCWBarcode> barcodeObj_;
    std::shared_ptr<NCWBarcode> selectedBarcodeObj_;
    EditBarcodeDataInput input_;
    QLabel* titleField_;
    QComboBox* modelPopUpButton_;
    QWidget* eccLevelStackView_;
    QButtonGroup* eccLevelSegmentedControl_;
    QWidget* digitsFieldStackView_;
    QLineEdit* digitsField_;
    QSpinBox* digitsStepper_;
    QCheckBox* digitsFieldAutoButton_;
    QCheckBox* fillWithZeroButton_;
    QCheckBox* checkDigitsButton_;
    QWidget* startStopCodesStackView_;
    QButtonGroup* startStopCodesSegmentedControl_;
    QCheckBox* removeParenthesesButton_;
    QCheckBox* add01Button_;
    QCheckBox* specificIndustrialProtocolButton_;
    QLabel* characterLabel_;
    QPlainTextEdit* inputField_;
    QPushButton* controlCodeButton_;
    QPushButton* doneButton_;
    QPushButton* cancelButton_;
    QPointer<DatabaseJoinFieldsEditControllCodeViewController> picker_;
    bool writing_ = false;
    int64_t preNumberOfDigits_ = 0;
    std::vector<QMetaObject::Connection> connections_;
};
