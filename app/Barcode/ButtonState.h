#pragma once
// The three states of a check box as the panels read them; a two-state
// button is never mixed.
#include <QAbstractButton>
#include <QCheckBox>

inline Qt::CheckState buttonState(const QAbstractButton& button) {
    if (auto* box = qobject_cast<const QCheckBox*>(&button)) return box->checkState();
    return button.isChecked() ? Qt::Checked : Qt::Unchecked;
}
inline bool isOn(const QAbstractButton& button) { return buttonState(button) == Qt::Checked; }
inline bool isOff(const QAbstractButton& button) { return buttonState(button) == Qt::Unchecked; }
inline bool isMixed(const QAbstractButton& button) { return buttonState(button) == Qt::PartiallyChecked; }
