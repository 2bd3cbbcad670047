/*
 * Moves fill, line and line-end settings between the selected label objects and a set of popups
 * and colour views. viewDidLoad builds the controls, createMenuItems fills the lists, and only
 * then can reflectSelectedObjectsInfo show a selection in the popups, since its steps leave a
 * popup without items alone. In the other direction, a user's choice is turned into a model value
 * and passed on as an edit that writes only to objects that differ and answers whether anything
 * changed. Line style and line-end menus are matched by the raw value stored in each item, whereas
 * pattern and width menus are matched by position, so the order of those two lists carries
 * meaning.
 */
#include "LabelObjectSettings/TVDrawingViewController.h"

#include "CommonOperateWrapper.h"
#include "Document/NCWObjectDrawing.h"
#include "LabelColor/ColorSelectView.h"
#include "LineWidth.h"
#include "Print/ImageTurns.h"
#include "Resources/NuvexResources.h"

#include "NCWNgx.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// The text doubles as a key: the pattern menu finds and recognises its first entry by comparing
// with it. Because it is looked up once, the entry and the later comparisons hold the same string
// for the life of the process.
const QString& noneString() {
    static const QString text = TVSettingViewController::sidebarString(QStringLiteral("None"));
    return text;
}

QIcon lineStyleImage(NCWFigureLineStyle style) {
    // Indexed by raw value, so the order must follow the raw values of the styles, and a new style
    // needs a picture name here.
    static const char* const kNames[] = {"TVLineTypeSolidImage", "TVLineTypeDashedImage", "TVLineTypeDottedImage",
                                         "TVLineTypeDashDottedImage", "TVLineTypeTwoDotChainImage"};
    // None has no picture and must leave before the table is indexed; addLineStyleItem gives it a
    // text instead.
    if (style == NCWFigureLineStyle::None) return {};
    return nuvexIcon(QString::fromLatin1(kNames[style.rawValue()]));
}

namespace {
// Indexed by the enum's case value, not by the raw value that the menu items carry, so the names
// must stay in case order. The result is the middle part of a resource name: "ArrowS" becomes
// "TVLineStartArrowSImage" for the beginning of a line and "TVLineEndArrowSImage" for its end.
const char* edgeName(NCWFigureLineEdgeStyle style) {
    static const char* const kNames[] = {"Normal", "Rounded", "ArrowS", "ArrowM", "ArrowL"};
    return kNames[style.value()];
}
}  // namespace

QIcon lineEdgeBeginImage(NCWFigureLineEdgeStyle style) {
    return nuvexIcon(QStringLiteral("TVLineStart%1Image").arg(QLatin1String(edgeName(style))));
}

QIcon lineEdgeEndImage(NCWFigureLineEdgeStyle style) {
    return nuvexIcon(QStringLiteral("TVLineEnd%1Image").arg(QLatin1String(edgeName(style))));
}

// The data is stored as qlonglong, the same type selectTag wraps its search value in, so that
// findData compares like with like. Every style but None is shown by its icon alone.
void addLineStyleItem(QComboBox& popup, NCWFigureLineStyle style) {
    popup.addItem(lineStyleImage(style), style == NCWFigureLineStyle::None ? noneString() : QString(),
                  QVariant::fromValue<qlonglong>(style.rawValue()));
}

void addLineEdgeBeginItem(QComboBox& popup, NCWFigureLineEdgeStyle style) {
    popup.addItem(lineEdgeBeginImage(style), QString(), QVariant::fromValue<qlonglong>(style.rawValue()));
}

void addLineEdgeEndItem(QComboBox& popup, NCWFigureLineEdgeStyle style) {
    popup.addItem(lineEdgeEndImage(style), QString(), QVariant::fromValue<qlonglong>(style.rawValue()));
}

