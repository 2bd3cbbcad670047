/*
 * Builds the controls once in the constructor, fills them from the sheet's record in viewDidLoad,
 * and reads them back when the panel is hidden. printsettingVC and the represented object have to
 * be set before viewDidLoad, since the setup steps read both. Button ids carry the choices between
 * the two directions: a quality id is an index into the list for printerType, a halftone id is the
 * number of the enum value. Halftone clicks and slider moves meanwhile change only the sample
 * pictures and the panel's own fields.
 */
#include "Print/Dialogs/PrintDetailViewController.h"

#include "Document/NGXDocument.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"
#include "Print/PrintDetailSettings.h"
#include "Printer/SDKConnector.h"
#include "Resources/NuvexResources.h"

#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWSheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString getString(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

QFrame* underLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QSlider* slider(const QString& identifier, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    // changeFilter tells the two sliders apart by this name, so it has to match the strings
    // compared there.
    s->setObjectName(identifier);
    s->setRange(-100, 100);
    s->setValue(0);
    return s;
}

}  // namespace

PrintDetailViewController::PrintDetailViewController(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ShowDetail"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);

    printQualityLabel = new QLabel(this);
    layout->addWidget(printQualityLabel);
    printQualityRows = new QWidget(this);
    // Kept as a member because the quality buttons are added later, once the printer type is
    // known.
    qualityLayout_ = new QVBoxLayout(printQualityRows);
    qualityLayout_->setContentsMargins(12, 0, 0, 0);
    printQualityMatrix = new QButtonGroup(this);
    layout->addWidget(printQualityRows);
    layout->addWidget(underLine(this));

    startPrintingLabel = new QLabel(this);
    layout->addWidget(startPrintingLabel);
    startPrintingRows = new QWidget(this);
    auto* start = new QVBoxLayout(startPrintingRows);
    startPrintingMatrix = new QButtonGroup(this);
    for (int row = 0; row < 2; ++row) {
        auto* b = new QRadioButton(startPrintingRows);
        startPrintingMatrix->addButton(b, row);
        start->addWidget(b);
    }
    // These rows are hidden later, yet their checked id is still read at closing, so one has to be
    // checked from the start.
    startPrintingMatrix->button(0)->setChecked(true);
    layout->addWidget(startPrintingRows);
    startPrintingUnderLine = underLine(this);
    layout->addWidget(startPrintingUnderLine);

    halfToneLabel = new QLabel(this);
    layout->addWidget(halfToneLabel);
    auto* halfTone = new QHBoxLayout;
    auto* halfToneRows = new QVBoxLayout;
    halfToneMatrix = new QButtonGroup(this);
    for (int row = 0; row < 3; ++row) {
        auto* b = new QRadioButton(this);
        // The id is the row, which setupViews matches with the halftone value of the record and
        // changeHalfToneIcon with its picture names.
        halfToneMatrix->addButton(b, row);
        halfToneRows->addWidget(b);
    }
    halfTone->addSpacing(12);
    halfTone->addLayout(halfToneRows, 1);
    halfToneIcon = new QLabel(this);
    halfToneIcon->setMinimumSize(60, 40);
    halfTone->addWidget(halfToneIcon);
    layout->addLayout(halfTone);
    layout->addWidget(underLine(this));

    imageCorrectionLabel = new QLabel(this);
    layout->addWidget(imageCorrectionLabel);
    imageCorrectionStackView = new QWidget(this);
    auto* correction = new QHBoxLayout(imageCorrectionStackView);
    auto* sliders = new QVBoxLayout;
    brightnessSlider = slider(QStringLiteral("brightness"), imageCorrectionStackView);
    contrastSlider = slider(QStringLiteral("contrast"), imageCorrectionStackView);
    sliders->addWidget(brightnessSlider);
    sliders->addWidget(contrastSlider);
    correction->addLayout(sliders, 1);
    imageCorrectionIcon = new QLabel(imageCorrectionStackView);
    imageCorrectionIcon->setPixmap(nuvexImage(QStringLiteral("TVPrintPhotoImage")));
    correction->addWidget(imageCorrectionIcon);
    layout->addWidget(imageCorrectionStackView);
    imageCorrectionUnderLine = underLine(this);
    layout->addWidget(imageCorrectionUnderLine);

    trimTapeAfterDataStackView = new QWidget(this);
    auto* trim = new QHBoxLayout(trimTapeAfterDataStackView);
    trim->setContentsMargins(0, 0, 0, 0);
    trimTapeAfterDataButton = new QCheckBox(trimTapeAfterDataStackView);
    trim->addWidget(trimTapeAfterDataButton);
    layout->addWidget(trimTapeAfterDataStackView);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    // idClicked comes from clicks only, not from setChecked, which is why setupViews sets the
    // first picture itself.
    connect(halfToneMatrix, &QButtonGroup::idClicked, this, [this] { changeHalfTone(); });
    for (QSlider* s : {brightnessSlider, contrastSlider})
        connect(s, &QSlider::valueChanged, this, [this, s] { changeFilter(s); });
}

