/*
 * Fills a pop-up button's menu with printers and stores the chosen one in the preferences. Opening
 * the menu empties the shared SDK list and starts a search on the thread pool; results are posted
 * back to the GUI thread, join the shared lists and ask for a rebuild. build() makes the entries
 * anew and selects the stored printer again. Closing stores the choice, stops the search and posts
 * the notification on which the menus rebuild. An integer tag on an entry, read together with
 * listedPrinters_, tells updateAppPreferences() what to store.
 */
#include "Printer/SearchPrinterMenu.h"

#include "AlertTitle.h"
#include "AppPreferences.h"
#include "CrossThread.h"
#include "NCWNgx.h"
#include "NCWPortType.h"
#include "Printer/AirPrintService.h"
#include "Printer/SDKFacade.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>

const QString SearchPrinterMenu::printerChangedNotification = QStringLiteral("PrinterChangedNotification");
const QString SearchPrinterMenu::enablePrinterMenuNotification = QStringLiteral("enablePrinterMenuNotification");
const QString SearchPrinterMenu::disablePrinterMenuNotification = QStringLiteral("disablePrinterMenuNotification");
const QString SearchPrinterMenu::refreshOtherWindowMenuNotification = QStringLiteral("refreshMenuNotification");

namespace {

// The print system's own page for adding a printer.
const QString kCupsAdminPage = QStringLiteral("http://localhost:631/admin");
const QString kDisableCheckMedia = QStringLiteral("disableCHeckMediaNotification");
const QString kEnableCheckMedia = QStringLiteral("enableCheckMediaNotification");

// How often a rebuild put off by a press on the open list looks again.
constexpr int kPressedRebuildDelay = 50;

// Shared by all menus: while one is open, a rebuild of any of them hides the "Select Printer"
// entry.
bool& isMenuOpening() {
    static bool opening = false;
    return opening;
}

QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

// With 3 SDK printers listed, tags 0 to 2 are their indexes, 4 is the stored printer found by no
// search, and 5 onwards are the other kept printers. -1 marks the entries that stand for none of
// these, such as system queues, commands and separators.
int tagOf(const QAction* action) { return action->data().isValid() ? action->data().toInt() : -1; }

// The entry of a kept printer connected by its address names it itself: the
// tags of the entries move with every printer the search finds.
constexpr char kManualDriverName[] = "manualDriverName";

// Runs on the GUI thread after what is already queued there.
template <class F>
void onGUIThread(QObject* context, F f) {
    CrossThread::post(context, std::move(f));
}

void post(const QString& name) { NotificationCenter::defaultCenter().post(name); }

}  // namespace

std::vector<std::shared_ptr<Printer>>& SearchPrinterMenu::sdkPrintPrinters() {
    static std::vector<std::shared_ptr<Printer>> printers;
    return printers;
}

QStringList& SearchPrinterMenu::airPrintPrinters() {
    static QStringList printers;
    return printers;
}

SearchPrinterMenu::SearchPrinterMenu()
    : unselectedPrinterStr_(localized("Select Printer")),
      searchingStr_(localized("Searching")),
      ipAddressStr_(localized("IP Address\u2026")),
      addPrinterStr_(localized("Add Printer\u2026")) {
    // Owned by this object and not by the menu, so the clear() in a rebuild takes them out without
    // deleting them and they can be added again.
    for (QAction** separator : {&airPrintSeparator_, &sdkPrintSeparator_, &ipAddressSeparator_, &addPrinterSeparator_}) {
        *separator = new QAction(this);
        (*separator)->setSeparator(true);
    }
}

SearchPrinterMenu::~SearchPrinterMenu() = default;