namespace {

using ObjectList = TVSettingViewController::ObjectList;

// Reads one property from every object and reduces the readings to a single optional value.
// Callers take an empty result to mean that there is no one value to show: popups then select
// nothing and colour views get the multiple-value colour.
template <class T, class Read>
std::optional<T> common(const ObjectList& objects, Read read) {
    std::vector<std::optional<T>> values;
    values.reserve(objects.size());
    for (const auto& o : objects) values.emplace_back(read(*o));
    return CommonOperateWrapper::extractUniqValue(values);
}

// Selects the item whose data is the raw value, or none.
void selectTag(QComboBox* popup, std::optional<int64_t> raw) {
    // An unfilled popup is left alone. A raw value without an item ends up like no value at all,
    // because findData answers -1 and index -1 clears the selection.
    if (!popup || popup->count() == 0) return;
    popup->setCurrentIndex(raw ? popup->findData(QVariant::fromValue<qlonglong>(*raw)) : -1);
}

// Comparing sizes is enough only because the qualifying list is filtered from the targets
// themselves. With three targets of which two qualify, 2 differs from 3 and the result is empty,
// so a mixed selection is not changed in part.
ObjectList allOrNothing(const ObjectList& targets, const ObjectList& qualifying) {
    return qualifying.size() == targets.size() ? qualifying : ObjectList{};
}

}  // namespace

TVDrawingViewController::TVDrawingViewController(QWidget* parent) : TVSettingViewController(parent) {}

TVDrawingViewController::~TVDrawingViewController() = default;

// Creates the controls, lays them out and wires them, but adds no menu items. The pattern data is
// loaded here because createPatternList later walks it.
void TVDrawingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto popup = [this](const char* name) {
        auto* p = new QComboBox(this);
        p->setObjectName(QLatin1String(name));
        p->setIconSize(menuImageSize);
        return p;
    };
    fillTextField = label("fillTextField");
    patternTextField = label("patternTextField");
    patternPopup = popup("patternPopup");
    fillColorSelectView = new ColorSelectView(this);
    fillColorSelectView->setObjectName(QStringLiteral("fillColorSelectView"));
    invertColorHorizontalLine = new QFrame(this);
    invertColorHorizontalLine->setFrameShape(QFrame::HLine);
    invertColorButton = new QPushButton(this);
    invertColorButton->setObjectName(QStringLiteral("invertColorButton"));
    lineTextField = label("lineTextField");
    lineColorSelectView = new ColorSelectView(this);
    lineColorSelectView->setObjectName(QStringLiteral("lineColorSelectView"));
    lineStyleTextField = label("lineStyleTextField");
    lineStylePopup = popup("lineStylePopup");
    lineWidthTextField = label("lineWidthTextField");
    lineWidthPopup = popup("lineWidthPopup");
    lineEdgeTextField = label("lineEdgeTextField");
    arrowBeginPopup = popup("arrowBeginPopup");
    arrowEndPopup = popup("arrowEndPopup");
    // These two popups share one row, one grid column each, where the other popups span two
    // columns, so they get narrower icons than the helper sets.
    arrowBeginPopup->setIconSize({50, 16});
    arrowEndPopup->setIconSize({50, 16});

    // The row number advances with the last widget of each row: a label uses row, and the popup
    // beside it uses row++. The line-end row holds three widgets, so only the third advances it.
    int row = 0;
    grid->addWidget(fillTextField, row++, 0, 1, 3);
    grid->addWidget(patternTextField, row, 0);
    grid->addWidget(patternPopup, row++, 1, 1, 2);
    grid->addWidget(fillColorSelectView, row++, 0, 1, 3);
    grid->addWidget(invertColorHorizontalLine, row++, 0, 1, 3);
    grid->addWidget(invertColorButton, row++, 0, 1, 3);
    grid->addWidget(lineTextField, row++, 0, 1, 3);
    grid->addWidget(lineColorSelectView, row++, 0, 1, 3);
    grid->addWidget(lineStyleTextField, row, 0);
    grid->addWidget(lineStylePopup, row++, 1, 1, 2);
    grid->addWidget(lineWidthTextField, row, 0);
    grid->addWidget(lineWidthPopup, row++, 1, 1, 2);
    grid->addWidget(lineEdgeTextField, row, 0);
    grid->addWidget(arrowBeginPopup, row, 1);
    grid->addWidget(arrowEndPopup, row++, 2);

    // createMenuItems fills only popups with a count of zero, so they have to be empty at this
    // point.
    for (QComboBox* p : {patternPopup, lineStylePopup, lineWidthPopup, arrowBeginPopup, arrowEndPopup}) p->clear();
    invertColorButton->hide();
    invertColorHorizontalLine->hide();
    patternDataList_ = ObjectContentsData::getPatternDataList();

    fillTextField->setText(sidebarString(QStringLiteral("Fill")));
    patternTextField->setText(sidebarString(QStringLiteral("Pattern")));
    lineTextField->setText(sidebarString(QStringLiteral("Line")));
    lineStyleTextField->setText(sidebarString(QStringLiteral("Style")));
    lineWidthTextField->setText(sidebarString(QStringLiteral("Weight")));
    lineEdgeTextField->setText(QString());
    invertColorButton->setText(sidebarString(QStringLiteral("Invert Colors")));

    lineColorSelectView->setSelectMode(ColorSelectView::SelectMode::Full);
    lineColorSelectView->setColorNumber(ColorSelectView::ColorNumber::SingleColor);
    fillColorSelectView->setSelectMode(ColorSelectView::SelectMode::Full);
    fillColorSelectView->setColorNumber(ColorSelectView::ColorNumber::DoubleColor);
    // The colour views keep these callbacks, so each holds a guarded pointer that turns null when
    // the controller is destroyed; a call arriving after that does nothing.
    QPointer<TVDrawingViewController> self(this);
    lineColorSelectView->applyMainColorProc = [self](const QColor& c) {
        if (self) self->applyPenColor(c);
    };
    fillColorSelectView->applyMainColorProc = [self](const QColor& c) {
        if (self) self->applyBrushColor(c);
    };
    fillColorSelectView->applyBackgroundColorProc = [self](const QColor& c) {
        if (self) self->applyBackgroundColor(c);
    };
    lineColorSelectView->tripleColorLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineColorSelectView->tripleColorLabel->setFont(lineColorSelectView->outlineLabel->font());
    fillColorSelectView->tripleColorLabel->setFont(fillColorSelectView->outlineLabel->font());
    fillColorSelectView->setDoubleColorItemWidht(60);
    lineColorSelectView->setTripleColorItemWidth(128);

    // activated is emitted for a user's choice and not for setCurrentIndex, so showing a selection
    // in the popups does not start an edit. It also fires when the current item is chosen again,
    // which is one reason the edits compare before they write.
    connect(patternPopup, &QComboBox::activated, this, [this] { patternPopupPushed(); });
    connect(lineStylePopup, &QComboBox::activated, this, [this] { lineStylePopupPushed(); });
    connect(lineWidthPopup, &QComboBox::activated, this, [this] { lineWidthPopupPushed(); });
    connect(arrowBeginPopup, &QComboBox::activated, this, [this] { arrowBeginPopupPushed(); });
    connect(arrowEndPopup, &QComboBox::activated, this, [this] { arrowEndPopupPushed(); });
}

