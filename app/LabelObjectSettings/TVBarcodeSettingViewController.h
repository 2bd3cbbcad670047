#pragma once
// The Bar Code tab: the selected barcode's protocol and data, and one row per
// property its protocol offers (width, ratio, equal bar lengths, horizontal
// symbols, PDF417 level, columns and rows, cell size, QR version, characters,
// bearer bars, margins, macro). Every change is one undoable document edit of
// the first target; Edit opens the data sheet on it.
#include "Barcode/CoreBcdProtocol+SideBarProperty.h"
#include "LabelObjectSettings/TVBarcodeSettingTables.h"
#include "LabelObjectSettings/TVSettingViewController.h"
#include "NotificationCenter.h"

#include <array>
#include <functional>
#include <optional>

class NCWBarcode;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;
class TVStepper;

class TVBarcodeSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVBarcodeSettingViewController(QWidget* parent = nullptr);
    ~TVBarcodeSettingViewController() override;

    // The layout "BarcodeProperty": the panel of the sidebar's Bar Code tab.
    static void registerLayout();

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

    // The first target when it is a barcode.
    std::shared_ptr<NCWBarcode> barcodeObj() const;
    // One document edit of the first target, when it is a barcode.
    void barcodeObjectEdit(const std::function<bool(NCWBarcode&)>& process);

    void enableAutoColsViews(bool on);
    void enableAutoRowsViews(bool on);
    void enableAutoQrVersionViews(bool on);
    void enableAddMargin(bool on);

    void updatePDF417EccLevelItems(std::optional<NCWPDF417ECCLevel> level = std::nullopt);
    void updateCols(int64_t count, NCWBarcode& barcode);
    void updateRows(int64_t count, NCWBarcode& barcode);
    void changeBarcodeWidthSliderTickMarks();

    void updateBarcodeWidth(NCWBarcodeWidth width);
    void updateBarcodeCellSize(TVBarcodeSetting::BarcodeCellSize size);
    void updateBarcodeShowCharacters(bool on);
    void updateBarcodeCharactersAlign(NCWBarcodeCharacterAlign align);
    void updateBarcodeAddMargin(bool on);
    void updateQrVersion(int64_t version);
    void updateNumberOfHorizontalSymbols(int64_t count);
    void showBarcodeCollapseAlert();
    void showBarcodeEditSheet(const std::shared_ptr<NCWBarcode>& barcodeObject);

    // The row flags, applied on every assignment.
    void setHideFlag(EditBarcodeSidebarProperty property, bool hide);
    bool hideFlag(EditBarcodeSidebarProperty property) const { return flags_[property.position()]; }

protected:
    void viewDidLoad() override;

private:
    void setLanguage();
    void setLanguage(CoreBcdProtocol protocol);
    void updateBarcodeSidebarProperty(NCWBarcode& barcode);
    void updateBarcodePropertyItems(NCWBarcode& barcode);
    void hideSeparatorLine(TVBarcodeSetting::SeparatorUpperLines line, bool hidden);
    void printerChanged();

    void eccLevelAutoButtonChanged();
    void eccLevelSliderChanged();
    void widthSliderChanged();
    void ratioSegmentedControlChanged();
    void equalizeBarcodeLengthButtonChanged();
    void numberOfHorizontalSymbolFieldChanged();
    void numberOfHorizontalSymbolStepperChanged(double value);
    void colsFieldChanged();
    void colsStepperChanged(double value);
    void colsAutoButtonChanged();
    void rowsFieldChanged();
    void rowsStepperChanged(double value);
    void rowsAutoButtonChanged();
    void colsOrRowsChanged(bool cols, int64_t count);
    void autoColsOrRowsChanged(bool cols);
    void cellSizePopUpButtonChanged();
    void qrCodeVersionFieldChanged();
    void qrCodeVersionStepperChanged(double value);
    void qrCodeVersionAutoButtonChanged();
    void showCharactersButtonChanged();
    void showCharactersSegmentedControlChanged();
    void addBearerBarsButtonChanged();
    void addMarginButtonChanged();
    void macroPopUpButtonChanged();
    void editButtonPushed();
    // A whole decimal integer (optional sign), else none and the field
    // shows `remembered` again.
    static std::optional<int64_t> parseField(QLineEdit* field, const QString& remembered);
    static void setStepper(TVStepper* stepper, int64_t value);

public:
    // Controls, by the names the layout gives them.
    QVBoxLayout* baseStackView = nullptr;
    QLabel *protocolField = nullptr, *protocolNameField = nullptr, *dataField = nullptr;
    QLabel* eccLevelNameField = nullptr;
    QWidget* eccLevelAutoStackView = nullptr;
    QCheckBox* eccLevelAutoButton = nullptr;
    QLabel* eccLevelLabel = nullptr;
    QSlider* eccLevelSlider = nullptr;
    QWidget* widthStackView = nullptr;
    QLabel *widthNameField = nullptr, *widthLabel = nullptr;
    QSlider* widthSlider = nullptr;
    QLabel* ratioNameField = nullptr;
    QButtonGroup* ratioSegmentedControl = nullptr;
    QWidget* ratioSegments = nullptr;
    QCheckBox* equalizeBarButton = nullptr;
    QLabel* horizontalSymbolNameField = nullptr;
    QWidget* horizontalSymbolStackView = nullptr;
    QLineEdit* horizontalSymbolField = nullptr;
    TVStepper* horizontalSymbolStepper = nullptr;
    QLabel* colsNameField = nullptr;
    QLineEdit* colsValueField = nullptr;
    TVStepper* colsStepper = nullptr;
    QCheckBox* colsAutoButton = nullptr;
    QWidget* colsStackView = nullptr;
    QLabel* rowsNameField = nullptr;
    QLineEdit* rowsValueField = nullptr;
    TVStepper* rowsStepper = nullptr;
    QCheckBox* rowsAutoButton = nullptr;
    QWidget* rowsStackView = nullptr;
    QLabel* cellSizeNameField = nullptr;
    QComboBox* cellSizePopUpButton = nullptr;
    QLabel* qrVersionNameField = nullptr;
    QWidget* qrVersionStackView = nullptr;
    QLineEdit* qrVersionField = nullptr;
    TVStepper* qrVersionStepper = nullptr;
    QCheckBox* qrVersionAuto = nullptr;
    QCheckBox* showCharacterButton = nullptr;
    QButtonGroup* showCharacterSegmentedControl = nullptr;
    QWidget* showCharacterSegments = nullptr;
    QCheckBox* addBearerBarButton = nullptr;
    QCheckBox* addMarginsButton = nullptr;
    QLabel* macroNameField = nullptr;
    QComboBox* macroPopUpButton = nullptr;
    QLabel* dataLabel = nullptr;
    QPushButton* editButton = nullptr;

private:
    std::array<bool, 12> flags_{};
    QString preNumOfHorizontalSymbols_ = QStringLiteral("0");
    QString preColsValue_ = QStringLiteral("0");
    QString preRowsValue_ = QStringLiteral("0");
    QString preQrCodeVersion_ = QStringLiteral("0");
    ScopedObserver printerObserver_;
};