void SearchPrinterMenu::setMenu(QPushButton* popupButton) {
    // Dropped first, so a second call does not leave a notification handled twice.
    observers_.clear();
    observers_.emplace_back(refreshOtherWindowMenuNotification, nullptr, [this](const Notification&) { refreshMenu(); });
    observers_.emplace_back(enablePrinterMenuNotification, nullptr, [this](const Notification&) { enableMenu(); });
    observers_.emplace_back(disablePrinterMenuNotification, nullptr, [this](const Notification&) { disableMenu(); });
    popupButton_ = popupButton;
    // The button must have its menu by now. Without one the button can still be enabled and
    // disabled, but build() has nothing to fill.
    menu_ = popupButton ? popupButton->menu() : nullptr;
    if (!menu_) return;
    connect(menu_, &QMenu::aboutToShow, this, &SearchPrinterMenu::menuWillOpen, Qt::UniqueConnection);
    // The menu hides before the chosen entry fires; the close runs after it.
    // Until then the entry is the choice to store: a rebuild asked for
    // before the click (a search result) would put the stored printer back.
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        closing_ = true;
        onGUIThread(this, [this] { menuDidClose(); });
    });
    // Only notes the choice and shows it on the button. Storing waits for menuDidClose(), which
    // the hide has already queued.
    connect(menu_, &QMenu::triggered, this, [this](QAction* action) { select(action); });
    menu_->installEventFilter(this);
    isFirstLoad_ = true;
    initializePrinter();
    post(printerChangedNotification);
}

// Watches the events without consuming them: the result is the base class's in every case.
bool SearchPrinterMenu::eventFilter(QObject* watched, QEvent* event) {
    // A menu being taken down is no longer a menu: it is asked what it is
    // before it is compared with ours.
    if (QMenu* menu = qobject_cast<QMenu*>(watched); menu && menu == menu_) {
        // An open pop-up also receives presses made outside it, hence the test against its
        // rectangle. A hide ends the press too, since the release may then never arrive.
        if (event->type() == QEvent::MouseButtonPress)
            pressedInList_ = menu_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Hide)
            pressedInList_ = false;
    }
    return QObject::eventFilter(watched, event);
}

// The old entries go at once, while the new ones come with the queued rebuild. The button starts
// out disabled while a print sheet or panel is up.
void SearchPrinterMenu::initializePrinter() {
    if (!popupButton_) return;
    if (menu_) menu_->clear();
    popupButton_->setEnabled(!AirPrintService::isPrintSettingsSheetShown() && !AirPrintService::isShowingPrintPanel());
    refreshMenu();
}

// Queued rather than called, so the entries are not deleted in the middle of the handler that
// asked. The guarded pointer covers a menu object destroyed before its turn.
void SearchPrinterMenu::refreshMenu() {
    QPointer<SearchPrinterMenu> self(this);
    onGUIThread(this, [self] {
        if (self) self->build();
    });
}

void SearchPrinterMenu::enableMenu() {
    if (popupButton_) popupButton_->setEnabled(true);
}

void SearchPrinterMenu::disableMenu() {
    if (popupButton_) popupButton_->setEnabled(false);
}

QAction* SearchPrinterMenu::createMenuItem(const QString& title, bool isEnable, void (SearchPrinterMenu::*action)()) {
    // The menu is the parent, so its clear() deletes the entry; a pointer kept across a rebuild
    // must be a QPointer or be set anew.
    auto* item = new QAction(title, menu_);
    item->setEnabled(isEnable);
    // The tag of an entry that is no SDK printer, until the caller sets another.
    item->setData(-1);
    if (action) connect(item, &QAction::triggered, this, action);
    return item;
}

void SearchPrinterMenu::select(QAction* action) {
    selected_ = action;
    if (popupButton_) popupButton_->setText(action ? action->text() : QString());
}

// Without a matching entry the present selection stays.
void SearchPrinterMenu::setTitle(const QString& title) {
    if (!menu_) return;
    for (QAction* action : menu_->actions())
        if (!action->isSeparator() && action->text() == title) return select(action);
}

