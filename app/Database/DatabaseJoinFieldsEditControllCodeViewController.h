#pragma once
// A pop-up with one button per control code. It inserts nothing: each press
// hands the code in all its notations to the delegate, which puts the one it
// needs at its own caret. It stays open across presses; a click outside
// closes it.
#include "Database/ControlCode.h"

#include <QWidget>

class QToolButton;
class DatabaseJoinFieldsEditControllCodeViewController;

class DatabaseJoinFieldsEditControllCodeViewControllerDelegate {
public:
    virtual ~DatabaseJoinFieldsEditControllCodeViewControllerDelegate() = default;
    virtual void databaseJoinFieldsEditControllCodeViewController(
        DatabaseJoinFieldsEditControllCodeViewController* picker, const QString& didSelect,
        const QString& databaseStr, const QString& visibleStr) = 0;
};

class DatabaseJoinFieldsEditControllCodeViewController : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool enableFNCButtons READ enableFNCButtons WRITE setEnableFNCButtons)
    Q_PROPERTY(bool enableOnlyFNC1 READ enableOnlyFNC1 WRITE setEnableOnlyFNC1)

public:
    explicit DatabaseJoinFieldsEditControllCodeViewController(QWidget* parent = nullptr);

    // Not owned; the presenter clears it before it goes.
    DatabaseJoinFieldsEditControllCodeViewControllerDelegate* delegate = nullptr;

    bool enableFNCButtons() const { return enableFNCButtons_; }
    void setEnableFNCButtons(bool on);
    bool enableOnlyFNC1() const { return enableOnlyFNC1_; }
    void setEnableOnlyFNC1(bool on);

    // The action of the code's button ("PushNUL" ... "PushFNC4").
    void push(ControlCode code);
    QToolButton* button(ControlCode code) const;
    // Opens just below `anchor` (the presenter's control-code button).
    void showBelow(QWidget* anchor);

private:
    void updateFNCButtons();

    std::vector<QToolButton*> buttons_;
    bool enableFNCButtons_ = true;
    bool enableOnlyFNC1_ = false;
};
