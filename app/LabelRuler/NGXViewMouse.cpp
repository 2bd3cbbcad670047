// The canvas's mouse: presses that select objects, cells and characters, the
// drag gestures (rubber band, move, resize, moving the edited text) with
// their guides, polygon entry, and one undo point per gesture at release.
#include "NGXView.h"

#include "LabelRuler/NGXViewTables.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"

#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWPoly.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"
#include "Object/NCWTextPropertyHolder.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

using ngxview::fillTextObjectIfEmpty;
using ngxview::firstSelectedTable;

// Compares the objects by value, not by pointer. A null on either side is never the same, not even
// as another null.
bool sameObject(const std::shared_ptr<NCWObject>& a, const std::shared_ptr<NCWObject>& b) {
    return a && b && *a == *b;
}

double distance(DPoint a, DPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where each object's rectangle and every one of its handles stand on
// screen: all that a move or a resize can change (a table's row and column
// lines are handles of their own).
std::vector<DPoint> placesOf(const std::vector<std::shared_ptr<NCWObject>>& objects,
                             NCWObjectManager& manager, NCWCanvas& canvas) {
    // mouseUp compares two of these lists entry by entry, so the list at the start and the one at
    // the end of a gesture must come from the same objects in the same order.
    std::vector<DPoint> places;
    for (const auto& o : objects) {
        if (!o) continue;
        const DRect r = manager.getSelectedObjRect(*o, *canvas.iNxCanvas());
        places.push_back(r.origin);
        // The size goes in as a point of its own, so a resize that leaves the origin in place
        // still shows as a difference.
        places.push_back({r.size.width, r.size.height});
        // Handles are numbered from 1, so the loop includes handleCount itself.
        for (int64_t h = 1; h <= o->handleCount(); ++h) places.push_back(o->handlePoint(h, canvas));
    }
    return places;
}

}  // namespace

// Joins the keyboard's state at this moment with the modifiers of the last recorded event; the key
// counts as held if either has it.
bool NGXView::isShiftPressed() const {
    return ((QGuiApplication::queryKeyboardModifiers() | eventModifiers_) & Qt::ShiftModifier) != 0;
}

bool NGXView::isCommandPressed() const {
    // On macOS Qt by default reports the Command key as ControlModifier, so this one test serves
    // Command there and Ctrl elsewhere.
    return ((QGuiApplication::queryKeyboardModifiers() | eventModifiers_) & Qt::ControlModifier) != 0;
}

// Looks for a receiver by name, from this view up through its parents, and calls the first one
// that has the method: "insertTextInCell:" becomes insertTextInCell(QObject*), with this view as
// the argument. Only slots and invokable methods are visible to the meta-object, so a plain method
// is passed over. False means nobody had it or the call failed.
bool NGXView::sendAction(const QString& selector) {
    QString name = selector;
    if (name.endsWith(u':')) name.chop(1);
    const QByteArray signature = name.toLatin1() + "(QObject*)";
    for (QObject* o = this; o; o = o->parent()) {
        if (o->metaObject()->indexOfMethod(signature.constData()) < 0) continue;
        return QMetaObject::invokeMethod(o, name.toLatin1().constData(), Q_ARG(QObject*, this));
    }
    return false;
}

void NGXView::mousePressEvent(QMouseEvent* event) {
    eventModifiers_ = event->modifiers();
    if (event->button() == Qt::LeftButton)
        mouseDown(event, 1);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event, 1);
    else
        QWidget::mousePressEvent(event);
}

// Qt sends this in place of the second press, so the first press has already run through mouseDown
// with a count of 1, and its release through mouseUp.
void NGXView::mouseDoubleClickEvent(QMouseEvent* event) {
    eventModifiers_ = event->modifiers();
    if (event->button() == Qt::LeftButton)
        mouseDown(event, 2);
    else if (event->button() == Qt::RightButton)
        rightMouseDown(event, 2);
    else
        QWidget::mouseDoubleClickEvent(event);
}

