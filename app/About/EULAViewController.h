#pragma once
// The licence agreement window: asks for acceptance before the first use and
// whenever the program ships a newer revision, keeping Agree disabled until
// the text has been read to its end. Opened while nothing is pending it is a
// plain information window with one OK button.
#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QPushButton;
class QTextBrowser;

class EULAViewController : public QDialog {
    Q_OBJECT
public:
    // `path` empty: the agreement of the user's language beside the program.
    explicit EULAViewController(const QString& path = {}, QWidget* parent = nullptr);
    ~EULAViewController() override;

    // The revision that ships with the program.
    static int64_t currentEULAVersion();
    // The shipped revision is newer than the one last accepted.
    static bool isNeedShow();
    // "LICENSE.<language>.html" beside the program, else the English one.
    static QString defaultPath();

    // The window opened at launch; the OK button lets it go.
    static QPointer<EULAViewController> launchWindowController;
    // Enables or disables the titles of the menu bar; installed by the
    // application, nothing without it.
    static std::function<void(bool)> enableMainMenu;
    // Runs after the agreement was accepted while it was pending: the
    // application gives the waiting documents their windows or opens the
    // start window.
    static std::function<void()> didAgree;

    QTextBrowser* eulaTextView = nullptr;
    QCheckBox* enableUserTrackingButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* disagreeButton = nullptr;
    QPushButton* scrollDownButton = nullptr;

    bool isScrollBottom = false;
    bool isFirstLaunching = false;
    QFont font;

    void OkButtonAction();
    void disagreeButtonAction();
    void scrollDown();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Disagree lets the pending window close, for the quit that follows.
    bool declined_ = false;
    void setLicenseText(const QString& path);
    void setLanguage();
    void didScroll();
};
