#pragma once
// The printer and media panel of a label window: the printer pop-up with the
// printer's picture, the media menu, the length, margin and orientation rows,
// the label appearance row and the media check. It shows the bound
// document's printer and medium and writes the user's choices back as
// undoable edits.
#include "Document/NGXDocument.h"
#include "Document/NGXDocumentDelegate.h"
#include "LabelColor/LabelAppearance.h"
#include "NCWMedia.h"
#include "NotificationCenter.h"
#include "Printer/PrintRecords.h"
#include "Printer/PrinterManagerError.h"
#include "Printer/SearchPrinterMenu.h"

#include <map>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>


class ColorSelectButton;
class TVStepper;
class URLOpening;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QRadioButton;

class PrintViewController : public QWidget, public NGXDocumentDelegate, public SearchPrinterMenuDelegate {
    Q_OBJECT
public:
    static const QString enableCheckMediaNotification;
    static const QString disableCheckMediaNotification;

    explicit PrintViewController(QWidget* parent = nullptr);
    ~PrintViewController() override;

    void setRepresentedObject(NGXDocument* document);
    NGXDocument* document() const { return document_; }

    void searchPrinterMenuDidSelectIpAddressMenu(SearchPrinterMenu* menu) override;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument& document, const ObjectList& selected) override;

    // The panel's controls, for the window and for tests.
    QPushButton* printerListPopUpButton() const { return printerListPopUpButton_; }
    QLabel* printerIcon() const { return printerIcon_; }
    QLabel* mediaWidthIcon() const { return mediaWidthIcon_; }
    QLabel* mediaLengthIcon() const { return mediaLengthIcon_; }
    QComboBox* mediaSizePopUpButton() const { return mediaSizePopUpButton_; }
    QComboBox* colorPopUpButton() const { return colorPopUpButton_; }
    ColorSelectButton* colorButton() const { return colorButton_; }
    QWidget* labelAppearanceStackView() const { return labelAppearanceStackView_; }
    QWidget* labelColorStackView() const { return labelColorStackView_; }
    QWidget* horizontalLineUnderLabelColor() const { return horizontalLineUnderLabelColor_; }
    QWidget* marginStackView() const { return marginStackView_; }
    QWidget* mediaLengthStackView() const { return mediaLengthStackView_; }
    QLineEdit* mediaLengthTextField() const { return mediaLengthTextField_; }
    QCheckBox* setExactLengthButton() const { return setExactLengthButton_; }
    QPushButton* checkButton() const { return checkButton_; }
    TVStepper* marginStepper() const { return marginStepper_; }
    TVStepper* mediaLengthStepper() const { return mediaLengthStepper_; }
    QLineEdit* marginTextField() const { return marginTextField_; }
    QPushButton* buyLabelButton() const { return buyLabelButton_; }
    // Where the buy-labels page opens (the desktop's browser); tests put their own in.
    static std::function<std::unique_ptr<URLOpening>()> buyLabelURLOpening;
    const std::shared_ptr<SearchPrinterMenu>& searchPrinterMenu() const { return searchPrinterMenu_; }

    void updatePrintSettings(NGXDocument& document);
    void printerChanged();
    // Asks the selected printer for its loaded medium and colours.
    void pushCheckMediaInfo();
    // Takes a length typed in the display unit.
    void mediaLengthUpdate(double value);
    // Takes a margin in the display unit (the XU printers keep theirs).
    void marginUpdate(double value);
    void setMediaSize();
    // The orientation buttons and the media direction pictures.
    void orientationUIUpdate();
    void applyToDocument(const PrinterStatus& status);
    // Observers of the two media-check notifications: the check button and
    // the media pop-up follow them.
    void enableCheckMedia();
    void disableCheckMedia();
    // Leaving a roll that prints red and black for one that does not takes
    // the label's colours back to black on white.
    static bool isNeededResetLabelColor(const NCWMedia& newMedia, const NCWMedia& oldMedia);
    // The exact-length box: on while the paper's length is the user's own.
    void exactLengthUIUpdate();

    // The controls' actions.
    void pushLandscapeButton();
    void pushPortraitButton();
    void pushMarginStepper(double value);
    void pushMediaLengthStepper(double value);
    void pushMediaSizePopUpButton();

private:
    void updatePrinterIcon();
    void createMediaSizeListMenu(NGXDocument& document);
    void selectMediaSizeMenuItem(NGXDocument& document);
    void changeMediaLengthState();
    void changeMarginMenu(NGXDocument& document);
    void changeLabelColorMenu(NGXDocument& document);
    // The label colour rows: the appearance pop-up of the tape printers and
    // the paper colour swatch of the XU printers.
    void createLabelAppearanceMenu(NGXDocument& document);
    void selectLabelAppearanceItem(NGXDocument& document);
    void updateLabelAppearanceMenu(NGXDocument& document);
    void labelAppearanceDidSelect(int index);
    void updateDocument(const LabelAppearance::Colors& labelColor);
    void colorButtonUIUpdate();
    void apply(const QColor& selectedColor);
    void mediaLengthUIUpdate();
    void marginUIUpdate();
    void changeBuyLabelButton(NGXDocument& document);
    void pushBuyLabelButton();
    void pushSetExactLengthButton();
    void pushOrientation(NCWPaperOrientation orientation);
    void setLanguage();
    void catchMediaCheckProcessError(const PrinterManagerError& error);
    std::optional<NCWMedia> selectedMedia() const;

    QPointer<NGXDocument> document_;
    std::map<QString, NCWMedia> mediaSizeDict_;
    std::shared_ptr<SearchPrinterMenu> searchPrinterMenu_;
    std::vector<ScopedObserver> observers_;
    LabelAppearanceMenuManager labelAppearanceMenuManager_;
    // The appearances the colour menu was last made of.
    std::optional<std::vector<LabelAppearance>> labelAppearanceMenuOf_;

    QLabel* printerField_;
    QLabel* mediaField_;
    QLabel* marginField_;
    QLabel* labelAppearanceField_;
    QLabel* directionField_;
    QLabel* mediaLengthXField_;
    QPushButton* printerListPopUpButton_;
    QLabel* printerIcon_;
    QComboBox* mediaSizePopUpButton_;
    QLabel* mediaWidthIcon_;
    QLabel* mediaLengthIcon_;
    QWidget* labelAppearanceStackView_;
    QComboBox* colorPopUpButton_;
    QWidget* labelColorStackView_;
    QLabel* labelColorField_;
    ColorSelectButton* colorButton_;
    QWidget* horizontalLineUnderLabelColor_;
    QRadioButton* landscapeButton_;
    QRadioButton* portraitButton_;
    QWidget* marginStackView_;
    QLineEdit* marginTextField_;
    QWidget* mediaLengthStackView_;
    QLineEdit* mediaLengthTextField_;
    QCheckBox* setExactLengthButton_;
    QPushButton* checkButton_;
    TVStepper* marginStepper_;
    TVStepper* mediaLengthStepper_;
    QPushButton* buyLabelButton_;
    bool updating_ = false;
};
