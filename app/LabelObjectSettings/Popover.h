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
    // `frame` moved, keeping its size, to lie within the available area of
    // the screen `view` is on; unchanged without a view or a screen. A frame
    // larger than the area keeps its top left corner inside it.
    static QRect keptOnScreen(const QRect& frame, const QWidget* view);
    static QRect keptInside(const QRect& frame, const QRect& available);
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
