#pragma once
// A sheet of the database and address-book dialogs. Its presenter fills it
// in after construction, so it builds its content the first time it appears
// and refreshes what must be fresh every time it does.
#include <QDialog>
#include <QShowEvent>

class LinkSheet : public QDialog {
public:
    using QDialog::QDialog;

protected:
    virtual void viewDidLoad() {}
    virtual void viewDidAppear() {}
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (event->spontaneous()) return;
        if (!loaded_) {
            loaded_ = true;
            viewDidLoad();
        }
        viewDidAppear();
    }

private:
    bool loaded_ = false;
};
