/*
 * Carries values both ways between the panel's controls and the selected objects. A new selection
 * or a new measurement unit refills the rows from the objects. Typed values, alignment, scaling,
 * turns and stacking order run inside objectEdit, whose callback returns whether anything really
 * changed. A held stepper writes straight to the objects at each step, and the undo point follows
 * once, from the delegate call with the start and end values. Fields and steppers work in the
 * display unit and objects in engine units, so values pass through the CommonOperateWrapper
 * conversions on each crossing.
 */
#include "LabelObjectSettings/TVLayoutSettingViewController.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "LabelObjectSettings/TVLayoutSettingControls.h"
#include "LabelObjectSettings/TVSegmentedControl.h"

#include "NCWNgx.h"
#include "Object/NCWBarcode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using ObjectList = TVSettingViewController::ObjectList;
using Unit = CommonOperateWrapper;

// Takes a snapshot of one property, in list order, so an edit can compare the state before and
// after itself. The front() call inside decltype is never evaluated, so an empty list gives an
// empty vector.
template <class Read>
auto readAll(const ObjectList& objects, Read read) {
    std::vector<decltype(read(*objects.front()))> out;
    for (const auto& o : objects) out.push_back(read(*o));
    return out;
}

// The value must be in the display unit, like the stepper's bounds. With bounds 0 to 100, 120
// becomes 100 and -5 becomes 0.
double clampTo(double value, const TVStepper* stepper) {
    return std::max(std::min(value, stepper->maximum()), stepper->minimum());
}

// A size that follows another through the ratio may bounce between the two
// bounds once; more would mean the ratio fits neither and must stop.
thread_local int ratioDepth = 0;

}  // namespace

TVLayoutSettingViewController::TVLayoutSettingViewController(QWidget* parent) : TVSettingViewController(parent) {}

TVLayoutSettingViewController::~TVLayoutSettingViewController() = default;

