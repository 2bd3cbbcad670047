#pragma once
// The layout chooser: a non-modal window with the printer pop-up, the gallery
// of layouts, a progress indicator for online contents and the settings button
// that opens the information pane. It holds no label data: it hands the
// gallery the current document, the printer and the filter, and passes the
// pop-up's and the pane's changes on.
#include "LayoutTemplate/LayoutViewController.h"
#include "LayoutTemplate/LayoutViewInformationController.h"
#include "NotificationCenter.h"
#include "Printer/SearchPrinterMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenuBar;

class TVLayoutWindowController : public QWidget,
                                 public LayoutViewControllerDelegate,
                                 public LayoutInformationViewControllerDelegate,
                                 public SearchPrinterMenuDelegate {
    Q_OBJECT
public:
    // The chooser the shell shows once the licence is accepted; a closed
    // chooser goes and leaves this empty.
    static QPointer<TVLayoutWindowController>& launchWindowController();
    // A new chooser, shown; the shell keeps no hold on it.
    static TVLayoutWindowController* showChoseLayoutWindow();
    // What the licence's acceptance shows when no document is open.
    static TVLayoutWindowController* showLaunchWindow();
    // The open choosers.
    static std::vector<TVLayoutWindowController*> openWindows();
    // Brings an open chooser to the front; false when none is open.
    static bool raiseOpenWindow();
    // A document showing its windows closes every chooser.
    static void closeAll();
    // Fills a chooser's menu bar with the application's menus (the shell
    // sets it; without it a chooser has no menu bar).
    static std::function<void(QMenuBar*)>& menuInstaller();

    explicit TVLayoutWindowController(QWidget* parent = nullptr);
    ~TVLayoutWindowController() override;

    void showWindow();
    bool isLoaded() const { return isLoaded_; }

    LayoutViewController* contentViewController() const { return gallery_; }
    QLabel* chooseLayoutField() const { return chooseLayoutField_; }
    QLabel* printerField() const { return printerField_; }
    QPushButton* cmbPrinter() const { return cmbPrinter_; }
    QProgressBar* progressIndicator() const { return progressIndicator_; }
    QPushButton* settingsButton() const { return settingsButton_; }
    bool isProgressRunning() const { return progressRunning_; }
    // The pane of the last showing, while it is open.
    LayoutViewInformationController* informationPane() const { return pane_; }

    // Presents a fresh information pane under the settings button, in the
    // window above the gallery; the button again, or Escape, closes it.
    LayoutViewInformationController* showInformationPane();
    void prepare(LayoutViewInformationController* pane);
    void printerChanged();

    // ---- reports
    void layoutViewController(LayoutViewController* gallery, LayoutMode mode) override;
    void layoutViewControllerDidStartLoadingOnlineContents(LayoutViewController* gallery) override;
    void layoutViewControllerDidEndLoadingOnlineContents(LayoutViewController* gallery) override;
    void layoutInformationViewController(LayoutViewInformationController* pane, NCWMedia media) override;
    void layoutInformationViewControllerDidUpdateParameterMediaAll(LayoutViewInformationController* pane) override;
    void layoutInformationViewControllerDidUpdateParameterWithIsUseCurrentMediaSize(
        LayoutViewInformationController* pane, bool on) override;
    void layoutInformationViewControllerDidUpdateParameterWithIsDisplayOnlineContents(
        LayoutViewInformationController* pane, bool on) override;
    void searchPrinterMenuDidSelectIpAddressMenu(SearchPrinterMenu* menu) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void windowDidLoad();
    void setLanguage();
    void setProgress(bool running);

    QLabel* chooseLayoutField_;
    QLabel* printerField_;
    QPushButton* cmbPrinter_;
    QProgressBar* progressIndicator_;
    QPushButton* settingsButton_;
    LayoutViewController* gallery_;
    QHBoxLayout* paneRow_;
    QPointer<LayoutViewInformationController> pane_;
    std::shared_ptr<SearchPrinterMenu> searchPrinterMenu_;
    std::vector<ScopedObserver> observers_;
    bool isLoaded_ = false;
    bool progressRunning_ = false;
};
