/*
 * Builds the numbering panel and keeps its text field, its stepper, numberingCount and the stored
 * print setting on one number. Typed text passes through parseCount and is clamped, stepper values
 * are rounded, and both end in updateNumberingCount, which writes all four places. The check box
 * goes another way: a click is reported to the delegate and nothing is stored here. Hosts push
 * state in through enableEnableButton, changeEnableButtonState and updateNumberingCount.
 */
#include "LabelObjectTool/NumberingPropertyViewController.h"

#include "AppPreferences.h"
#include "LabelObjectTool/TVCheckBox.h"
#include "Print/Stepper/TVStepper.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The English text is itself the key: translate() returns it unchanged when no translation is
// installed.
QString L(const char* key) { return QCoreApplication::translate("Localizable", key); }

}  // namespace

NumberingPropertyViewController::NumberingPropertyViewController(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    disclosure = new QPushButton(this);
    disclosure->setFlat(true);
    disclosure->setCheckable(true);
    // Nothing reads it: Tab passes it by rather than stopping on a blank.
    disclosure->setFocusPolicy(Qt::NoFocus);
    header->addWidget(disclosure);
    numberingLabel = new QLabel(this);
    header->addWidget(numberingLabel, 1);
    outer->addLayout(header);

    contentsView = new QWidget(this);
    auto* contents = new QVBoxLayout(contentsView);
    contents->setContentsMargins(0, 0, 0, 0);
    enableButton = new TVCheckBox(contentsView);
    enableButton->setObjectName(QStringLiteral("enableButton"));
    // It acts on the selection of the text being edited: a click must not
    // take the focus from that text, which ends its editing and with it the
    // selection the check box was enabled for.
    enableButton->setFocusPolicy(Qt::TabFocus);
    contents->addWidget(enableButton);
    auto* countRow = new QHBoxLayout;
    countLabel = new QLabel(contentsView);
    countRow->addWidget(countLabel);
    countTextField = new QLineEdit(contentsView);
    countTextField->setObjectName(QStringLiteral("countTextField"));
    countRow->addWidget(countTextField, 1);
    countStepper = new TVStepper(contentsView);
    countStepper->setMinimum(double(minimumCount));
    countStepper->setMaximum(double(maximumCount));
    countStepper->setIncrement(1);
    countRow->addWidget(countStepper);
    contents->addLayout(countRow);
    descriptionLabel = new QLabel(contentsView);
    descriptionLabel->setWordWrap(true);
    contents->addWidget(descriptionLabel);
    outer->addWidget(contentsView);

    // clicked comes from the user's action and not from setCheckState, so a host calling
    // changeEnableButtonState does not trigger the delegate.
    connect(enableButton, &QCheckBox::clicked, this, &NumberingPropertyViewController::enableButtonChanged);
    // editingFinished comes on Return or when the field loses focus, so half-typed numbers are not
    // judged. setText does not emit it, so the handler can rewrite the field without calling
    // itself.
    connect(countTextField, &QLineEdit::editingFinished, this,
            &NumberingPropertyViewController::countTextFieldDidChanged);
    connect(countStepper, &TVStepper::action, this, &NumberingPropertyViewController::countStepperDidChanged);
    // Has to come after the widgets are made, since setLanguage uses the labels and the check box
    // without a null test.
    setLanguage();
}

void NumberingPropertyViewController::setLanguage() {
    numberingLabel->setText(L("Numbering"));
    enableButton->setText(L("To Number"));
    countLabel->setText(L("Count"));
    descriptionLabel->setText(L("Select text like below to Enable"));
}

NumberingPropertyViewControllerDelegate* NumberingPropertyViewController::delegate() const {
    // A null QPointer alone could also mean a delegate that was never a QObject. With the flag set
    // it means the object has been destroyed and delegate_ dangles.
    if (delegateIsObject_ && !delegateObject_) return nullptr;
    return delegate_;
}

