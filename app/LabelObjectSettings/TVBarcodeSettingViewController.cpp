/*
 * Builds the controls of the barcode panel, shows the rows the selected barcode's protocol offers
 * and writes the user's changes back. A refresh enters at reflectSelectedObjectsInfo, which first
 * sets the rows' visibility and then fills them. A user action goes the other way: its slot reads
 * the control, converts the position through the TVBarcodeSetting tables and writes inside a
 * barcodeObjectEdit step that reports whether the barcode changed. Only the first target is read
 * or written. The number fields share remembered texts, which come back when an entry cannot be
 * parsed.
 */
#include "LabelObjectSettings/TVBarcodeSettingViewController.h"

#include "AlertTitle.h"
#include "Barcode/ButtonState.h"
#include "Barcode/EditBarcodeDataEditing.h"
#include "Barcode/NCWBarcode+EditInfo.h"
#include "Barcode/String+Regex.h"
#include "Database/ControlCode.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectTool/NumberingPropertyViewController.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"
#include "Print/Stepper/TVStepper.h"
#include "WindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TVBarcodeSetting;
using S = EditBarcodeSidebarProperty;

namespace {

QString text(const char* key) { return TVSettingViewController::sidebarString(QString::fromUtf8(key)); }

// Without margins, the contents of a nested row line up with widgets that sit directly in the
// panel's layout.
QHBoxLayout* row(QWidget* w) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

template <class W>
W* named(W* w, const char* name) {
    // Returns the pointer it got, with its own type, so a widget can be made, named and stored in
    // one expression.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Writes `value`; changed when what `get` read before differs from it.
template <class Object, class Get, class Set, class V>
bool writeValue(Object& object, Get get, Set set, const V& value) {
    // The old value is compared with the requested one, not with what the setter stored. If 3 was
    // stored, 5 is asked for and the setter keeps 3, this still reports a change.
    const auto before = (object.*get)();
    (object.*set)(value);
    return !(before == value);
}

// Writes `value`; changed when what `get` reads back differs from before.
template <class Object, class Get, class Set, class V>
bool writeReadBack(Object& object, Get get, Set set, const V& value) {
    // Here a setter that does not take the value counts as no change: if false stays false after
    // asking for true, the result is false.
    const auto before = (object.*get)();
    (object.*set)(value);
    return !((object.*get)() == before);
}

// A GS1 DataBar keeps its own copy of the layout settings.
template <class V>
bool writeDataBarOrBarcode(NCWBarcode& barcode, V (NCWBarcode::DataBarProperties::*barGet)() const,
                           void (NCWBarcode::DataBarProperties::*barSet)(V), V (NCWBarcode::*get)() const,
                           void (NCWBarcode::*set)(V), V value) {
    // When the barcode has DataBar properties, only that copy is written and the barcode's own
    // setting stays as it was. Reading has to prefer the same copy, as updateBarcodePropertyItems
    // does.
    if (auto* bar = barcode.DataBar()) return writeValue(*bar, barGet, barSet, value);
    return writeValue(barcode, get, set, value);
}

}  // namespace

bool BarcodeWidthTable::isSupportingXS(NGXDocument* document) {
    // The limit itself does not count: 225 dpi gives false and 300 dpi gives true. Without a
    // document the narrowest step is not offered.
    return document && document->ngx().getCurrentPrinterDpi() > 225;
}

TVBarcodeSettingViewController::TVBarcodeSettingViewController(QWidget* parent) : TVSettingViewController(parent) {}

TVBarcodeSettingViewController::~TVBarcodeSettingViewController() = default;

void TVBarcodeSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVBarcodeSettingViewController>(QStringLiteral("BarcodeProperty"));
}

