#pragma once
// A line edit that asks the input method for Latin input only, so typing
// reaches it as Latin characters without composition. Input methods may
// ignore the hint; the field draws and edits as any line edit.
#include <QLineEdit>

class RomanTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit RomanTextField(QWidget* parent = nullptr);
    explicit RomanTextField(const QString& text, QWidget* parent = nullptr);
};
