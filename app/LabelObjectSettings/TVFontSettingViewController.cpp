/*
 * Builds a panel for text properties and keeps it in step with the selected objects in both
 * directions. reflectSelectedObjectsInfo reduces the selection's values to one with common(),
 * shows a mixed value as blank, partly checked or as a special colour, and then lets
 * changeAllControllEnabledState settle what can be used. In the other direction, user actions
 * reach the handlers, which gather the edit targets afresh and write them inside objectEdit,
 * returning whether anything changed. The steppers differ: they write straight to the objects at
 * each step, and stepper() registers the undo point. Button ids, pop-up rows and the value tables
 * are tied together by position, so their orders must change together.
 */
#include "LabelObjectSettings/TVFontSettingViewController.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "CoreFontEffect.h"
#include "LabelColor/ColorConversion.h"
#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/Popover.h"
#include "LabelObjectSettings/TVTextControlSettingViewController.h"
#include "LabelObjectTool/TVCheckBox.h"
#include "QuietUpdates.h"
#include "Resources/NuvexResources.h"

#include "NCWNgx.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHash>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Hands out a reference to one path shared by the whole process, so the public getter and setter
// work on the same string. sidebarList reads it anew at each call, which means that a new path
// reaches lists loaded afterwards and not pop-ups already filled.
QString& propertyListPath() {
    static QString path = QStringLiteral(":/Sidebar.plist");
    return path;
}

// One row ties together an effect's stored value, its menu action's data, the key of its title and
// its icon. The identifier is held by address, so its text is read when a row is used and not when
// the table is built. Two things depend on the order of the rows: the first is the fallback of
// decorationOf, and viewDidLoad pairs the rows by index with its array of actions.
struct Decoration {
    CoreFontEffect effect;
    const QString* identifier;
    const char* title;
    const char* image;
};

// Every effect but HORIZONTAL has an item.
const Decoration kDecorations[] = {
    {CoreFontEffect::NOEFFECT, &decorateMenuIdentifierNoEffect, "No Effects", "TVFontEffectNoEffect"},
    {CoreFontEffect::SHADOWLIGHT, &decorateMenuIdentifierShadowLight, "Shadow Light", "TVFontEffectShadowLight"},
    {CoreFontEffect::SHADOW, &decorateMenuIdentifierShadow, "Shadow", "TVFontEffectShadow"},
    {CoreFontEffect::OUTLINE, &decorateMenuIdentifierOutline, "Outline", "TVFontEffectOutline"},
    {CoreFontEffect::SURROUND, &decorateMenuIdentifierSurround, "Surround", "TVFontEffectSurround"},
    {CoreFontEffect::FRAMEOUT, &decorateMenuIdentifierFrameOut, "Frameout", "TVFontEffectFrameOut"},
    {CoreFontEffect::REVERSAL, &decorateMenuIdentifierInvertTextColor, "Invert Text Colors",
     "TVFontEffectInvertTextColor"},
};
// Raw numbers, because TVFontTarget tells and takes an effect as an int64_t and not as a
// CoreFontEffect.
constexpr int64_t kHorizontal = CoreFontEffect(CoreFontEffect::HORIZONTAL).rawValue(),
                  kNoEffect = CoreFontEffect(CoreFontEffect::NOEFFECT).rawValue(),
                  kReversal = CoreFontEffect(CoreFontEffect::REVERSAL).rawValue();

// The decoration of an effect; none for HORIZONTAL, NOEFFECT's for any unknown value.
const Decoration* decorationOf(int64_t effect) {
    // Tested before the search: HORIZONTAL has no row, so it would otherwise end at the fallback
    // and be shown as having no effect.
    if (effect == kHorizontal) return nullptr;
    for (const Decoration& d : kDecorations)
        if (d.effect.rawValue() == effect) return &d;
    return &kDecorations[0];
}

// Reduces one property of a list of objects to a single value. Callers take an empty result as "no
// one value to show" and blank the control, check it partly or use the multiple-value colour. T
// has to be named at the call, since it can't be deduced from the getter, and it fixes the type in
// which the values are compared.
template <class T, class List, class Get>
std::optional<T> common(const List& list, Get get) {
    std::vector<std::optional<T>> values;
    for (const auto& o : list) values.emplace_back(get(o));
    return CommonOperateWrapper::extractUniqValue(values);
}

// An empty title shows no item; a title the list lacks is shown as the placeholder.
void setPopUpTitle(QComboBox& popUp, const QString& title) {
    // The index and the placeholder exclude each other, because a combo box draws its placeholder
    // only while no item is current. For a label whose font "Foo" is not in the menu, findText
    // gives -1, the placeholder becomes "Foo" and the index -1, so the name can still be read. A
    // title that is found clears the placeholder and selects its row.
    const int index = title.isEmpty() ? -1 : popUp.findText(title);
    setPlaceholderTextQuietly(popUp, index < 0 ? title : QString());
    popUp.setCurrentIndex(index);
}

// Selects one segment, or with none clears every segment of the control.
void selectSegment(QButtonGroup& group, std::optional<int> segment) {
    // An exclusive group refuses to uncheck its checked button, so a mixed selection could not be
    // shown as "none" without lifting the rule for a moment. The former setting is put back
    // afterwards, which lets the function serve both kinds of group. setChecked doesn't emit
    // idClicked, so showing a value here starts no edit.
    const bool exclusive = group.exclusive();
    group.setExclusive(false);
    for (QAbstractButton* b : group.buttons()) b->setChecked(segment && group.id(b) == *segment);
    group.setExclusive(exclusive);
}

// Shows a flag of the selection, with an empty value standing for objects that disagree.
void setCheck(QCheckBox& box, std::optional<bool> on) {
    if (!on) {
        setCheckStateQuietly(box, Qt::PartiallyChecked);
        return;
    }
    // A definite value also takes away the third state, so that the user's next click goes between
    // on and off and can't stop at partly checked.
    box.setTristate(false);
    box.setChecked(*on);
}

// Makes a row of checkable buttons whose ids are the positions of their titles: 0 for the first, 1
// for the second. The enums cast to int elsewhere and the value lists given to writeSegment count
// on these ids, so a title inserted in the middle shifts the meaning of those after it. An empty
// title still makes a button, whose text or icon viewDidLoad sets later. The parent owns both the
// group and the buttons.
QButtonGroup* segments(QWidget* parent, QHBoxLayout* row, const QStringList& titles, bool exclusive) {
    auto* group = new QButtonGroup(parent);
    group->setExclusive(exclusive);
    for (int i = 0; i < titles.size(); ++i) {
        auto* b = new QToolButton(parent);
        b->setCheckable(true);
        b->setText(titles[i]);
        b->setMinimumWidth(30);
        row->addWidget(b);
        group->addButton(b, i);
    }
    return group;
}

// Wrapping lets a long caption take a second line instead of forcing the panel wider.
QLabel* caption(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    return l;
}

// The entries of one list of the "TextTab" dictionary; none when the file,
// the dictionary or the key is missing (an empty list for a missing key).
std::optional<QStringList> sidebarList(const QString& key) {
    // Reads the property list as a stream, remembering the last key seen, since in this format a
    // key comes just before its value. For a top dictionary holding the key "TextTab", the second
    // dict element raises depth to 2 while lastKey is still "TextTab", which opens the section. An
    // array inside it is then collected if the key before it is the one asked for.
    QFile file(propertyListPath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QXmlStreamReader xml(&file);
    // Depth of the dictionaries: 1 the top, 2 "TextTab".
    int depth = 0;
    QString lastKey, inTextTabKey;
    bool inTextTab = false, sawTextTab = false, inList = false;
    QStringList entries;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"dict") {
                ++depth;
                // sawTextTab stays set after the section closes, so that the end of the function
                // can tell a missing dictionary from a missing list.
                if (depth == 2 && lastKey == u"TextTab") inTextTab = sawTextTab = true;
            } else if (name == u"key") {
                // readElementText reads on through the closing tag, so the branch for end elements
                // doesn't get to see the keys.
                lastKey = xml.readElementText();
            } else if (name == u"array") {
                // The depth test keeps out an array of the same name that lies in a dictionary
                // nested deeper. An array under another key sets inList to false, so its entries
                // are passed over.
                inList = inTextTab && depth == 2 && lastKey == key;
            } else if (inList && (name == u"string" || name == u"integer" || name == u"real")) {
                // Numbers are kept as the text in the file; loadFontSize puts them into its list
                // unchanged.
                entries << xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"dict") {
                // Has to be tested before depth is lowered, while 2 still means that the section
                // itself is closing.
                if (depth == 2) inTextTab = false;
                --depth;
            } else if (xml.name() == u"array") {
                inList = false;
            }
        }
    }
    // A file that breaks off half-way gives nothing rather than the entries read so far. The
    // loaders return early on an empty result and leave their pop-ups alone, while an empty list
    // makes them clear the pop-up.
    if (xml.hasError() || !sawTextTab) return std::nullopt;
    return entries;
}

QFont systemFont() { return QApplication::font(); }

