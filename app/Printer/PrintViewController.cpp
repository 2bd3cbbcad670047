/*
 * Binds a column of controls to the document in document_ and to the stored printer choice. A
 * user's action changes the paper inside document_->edit, after which the controls are read back
 * from the paper, since the engine may bound a value. Changes from elsewhere arrive as
 * notifications or as the document's delegate call and refresh the same controls. Media are found
 * by their title in the pop-up, so the list must be rebuilt before a selection is made or read.
 * The check of the loaded medium runs on a pool thread and hands its result to the GUI thread.
 */
#include "Printer/PrintViewController.h"

#include "AppPreferences.h"
#include "About/SupportSite.h"
#include "CommonOperateWrapper.h"
#include "CrossThread.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"
#include "LabelColor/ColorSelectButton.h"
#include "LabelColor/LabelAppearance.h"
#include "LabelColor/MediaColor.h"
#include "Printer/AirPrintService.h"
#include "Printer/CheckMediaProgressViewController.h"
#include "Printer/ConnectManuallyViewController.h"
#include "Printer/PrintParameterConverter.h"
#include "Print/Stepper/TVStepper.h"
#include "Printer/SDKFacade.h"
#include "QuietUpdates.h"
#include "Resources/NuvexResources.h"
#include "TypedValueField.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThreadPool>
#include <QVBoxLayout>

// Posted around a media check. Each panel observes both names, so a check started in one also
// disables the check button and the media list in the others.
const QString PrintViewController::enableCheckMediaNotification = QStringLiteral("enableCheckMediaNotification");
const QString PrintViewController::disableCheckMediaNotification = QStringLiteral("disableCHeckMediaNotification");

namespace {

QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

// Titles built with this flag are also the keys of mediaSizeDict_, so a change of unit calls for a
// new list before the next lookup.
bool isInch() { return AppPreferences::Label::labelUnit() == LabelDisplayUnit::inch; }

// A row of the panel: shown or hidden as a whole.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : widgets) layout->addWidget(child);
    return w;
}

// Rows stacked in one widget, shown or hidden together: the pane is narrow,
// so a caption or a check box takes a line of its own.
QWidget* column(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : widgets) layout->addWidget(child);
    return w;
}

}  // namespace

