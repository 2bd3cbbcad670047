// The Layout menu: grouping, drawing order, alignment, quarter turns, step
// and maximum sizes, and the two layout settings. Commands that compare
// before and after leave no undo step when nothing moved.
#include "AppPreferences.h"
#include "LabelRuler/LabelViewController.h"
#include "MainWindow/MainWindowController.h"
#include "NCWLayoutAlign.h"
#include "NCWLayoutZOrder.h"
#include "NCWNgx.h"
#include "NGXView.h"
#include "Object/NCWGroup.h"

#include <QAction>

namespace {

using ObjectList = NGXDocument::ObjectList;

// Takes a snapshot of one property per object, so that commands can compare before and after. The
// lambdas passed in return by value, so the vector holds copies; references would change along
// with the objects and the comparison would find no difference.
template <class Read>
auto readAll(const ObjectList& objects, Read read) {
    // decltype does not evaluate its operand, so front() is not called and an empty list simply
    // gives an empty vector.
    std::vector<decltype(read(*objects.front()))> out;
    // Each pointer is dereferenced unchecked, so the list must not contain null.
    for (const auto& o : objects) out.push_back(read(*o));
    return out;
}

// A checkable sender's new state: on when it was off, off when on or mixed.
bool flipped(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    // A sender that is not a QAction counts as off, so the result is on.
    const bool on = !(item && item->isChecked());
    if (item) {
        // A QAction shows a check mark only when it is checkable, so this comes before setChecked.
        item->setCheckable(true);
        item->setChecked(on);
    }
    return on;
}

}  // namespace

// The lambda's result tells edit() whether anything changed. Fewer than two selected objects, or a
// group that could not be made, returns false and leaves the selection as it was.
void MainWindowController::layout_Group(QObject*) {
    NGXDocument* doc = currentNgxDocument();
    if (!doc) return;
    doc->edit([](NGXDocument& d) {
        if (d.selectedObjects().size() < 2) return false;
        auto group = d.createGroupObject(d.selectedObjects());
        if (!group) return false;
        // The new group replaces its members as the selection, so the next command acts on the
        // group as one object.
        d.setSelectedObjects({group});
        return true;
    });
}

void MainWindowController::layout_Ungroup(QObject*) {
    NGXDocument* doc = currentNgxDocument();
    if (!doc) return;
    doc->edit([](NGXDocument& d) {
        ObjectList members;
        // A copy, so the loop does not run over the document's own list while groups are being
        // taken apart.
        const ObjectList selected = d.selectedObjects();
        for (const auto& o : selected)
            if (auto group = std::dynamic_pointer_cast<NCWGroup>(o))
                for (auto& m : group->ungroup()) members.push_back(m);
        // The freed members of all the selected groups become the new selection.
        d.setSelectedObjects(members);
        return true;
    });
}

namespace {
// The drawing order, by the engine objects themselves.
std::vector<const void*> drawingOrder(NGXDocument& doc) {
    // Only addresses are stored and compared; nothing is read through them later. A null object
    // still takes a place in the list, so the positions before and after line up.
    std::vector<const void*> order;
    for (const auto& o : doc.allObjects(false)) order.push_back(o ? o->coreObject() : nullptr);
    return order;
}

// Works on exactly one object; any other count returns false. The order is read before and after
// the move: A, B, C turning into A, C, B counts as a change, while an object already at the end
// leaves both lists equal and returns false.
void moveZOrder(MainWindowController& w, NCWLayoutZOrder order) {
    NGXDocument* doc = w.currentNgxDocument();
    w.objectEdit([&](const ObjectList& objects) {
        if (objects.size() != 1) return false;
        // At the front (or the back) there is nowhere to go: no step.
        const auto before = drawingOrder(*doc);
        doc->ngx().sheet().objectManager().moveZOrder(order, objects);
        return drawingOrder(*doc) != before;
    });
}

// The caller passes two forms of the same alignment, and the document's alignToPrintArea flag
// picks one: relative to the objects or to the print area. If the horizontal positions go from 10
// and 30 to 10 and 10, the lists differ and a step is made; repeating the command leaves 10 and
// 10, and none is made.
void setLayoutAlign(MainWindowController& w, NCWLayoutAlign objectAlign, NCWLayoutAlign printAreaAlign) {
    if (!w.isLayoutAlignEnable()) return;
    NGXDocument* doc = w.currentNgxDocument();
    w.objectEdit([&](const ObjectList& objects) {
        const auto before = readAll(objects, [](NCWObject& o) { return o.position(); });
        doc->ngx().layoutAlign(doc->alignToPrintArea ? printAreaAlign : objectAlign, objects);
        return readAll(doc->selectedObjects(), [](NCWObject& o) { return o.position(); }) != before;
    });
}

// Turns each object's own angle by a quarter and compares raw angle values. Objects that keep
// their angle, whatever they are given, leave the lists equal.
void rotateObject(MainWindowController& w, bool clockwise) {
    w.objectEdit([&](const ObjectList& objects) {
        if (objects.empty()) return false;
        const auto before = readAll(objects, [](NCWObject& o) { return o.angle().rawValue(); });
        for (const auto& o : objects) o->setAngle(o->angle().rotate90(clockwise));
        return readAll(objects, [](NCWObject& o) { return o.angle().rawValue(); }) != before;
    });
}

// Grows (or shrinks) each object by `amount` view points, keeping its origin;
// an object that would go below `minimum` stays as it is. Some objects keep
// the size they must have whatever they are given (a QR code its modules, a
// table its cells), so only a rectangle that really changed makes a step.
void stepSize(MainWindowController& w, double amount, double minimum) {
    // The canvas of the view does the conversion between logical and view units, so without a
    // label view there is nothing to measure with.
    if (!w.labelViewController || !w.ngxView()) return;
    NCWCanvas& canvas = w.ngxView()->canvas;
    w.objectEdit([&](const ObjectList& objects) {
        if (objects.empty()) return false;
        const auto before = readAll(objects, [](NCWObject& o) { return o.objRect(); });
        for (const auto& o : objects) {
            // objRect() is in logical units while `amount` and `minimum` are in view points, so
            // the rectangle is converted, changed and converted back below. Adding the amount to
            // the logical rectangle directly would make the step depend on the canvas scale.
            DRect r = canvas.lpToDPRect(o->objRect());
            r.size.width += amount;
            r.size.height += amount;
            // Both sides are tested together, so an object is not shrunk in one direction only.
            // With an amount of -5 and a minimum of 10, a 14 by 40 object would become 9 by 35 and
            // is skipped, while 15 by 40 becomes 10 by 35 and is accepted. The remaining objects
            // are still processed.
            if (r.size.width < minimum || r.size.height < minimum) continue;
            o->setObjRect(canvas.dPToLPPointRect(r));
        }
        return readAll(objects, [](NCWObject& o) { return o.objRect(); }) != before;
    });
}

// The document does the fitting; comparing rectangles afterwards means that objects already at
// their maximum make no step.
void changeObjectSizeMaximum(MainWindowController& w, bool maintainRatio) {
    NGXDocument* doc = w.currentNgxDocument();
    w.objectEdit([&](const ObjectList& objects) {
        if (objects.empty()) return false;
        const auto before = readAll(objects, [](NCWObject& o) { return o.objRect(); });
        doc->fitObjectsSizeToPrintArea(objects, maintainRatio);
        return readAll(objects, [](NCWObject& o) { return o.objRect(); }) != before;
    });
}
}  // namespace

