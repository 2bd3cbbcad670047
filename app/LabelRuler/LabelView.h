#pragma once
// The ruler host behind the label's scroll view: paints the area around the
// label and, while rulers are shown, the two ruler bands and the unit field.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "Document/NGXDocument.h"
class TVScrollView;

class LabelView : public QWidget {
    Q_OBJECT
public:
    explicit LabelView(QWidget* parent = nullptr);

    QPointer<NGXDocument> document;
    QPointer<TVScrollView> scrollView;
    QLabel* unitField = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};
