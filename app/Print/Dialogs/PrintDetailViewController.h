#pragma once
// The advanced print settings of the print settings sheet: the qualities the
// printer series offers, the halftone method with its picture, and trimming
// the tape after the data for continuous media. Start of printing and the
// image correction are kept hidden; every closing writes the controls into the
// sheet's record and sets the document's print resolution from the quality.
#include "NCWPrinterType.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

class NGXDocument;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QSlider;
class QVBoxLayout;
class TVPrintSettingsViewController;

class PrintDetailViewController : public QDialog {
    Q_OBJECT
public:
    explicit PrintDetailViewController(QWidget* parent = nullptr);

    // The sheet that opened the panel, and the document it prints.
    QPointer<TVPrintSettingsViewController> printsettingVC;
    NGXDocument* representedObject() const { return representedObject_.data(); }
    void setRepresentedObject(NGXDocument* document) { representedObject_ = document; }

    void viewDidLoad();
    void changeHalfTone();
    void changeFilter(QSlider* slider);

    // Brightness moves every channel by brightness / 100, contrast scales
    // them about the middle grey by 1 + contrast / 100; alpha is kept.
    static QImage applyFilter(const QImage& image, int contrast, int brightness);

    int brightness = 0;
    int contrast = 0;
    NCWPrinterType printerType = NCWPrinterType::NX;

    QLabel* printQualityLabel;
    QButtonGroup* printQualityMatrix;
    QWidget* printQualityRows;
    QLabel* startPrintingLabel;
    QButtonGroup* startPrintingMatrix;
    QWidget* startPrintingRows;
    QFrame* startPrintingUnderLine;
    QLabel* halfToneLabel;
    QButtonGroup* halfToneMatrix;
    QSlider* brightnessSlider;
    QSlider* contrastSlider;
    QLabel* halfToneIcon;
    QLabel* imageCorrectionLabel;
    QLabel* imageCorrectionIcon;
    QFrame* imageCorrectionUnderLine;
    QWidget* imageCorrectionStackView;
    QWidget* trimTapeAfterDataStackView;
    QCheckBox* trimTapeAfterDataButton;
    QString halfToneImageName() const { return halfToneImageName_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setupViews();
    void setupQualityView();
    void setupImageCorrectionView();
    void setupTrimTapeAfterDataView();
    void setPrintDetailSettings();
    void changeHalfToneIcon(int row);
    void setLanguage();

    QPointer<NGXDocument> representedObject_;
    QVBoxLayout* qualityLayout_;
    QString halfToneImageName_;
};