// Whether the system has a family: each question goes through fontconfig's
// substitutions, and the panel asks again at every change of the selection.
// The answers are kept until fonts come or go; the names asked are those of
// the font menu and of the labels opened, and a label may name any.
bool hasFamily(const QString& name) {
    // Both statics are shared by the callers in the process and have no lock, so this belongs to
    // the GUI thread.
    static QHash<QString, bool> known;
    static QPointer<QGuiApplication> watched;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // A QPointer turns null when its object is destroyed, so a new application object is noticed
    // here, the answers of the old one are dropped and the change signal is connected once for the
    // new one. With no GUI application both sides are null and the block is skipped.
    if (app != watched) {
        known.clear();
        watched = app;
        if (app) QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { known.clear(); });
    }
    const auto found = known.constFind(name);
    if (found != known.constEnd()) return *found;
    const bool has = QFontDatabase::hasFamily(name);
    // Keeps the table at 4096 entries at most. It is emptied whole before the insert, so the
    // answer just found is kept, and the names dropped are merely asked again.
    if (known.size() >= 4096) known.clear();
    known.insert(name, has);
    return has;
}

// Gives no font for an unknown family, as QFont would silently substitute another one; the caller
// chooses what to show instead. The size is that of the application font, so the rows of the font
// menu differ in face and not in point size.
std::optional<QFont> fontNamed(const QString& name) {
    if (!hasFamily(name)) return std::nullopt;
    QFont f(name);
    f.setPointSizeF(systemFont().pointSizeF());
    return f;
}

}  // namespace

// The signal goes out before the list opens, so that updateFontName(false) can give the selected
// row its own face before it is drawn among the others.
void TVFontNamePopUp::showPopup() {
    emit menuWillOpen();
    QComboBox::showPopup();
}

// Here the order is reversed: the list is hidden first, and the selected row changes back to the
// system font out of sight.
void TVFontNamePopUp::hidePopup() {
    QComboBox::hidePopup();
    emit menuDidClose();
}

TVFontSettingViewController::~TVFontSettingViewController() {
    // The base class hides an open font menu while it takes the children down;
    // by then this panel is gone and must hear nothing of it.
    if (fontNamePopup) fontNamePopup->disconnect(this);
}

QString TVFontSettingViewController::sidebarPropertyListPath() { return propertyListPath(); }
// Applies to the whole process. A panel reads its lists in viewDidLoad, so the path has to be set
// before that to have an effect on it.
void TVFontSettingViewController::setSidebarPropertyListPath(const QString& path) { propertyListPath() = path; }

void TVFontSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVFontSettingViewController>(QStringLiteral("TextProperty"));
}

// Makes no widgets: viewDidLoad creates them, and until it has run the widget members can't be
// used. That is why reflectSelectedObjectsInfo asks isViewLoaded first.
TVFontSettingViewController::TVFontSettingViewController(QWidget* parent) : TVSettingViewController(parent) {}

// Splits a control mode into the flags of the three check boxes, in the order adjust width, adjust
// height, wrap, and whether wrap may be chosen. Wrap is free only when neither side adjusts;
// LONGTEXT implies it, while AUTOLEN and FREE exclude it. LONGTEXTFIXED shares the final return
// with unknown values. textControl goes the other way, and the five modes come back unchanged
// through the pair.
TVFontSettingViewController::TextControlState TVFontSettingViewController::textControlState(NCWTextControl control) {
    switch (control.value()) {
    case NCWTextControl::FIXEDFRAME:
        return {false, false, false, true};
    case NCWTextControl::LONGTEXT:
        return {false, true, true, false};
    case NCWTextControl::AUTOLEN:
        return {true, false, false, false};
    case NCWTextControl::FREE:
        return {true, true, false, false};
    case NCWTextControl::LONGTEXTFIXED:
        break;
    }
    return {false, false, true, true};
}

// The wrap flag counts only when both adjustments are off. For example (false, true, false) gives
// LONGTEXT, whose state has wrap on; changeTextWrappingEnabledState makes use of this to correct
// the wrap box after a click on another box.
NCWTextControl TVFontSettingViewController::textControl(bool adjustWidth, bool adjustHeight, bool wrap) {
    if (adjustWidth) return adjustHeight ? NCWTextControl::FREE : NCWTextControl::AUTOLEN;
    if (adjustHeight) return NCWTextControl::LONGTEXT;
    return wrap ? NCWTextControl::LONGTEXTFIXED : NCWTextControl::FIXEDFRAME;
}

// Without a common mode the mixed picture is used. LONGTEXTFIXED leaves the switch and shares the
// last picture with any unknown value, in the same way as in textControlState.
QString TVFontSettingViewController::textControlImageName(std::optional<NCWTextControl> control) {
    if (!control) return QStringLiteral("TVTextControlMixedThumb");
    switch (control->value()) {
    case NCWTextControl::FIXEDFRAME:
        return QStringLiteral("TVTextControlFixedFrameSizeThumb");
    case NCWTextControl::LONGTEXT:
        return QStringLiteral("TVTextControlLongTextThumb");
    case NCWTextControl::AUTOLEN:
        return QStringLiteral("TVTextControlAutoLengthThumb");
    case NCWTextControl::FREE:
        return QStringLiteral("TVTextControlFreeSizeThumb");
    case NCWTextControl::LONGTEXTFIXED:
        break;
    }
    return QStringLiteral("TVTextControlFixedFrameSizeWrapThumb");
}

// ---- targets

TVFontSettingViewController::TextTargets TVFontSettingViewController::editTargetTextProperties() const {
    // Picks the targets that have text layout, whatever their class, by a cast to the interface.
    // An entry is built from the object and the cast pointer together, so it can be used as the
    // property while still holding on to the object it belongs to.
    TextTargets out;
    for (const auto& o : targetObjects())
        if (auto* p = dynamic_cast<NCWTextProperty*>(o.get())) out.emplace_back(o, p);
    return out;
}

// Objects without font properties are left out, so the list can be shorter than the selection or
// empty. A TVFontTarget is a handle on the object: the edit loops copy it by value, and what they
// write still reaches the object.
std::vector<TVFontTarget> TVFontSettingViewController::editTargetFontProperties() const {
    std::vector<TVFontTarget> out;
    for (const auto& o : targetObjects())
        if (auto f = TVFontTarget::of(o)) out.push_back(*f);
    return out;
}

// A calendar is refused even though it may have a font target. The const_cast is there because
// TVFontTarget::of takes a mutable object; here the target is only tested for existence.
bool TVFontSettingViewController::isTextColorEditable(const NCWObject& object) {
    auto& o = const_cast<NCWObject&>(object);
    return TVFontTarget::of(o).has_value() && !dynamic_cast<NCWCalendar*>(&o);
}

// The three colour edits share this list, so outline and background colours are written to these
// objects too and not to the whole selection.
TVFontSettingViewController::ObjectList TVFontSettingViewController::editTargetObjectsForTextColor() const {
    ObjectList out;
    for (const auto& o : targetObjects())
        if (isTextColorEditable(*o)) out.push_back(o);
    return out;
}

// ---- set-up

