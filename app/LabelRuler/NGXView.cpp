// The canvas's state: edit modes and their observer, the document binding,
// coordinate conversions, handle cursors, field hover and polygon entry.
#include "NGXView.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"
#include "Resources/NuvexResources.h"

#include "Object/NCWTable.h"
#include "Object/NCWText.h"
#include "Object/NCWTextPropertyHolder.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

std::function<QMenu*()> NGXView::contextMenuProvider;

double Line::length() const { return std::hypot(vector().x(), vector().y()); }

// Tries both ways of pairing the ends, so the direction of a line does not matter. For
// (0,0)-(10,0) and (10,1)-(0,1) the same-order sum is about 20.1 and the crossed sum 2, so they
// are adjacent for a threshold of 3. The threshold bounds the sum of both gaps, not each gap, and
// a sum equal to it does not count.
bool Line::adjacent(const Line& a, const Line& b, double threshold) {
    auto distance = [](QPointF p, QPointF q) { return Line(q, p).length(); };
    const double same = distance(a.from, b.from) + distance(a.to, b.to);
    const double crossed = distance(a.from, b.to) + distance(a.to, b.from);
    return std::min(same, crossed) < threshold;
}

NGXView::NGXView(QWidget* parent) : QWidget(parent) {
    initNuvexResources();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    // Hover over handles and linked objects must work from the first show.
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so the paint code must cover every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas.setRubberBandStyle(true, RubberBandColor);
    // The timer is a child of the view and is deleted with it. It is only configured here;
    // setEditMode starts and stops the blinking as text editing begins and ends.
    drawCaretTimer_ = new QTimer(this);
    drawCaretTimer_->setInterval(textCaretBlinkInterval);
    connect(drawCaretTimer_, &QTimer::timeout, this, [this] {
        caretVisible = !caretVisible;
        update();
    });
}

NGXView::~NGXView() {
    // Leaving an edit open would leave the document's undo switched off.
    if (isEditingText() && document_) {
        // Taken by value because the next line destroys the variant's own copy. The mode is reset
        // directly, not through setEditMode, which would also touch the caret and the input method
        // of a widget being destroyed.
        const EditText e = std::get<EditText>(editMode_);
        editMode_ = None{};
        if (e.textObject && e.textPropertyHolder) textEditEndProcess(e.textObject, *e.textPropertyHolder);
    }
}

void NGXView::setDocument(NGXDocument* document) {
    document_ = document;
    // Being a delegate is what brings the document's selection and highlight changes to the
    // handlers below.
    if (document) document->addDelegate(this);
    updateViewPort();
    update();
}

// The new mode is in place before the old edit is ended, so code reached from textEditEndProcess
// already sees it. Leaving text editing ends the edit and stops the caret. Moving to a different
// text object ends the old one and keeps the caret running, while a new EditText for an equal
// object continues the edit without ending it.
void NGXView::setEditMode(EditMode mode) {
    EditMode old = std::move(editMode_);
    editMode_ = std::move(mode);
    const EditText* oldEdit = std::get_if<EditText>(&old);
    const EditText* newEdit = std::get_if<EditText>(&editMode_);
    auto endOld = [&] {
        if (oldEdit && oldEdit->textObject && oldEdit->textPropertyHolder)
            textEditEndProcess(oldEdit->textObject, *oldEdit->textPropertyHolder);
    };
    if (!newEdit) {
        endOld();
        stopBlinkCaret();
    } else {
        if (oldEdit && oldEdit->textObject && newEdit->textObject && !(*oldEdit->textObject == *newEdit->textObject))
            endOld();
        startBlinkCaret();
    }
    updateInputMethod();
}

void NGXView::ngxDocumentDidChangeSelectedObjects(NGXDocument& document, const ObjectList& selected,
                                                  const ObjectList&, const ObjectList& removed) {
    // The mode that the new selection calls for; the branches below decide whether the current
    // mode may be replaced by it.
    const EditMode next = selected.empty() ? EditMode(None{}) : EditMode(SelectObjects{});
    auto contains = [&](const std::shared_ptr<NCWObject>& x) {
        for (const auto& r : removed)
            if (r && x && *r == *x) return true;
        return false;
    };
    // The document asks its window to redraw, which leaves child widgets
    // alone: the canvas follows every change itself.
    update();
    updateInputMethod();
    // A selection rectangle being dragged changes the selection as it goes, so its mode must
    // survive these calls.
    if (std::holds_alternative<DragSelectRect>(editMode_)) return;
    // A resize, like a text edit below, outlasts selection changes and gives way only when its own
    // object is among the removed ones.
    if (auto* r = std::get_if<ResizeObject>(&editMode_)) {
        if (contains(r->object)) setEditMode(next);
        return;
    }
    if (auto* e = std::get_if<EditText>(&editMode_)) {
        if (contains(e->textObject)) setEditMode(next);
        return;
    }
    // Any selection change ends polygon entry, so undo, switched off by startInsertPolygon, has to
    // be switched on again here.
    if (std::holds_alternative<InsertPolygon>(editMode_)) {
        setEditMode(next);
        document.setEnableUndo(true);
        return;
    }
    setEditMode(next);
}

void NGXView::ngxDocumentDidChangeHighlightField(NGXDocument&, const std::optional<std::string>&,
                                                 const std::optional<std::string>&) {
    update();
}

// Widget coordinates are the canvas's top-down points already.
DPoint NGXView::convertToNGX(QPointF point, const QWidget* from) const {
    // Apart from null and this view, which need no mapping, the widget passed must be an ancestor
    // of the view, as mapFrom requires.
    const QPointF q = from && from != this ? mapFrom(from, point) : point;
    return {q.x(), q.y()};
}

