#pragma once
// Alerts of the document: a window-modal message box with one default button,
// shown now or queued on the GUI thread. Tests put a presenter of their own in.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QMessageBox;

namespace DocumentAlerts {

using Presenter = std::function<void(QWidget* parent, const QString& text)>;

// Installs the presenter every alert goes through; an empty one restores the
// message box.
void setPresenter(Presenter presenter);
// Shows the alert now (modally).
void show(QWidget* parent, const QString& text);
// Shows the alert once control is back in the GUI thread's event loop; alerts
// queued one after another come in that order.
void queue(QPointer<QWidget> parent, const QString& text);
// The message box an alert shows (the default presenter runs it).
std::unique_ptr<QMessageBox> makeBox(QWidget* parent, const QString& text);

}  // namespace DocumentAlerts
