/*
 * Builds five rows of controls, one per fitting mode, and keeps them in step with the targeted
 * text objects. A click on a row's radio button, mode button or description goes through
 * onClickRadio() to changeControl(), which writes the mode inside a document edit. In the other
 * direction reflectSelectedObjectsInfo() reads the objects and sets the radio buttons and their
 * enabled state. Both directions walk rows(), which holds usable widgets only after viewDidLoad()
 * has filled the member pointers.
 */
#include "LabelObjectSettings/TVTextControlSettingViewController.h"

#include "Document/DocumentController.h"
#include "LabelObjectSettings/TVFontSettingViewController.h"
#include "Resources/NuvexResources.h"

#include "Object/NCWTable.h"
#include "Object/NCWText.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QToolButton>

namespace {
// Dynamic property set on the radio buttons. A QRadioButton is only checked or unchecked, so the
// third state is kept beside it and read back by radioState().
const char* const kMixed = "mixed";
}

TVTextControlSettingViewController::TVTextControlSettingViewController(QWidget* parent)
    : TVSettingViewController(parent) {}

// Built afresh from the member pointers on each call, so before viewDidLoad() the widgets in it
// are null. The pairing of mode and widgets is repeated by position in the arrays of
// viewDidLoad(); a change to the modes has to be made in both.
std::vector<TVTextControlSettingViewController::Row> TVTextControlSettingViewController::rows() const {
    return {{NCWTextControl::FREE, freeRadioButton, freeButton, freeTextFiled},
            {NCWTextControl::LONGTEXT, longTextRadioButton, longTextButton, longTextTextFiled},
            {NCWTextControl::AUTOLEN, autoLengthRadioButton, autoLengthButton, autoLengthTextFiled},
            {NCWTextControl::FIXEDFRAME, fixedFrameRadioButton, fixedFrameButton, fixedFrameTextFiled},
            {NCWTextControl::LONGTEXTFIXED, longTextFixedRadioButton, longTextFixedButton, longTextFixedTextFiled}};
}

void TVTextControlSettingViewController::viewDidLoad() {
    auto* grid = new QGridLayout(this);
    // Addresses of the members, so that the loop can fill them. Index i must mean the same mode in
    // all four arrays, and it is also the grid row.
    QRadioButton** radios[] = {&freeRadioButton, &longTextRadioButton, &autoLengthRadioButton, &fixedFrameRadioButton,
                               &longTextFixedRadioButton};
    QToolButton** buttons[] = {&freeButton, &longTextButton, &autoLengthButton, &fixedFrameButton,
                               &longTextFixedButton};
    TVTextFiled** texts[] = {&freeTextFiled, &longTextTextFiled, &autoLengthTextFiled, &fixedFrameTextFiled,
                             &longTextFixedTextFiled};
    const NCWTextControl modes[] = {NCWTextControl::FREE, NCWTextControl::LONGTEXT, NCWTextControl::AUTOLEN,
                                    NCWTextControl::FIXEDFRAME, NCWTextControl::LONGTEXTFIXED};
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(this);
        // Radio buttons with one parent are exclusive by default, and Qt does not let the checked
        // one of such a set be unchecked by setChecked(false). Texts without a shared mode need
        // all five unchecked.
        radio->setAutoExclusive(false);
        auto* button = new QToolButton(this);
        button->setIcon(nuvexIcon(TVFontSettingViewController::textControlImageName(modes[i])));
        button->setIconSize(QSize(40, 28));
        button->setAutoRaise(true);
        auto* text = new TVTextFiled(this);
        text->setWordWrap(true);
        text->setMinimumWidth(180);
        grid->addWidget(radio, i, 0);
        grid->addWidget(button, i, 1);
        grid->addWidget(text, i, 2);
        // clicked() is not emitted by setChecked(), so showing the objects' mode does not start
        // another edit.
        connect(radio, &QRadioButton::clicked, this, [this, radio] { onClickRadio(radio); });
        connect(button, &QToolButton::clicked, this, [this, button] { onClickRadio(button); });
        *radios[i] = radio;
        *buttons[i] = button;
        *texts[i] = text;
    }
    for (TVTextFiled* text : {freeTextFiled, longTextTextFiled, autoLengthTextFiled, fixedFrameTextFiled,
                              longTextFixedTextFiled})
        text->clickHandler = [this](TVTextFiled* field) { onClickRadio(field); };
    // Needs the text fields made above, since it writes to them without a null check.
    setLanguage();
    if (presentingPanel) setTargetObjectMode(presentingPanel->targetObjectMode());
    // The opener's document comes first; the current document stands in when there is no opener or
    // the opener has none.
    NGXDocument* current = presentingPanel && presentingPanel->document() ? presentingPanel->document()
                                                                          : DocumentController::shared().currentDocument();
    setRepresentedObject(QVariant::fromValue(current));
}

