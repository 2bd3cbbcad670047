#pragma once
// The barcode data sheet: the data field with its input rules, the character
// hint, the control-code pop-up and Done/Cancel. It works on a working copy
// from the document; Done hands it to the delegate (insert) or copies it into
// the label's barcode in one document edit (edit).
#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/EditBarcodeDataEditing.h"
#include "Barcode/EditBarcodeDataInput.h"
#include "Database/DatabaseJoinFieldsEditControllCodeViewController.h"
#include "LabelObjectSettings/ViewController.h"
#include "LabelObjectTool/NumberingPropertyViewController.h"
#include "MainWindow/TagNumber.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class NCWBarcode;
class NGXDocument;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class TVStepper;
class QComboBox;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class EditBarcodeDataViewController;

class EditBarcodeDataViewControllerDelegate {
public:
    virtual ~EditBarcodeDataViewControllerDelegate() = default;
    virtual void editBarcodeDataViewController(EditBarcodeDataViewController* sheet,
                                               const std::shared_ptr<NCWBarcode>& didSelect) = 0;
    // Kept for callers written against it; the sheet never calls it.
    virtual void editBarcodeDataViewController(EditBarcodeDataViewController*, const std::shared_ptr<NCWBarcode>&,
                                               bool /*hasChange*/) {}
};

class EditBarcodeDataViewController : public ViewController,
                                      public EditBarcodeDataEditing,
                                      DatabaseJoinFieldsEditControllCodeViewControllerDelegate,
                                      NumberingPropertyViewControllerDelegate {
    Q_OBJECT

public:
    explicit EditBarcodeDataViewController(QWidget* parent = nullptr);
    ~EditBarcodeDataViewController() override;

    // Not owned.
    EditBarcodeDataViewControllerDelegate* delegate = nullptr;
    InsertTargetMode insertTargetMode = InsertTargetMode::Label;

    void setInitialInfo(NGXDocument& document, CoreBcdProtocol selectedProtocol);
    void setSelectedBarcode(NGXDocument& document, const std::shared_ptr<NCWBarcode>& selectedBarcode) override;
    // The layout "EditBarcodeData": the sheet the insert command and the
    // barcode panel's Edit button open.
    static void registerLayout();

    const std::shared_ptr<NCWBarcode>& barcodeObj() const { return barcodeObj_; }
    EditBarcodeDataInput& input() { return input_; }
    DatabaseJoinFieldsEditControllCodeViewController* controlCodePicker() const { return picker_; }
    // The numbering section: marks the selected data as a numbering area.
    NumberingPropertyViewController* numberingViewController() const { return numberingViewController_; }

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
    void changedNumberOfDigitsList();
    void changedAutoDigitsListButton();
    void removeCharacterButtonChanged();
    void removeCharacterSegmentedControlChanged();
    void removeCharacterUserDefinedButtonChanged();
    void userDefinedFieldDidChanged();
    void enableAutoNumberOfDigitsList(bool on);
    void enableRemoveCharacter(bool on);
    void enableRemoveCharacterUserDefined(bool on);
    // The separator set from the segments and the user-defined box, whole.
    void updateRemoveCharacters();
    // The segment of each separator kind; Manual has none.
    static std::optional<int> removeCharacterSegment(NCWSeparateCharacters kind);
    static constexpr int64_t numberOfDigitsRemoveCharacterDefined = 30;
    // Micro QR has no level H: its segment goes, and H becomes Q.
    void updateQrCodeEccLevelHigh(NCWQRCodeModel model);
    void updateControlCodeButtonEnable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    void databaseJoinFieldsEditControllCodeViewController(DatabaseJoinFieldsEditControllCodeViewController* picker,
                                                          const QString& didSelect, const QString& databaseStr,
                                                          const QString& visibleStr) override;
    void updateBarcodeInfo();
    // The data field's hint: what a MaxiCode of the structured modes wants, else "Enter data".
    void setPlaceHolder(NCWBarcode& barcode);
    // The digit-list row: the entry the count calls for, shown as the list shows it.
    void updateDigitsListControls();
    void updateDoneButton();
    // The numbering switch as the data and its selection allow.
    void updateEnableNumbering();
    void numberingPropertyViewController(NumberingPropertyViewController& controller, bool enableNumbering) override;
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
    QLabel* digitsLabel_;
    QWidget* digitsFieldStackView_;
    QLineEdit* digitsField_;
    TVStepper* digitsStepper_;
    QCheckBox* digitsFieldAutoButton_;
    QWidget* digitsPopUpStackView_;
    QComboBox* digitsPopUpButton_;
    QCheckBox* digitsPopUpAutoButton_;
    QCheckBox* fillWithZeroButton_;
    QCheckBox* checkDigitsButton_;
    QWidget* startStopCodesStackView_;
    QButtonGroup* startStopCodesSegmentedControl_;
    QCheckBox* removeParenthesesButton_;
    QCheckBox* add01Button_;
    QCheckBox* specificIndustrialProtocolButton_;
    QWidget* removeCharacterStackView_;
    QCheckBox* removeCharacterButton_;
    QButtonGroup* removeCharacterSegmentedControl_;
    std::vector<QLabel*> removeCharacterLabels_;
    QCheckBox* removeCharacterUserDefinedButton_;
    QLineEdit* removeCharacterUserDefinedField_;
    QString preRemoveCharacterUserDefined_;
    QLabel* characterLabel_;
    QPlainTextEdit* inputField_;
    QPushButton* controlCodeButton_;
    QPushButton* doneButton_;
    QPushButton* cancelButton_;
    QPointer<DatabaseJoinFieldsEditControllCodeViewController> picker_;
    QPointer<NumberingPropertyViewController> numberingViewController_;
    bool writing_ = false;
    int64_t preNumberOfDigits_ = 0;
    std::vector<QMetaObject::Connection> connections_;
};