void NGXView::mouseReleaseEvent(QMouseEvent* event) {
    eventModifiers_ = event->modifiers();
    if (event->button() == Qt::LeftButton)
        mouseUp(event);
    else
        QWidget::mouseReleaseEvent(event);
}

// Tries its targets in a fixed order: an unfinished polygon, then a handle, then an object, then
// empty space. Handles come before objects because they lie on or beside them and would otherwise
// lose the press.
void NGXView::mouseDown(QMouseEvent* event, int clickCount) {
    if (!document_ || !window()) return;
    // Stays set until mouseUp; meanwhile insertTabProcess refuses to run and rightMouseDown
    // suppresses the context menu.
    isMouseLeftButtonPressed = true;
    const bool modifier = isShiftPressed() || isCommandPressed();
    const DPoint p = convertToNGX(event->position(), this);
    // mouseDragged measures the whole gesture from this point.
    mouseDownPoint_ = p;
    NGXDocument& document = *document_;
    if (auto* polygon = std::get_if<InsertPolygon>(&editMode_)) {
        // The points are copied because the call below can replace the edit mode that owns them.
        const std::vector<DPoint> points = polygon->points;
        mouseDownProcessForInsertPolygon(p, points, clickCount);
        update();
        return;
    }
    if (auto hit = document.handle(p, canvas)) {
        // The rubber band handle of an edited text moves it without ending the edit. A press on
        // another handle goes to SelectObjects, from where the first drag event starts the resize.
        if (isEditingText() && hit->second == NCWText::RUBBER_BAND_HANDLE_NUMBER) {
            textMovedByHandle_ = false;
            mouseDownProcessForRubberBandHandle(p);
        }
        else
            setEditMode(SelectObjects{});
        update();
        return;
    }
    if (std::shared_ptr<NCWObject> x = document.object(p, canvas)) {
        if (std::holds_alternative<EditText>(editMode_))
            mouseDownProcessForObjectOfEditText(p, x, modifier, clickCount);
        else if (std::holds_alternative<None>(editMode_))
            mouseDownProcessForObjectOfNone(x);
        else if (std::holds_alternative<SelectObjects>(editMode_))
            mouseDownProcessForObjectOfSelectObject(p, x, modifier, clickCount, true);
        else if (std::holds_alternative<SelectTableCells>(editMode_))
            mouseDownProcessForObjectOfSelectTableCells(p, x, modifier, false, clickCount);
    } else if (!modifier) {
        // A press on empty space drops the selection, and a drag from there opens a rubber band,
        // which starts from None. With Shift or Command held the selection stays.
        setEditMode(None{});
        document.setSelectedObjects({});
    }
    update();
}

// The object becomes the whole selection and the mode SelectObjects, so a drag following the same
// press can move it at once.
void NGXView::mouseDownProcessForObjectOfNone(const std::shared_ptr<NCWObject>& obj) {
    if (!document_) return;
    document_->setSelectedObjects({obj});
    setEditMode(SelectObjects{});
}

void NGXView::mouseDownProcessForRubberBandHandle(DPoint p) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!document_ || !e || !e->textObject) return;
    NCWObjectManager& manager = document_->ngx().sheet().objectManager();
    const DRect r = manager.getSelectedObjRect(*e->textObject, *canvas.iNxCanvas());
    // The places are taken before the first move, for mouseUp to compare with.
    gestureStartPlaces_ = placesOf({e->textObject}, manager, canvas);
    // The last member is where the press lies within the text's rectangle, and mouseDragged
    // subtracts it from the pointer. With the origin at (40, 30) and a press at (42, 35) it is (2,
    // 5), so a drag to (62, 45) asks for an origin of (60, 40). The other members carry the
    // running edit on unchanged.
    setEditMode(EditText{e->textObject, e->dragStartCaret, e->textPropertyHolder,
                         DPoint{p.x - r.origin.x, p.y - r.origin.y}});
}