void PrintDetailViewController::viewDidLoad() {
    setupViews();
    setLanguage();
    update();
}

void PrintDetailViewController::setupViews() {
    if (!printsettingVC) return;
    // Read before setupQualityView, which takes its list and the names of the qualities from this
    // type.
    printerType = printsettingVC->printerType();
    const PrintDetailSettings& record = printsettingVC->printDetailSettings();
    setupQualityView();
    startPrintingRows->setHidden(true);
    startPrintingLabel->setHidden(true);
    startPrintingUnderLine->setHidden(true);
    const int row = int(record.halfTone);
    // A value without a button leaves the selection as it is, and changeHalfToneIcon ignores such
    // a row as well.
    if (QAbstractButton* b = halfToneMatrix->button(row)) b->setChecked(true);
    changeHalfToneIcon(row);
    setupImageCorrectionView();
    setupTrimTapeAfterDataView();
}

// The brightness and contrast row is not offered; the sliders keep their own values.
void PrintDetailViewController::setupImageCorrectionView() {
    imageCorrectionLabel->setHidden(true);
    imageCorrectionStackView->setHidden(true);
    imageCorrectionUnderLine->setHidden(true);
}

void PrintDetailViewController::setupQualityView() {
    if (!printsettingVC) return;
    const auto list = PrintQualityList::valueList(printerType);
    // Buttons of an earlier load go first, so loading again does not pile up rows. buttons()
    // returns a list of its own, so removing from the group inside the loop is allowed, and
    // deleting a button also takes it out of the layout.
    for (QAbstractButton* b : printQualityMatrix->buttons()) {
        printQualityMatrix->removeButton(b);
        delete b;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        auto* b = new QRadioButton(PrintQualityList::localizedName(list[i], printerType), printQualityRows);
        printQualityMatrix->addButton(b, int(i));
        qualityLayout_->addWidget(b);
    }
    const auto at = std::find(list.begin(), list.end(), printsettingVC->printDetailSettings().quality);
    // If the stored quality is second in the list, button 1 is checked, and closing turns id 1
    // back into the same entry. A quality this series does not offer checks nothing; the id is
    // then -1 and closing keeps the stored value.
    if (at != list.end()) printQualityMatrix->button(int(at - list.begin()))->setChecked(true);
}

void PrintDetailViewController::setupTrimTapeAfterDataView() {
    // Cleared before the row may be hidden, so for die-cut media, or with no document, closing
    // records no trimming.
    trimTapeAfterDataButton->setChecked(false);
    NGXDocument* document = representedObject_.data();
    trimTapeAfterDataStackView->setHidden(!document || document->ngx().sheet().paper().media().isDiecut());
}

// Hiding is common to OK and Escape, so both keep the choices; the panel has no way to discard
// them.
void PrintDetailViewController::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    setPrintDetailSettings();
}

