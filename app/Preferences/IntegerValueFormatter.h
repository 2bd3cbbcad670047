#pragma once
// Lets a line edit hold only a non-negative whole number of the 64-bit range,
// or nothing, so the user can clear the field. An edit that would leave
// anything else is refused and never reaches the field.
#include <QValidator>

class IntegerValueFormatter : public QValidator {
    Q_OBJECT

public:
    explicit IntegerValueFormatter(QObject* parent = nullptr) : QValidator(parent) {}

    // An optional sign, then ASCII digits only, of a value from 0 to 2^63 - 1
    // ("-0" is 0).
    static bool isPartialStringValid(QStringView text);

    State validate(QString& input, int& pos) const override;
};
