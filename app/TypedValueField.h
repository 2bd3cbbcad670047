#pragma once
// A value field whose end of editing counts only when the user typed into
// it. A field left as its panel showed it holds the value rounded for
// display (a whole millimetre, a tenth of an inch): taken as typed, Return
// in it or tabbing past it moved and resized the objects, or changed the
// label, to the rounded value and recorded an undo step.
#include <QLineEdit>

template <class Context, class Taken>
void onTypedValue(QLineEdit* field, Context* context, Taken taken) {
    QObject::connect(field, &QLineEdit::editingFinished, context, [field, taken] {
        if (!field->isModified()) return;
        field->setModified(false);
        taken();
    });
}