void PrintDetailViewController::setPrintDetailSettings() {
    if (!printsettingVC) return;
    PrintDetailSettings& record = printsettingVC->printDetailSettings();
    // Has to be the list the buttons were made from, hence the same printerType; with another list
    // an id would name a different quality.
    const auto list = PrintQualityList::valueList(printerType);
    const int row = printQualityMatrix->checkedId();
    if (row >= 0 && size_t(row) < list.size()) record.quality = list[size_t(row)];
    // Comes after the quality is updated, so the document gets the resolution of the new choice,
    // or Normal where the quality converts to none.
    if (NGXDocument* document = representedObject_.data())
        document->setPrintResolution(
            SDKConnector::convertPrintQuality(record.quality).value_or(PrintResolution::Normal));
    record.startPrinting = PrintDetail::startPrinting(startPrintingMatrix->checkedId())
                               .value_or(PrintDetail::StartPrinting::AfterRacievingData);
    record.halfTone =
        PrintDetail::halfTone(halfToneMatrix->checkedId()).value_or(PrintDetail::HalfTone::General);
    // Same scale as in applyFilter: sliders at 25 give brightness 0.25 and contrast 1.25, and
    // untouched ones give 0 and 1, which change nothing.
    record.brightness = float(brightnessSlider->value()) / 100.0f;
    record.contrast = 1.0f + float(contrastSlider->value()) / 100.0f;
    record.trimTapeAfterData = trimTapeAfterDataButton->checkState() == Qt::Checked;
}

void PrintDetailViewController::changeHalfTone() {
    changeHalfToneIcon(halfToneMatrix->checkedId());
}

void PrintDetailViewController::changeHalfToneIcon(int row) {
    // In the order of the halftone ids, and so of the button texts in setLanguage; a change to one
    // order has to be made in all of them.
    static const char* const names[] = {"TVPrintHalfToneLogoTextImage", "TVPrintHalfToneTextGraphicsImage",
                                        "TVPrintHalfToneGeneralImage"};
    // checkedId gives -1 when nothing is checked; the picture shown then stays.
    if (row < 0 || row > 2) return;
    halfToneImageName_ = QString::fromLatin1(names[row]);
    halfToneIcon->setPixmap(nuvexImage(halfToneImageName_));
}

void PrintDetailViewController::changeFilter(QSlider* s) {
    if (!s || s->objectName().isEmpty()) return;
    if (s->objectName() == QStringLiteral("contrast"))
        contrast = s->value();
    else if (s->objectName() == QStringLiteral("brightness"))
        brightness = s->value();
    // Starts from the unchanged photo at every move. Filtering the picture already shown would add
    // each correction to the ones before it.
    const QPixmap photo = nuvexImage(QStringLiteral("TVPrintPhotoImage"));
    if (!photo.isNull())
        imageCorrectionIcon->setPixmap(
            QPixmap::fromImage(applyFilter(photo.toImage(), contrast, brightness)));
}

QImage PrintDetailViewController::applyFilter(const QImage& image, int contrast, int brightness) {
    if (image.isNull()) return image;
    // This format stores each pixel as one QRgb, as the cast below needs, and its colours are not
    // multiplied by alpha, so they can change while alpha stays. scanLine detaches the copy, so
    // the caller's image is not altered.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const float b = float(brightness) / 100.0f;
    const float c = 1.0f + float(contrast) / 100.0f;
    auto channel = [&](int v) {
        // Brightness is added before the scaling, so contrast enlarges it too. With brightness 20
        // and contrast 50, a channel of 128 becomes (0.502 + 0.2 - 0.5) * 1.5 + 0.5 = 0.803,
        // stored as 205.
        const float x = (float(v) / 255.0f + b - 0.5f) * c + 0.5f;
        // The clamp keeps results within a byte: at the same settings 255 comes to 1.55 and stays
        // 255. Contrast -100 makes the factor 0 and turns each channel into 128.
        return int(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] =
                qRgba(channel(qRed(row[x])), channel(qGreen(row[x])), channel(qBlue(row[x])), qAlpha(row[x]));
    }
    return out;
}

void PrintDetailViewController::setLanguage() {
    setWindowTitle(getString("Detail"));
    printQualityLabel->setText(getString("Quality"));
    halfToneLabel->setText(getString("Halftone"));
    // Indexed by button id; the three buttons exist since the constructor, so button(row) is not
    // null here. The quality buttons get their texts in setupQualityView, as those depend on the
    // printer type.
    const char* rows[] = {"For logo and text", "For text and graphics",
                          "For general labels containing images"};
    for (int row = 0; row < 3; ++row) halfToneMatrix->button(row)->setText(getString(rows[row]));
    trimTapeAfterDataButton->setText(getString("Trim tape after data"));
}
