#pragma once
// The preferences window: a dialog whose one tab, "General", holds the
// preferences page.
#include <QDialog>

class PreferencesViewController;
class QTabWidget;

class PreferencesTabViewController : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesTabViewController(QWidget* parent = nullptr);

    QTabWidget* tabView() const { return tabView_; }
    PreferencesViewController* generalView() const { return generalView_; }
    // The index of the "General" tab in tabView().
    int generalItem() const { return generalItem_; }

private:
    QTabWidget* tabView_ = nullptr;
    PreferencesViewController* generalView_ = nullptr;
    int generalItem_ = -1;
};

// Brings the one preferences window up, building it on first use; what the
// application menu's "Preferences…" item runs.
PreferencesTabViewController* showPreferencesWindow();