PrintViewController::PrintViewController(QWidget* parent)
    : QWidget(parent),
      printerField_(new QLabel(this)),
      mediaField_(new QLabel(this)),
      marginField_(new QLabel(this)),
      labelAppearanceField_(new QLabel(this)),
      directionField_(new QLabel(this)),
      mediaLengthXField_(new QLabel(this)),
      printerListPopUpButton_(new QPushButton(this)),
      printerIcon_(new QLabel(this)),
      mediaSizePopUpButton_(new QComboBox(this)),
      mediaWidthIcon_(new QLabel(this)),
      mediaLengthIcon_(new QLabel(this)),
      colorPopUpButton_(new QComboBox(this)),
      landscapeButton_(new QRadioButton(this)),
      portraitButton_(new QRadioButton(this)),
      marginTextField_(new QLineEdit(this)),
      mediaLengthTextField_(new QLineEdit(this)),
      setExactLengthButton_(new QCheckBox(this)),
      checkButton_(new QPushButton(this)),
      marginStepper_(new TVStepper(this)),
      mediaLengthStepper_(new TVStepper(this)),
      buyLabelButton_(new QPushButton(this)) {
    // The engine bounds lengths and margins; the steppers only step.
    for (TVStepper* stepper : {marginStepper_, mediaLengthStepper_}) {
        stepper->setMinimum(-1e9);
        stepper->setMaximum(1e9);
    }
    auto* layout = new QVBoxLayout(this);
    // The menu belongs to the panel, not to the button: the button is disabled
    // while any printer menu is open, and a disabled parent would disable its
    // open menu with it, which then takes no click or key.
    printerListPopUpButton_->setMenu(new QMenu(this));
    printerIcon_->setFixedSize(96, 64);
    printerIcon_->setAlignment(Qt::AlignCenter);
    layout->addWidget(printerField_);
    layout->addWidget(printerListPopUpButton_);
    // The pane is too narrow for the picture and the button's title side by side.
    layout->addWidget(printerIcon_, 0, Qt::AlignHCenter);
    layout->addWidget(checkButton_);
    layout->addWidget(mediaField_);
    // The media titles change with the unit and the printer: the pop-up
    // takes what the row leaves beside the icon, and asks for its longest
    // title whenever the list is rebuilt.
    mediaSizePopUpButton_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    mediaSizePopUpButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mediaWidthIcon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(row(this, {mediaWidthIcon_, mediaSizePopUpButton_}));
    mediaLengthStackView_ = column(
        this, {row(this, {mediaLengthIcon_, mediaLengthXField_, mediaLengthTextField_, mediaLengthStepper_}),
               setExactLengthButton_});
    layout->addWidget(mediaLengthStackView_);
    marginStackView_ = row(this, {marginField_, marginTextField_, marginStepper_});
    layout->addWidget(marginStackView_);
    layout->addWidget(column(this, {directionField_, row(this, {landscapeButton_, portraitButton_})}));
    labelAppearanceStackView_ = column(this, {labelAppearanceField_, colorPopUpButton_});
    layout->addWidget(labelAppearanceStackView_);
    labelColorField_ = new QLabel(this);
    colorButton_ = new ColorSelectButton(this);
    colorButton_->setFixedSize(40, 22);
    colorButton_->applyColorProc = [this](const QColor& color) { apply(color); };
    labelColorStackView_ = row(this, {labelColorField_, colorButton_});
    labelColorStackView_->setVisible(false);
    layout->addWidget(labelColorStackView_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    horizontalLineUnderLabelColor_ = line;
    layout->addWidget(line);
    layout->addWidget(buyLabelButton_);
    layout->addStretch();

    // viewDidLoad
    searchPrinterMenu_ = std::make_shared<SearchPrinterMenu>();
    searchPrinterMenu_->setDelegate(this);
    searchPrinterMenu_->setMenu(printerListPopUpButton_);
    observers_.emplace_back(SearchPrinterMenu::printerChangedNotification, nullptr, [this](const Notification&) {
        // Queued, so the panel is rebuilt after the poster has finished and not in the middle of
        // its notification. With this as the context, Qt drops the call if the panel is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this] { printerChanged(); }, Qt::QueuedConnection);
    });
    // Text that yields no number changes nothing in the document, and the refresh after it puts
    // the current margin back in the field.
    onTypedValue(marginTextField_, this, [this] {
        if (auto v = CommonOperateWrapper::extractDouble(marginTextField_->text())) marginUpdate(*v);
        marginUIUpdate();
    });
    connect(marginStepper_, &TVStepper::action, this, [this](double value) { pushMarginStepper(value); });
    connect(mediaLengthStepper_, &TVStepper::action, this, [this](double value) { pushMediaLengthStepper(value); });
    connect(buyLabelButton_, &QPushButton::clicked, this, [this] { pushBuyLabelButton(); });
    onTypedValue(mediaLengthTextField_, this, [this] {
        if (auto v = CommonOperateWrapper::extractDouble(mediaLengthTextField_->text()))
            mediaLengthUpdate(*v);
        mediaLengthUIUpdate();
    });
    observers_.emplace_back(measurementUnitDidChange, nullptr, [this](const Notification&) {
        if (!document_) return;
        // Media titles are written in the display unit, so the list and its selection are rebuilt
        // along with the two number fields. No edit is made: the medium stays the same under its
        // new title.
        createMediaSizeListMenu(*document_);
        selectMediaSizeMenuItem(*document_);
        mediaLengthUIUpdate();
        marginUIUpdate();
    });
    setLanguage();
    observers_.emplace_back(enableCheckMediaNotification, nullptr,
                            [this](const Notification&) { enableCheckMedia(); });
    observers_.emplace_back(disableCheckMediaNotification, nullptr,
                            [this](const Notification&) { disableCheckMedia(); });
    // activated, like clicked below, reports only the user's own action; an index or check state
    // set in code does not come back here as an edit.
    connect(mediaSizePopUpButton_, &QComboBox::activated, this, [this] { pushMediaSizePopUpButton(); });
    connect(colorPopUpButton_, &QComboBox::activated, this, [this](int index) { labelAppearanceDidSelect(index); });
    connect(setExactLengthButton_, &QCheckBox::clicked, this, [this] { pushSetExactLengthButton(); });
    connect(checkButton_, &QPushButton::clicked, this, [this] { pushCheckMediaInfo(); });
    connect(landscapeButton_, &QRadioButton::clicked, this, [this] { pushLandscapeButton(); });
    connect(portraitButton_, &QRadioButton::clicked, this, [this] { pushPortraitButton(); });
}

PrintViewController::~PrintViewController() = default;

void PrintViewController::enableCheckMedia() {
    checkButton_->setEnabled(true);
    mediaSizePopUpButton_->setEnabled(true);
}

void PrintViewController::disableCheckMedia() {
    checkButton_->setEnabled(false);
    mediaSizePopUpButton_->setEnabled(false);
}

// True only when a medium from the red and black list gives way to one outside it. A change
// between two listed media, or from an unlisted one to a listed one, keeps the colours.
bool PrintViewController::isNeededResetLabelColor(const NCWMedia& newMedia, const NCWMedia& oldMedia) {
    const auto& redBlack = mediasForRedBlackLabel();
    const auto listed = [&](const NCWMedia& m) { return std::find(redBlack.begin(), redBlack.end(), m) != redBlack.end(); };
    return listed(oldMedia) && !listed(newMedia);
}

void PrintViewController::exactLengthUIUpdate() {
    if (document_) setExactLengthButton_->setChecked(!document_->ngx().sheet().paper().autoLength());
}

void PrintViewController::pushLandscapeButton() { pushOrientation(NCWPaperOrientation::Landscape); }

void PrintViewController::pushPortraitButton() { pushOrientation(NCWPaperOrientation::Portrait); }

void PrintViewController::pushMarginStepper(double value) {
    // The refresh after the update shows the margin the paper accepted, so the stepper does not
    // drift away from it when the engine bounds the step.
    marginUpdate(value);
    marginUIUpdate();
}

void PrintViewController::pushMediaLengthStepper(double value) {
    mediaLengthUpdate(value);
    mediaLengthUIUpdate();
}

void PrintViewController::pushMediaSizePopUpButton() { setMediaSize(); }

void PrintViewController::setLanguage() {
    printerField_->setText(localized("Printer"));
    mediaField_->setText(localized("Media"));
    marginField_->setText(localized("Margin"));
    labelAppearanceField_->setText(localized("Color"));
    labelColorField_->setText(localized("Color"));
    directionField_->setText(localized("Direction"));
    mediaLengthXField_->setText(localized("Length"));
    landscapeButton_->setText(localized("Landscape"));
    portraitButton_->setText(localized("Portrait"));
    setExactLengthButton_->setText(localized("Numeric Input"));
    checkButton_->setText(localized("Update Media Info"));
    checkButton_->setToolTip(localized("Update according to set paper"));
    buyLabelButton_->setText(localized("Buy Label"));
}

void PrintViewController::setRepresentedObject(NGXDocument* document) {
    document_ = document;
    // With no document the controls keep what they last showed, and the handlers that edit test
    // document_ before they touch it.
    if (!document) return;
    document->addDelegate(this);
    updatePrintSettings(*document);
    orientationUIUpdate();
    marginUIUpdate();
    colorButtonUIUpdate();
}

// Each step leans on the one before: the list is filled, an item is selected, and the length row
// is then shown or hidden by that selection. updating_ is true while the controls are filled and
// is cleared before the medium is applied.
void PrintViewController::updatePrintSettings(NGXDocument& document) {
    updating_ = true;
    updatePrinterIcon();
    createMediaSizeListMenu(document);
    selectMediaSizeMenuItem(document);
    changeLabelColorMenu(document);
    createLabelAppearanceMenu(document);
    selectLabelAppearanceItem(document);
    mediaLengthUIUpdate();
    setExactLengthButton_->setChecked(!document.ngx().sheet().paper().autoLength());
    changeMediaLengthState();
    updating_ = false;
    // Writes the selection back to the document. If the paper's medium is missing from the
    // printer's list, the first item was selected above and now becomes the document's medium; if
    // it was found, the two are equal and nothing is edited.
    setMediaSize();
    changeMarginMenu(document);
    changeBuyLabelButton(document);
}

void PrintViewController::updatePrinterIcon() {
    std::optional<QString> driverName = AppPreferences::Printer::DriverName();
    if (!driverName) {
        checkButton_->setVisible(false);
        printerIcon_->clear();
        return;
    }
    QString code;
    if (SDKFacade::isSDKPrinterName(*driverName)) {
        // Upper-casing before the removal lets the prefix match however the model name is written;
        // what remains is the ending of the picture's resource name.
        if (auto printer = AppPreferences::Printer::printer())
            code = QString::fromStdString(printer->modelName()).toUpper().remove(QStringLiteral("TAVIMO "));
        checkButton_->setVisible(true);
    } else {
        code = AirPrintService::modelCode(*driverName).value_or(QString());
        checkButton_->setVisible(false);
    }
    QPixmap picture = nuvexImage(QStringLiteral("TVPrinterImage_") + code, printerIcon_->size());
    if (picture.isNull())
        printerIcon_->clear();
    else
        printerIcon_->setPixmap(picture);
}

void PrintViewController::createMediaSizeListMenu(NGXDocument& document) {
    // The titles and the map are filled together, because selectedMedia goes back from the shown
    // title to the medium. When two media share a title, the later one is what the title stands
    // for.
    mediaSizeDict_.clear();
    // A new label made before any printer was chosen is offered continuous media only.
    const bool restricted = !AppPreferences::Printer::printer() && document.isNew();
    QStringList titles;
    for (NCWMedia media : document.ngx().currentPrinter().mediaList()) {
        if (media.isDia()) continue;
        if (restricted && media.isDiecut()) continue;
        QString title = QString::fromStdString(media.mediaName(isInch()));
        titles << title;
        mediaSizeDict_.insert_or_assign(title, media);
    }
    setItemsQuietly(*mediaSizePopUpButton_, titles);
}

void PrintViewController::selectMediaSizeMenuItem(NGXDocument& document) {
    QString title = QString::fromStdString(document.ngx().sheet().paper().media().mediaName(isInch()));
    int index = mediaSizePopUpButton_->findText(title);
    // A medium the list lacks leaves the first item, as a list made anew has it.
    if (index < 0 && mediaSizePopUpButton_->count() > 0) index = 0;
    if (index >= 0) mediaSizePopUpButton_->setCurrentIndex(index);
}

std::optional<NCWMedia> PrintViewController::selectedMedia() const {
    // Gives nothing when the shown text is no key of the map, as with an empty list; callers then
    // stop before they use a medium.
    QString title = mediaSizePopUpButton_->currentText();
    auto it = mediaSizeDict_.find(title);
    if (it == mediaSizeDict_.end()) return std::nullopt;
    return it->second;
}

void PrintViewController::changeMediaLengthState() {
    std::optional<NCWMedia> media = selectedMedia();
    if (!media) return;
    // Comes first, since the enabled state of the length controls below is read from the check box
    // it sets.
    exactLengthUIUpdate();
    if (media->isDiecut()) {
        mediaLengthStackView_->setVisible(false);
        return;
    }
    mediaLengthStackView_->setVisible(true);
    mediaLengthTextField_->setEnabled(setExactLengthButton_->isChecked());
    mediaLengthStepper_->setEnabled(setExactLengthButton_->isChecked());
}

void PrintViewController::changeMarginMenu(NGXDocument& document) {
    marginStackView_->setVisible(document.ngx().currentPrinter().printerType() != NCWPrinterType::XU);
}

void PrintViewController::mediaLengthUpdate(double value) {
    if (!document_) return;
    document_->edit([value](NGXDocument& d) {
        NCWPaper& paper = d.ngx().sheet().paper();
        const double old = paper.paperLength();
        // The setter may bound the length and reading it back may round it, so the result can
        // differ from the request. A typed 50.4 mm reads back as 50, which is not 50.4, so the
        // length is set again from 50.
        paper.setPaperLength(CommonOperateWrapper::pixelValue(value));
        // Stored as the field can show it: whole millimetres or tenths of an inch.
        const double shown = CommonOperateWrapper::currentUnitValue(paper.paperLength());
        if (shown != value) paper.setPaperLength(CommonOperateWrapper::pixelValue(shown));
        // Compared with the paper's earlier length and not with the request, so a value that ends
        // up where it began is reported as no change.
        return paper.paperLength() != old;
    });
}

void PrintViewController::marginUpdate(double value) {
    if (!document_) return;
    const double pixels = CommonOperateWrapper::pixelValue(value);
    document_->edit([&](NGXDocument& d) {
        NCWPaper& paper = d.ngx().sheet().paper();
        if (d.ngx().currentPrinter() == NCWPrinter::XU_300W) return false;
        // Landscape replaces x and portrait replaces y, while the other component is carried over.
        // marginUIUpdate reads by the same rule, so the two must be changed together.
        DPoint old = paper.margin(), margin = old;
        (paper.orientation() == NCWPaperOrientation::Landscape ? margin.x : margin.y) = pixels;
        paper.setMargin(margin);
        return paper.margin().x != old.x || paper.margin().y != old.y;
    });
}

void PrintViewController::mediaLengthUIUpdate() {
    if (!document_) return;
    const double value = CommonOperateWrapper::currentUnitValue(document_->ngx().sheet().paper().paperLength());
    setTextQuietly(*mediaLengthTextField_, CommonOperateWrapper::displayValue(value));
    mediaLengthStepper_->setValue(value);
    mediaLengthStepper_->setIncrement(AppPreferences::Label::resolution());
}

void PrintViewController::marginUIUpdate() {
    if (!document_) return;
    NCWPaper& paper = document_->ngx().sheet().paper();
    DPoint margin = paper.margin();
    const double value = CommonOperateWrapper::currentUnitValue(
        paper.orientation() == NCWPaperOrientation::Landscape ? margin.x : margin.y);
    setTextQuietly(*marginTextField_, CommonOperateWrapper::displayValue(value));
    marginStepper_->setValue(value);
    marginStepper_->setIncrement(AppPreferences::Label::resolution());
}

void PrintViewController::changeBuyLabelButton(NGXDocument& document) {
    buyLabelButton_->setHidden(document.ngx().currentPrinter().printerType() == NCWPrinterType::XU);
}

// A replaceable factory: each click asks it for a new opening, and an empty function or a null
// result makes the click do nothing.
std::function<std::unique_ptr<URLOpening>()> PrintViewController::buyLabelURLOpening = [] {
    return std::make_unique<DesktopURLOpening>();
};

void PrintViewController::pushBuyLabelButton() {
    std::unique_ptr<URLOpening> opening = buyLabelURLOpening ? buyLabelURLOpening() : nullptr;
    if (opening) TVBuyLabel::showBuyLabelLink(URLOpener(std::move(opening)));
}

void PrintViewController::orientationUIUpdate() {
    // Without a document this is false, so Portrait is shown as checked.
    bool landscape = document_ && document_->ngx().sheet().paper().orientation() == NCWPaperOrientation::Landscape;
    landscapeButton_->setChecked(landscape);
    portraitButton_->setChecked(!landscape);
    std::optional<NCWMedia> media = selectedMedia();
    if (!media) return;
    // Portrait picks the turned pictures, such as TVMediaWidthVerticalIcon instead of
    // TVMediaWidthIcon. Die-cut media set only the first icon, as their length row is hidden.
    const QString turn = landscape ? QString() : QStringLiteral("Vertical");
    const QSize size(20, 20);
    if (media->isDiecut()) {
        setPixmapQuietly(*mediaWidthIcon_, nuvexImage(QStringLiteral("TVMediaDiecut%1Icon").arg(turn), size));
    } else {
        setPixmapQuietly(*mediaWidthIcon_, nuvexImage(QStringLiteral("TVMediaWidth%1Icon").arg(turn), size));
        setPixmapQuietly(*mediaLengthIcon_, nuvexImage(QStringLiteral("TVMediaLength%1Icon").arg(turn), size));
    }
}

void PrintViewController::pushOrientation(NCWPaperOrientation orientation) {
    if (document_)
        document_->edit([orientation](NGXDocument& d) {
            NCWPaper& paper = d.ngx().sheet().paper();
            const bool changed = !(paper.orientation() == orientation);
            paper.setOrientation(orientation);
            return changed;
        });
    // The length and margin shown belong to the other axis now.
    orientationUIUpdate();
    mediaLengthUIUpdate();
    marginUIUpdate();
}

void PrintViewController::pushSetExactLengthButton() {
    if (document_) {
        const bool on = setExactLengthButton_->isChecked();
        document_->edit([on](NGXDocument& d) {
            NCWPaper& paper = d.ngx().sheet().paper();
            const bool old = paper.autoLength();
            // The check box is the inverse of autoLength: checked means the length is entered by
            // hand. The property is read back afterwards, so a setting the paper did not take
            // counts as no change.
            paper.setAutoLength(!on);
            return paper.autoLength() != old;
        });
    }
    mediaLengthUIUpdate();
    changeMediaLengthState();
}

void PrintViewController::setMediaSize() {
    std::optional<NCWMedia> media = selectedMedia();
    if (!media || !document_) return;
    // updatePrintSettings calls this on every rebuild; without this test each rebuild would be an
    // edit that sets the medium already in use.
    if (document_->ngx().sheet().paper().media() == *media) return;
    const NCWMedia chosen = *media;
    document_->edit([chosen](NGXDocument& d) {
        NCWPaper& paper = d.ngx().sheet().paper();
        // Must come before setMedia, while paper.media() is still the old medium.
        if (isNeededResetLabelColor(chosen, paper.media())) d.resetColorData();
        const auto list = LabelAppearance::list(chosen);
        // Colours survive the change when the new medium offers a combination of the same name;
        // otherwise they become black on white. A document whose colours have no such name skips
        // this step.
        if (auto name = LabelAppearance::mediaColorName(d)) {
            bool offered = false;
            for (const auto& a : list) offered = offered || a.displayName() == *name;
            if (!offered) {
                LabelAppearance::Colors colors = LabelAppearance(LabelAppearance::BlackOnWhite).getNCWColor();
                d.setColorData(colors.paperColor, colors.paperInk);
            }
        }
        paper.setMedia(chosen);
        d.updateLabelShowMode();
        return true;
    });
    AppPreferences::Label::setMedia(chosen);
    changeMediaLengthState();
    createLabelAppearanceMenu(*document_);
}

void PrintViewController::printerChanged() {
    if (!document_) return;
    // The document's printer is changed first, because the media list, the margin row and the buy
    // button are all read from it during the rebuild.
    if (auto printer = AppPreferences::Printer::printer()) document_->changePrinter(*printer);
    updatePrintSettings(*document_);
    document_->notifyObjectsParameterModification();
    if (QWidget* window = document_->windowForSheet()) window->update();
}

void PrintViewController::ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument& document, const ObjectList&) {
    // The document may be gone before the queued call runs, so it is held by a guarded pointer; Qt
    // drops the call if the panel itself goes. Unlike updatePrintSettings, this refresh does not
    // call setMediaSize, so selecting an item here only changes what the pop-up shows.
    QPointer<NGXDocument> doc(&document);
    QMetaObject::invokeMethod(
        this,
        [this, doc] {
            if (!doc) return;
            createMediaSizeListMenu(*doc);
            selectMediaSizeMenuItem(*doc);
            mediaLengthUIUpdate();
            marginUIUpdate();
            orientationUIUpdate();
            colorButtonUIUpdate();
            changeMediaLengthState();
            changeLabelColorMenu(*doc);
            updateLabelAppearanceMenu(*doc);
        },
        Qt::QueuedConnection);
}

