#pragma once
// A check box a host may show mixed, which a click never leaves mixed: from
// mixed it goes on, otherwise it toggles.
#include <QCheckBox>

class TVCheckBox : public QCheckBox {
public:
    explicit TVCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) { setTristate(true); }

protected:
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};