// Creates the controls, lays them out, then fills in the texts, because setTexts dereferences the
// labels and buttons. The unit observer comes last, as its callback writes into the finished
// fields and steppers.
void TVLayoutSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* grid = new QGridLayout(this);
    // These helpers take the member pointer by reference, so the call itself assigns the member.
    auto label = [this](QLabel*& l) { l = new QLabel(this); };
    auto field = [this](QLineEdit*& f, const char* name) { f = makeValueField(this, name); };
    auto stepper = [this](TVStepper*& s, const char* name, void (TVLayoutSettingViewController::*action)()) {
        s = makeValueStepper(this, name, action);
        // Two routes leave a stepper: the action signal runs the live change at each step, and the
        // delegate gets the start and end values that decide on an undo point.
        s->setDelegate(this);
    };
    auto button = [this](QPushButton*& b, const char* name, void (TVLayoutSettingViewController::*action)()) {
        b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    };
    titleField = new QLineEdit(this);
    titleField->setReadOnly(true);
    // A heading, not a field: Tab passes it by.
    titleField->setFocusPolicy(Qt::NoFocus);
    titleField->setFrame(false);
    positionHorizontalSegment =
        new TVSegmentedControl({sidebarString(QStringLiteral("Left")), sidebarString(QStringLiteral("Center")),
                                sidebarString(QStringLiteral("Right"))},
                               this);
    positionHorizontalSegment->setObjectName(QStringLiteral("positionHorizontalSegment"));
    positionVerticalSegment =
        new TVSegmentedControl({sidebarString(QStringLiteral("Top")), sidebarString(QStringLiteral("Middle")),
                                sidebarString(QStringLiteral("Bottom"))},
                               this);
    positionVerticalSegment->setObjectName(QStringLiteral("positionVerticalSegment"));
    connect(positionHorizontalSegment, &TVSegmentedControl::activated, this,
            [this] { positionHorizontalSegmentChanged(); });
    connect(positionVerticalSegment, &TVSegmentedControl::activated, this,
            [this] { positionVerticalSegmentChanged(); });
    alignPrintAreaCheck = new QCheckBox(this);
    alignPrintAreaCheck->setObjectName(QStringLiteral("alignPrintAreaCheck"));
    // Connected to clicked because setChecked does not emit it: reflectSelectedObjectsInfo can set
    // the box without coming back through alignPrintAreaChanged, which itself reflects again.
    connect(alignPrintAreaCheck, &QCheckBox::clicked, this, [this] { alignPrintAreaChanged(); });
    label(xField);
    xField->setText(QStringLiteral("X"));
    field(xText, "xText");
    stepper(xStepper, "xStepper", &TVLayoutSettingViewController::xChanged);
    label(yField);
    yField->setText(QStringLiteral("Y"));
    field(yText, "yText");
    stepper(yStepper, "yStepper", &TVLayoutSettingViewController::yChanged);
    label(sizeField);
    button(fitSizePrintAreaButton, "fitSizePrintAreaButton", &TVLayoutSettingViewController::fitSizePrintAreaClicked);
    // Has no handler: the box is read at the moment a size is changed or scaled, so ticking it
    // alters no object by itself.
    fixRatioCheck = new QCheckBox(this);
    fixRatioCheck->setObjectName(QStringLiteral("fixRatioCheck"));
    label(widthField);
    field(widthText, "widthText");
    stepper(widthStepper, "widthStepper", &TVLayoutSettingViewController::widthChanged);
    label(heightField);
    field(heightText, "heightText");
    stepper(heightStepper, "heightStepper", &TVLayoutSettingViewController::heightChanged);
    label(rotateField);
    button(rotateLeftButton, "rotateLeftButton", &TVLayoutSettingViewController::rotateLeftClicked);
    button(rotateRightButton, "rotateRightButton", &TVLayoutSettingViewController::rotateRightClicked);
    label(orderField);
    button(backwardButton, "backwardButton", &TVLayoutSettingViewController::backwardClicked);
    button(forwardButton, "forwardButton", &TVLayoutSettingViewController::forwardClicked);

    int row = 0;
    grid->addWidget(titleField, row++, 0, 1, 4);
    grid->addWidget(positionHorizontalSegment, row++, 0, 1, 4);
    grid->addWidget(positionVerticalSegment, row++, 0, 1, 4);
    grid->addWidget(alignPrintAreaCheck, row++, 0, 1, 4);
    addValueRow(*grid, row, xField, xText, xStepper);
    addValueRow(*grid, row, yField, yText, yStepper);
    grid->addWidget(sizeField, row++, 0, 1, 4);
    grid->addWidget(fitSizePrintAreaButton, row++, 0, 1, 4);
    grid->addWidget(fixRatioCheck, row++, 0, 1, 4);
    addValueRow(*grid, row, widthField, widthText, widthStepper);
    addValueRow(*grid, row, heightField, heightText, heightStepper);
    // The two buttons of this row and the next take the columns that hold the field and the
    // stepper above.
    addValueRow(*grid, row, rotateField, rotateLeftButton, rotateRightButton);
    addValueRow(*grid, row, orderField, backwardButton, forwardButton);
    // The row counter now stands one past the last row; the stretch there takes the spare height
    // and keeps the controls together at the top.
    grid->setRowStretch(row, 1);

    setTexts();
    // The callback holds a QPointer instead of this, so a notification that arrives after the
    // panel is destroyed finds null and does nothing. Otherwise it reflects the targets again,
    // which recomputes bounds, steps and texts in the new unit.
    QPointer<TVLayoutSettingViewController> self(this);
    unitObserver_ = ScopedObserver(measurementUnitDidChange, nullptr, [self](const Notification&) {
        if (self) self->reflectSelectedObjectsInfo(self->targetObjects());
    });
}

void TVLayoutSettingViewController::setTexts() {
    titleField->setText(sidebarString(QStringLiteral("Position")));
    alignPrintAreaCheck->setText(sidebarString(QStringLiteral("Fit to print area")));
    sizeField->setText(sidebarString(QStringLiteral("Size")));
    const QString fit = sidebarString(QStringLiteral("Scale to Print Media"));
    fitSizePrintAreaButton->setText(fit);
    // Long translations may not fit the button, so a title over 28 characters is repeated as a
    // tooltip. The 20 characters of the key itself would get none.
    if (fit.size() > 28) fitSizePrintAreaButton->setToolTip(fit);
    fixRatioCheck->setText(sidebarString(QStringLiteral("Fix Aspect Ratio")));
    widthField->setText(sidebarString(QStringLiteral("Width")));
    heightField->setText(sidebarString(QStringLiteral("Height")));
    rotateField->setText(sidebarString(QStringLiteral("Rotate")));
    rotateLeftButton->setText(sidebarString(QStringLiteral("Left")));
    rotateRightButton->setText(sidebarString(QStringLiteral("Right")));
    orderField->setText(sidebarString(QStringLiteral("Order")));
    backwardButton->setText(sidebarString(QStringLiteral("Backward")));
    forwardButton->setText(sidebarString(QStringLiteral("Forward")));
}

