#include "Print/Stepper/TVStepper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

TVStepper::TVStepper(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TVStepperDelegate* TVStepper::delegate() const {
    return m_delegate.get();
}

void TVStepper::setDelegate(TVStepperDelegate* delegate) {
    m_delegate = delegate;
}

double TVStepper::bounded(double value) const {
    return std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
}

std::pair<bool, bool> TVStepper::limitsReached() const {
    if (m_valueWraps) return {false, false};
    return {m_value >= m_maximum, m_value <= m_minimum};
}

// The arrows show only whether a limit is reached: the panels set the same
// value again at every change of the selection, and need no redraw for it.
void TVStepper::redrawIfChanged(std::pair<bool, bool> limitsBefore) {
    if (limitsReached() != limitsBefore) update();
}

void TVStepper::setValue(double value) {
    if (std::isnan(value)) return;
    const auto before = limitsReached();
    m_value = bounded(value);
    redrawIfChanged(before);
}

void TVStepper::setMinimum(double minimum) {
    const auto before = limitsReached();
    m_minimum = minimum;
    if (m_maximum < minimum) m_maximum = minimum;
    m_value = bounded(m_value);
    redrawIfChanged(before);
}

void TVStepper::setMaximum(double maximum) {
    const auto before = limitsReached();
    m_maximum = maximum;
    if (m_minimum > maximum) m_minimum = maximum;
    m_value = bounded(m_value);
    redrawIfChanged(before);
}

void TVStepper::setRepeatTiming(int delayMs, int intervalMs) {
    m_repeatDelay = std::max(1, delayMs);
    m_repeatInterval = std::max(1, intervalMs);
}

QSize TVStepper::sizeHint() const {
    return {15, 22};
}

TVStepper::Arrow TVStepper::arrowAt(const QPoint& pos) const {
    if (!rect().contains(pos)) return Arrow::none;
    return pos.y() < height() / 2 ? Arrow::up : Arrow::down;
}

void TVStepper::step(Arrow arrow) {
    if (arrow == Arrow::none) return;
    const double next = m_value + (arrow == Arrow::up ? m_increment : -m_increment);
    double value = next;
    if (next > m_maximum)
        value = m_valueWraps ? m_minimum : m_maximum;
    else if (next < m_minimum)
        value = m_valueWraps ? m_maximum : m_minimum;
    // At a limit without wrapping the press changes nothing and sends nothing.
    if (value == m_value) return;
    m_value = value;
    update();
    emit action(m_value);
}

void TVStepper::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_pressed != Arrow::none || !isEnabled()) {
        event->ignore();
        return;
    }
    m_startValue = m_value;
    m_pressed = arrowAt(event->position().toPoint());
    m_pressedInside = m_pressed != Arrow::none;
    step(m_pressed);
    if (m_autorepeat && m_pressed != Arrow::none) m_repeat.start(m_repeatDelay, this);
    update();
}

void TVStepper::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed == Arrow::none) return;
    // Dragged off the arrow, the stepping pauses until the mouse comes back.
    const bool inside = arrowAt(event->position().toPoint()) == m_pressed;
    if (inside != m_pressedInside) {
        m_pressedInside = inside;
        update();
    }
}

void TVStepper::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_pressed == Arrow::none) return;
    m_repeat.stop();
    m_pressed = Arrow::none;
    m_pressedInside = false;
    update();
    if (TVStepperDelegate* d = delegate()) d->stepper(this, m_startValue, m_value);
}

void TVStepper::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_repeat.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_repeat.start(m_repeatInterval, this);
    if (m_pressedInside) step(m_pressed);
}

void TVStepper::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) return QWidget::keyPressEvent(event);
    // Stepped by keys, the value changes as by a press of an arrow, and the
    // delegate hears of it the same way once the key is let go: told of no
    // step, a panel that records its changes at the end of a press kept the
    // keys' changes out of every undo step.
    if (m_keyHeld == 0) {
        m_keyHeld = key;
        m_keyStartValue = m_value;
    }
    step(key == Qt::Key_Up ? Arrow::up : Arrow::down);
}

void TVStepper::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != m_keyHeld || event->isAutoRepeat() || m_keyHeld == 0)
        return QWidget::keyReleaseEvent(event);
    endKeyPress();
}

void TVStepper::focusOutEvent(QFocusEvent* event) {
    // A key still held as the focus leaves is let go here: its release goes
    // to another widget.
    if (m_keyHeld != 0) endKeyPress();
    QWidget::focusOutEvent(event);
}

void TVStepper::endKeyPress() {
    m_keyHeld = 0;
    if (TVStepperDelegate* d = delegate()) d->stepper(this, m_keyStartValue, m_value);
}

void TVStepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    const struct {
        Arrow arrow;
        QRect rect;
        QStyle::PrimitiveElement element;
    } arrows[] = {{Arrow::up, QRect(0, 0, width(), half), QStyle::PE_IndicatorArrowUp},
                  {Arrow::down, QRect(0, half, width(), height() - half), QStyle::PE_IndicatorArrowDown}};
    for (const auto& a : arrows) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = a.rect;
        const bool down = m_pressed == a.arrow && m_pressedInside;
        button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = a.rect.adjusted(2, 1, -2, -1);
        const bool atLimit =
            !m_valueWraps && (a.arrow == Arrow::up ? m_value >= m_maximum : m_value <= m_minimum);
        if (atLimit) arrow.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(a.element, &arrow, &painter, this);
    }
}