void TVFontSettingViewController::viewDidLoad() {
    // Goes in a fixed order: widgets, then connections, then texts and lists. Filling the lists
    // after connecting starts no edit, because the pop-ups are connected through activated, which
    // a combo box emits for a user's choice and not for changes made by code.
    auto* layout = new QVBoxLayout(this);
    titleField = new QLineEdit(this);
    titleField->setReadOnly(true);
    // A heading, not a field: Tab passes it by.
    titleField->setFocusPolicy(Qt::NoFocus);
    titleField->setFrame(false);
    layout->addWidget(titleField);

    fontNamePopup = new TVFontNamePopUp(this);
    fontStylePopup = new QComboBox(this);
    layout->addWidget(fontNamePopup);
    layout->addWidget(fontStylePopup);

    auto* sizeRow = new QHBoxLayout;
    fontSizeCombo = new QComboBox(this);
    // The size can be typed as well as picked; NoInsert keeps a typed size from being added to the
    // list.
    fontSizeCombo->setEditable(true);
    fontSizeCombo->setInsertPolicy(QComboBox::NoInsert);
    fontSizeStepper = new TVStepper(this);
    // The usual range to begin with. reflectSelectedObjectsInfo widens it while the selection's
    // size lies outside.
    fontSizeStepper->setMinimum(double(minimumFontSize));
    fontSizeStepper->setMaximum(double(maximumFontSize));
    fontSizeStepper->setIncrement(1);
    sizeRow->addWidget(fontSizeCombo, 1);
    sizeRow->addWidget(fontSizeStepper);
    layout->addLayout(sizeRow);

    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(0);
    // The four style buttons get a container of their own, without margins or spacing, because
    // decorateMenuPoint works out the place of the decoration button from the container's width
    // and the width of one button.
    auto* styleBox = new QWidget(this);
    styleBox->setObjectName(QStringLiteral("fontStyleSegment"));
    styleBox->setLayout(styleRow);
    styleRow->setContentsMargins(0, 0, 0, 0);
    // Not exclusive, since bold, italic and underline can be on together. The ids 0 to 3 are the
    // values of FontStyle; the fourth button has no title because it carries the icon of the
    // current effect.
    fontStyleSegment = segments(styleBox, styleRow, {QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("U"), {}},
                                false);
    layout->addWidget(styleBox);
    decorateMenu = new QMenu(this);
    // Must list the actions in the order of the rows of kDecorations. The loop below and the one
    // that sets titles and identifiers both pair the two by index, so a swap would put one
    // effect's identifier on another's action.
    QAction** items[] = {&noEffectMenu, &shadowLightMenu, &shadowMenu,         &outlineMenu,
                         &surroundMenu, &frameOutMenu,    &invertTextColorMenu};
    for (size_t i = 0; i < std::size(kDecorations); ++i) {
        QAction* a = decorateMenu->addAction(nuvexIcon(QString::fromLatin1(kDecorations[i].image)), QString());
        a->setCheckable(true);
        *items[i] = a;
    }
    connect(decorateMenu, &QMenu::triggered, this, [this](QAction* a) { fontEffectChanged(a); });

    auto* form = new QFormLayout;
    underlineField = caption(this);
    underlinePopup = new QComboBox(this);
    form->addRow(underlineField, underlinePopup);
    strikeoutField = caption(this);
    strikeoutPopup = new QComboBox(this);
    form->addRow(strikeoutField, strikeoutPopup);
    layout->addLayout(form);

    colorSelectView = new ColorSelectView(this);
    layout->addWidget(colorSelectView);
    horizontalLineUnderObjectColor = new QFrame(this);
    horizontalLineUnderObjectColor->setFrameShape(QFrame::HLine);
    layout->addWidget(horizontalLineUnderObjectColor);

    alignmentField = caption(this);
    layout->addWidget(alignmentField);
    auto* alignRow = new QHBoxLayout;
    // The order left, centre, right, equal is that of AlignmentHorizontal and of the value list in
    // alignmentHorizontalChanged.
    alignmentHorizontalSegment = segments(
        this, alignRow, {QStringLiteral("⯇"), QStringLiteral("≡"), QStringLiteral("⯈"), QStringLiteral("↔")}, true);
    alignRow->addSpacing(8);
    alignmentVerticalSegment =
        segments(this, alignRow, {QStringLiteral("⯅"), QStringLiteral("≡"), QStringLiteral("⯆")}, true);
    layout->addLayout(alignRow);
    wrightingField = caption(this);
    layout->addWidget(wrightingField);
    auto* writeRow = new QHBoxLayout;
    // Id 0 is horizontal and id 1 vertical; the texts follow further down, once the strings are
    // looked up.
    wrightingSegment = segments(this, writeRow, {QString(), QString()}, true);
    layout->addLayout(writeRow);

    spacingField = caption(this);
    layout->addWidget(spacingField);
    auto* spacing = new QFormLayout;
    // Takes the member pointers by reference and fills them in, so both spacing rows are built
    // alike. The range of the stepper is left to the caller, as the two rows differ in it.
    auto spacingRow = [this, spacing](QLabel*& field, QLineEdit*& text, TVStepper*& stepper) {
        field = caption(this);
        text = new QLineEdit(this);
        stepper = new TVStepper(this);
        stepper->setIncrement(1);
        auto* row = new QHBoxLayout;
        row->addWidget(text, 1);
        row->addWidget(stepper);
        spacing->addRow(field, row);
    };
    spacingRow(characterSpacingField, characterSpacingText, characterSpacingStepper);
    characterSpacingStepper->setMinimum(double(minimumCharSpace));
    characterSpacingStepper->setMaximum(double(maximumCharSpace));
    spacingRow(lineSpacingField, lineSpacingText, lineSpacingStepper);
    // The engine keeps a text's line spacing within -100 to 100; a stepper
    // that went further would show values the label never takes.
    lineSpacingStepper->setMinimum(-100);
    lineSpacingStepper->setMaximum(100);
    layout->addLayout(spacing);

    auto* controlRow = new QHBoxLayout;
    controlField = caption(this);
    textControlSettingPopupButton = new QToolButton(this);
    textControlSettingPopupButton->setIconSize(QSize(40, 28));
    controlRow->addWidget(controlField, 1);
    controlRow->addWidget(textControlSettingPopupButton);
    layout->addLayout(controlRow);
    adjustWidthCheck = new QCheckBox(this);
    adjustHeightCheck = new QCheckBox(this);
    textWrappingCheck = new QCheckBox(this);
    for (QCheckBox* box : {adjustWidthCheck, adjustHeightCheck, textWrappingCheck}) layout->addWidget(box);
    numberingViewController = new NumberingPropertyViewController(this);
    numberingViewController->setDelegate(this);
    layout->addWidget(numberingViewController);
    layout->addStretch();

    // Delegates and actions.
    for (TVStepper* s : {fontSizeStepper, characterSpacingStepper, lineSpacingStepper}) s->setDelegate(this);
    // A stepper reports in two ways: action leads to the write for a step, and the delegate call
    // to stepper() leads to the undo point. Without the delegate the values would still change,
    // but no undo point would be registered for them.
    connect(fontSizeStepper, &TVStepper::action, this, [this] { fontSizeStepperChanged(); });
    connect(characterSpacingStepper, &TVStepper::action, this, [this] { characterSpacingChanged(); });
    connect(lineSpacingStepper, &TVStepper::action, this, [this] { lineSpacingChanged(); });
    // editingFinished comes on Enter and also when the field loses the focus, so it can arrive
    // with the text unchanged. The handler therefore writes only values that differ.
    connect(fontSizeCombo->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { controlTextDidEndEditing(fontSizeCombo); });
    connect(fontSizeCombo, &QComboBox::activated, this, [this] { comboBoxSelectionDidChange(fontSizeCombo); });
    connect(characterSpacingText, &QLineEdit::editingFinished, this,
            [this] { controlTextDidEndEditing(characterSpacingText); });
    connect(lineSpacingText, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(lineSpacingText); });
    connect(fontNamePopup, &QComboBox::activated, this, [this] { fontNameChanged(); });
    connect(fontNamePopup, &TVFontNamePopUp::menuWillOpen, this, [this] { updateFontName(false); });
    connect(fontNamePopup, &TVFontNamePopUp::menuDidClose, this, [this] { updateFontName(true); });
    connect(fontStylePopup, &QComboBox::activated, this, [this] { fontStyleChanged(); });
    // idClicked and not idToggled: reflectSegment checks and unchecks these buttons by code, and a
    // toggle signal would turn each display of a selection into an edit.
    connect(fontStyleSegment, &QButtonGroup::idClicked, this, [this](int id) { fontSegmentChanged(id); });
    connect(underlinePopup, &QComboBox::activated, this, [this] { underlineChanged(); });
    connect(strikeoutPopup, &QComboBox::activated, this, [this] { strikeoutChanged(); });
    connect(alignmentHorizontalSegment, &QButtonGroup::idClicked, this, [this] { alignmentHorizontalChanged(); });
    connect(alignmentVerticalSegment, &QButtonGroup::idClicked, this, [this] { alignmentVerticalChanged(); });
    connect(wrightingSegment, &QButtonGroup::idClicked, this, [this] { wrightingChanged(); });
    connect(adjustWidthCheck, &QCheckBox::clicked, this, [this] { adjustWidthChanged(); });
    connect(adjustHeightCheck, &QCheckBox::clicked, this, [this] { adjustHeightChanged(); });
    connect(textWrappingCheck, &QCheckBox::clicked, this, [this] { textWrappingChanged(); });
    connect(textControlSettingPopupButton, &QToolButton::clicked, this, [this] { showTextControlSettingPanel(); });

    // Texts.
    titleField->setText(sidebarString(QStringLiteral("Font")));
    setTitle(sidebarString(QStringLiteral("Text")));
    for (size_t i = 0; i < std::size(kDecorations); ++i) {
        (*items[i])->setText(sidebarString(QString::fromLatin1(kDecorations[i].title)));
        (*items[i])->setData(*kDecorations[i].identifier);
    }
    // The second part of each pair is the key given to sidebarString and not the text itself, so
    // its exact spelling matters: a changed letter asks for another string.
    const std::pair<QLabel*, const char*> captions[] = {
        {underlineField, "Underline"},        {strikeoutField, "Strikethrough"},
        {alignmentField, "Alignment"},        {wrightingField, "Text Direction"},
        {spacingField, "Spacing"},            {characterSpacingField, "Charcter Spacing"},
        {lineSpacingField, "Space Between Lines"}, {controlField, "Control"}};
    for (const auto& [field, key] : captions) field->setText(sidebarString(QString::fromLatin1(key)));
    adjustWidthCheck->setText(sidebarString(QStringLiteral("Adjusts the width of text object by the input")));
    adjustHeightCheck->setText(sidebarString(QStringLiteral("Adjusts the height of text object by the input")));
    textWrappingCheck->setText(sidebarString(QStringLiteral("Wraps the text")));
    wrightingSegment->button(0)->setText(sidebarString(QStringLiteral("Horizontal")));
    wrightingSegment->button(1)->setText(sidebarString(QStringLiteral("Vertical")));
    // Stands in until a selection is shown; reflectSegment then replaces the icon by that of the
    // common effect.
    fontStyleSegment->button(int(FontStyle::decoration))->setIcon(noEffectMenu->icon());

    loadUnderline();
    loadStrikeout();
    loadFontSize();

    colorSelectView->setSelectMode(ColorSelectView::SelectMode::Full);
    colorSelectView->setColorNumber(ColorSelectView::ColorNumber::TripleColor);
    // The colour view stores these callbacks, so they hold the panel by a guarded pointer. A
    // colour that arrives after the panel is gone is dropped.
    QPointer<TVFontSettingViewController> self(this);
    colorSelectView->applyMainColorProc = [self](const QColor& c) {
        if (self) self->textColorChanged(c);
    };
    colorSelectView->applyOutLineColorProc = [self](const QColor& c) {
        if (self) self->outlineColorChanged(c);
    };
    colorSelectView->applyBackgroundColorProc = [self](const QColor& c) {
        if (self) self->backgroundColorChanged(c);
    };
    // Brings the wrap box in line with the other two from the start: with the boxes unchecked the
    // mode is FIXEDFRAME, so wrap is off but can be chosen.
    changeTextWrappingEnabledState();
}

