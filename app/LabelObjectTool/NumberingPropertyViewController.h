#pragma once
// The numbering popover a panel embeds: a check box that switches numbering
// for what its host has selected (the host decides and applies it), and how
// many successively numbered labels a print makes, which is the application's
// one print setting.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class NumberingPropertyViewController;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TVCheckBox;
class TVStepper;

class NumberingPropertyViewControllerDelegate {
public:
    virtual ~NumberingPropertyViewControllerDelegate() = default;
    virtual void numberingPropertyViewController(NumberingPropertyViewController& controller,
                                                 bool enableNumbering) = 0;
};

class NumberingPropertyViewController : public QWidget {
    Q_OBJECT
public:
    explicit NumberingPropertyViewController(QWidget* parent = nullptr);

    QLabel* numberingLabel = nullptr;
    TVCheckBox* enableButton = nullptr;
    QLabel* countLabel = nullptr;
    QLineEdit* countTextField = nullptr;
    TVStepper* countStepper = nullptr;
    QLabel* descriptionLabel = nullptr;
    QPushButton* disclosure = nullptr;
    QWidget* contentsView = nullptr;

    // The count shown; 0 until a host or the user sets it.
    int64_t numberingCount = 0;

    // Held without owning; a delegate that is a QObject is forgotten when it goes.
    NumberingPropertyViewControllerDelegate* delegate() const;
    void setDelegate(NumberingPropertyViewControllerDelegate* delegate);

    // The check box, the count field and the stepper, and the count label's colour.
    void enableEnableButton(bool enable);
    // Stores whether the disclosure shows: the negation of `hasNumberingArea`.
    void setDisclosure(bool hasNumberingArea);
    void changeEnableButtonState(bool isOn);
    // Shows the count and stores it as the print setting; no bounds, no delegate call.
    void updateNumberingCount(int64_t count);

    void enableButtonChanged();
    void countTextFieldDidChanged();
    void countStepperDidChanged();

    // A whole decimal number: an optional sign and digits only, within 64 bits.
    static std::optional<int64_t> parseCount(const QString& text);
    // The count's range, the print sheet's.
    static constexpr int64_t minimumCount = 1, maximumCount = 9999;

private:
    void setLanguage();

    NumberingPropertyViewControllerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
};