// Runs in three stages that must keep their order: make every widget, fill in the texts, connect
// the signals. The layout order of the rows is the order in which they are added here.
void TVBarcodeSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    baseStackView = new QVBoxLayout(this);
    // The object name is the only link between a line and its row. The line has to be a direct
    // child of the panel, because hideSeparatorLine looks through the direct children only.
    const auto line = [this](SeparatorUpperLines id) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setObjectName(id.storyboardIdentifier());
        baseStackView->addWidget(frame);
    };
    const auto checkBox = [this](const char* name) { return named(new QCheckBox(this), name); };
    const auto label = [this](const char* name) { return named(new QLabel(this), name); };
    // The holder is what gets hidden or disabled, and the group is what gets read and checked.
    // Both come back through the reference parameters.
    const auto segments = [this](QWidget*& holder, QButtonGroup*& group, const char* name, const QStringList& titles) {
        holder = named(new QWidget(this), name);
        group = new QButtonGroup(this);
        auto* l = row(holder);
        for (const QString& t : titles) {
            auto* b = new QToolButton(holder);
            b->setText(t);
            b->setCheckable(true);
            // The id is the number of buttons already in the group, so the titles get 0, 1, 2 and
            // so on. The ratio and alignment tables take these ids as positions, which ties the
            // order of the titles to their cases.
            group->addButton(b, static_cast<int>(group->buttons().size()));
            l->addWidget(b);
        }
        l->addStretch(1);
    };
    // Makes a field and a stepper side by side, with an Auto box when autoBox is given. For a row
    // without one, both autoBox and autoName may be null.
    const auto numberRow = [this](QWidget*& stack, QLineEdit*& field, TVStepper*& stepper, const char* stackName,
                                  const char* fieldName, const char* stepperName, QCheckBox** autoBox,
                                  const char* autoName) {
        stack = named(new QWidget(this), stackName);
        auto* l = row(stack);
        field = named(new QLineEdit(stack), fieldName);
        field->setMaximumWidth(60);
        stepper = named(new TVStepper(stack), stepperName);
        l->addWidget(field);
        l->addWidget(stepper);
        if (autoBox) {
            *autoBox = named(new QCheckBox(stack), autoName);
            l->addWidget(*autoBox);
        }
        l->addStretch(1);
    };

    protocolField = label("protocolField");
    protocolNameField = label("protocolNameField");
    auto* protocolRow = new QHBoxLayout;
    protocolRow->addWidget(protocolField);
    protocolRow->addWidget(protocolNameField, 1);
    baseStackView->addLayout(protocolRow);
    dataLabel = label("dataLabel");
    dataField = label("dataField");
    dataField->setWordWrap(true);
    dataField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    editButton = named(new QPushButton(this), "editButton");
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(dataLabel);
    dataRow->addWidget(dataField, 1);
    dataRow->addWidget(editButton);
    baseStackView->addLayout(dataRow);

    line(SeparatorUpperLines::EccLevel);
    eccLevelNameField = label("eccLevelNameField");
    eccLevelAutoStackView = named(new QWidget(this), "eccLevelAutoStackView");
    auto* eccRow = row(eccLevelAutoStackView);
    eccLevelAutoButton = named(new QCheckBox(eccLevelAutoStackView), "eccLevelAutoButton");
    eccLevelLabel = named(new QLabel(eccLevelAutoStackView), "eccLevelLabel");
    eccRow->addWidget(eccLevelAutoButton);
    eccRow->addWidget(eccLevelLabel, 1);
    eccLevelSlider = named(new QSlider(Qt::Horizontal, this), "eccLevelSlider");
    // The slider position is the level itself: it goes to initIntLevel unchanged and is set from
    // getIntLevel. Auto has no position here, it is the check box.
    eccLevelSlider->setRange(0, 8);
    eccLevelSlider->setTickPosition(QSlider::TicksBelow);
    eccLevelSlider->setTickInterval(1);
    baseStackView->addWidget(eccLevelNameField);
    baseStackView->addWidget(eccLevelAutoStackView);
    baseStackView->addWidget(eccLevelSlider);

    line(SeparatorUpperLines::Width);
    widthStackView = named(new QWidget(this), "widthStackView");
    auto* widthRow = row(widthStackView);
    widthNameField = named(new QLabel(widthStackView), "widthNameField");
    widthLabel = named(new QLabel(widthStackView), "widthLabel");
    widthRow->addWidget(widthNameField);
    widthRow->addWidget(widthLabel, 1);
    widthSlider = named(new QSlider(Qt::Horizontal, this), "widthSlider");
    widthSlider->setTickPosition(QSlider::TicksBelow);
    widthSlider->setTickInterval(1);
    // Qt's default page step of 10 would jump from one end of this short slider to the other.
    widthSlider->setPageStep(1);
    // Starts with the three ticks every printer has. changeBarcodeWidthSliderTickMarks raises the
    // maximum to 3 when the current printer supports the narrowest step.
    widthSlider->setRange(0, 2);
    baseStackView->addWidget(widthStackView);
    baseStackView->addWidget(widthSlider);

    line(SeparatorUpperLines::Ratio);
    ratioNameField = label("ratioNameField");
    segments(ratioSegments, ratioSegmentedControl, "ratioSegments",
             {QStringLiteral("2:1"), QStringLiteral("2.5:1"), QStringLiteral("3:1")});
    ratioSegmentedControl->setObjectName(QStringLiteral("ratioSegmentedControl"));
    equalizeBarButton = checkBox("equalizeBarButton");
    baseStackView->addWidget(ratioNameField);
    baseStackView->addWidget(ratioSegments);
    baseStackView->addWidget(equalizeBarButton);

    line(SeparatorUpperLines::HorizonSymbol);
    horizontalSymbolNameField = label("horizontalSymbolNameField");
    numberRow(horizontalSymbolStackView, horizontalSymbolField, horizontalSymbolStepper, "horizontalSymbolStackView",
              "horizontalSymbolField", "horizontalSymbolStepper", nullptr, nullptr);
    {
        // The limits are taken from the RSS protocol once, as no barcode is at hand yet.
        // updateNumberOfHorizontalSymbols clamps again by the protocol of the selected barcode.
        const auto [lo, hi] = BarcodeSidebar::rangeOfHorizontalSymbols(CoreBcdProtocol::RSS);
        horizontalSymbolStepper->setMinimum(static_cast<double>(lo));
        horizontalSymbolStepper->setMaximum(static_cast<double>(hi));
        // Counts are kept even, so a step of 1 from an even count would be rounded: up from 4
        // would give 5 and then 6, but down from 4 would give 3 and then 4 again.
        horizontalSymbolStepper->setIncrement(2);
    }
    baseStackView->addWidget(horizontalSymbolNameField);
    baseStackView->addWidget(horizontalSymbolStackView);

    line(SeparatorUpperLines::ColsRows);
    colsNameField = label("colsNameField");
    numberRow(colsStackView, colsValueField, colsStepper, "colsStackView", "colsValueField", "colsStepper",
              &colsAutoButton, "colsAutoButton");
    rowsNameField = label("rowsNameField");
    numberRow(rowsStackView, rowsValueField, rowsStepper, "rowsStackView", "rowsValueField", "rowsStepper",
              &rowsAutoButton, "rowsAutoButton");
    // The row count's own clamp keeps it in range; the stepper spans the widest.
    rowsStepper->setMinimum(3);
    rowsStepper->setMaximum(static_cast<double>(BarcodeSidebar::pdf417MaxCodeword));
    auto* colsRows = new QGridLayout;
    colsRows->addWidget(colsNameField, 0, 0);
    colsRows->addWidget(colsStackView, 0, 1);
    colsRows->addWidget(rowsNameField, 1, 0);
    colsRows->addWidget(rowsStackView, 1, 1);
    baseStackView->addLayout(colsRows);

    line(SeparatorUpperLines::CellSize);
    cellSizeNameField = label("cellSizeNameField");
    cellSizePopUpButton = named(new QComboBox(this), "cellSizePopUpButton");
    baseStackView->addWidget(cellSizeNameField);
    baseStackView->addWidget(cellSizePopUpButton);

    line(SeparatorUpperLines::QrVersion);
    qrVersionNameField = label("qrVersionNameField");
    numberRow(qrVersionStackView, qrVersionField, qrVersionStepper, "qrVersionStackView", "qrVersionField",
              "qrVersionStepper", &qrVersionAuto, "qrVersionAuto");
    baseStackView->addWidget(qrVersionNameField);
    baseStackView->addWidget(qrVersionStackView);

    line(SeparatorUpperLines::ShowCharacters);
    showCharacterButton = checkBox("showCharacterButton");
    segments(showCharacterSegments, showCharacterSegmentedControl, "showCharacterSegments",
             {text("Left"), text("Center"), text("Right"), text("Justify")});
    showCharacterSegmentedControl->setObjectName(QStringLiteral("showCharacterSegmentedControl"));
    baseStackView->addWidget(showCharacterButton);
    baseStackView->addWidget(showCharacterSegments);

    line(SeparatorUpperLines::AddBearerBar);
    addBearerBarButton = checkBox("addBearerBarButton");
    addMarginsButton = checkBox("addMarginsButton");
    baseStackView->addWidget(addBearerBarButton);
    baseStackView->addWidget(addMarginsButton);

    line(SeparatorUpperLines::Macro);
    macroNameField = label("macroNameField");
    macroPopUpButton = named(new QComboBox(this), "macroPopUpButton");
    baseStackView->addWidget(macroNameField);
    baseStackView->addWidget(macroPopUpButton);
    baseStackView->addStretch(1);

    // This call uses the widgets without null tests, so it must come after the last of them is
    // made.
    setLanguage();

    // The check boxes report clicked and the popups activated, which Qt sends for user actions but
    // not when code sets the state. A refresh can therefore fill them without starting an edit.
    // Signals such as toggled or currentIndexChanged would break that.
    connect(editButton, &QPushButton::clicked, this, &TVBarcodeSettingViewController::editButtonPushed);
    connect(eccLevelAutoButton, &QCheckBox::clicked, this, &TVBarcodeSettingViewController::eccLevelAutoButtonChanged);
    // Qt sends actionTriggered after moving the slider position but before updating the value. The
    // slots must therefore read sliderPosition(); value() would still give the old step.
    connect(eccLevelSlider, &QSlider::actionTriggered, this, &TVBarcodeSettingViewController::eccLevelSliderChanged);
    connect(widthSlider, &QSlider::actionTriggered, this, &TVBarcodeSettingViewController::widthSliderChanged);
    // idClicked comes only from a click, so checking a button during a refresh does not write to
    // the barcode.
    connect(ratioSegmentedControl, &QButtonGroup::idClicked, this,
            &TVBarcodeSettingViewController::ratioSegmentedControlChanged);
    connect(equalizeBarButton, &QCheckBox::clicked, this,
            &TVBarcodeSettingViewController::equalizeBarcodeLengthButtonChanged);
    // The fields are evaluated when editing ends, not at each key, so a half-typed number is
    // neither clamped nor written.
    connect(horizontalSymbolField, &QLineEdit::editingFinished, this,
            &TVBarcodeSettingViewController::numberOfHorizontalSymbolFieldChanged);
    connect(horizontalSymbolStepper, &TVStepper::action, this,
            &TVBarcodeSettingViewController::numberOfHorizontalSymbolStepperChanged);
    connect(colsValueField, &QLineEdit::editingFinished, this, &TVBarcodeSettingViewController::colsFieldChanged);
    connect(colsStepper, &TVStepper::action, this, &TVBarcodeSettingViewController::colsStepperChanged);
    connect(colsAutoButton, &QCheckBox::clicked, this, &TVBarcodeSettingViewController::colsAutoButtonChanged);
    connect(rowsValueField, &QLineEdit::editingFinished, this, &TVBarcodeSettingViewController::rowsFieldChanged);
    connect(rowsStepper, &TVStepper::action, this, &TVBarcodeSettingViewController::rowsStepperChanged);
    connect(rowsAutoButton, &QCheckBox::clicked, this, &TVBarcodeSettingViewController::rowsAutoButtonChanged);
    connect(cellSizePopUpButton, &QComboBox::activated, this, &TVBarcodeSettingViewController::cellSizePopUpButtonChanged);
    connect(qrVersionField, &QLineEdit::editingFinished, this, &TVBarcodeSettingViewController::qrCodeVersionFieldChanged);
    connect(qrVersionStepper, &TVStepper::action, this, &TVBarcodeSettingViewController::qrCodeVersionStepperChanged);
    connect(qrVersionAuto, &QCheckBox::clicked, this, &TVBarcodeSettingViewController::qrCodeVersionAutoButtonChanged);
    connect(showCharacterButton, &QCheckBox::clicked, this, &TVBarcodeSettingViewController::showCharactersButtonChanged);
    connect(showCharacterSegmentedControl, &QButtonGroup::idClicked, this,
            &TVBarcodeSettingViewController::showCharactersSegmentedControlChanged);
    connect(addBearerBarButton, &QCheckBox::clicked, this, &TVBarcodeSettingViewController::addBearerBarsButtonChanged);
    connect(addMarginsButton, &QCheckBox::clicked, this, &TVBarcodeSettingViewController::addMarginButtonChanged);
    connect(macroPopUpButton, &QComboBox::activated, this, &TVBarcodeSettingViewController::macroPopUpButtonChanged);
    // Only digits go into the number fields as the user types.
    for (QLineEdit* field : {horizontalSymbolField, colsValueField, rowsValueField, qrVersionField}) {
        // textEdited is not sent for setText, so the correction does not call itself again. Typing
        // 1a2 leaves 12. The text is replaced only when something was removed, because setText
        // also moves the cursor to the end.
        connect(field, &QLineEdit::textEdited, field, [field](const QString& typed) {
            const QString digits = pregReplace(typed, QStringLiteral("[^0-9]"), QString());
            if (digits != typed) field->setText(digits);
        });
    }
    // The number of width ticks depends on the printer, so a printer change has to reach the panel
    // even when the selection stays the same.
    printerObserver_ = ScopedObserver(QStringLiteral("PrinterChangedNotification"), nullptr,
                                      [this](const Notification&) { printerChanged(); });
}

