/*
 * Both constructors end in the one that adds the Latin hints to those already set.
 */
#include "Preferences/RomanTextField.h"

RomanTextField::RomanTextField(QWidget* parent) : RomanTextField(QString(), parent) {}

RomanTextField::RomanTextField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setInputMethodHints(inputMethodHints() | Qt::ImhLatinOnly | Qt::ImhPreferLatin);
}