// Reads the targets again on each appearance, so the rows do not show a mode left from before the
// panel was hidden.
void TVTextControlSettingViewController::viewWillAppear() {
    TVSettingViewController::viewWillAppear();
    reflectSelectedObjectsInfo(targetObjects());
}

void TVTextControlSettingViewController::setLanguage() {
    const std::pair<TVTextFiled*, const char*> texts[] = {
        {freeTextFiled, "Enlarges the text object by the input"},
        {longTextTextFiled, "Raises the text object by the input"},
        {autoLengthTextFiled, "Extends the text object by the input"},
        {fixedFrameTextFiled, "Shrinks the text object by the input"},
        {longTextFixedTextFiled, "Shrinks and wraps to fit the text object by the input"}};
    for (const auto& [field, key] : texts) field->setText(sidebarString(QString::fromLatin1(key)));
}

// Targets that are not texts are dropped by the cast, so the list can be empty even when objects
// are targeted.
TVTextControlSettingViewController::TextList TVTextControlSettingViewController::targetTextObjects() const {
    TextList out;
    for (const auto& o : targetObjects())
        if (auto t = std::dynamic_pointer_cast<NCWText>(o)) out.push_back(std::move(t));
    return out;
}

// The shared mode, or nothing. FREE, FREE gives FREE; FREE, FREE, AUTOLEN gives nothing, and so
// does an empty list, so a caller cannot tell "no texts" from "different modes".
std::optional<NCWTextControl> TVTextControlSettingViewController::control(const TextList& objects) {
    if (objects.empty()) return std::nullopt;
    const NCWTextControl first = objects.front()->control();
    for (const auto& t : objects)
        if (!(t->control() == first)) return std::nullopt;
    return first;
}

// The property is tested first: in the mixed case the buttons are unchecked, and isChecked() alone
// would report that as plainly off. A button whose property was never set reads as not mixed.
Qt::CheckState TVTextControlSettingViewController::radioState(const QRadioButton* button) {
    if (button->property(kMixed).toBool()) return Qt::PartiallyChecked;
    return button->isChecked() ? Qt::Checked : Qt::Unchecked;
}

void TVTextControlSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    // The radio pointers in rows() are still null before the view is loaded.
    if (!isViewLoaded()) return;
    TextList texts;
    for (const auto& o : objects)
        if (auto t = std::dynamic_pointer_cast<NCWText>(o)) texts.push_back(std::move(t));
    const std::optional<NCWTextControl> mode = control(texts);
    for (const Row& row : rows()) {
        // Without a shared mode every row is marked mixed and unchecked; with one, only the
        // matching row is checked and the marks are cleared.
        row.radio->setProperty(kMixed, !mode.has_value());
        row.radio->setChecked(mode && *mode == row.mode);
    }
    bool enabled = true;
    // For cell objects the first selected table decides through autoSize(). Without a document, a
    // selection or a table in first place, the rows keep the enabled state they had.
    if (targetObjectMode() == TargetObjectMode::CellObject) {
        NGXDocument* doc = document();
        if (!doc || doc->selectedObjects().empty()) return;
        auto* table = dynamic_cast<NCWTable*>(doc->selectedObjects().front().get());
        if (!table) return;
        enabled = table->autoSize();
    }
    for (const Row& row : rows()) {
        // These two modes do not depend on the table's autoSize(), so their rows are left alone;
        // the other three are switched together.
        if (row.mode == NCWTextControl::FIXEDFRAME || row.mode == NCWTextControl::LONGTEXTFIXED) continue;
        for (QWidget* w : std::initializer_list<QWidget*>{row.radio, row.button, row.text}) w->setEnabled(enabled);
    }
}

// Finds the row by the identity of the clicked widget, so one handler serves all three kinds of
// control. A sender outside the rows does nothing.
void TVTextControlSettingViewController::onClickRadio(QObject* sender) {
    for (const Row& row : rows())
        if (sender == row.radio || sender == row.button || sender == row.text) {
            // The refresh after the edit sets the radio buttons from the objects.
            changeControl(targetTextObjects(), row.mode);
            return;
        }
}

void TVTextControlSettingViewController::changeControl(const TextList& objects, NCWTextControl mode) {
    NGXDocument* doc = document();
    if (!doc) return;
    // The result says whether a mode really differs, judged by reading the objects back and not by
    // the requested value. Two texts already at AUTOLEN and set to AUTOLEN give false, as does an
    // empty list.
    doc->edit([&objects, mode](NGXDocument&) {
        std::vector<NCWTextControl> before, after;
        for (const auto& t : objects) before.push_back(t->control());
        for (const auto& t : objects) t->setControl(mode);
        for (const auto& t : objects) after.push_back(t->control());
        return before != after;
    });
}
