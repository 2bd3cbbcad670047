#include "LabelObjectSettings/TVSegmentedControl.h"

#include <QHBoxLayout>
#include <QToolButton>

TVSegmentedControl::TVSegmentedControl(const QStringList& labels, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(labels[i]);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A click on the selected segment keeps it selected, like any
        // exclusive choice; the owner still hears of the click.
        connect(button, &QToolButton::clicked, this, [this, i] {
            setSelectedSegment(i);
            emit activated(i);
        });
        segments_.push_back(button);
        layout->addWidget(button);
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