// ---- showing the objects

void TVLayoutSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    // Must return before the rows are filled: reflectRow reads the first value and needs at least
    // one object.
    if (objects.empty()) {
        clearObjectInfo();
        return;
    }
    changeAllControllEnabledState(true);
    reflectX(objects);
    reflectY(objects);
    reflectWidth(objects);
    reflectHeight(objects);
    NGXDocument* doc = document();
    alignPrintAreaCheck->setChecked(doc && doc->alignToPrintArea);
    // One barcode in the selection locks the size controls for the whole selection, while
    // position, turns and order stay available. This has to come after
    // changeAllControllEnabledState(true), which would enable them again.
    for (const auto& o : objects)
        if (dynamic_cast<NCWBarcode*>(o.get())) {
            changeSizeControlEnabledState(false);
            break;
        }
}

// Fills one row from the list, which must not be empty. The bounds are in engine units. Values are
// compared exactly with the first: 100, 100, 120 counts as mixed, and the first value still goes
// to the stepper.
void TVLayoutSettingViewController::reflectRow(const ObjectList& objects, double (*read)(NCWObject&), double lower,
                                              double upper, QLineEdit* field, TVStepper* stepper) {
    const std::vector<double> values = readAll(objects, read);
    const bool mixed = std::any_of(values.begin(), values.end(), [&](double v) { return v != values.front(); });
    reflectStepperValue(values.front(), mixed, field, stepper, lower, upper);
}

void TVLayoutSettingViewController::reflectX(const ObjectList& objects) {
    reflectRow(objects, [](NCWObject& o) { return o.position().x; }, minPosition.x(), maxPosition.x(), xText,
               xStepper);
}

void TVLayoutSettingViewController::reflectY(const ObjectList& objects) {
    reflectRow(objects, [](NCWObject& o) { return o.position().y; }, minPosition.y(), maxPosition.y(), yText,
               yStepper);
}

void TVLayoutSettingViewController::reflectWidth(const ObjectList& objects) {
    reflectRow(objects, [](NCWObject& o) { return o.objRect().size.width; }, minSize.width(), maxSize.width(),
               widthText, widthStepper);
}

void TVLayoutSettingViewController::reflectHeight(const ObjectList& objects) {
    reflectRow(objects, [](NCWObject& o) { return o.objRect().size.height; }, minSize.height(), maxSize.height(),
               heightText, heightStepper);
}

// Value and bounds arrive in engine units and are converted here. For mixed values the field is
// empty but the stepper stands at the first object's value, so the next step moves every target to
// one common value counted from there.
void TVLayoutSettingViewController::reflectStepperValue(double value, bool isMultiValue, QLineEdit* field,
                                                        TVStepper* stepper, double lower, double upper) {
    // The bounds go in before the value, since the stepper holds its value within them and the old
    // ones may belong to another unit.
    stepper->setMaximum(Unit::currentUnitValue(upper));
    stepper->setMinimum(Unit::currentUnitValue(lower));
    stepper->setIncrement(AppPreferences::Label::resolution());
    const double shown = Unit::currentUnitValue(value);
    stepper->setValue(shown);
    // The field tells the object's own value; the stepper holds itself within
    // its bounds, which an object placed on the canvas may lie beyond.
    if (isMultiValue)
        field->clear();
    else
        field->setText(Unit::displayValue(shown));
}

// Empties the fields but leaves the steppers' values, which cannot be used while disabled and are
// set again by the next selection.
void TVLayoutSettingViewController::clearObjectInfo() {
    changeAllControllEnabledState(false);
    for (QLineEdit* f : {xText, yText, widthText, heightText}) f->clear();
}

