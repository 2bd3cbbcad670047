// What a key typed into a text redraws beside the label: the panels reflect
// the text after every key, and a control whose value the key leaves as it
// was is not drawn again (the medium's length, which follows the text on a
// continuous tape, may be).
#include "MainWindow/MainWindowController.h"

#include "NGXView.h"
#include "Printer/PrintViewController.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The widgets of the watched panels that were drawn, with the part drawn in
// the window's points.
struct PanelPaints : QObject {
    std::vector<QWidget*> panels;
    std::vector<std::pair<QWidget*, QRect>> drawn;
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Paint || !w) return false;
        for (QWidget* panel : panels)
            if (panel == w || panel->isAncestorOf(w)) {
                const QRect r = static_cast<QPaintEvent*>(e)->rect();
                drawn.emplace_back(w, QRect(w->mapTo(w->window(), r.topLeft()), r.size()));
                break;
            }
        return false;
    }
};

class TypingRedraw : public DocumentWindowTest {};

}  // namespace

TEST_F(TypingRedraw, AKeyRedrawsNoControlOfTheSidebarOrThePrinterPanelThatItLeavesAsItWas) {
    window->resize(1280, 860);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->addTextObject(nullptr);
    NGXView* view = window->editingView();
    ASSERT_TRUE(view);
    auto* printer = qobject_cast<PrintViewController*>(window->printViewController);
    ASSERT_TRUE(printer);
    const auto type = [&](const char* keys) {
        for (const char* k = keys; *k; ++k) {
            QTest::keyClick(view, *k);
            QCoreApplication::processEvents();
        }
    };
    type("Labels ");
    PanelPaints paints;
    paints.panels = {window->sidebarViewController, printer};
    qApp->installEventFilter(&paints);
    type("print sharp");
    qApp->removeEventFilter(&paints);
    const QLineEdit* length = printer->mediaLengthTextField();
    const QRect lengthRect(length->mapTo(window.get(), QPoint(0, 0)), length->size());
    std::set<std::string> others;
    for (const auto& [widget, rect] : paints.drawn)
        if (!lengthRect.contains(rect))
            others.insert(std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString());
    EXPECT_TRUE(others.empty()) << [&] {
        std::string all;
        for (const std::string& o : others) all += o + "; ";
        return all;
    }();
}
