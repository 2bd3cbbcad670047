#pragma once
// The about window: name, "Version <version>(<build>)" and copyright, with the
// buttons that open the licence agreement and the licence text.
#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

// The application's identity; a value absent leaves the window as laid out.
struct AppBundleInfo {
    std::optional<QString> name, version, build, copyright;
    static AppBundleInfo main();
};

class AboutViewController : public QDialog {
    Q_OBJECT
public:
    explicit AboutViewController(const AppBundleInfo& info = AppBundleInfo::main(), QWidget* parent = nullptr);
    // The application's one about window, made when first asked for and
    // brought to the front; its agreement button opens the agreement to read.
    static AboutViewController* orderFront();

    QLabel* appNameTextField = nullptr;
    QLabel* versionTextField = nullptr;
    QLabel* copyrightTextField = nullptr;
    QPushButton* licenseAgreementButton = nullptr;
    QPushButton* licenseButton = nullptr;
    QWidget* tavimoLogoBackgroundView = nullptr;
    QWidget* tavimoLogoBackgroundViewUnderlineView = nullptr;
    QPushButton* okButton = nullptr;

signals:
    // The licence agreement window belongs to the launch; whoever shows this
    // window opens it.
    void licenseAgreementRequested();

private:
    void viewDidLoad(const AppBundleInfo& info);
};
