#pragma once
// A pair of up and down arrows that step a double value, like a platform
// stepper, which after each mouse press tells its delegate the value before the
// press and the value after it. A panel can so make one undoable change for a
// whole press, however many steps a held arrow produced. The Up and Down keys
// step it too, each press of a key (held or not) told like a mouse press when
// the key is let go.
#include "WeakDelegate.h"

#include <QBasicTimer>
#include <QWidget>

#include <utility>

class TVStepper;

// Adopted by the panels that own steppers. The stepper holds its delegate
// weakly: once the delegate is destroyed the stepper stops reporting.
class TVStepperDelegate : public DelegateLifetime {
public:
    // Called once after every press of an arrow or key, also when the two
    // values are equal.
    virtual void stepper(TVStepper* stepper, double startValue, double endValue) = 0;
};

class TVStepper : public QWidget {
    Q_OBJECT
public:
    explicit TVStepper(QWidget* parent = nullptr);

    TVStepperDelegate* delegate() const;
    void setDelegate(TVStepperDelegate* delegate);

    double value() const { return m_value; }
    // Sets the value within the limits (or wrapped when wrapping is on); sends
    // no action and calls no delegate.
    void setValue(double value);
    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    // Past a limit the value goes round to the other one.
    bool valueWraps() const { return m_valueWraps; }
    void setValueWraps(bool wraps) { m_valueWraps = wraps; }
    // A held arrow goes on stepping.
    bool autorepeat() const { return m_autorepeat; }
    void setAutorepeat(bool autorepeat) { m_autorepeat = autorepeat; }
    // Delay before the first repeat and the interval of the following ones.
    void setRepeatTiming(int delayMs, int intervalMs);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Each step of an arrow or key: the action of the control.
    void action(double value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Whether the up and the down arrow stand at their limit.
    std::pair<bool, bool> limitsReached() const;
    void redrawIfChanged(std::pair<bool, bool> limitsBefore);
    enum class Arrow { none, up, down };
    Arrow arrowAt(const QPoint& pos) const;
    void step(Arrow arrow);
    // The key press held ends: the delegate hears of it.
    void endKeyPress();
    double bounded(double value) const;

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 59;
    double m_increment = 1;
    bool m_valueWraps = false;
    bool m_autorepeat = true;
    int m_repeatDelay = 400;
    int m_repeatInterval = 80;

    // The arrow held by the current press and whether the mouse is over it.
    Arrow m_pressed = Arrow::none;
    bool m_pressedInside = false;
    double m_startValue = 0;
    QBasicTimer m_repeat;
    // The key held and the value when it went down.
    int m_keyHeld = 0;
    double m_keyStartValue = 0;

    WeakDelegate<TVStepperDelegate> m_delegate;
};