// The base class goes first, as createFontName reads the document back through document().
void TVFontSettingViewController::setDocument(NGXDocument* document) {
    TVSettingViewController::setDocument(document);
    createFontName();
}

void TVFontSettingViewController::createFontName() {
    NGXDocument* doc = document();
    // Needs the document for the names and the loaded view for the menu; with either missing the
    // menu is left as it is.
    if (!doc || !fontNamePopup) return;
    fontNamePopup->clear();
    for (const std::string& name : doc->ngx().getTextFontList()) {
        const QString title = QString::fromStdString(name);
        fontNamePopup->addItem(title);
        // A font that the label knows but the system lacks is still listed, only without a face of
        // its own. The index count() - 1 is the row just added.
        if (std::optional<QFont> face = fontNamed(title))
            fontNamePopup->setItemData(fontNamePopup->count() - 1, *face, Qt::FontRole);
    }
}

// Moves the system font to the selected row when the menu is closed and gives rows their own face
// when it is open or when they lose the selection. With A shown before and B selected now, a call
// with true gives A its own face back, sets B to the system font and remembers B. A call with
// false, on opening, lets B appear in its own face like the rest and leaves the remembered name
// alone.
void TVFontSettingViewController::updateFontName(bool useSystemFont) {
    if (!fontNamePopup || fontNamePopup->currentIndex() < 0) return;
    const int selected = fontNamePopup->currentIndex();
    const QString title = fontNamePopup->itemText(selected);
    QFont face = systemFont();
    if (useSystemFont) {
        if (lastUsedFontName) {
            // The same item is set to the system font just below: giving it
            // its own face first would change it twice for nothing.
            const int index = fontNamePopup->findText(*lastUsedFontName);
            // The remembered font is kept as a name and looked up again, so it survives a refill
            // of the menu; a name no longer listed gives -1 and is passed over.
            if (index >= 0 && index != selected)
                fontNamePopup->setItemData(index, fontNamed(*lastUsedFontName).value_or(systemFont()), Qt::FontRole);
        }
        lastUsedFontName = title;
    } else {
        face = fontNamed(title).value_or(systemFont());
    }
    fontNamePopup->setItemData(selected, face, Qt::FontRole);
}

// ---- the sidebar's lists

void TVFontSettingViewController::loadUnderline() {
    // The rows have to stand in the order of the line types, none, single, double, because
    // reflectLineType selects by position and lineTypeAt reads the row number back as a type.
    const std::optional<QStringList> list = sidebarList(QStringLiteral("Underline"));
    if (!list) return;
    underlinePopup->clear();
    for (const QString& key : *list) underlinePopup->addItem(sidebarString(key));
}

void TVFontSettingViewController::loadStrikeout() {
    // Bound to the same order of rows as the underline list, since both pop-ups go through
    // reflectLineType and lineTypeAt.
    const std::optional<QStringList> list = sidebarList(QStringLiteral("Strikeout"));
    if (!list) return;
    strikeoutPopup->clear();
    for (const QString& key : *list) strikeoutPopup->addItem(sidebarString(key));
}

void TVFontSettingViewController::loadFontSize() {
    // Unlike the two lists above, the entries are numbers and go in without a lookup of their
    // text.
    const std::optional<QStringList> list = sidebarList(QStringLiteral("FontSize"));
    if (!list) return;
    fontSizeCombo->clear();
    for (const QString& value : *list) fontSizeCombo->addItem(value);
    // A combo box selects the first item added to an empty list by itself; this takes that back,
    // so that no size is shown before there is a selection.
    fontSizeCombo->setCurrentIndex(-1);
}

// ---- showing the selection

void TVFontSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    // Shows the given objects in the widgets. The base class is told even when the view isn't
    // loaded yet; the widgets are touched only after that test.
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    if (!isViewLoaded()) return;
    std::vector<TVFontTarget> fonts;
    TextTargets layouts;
    std::vector<NCWText*> texts;
    for (const auto& o : objects) {
        // The three lists are independent, and one object can be in several: a text can have font
        // properties, layout properties and numbering. Each control is then shown from the objects
        // that have its property, and the others don't make it mixed.
        if (auto f = TVFontTarget::of(*o)) fonts.push_back(*f);
        if (auto* p = dynamic_cast<NCWTextProperty*>(o.get())) layouts.emplace_back(o, p);
        if (auto* t = dynamic_cast<NCWText*>(o.get())) texts.push_back(t);
    }
    reflectFontStyle(fonts);
    reflectSegment(fonts);
    reflectSegmentDecorateMenuItem(fonts);
    reflectUnderline(fonts);
    reflectStrikeout(fonts);
    reflectAlignmentHorizontal(layouts);
    reflectAlignmentVertical(layouts);
    reflectWrighting(layouts);
    reflectCharacterSpacing(layouts);
    reflectLineSpacing(layouts);
    reflectControl(layouts);
    reflectNumbering(texts);

    const auto name = common<std::string>(fonts, [](const TVFontTarget& f) { return f.fontName(); });
    if (fontNamePopup) {
        setPopUpTitle(*fontNamePopup, name ? QString::fromStdString(*name) : QString());
        // Called after the title is set, since it works on the current row of the menu: the row
        // just selected gets the system font and the one before it its own face.
        updateFontName(true);
    }
    const auto size = common<int64_t>(fonts, [](const TVFontTarget& f) { return f.fontSize(); });
    if (size) {
        // The index is taken off the list before the text is set, because changing the index of an
        // editable combo box also rewrites its text. Later typing then doesn't start from a
        // selected row.
        if (fontSizeCombo->currentIndex() != -1) fontSizeCombo->setCurrentIndex(-1);
        const QString shown = QString::number(*size);
        if (fontSizeCombo->currentText() != shown) fontSizeCombo->setEditText(shown);
        // The range is settled before the value, so that the value set below lies within it. A
        // size of 200 is above 144 and raises the maximum to 999; a size of 3 is below 5 and
        // lowers the minimum to 1. With a size of 12 the range goes back to 5 to 144.
        fontSizeStepper->setMaximum(double(*size > maximumFontSize ? coreMaximumFontSize : maximumFontSize));
        fontSizeStepper->setMinimum(double(*size < minimumFontSize ? coreMinimumFontSize : minimumFontSize));
        fontSizeStepper->setValue(double(*size));
    } else {
        // With mixed sizes the field is empty and the usual range returns; the stepper's value
        // isn't touched, as there is no single size to give it.
        fontSizeStepper->setMaximum(double(maximumFontSize));
        fontSizeStepper->setMinimum(double(minimumFontSize));
        fontSizeCombo->setCurrentIndex(-1);
        fontSizeCombo->setEditText(QString());
    }
    // The selector takes the medium's presentation before its colours: written
    // first, they land in the swatches or menus being left.
    if (NGXDocument* doc = document()) colorSelectView->updateSelectMode(doc->ngx());
    reflectTextColor(objects);
    reflectOutlineColor(objects);
    reflectBackgroundColor(objects);
    // Comes last, because it overrides some of what was just shown: it clears the spacing fields
    // and unchecks the fitting boxes when the targets aren't all texts.
    changeAllControllEnabledState();
}

// Fills the style menu for the one font of the objects, then selects their common style. The name
// comes first, because the document lists styles for a given font.
void TVFontSettingViewController::reflectFontStyle(const std::vector<TVFontTarget>& objects) {
    NGXDocument* doc = document();
    if (!doc) return;
    const auto name = common<std::string>(objects, [](const TVFontTarget& f) { return f.fontName(); });
    // Without a common font the title goes blank and the old rows stay in the list;
    // changeAllControllEnabledState turns the pop-up off while the font names differ.
    if (!name) {
        setPopUpTitle(*fontStylePopup, QString());
        return;
    }
    QStringList styles;
    for (const std::string& style : doc->ngx().getTextFontStyleList(*name)) styles << QString::fromStdString(style);
    // Tells whether the old rows were left in place. In that case the former selection would still
    // stand, which matters for the style looked up below.
    const bool kept = setItemsQuietly(*fontStylePopup, styles);
    const auto style = common<std::string>(objects, [](const TVFontTarget& f) { return f.fontStyle(); });
    if (!style) {
        setPopUpTitle(*fontStylePopup, QString());
        return;
    }
    int index = fontStylePopup->findText(QString::fromStdString(*style));
    // A style the list lacks leaves its first item, as a list made anew has it.
    if (index < 0 && kept && !styles.isEmpty()) index = 0;
    if (index >= 0) fontStylePopup->setCurrentIndex(index);
}