void TVBarcodeSettingViewController::setLanguage() {
    protocolField->setText(text("Protocol"));
    dataLabel->setText(text("Data"));
    editButton->setText(text("Edit"));
    eccLevelNameField->setText(text("ECC Level"));
    eccLevelAutoButton->setText(text("Auto"));
    colsAutoButton->setText(text("Auto"));
    rowsAutoButton->setText(text("Auto"));
    widthNameField->setText(text("Width"));
    ratioNameField->setText(text("Bar Ratio"));
    equalizeBarButton->setText(text("Equalize Bar Lengths"));
    horizontalSymbolNameField->setText(text("Number of Horizontal Symbols"));
    colsNameField->setText(text("Cols"));
    rowsNameField->setText(text("Rows"));
    cellSizeNameField->setText(text("Cell Size"));
    // Emptied first, as a second call would otherwise append the sizes again.
    cellSizePopUpButton->clear();
    // The item index is read as a BarcodeCellSize position, so the order must be that of its
    // cases: index 1 is SM, shown as Medium Small.
    for (const char* size : {"Small", "Medium Small", "Medium", "Medium Large", "Large"})
        cellSizePopUpButton->addItem(text(size));
    qrVersionNameField->setText(text("QR Code Version"));
    qrVersionAuto->setText(text("Auto"));
    showCharacterButton->setText(text("Show Characters"));
    addBearerBarButton->setText(text("Add Bearer Bars"));
    addMarginsButton->setText(text("Add Margins"));
    macroNameField->setText(text("Macro"));
    macroPopUpButton->clear();
    // The index doubles as the raw value of NCWDataMatrixMacro in both directions: choosing 05
    // passes 1 to its init, and a raw value of 2 shows 06.
    macroPopUpButton->addItems({text("None"), QStringLiteral("05"), QStringLiteral("06")});
}

// Only the title of the equalize box depends on the protocol. It is rebuilt from the plain text
// each time, so the addition disappears again when another protocol is selected.
void TVBarcodeSettingViewController::setLanguage(CoreBcdProtocol protocol) {
    QString title = text("Equalize Bar Lengths");
    // Only the language part of the locale name counts: ja_JP is cut at the underscore to ja. The
    // addition says that the option applies to book codes only.
    if (protocol == CoreBcdProtocol::EAN13 && QLocale().name().section(u'_', 0, 0) == QLatin1String("ja"))
        title += QString::fromUtf8(" (書籍コードのみ)");
    equalizeBarButton->setText(title);
}

