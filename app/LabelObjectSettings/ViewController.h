#pragma once
// The editor's view-controller base: a widget whose contents are built once,
// on the first loadViewIfNeeded() or show, and which hears when it appears
// and disappears. Panels and sheets build their controls in viewDidLoad().
#include <QString>
#include <QVariant>
#include <QWidget>

class ViewController : public QWidget {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);

    bool isViewLoaded() const { return viewLoaded_; }
    void loadViewIfNeeded();

    // What the controller shows; a subclass that binds to it extends the setter.
    const QVariant& representedObject() const { return representedObject_; }
    virtual void setRepresentedObject(const QVariant& value) { representedObject_ = value; }

    // The title a tab or a window shows for the controller.
    QString title() const { return windowTitle(); }
    void setTitle(const QString& title) { setWindowTitle(title); }

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidDisappear() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariant representedObject_;
    bool viewLoaded_ = false;
};
