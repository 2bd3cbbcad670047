#pragma once
// The Shape tab: no controls of its own, only the embedded line-and-fill
// panel, which it binds to its document with the shape lists.
#include "LabelObjectSettings/TVSettingViewController.h"

#include <QPointer>

class TVDrawingViewController;

class TVShapeSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    explicit TVShapeSettingViewController(QWidget* parent = nullptr);

    QPointer<TVDrawingViewController> drawingViewController;

    void setRepresentedObject(const QVariant& value) override;

protected:
    void viewDidLoad() override;
};