// Gives null both for an empty selection and for a first target of another kind, so callers need a
// single test.
std::shared_ptr<NCWBarcode> TVBarcodeSettingViewController::barcodeObj() const {
    const ObjectList targets = targetObjects();
    if (targets.empty()) return nullptr;
    return std::dynamic_pointer_cast<NCWBarcode>(targets.front());
}

// Wraps objectEdit for a step that works on one barcode, the first target. The step returns true
// only when it changed something; without a barcode it is not run and the edit reports no change.
void TVBarcodeSettingViewController::barcodeObjectEdit(const std::function<bool(NCWBarcode&)>& process) {
    objectEdit([&](const ObjectList& targets) {
        if (targets.empty()) return false;
        auto* barcode = dynamic_cast<NCWBarcode*>(targets.front().get());
        return barcode ? process(*barcode) : false;
    });
}

// ---- rows

void TVBarcodeSettingViewController::hideSeparatorLine(SeparatorUpperLines line, bool hidden) {
    for (QObject* child : children()) {
        // The cast alone does not single out the lines, since a QLabel is a QFrame too. The name
        // check does that, and the search ends at the first match.
        auto* frame = qobject_cast<QFrame*>(child);
        if (frame && frame->objectName() == line.storyboardIdentifier()) {
            frame->setHidden(hidden);
            return;
        }
    }
}

// Hides or shows the widgets of one property together with the line above them. Isolated calls are
// not enough for rows that share a widget or a line, so updateBarcodeSidebarProperty calls this
// for every property.
void TVBarcodeSettingViewController::setHideFlag(EditBarcodeSidebarProperty property, bool hide) {
    // Stored before the switch because the case of the bearer bars and margins reads both flags,
    // its own among them.
    flags_[property.position()] = hide;
    const auto views = [hide](std::initializer_list<QWidget*> list) {
        for (QWidget* w : list) w->setHidden(hide);
    };
    switch (property.position()) {
    case S::eccLevelPDF:
        views({eccLevelAutoStackView, eccLevelSlider, eccLevelNameField});
        hideSeparatorLine(SeparatorUpperLines::EccLevel, hide);
        break;
    case S::width:
        views({widthStackView, widthSlider});
        hideSeparatorLine(SeparatorUpperLines::Width, hide);
        break;
    case S::ratio:
        // The equalize box belongs to this row and to equalizeLength as well. Both cases set its
        // visibility, so the later call decides, in the order S::values() gives.
        views({ratioNameField, ratioSegments, equalizeBarButton});
        hideSeparatorLine(SeparatorUpperLines::Ratio, hide);
        break;
    // Has no line of its own to hide; the box stands below the ratio segments under the ratio
    // line.
    case S::equalizeLength: views({equalizeBarButton}); break;
    case S::horizontalSymbols:
        views({horizontalSymbolNameField, horizontalSymbolStackView});
        hideSeparatorLine(SeparatorUpperLines::HorizonSymbol, hide);
        break;
    case S::colsAndRows:
        views({colsNameField, colsStackView, rowsNameField, rowsStackView});
        hideSeparatorLine(SeparatorUpperLines::ColsRows, hide);
        break;
    case S::cellSize:
        views({cellSizeNameField, cellSizePopUpButton});
        hideSeparatorLine(SeparatorUpperLines::CellSize, hide);
        break;
    case S::qrCodeVersion:
        views({qrVersionNameField, qrVersionStackView});
        hideSeparatorLine(SeparatorUpperLines::QrVersion, hide);
        break;
    case S::showCharacters:
        // This shows the alignment segments for every protocol that offers the row.
        // updateBarcodePropertyItems may hide them again afterwards.
        views({showCharacterButton, showCharacterSegments});
        hideSeparatorLine(SeparatorUpperLines::ShowCharacters, hide);
        break;
    case S::addBearerBars:
    case S::addMargins:
        views({property == S::addBearerBars ? static_cast<QWidget*>(addBearerBarButton) : addMarginsButton});
        // One line above both rows: it goes only when both do.
        hideSeparatorLine(SeparatorUpperLines::AddBearerBar,
                          flags_[S(S::addBearerBars).position()] && flags_[S(S::addMargins).position()]);
        break;
    case S::macros:
        views({macroNameField, macroPopUpButton});
        hideSeparatorLine(SeparatorUpperLines::Macro, hide);
        break;
    }
}

// With Auto on, the count can be seen but not changed, while the box itself stays usable so that
// Auto can be switched off again.
void TVBarcodeSettingViewController::enableAutoColsViews(bool on) {
    colsAutoButton->setEnabled(true);
    colsValueField->setEnabled(!on);
    colsStepper->setEnabled(!on);
}

void TVBarcodeSettingViewController::enableAutoRowsViews(bool on) {
    // Needed after a Micro PDF417, for which updateBarcodePropertyItems disables this box; without
    // it the box would stay disabled for the next barcode.
    rowsAutoButton->setEnabled(true);
    rowsValueField->setEnabled(!on);
    rowsStepper->setEnabled(!on);
}

// The Auto box is left alone here: no code in this panel disables it, so there is nothing to
// restore.
void TVBarcodeSettingViewController::enableAutoQrVersionViews(bool on) {
    qrVersionField->setEnabled(!on);
    qrVersionStepper->setEnabled(!on);
}

// Bearer bars can be chosen only while margins are on. With margins off the box is greyed but
// keeps its check mark, and the barcode's bearer setting is not touched.
void TVBarcodeSettingViewController::enableAddMargin(bool on) {
    addMarginsButton->setChecked(on);
    addBearerBarButton->setEnabled(on);
}

// ---- refresh

void TVBarcodeSettingViewController::printerChanged() {
    // The slider does not exist until the view is loaded, and the first refresh after that sets
    // the ticks anyway.
    if (isViewLoaded()) changeBarcodeWidthSliderTickMarks();
}

void TVBarcodeSettingViewController::changeBarcodeWidthSliderTickMarks() {
    // Lowering the maximum can make Qt move the slider value. The blocker keeps that from being
    // announced as a change.
    const QSignalBlocker quiet(widthSlider);
    // Positions count from 0, so four ticks need a maximum of 3 and three ticks a maximum of 2.
    widthSlider->setMaximum(BarcodeWidthTable::numberOfWidthTicks(document()) - 1);
}

// Visibility comes before the values, because filling the character row may hide its segments
// again and the opposite order would bring them back. With no barcode as the first object the
// panel keeps what it shows.
void TVBarcodeSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    if (objects.empty() || !isViewLoaded()) return;
    auto barcode = std::dynamic_pointer_cast<NCWBarcode>(objects.front());
    if (!barcode) return;
    setLanguage(CoreBcdProtocol(barcode->bcdProtocol()));
    updateBarcodeSidebarProperty(*barcode);
    updateBarcodePropertyItems(*barcode);
}

