#pragma once
// The sheet that connects a network printer by its IPv4 address: it filters
// what is typed, enables Connect for a well-formed address, asks the SDK for
// the printer there and, when one answers, makes it the selected printer.
#include "Printer/Printer.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class SearchPrinterMenu;

class ConnectManuallyViewController : public QDialog {
    Q_OBJECT
public:
    explicit ConnectManuallyViewController(QWidget* parent = nullptr);
    ~ConnectManuallyViewController() override;

    // The menu rebuilt after a success; none when opened from elsewhere.
    std::shared_ptr<SearchPrinterMenu> searchPrinterMenu;

    QLabel* titleTextField() const { return titleTextField_; }
    QLabel* messageTextField() const { return messageTextField_; }
    QLineEdit* ipaddressTextField() const { return ipaddressTextField_; }
    QProgressBar* progressIndicator() const { return progressIndicator_; }
    QPushButton* connectButton() const { return connectButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // The digits and the locale's separator of what was typed, unless it
    // grew past 15 characters, when the last accepted text stays.
    QString displayValidCharactersInRange(const QString& text);
    void pushConnectButton();

    // The address for the SDK: the four groups rejoined with "." (none when
    // the text is no address).
    std::optional<QString> searchAddress(const QString& text) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void controlTextDidChange();
    void updateViewController(bool connecting);
    void startProgressIndicator(bool start);
    void updateMessageTextField(bool connecting);
    static void updateAppPreferences(const Printer& printer, const QString& typed);

    QLabel* titleTextField_;
    QLabel* messageTextField_;
    QLineEdit* ipaddressTextField_;
    QProgressBar* progressIndicator_;
    QPushButton* connectButton_;
    QPushButton* cancelButton_;
    QString decimalSeparator_;
    int numberOfMaxDigits_ = 15;
    QString charactersInRange_;
    bool isConnecting_ = false;
    bool shown_ = false;
};