std::shared_ptr<NCWText> NGXView::editTargetText(DPoint p, const std::shared_ptr<NCWObject>& obj) {
    if (!document_) return nullptr;
    // With a table selected, the cell under the point decides and obj is not looked at. No cell
    // there, or one without a text, gives null.
    if (auto table = firstSelectedTable(*document_)) {
        auto cell = table->cell(p, canvas);
        return cell ? std::dynamic_pointer_cast<NCWText>(cell->object()) : nullptr;
    }
    return std::dynamic_pointer_cast<NCWText>(obj);
}

// The selection is set after startTextEdit, which is given a caret position of its own.
void NGXView::selectWholeText(const std::shared_ptr<NCWText>& text) {
    startTextEdit(text, 0, true);
    text->setSelection(0, text->charCount());
}

// A press in the text being edited places the caret, and a double click there does the same, as
// clickCount is not consulted. A press elsewhere leaves the edit and is handled as a selecting
// press.
void NGXView::mouseDownProcessForObjectOfEditText(DPoint p, const std::shared_ptr<NCWObject>& obj, bool modifier,
                                                  int clickCount) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!e) return;
    const std::shared_ptr<NCWText> text = e->textObject;
    const std::shared_ptr<NCWText> target = editTargetText(p, obj);
    if (target && target->isCurrentText() && text) {
        // The pointer comes in device points, while getCaretPos is given label coordinates.
        const int64_t caret = text->getCaretPos(*canvas.iNxCanvas(), canvas.dPToLPPoint(p));
        startTextEdit(text, caret, true);
        return;
    }
    setEditMode(SelectObjects{});
    mouseDownProcessForObjectOfSelectObject(p, obj, modifier, clickCount, true);
}

void NGXView::rightMouseDownProcessForObjectOfEditText(DPoint p, const std::shared_ptr<NCWObject>& obj) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!e) return;
    const std::shared_ptr<NCWText> text = e->textObject;
    const std::shared_ptr<NCWText> target = editTargetText(p, obj);
    if (target && target->isCurrentText() && text) {
        // Characters already selected stay selected under a right press; with none selected the
        // whole text is taken.
        if (text->selectedText().empty()) text->setSelection(0, text->charCount());
        return;
    }
    setEditMode(SelectObjects{});
    mouseDownProcessForObjectOfSelectObject(p, obj, false, 1, false);
}

// A left double click opens a text or a table cell for editing; another kind of object ignores it.
// A single press changes the selection, or enters a table that was already the only object
// selected.
void NGXView::mouseDownProcessForObjectOfSelectObject(DPoint p, const std::shared_ptr<NCWObject>& obj, bool modifier,
                                                      int clickCount, bool leftButton) {
    if (!document_ || !window() || !obj) return;
    NGXDocument& document = *document_;
    if (clickCount == 2 && leftButton) {
        if (auto text = std::dynamic_pointer_cast<NCWText>(obj)) {
            document.setSelectedObjects({text});
            selectWholeText(text);
        } else if (auto table = std::dynamic_pointer_cast<NCWTable>(obj)) {
            auto cell = table->cell(p, canvas);
            if (!cell) return;
            table->selectedCells = {cell};
            const std::shared_ptr<NCWObject> content = cell->object();
            // A cell with a text is edited with everything selected, and one without content asks
            // for a text through sendAction. Other content is left alone, though its cell is
            // selected.
            if (auto text = std::dynamic_pointer_cast<NCWText>(content))
                selectWholeText(text);
            else if (!content)
                sendAction(QStringLiteral("insertTextInCell:"));
            document.notifyTableCellSelectionModification();
        }
        return;
    }
    const auto& selected = document.selectedObjects();
    if (leftButton && selected.size() == 1 && sameObject(selected.front(), obj) &&
        std::dynamic_pointer_cast<NCWTable>(obj)) {
        setEditMode(SelectTableCells{});
        // The cleared list leaves the outcome open: if the button comes up without a drag, mouseUp
        // selects the cell under it, while a drag finds no cells and moves or resizes the table
        // instead.
        std::static_pointer_cast<NCWTable>(obj)->selectedCells.clear();
        return;
    }
    // Without a modifier, an object that is already selected leaves the selection untouched, so
    // that a drag can move the whole group. An unselected one replaces the selection, or joins it
    // with a modifier.
    auto at = std::find_if(selected.begin(), selected.end(), [&](const auto& o) { return sameObject(o, obj); });
    ObjectList next = selected;
    if (at == selected.end()) {
        if (modifier)
            next.push_back(obj);
        else
            next = {obj};
        document.setSelectedObjects(next);
    } else if (modifier) {
        // Taking out the last object leaves the mode at SelectObjects for now; endGesture in
        // mouseUp sets None once it finds the selection empty.
        next.erase(next.begin() + (at - selected.begin()));
        document.setSelectedObjects(next);
    }
}

