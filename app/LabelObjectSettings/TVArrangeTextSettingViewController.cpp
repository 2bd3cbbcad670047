/*
 * Shows the text and guide shape of the selected arranged texts and writes a newly chosen shape
 * back to them. On a selection refresh, reflectSelectedObjectsInfo filters the objects and fills
 * the text field and the segments. A segment click takes the other way, through changeCategory and
 * arrangeTextObjectEdit, whose step reports whether anything changed. Text is not edited here: the
 * edit button makes a separate editor, which prepare loads with the filtered targets.
 */
#include "LabelObjectSettings/TVArrangeTextSettingViewController.h"

#include "CommonOperateWrapper.h"
#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVSegmentedControl.h"

#include "Object/NCWArrangeText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

// The numbers are positions in the title list given to the segmented control in viewDidLoad:
// Circle is the third title, so it yields 2. changeCategory uses the same numbers backwards to
// find the shape of a segment, so titles and cases must change together.
int menuIndex(NCWArrangeCategory category) {
    switch (category.value()) {
        case NCWArrangeCategory::Line: return 0;
        case NCWArrangeCategory::PolyLine: return 1;
        case NCWArrangeCategory::Circle: return 2;
        case NCWArrangeCategory::Arcline: return 3;
        case NCWArrangeCategory::Rectangle:
        case NCWArrangeCategory::Sineline: break;
    }
    return -1;
}

// One static function serves every panel of this class, so replacing it changes how all of them
// present the editor.
std::function<void(EditArrangeTextDataViewController&)> TVArrangeTextSettingViewController::presentEditor =
    [](EditArrangeTextDataViewController& editor) { editor.open(); };

TVArrangeTextSettingViewController::TVArrangeTextSettingViewController(QWidget* parent)
    : TVSettingViewController(parent) {}

void TVArrangeTextSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVArrangeTextSettingViewController>(QStringLiteral("ArrangeTextProperty"));
}

void TVArrangeTextSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    dataTitleLabel = new QLabel(this);
    layout->addWidget(dataTitleLabel);
    auto* dataRow = new QHBoxLayout;
    dataField = new QLineEdit(this);
    dataField->setObjectName(QStringLiteral("dataField"));
    dataField->setReadOnly(true);
    dataField->setFocusPolicy(Qt::NoFocus);
    dataRow->addWidget(dataField, 1);
    editButton = new QPushButton(this);
    editButton->setObjectName(QStringLiteral("editButton"));
    dataRow->addWidget(editButton);
    layout->addLayout(dataRow);
    categoryTitleLabel = new QLabel(this);
    layout->addWidget(categoryTitleLabel);
    // Title order is the segment order that menuIndex counts on.
    arrCategorySegmentedControl =
        new TVSegmentedControl({sidebarString(QStringLiteral("Line")), sidebarString(QStringLiteral("Polyline")),
                                sidebarString(QStringLiteral("Circle")), sidebarString(QStringLiteral("Arc"))},
                               this);
    arrCategorySegmentedControl->setObjectName(QStringLiteral("arrCategorySegmentedControl"));
    layout->addWidget(arrCategorySegmentedControl);
    layout->addStretch(1);
    connect(arrCategorySegmentedControl, &TVSegmentedControl::activated, this,
            [this] { changeCategory(arrCategorySegmentedControl); });
    connect(editButton, &QPushButton::clicked, this, &TVArrangeTextSettingViewController::openEditor);
    // The labels and the button are made without text, and this call fills them. The segment
    // titles are set only at construction, so setLanguage does not change them.
    setLanguage();
}

// The null tests let this run before viewDidLoad has made the widgets.
void TVArrangeTextSettingViewController::setLanguage() {
    if (dataTitleLabel) dataTitleLabel->setText(sidebarString(QStringLiteral("Text")));
    if (categoryTitleLabel) categoryTitleLabel->setText(sidebarString(QStringLiteral("Category")));
    if (editButton) editButton->setText(sidebarString(QStringLiteral("Edit")));
}

// Objects of another kind are dropped and the rest kept, unlike in arrangeTextObjectEdit: two
// arranged texts and one other object give two entries here, but an empty list there.
TVArrangeTextSettingViewController::ArrangeTextList TVArrangeTextSettingViewController::editTargetObjects() const {
    ArrangeTextList result;
    for (const auto& o : targetObjects())
        if (auto a = std::dynamic_pointer_cast<NCWArrangeText>(o)) result.push_back(std::move(a));
    return result;
}