void SearchPrinterMenu::build() {
    if (!popupButton_ || !menu_) return;
    // The close rebuilds every menu once the choice is stored.
    if (closing_) return;
    // Between the press on an entry and its release a rebuild would take the
    // pressed entry away, and the release would close the list with nothing
    // chosen: a search result met then waits for the release.
    if (pressedInList_ && menu_->isVisible()) {
        // One timer serves all the requests made during a press. It enters build() again from the
        // top, so a button still held after 50 ms puts the rebuild off once more.
        if (!rebuildWaiting_) {
            rebuildWaiting_ = true;
            QTimer::singleShot(kPressedRebuildDelay, this, [this] {
                rebuildWaiting_ = false;
                build();
            });
        }
        return;
    }
    const auto& sdkPrinters = sdkPrintPrinters();
    const int sdkCount = int(sdkPrinters.size());
    const std::optional<QString> displayName = AppPreferences::Printer::DisplayName();
    const std::optional<QString> driverName = AppPreferences::Printer::DriverName();

    menu_->clear();
    selected_ = nullptr;
    // Copied in the same pass that hands out the tags, so tag i keeps meaning listedPrinters_[i]
    // for as long as these entries stand.
    listedPrinters_ = sdkPrinters;
    menu_->addAction(createMenuItem(unselectedPrinterStr_, true));
    menu_->addAction(createMenuItem(searchingStr_, false));
    airPrintSeparator_->setData(-1);
    menu_->addAction(airPrintSeparator_);
    for (const QString& name : airPrintPrinters()) menu_->addAction(createMenuItem(name, true));
    sdkPrintSeparator_->setData(-1);
    sdkPrintSeparator_->setVisible(false);
    menu_->addAction(sdkPrintSeparator_);
    for (int i = 0; i < sdkCount; ++i) {
        QAction* item = createMenuItem(sdkPrinters[size_t(i)]->connectionName(), true);
        item->setData(sdkPrinterTag(sdkPrinters[size_t(i)]->identifyName()));
        menu_->addAction(item);
    }
    // The other printers connected by their address: no search finds them,
    // and choosing another printer must not lose them.
    int kept = 0;
    for (const AppPreferences::Printer::ManualPrinter& manual : AppPreferences::Printer::manuallyConnectedPrinters()) {
        // Left out are the stored printer, which gets its own entry below, and those the search
        // has found. With nothing stored the first two comparisons cannot match, as an empty
        // optional equals no string.
        const bool listed = manual.driverName == driverName || manual.displayName == displayName ||
                            sdkPrinterTag(manual.driverName) >= 0;
        if (listed) continue;
        QAction* item = createMenuItem(manual.displayName, true);
        // With 3 found printers the first kept one gets 5 and the next 6; 4 stays free for the
        // stored printer. The tag only has to lie past the found ones, as the property set next
        // identifies the printer.
        item->setData(sdkCount + 2 + kept++);
        item->setProperty(kManualDriverName, manual.driverName);
        menu_->addAction(item);
    }
    if (isPrinterManuallyConnected() && displayName) {
        QAction* item = createMenuItem(*displayName, true);
        // Past the end of listedPrinters_ and without the manual property, so choosing this entry
        // again leaves the preferences as they are.
        item->setData(sdkCount + 1);
        menu_->addAction(item);
        setTitle(*displayName);
    }
    const bool detected = isDetectLastSelectedPrinter();
    // Only the first build after setMenu() adds this entry, so that the last choice shows before
    // any search has run. menuWillOpen() hides it, and later builds leave it out.
    if (!detected && isFirstLoad_ && displayName) {
        QAction* item = createMenuItem(*displayName, true);
        menu_->addAction(item);
        setTitle(*displayName);
        lastSelectedMenuItem_ = item;
    }
    // Hidden only when there is no found printer, no queue and no stored name.
    airPrintSeparator_->setVisible(!(sdkPrinters.empty() && airPrintPrinters().isEmpty() && !displayName));
    ipAddressSeparator_->setData(-1);
    menu_->addAction(ipAddressSeparator_);
    menu_->addAction(createMenuItem(ipAddressStr_, true, &SearchPrinterMenu::openConnectManuallyToPrinter));
    addPrinterSeparator_->setData(-1);
    menu_->addAction(addPrinterSeparator_);
    menu_->addAction(createMenuItem(addPrinterStr_, true, &SearchPrinterMenu::openPrintAndScan));
    // Comes after all entries are added, because the selection is looked up among the menu's
    // actions.
    if (detected && driverName) selectPrinter(*driverName);
    for (QAction* action : menu_->actions())
        if (action->text() == unselectedPrinterStr_) {
            action->setVisible(!isMenuOpening());
            break;
        }
    if (driverName) {
        auto mark = [](QAction* action) {
            action->setCheckable(true);
            action->setChecked(true);
        };
        int sameTitle = 0;
        // -1 when the stored printer is not a found SDK printer. The test for tag >= 0 below
        // matters: without it the -1 would match the queues and the commands and check them all.
        const int tag = sdkPrinterTag(*driverName);
        for (QAction* action : menu_->actions()) {
            if (action->isSeparator()) continue;
            if (action->text() == *driverName && ++sameTitle == 2) mark(action);
            if (tag >= 0 && tagOf(action) == tag) mark(action);
            if (tagOf(action) == sdkCount + 1) mark(action);
        }
    }
    // Reached when nothing above made a selection. With the menus closed, the first visible entry
    // is "Select Printer".
    if (!selected_) {
        // Nothing chosen: the pop-up shows its first visible entry.
        for (QAction* action : menu_->actions())
            if (action->isVisible() && !action->isSeparator()) {
                select(action);
                break;
            }
    }
    isFirstLoad_ = false;
}