void NGXView::mouseDownProcessForObjectOfSelectTableCells(DPoint p, const std::shared_ptr<NCWObject>& obj,
                                                          bool modifier, bool isRightMouseDown, int clickCount) {
    if (!document_ || !window() || !obj) return;
    NGXDocument& document = *document_;
    const auto& selected = document.selectedObjects();
    auto table = std::dynamic_pointer_cast<NCWTable>(obj);
    // A press on anything but the one selected table leaves cell mode and turns into an ordinary
    // selection of that object.
    if (!(table && selected.size() == 1 && sameObject(selected.front(), obj))) {
        document.setSelectedObjects(modifier ? [&] {
            ObjectList n = selected;
            n.push_back(obj);
            return n;
        }()
                                             : ObjectList{obj});
        setEditMode(SelectObjects{});
        return;
    }
    auto cell = table->cell(p, canvas);
    if (!cell) return;
    const std::shared_ptr<NCWObject> content = cell->object();
    auto sameCell = [&](const std::shared_ptr<NCWTableCell>& c) { return c && c->address() == cell->address(); };
    // Only an empty cell or one with a text answers a double click in this way; a cell with other
    // content falls through to the branches for a single press.
    if (clickCount == 2 && (!content || std::dynamic_pointer_cast<NCWText>(content))) {
        table->selectedCells = {cell};
        if (auto text = std::dynamic_pointer_cast<NCWText>(content))
            selectWholeText(text);
        else
            sendAction(QStringLiteral("insertTextInCell:"));
    } else if (modifier) {
        auto& cells = table->selectedCells;
        auto at = std::find_if(cells.begin(), cells.end(), sameCell);
        if (at != cells.end())
            cells.erase(at);
        else
            cells.push_back(cell);
        // Removing the last cell with a modifier goes back to having the table selected as an
        // object.
        if (cells.empty()) setEditMode(SelectObjects{});
    } else if (!(isRightMouseDown && std::any_of(table->selectedCells.begin(), table->selectedCells.end(), sameCell))) {
        table->selectedCells = {cell};
    }
    fillTextObjectIfEmpty(table->selectedCells, document);
    document.notifyTableCellSelectionModification();
    document.notifyObjectsParameterModification();
}

// Each press adds a point, or closes the polygon from the third point on. Presses too near an
// earlier point are dropped, so that a shaky click does not add it twice.
void NGXView::mouseDownProcessForInsertPolygon(DPoint p, const std::vector<DPoint>& points, int clickCount) {
    const DPoint q = canvas.dPToLPPoint(p);
    const DPoint first = points.empty() ? q : points.front();
    const DPoint last = points.empty() ? q : points.back();
    // Closing distances are measured on screen, so they follow the zoom.
    const DPoint qd = canvas.lpToDPPoint(q);
    const double dF = distance(canvas.lpToDPPoint(first), qd);
    const double dB = distance(canvas.lpToDPPoint(last), qd);
    const double d = polygonInsertDistance;
    auto append = [&] {
        std::vector<DPoint> longer = points;
        longer.push_back(q);
        setEditMode(InsertPolygon{std::move(longer)});
    };
    switch (points.size()) {
        case 0: append(); return;
        case 1:
            if (dF > d) append();
            return;
        // Two points cannot enclose an area, so the press must be clear of both and there is no
        // closing yet.
        case 2:
            if (dF > d && dB > d) append();
            return;
        default: break;
    }
    // The new polygon takes the points entered so far and not this press. On a double click the
    // first press has already added its point if it was far enough away, so adding the second
    // would double that corner.
    if (clickCount == 2 || dF < d) {
        if (document_)
            document_->edit([&](NGXDocument& document) {
                auto polygon = document.createPolygonObject(points);
                // Without a polygon the block reports no change, and the entry ends all the same.
                if (!polygon) return false;
                document.setSelectedObjects({polygon});
                return true;
            });
        stopInsertPolygon();
    } else if (dB > d) {
        append();
    }
}