void TVLayoutSettingViewController::changeAllControllEnabledState(bool newState) {
    for (QWidget* w : std::initializer_list<QWidget*>{alignPrintAreaCheck, xText, xStepper, yText, yStepper})
        w->setEnabled(newState);
    changeSizeControlEnabledState(newState);
    for (QWidget* w : {rotateLeftButton, rotateRightButton, backwardButton, forwardButton}) w->setEnabled(newState);
    NGXDocument* doc = document();
    // Alignment needs something to align to: the print area or a second object. One object with
    // alignToPrintArea off therefore leaves the segments disabled. The flag is read from the
    // document because the check box is updated later in the same reflection.
    const bool segments = newState && doc && (doc->alignToPrintArea || doc->selectedObjects().size() > 1);
    positionHorizontalSegment->setEnabled(segments);
    positionVerticalSegment->setEnabled(segments);
}

// Kept apart from the other controls so that a barcode can lock the size alone.
void TVLayoutSettingViewController::changeSizeControlEnabledState(bool newState) {
    for (QWidget* w : std::initializer_list<QWidget*>{fixRatioCheck, widthText, widthStepper, heightText,
                                                      heightStepper, fitSizePrintAreaButton})
        w->setEnabled(newState);
}

// ---- live stepping

void TVLayoutSettingViewController::xChanged() { livePosition(true); }
void TVLayoutSettingViewController::yChanged() { livePosition(false); }
void TVLayoutSettingViewController::widthChanged() { liveSize(true); }
void TVLayoutSettingViewController::heightChanged() { liveSize(false); }

// Gives all targets the same x or y and leaves their other coordinate as it was. It sets the
// modified flag and repaints itself but registers no undo point; that is left to stepper() at the
// end of the press.
void TVLayoutSettingViewController::livePosition(bool x) {
    const ObjectList objects = targetObjects();
    if (objects.empty()) return;
    NGXDocument* doc = document();
    if (doc) doc->ngx().setModifiedFlag();
    TVStepper* s = x ? xStepper : yStepper;
    (x ? xText : yText)->setText(Unit::displayValue(s->value()));
    // The stepper holds the display unit; positions are stored in engine units.
    const double at = Unit::pixelValue(s->value());
    for (const auto& o : objects) {
        DPoint p = o->position();
        (x ? p.x : p.y) = at;
        o->setPosition(p);
    }
    if (doc && doc->windowForSheet()) doc->windowForSheet()->update();
}

// Unlike livePosition, this reflects the whole panel after the change, because one step may alter
// both width and height.
void TVLayoutSettingViewController::liveSize(bool width) {
    const ObjectList objects = targetObjects();
    if (objects.empty()) return;
    NGXDocument* doc = document();
    if (doc) doc->ngx().setModifiedFlag();
    changeEditTargetObjectSize(Unit::pixelValue((width ? widthStepper : heightStepper)->value()), width, objects);
    // The other side may have followed through the ratio.
    reflectSelectedObjectsInfo(objects);
    if (doc && doc->windowForSheet()) doc->windowForSheet()->update();
}

void TVLayoutSettingViewController::stepper(TVStepper*, double startValue, double endValue) {
    NGXDocument* doc = document();
    // The objects already have their new values from the live steps. A press that ends where it
    // began, say 5 to 5, leaves no undo point; 5 to 6 leaves one, however many steps lay between.
    if (!doc || targetObjects().empty() || startValue == endValue) return;
    doc->registerUndoPoint();
    doc->notifyObjectsParameterModification();
}

// ---- typed values and sizes

void TVLayoutSettingViewController::controlTextDidEndEditing(QLineEdit* field) {
    // The result tells objectEdit whether the rectangles differ from the snapshot, so typing the
    // value an object already has reports no change.
    objectEdit([this, field](const ObjectList& objects) {
        if (objects.empty()) return false;
        const auto before = readAll(objects, [](NCWObject& o) { return o.objRect(); });
        if (!field) return false;
        // Without a number in n neither branch below runs, the objects stay as they are and the
        // comparison gives false.
        const std::optional<double> n = Unit::extractDouble(field->text());
        if (n && (field == xText || field == yText)) {
            const bool x = field == xText;
            // Clamped first and converted second, because the stepper's bounds are in the display
            // unit. With a maximum of 300, a typed 500 is converted as 300.
            const double at = Unit::pixelValue(clampTo(*n, x ? xStepper : yStepper));
            for (const auto& o : objects) {
                DPoint p = o->position();
                (x ? p.x : p.y) = at;
                o->setPosition(p);
            }
        }
        if (n && (field == widthText || field == heightText)) {
            const bool width = field == widthText;
            changeEditTargetObjectSize(Unit::pixelValue(clampTo(*n, width ? widthStepper : heightStepper)), width,
                                       objects);
        }
        return readAll(objects, [](NCWObject& o) { return o.objRect(); }) != before;
    });
}