ObjectList TVDrawingViewController::edgeObjects(const ObjectList& objects) {
    ObjectList result;
    for (const auto& o : objects)
        if (hasDrawingEdge(*o)) result.push_back(o);
    return result;
}

ObjectList TVDrawingViewController::areaObjects(const ObjectList& objects) {
    ObjectList result;
    for (const auto& o : objects)
        if (hasDrawingArea(*o)) result.push_back(o);
    return result;
}

// Reads the targets once and filters that same list, which keeps the size comparison in
// allOrNothing meaningful. No targets gives an empty list too.
ObjectList TVDrawingViewController::targetEdgeObjects() const {
    const ObjectList targets = targetDrawObjects();
    return allOrNothing(targets, edgeObjects(targets));
}

ObjectList TVDrawingViewController::targetAreaObjects() const {
    const ObjectList targets = targetDrawObjects();
    return allOrNothing(targets, areaObjects(targets));
}

// The flag matters only while the line style list is still empty; a later call with the other
// value does not add or remove the None entry.
void TVDrawingViewController::createMenuItems(bool forTable) {
    createPatternList();
    createLineStyleList(forTable);
    createLineWidthList();
    createArrowBeginList();
    createArrowEndList();
}

// Puts None at position 0 and the pattern at list position i at menu position i + 1.
// reflectPatternList and patternPopupPushed both rely on this shift of one.
void TVDrawingViewController::createPatternList() {
    if (!patternPopup || patternPopup->count() != 0) return;
    patternPopup->addItem(noneString());
    for (const PatternData& entry : patternDataList_) {
        QIcon icon;
        // Without a document or a usable raster the icon stays empty, but the item is still added,
        // since leaving one out would shift every later pattern to a wrong hatch. Pictures are
        // made only during this first fill, so the document has to be available by then.
        if (NGXDocument* doc = document()) {
            const auto raster = doc->ngx().getPatternImage({double(menuImageSize.width()), double(menuImageSize.height())},
                                                           entry.index);
            if (raster) {
                const QImage image = imageOfRaster(*raster);
                if (!image.isNull()) icon = QIcon(QPixmap::fromImage(image));
            }
        }
        patternPopup->addItem(icon, QString());
    }
}

