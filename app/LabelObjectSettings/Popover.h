#pragma once
// The one host of the editor's transient popovers: a Qt::Popup window around
// a content widget, placed under an anchor rectangle of a view. A click
// outside closes it; the content closes it by closing its window().
#include <QPointer>
#include <QRect>
#include <QWidget>

class Popover : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of content and shows it under anchor (in view's
    // coordinates), centred on the anchor and kept on the view's screen.
    static Popover* present(QWidget* content, QWidget* view, const QRect& anchor);
    // The popover open now, if any.
    static Popover* current();

    QWidget* contentViewController() const { return content_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit Popover(QWidget* content, QWidget* parent);
    QPointer<QWidget> content_;
};