// The modifier keys are not consulted here: a right press among objects replaces the selection
// with an unselected object and keeps a group when it falls on one of its members. On empty space
// the selection stays.
void NGXView::rightMouseDown(QMouseEvent* event, int clickCount) {
    // No context menu while a polygon is entered or the left button is held.
    suppressContextMenu_ = std::holds_alternative<InsertPolygon>(editMode_) || isMouseLeftButtonPressed;
    if (suppressContextMenu_) return;
    if (document_ && window()) {
        const DPoint p = convertToNGX(event->position(), this);
        if (std::shared_ptr<NCWObject> x = document_->object(p, canvas)) {
            if (std::holds_alternative<EditText>(editMode_))
                rightMouseDownProcessForObjectOfEditText(p, x);
            else if (std::holds_alternative<None>(editMode_))
                mouseDownProcessForObjectOfNone(x);
            else if (std::holds_alternative<SelectObjects>(editMode_))
                mouseDownProcessForObjectOfSelectObject(p, x, false, clickCount, false);
            else if (std::holds_alternative<SelectTableCells>(editMode_))
                mouseDownProcessForObjectOfSelectTableCells(p, x, false, true, clickCount);
            update();
        }
    }
    QWidget::mousePressEvent(event);
}

// Works in two stages within one call: the first drag event turns a resting mode into a gesture
// mode, and the second half carries that gesture out. Later events find the gesture mode set and
// go straight to the second half.
void NGXView::mouseDragged(QMouseEvent* event) {
    if (!document_ || !window()) return;
    NGXDocument& document = *document_;
    NCWObjectManager& manager = document.ngx().sheet().objectManager();
    const DPoint p = convertToNGX(event->position(), this);
    // The gesture is chosen and measured from where the button went down, not
    // from the first drag event: a quick drag whose first event already lies
    // off the small handle it began on still resizes, and a move or a band
    // keeps the distance covered before that event.
    const DPoint start = mouseDownPoint_;
    auto chooseGesture = [&] {
        auto hit = document.handle(start, canvas);
        // The rubber band handle of a text is kept out of resizing, so dragging it moves the
        // selected objects.
        if (hit && !(std::dynamic_pointer_cast<NCWText>(hit->first) && hit->second == NCWText::RUBBER_BAND_HANDLE_NUMBER)) {
            gestureStartPlaces_ = placesOf({hit->first}, manager, canvas);
            setEditMode(ResizeObject{hit->first, hit->second, start});
            return;
        }
        MoveObjects move;
        move.startPoint = start;
        std::vector<std::shared_ptr<NCWObject>> moved;
        for (const auto& o : document.selectedObjects())
            if (o) {
                // Each object keeps the origin it had at the press. Positions are worked out from
                // it anew on each event, so a pull by a guide in one event does not add up in the
                // next.
                move.objectList.push_back({o, manager.getSelectedObjRect(*o, *canvas.iNxCanvas()).origin});
                moved.push_back(o);
            }
        gestureStartPlaces_ = placesOf(moved, manager, canvas);
        setEditMode(std::move(move));
    };
    if (std::holds_alternative<None>(editMode_)) {
        setEditMode(DragSelectRect{DRect{start.x, start.y, 0, 0}});
    } else if (std::holds_alternative<SelectObjects>(editMode_)) {
        chooseGesture();
    } else if (std::holds_alternative<SelectTableCells>(editMode_)) {
        auto table = firstSelectedTable(document);
        // With cells selected the drag extends their range further down. Without, the press has
        // only just entered the table, and the drag is for the table as a whole.
        if (!(table && !table->selectedCells.empty())) chooseGesture();
    }

    if (auto* band = std::get_if<DragSelectRect>(&editMode_)) {
        const DRect r = band->dragRect;
        double dx = p.x - r.origin.x;
        double dy = p.y - r.origin.y;
        if (isShiftPressed()) {
            // Shift keeps the proportions of the band as it last stood. If that was 40 by 20, k is
            // 2; a pointer at dx = 60, dy = -10 makes the width the larger side, and dy becomes
            // -30, with its sign kept.
            double k = std::abs(r.size.width / r.size.height);
            // A band without width or height has no proportion to keep; its
            // ratio of 0 or infinity would stretch the other side without end.
            if (!std::isfinite(k) || k == 0) k = 1.0;
            // A zero offset takes the positive direction.
            auto sign = [](double v) { return v < 0 ? -1.0 : 1.0; };
            if (std::abs(dx) > std::abs(dy * k))
                dy = std::abs(dx / k) * sign(dy);
            else
                dx = std::abs(dy * k) * sign(dx);
        }
        const DRect next{r.origin.x, r.origin.y, dx, dy};
        setEditMode(DragSelectRect{next});
        // The selection is replaced on each event, so objects that the band no longer covers drop
        // out again.
        document.setSelectedObjects(document.objects(next, canvas));
    } else if (auto* resize = std::get_if<ResizeObject>(&editMode_)) {
        // Object and handle are copied because resizeGuideLineProcess replaces the mode that
        // resize points into.
        const std::shared_ptr<NCWObject> x = resize->object;
        const int64_t h = resize->handle;
        if (auto table = std::dynamic_pointer_cast<NCWTable>(x)) {
            const NCWHandleType type = table->handleType(h);
            // A table's row and column lines follow the pointer during the drag. For other handles
            // only the target point is updated here, and the object itself changes in mouseUp.
            if (type == NCWHandleType::HorizontalLine || type == NCWHandleType::VerticalLine)
                manager.moveHandleTo(*x, *canvas.iNxCanvas(), h, p);
        }
        resizeGuideLineProcess(h, x, p);
    } else if (auto* edit = std::get_if<EditText>(&editMode_)) {
        const std::shared_ptr<NCWText> t = edit->textObject;
        if (t && edit->dragPoint) {
            manager.move(*t, DPoint{p.x - edit->dragPoint->x, p.y - edit->dragPoint->y}, *canvas.iNxCanvas());
            textMovedByHandle_ = true;
            moveGuideLineProcess({t});
        } else if (t && edit->dragStartCaret) {
            const int64_t k = t->getCaretPos(*canvas.iNxCanvas(), canvas.dPToLPPoint(p));
            const int64_t a = *edit->dragStartCaret;
            // The fixed end is where the press put the caret. With it at 5, a pointer over 2
            // selects 2 to 5 and one over 8 selects 5 to 8, so the start never lies behind the
            // end.
            t->setSelectionStart(std::min(k, a));
            t->setSelectionEnd(std::max(k, a));
        }
    } else if (auto* move = std::get_if<MoveObjects>(&editMode_)) {
        ObjectList moved;
        for (const MovedObject& m : move->objectList) {
            // With an origin of (40, 30), a press at (100, 100) and the pointer now at (112, 95),
            // the object goes to (52, 25).
            manager.move(*m.object,
                         DPoint{m.defaultPoint.x + p.x - move->startPoint.x, m.defaultPoint.y + p.y - move->startPoint.y},
                         *canvas.iNxCanvas());
            moved.push_back(m.object);
        }
        moveGuideLineProcess(moved);
    } else if (std::holds_alternative<SelectTableCells>(editMode_) && !isShiftPressed() && !isCommandPressed()) {
        auto table = firstSelectedTable(document);
        auto c = table ? table->cell(p, canvas) : nullptr;
        if (c && !table->selectedCells.empty()) {
            const std::shared_ptr<NCWTableCell> anchor = table->selectedCells.front();
            // The anchor and the cell under the pointer stand for the two corners, and selectCells
            // fills in the range between them. The anchor is held separately because the list is
            // rewritten.
            table->selectedCells = {anchor, c};
            table->selectCells(table->calSelectedCellRange());
            auto& cells = table->selectedCells;
            auto at = std::find_if(cells.begin(), cells.end(),
                                   [&](const auto& cell) { return cell && cell->size() == anchor->size(); });
            if (at != cells.end()) std::rotate(cells.begin(), at, at + 1);
            fillTextObjectIfEmpty(cells, document);
            document.notifyTableCellSelectionModification();
            document.notifyObjectsParameterModification();
        }
    }
    autoscroll(event->position());
    update();
}