void NumberingPropertyViewController::setDelegate(NumberingPropertyViewControllerDelegate* delegate) {
    delegate_ = delegate;
    // A cross-cast: the delegate interface does not derive from QObject, but the object behind it
    // may. For a plain delegate, or for null, the result is null and the raw pointer is used
    // untracked.
    auto* object = dynamic_cast<QObject*>(delegate);
    delegateObject_ = object;
    delegateIsObject_ = object != nullptr;
}

void NumberingPropertyViewController::enableEnableButton(bool enable) {
    if (enableButton) enableButton->setEnabled(enable);
    if (countTextField) countTextField->setEnabled(enable);
    if (countStepper) countStepper->setEnabled(enable);
    if (countLabel) {
        QPalette p = countLabel->palette();
        // The enabled colour is taken from the controller's palette, because the label's own may
        // still hold the grey of an earlier call.
        p.setColor(QPalette::WindowText, enable ? palette().color(QPalette::Active, QPalette::WindowText)
                                                : QColor(Qt::lightGray));
        countLabel->setPalette(p);
    }
}

void NumberingPropertyViewController::setDisclosure(bool hasNumberingArea) {
    AppPreferences::Disclosure::setNumbering(!hasNumberingArea);
}

void NumberingPropertyViewController::changeEnableButtonState(bool isOn) {
    enableButton->setCheckState(isOn ? Qt::Checked : Qt::Unchecked);
}

void NumberingPropertyViewController::updateNumberingCount(int64_t count) {
    // Stored before the widgets are touched, so the field's text is made from the new count.
    numberingCount = count;
    countStepper->setValue(double(count));
    countTextField->setText(QString::number(numberingCount));
    AppPreferences::PrintSettings::setNumberingCount(count);
}

void NumberingPropertyViewController::enableButtonChanged() {
    // Mixed counts as a request to switch on, so a direct call in that state reports true, as a
    // click would.
    if (enableButton->checkState() == Qt::PartiallyChecked) enableButton->setCheckState(Qt::Checked);
    if (auto* d = delegate()) d->numberingPropertyViewController(*this, enableButton->checkState() == Qt::Checked);
}

std::optional<int64_t> NumberingPropertyViewController::parseCount(const QString& text) {
    static const QString signs = QStringLiteral("+-");
    const qsizetype digitsFrom = !text.isEmpty() && signs.contains(text.front()) ? 1 : 0;
    // An empty text or a lone sign has no digits and is no number.
    if (text.size() == digitsFrom) return std::nullopt;
    // Only ASCII digits pass, so blanks, group separators and decimal points are refused: "+12"
    // gives 12, while "1,000" and "1.5" give nothing.
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    bool ok = false;
    // toLongLong takes the sign and refuses what does not fit in 64 bits.
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return int64_t(value);
}

void NumberingPropertyViewController::countTextFieldDidChanged() {
    const std::optional<int64_t> parsed = parseCount(countTextField->text());
    // Text that is no number puts the last accepted count back and leaves the stored setting
    // alone.
    if (!parsed) {
        countTextField->setText(QString::number(numberingCount));
        return;
    }
    // Rounding inwards keeps the limits whole and inside the stepper's range. With 1 to 9999, "0"
    // and "-5" become 1 and "12000" becomes 9999; such input is corrected, not refused.
    const auto lower = int64_t(std::ceil(countStepper->minimum()));
    const auto upper = int64_t(std::floor(countStepper->maximum()));
    int64_t count = *parsed;
    if (count < lower) count = lower;
    if (count > upper) count = upper;
    updateNumberingCount(count);
}

void NumberingPropertyViewController::countStepperDidChanged() {
    // The stepper works in doubles; rounding to nearest, not truncating, keeps a value such as
    // 6.9999999 from becoming 6.
    updateNumberingCount(int64_t(std::llround(countStepper->value())));
}
