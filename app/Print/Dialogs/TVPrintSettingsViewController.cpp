/*
 * Runs the print settings sheet: fills its controls from the stored preferences and the document,
 * keeps typed numbers in range, and commits the choices to the preferences before a preview or a
 * print. viewDidLoad comes first and sets up the controls, then setRepresentedObject puts in the
 * stored values and the record range. The number setters keep a member and its controls in step,
 * so changes should go through them. Printing hands over to a progress sheet whose closing closes
 * this one, and the notices posted on loading are answered on closing.
 */
#include "Print/Dialogs/TVPrintSettingsViewController.h"

#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"
#include "NotificationCenter.h"
#include "Preferences/IntegerValueFormatter.h"
#include "Print/Dialogs/PreviewViewController.h"
#include "Print/Dialogs/PrintDetailViewController.h"
#include "Print/Images/NGXDocument+PrintImage.h"
#include "SheetClosing.h"
#include "Printer/AirPrintService.h"
#include "Printer/PrintParameterConverter.h"
#include "Printer/PrintViewController.h"
#include "Printer/SDKConnector.h"
#include "Printer/SearchPrinterMenu.h"
#include "Resources/NuvexResources.h"

#include "NCWContactManager.h"
#include "NCWDatabaseManager.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace {

QString getString(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

// The whole text as a base-10 integer of the 64-bit range: an optional sign,
// then digits only. Anything else, or an overflow, is no number.
std::optional<int64_t> readNumber(const QString& text) {
    // The conversion may drop or replace characters outside Latin-1. A dropped one shows in the
    // size, a replaced one stops the parse below.
    const QByteArray bytes = text.toLatin1();
    if (text.isEmpty() || bytes.size() != text.size()) return std::nullopt;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // One sign at most: a plus is skipped here, a minus read below.
    if (*begin == '+') {
        // from_chars reads a minus but refuses a plus, hence the skip. "+5" gives 5, while "+"
        // alone and "+-5" give no number.
        ++begin;
        if (begin == end || *begin == '+' || *begin == '-') return std::nullopt;
    }
    int64_t value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    // Both tests are needed: "12a" parses as 12 without an error but stops short of the end, and
    // an overflow reports an error although all digits were consumed.
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// The smaller of the value and the upper bound, then the larger of that and
// the lower one (so an empty range gives its lower bound, never undefined).
int64_t normalize(int64_t value, int64_t lower, int64_t upper) {
    // With a range of 1 to 12, 20 gives 12 and -3 gives 1. With the range 0 to 0 of a document
    // without records, any input gives 0.
    return std::max(std::min(value, upper), lower);
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

bool isOn(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

void post(const QString& name) {
    NotificationCenter::defaultCenter().post(name);
}

}  // namespace

// One flag for the whole class, switched by showEvent and hideEvent, so it tells whether a sheet
// is on screen and not whether one exists.
bool TVPrintSettingsViewController::isShown = false;

// The numbers are read from the preferences first, but the controls get them only in setupViews.
// buildViews has to run here because the setters write straight into the fields and steppers
// without testing for null.
TVPrintSettingsViewController::TVPrintSettingsViewController(NGXDocument* currentDocument, QWidget* parent)
    : QDialog(parent),
      currentDocument_(currentDocument),
      printImageMaker_(PrintImageProvider::create()),
      copies_(AppPreferences::PrintSettings::copies()),
      numberingCount_(AppPreferences::PrintSettings::numberingCount()),
      printDetailSettings_(PrintDetailSettings::init()) {
    setObjectName(QStringLiteral("printsettings"));
    setWindowModality(Qt::WindowModal);
    buildViews();
}

// hideEvent still reaches this class's override here, because the destructor's body runs before
// the object is reduced to a plain dialog. A sheet that was never loaded has announced nothing and
// so posts nothing, and one that went through close() has already posted its closing notices.
TVPrintSettingsViewController::~TVPrintSettingsViewController() {
    // Gone while open (its window went under it): hidden while still whole,
    // so that the field being typed in ends its edit against this sheet and
    // its hiding clears the flags of an open sheet. The dialog's own
    // teardown would hide it after this sheet's members were gone.
    if (isVisible()) hide();
    // Gone without being closed: the other windows take back what the sheet
    // held from them while it was open.
    if (announced_ && !closed_) announceClosed();
}

// ---- derived flags

NCWPrinterType TVPrintSettingsViewController::printerType() const {
    // Without a stored printer the sheet behaves as for the NX series, which decides the cut boxes
    // shown and how the chain setting is stored.
    const std::optional<NCWPrinter> printer = AppPreferences::Printer::printer();
    return printer ? printer->printerType() : NCWPrinterType(NCWPrinterType::NX);
}

// This and the next two tests ask currentDocument_, given to the constructor, while the commit,
// the preview and the print use representedObject_. PrintStart passes the same document for both;
// with two different ones the sections shown would not match what is printed. A missing document
// counts as having none of these objects.
bool TVPrintSettingsViewController::isEnableNumbering() const {
    return currentDocument_ && currentDocument_->ngx().sheet().objectManager().hasNumberingObject();
}

bool TVPrintSettingsViewController::isExistObjectLinkToDataBase() const {
    return currentDocument_ && printsDatabaseRecords(*currentDocument_);
}

bool TVPrintSettingsViewController::isExistObjectLinkToAddressBook() const {
    return currentDocument_ && currentDocument_->ngx().sheet().contactManager().hasContactObjects();
}

// True when one job can give labels that differ from each other, by number or by record. The
// collate choice depends on it, here and in the preview.
bool TVPrintSettingsViewController::isMultiplePrint() const {
    return isEnableNumbering() || isExistObjectLinkToDataBase() || isExistObjectLinkToAddressBook();
}

bool TVPrintSettingsViewController::isDatabaseAddressBookPrint() const {
    return isExistObjectLinkToDataBase() || isExistObjectLinkToAddressBook();
}

// ---- values and their observers

void TVPrintSettingsViewController::setCopies(int64_t value) {
    // The value is taken as it comes, so callers clamp it first where it was typed. setText does
    // not emit textEdited, so writing the field does not run controlTextDidChange again. The
    // collate controls are refreshed last because they depend on copies_.
    copies_ = value;
    copiesField->setText(QString::number(value));
    copiesStepper->setValue(double(value));
    updateCollateState();
}

void TVPrintSettingsViewController::setCopiesStepperBinding(int64_t value) {
    setCopies(value);
}

// Sets member, field and stepper together like setCopies, but the collate state needs no refresh:
// it depends on whether there is a numbering object, not on how far it counts.
void TVPrintSettingsViewController::setNumberingCount(int64_t value) {
    numberingCount_ = value;
    numberingCountTextField->setText(QString::number(value));
    numberingCountStepper->setValue(double(value));
}

void TVPrintSettingsViewController::setNumberingCountStepperBinding(int64_t value) {
    setNumberingCount(value);
}

// Neither this nor setRecordEnd compares start with end. Callers that change both must put them in
// order themselves, as reflectDatabaseRangesValue does.
void TVPrintSettingsViewController::setRecordStart(int64_t value) {
    recordStart_ = value;
    databaseStartTextField->setText(QString::number(value));
}

void TVPrintSettingsViewController::setRecordEnd(int64_t value) {
    recordEnd_ = value;
    databaseEndTextField->setText(QString::number(value));
}

// ---- building the controls

void TVPrintSettingsViewController::buildViews() {
    // Only creates, lays out and connects the controls. Texts come from setLanguage, and limits,
    // values and visibility from setupViews, so the sheet is not fit to show after this alone.
    auto* stack = new QVBoxLayout(this);
    printerNameField = new QLabel(this);
    printerNameField->setObjectName(QStringLiteral("printerNameField"));
    // The name a printer gave itself on the network, not markup.
    printerNameField->setTextFormat(Qt::PlainText);
    QFont bold = printerNameField->font();
    bold.setBold(true);
    printerNameField->setFont(bold);
    stack->addWidget(printerNameField);

    // copies
    auto* copiesRow = new QHBoxLayout;
    copyLabel = new QLabel(this);
    copiesField = new QLineEdit(this);
    copiesField->setObjectName(QStringLiteral("copiesField"));
    copiesField->setMaximumWidth(70);
    copiesStepper = new TVStepper(this);
    collateCheckButton = new QCheckBox(this);
    collateImageView = new QLabel(this);
    copiesRow->addWidget(copyLabel);
    copiesRow->addWidget(copiesField);
    copiesRow->addWidget(copiesStepper);
    copiesRow->addSpacing(12);
    copiesRow->addWidget(collateCheckButton);
    copiesRow->addWidget(collateImageView);
    copiesRow->addStretch(1);
    stack->addLayout(copiesRow);

    // numbering
    numberingStackView = new QWidget(this);
    auto* numbering = new QVBoxLayout(numberingStackView);
    numbering->setContentsMargins(0, 0, 0, 0);
    numbering->addWidget(separator(numberingStackView));
    auto* countRow = new QHBoxLayout;
    numberingLabel = new QLabel(numberingStackView);
    countLabel = new QLabel(numberingStackView);
    numberingCountTextField = new QLineEdit(numberingStackView);
    numberingCountTextField->setMaximumWidth(70);
    numberingCountStepper = new TVStepper(numberingStackView);
    numberingDisclosure = new QToolButton(numberingStackView);
    numberingDisclosure->setCheckable(true);
    numberingDisclosure->setAutoRaise(true);
    numberingDisclosure->setArrowType(Qt::RightArrow);
    countRow->addWidget(numberingDisclosure);
    countRow->addWidget(numberingLabel);
    countRow->addSpacing(12);
    countRow->addWidget(countLabel);
    countRow->addWidget(numberingCountTextField);
    countRow->addWidget(numberingCountStepper);
    countRow->addStretch(1);
    numbering->addLayout(countRow);
    numberingSettingView = new QWidget(numberingStackView);
    auto* details = new QVBoxLayout(numberingSettingView);
    details->setContentsMargins(24, 0, 0, 0);
    numberingResetCheckButton = new QCheckBox(numberingSettingView);
    numberingRestartCheckButton = new QCheckBox(numberingSettingView);
    details->addWidget(numberingResetCheckButton);
    details->addWidget(numberingRestartCheckButton);
    numbering->addWidget(numberingSettingView);
    stack->addWidget(numberingStackView);

    // database or address book
    databaseStackView = new QWidget(this);
    auto* database = new QVBoxLayout(databaseStackView);
    database->setContentsMargins(0, 0, 0, 0);
    database->addWidget(separator(databaseStackView));
    databaseLabel = new QLabel(databaseStackView);
    database->addWidget(databaseLabel);
    databaseSettings = new QButtonGroup(this);
    for (int row = 0; row < 3; ++row) {
        auto* radio = new QRadioButton(databaseStackView);
        // The row number becomes the button's id, and the rest of the class relies on it: 0 is all
        // records, 1 the selected ones, 2 the range. Reordering the rows means changing
        // setLanguage, changeDatabaseSetting and setPrintSettings too.
        databaseSettings->addButton(radio, row);
        database->addWidget(radio);
    }
    databaseRangeView = new QWidget(databaseStackView);
    auto* range = new QHBoxLayout(databaseRangeView);
    range->setContentsMargins(24, 0, 0, 0);
    databaseStartTextField = new QLineEdit(databaseRangeView);
    databaseEndTextField = new QLineEdit(databaseRangeView);
    databaseStartTextField->setMaximumWidth(70);
    databaseEndTextField->setMaximumWidth(70);
    range->addWidget(databaseStartTextField);
    range->addWidget(new QLabel(QStringLiteral("-"), databaseRangeView));
    range->addWidget(databaseEndTextField);
    range->addStretch(1);
    database->addWidget(databaseRangeView);
    stack->addWidget(databaseStackView);

    // cut options
    cutOptionStackView = new QWidget(this);
    auto* cut = new QGridLayout(cutOptionStackView);
    cut->setContentsMargins(0, 0, 0, 0);
    cut->addWidget(separator(cutOptionStackView), 0, 0, 1, 2);
    cutOptionLabel = new QLabel(cutOptionStackView);
    cut->addWidget(cutOptionLabel, 1, 0, 1, 2);
    auto* boxes = new QVBoxLayout;
    autoCutCheckButton = new QCheckBox(cutOptionStackView);
    halfCutCheckButton = new QCheckBox(cutOptionStackView);
    chainCheckButton = new QCheckBox(cutOptionStackView);
    cutAtEndCheckButton = new QCheckBox(cutOptionStackView);
    specialTapeCheckButton = new QCheckBox(cutOptionStackView);
    for (QCheckBox* b : {autoCutCheckButton, halfCutCheckButton, chainCheckButton, cutAtEndCheckButton,
                         specialTapeCheckButton})
        boxes->addWidget(b);
    cut->addLayout(boxes, 2, 0);
    cutOptionIcon = new QLabel(cutOptionStackView);
    cutOptionIcon->setMinimumSize(120, 40);
    cut->addWidget(cutOptionIcon, 2, 1, Qt::AlignCenter);
    stack->addWidget(cutOptionStackView);
    stack->addWidget(separator(this));
    mirrorPrintCheckButton = new QCheckBox(this);
    stack->addWidget(mirrorPrintCheckButton);

    // buttons
    auto* buttons = new QHBoxLayout;
    showDetailButton = new QPushButton(this);
    previewButton = new QPushButton(this);
    cancelButton = new QPushButton(this);
    printButton = new QPushButton(this);
    // Return pressed in a field can set off this button. The print is still made with the number
    // just typed, because setPrintSettings reads the fields again.
    printButton->setDefault(true);
    buttons->addWidget(showDetailButton);
    buttons->addWidget(previewButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(printButton);
    stack->addLayout(buttons);

    for (QLineEdit* field :
         {copiesField, numberingCountTextField, databaseStartTextField, databaseEndTextField}) {
        // textEdited reports only the user's own changes, unlike textChanged. With textChanged,
        // the setText calls in the setters would come back here and clamp half-finished values
        // again.
        connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
        connect(field, &QLineEdit::editingFinished, this, [this, field] { controlTextDidEndEditing(field); });
    }
    // The stepper works in doubles; the cast drops any fraction. Its limits are set in setupViews,
    // so the value is not clamped again on this path.
    connect(copiesStepper, &TVStepper::action, this,
            [this](double v) { setCopiesStepperBinding(int64_t(v)); });
    connect(numberingCountStepper, &TVStepper::action, this,
            [this](double v) { setNumberingCountStepperBinding(int64_t(v)); });
    // clicked is emitted for the user's clicks and not for setChecked. Code that sets a box itself
    // must therefore also call what the click would have called, as updatePrintSettings does for
    // the collate picture and setupCutOptions for the cut icon.
    connect(collateCheckButton, &QCheckBox::clicked, this, [this] { changeCollateButton(); });
    connect(numberingRestartCheckButton, &QCheckBox::clicked, this,
            [this] { changeRestartForEachRecord(numberingRestartCheckButton); });
    // toggled, unlike clicked, also follows setChecked, but only when the state really changes.
    connect(numberingDisclosure, &QToolButton::toggled, this, [this](bool on) { showNumberingDetailSettings(on); });
    connect(databaseSettings, &QButtonGroup::idClicked, this, [this](int row) { changeDatabaseSetting(row); });
    for (QCheckBox* b : {autoCutCheckButton, halfCutCheckButton, chainCheckButton, cutAtEndCheckButton,
                         specialTapeCheckButton})
        connect(b, &QCheckBox::clicked, this, [this] { changeCutOption(); });
    connect(showDetailButton, &QPushButton::clicked, this, [this] { showDetail(); });
    connect(previewButton, &QPushButton::clicked, this, [this] { showPreview(); });
    connect(printButton, &QPushButton::clicked, this, [this] { startPrint(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

// ---- loading

void TVPrintSettingsViewController::viewDidLoad() {
    // setupViews may remove the third record choice, and setLanguage then finds its button missing
    // and skips it.
    setupViews();
    setLanguage();
    post(QStringLiteral("openPrintDialogNotification"));
    post(SearchPrinterMenu::disablePrinterMenuNotification);
    post(PrintViewController::disableCheckMediaNotification);
    // From here on the sheet owes the closing notices, and the destructor posts them if close()
    // never ran.
    announced_ = true;
}

// Sets limits and validators and hides the sections the document has no use for. It is meant to
// run once per sheet, since each run creates new validators.
void TVPrintSettingsViewController::setupViews() {
    // setValidator does not take ownership; the field as parent deletes the validator.
    copiesField->setValidator(new IntegerValueFormatter(copiesField));
    copiesStepper->setMinimum(double(copiesMin));
    copiesStepper->setMaximum(double(copiesMax));
    setCopies(copies_);
    setNumberingCount(numberingCount_);
    updateCollateState();

    const bool numbering = isEnableNumbering();
    const bool linked = isDatabaseAddressBookPrint();
    numberingStackView->setHidden(!numbering);
    if (numbering) {
        numberingDisclosure->setChecked(false);
        // The disclosure button starts unchecked, so the setChecked above changes nothing and
        // emits no toggled. The details have to be hidden by hand.
        numberingSettingView->setHidden(true);
        numberingCountTextField->setValidator(new IntegerValueFormatter(numberingCountTextField));
        numberingCountStepper->setMinimum(double(numberingMin_));
        numberingCountStepper->setMaximum(double(numberingMax_));
        // Restarting at each record has a meaning only when the label is linked to records, so
        // without a link the box is hidden and cannot lock the reset box.
        numberingRestartCheckButton->setHidden(!linked);
        numberingResetCheckButton->setEnabled(!(isOn(numberingRestartCheckButton) && linked));
    }
    databaseStackView->setHidden(!linked);
    // Selected records is the starting choice whatever mode was stored last. setChecked emits no
    // idClicked, which is why the range fields are disabled separately below.
    if (QAbstractButton* selected = databaseSettings->button(1)) selected->setChecked(true);
    if (isExistObjectLinkToAddressBook()) {
        // There is no record range of the address book.
        if (QAbstractButton* range = databaseSettings->button(2)) {
            // Once the button is gone, button(2) returns null and the range mode can no longer be
            // chosen, so the commit cannot store it for an address book.
            databaseSettings->removeButton(range);
            delete range;
        }
        databaseRangeView->setHidden(true);
    }
    if (isExistObjectLinkToDataBase()) {
        databaseStartTextField->setValidator(new IntegerValueFormatter(databaseStartTextField));
        databaseEndTextField->setValidator(new IntegerValueFormatter(databaseEndTextField));
        // The fields open up only when the range row is clicked, though they show the full range
        // from the start.
        enableDatabaseRange(false);
    }
    setupCutOptions();
    // Mirror printing starts off on each new sheet and so do the cut options from fixed defaults,
    // whereas copies, collating and the numbering count are taken from the preferences.
    mirrorPrintCheckButton->setChecked(false);
}

void TVPrintSettingsViewController::setLanguage() {
    setWindowTitle(getString("Print"));
    collateCheckButton->setText(getString("Collate Pages"));
    autoCutCheckButton->setText(getString("Auto Cut"));
    halfCutCheckButton->setText(getString("Half Cut"));
    chainCheckButton->setText(getString("Chain Printing"));
    cutAtEndCheckButton->setText(getString("Cut at end"));
    specialTapeCheckButton->setText(getString("Special Tape(No Cut)"));
    mirrorPrintCheckButton->setText(getString("Mirror Printing"));
    cutOptionLabel->setText(getString("CutOption"));
    copyLabel->setText(getString("Copies"));
    numberingLabel->setText(getString("Numbering"));
    countLabel->setText(getString("Count"));
    numberingResetCheckButton->setText(getString("Reset to Original Values after Printing"));
    numberingRestartCheckButton->setText(getString("Restart to Each Record"));
    // A label linked to both an address book and a database is titled as an address book, in line
    // with setupViews, which then takes the range away.
    databaseLabel->setText(isExistObjectLinkToAddressBook() ? getString("AddressBook")
                                                            : getString("Database"));
    // The order must match the button ids given in buildViews. The null test below is needed for a
    // range row that was removed.
    const char* rows[] = {"All Records", "Selected Records", "Record Range"};
    for (int row = 0; row < 3; ++row)
        if (QAbstractButton* b = databaseSettings->button(row)) b->setText(getString(rows[row]));
    showDetailButton->setText(getString("Show Detail\u2026"));
    previewButton->setText(getString("Print Preview"));
    printButton->setText(getString("Print"));
    cancelButton->setText(getString("Cancel"));
}

// A null document is remembered as well: the preview then does nothing and a print commits no
// settings. The controls keep their earlier values.
void TVPrintSettingsViewController::setRepresentedObject(NGXDocument* document) {
    representedObject_ = document;
    if (document) updatePrintSettings(*document);
}

// Works on a copy and removes the prefix with its trailing space wherever it occurs; a name
// without it comes back unchanged.
QString TVPrintSettingsViewController::displayPrinterName(const QString& engineName) {
    return QString(engineName).remove(QStringLiteral("Tavimo "));
}

// Reads the preferences again rather than using the values from construction, so a change made in
// between is picked up.
void TVPrintSettingsViewController::updatePrintSettings(NGXDocument& document) {
    printerNameField->setText(
        displayPrinterName(QString::fromStdString(document.ngx().currentManualPrinterName())));
    setCopies(AppPreferences::PrintSettings::copies());
    collateCheckButton->setChecked(AppPreferences::PrintSettings::collate());
    // setChecked emits no clicked, so the picture has to be brought in line here.
    changeCollateButton();
    setNumberingCount(AppPreferences::PrintSettings::numberingCount());
    const int64_t rows = printableRecordCount(document);
    // The limits are set before the values, and the sheet opens on the whole range: 12 records
    // give 1 to 12, none gives 0 to 0. Later typing is clamped to these limits.
    recordRangeMax_ = rows;
    recordRangeMin_ = rows > 0 ? 1 : 0;
    setRecordStart(recordRangeMin_);
    setRecordEnd(recordRangeMax_);
}

// ---- rules

void TVPrintSettingsViewController::updateCollateState() {
    // A numbered label with one copy shows the box greyed and without its picture; with two copies
    // both come alive. A plain label has no box at all. The tick itself is left alone, so
    // setPrintSettings stores it even while the box is greyed or hidden.
    const bool multiple = isMultiplePrint();
    collateCheckButton->setHidden(!multiple);
    const bool collate = multiple && copies_ > 1;
    collateCheckButton->setEnabled(collate);
    collateImageView->setHidden(!collate);
}

void TVPrintSettingsViewController::changeCollateButton() {
    collateImageName_ =
        isOn(collateCheckButton) ? QStringLiteral("TVCollateOnImage") : QStringLiteral("TVCollateOffImage");
    collateImageView->setPixmap(nuvexImage(collateImageName_));
}

// Start and end switch together. Disabling leaves their numbers in place, so choosing the range
// again brings back what was typed.
void TVPrintSettingsViewController::enableDatabaseRange(bool isEnable) {
    for (QLineEdit* field : {databaseStartTextField, databaseEndTextField}) {
        field->setEnabled(isEnable);
        field->setReadOnly(!isEnable);
    }
}

void TVPrintSettingsViewController::changeRestartForEachRecord(QCheckBox* sender) {
    if (isOn(sender)) {
        // The user's own choice is kept before the box is forced on. With reset unticked, ticking
        // restart shows it ticked and greyed, and unticking restart gives the unticked box back. A
        // second call with restart already on would save the forced tick instead, so this must run
        // once per change.
        backupEnableNumberingResetButtonState_ = numberingResetCheckButton->checkState();
        numberingResetCheckButton->setCheckState(Qt::Checked);
        numberingResetCheckButton->setEnabled(false);
    } else {
        numberingResetCheckButton->setCheckState(backupEnableNumberingResetButtonState_);
        numberingResetCheckButton->setEnabled(true);
    }
}

void TVPrintSettingsViewController::reflectCopiesValue() {
    // Text that is no number, such as an empty field, leaves copies_ and the field as they are, so
    // the user can clear it and type on. A number outside the limits is replaced in the field at
    // once.
    if (const auto n = readNumber(copiesField->text())) setCopies(normalize(*n, copiesMin, copiesMax));
}

// Follows the same rule as the copies: the last good count stays until a readable number arrives.
void TVPrintSettingsViewController::reflectNumberingCount() {
    if (const auto n = readNumber(numberingCountTextField->text()))
        setNumberingCount(normalize(*n, numberingMin_, numberingMax_));
}

// Nothing changes unless both fields can be read, so an empty end field also holds back a new
// start. The end gives way to the start: with 12 records, 8 and 5 become 8 and 8, and 20 and 5
// become 12 and 12.
void TVPrintSettingsViewController::reflectDatabaseRangesValue() {
    const auto start = readNumber(databaseStartTextField->text());
    if (!start) return;
    const auto end = readNumber(databaseEndTextField->text());
    if (!end) return;
    const int64_t s = normalize(*start, recordRangeMin_, recordRangeMax_);
    const int64_t e = normalize(*end, recordRangeMin_, recordRangeMax_);
    setRecordStart(s);
    setRecordEnd(s <= e ? e : s);
}

// Runs on each keystroke. The end field has its own path because it must not be raised to the
// start while it is being typed: with a start of 5, the 1 of an intended 12 would turn into 5 at
// once. The two are put in order when the edit ends or the settings are committed.
void TVPrintSettingsViewController::controlTextDidChange(QLineEdit* field) {
    if (field == copiesField) {
        reflectCopiesValue();
    } else if (field == numberingCountTextField) {
        reflectNumberingCount();
    } else if (field == databaseStartTextField) {
        reflectDatabaseRangesValue();
    } else if (field == databaseEndTextField) {
        const QString text = field->text();
        // An emptied end field keeps the last recordEnd_, so the user can type a new number from
        // scratch.
        if (text.isEmpty()) return;
        // The leading integer of the text, 0 without leading digits.
        qsizetype digits = 0;
        while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128) ++digits;
        // Eighteen digits fit in 64 bits whatever they are, so the cut rules out an overflow, and
        // a longer number still ends at the upper limit. "12a" gives 12; "abc" leaves no digits,
        // gives 0 and is then raised to the lower limit.
        const int64_t value = readNumber(text.left(std::min<qsizetype>(digits, 18))).value_or(0);
        setRecordEnd(normalize(value, recordRangeMin_, recordRangeMax_));
    }
}

// Two steps in this order: the reflect call takes over a readable number, then the update call
// writes the held value back, which replaces text that could not be read. Reversed, the typed
// number would be overwritten before it was read.
void TVPrintSettingsViewController::controlTextDidEndEditing(QLineEdit* field) {
    if (field == copiesField) {
        reflectCopiesValue();
        updateCopiesValue();
    } else if (field == numberingCountTextField) {
        reflectNumberingCount();
        updateNumberingCount();
    } else if (field == databaseStartTextField || field == databaseEndTextField) {
        reflectDatabaseRangesValue();
        updateDatabaseRangesValue();
    }
}

void TVPrintSettingsViewController::updateCopiesValue() { copiesField->setText(QString::number(copies_)); }

void TVPrintSettingsViewController::updateNumberingCount() {
    numberingCountTextField->setText(QString::number(numberingCount_));
}

void TVPrintSettingsViewController::updateDatabaseRangesValue() {
    databaseStartTextField->setText(QString::number(recordStart_));
    databaseEndTextField->setText(QString::number(recordEnd_));
}

// Rows 0 and 1 close the range fields, though their numbers stay held and are still committed.
void TVPrintSettingsViewController::changeDatabaseSetting(int selectedRow) { enableDatabaseRange(selectedRow == 2); }

void TVPrintSettingsViewController::showNumberingDetailSettings(bool on) {
    numberingSettingView->setHidden(!on);
    numberingDisclosure->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
}

// ---- cut options

void TVPrintSettingsViewController::setupCutOptions() {
    // The boxes are set even if the whole section is hidden, since setPrintSettings stores their
    // states regardless. The common defaults come first and the printer series then corrects them.
    cutOptionStackView->setHidden(!isEnableCutOption());
    autoCutCheckButton->setChecked(true);
    halfCutCheckButton->setChecked(true);
    chainCheckButton->setChecked(false);
    specialTapeCheckButton->setChecked(false);
    cutAtEndCheckButton->setChecked(true);
    struct Row {
        bool halfShown, chainShown, endShown, specialShown;
    };
    // Stands for a printer type that the switch does not name.
    Row row{false, true, false, false};
    switch (printerType().value()) {
        case NCWPrinterType::NX:
            row = {false, true, false, false};
            // A hidden box still counts for the icon and for the commit, so the ones this series
            // does not show are unticked. What remains is auto cut alone, which is flag 1 in
            // setCutOptionIcon.
            halfCutCheckButton->setChecked(false);
            cutAtEndCheckButton->setChecked(false);
            break;
        case NCWPrinterType::HV:
            row = {false, false, true, false};
            // Chain is hidden here and already off, and cut at end stays ticked. The commit turns
            // that tick into chain printing off.
            halfCutCheckButton->setChecked(false);
            break;
        case NCWPrinterType::XU:
            row = {true, true, true, true};
            break;
    }
    autoCutCheckButton->setHidden(false);
    halfCutCheckButton->setHidden(!row.halfShown);
    chainCheckButton->setHidden(!row.chainShown);
    cutAtEndCheckButton->setHidden(!row.endShown);
    specialTapeCheckButton->setHidden(!row.specialShown);
    setCutOptionIcon();
}

void TVPrintSettingsViewController::changeCutOption() {
    // Both steps read the special tape box: it replaces the icon and locks the other boxes.
    setCutOptionIcon();
    setSpecialTapeState();
}

void TVPrintSettingsViewController::setCutOptionIcon() {
    if (isOn(specialTapeCheckButton)) {
        cutOptionImageName_ = QStringLiteral("TVCutOptionsNothingCutHVImage");
    } else {
        // Each box is one bit, and the sum is the index into the names, so their order must follow
        // the bits: auto cut (1) with chain (4) gives 5, the auto cut and chain picture. The table
        // covers 0 to 9; sums from 10 up, such as half cut with cut at end, share the fallback
        // name, and the test keeps them from reading past the table.
        const int flags = (isOn(autoCutCheckButton) ? 1 : 0) | (isOn(halfCutCheckButton) ? 2 : 0) |
                          (isOn(chainCheckButton) ? 4 : 0) | (isOn(cutAtEndCheckButton) ? 8 : 0);
        static const char* const names[] = {
            "TVCutOptionsNothingCutImage",   "TVCutOptionsAutoCutImage",
            "TVCutOptionsHalfCutImage",      "TVCutOptionsAutoCutHalfCutImage",
            "TVCutOptionsChainImage",        "TVCutOptionsAutoCutChainImage",
            "TVCutOptionsHalfCutChainImage", "TVCutOptionsAutoCutHalfCutChainImage",
            "TVCutOptionsCutAtEndImage",     "TVCutOptionsAutoCutCutAtEndImage"};
        cutOptionImageName_ = QString::fromLatin1(flags < 10 ? names[flags] : "TVCutOptionsCutAtEndImage");
        // The HV pictures differ by an infix: a name ending in "AutoCutImage" becomes
        // "AutoCutHVImage". The special tape name already contains it and is set in the other
        // branch, so it is not changed twice.
        if (printerType() == NCWPrinterType::HV)
            cutOptionImageName_.replace(QStringLiteral("Image"), QStringLiteral("HVImage"));
    }
    cutOptionIcon->setPixmap(nuvexImage(cutOptionImageName_));
}

void TVPrintSettingsViewController::setSpecialTapeState() {
    // The other boxes are greyed but keep their ticks, so they return as they were when special
    // tape is unticked. Meanwhile those ticks are still stored next to the special tape setting.
    const bool enabled = !isOn(specialTapeCheckButton);
    for (QCheckBox* b : {autoCutCheckButton, halfCutCheckButton, chainCheckButton, cutAtEndCheckButton})
        b->setEnabled(enabled);
}

// ---- the commit

void TVPrintSettingsViewController::setPrintSettings() {
    using S = AppPreferences::PrintSettings;
    // An edit may still be under way when a button is pressed, so the fields are read once more
    // before anything is stored. Unreadable text leaves the last good value to be committed.
    reflectCopiesValue();
    reflectNumberingCount();
    reflectDatabaseRangesValue();
    S::setCopies(copies_);
    S::setCollate(isOn(collateCheckButton));
    S::setAutoCut(isOn(autoCutCheckButton));
    S::setHalfCut(isOn(halfCutCheckButton));
    // On the HV series "Cut at end" stands for the opposite of chain printing.
    S::setChain(printerType() == NCWPrinterType::HV ? !isOn(cutAtEndCheckButton) : isOn(chainCheckButton));
    S::setMirrorPrint(isOn(mirrorPrintCheckButton));
    S::setSpacialTape(isOn(specialTapeCheckButton));
    // The advanced values come from printDetailSettings_ and not from a control of this sheet.
    S::setQuality(printDetailSettings_->quality);
    // The label is drawn at the resolution of the quality this job carries. A
    // high resolution left by an earlier sheet's advanced settings would go
    // out as a standard print, twice as long.
    if (NGXDocument* document = representedObject_.data())
        document->setPrintResolution(SDKConnector::convertPrintQuality(printDetailSettings_->quality)
                                         .value_or(PrintResolution::Normal));
    S::setStartPrinting(printDetailSettings_->startPrinting);
    S::setHalfTone(printDetailSettings_->halfTone);
    S::setTrimTapeAfterData(printDetailSettings_->trimTapeAfterData);
    S::setBiDirection(printDetailSettings_->isBiDirection);
    // checkedId is -1 when no row is checked, and that falls to the selected records just like row
    // 1.
    const int row = databaseSettings->checkedId();
    S::setDatabaseMode(row == 0   ? S::DatabaseMode::All
                       : row == 2 ? S::DatabaseMode::Range
                                  : S::DatabaseMode::Selected);
    // The range is stored in each mode, so it has to be read together with the mode: after a
    // commit with all records it may still hold a narrower range typed earlier.
    S::setDatabaseRecordStart(recordStart_);
    S::setDatabaseRecordEnd(recordEnd_);
    S::setNumberingCount(numberingCount_);
    S::setIsNumberingResetAfter(isOn(numberingResetCheckButton));
    S::setIsNumberingEachRecord(isOn(numberingRestartCheckButton));
}

// ---- the flow

void TVPrintSettingsViewController::showPreview() {
    NGXDocument* document = representedObject_.data();
    if (!document) return;
    // Previewing is a full commit: preferences and the document's print resolution are changed,
    // and cancelling the sheet afterwards does not put them back. It comes before the paper, the
    // dpi and the image parameter are read, so these follow the choices just made.
    setPrintSettings();
    NCWPaper& paper = document->ngx().sheet().paper();
    const bool portrait = paper.orientation() == NCWPaperOrientation::Portrait;
    const DRect rect = paper.getRealSheetRect();
    const double dpi = double(document->ngx().getCurrentPrinterDpi());
    const PrintImageProviderParameter parameter = PrintParameterConverter::createPrintImageProviderParameter(
        *document, CorePrintingImageRegion::wholeSheet);
    // The preview is as long as the print image along the feed.
    const double length = isPrintImageTurned(paper) ? rect.size.width : rect.size.height;
    PrintImageProvider::Closures made = printImageMaker_->createPrintImageClosures(parameter);
    // The same condition as in updateCollateState, so the preview shows collating exactly when the
    // sheet offers it.
    const bool showCollate = isMultiplePrint() && copies_ > 1;
    auto* preview = new PreviewViewController(document, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The closures are moved into the preview, and made.closures must not be used after this. The
    // length is scaled from the engine's resolution to the printer's: at twice ngxRucentDpi, a
    // length of 100 becomes 200.
    preview->setup(std::move(made.closures), showCollate, portrait,
                   dpi * length / CommonOperateWrapper::ngxRucentDpi);
    preview->viewDidLoad();
    preview_ = preview;
    preview->open();
}

void TVPrintSettingsViewController::showDetail() {
    auto* detail = new PrintDetailViewController(this);
    detail->setAttribute(Qt::WA_DeleteOnClose);
    // The detail sheet gets its way back to this sheet and its document before viewDidLoad, so
    // that both are in place while it loads.
    detail->printsettingVC = this;
    detail->setRepresentedObject(representedObject_.data());
    detail->viewDidLoad();
    detail_ = detail;
    detail->open();
}

void TVPrintSettingsViewController::startPrint() {
    auto* progress = new PrintProgressViewController(this);
    // The commit has to come before progress->viewDidLoad(), which builds the job from the stored
    // settings. Without a document nothing is committed and no delegate is set, so the progress
    // sheet's closing is not reported here.
    if (NGXDocument* document = representedObject_.data()) {
        setPrintSettings();
        progress->setDocument(document);
        progress->setDelegate(this);
    }
    // Kept before the job starts, because viewDidLoad can already run through to the delegate call
    // that closes this sheet. The test afterwards relies on this member and on closed_.
    progress_ = progress;
    progress->viewDidLoad();
    // The job may already have ended (and closed the sheet) by the time the
    // event loop shows it; a closed sheet shows no progress.
    if (progress_ && !closed_) progress->open();
}

// Drops what is only in the controls. Settings already committed by a preview or a print stay
// stored.
void TVPrintSettingsViewController::cancel() {
    close();
}

// Escape and the window's close button arrive here and take the same road as Cancel. If closing
// leads back here, closed_ is already set and the plain dialog behaviour finishes the job instead
// of starting close() again.
void TVPrintSettingsViewController::reject() {
    if (closed_)
        QDialog::reject();
    else
        close();
}

// Called for any end of the progress sheet. How the job went is not asked, so the settings sheet
// goes after a failure too.
void TVPrintSettingsViewController::printProgressViewControllerDidClose(PrintProgressViewController*) {
    close();
}

void TVPrintSettingsViewController::close() {
    // The flag is set before anything else, so a second call, whether from the delegate or from
    // reject(), returns here and the closing notices go out once. done() is needed only if
    // closeSheet has left the sheet visible.
    if (closed_) return;
    closed_ = true;
    closeSheet(this);
    if (isVisible()) done(QDialog::Rejected);
    announceClosed();
}

// The counterpart of the three notices in viewDidLoad: a notice added there needs its opposite
// here, or the printer menu or the media check would stay disabled after the sheet has gone.
// Callers see to it that this runs once.
void TVPrintSettingsViewController::announceClosed() {
    post(QStringLiteral("closePrintDialogNotification"));
    post(SearchPrinterMenu::enablePrinterMenuNotification);
    post(PrintViewController::enableCheckMediaNotification);
}

void TVPrintSettingsViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Two flags say the same thing, one for this class and one held by AirPrintService, and they
    // must change together here and in hideEvent.
    isShown = true;
    AirPrintService::isPrintSettingsSheetShown() = true;
}

// Runs on every way of leaving the screen, including the hide() in the destructor, so the flags do
// not depend on close() having been called.
void TVPrintSettingsViewController::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    isShown = false;
    AirPrintService::isPrintSettingsSheetShown() = false;
}