void TVArrangeTextSettingViewController::arrangeTextObjectEdit(
    const std::function<bool(const ArrangeTextList&)>& process) {
    objectEdit([&](const ObjectList& objects) {
        ArrangeTextList arranged;
        for (const auto& o : objects)
            if (auto a = std::dynamic_pointer_cast<NCWArrangeText>(o)) arranged.push_back(std::move(a));
        // Another kind among the targets: nothing of the selection changes.
        if (arranged.size() != objects.size()) arranged.clear();
        // The step runs even with an empty list, so it must cope with one; its result goes back to
        // objectEdit as the result of the whole edit.
        return process(arranged);
    });
}

bool TVArrangeTextSettingViewController::isSameText(const ArrangeTextList& objects) {
    return !CommonOperateWrapper::containMultiValue(objects, [](const auto& a, const auto& b) {
        return a->text() == b->text();
    });
}

bool TVArrangeTextSettingViewController::isSameCategory(const ArrangeTextList& objects) {
    return !CommonOperateWrapper::containMultiValue(objects, [](const auto& a, const auto& b) {
        return a->category().rawValue() == b->category().rawValue();
    });
}

// A mixed selection still shows the values of the arranged texts in it, although
// arrangeTextObjectEdit will not change them.
void TVArrangeTextSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    ArrangeTextList arranged;
    for (const auto& o : objects)
        if (auto a = std::dynamic_pointer_cast<NCWArrangeText>(o)) arranged.push_back(std::move(a));
    reflectText(arranged);
    reflectCategory(arranged);
}

void TVArrangeTextSettingViewController::reflectText(const ArrangeTextList& objects) {
    QPalette p = dataField->palette();
    if (isSameText(objects)) {
        dataField->setText(objects.empty() ? QString() : QString::fromStdString(objects.front()->text()));
        // The colour comes from the panel's palette, not from the field's own. The field's palette
        // may still hold the greyed colour of an earlier mixed selection, and reading it back
        // would keep the text grey.
        p.setColor(QPalette::Text, palette().color(QPalette::Active, QPalette::Text));
    } else {
        dataField->setText(sidebarString(QStringLiteral("Multiple")));
        p.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::Text));
    }
    dataField->setPalette(p);
}

void TVArrangeTextSettingViewController::reflectCategory(const ArrangeTextList& objects) {
    if (!isSameCategory(objects))
        arrCategorySegmentedControl->setSelectedSegment(-1);
    else if (!objects.empty())
        arrCategorySegmentedControl->setSelectedSegment(menuIndex(objects.front()->category()));
}

void TVArrangeTextSettingViewController::changeCategory(TVSegmentedControl* sender) {
    arrangeTextObjectEdit([sender](const ArrangeTextList& objects) {
        bool changed = false;
        for (const auto& object : objects) {
            const int64_t before = object->category().rawValue();
            const int segment = sender->selectedSegment();
            // Going through menuIndex turns the segment back into a shape: segment 2 matches
            // Circle. A segment of -1 matches none of the four, and the object keeps its shape.
            for (NCWArrangeCategory c : {NCWArrangeCategory::Line, NCWArrangeCategory::PolyLine,
                                         NCWArrangeCategory::Circle, NCWArrangeCategory::Arcline})
                if (segment == menuIndex(c)) {
                    object->setCategory(c);
                    break;
                }
            const NCWArrangeCategory now = object->category();
            // The shape is read back after the setter, so choosing the shape an object already has
            // leaves its end angle alone. A line turned into a circle gets 360, and the same
            // object turned back gets 100.
            if (now.rawValue() == before) continue;
            changed = true;
            // The largest end angle the new shape accepts.
            object->setEndAngle(now.value() == NCWArrangeCategory::Circle ? 360 : 100);
        }
        return changed;
    });
}

void TVArrangeTextSettingViewController::prepare(EditArrangeTextDataViewController& editor) {
    editor.setEditObjectInfo(editTargetObjects());
}

void TVArrangeTextSettingViewController::openEditor() {
    auto* editor = new EditArrangeTextDataViewController(document(), window());
    // The editor lives on the heap and Qt deletes it when it closes, so no pointer to it is kept.
    // It gets its objects before it is presented.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    prepare(*editor);
    if (presentEditor) presentEditor(*editor);
}