void TVDrawingViewController::createLineStyleList(bool hasNone) {
    if (!lineStylePopup || lineStylePopup->count() != 0) return;
    for (NCWFigureLineStyle style : NCWFigureLineStyle::values()) {
        // Skipping None can make positions differ from raw values, which is why this menu is read
        // and selected through the item data.
        if (style == NCWFigureLineStyle::None && !hasNone) continue;
        addLineStyleItem(*lineStylePopup, style);
    }
}

// The items carry no data: an item's position is taken as the raw value of its LineWidth, both
// when a width is shown and when one is chosen. The list therefore has to stay in raw value order,
// starting at zero.
void TVDrawingViewController::createLineWidthList() {
    if (!lineWidthPopup || lineWidthPopup->count() != 0) return;
    for (LineWidth w : LineWidth::lineWidthList()) lineWidthPopup->addItem(w.toString());
}

void TVDrawingViewController::createArrowBeginList() {
    if (!arrowBeginPopup || arrowBeginPopup->count() != 0) return;
    for (NCWFigureLineEdgeStyle style : NCWFigureLineEdgeStyle::values()) addLineEdgeBeginItem(*arrowBeginPopup, style);
}

void TVDrawingViewController::createArrowEndList() {
    if (!arrowEndPopup || arrowEndPopup->count() != 0) return;
    for (NCWFigureLineEdgeStyle style : NCWFigureLineEdgeStyle::values()) addLineEdgeEndItem(*arrowEndPopup, style);
}

// True for an empty list, so reflectPatternList shows None when nothing is selected.
bool TVDrawingViewController::isAreaFillNone(const ObjectList& objects) {
    for (const auto& o : objects)
        if (o->fillMethod() != NCWFillType::None) return false;
    return true;
}

// Also true for an empty list; callers that need at least one object must check that themselves.
bool TVDrawingViewController::isAreaFillPattern(const ObjectList& objects) {
    for (const auto& o : objects)
        if (o->fillMethod() != NCWFillType::Pattern) return false;
    return true;
}

// Only the pairing of square with round counts, in either order. A round beginning with an arrow
// at the end is not a mismatch.
bool TVDrawingViewController::isArrowRoundSquareNotEqual(const NCWObject& object) {
    const NCWFigureLineEdgeStyle b = object.arrowBegin(), e = object.arrowEnd();
    return (b == NCWFigureLineEdgeStyle::Square && e == NCWFigureLineEdgeStyle::Round) ||
           (b == NCWFigureLineEdgeStyle::Round && e == NCWFigureLineEdgeStyle::Square);
}

// Takes the objects to show from the caller, while the edit handlers ask for the current targets
// themselves when the user makes a choice.
void TVDrawingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    reflectPatternList(objects);
    reflectLineStyleList(objects);
    reflectLineWidthList(objects);
    reflectArrowBeginList(objects);
    reflectArrowEndList(objects);
    reflectObjectControlState(objects);
    reflectColorSettings(objects);
}

void TVDrawingViewController::reflectPatternList(const ObjectList& objects) {
    if (!patternPopup || patternPopup->count() == 0) return;
    // None has to be tested first: an empty list satisfies both fill tests, and this order settles
    // it as None.
    if (isAreaFillNone(objects)) {
        patternPopup->setCurrentIndex(patternPopup->findText(noneString()));
        return;
    }
    // Stays -1, showing no item, when fill methods are mixed or the hatches have no common value.
    int index = -1;
    if (isAreaFillPattern(objects)) {
        const auto hatch = common<int64_t>(objects, [](const NCWObject& o) { return o.brushHatch(); });
        // A hatch no item stands for shows no item rather than a wrong one.
        if (hatch && *hatch >= 0 && *hatch + 1 < patternPopup->count()) index = int(*hatch + 1);
    }
    patternPopup->setCurrentIndex(index);
}