// The stored driver name is the queue's name for a system queue and the identity string for an SDK
// printer, so both lists are searched, each by its own kind of name.
bool SearchPrinterMenu::isDetectLastSelectedPrinter() const {
    const std::optional<QString> driverName = AppPreferences::Printer::DriverName();
    if (!driverName) return false;
    if (airPrintPrinters().contains(*driverName)) return true;
    for (const auto& printer : sdkPrintPrinters())
        if (printer->identifyName() == *driverName) return true;
    return false;
}

// Judged by absence from both lists, not by how the printer was connected. Since opening a menu
// empties the SDK list, a stored SDK printer also counts here until the search finds it again.
bool SearchPrinterMenu::isPrinterManuallyConnected() const {
    return AppPreferences::Printer::DriverName() && !isDetectLastSelectedPrinter();
}

void SearchPrinterMenu::menuWillOpen() {
    isMenuOpening() = true;
    if (menu_) {
        const auto actions = menu_->actions();
        for (QAction* action : actions)
            if (action->text() == unselectedPrinterStr_ && actions.size() > 1) {
                // Hidden while the list is open, as it is no printer to choose; it stays if it is
                // the only entry, so the list is not left empty.
                action->setVisible(false);
                break;
            }
    }
    if (lastSelectedMenuItem_) lastSelectedMenuItem_->setVisible(false);
    // Reaches this menu's own observer too, so the buttons of all the observing menus stay
    // disabled until menuDidClose() posts the counterpart.
    post(disablePrinterMenuNotification);
    post(kDisableCheckMedia);
    // Emptied so that printers no longer present drop out. The queue list is left alone until a
    // new one replaces it whole.
    sdkPrintPrinters().clear();
    searchPrinter();
}