void MainWindowController::layout_BringForward(QObject*) { moveZOrder(*this, NCWLayoutZOrder::MoveForward); }
void MainWindowController::layout_BringToFront(QObject*) { moveZOrder(*this, NCWLayoutZOrder::MoveToFront); }
void MainWindowController::layout_SendBackward(QObject*) { moveZOrder(*this, NCWLayoutZOrder::MoveBackward); }
void MainWindowController::layout_SendToBack(QObject*) { moveZOrder(*this, NCWLayoutZOrder::MoveToBack); }

// This and the next five commands each pass a matching pair, one for objects and one for the print
// area; keep the two sides in step when adding another.
void MainWindowController::layout_Left(QObject*) {
    setLayoutAlign(*this, NCWLayoutAlign::ObjectLeft, NCWLayoutAlign::PrintLeft);
}
void MainWindowController::layout_Center(QObject*) {
    setLayoutAlign(*this, NCWLayoutAlign::ObjectHorizontalCenter, NCWLayoutAlign::PrintHorizontalCenter);
}
void MainWindowController::layout_Right(QObject*) {
    setLayoutAlign(*this, NCWLayoutAlign::ObjectRight, NCWLayoutAlign::PrintRight);
}
void MainWindowController::layout_Top(QObject*) {
    setLayoutAlign(*this, NCWLayoutAlign::ObjectTop, NCWLayoutAlign::PrintTop);
}
void MainWindowController::layout_Middle(QObject*) {
    setLayoutAlign(*this, NCWLayoutAlign::ObjectVerticalCenter, NCWLayoutAlign::PrintVerticalCenter);
}
void MainWindowController::layout_Bottom(QObject*) {
    setLayoutAlign(*this, NCWLayoutAlign::ObjectBottom, NCWLayoutAlign::PrintBottom);
}

// The setting belongs to the document and is read by setLayoutAlign at the next align command, so
// no object moves here.
void MainWindowController::layout_AlignToPrintArea(QObject* sender) {
    NGXDocument* doc = currentNgxDocument();
    if (!doc) return;
    doc->alignToPrintArea = flipped(sender);
    doc->notifyObjectsParameterModification();
}

void MainWindowController::layout_RotateRight(QObject*) { rotateObject(*this, true); }
void MainWindowController::layout_RotateLeft(QObject*) { rotateObject(*this, false); }
// The minimum of -1e300 lies below any real size, so the size test does not hold back growing.
// With changeSizeMinimum here, an object still under the minimum after one step could not be
// enlarged.
void MainWindowController::layout_Larger(QObject*) { stepSize(*this, changeSizeAmount, -1e300); }
void MainWindowController::layout_Smaller(QObject*) { stepSize(*this, -changeSizeAmount, changeSizeMinimum); }
void MainWindowController::layout_Maximum(QObject*) { changeObjectSizeMaximum(*this, false); }
void MainWindowController::layout_MaximumMaintainRatio(QObject*) { changeObjectSizeMaximum(*this, true); }

// Unlike the print area setting, this one is kept in the application preferences, not on the
// document.
void MainWindowController::layout_AlignWithGuideLine(QObject* sender) {
    AppPreferences::Label::setIsAllowShowGuideLine(flipped(sender));
}