void TVBarcodeSettingViewController::updateBarcodeSidebarProperty(NCWBarcode& barcode) {
    const EditBarcodeSidebarPropertySet offered = BarcodeSidebar::editableSidebarProperty(barcode.bcdProtocol());
    // Goes through all properties, not only the offered ones, so that rows left over from the
    // previously selected barcode disappear.
    for (S property : S::values()) {
        setHideFlag(property, offered.count(property) == 0);
        // Width and cell size can be visible yet disabled, depending on the mode of the target
        // objects; the other rows are not checked for it here.
        if (property == S::width) widthSlider->setEnabled(property.isEnabled(targetObjectMode()));
        if (property == S::cellSize) cellSizePopUpButton->setEnabled(property.isEnabled(targetObjectMode()));
    }
}

// Fills the offered rows from the barcode. It is not purely a reader: the PDF417 cases store
// clamped counts, and for a Micro model they also store the automatic ECC level.
void TVBarcodeSettingViewController::updateBarcodePropertyItems(NCWBarcode& barcode) {
    const CoreBcdProtocol protocol(barcode.bcdProtocol());
    protocolNameField->setText(protocol.localizedDisplayName());
    // Control codes in the data are turned into something visible for display, with the flag
    // telling one-dimensional codes from the rest. The barcode's data stays as it is.
    dataField->setText(
        ControlCode::visualizeBarcodeControlCode(QString::fromStdString(barcode.data()), protocol.is1DBarcode()));
    // Each of these is null when the barcode lacks that kind of properties, which is why the cases
    // below test them before use.
    auto* pdf = barcode.PDF417();
    auto* bar = barcode.DataBar();
    auto* qr = barcode.QRCode();
    auto* dm = barcode.DataMatrix();
    for (S property : BarcodeSidebar::editableSidebarProperty(protocol)) {
        switch (property.position()) {
        case S::eccLevelPDF:
            if (pdf) {
                const bool micro = pdf->model() == NCWPDF417Model::Micro;
                eccLevelAutoButton->setEnabled(!micro);
                // Micro has no level to choose, so Auto is written to the barcode and its box
                // disabled. For other models the empty value only redraws the stored level.
                updatePDF417EccLevelItems(micro ? std::optional<NCWPDF417ECCLevel>(NCWPDF417ECCLevel::Auto) : std::nullopt);
            }
            break;
        case S::width: {
            // PDF417 and DataBar keep a width of their own, and it takes precedence over the
            // barcode's. updateBarcodeWidth writes in the same order, so the panel shows the value
            // it changes.
            const BarcodeWidthTable width(pdf ? pdf->width() : bar ? bar->width() : barcode.width());
            // The maximum has to be right before the value is set, as Qt limits a value to the
            // range: L sits on tick 3 with XS and would be cut to 2 under the smaller maximum.
            changeBarcodeWidthSliderTickMarks();
            const QSignalBlocker quiet(widthSlider);
            widthSlider->setValue(width.getIndex(BarcodeWidthTable::isSupportingXS(document())));
            widthLabel->setText(width.getWidthName());
            break;
        }
        case S::ratio:
            ratioSegmentedControl->button(BarcodeRatioTable(barcode.ratio()).rawValue())->setChecked(true);
            break;
        case S::equalizeLength: equalizeBarButton->setChecked(barcode.equalizeBar()); break;
        case S::horizontalSymbols:
            if (bar) {
                preNumOfHorizontalSymbols_ = QString::number(bar->expColum());
                horizontalSymbolField->setText(preNumOfHorizontalSymbols_);
                // The count can be edited only for the stacked model; for other DataBar models it
                // is shown but disabled.
                const bool stacked = bar->model() == NCWDatabarModel::ExpandedStacked;
                horizontalSymbolField->setEnabled(stacked);
                horizontalSymbolStepper->setEnabled(stacked);
            }
            break;
        case S::colsAndRows:
            if (pdf) {
                colsAutoButton->setChecked(pdf->autoColumn());
                enableAutoColsViews(pdf->autoColumn());
                // Clamps the stored count and writes it back directly, outside barcodeObjectEdit,
                // so the field and the barcode agree after a refresh.
                updateCols(pdf->column(), barcode);
                rowsAutoButton->setChecked(pdf->autoRow());
                enableAutoRowsViews(pdf->autoRow());
                updateRows(pdf->row(), barcode);
                // Must follow the two row calls above, because enableAutoRowsViews has just
                // enabled the Auto box. Micro shows the rows as automatic and locks all three
                // controls; the column controls stay as set.
                if (pdf->model() == NCWPDF417Model::Micro) {
                    rowsAutoButton->setEnabled(false);
                    rowsAutoButton->setChecked(true);
                    rowsValueField->setEnabled(false);
                    rowsStepper->setEnabled(false);
                }
            }
            break;
        case S::cellSize: {
            // With neither QR Code nor Data Matrix properties the index stays -1, which leaves the
            // popup without a current item.
            int index = -1;
            if (qr) index = BarcodeCellSize(qr->cellSize()).rawValue();
            if (dm) index = BarcodeCellSize(dm->cellSize()).rawValue();
            cellSizePopUpButton->setCurrentIndex(index);
            break;
        }
        case S::qrCodeVersion:
            if (qr) {
                qrVersionAuto->setChecked(qr->autoVersion());
                enableAutoQrVersionViews(qr->autoVersion());
                // Remembered as the text to put back when a later entry cannot be parsed.
                preQrCodeVersion_ = QString::number(qr->version());
                qrVersionField->setText(preQrCodeVersion_);
                const auto [lo, hi] = BarcodeSidebar::qrCodeVersionRange(qr->model());
                qrVersionStepper->setMinimum(static_cast<double>(lo));
                qrVersionStepper->setMaximum(static_cast<double>(hi));
                // A stored version outside the model's range shows as it is.
                qrVersionStepper->setValue(static_cast<double>(qr->version()));
            }
            break;
        case S::showCharacters: {
            // A DataBar's own settings go before the barcode's, matching the place
            // writeDataBarOrBarcode writes to.
            const bool show = bar ? bar->showChar() : barcode.showChar();
            const NCWBarcodeCharacterAlign align = bar ? bar->charAlign() : barcode.charAlign();
            showCharacterButton->setChecked(show);
            showCharacterSegments->setEnabled(show);
            showCharacterSegmentedControl->button(BarcodeCharacterAlign(align).rawValue())->setChecked(true);
            const auto [lo, hi] = protocol.numberOfDigitsRange(std::nullopt);
            // With equal limits the number of digits is fixed, and no alignment is offered. Only
            // the segments go, the check box stays. This relies on the row having been shown
            // before, in updateBarcodeSidebarProperty.
            if (lo == hi) showCharacterSegments->hide();
            break;
        }
        case S::addBearerBars: addBearerBarButton->setChecked(barcode.bearerBar()); break;
        // Goes through enableAddMargin rather than setting the box alone, so the bearer box is
        // enabled or greyed along with it.
        case S::addMargins: enableAddMargin(bar ? bar->enableMargin() : barcode.enableMargin()); break;
        case S::macros:
            if (dm) macroPopUpButton->setCurrentIndex(static_cast<int>(dm->macro().rawValue()));
            break;
        }
    }
}