void TVFontSettingViewController::reflectSegment(const std::vector<TVFontTarget>& objects) {
    auto set = [this](FontStyle segment, std::optional<bool> on) {
        // A button has no third state, so objects that disagree are shown as off. A click then
        // turns the attribute on for the lot of them.
        fontStyleSegment->button(int(segment))->setChecked(on.value_or(false));
    };
    set(FontStyle::bold, common<bool>(objects, [](const TVFontTarget& f) { return f.isBold(); }));
    set(FontStyle::italic, common<bool>(objects, [](const TVFontTarget& f) { return f.isItalic(); }));
    set(FontStyle::underline, common<bool>(objects, [](const TVFontTarget& f) {
            return !(f.underLineType() == NCWLineType::None);
        }));
    // The icon and the checked state answer different questions. For one object with SHADOW and
    // one with OUTLINE there is no common effect, so the icon is the one for no effect; yet both
    // have some effect, so the button is checked.
    const auto effect = common<int64_t>(objects, [](const TVFontTarget& f) { return f.fontEffect(); });
    set(FontStyle::decoration, common<bool>(objects, [](const TVFontTarget& f) { return f.fontEffect() != kNoEffect; }));
    QAbstractButton* decoration = fontStyleSegment->button(int(FontStyle::decoration));
    // HORIZONTAL takes neither branch, as decorationOf gives null for it, and the icon stays as it
    // was.
    if (!effect) {
        setIconQuietly(*decoration, noEffectMenu->icon());
    } else if (const Decoration* d = decorationOf(*effect)) {
        setIconQuietly(*decoration, nuvexIcon(QString::fromLatin1(d->image)));
    }
}

// Ticks the item of the common effect by comparing identifiers. With mixed effects or HORIZONTAL,
// wanted stays empty and matches no item that has an identifier. The actions are in no exclusive
// group, so each one is set here, the unticked ones included.
void TVFontSettingViewController::reflectSegmentDecorateMenuItem(const std::vector<TVFontTarget>& objects) {
    if (!decorateMenu) return;
    QString wanted;
    if (const auto effect = common<int64_t>(objects, [](const TVFontTarget& f) { return f.fontEffect(); }))
        if (const Decoration* d = decorationOf(*effect)) wanted = *d->identifier;
    for (QAction* item : decorateMenu->actions()) item->setChecked(item->data().toString() == wanted);
}

namespace {
// Selects the row by the type's own position, the counterpart of lineTypeAt. A mixed type leaves
// the pop-up without a current row, which writeLineType then takes as nothing to write.
void reflectLineType(QComboBox& popUp, std::optional<NCWLineType> type) {
    if (!type) {
        setPopUpTitle(popUp, QString());
        return;
    }
    popUp.setPlaceholderText(QString());
    popUp.setCurrentIndex(type->position());
}
}  // namespace

void TVFontSettingViewController::reflectUnderline(const std::vector<TVFontTarget>& objects) {
    reflectLineType(*underlinePopup,
                    common<NCWLineType>(objects, [](const TVFontTarget& f) { return f.underLineType(); }));
}

void TVFontSettingViewController::reflectStrikeout(const std::vector<TVFontTarget>& objects) {
    reflectLineType(*strikeoutPopup,
                    common<NCWLineType>(objects, [](const TVFontTarget& f) { return f.strikeoutType(); }));
}

void TVFontSettingViewController::reflectAlignmentHorizontal(const TextTargets& objects) {
    // The values are matched to buttons one by one and not by position, because JUSTIFY has no
    // button; it leaves the control as it is.
    const auto align = common<NCWTextHorizontalAlign>(objects, [](const auto& p) { return p->horizontalAlign(); });
    if (!align) return selectSegment(*alignmentHorizontalSegment, std::nullopt);
    switch (align->value()) {
    case NCWTextHorizontalAlign::LEFT:
        return selectSegment(*alignmentHorizontalSegment, int(AlignmentHorizontal::left));
    case NCWTextHorizontalAlign::CENTER:
        return selectSegment(*alignmentHorizontalSegment, int(AlignmentHorizontal::center));
    case NCWTextHorizontalAlign::RIGHT:
        return selectSegment(*alignmentHorizontalSegment, int(AlignmentHorizontal::right));
    case NCWTextHorizontalAlign::EQUAL:
        return selectSegment(*alignmentHorizontalSegment, int(AlignmentHorizontal::equal));
    case NCWTextHorizontalAlign::JUSTIFY:
        break;
    }
}

void TVFontSettingViewController::reflectAlignmentVertical(const TextTargets& objects) {
    const auto align = common<NCWTextVerticalAlign>(objects, [](const auto& p) { return p->verticalAlign(); });
    // Here the type's position serves directly as the button id, so the buttons must stay in the
    // order top, centre, bottom.
    selectSegment(*alignmentVerticalSegment, align ? std::optional<int>(align->position()) : std::nullopt);
}

void TVFontSettingViewController::reflectWrighting(const TextTargets& objects) {
    const auto vertical = common<bool>(objects, [](const auto& p) { return p->isVertical(); });
    selectSegment(*wrightingSegment,
                  vertical ? std::optional<int>(int(*vertical ? Wrighting::vertical : Wrighting::horizontal))
                           : std::nullopt);
}

void TVFontSettingViewController::reflectCharacterSpacing(const TextTargets& objects) {
    const auto space = common<int64_t>(objects, [](const auto& p) { return p->charSpace(); });
    // A mixed spacing is shown as an empty field, which can't be taken for a spacing of 0. The
    // stepper can't be empty and keeps its last value.
    setTextQuietly(*characterSpacingText, space ? QString::number(*space) : QString());
    if (space) characterSpacingStepper->setValue(double(*space));
}

void TVFontSettingViewController::reflectLineSpacing(const TextTargets& objects) {
    const auto space = common<int64_t>(objects, [](const auto& p) { return p->lineSpace(); });
    setTextQuietly(*lineSpacingText, space ? QString::number(*space) : QString());
    if (space) lineSpacingStepper->setValue(double(*space));
}

// Merges the flags one by one and not the modes. For an AUTOLEN and a FREE object, width is on in
// both and the box is checked, height differs and is partly checked, and wrap is off in both. The
// modes themselves differ, so the button gets the mixed picture.
void TVFontSettingViewController::reflectControl(const TextTargets& objects) {
    std::vector<TextControlState> states;
    for (const auto& p : objects) states.push_back(textControlState(p->control()));
    auto field = [&states](bool TextControlState::*member) {
        return common<bool>(states, [member](const TextControlState& s) { return s.*member; });
    };
    setCheck(*adjustWidthCheck, field(&TextControlState::adjustWidth));
    setCheck(*adjustHeightCheck, field(&TextControlState::adjustHeight));
    setCheck(*textWrappingCheck, field(&TextControlState::wrap));
    // Wrap can be chosen only when the objects agree that it may; disagreement counts as no.
    textWrappingCheck->setEnabled(field(&TextControlState::wrapEnable).value_or(false));
    const auto mode = common<NCWTextControl>(objects, [](const auto& p) { return p->control(); });
    setIconQuietly(*textControlSettingPopupButton, nuvexIcon(textControlImageName(mode)));
}

// Text colour is read through font targets, so objects without a font don't take part and can't
// make it mixed.
void TVFontSettingViewController::reflectTextColor(const ObjectList& objects) {
    std::vector<TVFontTarget> fonts;
    for (const auto& o : objects)
        if (auto f = TVFontTarget::of(*o)) fonts.push_back(*f);
    const auto color = common<NCWColor>(fonts, [](const TVFontTarget& f) { return f.color(); });
    colorSelectView->setMainButtonColor(toQColor(color.value_or(ColorSelectView::MultipleValueColor())));
}

void TVFontSettingViewController::reflectOutlineColor(const ObjectList& objects) {
    // Asked of the objects themselves and not of font targets, so the whole list counts, as it
    // does for the background colour.
    const auto color = common<NCWColor>(objects, [](const auto& o) { return o->brushColor(); });
    colorSelectView->setOutlineButtonColor(toQColor(color.value_or(ColorSelectView::MultipleValueColor())));
}

void TVFontSettingViewController::reflectBackgroundColor(const ObjectList& objects) {
    const auto color = common<NCWColor>(objects, [](const auto& o) { return o->backColor(); });
    colorSelectView->setBackgroundButtonColor(toQColor(color.value_or(ColorSelectView::MultipleValueColor())));
}

void TVFontSettingViewController::reflectNumbering(const std::vector<NCWText*>& objects) {
    if (!numberingViewController) return;
    const auto active = common<bool>(objects, [](NCWText* t) { return t->isNumberingActive(); });
    // Goes through the quiet setter, since a change of this switch by the user leads to
    // numberingPropertyViewController, and showing a state must not start numbering.
    setCheckStateQuietly(*numberingViewController->enableButton,
                         !active ? Qt::PartiallyChecked : *active ? Qt::Checked : Qt::Unchecked);
    // The count comes from the print settings and not from the objects, so it is the same whatever
    // is selected.
    numberingViewController->updateNumberingCount(AppPreferences::PrintSettings::numberingCount());
}

void TVFontSettingViewController::reflectNumberingDisclosure(const ObjectList& objects) {
    // all_of is true for an empty range, so without this test an empty selection would open the
    // numbering section.
    if (objects.empty()) return;
    const bool hasArea = std::all_of(objects.begin(), objects.end(), [](const auto& o) {
        auto* t = dynamic_cast<NCWText*>(o.get());
        return t && t->hasNumberingArea();
    });
    // Done by the two selection handlers and not by reflectSelectedObjectsInfo, so a refresh after
    // an edit doesn't fold or unfold the section under the user's hands.
    if (numberingViewController) numberingViewController->setDisclosure(hasArea);
}

