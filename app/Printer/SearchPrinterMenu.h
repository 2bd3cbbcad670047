#pragma once
// Drives one printer pop-up button: the system print queues, the printers the
// SDK finds, the last chosen printer when it is not among them, and the two
// commands. The choice lives in the preferences; every window's menu shows
// it again after a rebuild.
#include "NotificationCenter.h"
#include "Printer/Printer.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SearchPrinterMenu;
class NCWPrinter;

class SearchPrinterMenuDelegate {
public:
    virtual ~SearchPrinterMenuDelegate() = default;
    virtual void searchPrinterMenuDidSelectIpAddressMenu(SearchPrinterMenu* menu) = 0;
};

class SearchPrinterMenu : public QObject {
    Q_OBJECT
public:
    static const QString printerChangedNotification;
    static const QString enablePrinterMenuNotification;
    static const QString disablePrinterMenuNotification;
    static const QString refreshOtherWindowMenuNotification;

    SearchPrinterMenu();
    ~SearchPrinterMenu() override;

    void setMenu(QPushButton* popupButton);
    void setDelegate(SearchPrinterMenuDelegate* delegate) { delegate_ = delegate; }

    void initializePrinter();
    // Schedules one rebuild on the GUI thread.
    void refreshMenu();
    void enableMenu();
    void disableMenu();

    void menuWillOpen();
    void menuDidClose();

    // The pop-up's current entry (what the button shows).
    QAction* selectedItem() const { return selected_; }
    QMenu* menu() const { return menu_; }

    // The printers found by the running search, shared by every menu; GUI thread only.
    static std::vector<std::shared_ptr<Printer>>& sdkPrintPrinters();
    static QStringList& airPrintPrinters();
    // A printer the search found: listed once per identity, then every menu
    // that searches rebuilds. GUI thread only.
    static void addFoundPrinter(const std::shared_ptr<Printer>& printer, SearchPrinterMenu* searching);
    // Asks the stored printer for the medium it holds and stores that one as
    // the medium of new labels; then `done` runs on the GUI thread, answer or
    // not. Callable from any thread.
    static void rememberLoadedMedia(std::function<void()> done = {});

    // The alert of an "Add Printer…" that found nothing to open goes through
    // it (one "OK" button); tests put their own in.
    using AlertPresenter = std::function<void(QWidget* parent, const QString& message)>;
    static AlertPresenter alertPresenter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QAction* createMenuItem(const QString& title, bool isEnable, void (SearchPrinterMenu::*action)() = nullptr);
    bool isDetectLastSelectedPrinter() const;
    bool isPrinterManuallyConnected() const;
    void searchPrinter();
    void stopSearchPrinter();
    std::optional<NCWPrinter> updateAppPreferences(QAction* selectedMenuItem, bool* stored);
    void selectPrinter(const QString& driverName);
    static int sdkPrinterTag(const QString& sdkDriverName);
    void unselectedMenu(QMenu* menu);
    void openConnectManuallyToPrinter();
    void openPrintAndScan();
    // Names what to open instead when nothing could be opened for adding a printer.
    void sayHowToAddPrinter();
    // Selects the first entry bearing the title, as a pop-up's title does.
    void setTitle(const QString& title);
    void select(QAction* action);

    QPointer<QPushButton> popupButton_;
    QPointer<QMenu> menu_;
    SearchPrinterMenuDelegate* delegate_ = nullptr;
    QString unselectedPrinterStr_, searchingStr_, ipAddressStr_, addPrinterStr_;
    QAction* airPrintSeparator_;
    QAction* sdkPrintSeparator_;
    QAction* ipAddressSeparator_;
    QAction* addPrinterSeparator_;
    QPointer<QAction> lastSelectedMenuItem_;
    QPointer<QAction> selected_;
    // The found printers as the entries show them: opening the menu starts
    // the shared list afresh while the entries of the last build stay.
    std::vector<std::shared_ptr<Printer>> listedPrinters_;
    bool isFirstLoad_ = true;
    // Hidden, with the close (which stores the choice) still to run.
    bool closing_ = false;
    // A mouse button held on the open list, and a rebuild put off until it
    // is let go.
    bool pressedInList_ = false;
    bool rebuildWaiting_ = false;
    std::vector<ScopedObserver> observers_;
};