void TVBarcodeSettingViewController::setStepper(TVStepper* stepper, int64_t value) {
    stepper->setValue(static_cast<double>(value));
}

// Serves both the refresh and the user's actions. With a level it writes first; in either case it
// then draws the controls from what the barcode holds, so they show the stored level even if the
// setter kept another.
void TVBarcodeSettingViewController::updatePDF417EccLevelItems(std::optional<NCWPDF417ECCLevel> level) {
    barcodeObjectEdit([&](NCWBarcode& barcode) {
        auto* pdf = barcode.PDF417();
        if (!pdf) return false;
        const int64_t before = pdf->eccLevel().rawValue();
        if (level) pdf->setEccLevel(*level);
        const NCWPDF417ECCLevel now = pdf->eccLevel();
        // Setting the slider below is only a redraw and must not be announced as a new value.
        const QSignalBlocker quiet(eccLevelSlider);
        if (!(now == NCWPDF417ECCLevel::Auto)) {
            eccLevelAutoButton->setChecked(false);
            eccLevelSlider->setEnabled(true);
            eccLevelSlider->setValue(static_cast<int>(now.getIntLevel()));
            eccLevelLabel->setText(text("Level") + QStringLiteral(".") + QString::number(now.getIntLevel()));
        } else {
            eccLevelAutoButton->setChecked(true);
            // The slider keeps its last position while greyed. eccLevelAutoButtonChanged takes
            // that position as the level when Auto is switched off.
            eccLevelSlider->setEnabled(false);
            eccLevelLabel->setText(text("Auto"));
        }
        return now.rawValue() != before;
    });
}

// Brings a count into the range of this PDF417 and puts it in four places: the remembered text,
// the field, the stepper and the barcode. It does not report a change, so callers that need to
// know compare the column before and after.
void TVBarcodeSettingViewController::updateCols(int64_t count, NCWBarcode& barcode) {
    auto* pdf = barcode.PDF417();
    if (!pdf) return;
    const auto [lo, hi] = BarcodeSidebar::pdf417ColumnRange(*pdf);
    // If the range is 1 to 30, a typed 45 becomes 30 and 0 becomes 1.
    const int64_t clamped = normalize(count, lo, hi);
    preColsValue_ = QString::number(clamped);
    colsValueField->setText(preColsValue_);
    // The range can differ between barcodes, so the limits are renewed before the value goes into
    // the stepper.
    colsStepper->setMaximum(static_cast<double>(hi));
    colsStepper->setMinimum(static_cast<double>(lo));
    setStepper(colsStepper, clamped);
    pdf->setColumn(clamped);
}

// Works like updateCols but leaves the stepper limits as viewDidLoad set them. A step beyond the
// narrower range of this barcode is pulled back by the clamp, and the stepper is set to the
// clamped count.
void TVBarcodeSettingViewController::updateRows(int64_t count, NCWBarcode& barcode) {
    auto* pdf = barcode.PDF417();
    if (!pdf) return;
    const auto [lo, hi] = BarcodeSidebar::pdf417RowRange(*pdf);
    const int64_t clamped = normalize(count, lo, hi);
    preRowsValue_ = QString::number(clamped);
    rowsValueField->setText(preRowsValue_);
    setStepper(rowsStepper, clamped);
    pdf->setRow(clamped);
}

// ---- actions

std::optional<int64_t> TVBarcodeSettingViewController::parseField(QLineEdit* field, const QString& remembered) {
    // An entry that is no count, such as an empty field, is replaced by the last accepted text.
    // The empty result then makes the caller skip the edit, so the barcode keeps its number.
    const auto v = NumberingPropertyViewController::parseCount(field->text());
    if (!v) field->setText(remembered);
    return v;
}

void TVBarcodeSettingViewController::editButtonPushed() {
    // Without a barcode as the first target the button does nothing.
    if (auto barcode = barcodeObj()) showBarcodeEditSheet(barcode);
}

// Switching Auto off has no level of its own to go to, so the position the greyed slider kept is
// used.
void TVBarcodeSettingViewController::eccLevelAutoButtonChanged() {
    updatePDF417EccLevelItems(eccLevelAutoButton->isChecked()
                                  ? NCWPDF417ECCLevel(NCWPDF417ECCLevel::Auto)
                                  : NCWPDF417ECCLevel::initIntLevel(eccLevelSlider->sliderPosition()));
}

void TVBarcodeSettingViewController::eccLevelSliderChanged() {
    // Runs during a drag as well, so each position passed is written as a level.
    updatePDF417EccLevelItems(NCWPDF417ECCLevel::initIntLevel(eccLevelSlider->sliderPosition()));
}

void TVBarcodeSettingViewController::widthSliderChanged() {
    const bool xs = BarcodeWidthTable::isSupportingXS(document());
    const BarcodeWidthTable width =
        BarcodeWidthTable::init(widthSlider->sliderPosition(), xs).value_or(BarcodeWidthTable::M);
    auto barcode = barcodeObj();
    // Narrow bars together with the 2:1 ratio bring up a warning. It does not hold anything back:
    // the width is written below whatever the user does with the alert.
    if ((width == BarcodeWidthTable::XS || width == BarcodeWidthTable::S) && barcode &&
        barcode->ratio().value() == NCWBarcodeRatio::Ratio2)
        showBarcodeCollapseAlert();
    widthLabel->setText(width.getWidthName());
    updateBarcodeWidth(width.engineWidth());
}

// The counterpart of widthSliderChanged: it warns about the same pairing of narrow width and 2:1
// ratio when the ratio is the part being changed. The ratio is written either way.
void TVBarcodeSettingViewController::ratioSegmentedControlChanged() {
    const BarcodeRatioTable ratio =
        BarcodeRatioTable::init(ratioSegmentedControl->checkedId()).value_or(BarcodeRatioTable::Ratio3);
    auto barcode = barcodeObj();
    if (ratio == BarcodeRatioTable::Ratio2 && barcode &&
        (barcode->width().value() == NCWBarcodeWidth::Small || barcode->width().value() == NCWBarcodeWidth::Medium))
        showBarcodeCollapseAlert();
    barcodeObjectEdit([&](NCWBarcode& b) {
        const int64_t before = b.ratio().rawValue();
        b.setRatio(ratio.engineRatio());
        // The stored ratio is read back, so choosing the ratio already set reports no change.
        return b.ratio().rawValue() != before;
    });
}

