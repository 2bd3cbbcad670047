/*
 * Lets the user type or step a row count and a column count, with the two steppers as the only
 * source of truth. Typed text goes into its stepper, and both boxes are then rewritten from the
 * steppers; a step rewrites them as well. Insert therefore reads the steppers and never parses the
 * boxes. It tells the delegate first and closes the sheet afterwards, while Cancel only closes.
 */
#include "InsertTableObjectManuallyViewController.h"

#include "Preferences/IntegerValueFormatter.h"
#include "Print/Stepper/TVStepper.h"
#include "SheetClosing.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString localized(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

// The stepper holds a double; rounding to the nearest integer keeps a value such as 2.9999 from
// being cut down to 2.
int64_t integerValue(const TVStepper* stepper) {
    return std::llround(stepper->value());
}

}  // namespace

InsertTableObjectManuallyViewController::InsertTableObjectManuallyViewController(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("InsertTableObjectManuallyViewController"));
    auto* layout = new QVBoxLayout(this);
    descriptionLabel = new QLabel(this);
    layout->addWidget(descriptionLabel);
    auto* grid = new QGridLayout;
    // Builds one line of the form and stores the new widgets in the members passed by reference.
    // The text handler captures the box pointer itself by value, so it stays usable after this
    // lambda's parameters are gone.
    auto row = [&](int at, QLabel*& label, QLineEdit*& box, TVStepper*& stepper, const char* name) {
        label = new QLabel(this);
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("%1TextBox").arg(QLatin1String(name)));
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(64);
        stepper = new TVStepper(this);
        stepper->setObjectName(QStringLiteral("%1Stepper").arg(QLatin1String(name)));
        // The range is set before the start value, so that startCount is judged against the
        // sheet's own limits and not the stepper's defaults.
        stepper->setMinimum(minimumCount);
        stepper->setMaximum(maximumCount);
        stepper->setIncrement(1);
        stepper->setValue(startCount);
        grid->addWidget(label, at, 0);
        grid->addWidget(box, at, 1);
        grid->addWidget(stepper, at, 2);
        connect(stepper, &TVStepper::action, this, &InsertTableObjectManuallyViewController::onClickStepper);
        // Typing only: the boxes are rewritten from code all the time.
        connect(box, &QLineEdit::textEdited, this, [this, box] { controlTextDidChange(box); });
        connect(box, &QLineEdit::editingFinished, this,
                &InsertTableObjectManuallyViewController::controlTextDidEndEditing);
    };
    row(0, rowLabel, rowTextBox, rowStepper, "row");
    row(1, columnLabel, columnTextBox, columnStepper, "column");
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton = new QPushButton(this);
    insertButton = new QPushButton(this);
    // As the dialog's default button, Insert also answers the Return key.
    insertButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(insertButton);
    layout->addLayout(buttons);
    connect(insertButton, &QPushButton::clicked, this, &InsertTableObjectManuallyViewController::insert);
    connect(cancelButton, &QPushButton::clicked, this, [this] { closeSheet(this); });

    // Each validator is a child of its box and is deleted with it.
    rowTextBox->setValidator(new IntegerValueFormatter(rowTextBox));
    columnTextBox->setValidator(new IntegerValueFormatter(columnTextBox));
    // Only possible once both rows exist, since it reads both steppers and writes both boxes.
    updateTextBoxValue();
    localize();
}

InsertTableObjectManuallyViewController::~InsertTableObjectManuallyViewController() {
    // Its window went with the sheet open: a box being typed in ends its edit
    // here, while the sheet is whole, not in the dialog's own teardown.
    if (isVisible()) hide();
}

void InsertTableObjectManuallyViewController::localize() {
    setWindowTitle(localized("Insert Table"));
    WindowPlacement::fitTitle(*this);
    descriptionLabel->setText(localized("Insert Table"));
    rowLabel->setText(localized("Row"));
    columnLabel->setText(localized("Column"));
    insertButton->setText(localized("Insert"));
    cancelButton->setText(localized("Cancel"));
}

// setText() does not emit textEdited, so rewriting the boxes from here cannot call
// controlTextDidChange() again.
void InsertTableObjectManuallyViewController::updateTextBoxValue() {
    rowTextBox->setText(QString::number(integerValue(rowStepper)));
    columnTextBox->setText(QString::number(integerValue(columnStepper)));
}

void InsertTableObjectManuallyViewController::onClickStepper() {
    updateTextBoxValue();
}

void InsertTableObjectManuallyViewController::controlTextDidChange(QLineEdit* field) {
    // Maps the box to its stepper; a field that is neither box is ignored.
    TVStepper* target = field == rowTextBox ? rowStepper : field == columnTextBox ? columnStepper : nullptr;
    if (!target) return;
    bool ok = false;
    // Text that is no integer, or one too large for 64 bits, clears ok and is treated like an
    // empty box.
    const qlonglong value = field->text().toLongLong(&ok);
    // An empty box leaves the stepper as it is until editing ends.
    if (!ok) return;
    // The stepper applies the limits and the box is then rewritten from it: typing 250 gives a
    // stepper value of 100 and a box that reads 100.
    target->setValue(double(value));
    updateTextBoxValue();
}

void InsertTableObjectManuallyViewController::controlTextDidEndEditing() {
    // A box left empty gets the stepper's last value back.
    updateTextBoxValue();
}

void InsertTableObjectManuallyViewController::insert() {
    // The delegate may delete the sheet during the call, so it is closed only if it still exists.
    // Without a delegate, Insert just closes it.
    QPointer<InsertTableObjectManuallyViewController> self(this);
    if (auto* d = delegate())
        d->insertTableObjectViewController(
            *this, InsertTableSize{integerValue(rowStepper), integerValue(columnStepper)});
    if (self) closeSheet(this);
}