void TVDrawingViewController::reflectLineStyleList(const ObjectList& objects) {
    const auto style = common<int64_t>(objects, [](const NCWObject& o) { return o.lineStyle().rawValue(); });
    selectTag(lineStylePopup, style);
}

void TVDrawingViewController::reflectLineWidthList(const ObjectList& objects) {
    if (!lineWidthPopup || lineWidthPopup->count() == 0) return;
    const auto width = common<int64_t>(objects, [](const NCWObject& o) { return o.lineWidth(); });
    // The raw value of the matching LineWidth is used directly as the menu position.
    lineWidthPopup->setCurrentIndex(width ? LineWidth::toEnum(*width).rawValue() : -1);
}

void TVDrawingViewController::reflectArrowBeginList(const ObjectList& objects) {
    selectTag(arrowBeginPopup, common<int64_t>(objects, [](const NCWObject& o) { return o.arrowBegin().rawValue(); }));
}

void TVDrawingViewController::reflectArrowEndList(const ObjectList& objects) {
    selectTag(arrowEndPopup, common<int64_t>(objects, [](const NCWObject& o) { return o.arrowEnd().rawValue(); }));
}

// Applies the same all-or-nothing rule as the edits, so a control is disabled when its choice
// would reach no object. For an empty list both sizes are 0 and the controls stay enabled.
void TVDrawingViewController::reflectObjectControlState(const ObjectList& objects) {
    const bool edges = edgeObjects(objects).size() == objects.size();
    const bool areas = areaObjects(objects).size() == objects.size();
    if (arrowBeginPopup) arrowBeginPopup->setEnabled(edges);
    if (arrowEndPopup) arrowEndPopup->setEnabled(edges);
    if (patternPopup) patternPopup->setEnabled(areas);
}

void TVDrawingViewController::reflectColorSettings(const ObjectList& objects) {
    NGXDocument* doc = document();
    if (!doc || !fillColorSelectView || !lineColorSelectView) return;
    // Takes the colour getter as a member pointer, so pen, brush and background colours share one
    // path, including the fallback for objects whose colours differ.
    auto colorOf = [&objects](NCWColor (NCWObject::*read)() const) {
        const auto c = common<NCWColor>(objects, [read](const NCWObject& o) { return (o.*read)(); });
        return toQColor(c ? *c : ColorSelectView::MultipleValueColor());
    };
    // The presentation follows the medium first: a colour written before a
    // switch between swatches and menus lands in the controls being left.
    fillColorSelectView->updateSelectMode(doc->ngx());
    lineColorSelectView->updateSelectMode(doc->ngx());
    lineColorSelectView->setMainButtonColor(colorOf(&NCWObject::penColor));
    fillColorSelectView->setMainButtonColor(colorOf(&NCWObject::brushColor));
    fillColorSelectView->setBackgroundButtonColor(colorOf(&NCWObject::backColor));
    // The two fill colours belong to a pattern fill, so one object with another fill method is
    // enough to hide them. An empty list hides nothing.
    if (!isAreaFillPattern(objects)) fillColorSelectView->hide();
}

void TVDrawingViewController::patternPopupPushed() {
    if (!patternPopup) return;
    // Pattern items have no text, so comparing the text singles out the None entry. Any other
    // position is lowered by one to give the hatch: position 3 becomes hatch 2. With nothing
    // selected, position -1 becomes -2, which fillPattern turns away.
    if (patternPopup->currentText() == noneString())
        fillNone(targetAreaObjects());
    else
        fillPattern(targetAreaObjects(), patternPopup->currentIndex() - 1);
}

// Works on the list it is given and ignores the targets the edit passes in, because the caller has
// already applied the all-or-nothing rule to it. An empty list reports no change. The hatch is
// reset together with the fill method, so that no old pattern number stays behind on an object
// that has just lost its fill.
void TVDrawingViewController::fillNone(const ObjectList& objects) {
    objectEdit([objects](const ObjectList&) {
        bool changed = false;
        for (const auto& o : objects) {
            if (o->fillMethod() == NCWFillType::None) continue;
            o->setFillMethod(NCWFillType::None);
            o->setBrushHatch(0);
            changed = true;
        }
        return changed;
    });
}