// Finds the nearest scroll area around the canvas and scrolls just far enough to show the point,
// since both margins are 0. Without such an area nothing happens. The point is in this widget's
// coordinates, not in canvas points.
void NGXView::autoscroll(QPointF point) {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            const QPoint inContent = mapTo(area->widget(), point.toPoint());
            area->ensureVisible(inContent.x(), inContent.y(), 0, 0);
            return;
        }
}

void NGXView::mouseUp(QMouseEvent* event) {
    isMouseLeftButtonPressed = false;
    NGXDocument* document = document_;
    // A drag that brought everything back where it stood, or a handle the
    // object did not let go, changed nothing: a step for it would undo
    // nothing and mark the label changed.
    auto movedSinceStart = [&](const std::vector<std::shared_ptr<NCWObject>>& objects) {
        return document &&
               placesOf(objects, document->ngx().sheet().objectManager(), canvas) != gestureStartPlaces_;
    };
    auto endGesture = [&] {
        // The resting mode follows from the selection: None when nothing is selected, so that the
        // next drag opens a rubber band, and SelectObjects otherwise.
        setEditMode(document && document->selectedObjects().empty() ? EditMode(None{}) : EditMode(SelectObjects{}));
    };
    if (auto* resize = std::get_if<ResizeObject>(&editMode_)) {
        if (document) {
            const ResizeObject r = *resize;
            // The resize takes effect here, at the point last stored by resizeGuideLineProcess,
            // guides included. The comparison has to come after it, or it would find nothing
            // changed.
            document->ngx().sheet().objectManager().moveHandleTo(*r.object, *canvas.iNxCanvas(), r.handle, r.dragPoint);
            if (movedSinceStart({r.object})) document->registerUndoPoint();
        }
        endGesture();
    } else if (auto* move = std::get_if<MoveObjects>(&editMode_)) {
        std::vector<std::shared_ptr<NCWObject>> moved;
        for (const MovedObject& m : move->objectList) moved.push_back(m.object);
        if (movedSinceStart(moved)) document->registerUndoPoint();
        endGesture();
    } else if (std::holds_alternative<DragSelectRect>(editMode_) || std::holds_alternative<None>(editMode_) ||
               std::holds_alternative<SelectObjects>(editMode_)) {
        endGesture();
    } else if (auto* edit = std::get_if<EditText>(&editMode_)) {
        const EditText e = *edit;
        if (e.dragPoint) {
            // The editing's end compares the text with the last step's: only
            // a move that became a step starts it afresh, else the typing
            // before a press that moved nothing would never be recorded.
            std::shared_ptr<NCWTextPropertyHolder> holder = e.textPropertyHolder;
            if (textMovedByHandle_ && movedSinceStart({e.textObject})) {
                document->registerUndoPoint();
                holder = std::make_shared<NCWTextPropertyHolder>(*e.textObject);
            }
            textMovedByHandle_ = false;
            setEditMode(EditText{e.textObject, e.dragStartCaret, std::move(holder), std::nullopt});
        } else if (e.textObject && e.textObject->selectionStart() == e.textObject->selectionEnd()) {
            setEditMode(EditText{e.textObject, std::nullopt, e.textPropertyHolder, std::nullopt});
        }
    } else if (std::holds_alternative<InsertPolygon>(editMode_)) {
        // Entering a polygon goes on over many clicks, so a release must not end the mode.
        return;
    } else if (std::holds_alternative<SelectTableCells>(editMode_)) {
        auto table = document ? firstSelectedTable(*document) : nullptr;
        // Cells chosen by the press or the drag are final and were announced there. Only an empty
        // list, left by the press that entered the table, still needs the cell under the pointer.
        if (!table || !table->selectedCells.empty() || !window()) return;
        if (auto c = table->cell(convertToNGX(event->position(), this), canvas)) {
            table->selectedCells = {c};
            document->notifyTableCellSelectionModification();
        }
        fillTextObjectIfEmpty(table->selectedCells, *document);
    }
    if (document) document->notifyObjectsParameterModification();
    visibleGuideLines.clear();
    unsetCursor();
    update();
}

