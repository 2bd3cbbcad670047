#include "LabelObjectSettings/TVShapeSettingViewController.h"

#include "LabelObjectSettings/TVDrawingViewController.h"

#include <QVBoxLayout>

TVShapeSettingViewController::TVShapeSettingViewController(QWidget* parent) : TVSettingViewController(parent) {}

void TVShapeSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    auto* drawing = new TVDrawingViewController(this);
    drawing->setObjectName(QStringLiteral("drawingViewController"));
    drawing->loadViewIfNeeded();
    layout->addWidget(drawing);
    layout->addStretch(1);
    drawingViewController = drawing;
}

void TVShapeSettingViewController::setRepresentedObject(const QVariant& value) {
    TVSettingViewController::setRepresentedObject(value);
    if (!drawingViewController) return;
    // A value that is no document leaves the panel on its previous one, and
    // the drawing panel follows that.
    drawingViewController->setRepresentedObject(QVariant::fromValue(document()));
    drawingViewController->createMenuItems(false);
}
