/*
 * Fills a pop-up with one button per control code and hands each press to the delegate in three
 * notations. The constructor stores the buttons in the order of codeList(), and button() finds
 * them again by the enum value, so the two orders must agree. Both FNC setters store their flag
 * and leave the enabling to updateFNCButtons().
 */
#include "Database/DatabaseJoinFieldsEditControllCodeViewController.h"

#include <QGridLayout>
#include <QToolButton>

namespace {
// The 37 codes fill four rows of eight and five places of a fifth: FNC4, at 36, lands in row 4,
// column 4.
constexpr int kColumns = 8;
}

DatabaseJoinFieldsEditControllCodeViewController::DatabaseJoinFieldsEditControllCodeViewController(QWidget* parent)
    : QWidget(parent, Qt::Popup) {
    setObjectName(QStringLiteral("DatabaseJoinFieldsEditControllCodeViewController"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    int at = 0;
    for (ControlCode code : ControlCode::codeList()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Push") + QLatin1String(code.name()));
        b->setText(code.visibleString() + u' ' + QLatin1String(code.name()));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QToolButton::clicked, this, [this, code] { push(code); });
        grid->addWidget(b, at / kColumns, at % kColumns);
        buttons_.push_back(b);
        ++at;
    }
    // Comes after the loop because button() indexes buttons_, which must hold the FNC entries by
    // then.
    updateFNCButtons();
}

void DatabaseJoinFieldsEditControllCodeViewController::setEnableFNCButtons(bool on) {
    enableFNCButtons_ = on;
    updateFNCButtons();
}

void DatabaseJoinFieldsEditControllCodeViewController::setEnableOnlyFNC1(bool on) {
    enableOnlyFNC1_ = on;
    updateFNCButtons();
}

void DatabaseJoinFieldsEditControllCodeViewController::push(ControlCode code) {
    if (!delegate) return;
    delegate->databaseJoinFieldsEditControllCodeViewController(this, code.codeString(), code.databaseString(),
                                                               code.visibleString());
}

QToolButton* DatabaseJoinFieldsEditControllCodeViewController::button(ControlCode code) const {
    return buttons_[code.hashValue()];
}

void DatabaseJoinFieldsEditControllCodeViewController::showBelow(QWidget* anchor) {
    adjustSize();
    if (anchor) move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
}

void DatabaseJoinFieldsEditControllCodeViewController::updateFNCButtons() {
    for (ControlCode code : ControlCode::codeList()) {
        if (code.value() < ControlCode::FNC1) continue;
        // With both flags on, FNC1 stays usable and FNC2 to FNC4 are greyed; with
        // enableFNCButtons_ off, all four are, whatever the other flag says.
        const bool usable = enableFNCButtons_ && (code.value() == ControlCode::FNC1 || !enableOnlyFNC1_);
        button(code)->setEnabled(usable);
    }
}
