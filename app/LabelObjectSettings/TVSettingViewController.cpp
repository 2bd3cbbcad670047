#include "LabelObjectSettings/TVSettingViewController.h"

#include "LabelColor/ColorConversion.h"
#include "Object/NCWTable.h"

#include <QCoreApplication>
#include <QMetaObject>

TVSettingViewController::TVSettingViewController(QWidget* parent) : ViewController(parent) {}

NGXDocument* TVSettingViewController::documentOf(const QVariant& value) {
    if (!value.isValid() || !(value.metaType().flags() & QMetaType::PointerToQObject)) return nullptr;
    return qobject_cast<NGXDocument*>(value.value<QObject*>());
}

void TVSettingViewController::setRepresentedObject(const QVariant& value) {
    ViewController::setRepresentedObject(value);
    if (NGXDocument* doc = documentOf(value)) setDocument(doc);
}

void TVSettingViewController::setDocument(NGXDocument* document) {
    document_ = document;
    if (document) document->addDelegate(this);
    if (isViewLoaded()) reflectSelectedObjectsInfo(targetObjects());
}

TVSettingViewController::ObjectList TVSettingViewController::targetObjects() const {
    NGXDocument* doc = document_.data();
    if (!doc) return {};
    if (targetObjectMode_ == TargetObjectMode::LabelObject) return doc->selectedObjects();
    // Each later table's cells go in front of what the earlier ones gave.
    ObjectList result;
    for (const auto& object : doc->selectedObjects()) {
        auto table = std::dynamic_pointer_cast<NCWTable>(object);
        if (!table) continue;
        ObjectList cells = table->selectedCellObjects();
        cells.insert(cells.end(), result.begin(), result.end());
        result = std::move(cells);
    }
    return result;
}

QString TVSettingViewController::sidebarString(const QString& key, const QString& comment) {
    const QByteArray k = key.toUtf8(), c = comment.toUtf8();
    return QCoreApplication::translate("Localizable", k.constData(), c.isEmpty() ? nullptr : c.constData());
}

void TVSettingViewController::reflectSelectedObjectsInfo(const ObjectList&) {}

void TVSettingViewController::objectEdit(const EditProcess& process) {
    NGXDocument* doc = document_.data();
    if (!doc) return;
    QPointer<TVSettingViewController> self(this);
    doc->edit([self, &process](NGXDocument&) { return self && process(self->targetObjects()); });
}

void TVSettingViewController::changeColorProcess(const QColor& color, const ObjectList& objects,
                                                 const ColorProcess& process) {
    objectEdit([&](const ObjectList&) {
        bool changed = false;
        for (const auto& object : objects)
            if (object && process(toNCWColor(color), *object)) changed = true;
        return changed;
    });
}

void TVSettingViewController::updateViewsIfNeed() {
    if (viewIsUpdating_) return;
    viewIsUpdating_ = true;
    // Queued with the panel as context: a panel gone before the turn ends
    // drops its refresh.
    QMetaObject::invokeMethod(
        this,
        [this] {
            reflectSelectedObjectsInfo(targetObjects());
            viewIsUpdating_ = false;
        },
        Qt::QueuedConnection);
}

void TVSettingViewController::viewWillAppear() {
    ViewController::viewWillAppear();
    updateViewsIfNeed();
}

void TVSettingViewController::ngxDocumentDidChangeSelectedObjects(NGXDocument&, const ObjectList&, const ObjectList&,
                                                                  const ObjectList&) {
    if (!isInWindow()) return;
    updateViewsIfNeed();
    window()->update();
}

void TVSettingViewController::ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList&) {
    if (isInWindow()) updateViewsIfNeed();
}

void TVSettingViewController::ngxDocumentDidChangeSelectedTableCell(NGXDocument&, NCWTable&) {}