void TVFontSettingViewController::changeTextWrappingEnabledState() {
    // Takes the three boxes through a mode and back, which leaves a combination the modes can
    // express. With height checked and width not, the mode is LONGTEXT, so wrap is checked and
    // locked; with width checked, wrap is unchecked and locked. A partly checked box counts as off
    // here.
    const TextControlState state = textControlState(textControl(adjustWidthCheck->checkState() == Qt::Checked,
                                                                adjustHeightCheck->checkState() == Qt::Checked,
                                                                textWrappingCheck->checkState() == Qt::Checked));
    textWrappingCheck->setEnabled(state.wrapEnable);
    setCheck(*textWrappingCheck, state.wrap);
}

void TVFontSettingViewController::changeAllControllEnabledState() {
    NGXDocument* doc = document();
    const ObjectList targets = targetObjects();
    // With no document or no targets, the controls stay as they were.
    if (!doc || targets.empty()) return;
    const std::vector<TVFontTarget> fonts = editTargetFontProperties();
    const bool fontTargets = !fonts.empty();
    // Font and layout are judged apart, because an object can have one without the other.
    const bool layoutTargets = enableTextProperty();
    const bool onlyTexts = std::all_of(targets.begin(), targets.end(),
                                       [](const auto& o) { return dynamic_cast<NCWText*>(o.get()) != nullptr; });
    const bool calendar = std::any_of(targets.begin(), targets.end(),
                                      [](const auto& o) { return dynamic_cast<NCWCalendar*>(o.get()) != nullptr; });
    // A single date object among the targets is enough to turn off the equal alignment.
    const bool date = layoutTargets && std::any_of(targets.begin(), targets.end(), [](const auto& o) {
                          return dynamic_cast<NCWDatetime*>(o.get()) != nullptr;
                      });
    // The style menu holds the styles of one font, so it is of use only while the targets share a
    // font name.
    const bool oneFontName = !CommonOperateWrapper::containMultiValue(
        fonts, [](const TVFontTarget& a, const TVFontTarget& b) { return a.fontName() == b.fontName(); });
    const ObjectList& selected = doc->selectedObjects();
    // In cell mode the targets are the cells, so the table they lie in is taken from the
    // document's selection. Cells may adjust to their text only if that table sizes itself.
    auto* firstTable = selected.empty() ? nullptr : dynamic_cast<NCWTable*>(selected.front().get());
    const bool cellMode = targetObjectMode() == TargetObjectMode::CellObject;
    const bool fittingAllowed = !cellMode || (firstTable && firstTable->autoSize());

    fontNamePopup->setEnabled(fontTargets);
    fontSizeCombo->setEnabled(fontTargets && !calendar);
    fontSizeStepper->setEnabled(fontTargets && !calendar);
    for (FontStyle s : {FontStyle::bold, FontStyle::italic, FontStyle::decoration})
        fontStyleSegment->button(int(s))->setEnabled(fontTargets);
    fontStylePopup->setEnabled(fontTargets && oneFontName);
    for (QButtonGroup* g : {alignmentHorizontalSegment, alignmentVerticalSegment, wrightingSegment})
        for (QAbstractButton* b : g->buttons()) b->setEnabled(layoutTargets);
    if (!layoutTargets) {
        // The whole control is off; the equal segment's own rule applies within it.
    } else {
        alignmentHorizontalSegment->button(int(AlignmentHorizontal::equal))->setEnabled(!date);
    }
    // Underline sits among the style buttons but follows the stricter rule of the pop-ups below:
    // each target must be an NCWText, where bold and italic need only one font target.
    fontStyleSegment->button(int(FontStyle::underline))->setEnabled(onlyTexts);
    for (QWidget* w : std::initializer_list<QWidget*>{underlinePopup, strikeoutPopup, characterSpacingText,
                                                       characterSpacingStepper, lineSpacingText, lineSpacingStepper,
                                                       textControlSettingPopupButton})
        w->setEnabled(onlyTexts);
    // Without a table there is nothing to judge the fitting by; what follows keeps its state.
    if (cellMode && !firstTable) return;
    adjustWidthCheck->setEnabled(onlyTexts && fittingAllowed);
    adjustHeightCheck->setEnabled(onlyTexts && fittingAllowed);
    // Asked of the document and not of the targets.
    if (numberingViewController) numberingViewController->enableEnableButton(CommonOperateWrapper::numberingIsEnable(*doc));
    if (onlyTexts) {
        // One text that adjusts its width and has no characters yet is enough to lock the fitting
        // controls for the selection.
        const bool emptyAutoWidth = std::any_of(targets.begin(), targets.end(), [](const auto& o) {
            auto* t = dynamic_cast<NCWText*>(o.get());
            return t && textControlState(t->control()).adjustWidth && t->charCount() == 0;
        });
        if (emptyAutoWidth)
            for (QWidget* w : std::initializer_list<QWidget*>{adjustWidthCheck, adjustHeightCheck, textWrappingCheck,
                                                               textControlSettingPopupButton})
                w->setEnabled(false);
        // Runs after the boxes are settled, because it derives the wrap box and its enabled state
        // from the other two.
        changeTextWrappingEnabledState();
    } else {
        // Other objects can have text layout too, and their values were shown a moment ago by the
        // reflect methods. These controls serve texts alone, so the values are taken out again.
        characterSpacingText->clear();
        lineSpacingText->clear();
        for (QCheckBox* box : {adjustWidthCheck, adjustHeightCheck, textWrappingCheck}) setCheck(*box, false);
        textWrappingCheck->setEnabled(false);
    }
    colorSelectView->updateSelectMode(doc->ngx());
    // One object whose text colour can't be edited hides the selector for the whole selection.
    if (!std::all_of(targets.begin(), targets.end(), [](const auto& o) { return isTextColorEditable(*o); }))
        colorSelectView->hide();
    // isHidden tells whether the selector itself was hidden, while isVisible would also be false
    // as long as the panel isn't on screen, and the line would vanish with it.
    horizontalLineUnderObjectColor->setVisible(!colorSelectView->isHidden());
    // With no font targets these start values stand, but the selector is hidden then, because such
    // targets fail the colour test above.
    bool anyNoEffect = false, allReversal = true;
    for (const TVFontTarget& f : fonts) {
        anyNoEffect = anyNoEffect || f.fontEffect() == kNoEffect;
        allReversal = allReversal && f.fontEffect() == kReversal;
    }
    // One object without an effect reduces the choice to the text colour. Otherwise three colours
    // are offered, and the outline button works only if every font target has REVERSAL: a SHADOW
    // object beside a REVERSAL one turns it off.
    if (anyNoEffect) {
        colorSelectView->setColorNumber(ColorSelectView::ColorNumber::SingleColor);
    } else {
        colorSelectView->setColorNumber(ColorSelectView::ColorNumber::TripleColor);
        colorSelectView->setEnableOutlineButton(allReversal);
    }
}

// ---- edits

void TVFontSettingViewController::fontNameChanged() {
    // No current row means that the name shown, if any, is a placeholder and not a choice.
    if (!fontNamePopup || fontNamePopup->currentIndex() < 0) return;
    const std::string name = fontNamePopup->currentText().toStdString();
    if (!enableFontProperty()) {
        reflectFontStyle({});
        return;
    }
    // The targets are collected inside the edit, so they are those of the moment at which it runs.
    // The result tells objectEdit whether anything changed, and choosing the same font again gives
    // false.
    objectEdit([this, &name](const ObjectList&) {
        bool changed = false;
        for (TVFontTarget f : editTargetFontProperties())
            if (f.fontNameDiffers(name)) {
                f.setFontName(name);
                changed = true;
            }
        return changed;
    });
}

void TVFontSettingViewController::fontStyleChanged() {
    // While the styles are mixed no row is current and the text is empty; the test keeps that
    // empty text from being written as a style.
    if (!enableFontProperty() || fontStylePopup->currentIndex() < 0) return;
    const std::string style = fontStylePopup->currentText().toStdString();
    objectEdit([this, &style](const ObjectList&) {
        bool changed = false;
        for (TVFontTarget f : editTargetFontProperties())
            if (f.fontStyleDiffers(style)) {
                f.setFontStyle(style);
                changed = true;
            }
        return changed;
    });
}

// Gives the lower left corner of the fourth button, in the container's coordinates. Surplus width
// is taken as shared equally by both sides: with four buttons of 40 in a container of 170 the
// spare is 10, so x is 120 + 5 = 125. This assumes that the buttons are equally wide.
QPoint TVFontSettingViewController::decorateMenuPoint() const {
    QWidget* control = fontStyleSegment->button(0)->parentWidget();
    const int count = int(fontStyleSegment->buttons().size());
    const int segmentWidth = fontStyleSegment->button(0)->width();
    const int spare = control->width() - segmentWidth * count;
    return QPoint(3 * segmentWidth + spare / 2, control->height());
}