// Each object follows its own ratio. With the ratio kept and the bounds wide enough, a width of
// 200 turns 100 x 50 into 200 x 100 and 100 x 200 into 200 x 400.
void TVLayoutSettingViewController::changeEditTargetObjectSize(double length, bool width, const ObjectList& objects) {
    for (const auto& o : objects) {
        if (width)
            changeObjectWidth(length, *o);
        else
            changeObjectHeight(length, *o);
    }
}

// Takes an engine length but compares in the display unit; both bounds count as inside.
bool TVLayoutSettingViewController::withinBounds(double engineLength, const TVStepper* stepper) const {
    const double shown = Unit::currentUnitValue(engineLength);
    return shown >= stepper->minimum() && shown <= stepper->maximum();
}

// With the ratio kept, 100 x 50 given width 200 gets height 200 * (50 / 100) = 100. If the height
// may be 80 at most, the change is handed to changeObjectHeight with 80, which derives width 80 *
// (100 / 50) = 160 and stores 160 x 80.
void TVLayoutSettingViewController::changeObjectWidth(double width, NCWObject& object) {
    const DRect rect = object.objRect();
    double height = rect.size.height;
    // An object of zero width has no ratio to follow, and the test also avoids dividing by zero;
    // its height is kept.
    if (fixRatioCheck->isChecked() && rect.size.width != 0) height = width * (rect.size.height / rect.size.width);
    // A nested call stores its result even when the derived side is out of bounds, which ends the
    // recursion after one bounce.
    if (withinBounds(height, heightStepper) || ratioDepth > 0) {
        const DPoint at = object.position();
        object.setObjRect(DRect(at.x, at.y, width, ratioDepth > 0 ? std::max(height, 0.0) : height));
        return;
    }
    // The counter outlives the call, so the increment and decrement must stay paired. If it stayed
    // above zero, later size changes would skip the bounds test.
    ++ratioDepth;
    changeObjectHeight(Unit::pixelValue(clampTo(Unit::currentUnitValue(height), heightStepper)), object);
    --ratioDepth;
}

// Mirror of changeObjectWidth. 100 x 50 given height 100 wants width 100 * (100 / 50) = 200; if
// 150 is the widest allowed, changeObjectWidth gets 150 and stores 150 x 75.
void TVLayoutSettingViewController::changeObjectHeight(double height, NCWObject& object) {
    const DRect rect = object.objRect();
    double width = rect.size.width;
    if (fixRatioCheck->isChecked() && rect.size.height != 0) width = height * (rect.size.width / rect.size.height);
    if (withinBounds(width, widthStepper) || ratioDepth > 0) {
        const DPoint at = object.position();
        object.setObjRect(DRect(at.x, at.y, ratioDepth > 0 ? std::max(width, 0.0) : width, height));
        return;
    }
    ++ratioDepth;
    changeObjectWidth(Unit::pixelValue(clampTo(Unit::currentUnitValue(width), widthStepper)), object);
    --ratioDepth;
}

// ---- alignment, scaling, turns and order

void TVLayoutSettingViewController::positionHorizontalSegmentChanged() {
    // Has to be read before the reset below, which would replace the choice with -1.
    const int segment = positionHorizontalSegment->selectedSegment();
    // The segments act like buttons: none stays selected.
    positionHorizontalSegment->setSelectedSegment(-1);
    // Rows follow the order of the segment titles. The first column aligns the objects to each
    // other, the second to the print area; segment 2 gives ObjectRight or PrintRight.
    static const NCWLayoutAlign::Case kPairs[3][2] = {
        {NCWLayoutAlign::ObjectLeft, NCWLayoutAlign::PrintLeft},
        {NCWLayoutAlign::ObjectHorizontalCenter, NCWLayoutAlign::PrintHorizontalCenter},
        {NCWLayoutAlign::ObjectRight, NCWLayoutAlign::PrintRight}};
    // The range test protects the table index and ignores -1, the value for no segment.
    if (segment >= 0 && segment < 3) setLayoutAlign(kPairs[segment][0], kPairs[segment][1]);
}