void PrintViewController::searchPrinterMenuDidSelectIpAddressMenu(SearchPrinterMenu*) {
    auto* sheet = new ConnectManuallyViewController(this);
    // The sheet deletes itself once closed, so no pointer to it is kept. open() returns at once,
    // and the outcome arrives through notifications.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->searchPrinterMenu = searchPrinterMenu_;
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void PrintViewController::pushCheckMediaInfo() {
    std::optional<QString> deviceName = AppPreferences::Printer::DriverName();
    if (!deviceName) return;
    auto& center = NotificationCenter::defaultCenter();
    // The last block posted by the job below sends the counterparts of these three, on success,
    // failure and cancel alike.
    center.post(QString::fromLatin1("openPrintDialogNotification"));
    center.post(disableCheckMediaNotification);
    center.post(SearchPrinterMenu::disablePrinterMenuNotification);
    QPointer<PrintViewController> self(this);
    QObject* gui = QCoreApplication::instance();
    const QString name = *deviceName;
    CrossThread::start(*QThreadPool::globalInstance(), [self, gui, name] {
        // The answer posts three blocks whose order matters: the first closes the progress dialog,
        // the second applies the status or reports the error, and the third enables the controls
        // again. The dialog is thus told to close before an alert is queued.
        SDKFacade::checkMedia(name, [self, gui](PrinterManagerError error, std::optional<PrinterStatus> status,
                                                std::optional<PrinterCapability>) {
            // Handed to the GUI thread whole: nothing of the panel is read here.
            CrossThread::post(gui, [] {
                NotificationCenter::defaultCenter().post(CheckMediaProgressViewController::checkMediaFinishNotification);
            });
            CrossThread::post(gui, [self, error, status] {
                if (!self) return;
                // Success without a status falls to the last branch, where localizeErrorMessage
                // has no text for success, so nothing is applied and no alert appears. A cancel is
                // dropped here.
                if (error == PrinterManagerError::success() && status)
                    self->applyToDocument(*status);
                else if (!(error == PrinterManagerError::canceled()))
                    self->catchMediaCheckProcessError(error);
            });
            CrossThread::post(gui, [] {
                // This block captures nothing of the panel, so the controls of other panels are
                // released even if this one was closed during the check.
                auto& c = NotificationCenter::defaultCenter();
                c.post(enableCheckMediaNotification);
                c.post(SearchPrinterMenu::enablePrinterMenuNotification);
                c.post(QString::fromLatin1("closePrintDialogNotification"));
            });
        });
    });
    // Created after the job has started, yet in time: the finish notification is posted to the
    // thread running this function and waits until it has returned.
    auto* progress = new CheckMediaProgressViewController(this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowModality(Qt::WindowModal);
    progress->open();
}

void PrintViewController::applyToDocument(const PrinterStatus& status) {
    if (!document_) return;
    if (!status.inkColor || !status.paperColor || !status.media) {
        // A status that lacks one of the three is reported as value 0, which reads "Cassette not
        // installed." for the NX series and speaks of a missing roll for the others.
        catchMediaCheckProcessError(PrinterManagerError::printerError(0));
        return;
    }
    const NCWMedia media = *status.media;
    const LabelAppearance appearance = LabelAppearance::getAppearanceFrom(status.paperColor->rawValue(),
                                                                          status.inkColor->rawValue());
    document_->edit([&](NGXDocument& d) {
        LabelAppearance::Colors colors = appearance.getNCWColor();
        // Medium and colours are set within one edit, so they change together as a single step for
        // the document.
        d.ngx().sheet().paper().setMedia(media);
        d.setColorData(colors.paperColor, colors.paperInk);
        AppPreferences::Label::setMedia(media);
        return true;
    });
    updatePrintSettings(*document_);
}

void PrintViewController::catchMediaCheckProcessError(const PrinterManagerError& error) {
    std::optional<QString> message = PrintParameterConverter::localizeErrorMessage(error);
    // A printer the engine knows no model of is stored without one; a check
    // of it that failed still says so, in the texts of the label's series.
    if (!message && document_)
        message = PrintParameterConverter::localizeErrorMessage(
            error, document_->ngx().currentPrinter().printerType());
    // Both lookups give no text for success and cancel, so those stay silent. The alert is queued,
    // and the guarded pointer covers a window that is destroyed before it is shown.
    if (message) DocumentAlerts::queue(QPointer<QWidget>(window()), *message);
}
