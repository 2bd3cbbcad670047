#pragma once
// The licence text window: the licence file beside the program, in the
// system's message font with an 8-point margin.
#include <QDialog>

class QPushButton;
class QTextEdit;

class LicenseViewController : public QDialog {
    Q_OBJECT
public:
    // `path` empty: "NXELicense.txt" of the program's resources.
    explicit LicenseViewController(const QString& path = {}, QWidget* parent = nullptr);

    static QString defaultPath();

    QTextEdit* licenseTextView = nullptr;
    QPushButton* okButton = nullptr;
    QFont font;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLicenseText(const QString& path);
};