// Lines up a single moved object with the guides found around it; with several objects, or with
// the preference off, they stay where the drag put them. It has to run after the move, since it
// detects from the object's present rectangle.
void NGXView::moveGuideLineProcess(const ObjectList& objects) {
    if (!document_ || objects.size() != 1 || !objects.front() || !AppPreferences::Label::isAllowShowGuideLine()) return;
    NCWObject& o = *objects.front();
    const DRect r = document_->ngx().sheet().objectManager().getSelectedObjRect(o, *canvas.iNxCanvas());
    visibleGuideLines = GuideLine::detect(r, *document_, canvas, &o);
    for (const GuideLine& g : visibleGuideLines) g.move(o, document_->ngx(), canvas);
}

void NGXView::resizeGuideLineProcess(int64_t handle, const std::shared_ptr<NCWObject>& object, DPoint point) {
    if (!document_ || !object) return;
    // The guides pull q, while point stays where the pointer is. The resize stores q, which
    // mouseUp applies, and the cursor is looked up at the unpulled point.
    DPoint q = point;
    if (AppPreferences::Label::isAllowShowGuideLine()) {
        const DRect m = object->moveHandleRect(handle, point, canvas);
        // The resized object need not be the first of a selection of
        // several: its own edges would hold the handle where it stands.
        visibleGuideLines = GuideLine::detect(point, m, *document_, canvas, object.get());
        // A line of two points gets further guides from its other end. They are added before the
        // loop below, so they pull the handle as well.
        if (auto poly = std::dynamic_pointer_cast<NCWPoly>(object); poly && poly->getPointNum() == 2)
            for (GuideLine& g : searchPolyGuideLine(handle, object, point)) visibleGuideLines.push_back(std::move(g));
        for (const GuideLine& g : visibleGuideLines) g.move(q, document_->ngx(), canvas);
    }
    setEditMode(ResizeObject{object, handle, q});
    if (std::optional<QCursor> c = cursorAt(convertFromNGX(point, this))) setCursor(*c);
}

std::vector<GuideLine> NGXView::searchPolyGuideLine(int64_t handle, const std::shared_ptr<NCWObject>& line,
                                                    DPoint point) {
    auto poly = std::dynamic_pointer_cast<NCWPoly>(line);
    if (!document_ || !poly || poly->getPointNum() != 2) return {};
    const DPoint dragged = poly->handlePoint(handle, canvas);
    // The end that does not coincide with the dragged handle is the fixed one, and the guides are
    // sought from it. If both ends lie on the same point there is no direction to go by, and the
    // result is empty.
    for (int64_t i = 0; i < 2; ++i) {
        const DPoint e = canvas.lpToDPPoint(poly->getPoint(i));
        if (!(e == dragged)) return GuideLine::detect(poly, e, point, *document_, canvas);
    }
    return {};
}
