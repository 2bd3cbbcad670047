/*
 * Builds a row of checkable tool buttons and keeps at most one of them checked through its own
 * selection method, as the buttons belong to no exclusive group. Buttons and requested widths sit
 * in two vectors that grow and shrink together, so one index serves both. A click selects first
 * and emits the signal after that, while a selection made from code emits nothing.
 */
#include "LabelObjectSettings/TVSegmentedControl.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TVSegmentedControl::TVSegmentedControl(const QStringList& labels, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const QString& label : labels) addSegment(label);
}

void TVSegmentedControl::addSegment(const QString& label) {
    // Taken before the push, so it is the new button's own index. The click handler keeps it for
    // good, which holds because segments come and go only at the end of the row.
    const int i = segmentCount();
    auto* button = new QToolButton(this);
    button->setText(label);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click on the selected segment keeps it selected, like any
    // exclusive choice; the owner still hears of the click.
    connect(button, &QToolButton::clicked, this, [this, i] {
        setSelectedSegment(i);
        emit activated(i);
    });
    segments_.push_back(button);
    widths_.push_back(0);
    layout()->addWidget(button);
}

void TVSegmentedControl::setSegmentCount(int count) {
    while (segmentCount() < count) addSegment({});
    while (segmentCount() > std::max(count, 0)) {
        // Deleting the button also takes it out of the layout and out of this widget's children.
        delete segments_.back();
        segments_.pop_back();
        widths_.pop_back();
    }
}

void TVSegmentedControl::setLabel(const QString& label, int index) {
    if (index >= 0 && index < segmentCount()) segments_[size_t(index)]->setText(label);
}

void TVSegmentedControl::setWidth(double width, int index) {
    if (index < 0 || index >= segmentCount()) return;
    // The width is kept as given while the button gets it rounded: 61.5 stays 61.5 here and
    // becomes 62 on the button.
    widths_[size_t(index)] = width;
    QToolButton* button = segments_[size_t(index)];
    if (width > 0) {
        button->setFixedWidth(int(std::lround(width)));
    } else {
        // Zero or less undoes an earlier fixed width. That had pinned both limits, so both are
        // opened again.
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

int TVSegmentedControl::selectedSegment() const {
    for (size_t i = 0; i < segments_.size(); ++i)
        if (segments_[i]->isChecked()) return int(i);
    return -1;
}

void TVSegmentedControl::setSelectedSegment(int index) {
    for (size_t i = 0; i < segments_.size(); ++i) segments_[i]->setChecked(int(i) == index);
}