void TVFontSettingViewController::fontSegmentChanged(int segment) {
    if (!enableFontProperty()) return;
    // The click has already toggled the button, so its checked state is the new value wanted and
    // not the old one.
    const bool on = segment >= 0 && fontStyleSegment->button(segment) && fontStyleSegment->button(segment)->isChecked();
    objectEdit([this, segment, on](const ObjectList&) {
        switch (FontStyle(segment)) {
        case FontStyle::bold:
            for (TVFontTarget f : editTargetFontProperties()) f.setBold(on);
            return true;
        case FontStyle::italic:
            for (TVFontTarget f : editTargetFontProperties()) f.setItalic(on);
            return true;
        case FontStyle::underline:
            // The button knows only a single line or none; a double line is chosen in the pop-up.
            for (TVFontTarget f : editTargetFontProperties())
                f.setUnderLineType(on ? NCWLineType::Line : NCWLineType::None);
            return true;
        case FontStyle::decoration:
            break;
        }
        // The decoration button changes no object by itself: it opens the menu, and
        // fontEffectChanged makes the edit once an item is chosen.
        if (!decorateMenu) return false;
        // The click leaves the segment as the objects have it; the menu decides.
        reflectSegment(editTargetFontProperties());
        QWidget* control = fontStyleSegment->button(0)->parentWidget();
        const QPoint at = control->mapToGlobal(decorateMenuPoint());
        // Queued, so that the menu opens after the click and this objectEdit call have finished
        // instead of running inside them. The guarded pointer covers a menu deleted in between.
        QMetaObject::invokeMethod(
            decorateMenu, [menu = QPointer<QMenu>(decorateMenu), at] { if (menu) menu->popup(at); },
            Qt::QueuedConnection);
        return false;
    });
}

void TVFontSettingViewController::fontEffectChanged(QAction* item) {
    if (!item) return;
    const QString identifier = item->data().toString();
    // The action is recognised by the identifier stored in its data, so neither its translated
    // title nor its place in the menu matters. An action without an identifier matches no row.
    const auto it = std::find_if(std::begin(kDecorations), std::end(kDecorations),
                                 [&](const Decoration& d) { return !identifier.isEmpty() && *d.identifier == identifier; });
    if (it == std::end(kDecorations)) return;
    const int64_t effect = it->effect.rawValue();
    objectEdit([this, effect](const ObjectList&) {
        bool changed = false;
        for (TVFontTarget f : editTargetFontProperties()) {
            // The question has to come before the write, because afterwards the target would have
            // the new effect and the change would go unnoticed.
            changed = changed || f.fontEffectDiffers(effect);
            f.setFontEffect(effect);
        }
        return changed;
    });
}

namespace {
// Turns a row of the line pop-ups into its type, the reverse of position(). No current row (-1)
// and rows past the third give nothing, so the caller writes nothing.
std::optional<NCWLineType> lineTypeAt(int index) {
    switch (index) {
    case 0:
        return NCWLineType::None;
    case 1:
        return NCWLineType::Line;
    case 2:
        return NCWLineType::DoubleLine;
    default:
        return std::nullopt;
    }
}
}  // namespace

namespace {
// Writes the line type of the pop-up's item to every target; true when any changed.
bool writeLineType(const QComboBox& popUp, std::vector<TVFontTarget> targets, NCWText::RunAttribute attribute,
                   NCWLineType (TVFontTarget::*get)() const, void (TVFontTarget::*set)(NCWLineType)) {
    // Compares each target before and after the write, and asks beforehand whether its runs
    // differ. For a text that tells Line but has one run without a line, choosing Line leaves the
    // told value the same; only mixed shows that something changed.
    bool changed = false;
    for (TVFontTarget& f : targets) {
        const NCWLineType before = (f.*get)();
        // Empty while the pop-up shows a mixed selection, and then the targets are left as they
        // are.
        const std::optional<NCWLineType> type = lineTypeAt(popUp.currentIndex());
        // A run of another line type changes too, whatever the object tells.
        const bool mixed = type && f.runsDiffer(attribute, false);
        if (type) (f.*set)(*type);
        changed = changed || mixed || !((f.*get)() == before);
    }
    return changed;
}
}  // namespace

void TVFontSettingViewController::underlineChanged() {
    if (!enableFontProperty()) return;
    objectEdit([this](const ObjectList&) {
        return writeLineType(*underlinePopup, editTargetFontProperties(), NCWText::RunAttribute::underline,
                             &TVFontTarget::underLineType, &TVFontTarget::setUnderLineType);
    });
}

void TVFontSettingViewController::strikeoutChanged() {
    if (!enableFontProperty()) return;
    objectEdit([this](const ObjectList&) {
        return writeLineType(*strikeoutPopup, editTargetFontProperties(), NCWText::RunAttribute::strikeout,
                             &TVFontTarget::strikeoutType, &TVFontTarget::setStrikeoutType);
    });
}

void TVFontSettingViewController::textColorChanged(const QColor& color) {
    // The callback handles one object and returns whether it changed, so an object that already
    // has the colour isn't counted. Text colour goes through the font target, where the other two
    // colours are properties of the object itself.
    changeColorProcess(color, editTargetObjectsForTextColor(), [](const NCWColor& c, NCWObject& o) {
        std::optional<TVFontTarget> f = TVFontTarget::of(o);
        if (!f || !f->colorDiffers(c)) return false;
        f->setColor(c);
        return true;
    });
}

void TVFontSettingViewController::outlineColorChanged(const QColor& color) {
    // Compares and writes the brush colour, the same property that reflectOutlineColor shows.
    changeColorProcess(color, editTargetObjectsForTextColor(), [](const NCWColor& c, NCWObject& o) {
        if (o.brushColor() == c) return false;
        o.setBrushColor(c);
        return true;
    });
}

void TVFontSettingViewController::backgroundColorChanged(const QColor& color) {
    changeColorProcess(color, editTargetObjectsForTextColor(), [](const NCWColor& c, NCWObject& o) {
        if (o.backColor() == c) return false;
        o.setBackColor(c);
        return true;
    });
}

namespace {
// Writes the mapped value of the group's selected segment to every object;
// true when any object's value changed.
template <class Value, class Get, class Set>
bool writeSegment(QButtonGroup& group, const TVFontSettingViewController::TextTargets& objects,
                  const std::vector<Value>& values, Get get, Set set) {
    // Uses the id of the checked button as an index into values, so both must have the same order.
    // checkedId is -1 when no button is checked, and the range test then skips the write. The
    // value is read back afterwards, so an object that didn't take the new value isn't counted as
    // changed.
    bool changed = false;
    for (const auto& p : objects) {
        const auto before = get(*p);
        const int segment = group.checkedId();
        if (segment >= 0 && segment < int(values.size())) set(*p, values[size_t(segment)]);
        changed = changed || !(get(*p) == before);
    }
    return changed;
}
}  // namespace

// The value list below follows the button order left, centre, right, equal, so a click on the
// third button, id 2, writes RIGHT.
void TVFontSettingViewController::alignmentHorizontalChanged() {
    if (!enableTextProperty()) return;
    objectEdit([this](const ObjectList&) {
        return writeSegment<NCWTextHorizontalAlign>(
            *alignmentHorizontalSegment, editTargetTextProperties(),
            {NCWTextHorizontalAlign::LEFT, NCWTextHorizontalAlign::CENTER, NCWTextHorizontalAlign::RIGHT,
             NCWTextHorizontalAlign::EQUAL},
            [](NCWTextProperty& p) { return p.horizontalAlign(); },
            [](NCWTextProperty& p, NCWTextHorizontalAlign a) { p.setHorizontalAlign(a); });
    });
}

void TVFontSettingViewController::alignmentVerticalChanged() {
    if (!enableTextProperty()) return;
    objectEdit([this](const ObjectList&) {
        return writeSegment<NCWTextVerticalAlign>(
            *alignmentVerticalSegment, editTargetTextProperties(),
            {NCWTextVerticalAlign::TOP, NCWTextVerticalAlign::CENTER, NCWTextVerticalAlign::BOTTOM},
            [](NCWTextProperty& p) { return p.verticalAlign(); },
            [](NCWTextProperty& p, NCWTextVerticalAlign a) { p.setVerticalAlign(a); });
    });
}

// Position in the list is the button id: 0 writes false for horizontal and 1 writes true for
// vertical.
void TVFontSettingViewController::wrightingChanged() {
    if (!enableTextProperty()) return;
    objectEdit([this](const ObjectList&) {
        return writeSegment<bool>(
            *wrightingSegment, editTargetTextProperties(), {false, true},
            [](NCWTextProperty& p) { return p.isVertical(); }, [](NCWTextProperty& p, bool v) { p.setVertical(v); });
    });
}

void TVFontSettingViewController::fittingCheckClicked(QCheckBox* box, bool deriveWrap) {
    // A box that showed a mixed value has three states, and a click can land on the middle one. It
    // is turned into a definite "on", and the third state is then taken away. setCheckState
    // doesn't emit clicked, so this handler isn't entered again.
    if (box->checkState() == Qt::PartiallyChecked) box->setCheckState(Qt::Checked);
    box->setTristate(false);
    // Must come before the write, since controlChanged reads the wrap box together with the other
    // two.
    if (deriveWrap) changeTextWrappingEnabledState();
    controlChanged();
}

void TVFontSettingViewController::adjustWidthChanged() { fittingCheckClicked(adjustWidthCheck, true); }
void TVFontSettingViewController::adjustHeightChanged() { fittingCheckClicked(adjustHeightCheck, true); }
// Here wrap is itself what the user chose, so it isn't derived from the other boxes.
void TVFontSettingViewController::textWrappingChanged() { fittingCheckClicked(textWrappingCheck, false); }

