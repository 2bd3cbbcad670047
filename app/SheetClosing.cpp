#include "SheetClosing.h"

#include <QDialog>

bool isShownAsSheet(const QWidget* view) {
    if (!view) return false;
    const QWidget* window = view->window();
    return window && window->isVisible() && window->windowModality() == Qt::WindowModal &&
           window->parentWidget();
}

void closeSheet(QWidget* view) {
    if (!isShownAsSheet(view)) return;
    QWidget* window = view->window();
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}