// The index is a position in the pattern list, without the None entry, and is stored as the hatch.
// Fill method and hatch are compared separately, so an object that already has a pattern fill only
// gets the new hatch, and choosing the same pattern again reports no change.
void TVDrawingViewController::fillPattern(const ObjectList& objects, std::optional<int64_t> index) {
    if (!index || *index < 0) return;
    objectEdit([objects, hatch = *index](const ObjectList&) {
        bool changed = false;
        for (const auto& o : objects) {
            if (o->fillMethod() != NCWFillType::Pattern) {
                o->setFillMethod(NCWFillType::Pattern);
                changed = true;
            }
            if (o->brushHatch() != hatch) {
                o->setBrushHatch(hatch);
                changed = true;
            }
        }
        return changed;
    });
}

void TVDrawingViewController::lineStylePopupPushed() {
    // The position must be checked before the data is read: without a current item the data is an
    // invalid QVariant, which converts to 0 and could pass for a real style.
    if (!lineStylePopup || lineStylePopup->currentIndex() < 0) return;
    const auto style = NCWFigureLineStyle::init(lineStylePopup->currentData().toLongLong());
    if (!style) return;
    objectEdit([style = *style](const ObjectList& targets) {
        bool changed = false;
        for (const auto& o : targets) {
            if (o->lineStyle() == style) continue;
            o->setLineStyle(style);
            changed = true;
        }
        return changed;
    });
}

void TVDrawingViewController::lineWidthPopupPushed() {
    if (!lineWidthPopup) return;
    // The position serves as the raw value here, and an empty answer from init ends the call
    // without an edit.
    const auto width = LineWidth::init(lineWidthPopup->currentIndex());
    if (!width) return;
    // Objects store the width as the number from toInt, not as the menu position, so the
    // conversion is done once before the edit.
    objectEdit([value = width->toInt()](const ObjectList& targets) {
        bool changed = false;
        for (const auto& o : targets) {
            if (o->lineWidth() == value) continue;
            o->setLineWidth(value);
            changed = true;
        }
        return changed;
    });
}

void TVDrawingViewController::arrowBeginPopupPushed() { changeArrow(true); }

void TVDrawingViewController::arrowEndPopupPushed() { changeArrow(false); }

// Serves both line ends; the flag picks the popup to read and the property to write. The targets
// are fetched inside the edit, and if one of them is not an open line the list is empty and
// nothing changes.
void TVDrawingViewController::changeArrow(bool begin) {
    QComboBox* popup = begin ? arrowBeginPopup : arrowEndPopup;
    if (!popup || popup->currentIndex() < 0) return;
    const auto style = NCWFigureLineEdgeStyle::init(popup->currentData().toLongLong());
    if (!style) return;
    objectEdit([this, begin, style = *style](const ObjectList&) {
        bool changed = false;
        for (const auto& o : targetEdgeObjects()) {
            if ((begin ? o->arrowBegin() : o->arrowEnd()) == style) continue;
            if (begin)
                o->setArrowBegin(style);
            else
                o->setArrowEnd(style);
            // Keeps both caps alike: never one square and one round end.
            if (isArrowRoundSquareNotEqual(*o)) {
                if (begin)
                    o->setArrowEnd(style);
                else
                    o->setArrowBegin(style);
            }
            changed = true;
        }
        return changed;
    });
}

// The callback runs for one object and answers whether it changed, so an object that already has
// the colour is not written to.
void TVDrawingViewController::applyPenColor(const QColor& color) {
    changeColorProcess(color, targetDrawObjects(), [](const NCWColor& c, NCWObject& o) {
        if (o.penColor() == c) return false;
        o.setPenColor(c);
        return true;
    });
}

// Goes to all targets, with or without an area, unlike a pattern choice, which needs every target
// to have one.
void TVDrawingViewController::applyBrushColor(const QColor& color) {
    changeColorProcess(color, targetDrawObjects(), [](const NCWColor& c, NCWObject& o) {
        if (o.brushColor() == c) return false;
        o.setBrushColor(c);
        return true;
    });
}

// Sets the second colour of the fill view, again on all targets and only where it differs.
void TVDrawingViewController::applyBackgroundColor(const QColor& color) {
    changeColorProcess(color, targetDrawObjects(), [](const NCWColor& c, NCWObject& o) {
        if (o.backColor() == c) return false;
        o.setBackColor(c);
        return true;
    });
}
