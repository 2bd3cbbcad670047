#pragma once
// The viewport of the sidebar's scrolling pages: contents are laid out from
// the top left, which is Qt's own orientation.
#include <QWidget>

class TVClipView : public QWidget {
public:
    using QWidget::QWidget;
    bool isFlipped() const { return true; }
};
