#include "Preferences/PreferencesTabViewController.h"

#include "Preferences/PreferencesViewController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

PreferencesTabViewController::PreferencesTabViewController(QWidget* parent) : QDialog(parent) {
    tabView_ = new QTabWidget(this);
    generalView_ = new PreferencesViewController(tabView_);
    generalItem_ = tabView_->addTab(generalView_, QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabView_);
    tabView_->setTabText(generalItem_,
                         QCoreApplication::translate("PreferencesTabViewController", "General"));
}

PreferencesTabViewController* showPreferencesWindow() {
    // One window at a time; it is built afresh after it was closed, so it
    // shows what the store holds then.
    static QPointer<PreferencesTabViewController> window;
    if (!window) {
        window = new PreferencesTabViewController;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