void TVBarcodeSettingViewController::equalizeBarcodeLengthButtonChanged() {
    const bool on = isOn(*equalizeBarButton);
    barcodeObjectEdit([&](NCWBarcode& b) { return writeReadBack(b, &NCWBarcode::equalizeBar, &NCWBarcode::setEqualizeBar, on); });
}

void TVBarcodeSettingViewController::numberOfHorizontalSymbolFieldChanged() {
    if (auto v = parseField(horizontalSymbolField, preNumOfHorizontalSymbols_)) updateNumberOfHorizontalSymbols(*v);
}

void TVBarcodeSettingViewController::colsFieldChanged() {
    if (auto v = parseField(colsValueField, preColsValue_)) colsOrRowsChanged(true, *v);
}

void TVBarcodeSettingViewController::rowsFieldChanged() {
    if (auto v = parseField(rowsValueField, preRowsValue_)) colsOrRowsChanged(false, *v);
}

void TVBarcodeSettingViewController::numberOfHorizontalSymbolStepperChanged(double value) {
    // The cast drops a fraction, and the count is clamped and made even in the called method, so
    // the stepper's value needs no check here.
    updateNumberOfHorizontalSymbols(static_cast<int64_t>(value));
}

void TVBarcodeSettingViewController::colsStepperChanged(double value) {
    colsOrRowsChanged(true, static_cast<int64_t>(value));
}

void TVBarcodeSettingViewController::colsAutoButtonChanged() { autoColsOrRowsChanged(true); }

void TVBarcodeSettingViewController::rowsStepperChanged(double value) {
    colsOrRowsChanged(false, static_cast<int64_t>(value));
}

void TVBarcodeSettingViewController::rowsAutoButtonChanged() { autoColsOrRowsChanged(false); }

void TVBarcodeSettingViewController::qrCodeVersionStepperChanged(double value) {
    updateQrVersion(static_cast<int64_t>(value));
}

// Shared by the fields and steppers of both counts; cols picks which of the two is meant.
void TVBarcodeSettingViewController::colsOrRowsChanged(bool cols, int64_t count) {
    barcodeObjectEdit([&](NCWBarcode& b) {
        auto* pdf = b.PDF417();
        if (!pdf) return false;
        const int64_t before = cols ? pdf->column() : pdf->row();
        cols ? updateCols(count, b) : updateRows(count, b);
        // Compared after clamping: at an upper limit of 30, asking for 31 stores 30 again and
        // reports no change, while the field and stepper still jump back to 30.
        return (cols ? pdf->column() : pdf->row()) != before;
    });
}

void TVBarcodeSettingViewController::autoColsOrRowsChanged(bool cols) {
    QCheckBox* box = cols ? colsAutoButton : rowsAutoButton;
    const bool on = isOn(*box);
    // The field and stepper follow the box at once, before the edit.
    cols ? enableAutoColsViews(on) : enableAutoRowsViews(on);
    QLineEdit* field = cols ? colsValueField : rowsValueField;
    barcodeObjectEdit([&](NCWBarcode& b) {
        auto* pdf = b.PDF417();
        if (!pdf) return false;
        const bool before = cols ? pdf->autoColumn() : pdf->autoRow();
        cols ? pdf->setAutoColumn(on) : pdf->setAutoRow(on);
        // The number in the field is clamped and written again once Auto has been switched, using
        // the range that holds then. If the field has no readable number, the stored count is left
        // alone.
        if (auto v = NumberingPropertyViewController::parseCount(field->text())) cols ? updateCols(*v, b) : updateRows(*v, b);
        return (cols ? pdf->autoColumn() : pdf->autoRow()) != before;
    });
}

void TVBarcodeSettingViewController::cellSizePopUpButtonChanged() {
    // No current item gives the index -1, which has no size, so nothing is written.
    if (auto size = BarcodeCellSize::init(cellSizePopUpButton->currentIndex())) updateBarcodeCellSize(*size);
}

void TVBarcodeSettingViewController::qrCodeVersionFieldChanged() {
    if (auto v = parseField(qrVersionField, preQrCodeVersion_)) updateQrVersion(*v);
}

void TVBarcodeSettingViewController::qrCodeVersionAutoButtonChanged() {
    const bool on = isOn(*qrVersionAuto);
    enableAutoQrVersionViews(on);
    using QR = NCWBarcode::QRCodeProperties;
    barcodeObjectEdit([&](NCWBarcode& b) {
        auto* qr = b.QRCode();
        // Without QR Code properties the left side is false, so the setter is not reached and no
        // change is reported.
        return qr && writeReadBack(*qr, &QR::autoVersion, &QR::setAutoVersion, on);
    });
}

void TVBarcodeSettingViewController::showCharactersButtonChanged() {
    const bool on = isOn(*showCharacterButton);
    updateBarcodeShowCharacters(on);
    // Alignment matters only for characters that are shown, so the segments follow the box; the
    // chosen alignment stays stored while they are greyed.
    showCharacterSegments->setEnabled(on);
}

void TVBarcodeSettingViewController::showCharactersSegmentedControlChanged() {
    // The checked id is a position in the table, not an engine value, so it has to pass through
    // engineAlign before it is written.
    if (auto align = BarcodeCharacterAlign::init(showCharacterSegmentedControl->checkedId()))
        updateBarcodeCharactersAlign(align->engineAlign());
}

void TVBarcodeSettingViewController::addBearerBarsButtonChanged() {
    const bool on = isOn(*addBearerBarButton);
    barcodeObjectEdit([&](NCWBarcode& b) { return writeReadBack(b, &NCWBarcode::bearerBar, &NCWBarcode::setBearerBar, on); });
}

void TVBarcodeSettingViewController::addMarginButtonChanged() {
    const bool on = isOn(*addMarginsButton);
    // The warning comes only when margins are switched off, and the setting is written regardless
    // of it.
    if (isOff(*addMarginsButton)) showBarcodeCollapseAlert();
    enableAddMargin(on);
    updateBarcodeAddMargin(on);
}

void TVBarcodeSettingViewController::macroPopUpButtonChanged() {
    const int index = macroPopUpButton->currentIndex();
    barcodeObjectEdit([&](NCWBarcode& b) {
        auto* dm = b.DataMatrix();
        if (!dm) return false;
        const int64_t before = dm->macro().rawValue();
        // An index that is no macro leaves the stored one in place, and the comparison below then
        // reports no change.
        if (auto macro = NCWDataMatrixMacro::init(index)) dm->setMacro(*macro);
        return dm->macro().rawValue() != before;
    });
}

// ---- value operations

void TVBarcodeSettingViewController::updateBarcodeWidth(NCWBarcodeWidth width) {
    using PDF = NCWBarcode::PDF417Properties;
    barcodeObjectEdit([&](NCWBarcode& b) {
        // PDF417 has to be tested first, since the shared helper knows only DataBar and the
        // barcode itself and would write the width to the wrong place.
        if (auto* pdf = b.PDF417()) return writeValue(*pdf, &PDF::width, &PDF::setWidth, width);
        return writeDataBarOrBarcode(b, &NCWBarcode::DataBarProperties::width,
                                     &NCWBarcode::DataBarProperties::setWidth, &NCWBarcode::width,
                                     &NCWBarcode::setWidth, width);
    });
}

