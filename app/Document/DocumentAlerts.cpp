#include "DocumentAlerts.h"

#include "AlertTitle.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

namespace DocumentAlerts {
namespace {
Presenter& presenter() {
    static Presenter p;
    return p;
}
}  // namespace

void setPresenter(Presenter p) { presenter() = std::move(p); }

std::unique_ptr<QMessageBox> makeBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(alertTitle(parent));
    box->setIcon(QMessageBox::Warning);
    // The texts name paths and names that come from files (a linked
    // database, a picture): one that looks like markup is shown as it
    // stands, not laid out as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    // Titled with the label's name, often longer than the message is wide.
    WindowPlacement::fitTitle(*box);
    if (parent) box->setWindowModality(Qt::WindowModal);
    return box;
}

void show(QWidget* parent, const QString& text) {
    if (presenter()) {
        presenter()(parent, text);
        return;
    }
    makeBox(parent, text)->exec();
}

void queue(QPointer<QWidget> parent, const QString& text) {
    QObject* context = QCoreApplication::instance();
    if (!context) return;
    QMetaObject::invokeMethod(
        context, [parent, text] { show(parent.data(), text); }, Qt::QueuedConnection);
}

}  // namespace DocumentAlerts
