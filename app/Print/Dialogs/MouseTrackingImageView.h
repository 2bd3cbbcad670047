#pragma once
// An image view that tells its delegate when the pointer enters it, leaves it,
// and when a mouse button is released on it. The progress sheet's cancel
// control is one.
#include "WeakDelegate.h"

#include <QLabel>

class MouseTrackingImageView;

class MouseTrackingImageViewDelegate : public DelegateLifetime {
public:
    virtual void mouseTrackingImageViewDidDetectMouse(MouseTrackingImageView* view) = 0;
    virtual void mouseTrackingImageViewDidLostMouse(MouseTrackingImageView* view) = 0;
    virtual void mouseTrackingImageViewDidClick(MouseTrackingImageView* view) = 0;
};

class MouseTrackingImageView : public QLabel {
    Q_OBJECT
public:
    explicit MouseTrackingImageView(QWidget* parent = nullptr);
    MouseTrackingImageViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(MouseTrackingImageViewDelegate* delegate) { delegate_ = delegate; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WeakDelegate<MouseTrackingImageViewDelegate> delegate_;
};