// Only QR Code and Data Matrix take a cell size. The protocol decides which properties are
// written; for other protocols the step reports no change.
void TVBarcodeSettingViewController::updateBarcodeCellSize(BarcodeCellSize size) {
    barcodeObjectEdit([&](NCWBarcode& b) {
        const NCWCellSize cell = size.getCellSize();
        if (b.bcdProtocol() == CoreBcdProtocol::QRCODE) {
            auto* qr = b.QRCode();
            if (!qr) return true;
            // Compared before the write, because afterwards the old size is gone.
            const bool changed = !(qr->cellSize() == cell);
            qr->setCellSize(cell);
            return changed;
        }
        if (b.bcdProtocol() == CoreBcdProtocol::DATAMATRIX) {
            auto* dm = b.DataMatrix();
            if (!dm) return true;
            const bool changed = !(dm->cellSize() == cell);
            dm->setCellSize(cell);
            return changed;
        }
        return false;
    });
}

void TVBarcodeSettingViewController::updateBarcodeShowCharacters(bool on) {
    using Bar = NCWBarcode::DataBarProperties;
    barcodeObjectEdit([&](NCWBarcode& b) {
        // The four member pointers and the value must agree on a single type, which the helper's
        // template deduces from all of them. A getter returning another type than its setter takes
        // would not compile.
        return writeDataBarOrBarcode(b, &Bar::showChar, &Bar::setShowChar, &NCWBarcode::showChar, &NCWBarcode::setShowChar, on);
    });
}

void TVBarcodeSettingViewController::updateBarcodeCharactersAlign(NCWBarcodeCharacterAlign align) {
    using Bar = NCWBarcode::DataBarProperties;
    barcodeObjectEdit([&](NCWBarcode& b) {
        return writeDataBarOrBarcode(b, &Bar::charAlign, &Bar::setCharAlign, &NCWBarcode::charAlign,
                                     &NCWBarcode::setCharAlign, align);
    });
}

void TVBarcodeSettingViewController::updateBarcodeAddMargin(bool on) {
    using Bar = NCWBarcode::DataBarProperties;
    // The step writes the margin setting only. Greying the bearer box is left to enableAddMargin,
    // which the caller runs before this.
    barcodeObjectEdit([&](NCWBarcode& b) {
        return writeDataBarOrBarcode(b, &Bar::enableMargin, &Bar::setEnableMargin, &NCWBarcode::enableMargin,
                                     &NCWBarcode::setEnableMargin, on);
    });
}

// Takes a version from the field or the stepper and limits it to what the QR model allows. The
// remembered text, the field and the stepper all get the clamped number, so a rejected entry is
// corrected on screen as well.
void TVBarcodeSettingViewController::updateQrVersion(int64_t version) {
    barcodeObjectEdit([&](NCWBarcode& b) {
        auto* qr = b.QRCode();
        if (!qr) return false;
        const auto [lo, hi] = BarcodeSidebar::qrCodeVersionRange(qr->model());
        // If the model's range is 1 to 40, a typed 99 is shown and stored as 40.
        const int64_t clamped = normalize(version, lo, hi);
        preQrCodeVersion_ = QString::number(clamped);
        qrVersionField->setText(preQrCodeVersion_);
        setStepper(qrVersionStepper, clamped);
        const int64_t before = qr->version();
        qr->setVersion(clamped);
        // The controls are already updated at this point, so they are corrected even when the
        // stored version stays the same and no change is reported.
        return qr->version() != before;
    });
}

// Puts the corrected count into the remembered text, the field and the stepper first and then
// writes it to the DataBar. Without a barcode it returns before touching any of them.
void TVBarcodeSettingViewController::updateNumberOfHorizontalSymbols(int64_t count) {
    auto barcode = barcodeObj();
    if (!barcode) return;
    const auto [lo, hi] = BarcodeSidebar::rangeOfHorizontalSymbols(barcode->bcdProtocol());
    // Stacked rows come in pairs: an odd count goes up to the next even one.
    // Clamping before the step keeps it from overflowing on the largest count.
    const int64_t inRange = normalize(count, lo, hi);
    // With a range of 2 to 22, 7 becomes 8 and 99 becomes 22. The second clamp matters only for an
    // odd upper limit: the step up from it would leave the range, so the limit itself is used.
    const int64_t even = normalize(inRange % 2 != 0 ? inRange + 1 : inRange, lo, hi);
    preNumOfHorizontalSymbols_ = QString::number(even);
    horizontalSymbolField->setText(preNumOfHorizontalSymbols_);
    setStepper(horizontalSymbolStepper, even);
    barcodeObjectEdit([&](NCWBarcode& b) {
        auto* bar = b.DataBar();
        if (!bar) return false;
        const int64_t before = bar->expColum();
        bar->setExpColum(even);
        // Reads the count back, so an entry that ends up at the stored number, such as 7 when 8 is
        // stored, is no change.
        return bar->expColum() != before;
    });
}

void TVBarcodeSettingViewController::showBarcodeCollapseAlert() {
    // No alert appears while the panel is not on screen; the caller's change goes ahead all the
    // same.
    if (!isVisible()) return;
    auto* alert = new QMessageBox(window());
    alert->setWindowTitle(alertTitle(window()));
    // Qt deletes the box when it closes, so no pointer to it has to be kept.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("barcodeCollapseAlert"));
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(text("The bar code created with the specified settings may not be read correctly."));
    WindowPlacement::fitTitle(*alert);
    // open() returns at once instead of waiting for an answer, so the caller goes on to write its
    // setting while the alert is still showing.
    alert->open();
}

// The parameter is unnamed and unused; the barcode is looked up again, so the sheet gets the first
// target as it is at this moment.
void TVBarcodeSettingViewController::showBarcodeEditSheet(const std::shared_ptr<NCWBarcode>&) {
    std::unique_ptr<ViewController> made = LayoutRegistry::instantiate(QStringLiteral("EditBarcodeData"));
    auto* sheet = dynamic_cast<EditBarcodeDataEditing*>(made.get());
    // The layout may yield nothing or another kind of controller, and the cast gives null for
    // both. On this return the unique_ptr still owns the controller and deletes it.
    if (!sheet || !isVisible()) return;
    auto barcode = barcodeObj();
    // The barcode is handed over before the sheet opens, so the sheet has its data when it
    // appears.
    if (document() && barcode) sheet->setSelectedBarcode(*document(), barcode);
    // release() gives up ownership, so from here on the unique_ptr no longer deletes the
    // controller.
    openBarcodeSheet(window(), made.release());
}
