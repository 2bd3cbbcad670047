#pragma once
// The Layout tab: position and size of the selected objects in the display
// unit (typed, or stepped live with one undo point per press), keeping the
// aspect ratio, scaling to the printable area, alignment to each other or to
// the printable area, quarter turns and one step in the stacking order.
#include "LabelObjectSettings/TVSettingViewController.h"
#include "Print/Stepper/TVStepper.h"

#include "NCWLayoutAlign.h"
#include "NCWLayoutZOrder.h"
#include "NotificationCenter.h"

#include <QPointF>
#include <QSizeF>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TVSegmentedControl;

class TVLayoutSettingViewController : public TVSettingViewController, public TVStepperDelegate {
    Q_OBJECT
public:
    explicit TVLayoutSettingViewController(QWidget* parent = nullptr);
    ~TVLayoutSettingViewController() override;

    // Engine units; typed values are clamped to the steppers' bounds in the
    // display unit, so a little below minPosition is possible.
    const QPointF minPosition{-849, -849};
    const QPointF maxPosition{85040, 85040};
    const QSizeF minSize{0, 0};
    const QSizeF maxSize{85040, 85040};

    TVSegmentedControl* positionHorizontalSegment = nullptr;
    TVSegmentedControl* positionVerticalSegment = nullptr;
    QCheckBox* alignPrintAreaCheck = nullptr;
    QLabel* xField = nullptr;
    QLineEdit* xText = nullptr;
    TVStepper* xStepper = nullptr;
    QLabel* yField = nullptr;
    QLineEdit* yText = nullptr;
    TVStepper* yStepper = nullptr;
    QLabel* sizeField = nullptr;
    QPushButton* fitSizePrintAreaButton = nullptr;
    QCheckBox* fixRatioCheck = nullptr;
    QLabel* widthField = nullptr;
    QLineEdit* widthText = nullptr;
    TVStepper* widthStepper = nullptr;
    QLabel* heightField = nullptr;
    QLineEdit* heightText = nullptr;
    TVStepper* heightStepper = nullptr;
    QLabel* rotateField = nullptr;
    QPushButton* rotateLeftButton = nullptr;
    QPushButton* rotateRightButton = nullptr;
    QLabel* orderField = nullptr;
    QPushButton* backwardButton = nullptr;
    QPushButton* forwardButton = nullptr;

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

    // Live stepping: every step while a stepper is held.
    void xChanged();
    void yChanged();
    void widthChanged();
    void heightChanged();
    void stepper(TVStepper* stepper, double startValue, double endValue) override;
    void controlTextDidEndEditing(QLineEdit* field);
    void positionHorizontalSegmentChanged();
    void positionVerticalSegmentChanged();
    void alignPrintAreaChanged();
    void fitSizePrintAreaClicked();
    void rotateLeftClicked() { rotate(false); }
    void rotateRightClicked() { rotate(true); }
    void backwardClicked() { moveZOrder(NCWLayoutZOrder::MoveBackward); }
    void forwardClicked() { moveZOrder(NCWLayoutZOrder::MoveForward); }

    // Engine lengths; heights (widths) follow when the ratio is kept.
    void changeObjectWidth(double width, NCWObject& object);
    void changeObjectHeight(double height, NCWObject& object);

protected:
    void viewDidLoad() override;

private:
    void setTexts();
    void reflectX(const ObjectList& objects);
    void reflectY(const ObjectList& objects);
    void reflectWidth(const ObjectList& objects);
    void reflectHeight(const ObjectList& objects);
    void reflectRow(const ObjectList& objects, double (*read)(NCWObject&), double lower, double upper,
                    QLineEdit* field, TVStepper* stepper);
    void reflectStepperValue(double value, bool isMultiValue, QLineEdit* field, TVStepper* stepper, double lower,
                             double upper);
    void clearObjectInfo();
    void changeAllControllEnabledState(bool newState);
    void changeSizeControlEnabledState(bool newState);
    void setLayoutAlign(NCWLayoutAlign objectAlign, NCWLayoutAlign printAreaAlign);
    void changeEditTargetObjectSize(double length, bool width, const ObjectList& objects);
    void livePosition(bool x);
    void liveSize(bool width);
    void rotate(bool clockwise);
    void moveZOrder(NCWLayoutZOrder order);
    bool withinBounds(double engineLength, const TVStepper* stepper) const;

    ScopedObserver unitObserver_;
};