void SearchPrinterMenu::menuDidClose() {
    isMenuOpening() = false;
    // Must fall before the rebuild asked for at the end has its turn, as build() returns at once
    // while it is set.
    closing_ = false;
    if (popupButton_ && selected_) {
        const QString title = selected_->text();
        if (title == unselectedPrinterStr_) {
            // Its queued selection runs ahead of the rebuild posted at the end, which then finds
            // no stored printer.
            unselectedMenu(menu_);
            AppPreferences::Printer::setDisplayName(std::nullopt);
            AppPreferences::Printer::setDriverName(std::nullopt);
            AppPreferences::Printer::setPrinter(std::nullopt);
            post(printerChangedNotification);
        } else if (title != ipAddressStr_ && title != addPrinterStr_) {
            bool stored = false;
            // The result is the model now in force, also when the entry changed nothing, so the
            // notification can go out for an unchanged printer.
            if (updateAppPreferences(selected_, &stored)) post(printerChangedNotification);
        }
    }
    stopSearchPrinter();
    post(enablePrinterMenuNotification);
    post(kEnableCheckMedia);
    // Posted after the choice is stored, since the rebuilds read it from the preferences.
    post(refreshOtherWindowMenuNotification);
}

void SearchPrinterMenu::searchPrinter() {
    QPointer<SearchPrinterMenu> self(this);
    // Results are posted to the application object and not to this menu, so the shared lists are
    // filled even if the menu is destroyed during the search. self is only looked at on the GUI
    // thread.
    QObject* gui = QCoreApplication::instance();
    CrossThread::start(*QThreadPool::globalInstance(), [self, gui] {
        AirPrintService::searchAirPrintPrinter([self, gui](const QStringList& names) {
            // The model codes are asked of the print system here, off the GUI thread.
            std::vector<std::optional<QString>> codes;
            // Adds one code per name, empty or not, so that codes[i] belongs to names[i].
            for (const QString& name : names) codes.push_back(AirPrintService::modelCode(name));
            onGUIThread(gui, [self, names, codes] {
                // The engine learns the queues of the first list found since none was.
                if (airPrintPrinters().isEmpty())
                    for (qsizetype i = 0; i < names.size(); ++i)
                        if (codes[size_t(i)])
                            if (auto model = NCWPrinter::init(codes[size_t(i)]->toStdString()))
                                NCWNgx::addManualPrinter(names[i].toStdString(), *model, NCWPortType::LAN);
                // Replaced only after the loop, whose condition asks whether the old list was
                // empty.
                airPrintPrinters() = names;
                if (self) self->refreshMenu();
            });
        });
        SDKFacade::searchPrinter([self, gui](std::shared_ptr<Printer> printer) {
            // Handed over in order, so a result is listed before the build it asks for.
            onGUIThread(gui, [self, printer] { addFoundPrinter(printer, self); });
        });
    });
}

void SearchPrinterMenu::addFoundPrinter(const std::shared_ptr<Printer>& printer, SearchPrinterMenu* searching) {
    if (!printer) return;
    auto& printers = sdkPrintPrinters();
    for (const auto& p : printers)
        if (p->identifyName() == printer->identifyName()) return;
    // Appended at the end, so the indexes of the printers already listed, which serve as their
    // tags, do not shift.
    printers.push_back(printer);
    if (searching) searching->refreshMenu();
}

void SearchPrinterMenu::stopSearchPrinter() {
    // Run on the pool, so that closing the menu does not wait for the search to stop.
    CrossThread::start(*QThreadPool::globalInstance(), [] { SDKFacade::stopSearchPrinter(); });
}