DRect NGXView::convertToNGX(const QRectF& rect, const QWidget* from) const {
    // Only the corner is mapped: moving between widget coordinates shifts a rectangle but does not
    // scale it.
    const DPoint o = convertToNGX(rect.topLeft(), from);
    return {o.x, o.y, rect.width(), rect.height()};
}

QPointF NGXView::convertFromNGX(const DPoint& point, const QWidget* to) const {
    const QPointF p(point.x, point.y);
    return to && to != this ? mapTo(to, p) : p;
}

QRectF NGXView::convertFromNGX(const DRect& rect, const QWidget* to) const {
    return {convertFromNGX(rect.origin, to), QSizeF(rect.size.width, rect.size.height)};
}

// Takes a point in window coordinates. Empty space and objects without a merge field both clear
// the highlight, so it does not linger after the pointer leaves a field.
void NGXView::mouseOverlayed(QPointF windowPoint) {
    if (!document_ || !window()) return;
    const DPoint p = convertToNGX(windowPoint, window());
    const std::shared_ptr<NCWObject> x = document_->databaseObject(p, canvas, false);
    if (x && !x->mergeField().empty())
        document_->setHighlightFiled(x->mergeField());
    else
        document_->setHighlightFiled(std::nullopt);
}

namespace {

// No cursor is returned for other handle kinds or when the picture cannot be loaded. The hot spot
// is 10 pixels in from the picture's left and top.
std::optional<QCursor> resizeCursor(NCWObject& object, int64_t handle) {
    const char* name = nullptr;
    switch (object.handleCursor(handle).value()) {
        case NCWCursor::Resize_0: name = "TVResize000Cursor"; break;
        case NCWCursor::Resize_45: name = "TVResize045Cursor"; break;
        case NCWCursor::Resize_90: name = "TVResize090Cursor"; break;
        case NCWCursor::Resize_135: name = "TVResize135Cursor"; break;
        default: return std::nullopt;
    }
    const QPixmap image = nuvexImage(QString::fromLatin1(name));
    if (image.isNull()) return std::nullopt;
    return QCursor(image, 10, 10);
}

// In a table a handle may also sit on an inner line: a vertical line moves sideways and gets the
// horizontal arrows, a horizontal line the vertical ones.
std::optional<QCursor> cursorTo(NCWObject& object, int64_t handle) {
    if (auto* table = dynamic_cast<NCWTable*>(&object)) {
        switch (table->handleType(handle).value()) {
            case NCWHandleType::Size: return resizeCursor(object, handle);
            case NCWHandleType::VerticalLine: return QCursor(Qt::SizeHorCursor);
            case NCWHandleType::HorizontalLine: return QCursor(Qt::SizeVerCursor);
            default: return std::nullopt;
        }
    }
    return resizeCursor(object, handle);
}

}  // namespace

std::optional<QCursor> NGXView::cursorAt(QPointF point) {
    if (!document_) return std::nullopt;
    for (const auto& object : document_->selectedObjects()) {
        if (!object) continue;
        const int64_t count = object->handleCount();
        // Handles are numbered from 1, so the count itself is a valid index.
        for (int64_t h = 1; h <= count; ++h) {
            // Clipping to the widget drops handles that are scrolled out of view. A handle without
            // a cursor does not stop the search, so one overlapping it can still supply the shape.
            const QRectF r = convertFromNGX(object->handleRect(h, canvas), this).intersected(QRectF(rect()));
            if (r.isEmpty() || !r.contains(point)) continue;
            if (std::optional<QCursor> c = cursorTo(*object, h)) return c;
        }
    }
    return std::nullopt;
}

void NGXView::mouseMoveEvent(QMouseEvent* event) {
    // Both checks are needed: the flag tells that the view took the press, the event that the
    // button is still down. The modifiers are stored before mouseDragged so that it can use their
    // current state. Cursor and highlight are left alone during a drag.
    if (isMouseLeftButtonPressed && (event->buttons() & Qt::LeftButton)) {
        eventModifiers_ = event->modifiers();
        mouseDragged(event);
        return;
    }
    if (std::optional<QCursor> c = cursorAt(event->position()))
        setCursor(*c);
    else
        unsetCursor();
    // The pointer over the label highlights the objects of the field it rests on.
    if (!(event->buttons() & Qt::LeftButton) && window()) mouseOverlayed(mapTo(window(), event->position()));
    QWidget::mouseMoveEvent(event);
}

void NGXView::contextMenuEvent(QContextMenuEvent* event) {
    // The flag swallows a single menu request and resets itself, so the next one opens the menu
    // again.
    if (suppressContextMenu_) {
        suppressContextMenu_ = false;
        return;
    }
    QMenu* menu = contextMenuProvider ? contextMenuProvider() : nullptr;
    if (!menu) return QWidget::contextMenuEvent(event);
    // popup returns at once, so the menu must stay alive after this call; it is not deleted here
    // and remains the provider's.
    menu->popup(event->globalPos());
}

// The order matters. The selection is cleared first, because a selection change reported during
// polygon entry would end it. Undo goes off last, because setEditMode may close an open text edit,
// and that switches undo back on.
void NGXView::startInsertPolygon() {
    if (document_) document_->setSelectedObjects({});
    setEditMode(InsertPolygon{});
    if (document_) document_->setEnableUndo(false);
}

// Undoes startInsertPolygon: the mode again follows the selection, and undo is switched back on.
void NGXView::stopInsertPolygon() {
    setEditMode(document_ && document_->selectedObjects().empty() ? EditMode(None{}) : EditMode(SelectObjects{}));
    if (document_) document_->setEnableUndo(true);
    update();
}
