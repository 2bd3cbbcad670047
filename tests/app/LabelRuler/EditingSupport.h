#pragma once
// A real canvas over a real document for the mouse and key tests, with
// device-unit helpers on the canvas's own mapping.
#include "CanvasTestSupport.h"

#include "LabelRuler/LabelViewController.h"
#include "NGXView.h"

#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWObject.h"

#include <QApplication>
#include <QTest>

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppPreferences::Label::setIsAllowShowGuideLine(true);
        controller.resize(900, 600);
        controller.setRepresentedObject(&document);
        controller.show();
        QApplication::processEvents();
    }
    void setScale(double scale) {
        document.setScale(scale);
        view().updateViewPort();
        controller.updateScrollViewSize();
        QApplication::processEvents();
    }
    NGXView& view() { return *controller.ngxView; }
    NCWObjectManager& manager() { return document.ngx().sheet().objectManager(); }
    // Where the object stands on screen, as the engine reports it.
    DRect deviceRect(NCWObject& object) { return manager().getSelectedObjRect(object, *view().canvas.iNxCanvas()); }
    QPoint deviceCentre(NCWObject& object) {
        const DRect r = deviceRect(object);
        return QPointF(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2).toPoint();
    }
    // Puts the object's top-left corner at a device point, as one undo step.
    void placeAt(NCWObject& object, DPoint device) {
        manager().move(object, device, *view().canvas.iNxCanvas());
        document.registerUndoPoint();
    }
    // QTest's own move carries no modifiers.
    void dragTo(QPoint p, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseEvent(QTest::MouseMove, &view(), Qt::NoButton, modifiers, p);
    }
    template <class Make>
    auto add(Make make) {
        decltype(make(document)) object;
        document.edit([&](NGXDocument& d) {
            object = make(d);
            return object != nullptr;
        });
        return object;
    }
    int undoSteps() { return document.undoManager().stack.index(); }

    NGXDocument document;
    LabelViewController controller;
};
