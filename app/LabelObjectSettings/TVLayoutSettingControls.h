#pragma once
// The value rows the layout and table panels build alike: a named field whose
// end of editing after typing goes to the panel, and a named stepper whose every step runs
// one of the panel's actions.
#include "Print/Stepper/TVStepper.h"
#include "TypedValueField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

template <class Panel>
QLineEdit* makeValueField(Panel* panel, const char* name) {
    auto* field = new QLineEdit(panel);
    field->setObjectName(QLatin1String(name));
    onTypedValue(field, panel, [panel, field] { panel->controlTextDidEndEditing(field); });
    return field;
}

template <class Panel>
TVStepper* makeValueStepper(Panel* panel, const char* name, void (Panel::*action)()) {
    auto* stepper = new TVStepper(panel);
    stepper->setObjectName(QLatin1String(name));
    QObject::connect(stepper, &TVStepper::action, panel, [panel, action] { (panel->*action)(); });
    return stepper;
}

// A caption, its field and its stepper on the next row of the grid.
inline void addValueRow(QGridLayout& grid, int& row, QWidget* caption, QWidget* field, QWidget* stepper) {
    grid.addWidget(caption, row, 0);
    grid.addWidget(field, row, 1);
    grid.addWidget(stepper, row++, 2);
}
// Two buttons side by side on the next row, each half of it: on the grid's
// columns the right one got only the narrow stepper column, and its title
// broke into three lines.
inline void addButtonRow(QGridLayout& grid, int& row, QWidget* left, QWidget* right) {
    auto* pair = new QHBoxLayout;
    for (QWidget* button : {left, right}) {
        button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
        pair->addWidget(button, 1);
    }
    grid.addLayout(pair, row++, 0, 1, 4);
}