void TVFontSettingViewController::controlChanged() {
    if (!enableTextProperty()) return;
    objectEdit([this](const ObjectList&) {
        bool changed = false;
        // A box still partly checked means "leave as it is", so each object keeps its own flag.
        // Take an AUTOLEN and a FREE object with width switched off and height still mixed: the
        // first becomes FIXEDFRAME, and the second keeps its height adjustment and becomes
        // LONGTEXT.
        auto flag = [](QCheckBox* box, bool own) {
            switch (box->checkState()) {
            case Qt::Checked:
                return true;
            case Qt::Unchecked:
                return false;
            case Qt::PartiallyChecked:
                break;
            }
            return own;
        };
        for (const auto& p : editTargetTextProperties()) {
            const NCWTextControl before = p->control();
            const TextControlState state = textControlState(before);
            p->setControl(textControl(flag(adjustWidthCheck, state.adjustWidth),
                                      flag(adjustHeightCheck, state.adjustHeight), flag(textWrappingCheck, state.wrap)));
            // Read back from the object, so a mode that comes out the same as before isn't
            // reported as a change.
            changed = changed || !(p->control() == before);
        }
        return changed;
    });
}

// ---- size and spacing

void TVFontSettingViewController::redrawLabel() {
    // The stepper handlers write to the objects outside objectEdit, so they ask for the repaint
    // themselves.
    if (NGXDocument* doc = document())
        if (QWidget* window = doc->windowForSheet()) window->update();
}

// Runs for a step and writes at once without objectEdit, so the label follows while the user keeps
// stepping. The undo point comes from stepper().
void TVFontSettingViewController::fontSizeStepperChanged() {
    if (!enableFontProperty()) return;
    const int64_t size = int64_t(fontSizeStepper->value());
    fontSizeCombo->setEditText(QString::number(size));
    for (TVFontTarget f : editTargetFontProperties())
        if (f.fontSizeDiffers(size)) f.setFontSize(size);
    redrawLabel();
}

// Shared by both spacing steppers, which differ only in the setter passed as a member pointer. The
// field is updated by hand, because the selection isn't shown anew on this path.
void TVFontSettingViewController::spacingStepped(TVStepper* stepper, QLineEdit* field,
                                                 void (NCWTextProperty::*set)(int64_t)) {
    if (!enableTextProperty()) return;
    const int64_t space = int64_t(stepper->value());
    if (field) field->setText(QString::number(space));
    for (const auto& p : editTargetTextProperties()) ((*p).*set)(space);
    redrawLabel();
}

void TVFontSettingViewController::characterSpacingChanged() {
    spacingStepped(characterSpacingStepper, characterSpacingText, &NCWTextProperty::setCharSpace);
}

void TVFontSettingViewController::lineSpacingChanged() {
    spacingStepped(lineSpacingStepper, lineSpacingText, &NCWTextProperty::setLineSpace);
}

void TVFontSettingViewController::stepper(TVStepper*, double startValue, double endValue) {
    NGXDocument* doc = document();
    // Steps that end where they began, such as 12 to 13 and back to 12, leave no undo point. Going
    // from 12 to 15 in one run registers a single one.
    if (!doc || startValue == endValue) return;
    doc->registerUndoPoint();
    doc->notifyObjectsParameterModification();
}

// Applies what was typed in one of three fields, told apart by the control passed in. Text that
// isn't a number writes nothing, and showing the targets again then puts their real value back in
// the field.
void TVFontSettingViewController::controlTextDidEndEditing(QObject* control) {
    objectEdit([this, control](const ObjectList&) {
        bool changed = false;
        // Bounds the value by the stepper's range of the moment and not by the fixed limits. While
        // a size of 200 is shown the maximum is 999, so a typed 500 is kept; while 12 is shown,
        // 500 becomes 144.
        auto bounded = [](int64_t v, const TVStepper* s) {
            return std::max(int64_t(s->minimum()), std::min(v, int64_t(s->maximum())));
        };
        auto spacing = [&](QLineEdit* field, TVStepper* stepper, auto get, auto set) {
            if (const std::optional<int64_t> typed = CommonOperateWrapper::extractInt(field->text())) {
                const int64_t value = bounded(*typed, stepper);
                stepper->setValue(double(value));
                for (const auto& p : editTargetTextProperties())
                    if (get(*p) != value) {
                        set(*p, value);
                        changed = true;
                    }
            }
            // Done after the writes, so that the field shows the bounded value and not the one
            // typed.
            reflectSelectedObjectsInfo(targetObjects());
        };
        if (control == characterSpacingText) {
            spacing(characterSpacingText, characterSpacingStepper, [](NCWTextProperty& p) { return p.charSpace(); },
                    [](NCWTextProperty& p, int64_t v) { p.setCharSpace(v); });
        } else if (control == lineSpacingText) {
            spacing(lineSpacingText, lineSpacingStepper, [](NCWTextProperty& p) { return p.lineSpace(); },
                    [](NCWTextProperty& p, int64_t v) { p.setLineSpace(v); });
        } else if (control == fontSizeCombo) {
            if (const std::optional<int64_t> typed = CommonOperateWrapper::extractInt(fontSizeCombo->currentText())) {
                const int64_t size = bounded(*typed, fontSizeStepper);
                for (TVFontTarget f : editTargetFontProperties())
                    if (f.fontSizeDiffers(size)) {
                        f.setFontSize(size);
                        changed = true;
                    }
            }
            // Also sets the stepper's range and value for the new size, which is why the stepper
            // isn't set by hand here as it is for the spacings.
            reflectSelectedObjectsInfo(targetObjects());
        }
        return changed;
    });
}

void TVFontSettingViewController::comboBoxSelectionDidChange(QComboBox* comboBox) {
    if (!comboBox || comboBox->currentIndex() < 0) return;
    // A typed size that matches an entry is picked by the list as typing
    // ends; the end of typing applies it, and a second edit here would be a
    // second undo step for a text that shrinks to its frame.
    if (comboBox->lineEdit() && comboBox->lineEdit()->isModified()) return;
    // A size picked from the list is written as it stands there, without the bounds that a typed
    // one gets.
    const std::optional<int64_t> size = CommonOperateWrapper::extractInt(comboBox->itemText(comboBox->currentIndex()));
    if (!size) return;
    objectEdit([this, size](const ObjectList&) {
        bool changed = false;
        for (TVFontTarget f : editTargetFontProperties())
            if (f.fontSizeDiffers(*size)) {
                f.setFontSize(*size);
                changed = true;
            }
        return changed;
    });
}

void TVFontSettingViewController::ngxDocumentDidChangeSelectedTableCell(NGXDocument& document, NCWTable& table) {
    // While whole objects are the target, the choice of a cell doesn't alter what the panel shows.
    if (targetObjectMode() != TargetObjectMode::CellObject) return;
    TVSettingViewController::ngxDocumentDidChangeSelectedTableCell(document, table);
    // Follows the call to the base class, so that the targets asked for are those after the
    // change.
    reflectNumberingDisclosure(targetObjects());
}

void TVFontSettingViewController::ngxDocumentDidChangeSelectedObjects(NGXDocument& document, const ObjectList& selected,
                                                                      const ObjectList& added,
                                                                      const ObjectList& removed) {
    TVSettingViewController::ngxDocumentDidChangeSelectedObjects(document, selected, added, removed);
    // targetObjects() and not selected, because in cell mode the targets are the cells and not the
    // table.
    reflectNumberingDisclosure(targetObjects());
}

void TVFontSettingViewController::numberingPropertyViewController(NumberingPropertyViewController&,
                                                                  bool enableNumbering) {
    NGXDocument* doc = document();
    if (!doc) return;
    // The numbered part is the characters selected in the text being edited,
    // so the switch acts inside the editing, as one step of its own; the
    // editing and its selection stay, so the switch and the count do too.
    QPointer<TVFontSettingViewController> self(this);
    doc->editWithinTextEditing([self, enableNumbering](NGXDocument&) {
        if (!self) return false;
        bool changed = false;
        for (const auto& o : self->targetObjects()) {
            auto* t = dynamic_cast<NCWText*>(o.get());
            // Texts that can't be numbered or already are in the wanted state are passed over, so
            // changed stays false when the switch has nothing to do.
            if (!t || !t->isNumberingEnable() || t->isNumberingActive() == enableNumbering) continue;
            t->activateNumbering(enableNumbering);
            changed = true;
        }
        return changed;
    });
}

void TVFontSettingViewController::showTextControlSettingPanel() {
    // A panel still open is closed first, so two don't stand over each other.
    if (textControlSettingViewController) textControlSettingViewController->close();
    auto* panel = new TVTextControlSettingViewController(textControlSettingPopupButton);
    // A window of type Popup closes by itself when the user clicks outside it; with the attribute
    // below it is then deleted as well, so no handler has to clean it up.
    panel->setWindowFlags(Qt::Popup);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->presentingPanel = this;
    textControlSettingViewController = panel;
    panel->loadViewIfNeeded();
    // Gives the panel a first size from its content, so that it doesn't open at a default one.
    panel->adjustSize();
    // Below the button, but never past the screen's edge: the button stands
    // at the sidebar's right, where the panel's descriptions would be cut off.
    const QPoint below = textControlSettingPopupButton->mapToGlobal(QPoint(0, textControlSettingPopupButton->height()));
    panel->move(below);
    panel->show();
    // Placed again once shown: the panel takes its final size on showing.
    panel->move(Popover::keptOnScreen(QRect(below, panel->size()), textControlSettingPopupButton).topLeft());
}