std::optional<NCWPrinter> SearchPrinterMenu::updateAppPreferences(QAction* selectedMenuItem, bool* stored) {
    const int tag = tagOf(selectedMenuItem);
    // The tag counts in the list the entries were built from. The shared list was emptied on
    // opening and may since have filled in another order, so tag 1 could mean a different printer
    // there.
    const auto& printers = listedPrinters_;
    std::optional<NCWPrinter> model;
    std::optional<QString> driverName;
    const QString manualDriverName = selectedMenuItem->property(kManualDriverName).toString();
    std::optional<AppPreferences::Printer::ManualPrinter> manual;
    if (!manualDriverName.isEmpty())
        for (const auto& p : AppPreferences::Printer::manuallyConnectedPrinters())
            if (p.driverName == manualDriverName) manual = p;
    // The property is looked at before the tag: a kept printer's tag lies past the found ones and
    // would otherwise end in the last branch.
    if (manual) {
        driverName = manual->driverName;
        model = NCWPrinter::init(manual->modelName.toStdString());
    } else if (!manualDriverName.isEmpty()) {
        // The kept printer has left the preferences since the menu was built, so the stored choice
        // stays.
        return AppPreferences::Printer::printer();
    } else if (tag < 0) {
        // The name is set first because modelCode() is called without one. If it yields no code,
        // driver name and model stay empty and are stored so beside the display name.
        AirPrintService::setSelectedPrinterName(selectedMenuItem->text());
        if (auto code = AirPrintService::modelCode()) {
            driverName = selectedMenuItem->text();
            model = NCWPrinter::init(code->toStdString());
        }
    } else if (tag < int(printers.size())) {
        const auto& printer = printers[size_t(tag)];
        driverName = printer->identifyName();
        model = NCWPrinter::init(printer->modelName().toStdString());
    } else {
        // The tag of the stored printer's own entry: its values are in the preferences already,
        // and *stored is not set.
        return AppPreferences::Printer::printer();
    }
    AppPreferences::Printer::setPrinter(model);
    AppPreferences::Printer::setDriverName(driverName);
    AppPreferences::Printer::setDisplayName(selectedMenuItem->text());
    AppPreferences::Printer::setDoneFirstConnect(true);
    if (stored) *stored = true;
    // Comes last, as it reads the driver name just stored to know which printer to ask.
    rememberLoadedMedia();
    return model;
}

void SearchPrinterMenu::rememberLoadedMedia(std::function<void()> done) {
    QObject* gui = QCoreApplication::instance();
    const std::optional<QString> name = AppPreferences::Printer::DriverName();
    if (!name || !SDKFacade::isSDKPrinterName(*name)) {
        // Posted even on this short way out, so done does not run inside the call and runs on the
        // GUI thread whatever thread asked.
        if (done) CrossThread::post(gui, done);
        return;
    }
    // The name travels with the request, so the answer can be matched against the printer stored
    // when it arrives.
    const QString asked = *name;
    CrossThread::start(*QThreadPool::globalInstance(), [gui, asked, done] {
        SDKFacade::checkMedia(asked, [gui, asked, done](PrinterManagerError error, std::optional<PrinterStatus> status,
                                                        std::optional<PrinterCapability>) {
            std::optional<NCWMedia> media;
            if (error == PrinterManagerError::success() && status) media = status->media;
            CrossThread::post(gui, [asked, media, done] {
                // Another printer chosen meanwhile has a medium of its own.
                const std::optional<NCWPrinter> printer = AppPreferences::Printer::printer();
                // Stored only if an answer came and the printer asked is still the chosen one; the
                // check below also demands that its model offers the medium.
                if (media && printer && AppPreferences::Printer::DriverName() == asked) {
                    const std::vector<NCWMedia> offered = printer->mediaList();
                    if (std::find(offered.begin(), offered.end(), *media) != offered.end())
                        AppPreferences::Label::setMedia(*media);
                }
                // Outside the test, so a failed or outdated answer still lets the caller go on.
                if (done) done();
            });
        });
    });
}

void SearchPrinterMenu::selectPrinter(const QString& driverName) {
    if (!popupButton_ || !menu_) return;
    if (!driverName.isEmpty() && SDKFacade::isSDKPrinterName(driverName)) {
        const int tag = sdkPrinterTag(driverName);
        // A stored SDK printer that is not in the shared list falls back to "Select Printer".
        if (tag < 0) return unselectedMenu(menu_);
        // Two printers of one model on one transport share their title: the
        // stored one's own entry is chosen, or a menu closed without a choice
        // would store the other.
        const QString title = sdkPrintPrinters()[size_t(tag)]->connectionName();
        for (QAction* action : menu_->actions())
            if (!action->isSeparator() && action->data().toInt() == tag && action->text() == title)
                return select(action);
        // No entry bears both the tag and the title, so the first one with the title has to do.
        return setTitle(title);
    }
    // A system queue's entry has the driver name itself as its title.
    for (QAction* action : menu_->actions())
        if (!action->isSeparator() && action->text() == driverName) return setTitle(driverName);
    unselectedMenu(menu_);
}

