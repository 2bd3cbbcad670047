/*
 * Ends window-modal dialogs and hands the keyboard on once they hide. closeSheet() asks
 * isShownAsSheet() first, then ends the window that holds the view. Separately, an event filter on
 * the application sees modal windows hide, however they were closed, and puts its decision off
 * with a zero timer.
 */
#include "SheetClosing.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

bool isShownAsSheet(const QWidget* view) {
    if (!view) return false;
    const QWidget* window = view->window();
    return window && window->isVisible() && window->windowModality() == Qt::WindowModal &&
           window->parentWidget();
}

void closeSheet(QWidget* view) {
    if (!isShownAsSheet(view)) return;
    QWidget* window = view->window();
    // done() gives a dialog its result, so code waiting in exec() goes on with Rejected; another
    // kind of window has no result to give.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

namespace {

class ActivationReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || window->windowModality() == Qt::NonModal || !window->parentWidget())
            return false;
        QPointer<QWidget> under = window->parentWidget()->window();
        // Later: the sheets closing together hide one after another.
        QTimer::singleShot(0, this, [under] {
            // With sheet A on window D and sheet B on A hiding together, B's timer finds A hidden
            // and stops, while A's timer goes on to D.
            if (!under || !under->isVisible()) return;
            const QWidget* active = QApplication::activeWindow();
            if (active && active->isVisible()) return;
            // The topmost sheet still shown over it takes the keys, else the window itself.
            QWidget* target = under;
            // Climbs one sheet a pass: the sheet found becomes the target and the windows are
            // searched again for one over it.
            for (bool deeper = true; deeper;) {
                deeper = false;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top != target && top->isVisible() && top->windowModality() != Qt::NonModal &&
                        top->parentWidget() && top->parentWidget()->window() == target) {
                        target = top;
                        deeper = true;
                        break;
                    }
            }
            target->activateWindow();
        });
        return false;
    }
};

}  // namespace

void returnActivationAfterSheets(QApplication& app) { app.installEventFilter(new ActivationReturn(&app)); }
