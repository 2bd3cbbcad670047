#pragma once
// The label's scroll view: the rulers follow every scroll step at once, and
// it tells them where the label's origin lies in the visible part.
#include <QPointF>
#include <QPointer>
#include <QScrollArea>

class LabelView;

class TVScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit TVScrollView(QWidget* parent = nullptr);

    QPointer<LabelView> labelView;
    // The label origin less the scrolled distance.
    QPointF labelScrolledOrigin() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
};