// Callers must test for -1 before using the result as an index.
int SearchPrinterMenu::sdkPrinterTag(const QString& sdkDriverName) {
    const auto& printers = sdkPrintPrinters();
    for (size_t i = 0; i < printers.size(); ++i)
        if (printers[i]->identifyName() == sdkDriverName) return int(i);
    return -1;
}

void SearchPrinterMenu::unselectedMenu(QMenu* menu) {
    if (!popupButton_ || !menu) return;
    QPointer<QMenu> guarded(menu);
    QPointer<SearchPrinterMenu> self(this);
    // Queued, so it acts after the running build() and overrides the entry chosen there. Menu and
    // object may be gone by then, hence both guards.
    onGUIThread(this, [self, guarded] {
        if (!self || !guarded) return;
        for (QAction* action : guarded->actions())
            if (action->text() == self->unselectedPrinterStr_) {
                // build() and menuWillOpen() may have hidden the entry, and it is now the one the
                // button shows.
                action->setVisible(true);
                self->select(action);
                return;
            }
    });
}

void SearchPrinterMenu::openConnectManuallyToPrinter() {
    // A bare pointer that this object does not own: the delegate must outlive the menu or be reset
    // through setDelegate().
    if (delegate_) delegate_->searchPrinterMenuDidSelectIpAddressMenu(this);
}

SearchPrinterMenu::AlertPresenter SearchPrinterMenu::alertPresenter = [](QWidget* parent, const QString& message) {
    // "OK" as the print alerts have it, not the platform's own button.
    QMessageBox box(QMessageBox::Warning, alertTitle(parent), message, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    WindowPlacement::fitTitle(box);
    box.exec();
};

void SearchPrinterMenu::openPrintAndScan() {
    // The desktop's printer settings when installed, else the print system's own page.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("system-config-printer"));
    // Started detached, so the settings tool stays open when this program ends. If it cannot be
    // started, the web page is tried.
    if (!tool.isEmpty() && QProcess::startDetached(tool, {})) return;
    // xdg-open starts whatever the desktop opens pages with, and fails
    // with a status of its own where nothing does: run here rather than
    // left to itself, its failure is known and told.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl(kCupsAdminPage))) sayHowToAddPrinter();
        return;
    }
    auto* open = new QProcess(this);
    open->setProgram(opener);
    open->setArguments({kCupsAdminPage});
    // A browser that xdg-open keeps running in the foreground outlives it.
    open->setStandardOutputFile(QProcess::nullDevice());
    connect(open, &QProcess::finished, this, [this, open](int code, QProcess::ExitStatus status) {
        open->deleteLater();
        if (status != QProcess::NormalExit || code != 0) sayHowToAddPrinter();
    });
    // A process that failed to start does not emit finished(), so that case is handled here. A
    // crash emits both signals and is left to the handler above, which keeps the alert to one.
    connect(open, &QProcess::errorOccurred, this, [this, open](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        open->deleteLater();
        sayHowToAddPrinter();
    });
    open->start();
}

void SearchPrinterMenu::sayHowToAddPrinter() {
    if (!alertPresenter) return;
    const QString message = localized("No printer settings or web browser could be opened.") + QLatin1Char('\n') +
                            localized("To add a printer, open the system's printer settings, or the page %1 in a "
                                      "web browser.")
                                .arg(kCupsAdminPage);
    // The button may have been destroyed while the opener ran; the alert then has no parent
    // window.
    alertPresenter(popupButton_ ? popupButton_->window() : nullptr, message);
}
