/*
 * Turns document reports into refreshes of the panel, and panel input into document edits. A
 * report reaches updateViewsIfNeed, which queues one call of the virtual
 * reflectSelectedObjectsInfo with the targets as they are when it runs. Input goes the other way
 * through objectEdit, whose process tells by its result whether something changed. The document is
 * held by a guarded pointer, so once it is gone there are no targets and edits do nothing. Resizes
 * are gathered in the same way as reports, with one fitting of the button titles for a burst of
 * them.
 */
#include "LabelObjectSettings/TVSettingViewController.h"

#include "Document/EngineLock.h"
#include "LabelColor/ColorConversion.h"
#include "Object/NCWTable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QMetaObject>

TVSettingViewController::TVSettingViewController(QWidget* parent) : ViewController(parent) {}

NGXDocument* TVSettingViewController::documentOf(const QVariant& value) {
    // The flag test lets through only variants that hold a pointer to a QObject type. A string or
    // a number ends here, and a QObject that is no document becomes null in the cast below.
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
        // With table A (a1, a2) and then table B (b1) selected, the result is b1, a1, a2.
        cells.insert(cells.end(), result.begin(), result.end());
        result = std::move(cells);
    }
    return result;
}

QString TVSettingViewController::sidebarString(const QString& key, const QString& comment) {
    // The byte arrays are named because translate takes bare pointers into them. An empty comment
    // is passed as null, which means no disambiguation.
    const QByteArray k = key.toUtf8(), c = comment.toUtf8();
    return QCoreApplication::translate("Localizable", k.constData(), c.isEmpty() ? nullptr : c.constData());
}

void TVSettingViewController::reflectSelectedObjectsInfo(const ObjectList&) {}

void TVSettingViewController::objectEdit(const EditProcess& process) {
    NGXDocument* doc = document_.data();
    if (!doc) return;
    QPointer<TVSettingViewController> self(this);
    // The process is captured by reference, so this relies on the document running the callback
    // before edit returns. The targets are read inside the edit.
    doc->edit([self, &process](NGXDocument&) { return self && process(self->targetObjects()); });
}

void TVSettingViewController::changeColorProcess(const QColor& color, const ObjectList& objects,
                                                 const ColorProcess& process) {
    // Works on the list handed in and ignores the targets that objectEdit reads, so the caller
    // decides which objects are coloured.
    objectEdit([&](const ObjectList&) {
        bool changed = false;
        for (const auto& object : objects)
            if (object && process(toNCWColor(color), *object)) changed = true;
        return changed;
    });
}

void TVSettingViewController::updateViewsIfNeed() {
    // A report that comes while a refresh is queued needs no second one, since the queued one
    // reads the targets only when it runs.
    if (viewIsUpdating_) return;
    viewIsUpdating_ = true;
    // Queued with the panel as context: a panel gone before the turn ends
    // drops its refresh.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const EngineUse use;
            reflectSelectedObjectsInfo(targetObjects());
            // Cleared after the refresh, so a request made while the controls are being filled
            // queues nothing.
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
    // A panel that is not on screen skips the report; viewWillAppear brings it up to date later.
    if (!isInWindow()) return;
    updateViewsIfNeed();
    window()->update();
}

void TVSettingViewController::ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList&) {
    if (isInWindow()) updateViewsIfNeed();
}

void TVSettingViewController::ngxDocumentDidChangeSelectedTableCell(NGXDocument&, NCWTable&) {}

void TVSettingViewController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    // The fitting waits for the next turn of the event loop, and further resizes until then are
    // covered by it.
    if (fitPending_) return;
    fitPending_ = true;
    QPointer<TVSettingViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Cleared before the fitting, so that a resize brought about by the new titles can
        // schedule another pass.
        self->fitPending_ = false;
        fitButtonTitles(*self);
    });
}

void TVSettingViewController::fitButtonTitles(QWidget& root) {
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        // isVisibleTo asks whether the button would show if the root did, so a root that is not on
        // screen yet can be fitted too.
        if (!b->isVisibleTo(&root) || b->text().isEmpty() || b->width() <= 0) continue;
        // A check box's box and a push button's frame take part of the width.
        int room = b->width() - (qobject_cast<QCheckBox*>(b) ? 24 : 12);
        // Takes off what each enclosing widget cuts from the right edge. A push button 100 wide at
        // x 120 in a parent 200 wide ends at 219 against 199, so its room drops from 88 to 68.
        for (QWidget* a = b->parentWidget(); a; a = a->parentWidget()) {
            const QRect r(b->mapTo(a, QPoint(0, 0)), b->size());
            room -= std::max(0, r.right() - a->rect().right());
            if (a == &root || a->isWindow()) break;
        }
        if (room <= 0) continue;
        const QFontMetrics metrics = b->fontMetrics();
        bool fits = true;
        for (const QString& line : b->text().split(u'\n'))
            fits = fits && metrics.horizontalAdvance(line) <= room;
        if (fits) continue;
        QStringList lines;
        QString line;
        // Fills each line with as many words as fit. Line breaks already in the title count as
        // blanks here, so an earlier wrapping is redone for the present width. A word wider than
        // the room gets a line of its own and is not cut.
        for (const QString& word : b->text().simplified().split(u' ')) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.isEmpty()) lines << line;
        const QString wrapped = lines.join(u'\n');
        if (wrapped != b->text()) b->setText(wrapped);
    }
}