void TVLayoutSettingViewController::positionVerticalSegmentChanged() {
    // Same sequence as for the horizontal segments: read, reset, then look up the pair in the
    // order top, middle, bottom.
    const int segment = positionVerticalSegment->selectedSegment();
    positionVerticalSegment->setSelectedSegment(-1);
    static const NCWLayoutAlign::Case kPairs[3][2] = {
        {NCWLayoutAlign::ObjectTop, NCWLayoutAlign::PrintTop},
        {NCWLayoutAlign::ObjectVerticalCenter, NCWLayoutAlign::PrintVerticalCenter},
        {NCWLayoutAlign::ObjectBottom, NCWLayoutAlign::PrintBottom}};
    if (segment >= 0 && segment < 3) setLayoutAlign(kPairs[segment][0], kPairs[segment][1]);
}

void TVLayoutSettingViewController::setLayoutAlign(NCWLayoutAlign objectAlign, NCWLayoutAlign printAreaAlign) {
    NGXDocument* doc = document();
    if (!doc) return;
    // The check box picks one of the two cases here, before the edit starts, so the callback
    // carries a single alignment.
    const NCWLayoutAlign align = alignPrintAreaCheck->isChecked() ? printAreaAlign : objectAlign;
    objectEdit([doc, align](const ObjectList& objects) {
        if (objects.empty()) return false;
        const auto before = readAll(objects, [](NCWObject& o) { return o.position(); });
        doc->ngx().layoutAlign(align, objects);
        // Objects that were already aligned keep their positions, and the edit then reports no
        // change.
        return readAll(objects, [](NCWObject& o) { return o.position(); }) != before;
    });
}

void TVLayoutSettingViewController::alignPrintAreaChanged() {
    // The flag has to be stored before reflecting, because the segments' enabled state is computed
    // from the document. Ticking the box with one object selected thus enables them at once.
    if (NGXDocument* doc = document()) doc->alignToPrintArea = alignPrintAreaCheck->isChecked();
    reflectSelectedObjectsInfo(targetObjects());
}

void TVLayoutSettingViewController::fitSizePrintAreaClicked() {
    NGXDocument* doc = document();
    const bool keepRatio = fixRatioCheck->isChecked();
    objectEdit([doc, keepRatio](const ObjectList& objects) {
        // The document is tested inside the callback here, so a null one ends as an edit without
        // change.
        if (objects.empty() || !doc) return false;
        const auto before = readAll(objects, [](NCWObject& o) { return o.objRect(); });
        doc->fitObjectsSizeToPrintArea(objects, keepRatio);
        return readAll(objects, [](NCWObject& o) { return o.objRect(); }) != before;
    });
}

// Turns each target by itself and reports a change as soon as one angle differs; an empty list
// reports none.
void TVLayoutSettingViewController::rotate(bool clockwise) {
    objectEdit([clockwise](const ObjectList& objects) {
        bool changed = false;
        for (const auto& o : objects) {
            const NCWAngle turned = o->angle().rotate90(clockwise);
            // An angle that the quarter turn leaves equal is not written back and does not count
            // as a change.
            if (turned == o->angle()) continue;
            o->setAngle(turned);
            changed = true;
        }
        return changed;
    });
}

void TVLayoutSettingViewController::moveZOrder(NCWLayoutZOrder order) {
    NGXDocument* doc = document();
    if (!doc) return;
    objectEdit([doc, order](const ObjectList& objects) {
        // Stacking order shows in the document's object list and not in a single object, so the
        // whole list is taken before and after the move.
        const ObjectList before = doc->allObjects(false);
        doc->ngx().sheet().objectManager().moveZOrder(order, objects);
        const ObjectList after = doc->allObjects(false);
        // Also keeps the loop below from indexing past the end of the second list.
        if (before.size() != after.size()) return true;
        // Compares the lists place by place. If A, B, C becomes B, A, C, index 0 already differs;
        // a move that leaves the order as it was falls through to false.
        for (size_t i = 0; i < before.size(); ++i)
            if (!(*before[i] == *after[i])) return true;
        return false;
    });
}
