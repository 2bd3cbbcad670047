// The launch sequence, the documents' windows and the commands that reach
// the application itself.
#include "AppDelegate.h"

#include "AppPreferences.h"
#include "FileDialogFolder.h"
#include "Document/DocumentAlerts.h"
#include "Document/DocumentController.h"
#include "Document/LabelVersions.h"
#include "Document/NGXDocument.h"
#include "MainWindow/LangCode.h"
#include "MainWindow/MainWindowController.h"
#include "TVTestControllerClient.h"
#include "WindowPlacement.h"
#include "NGXView.h"
#include "Preferences/PreferencesTabViewController.h"
#include "About/AboutViewController.h"
#include "About/EULAViewController.h"
#include "LayoutTemplate/TVLayoutWindowController.h"
#include "Log/TVLogController.h"
#include "Printer/AirPrintService.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

namespace {

AppDelegate* sharedDelegate = nullptr;

// Runs a task once, when the event loop next turns after the first window
// of the run was exposed: by then that window has drawn itself.
class AfterFirstExpose : public QObject {
public:
    static void run(std::function<void()> task) { qApp->installEventFilter(new AfterFirstExpose(std::move(task))); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed()) return false;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, qApp, std::move(task_));
        deleteLater();
        return false;
    }

private:
    explicit AfterFirstExpose(std::function<void()> task) : QObject(qApp), task_(std::move(task)) {}
    std::function<void()> task_;
};

// The language of the user's messages, as the C library would pick it.
std::string localeName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty()) return value.toStdString();
    }
    return {};
}

}  // namespace

AppDelegate* AppDelegate::shared() { return sharedDelegate; }

AppDelegate::AppDelegate()
    : context_(std::make_unique<QObject>()), engineHold_(std::make_unique<EngineLock::WhileAwake>()) {
    sharedDelegate = this;
    sortAscendingTitle = L("Sort Ascending");
    sortDescendingTitle = L("Sort Descending");
    contextMenuString_ = {{QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste")},
                          {QStringLiteral("Group"), QStringLiteral("Ungroup")},
                          {QStringLiteral("Bring to Front"), QStringLiteral("Send to Back")},
                          {QStringLiteral("Align")},
                          {QStringLiteral("Table")},
                          {QStringLiteral("Numbering…")}};
    buildMenus();
    NGXView::contextMenuProvider = [this] { return contextMenu(); };
    // A label file dropped on a label opens in a window of its own, unless it is open already.
    NGXView::openLabelFile = [this](const QString& path) {
        const QString file = QFileInfo(path).canonicalFilePath();
        for (NGXDocument* d : DocumentController::shared().documents())
            if (!d->fileURL().isEmpty() && QFileInfo(d->fileURL()).canonicalFilePath() == file) return false;
        openDocument(path);
        return true;
    };
    // What the layout chooser makes or opens shows in a window of its own.
    LayoutViewController::documentActions() = {
        [this] { newDocument(); }, [this](const QString& path) { return openDocument(path) != nullptr; },
        [this](NGXDocument* document) { showDocument(document); }};
    // The chooser has the menu bar too: at the first start it is the only
    // window, and File > Open… must reach a label from there.
    TVLayoutWindowController::menuInstaller() = [this](QMenuBar* bar) { installMenus(bar); };
}

AppDelegate::~AppDelegate() {
    // Windows go before the menus their bars show.
    const std::vector<MainWindowController*> open = windows_;
    for (MainWindowController* w : open) delete w;
    NGXView::contextMenuProvider = {};
    NGXView::openLabelFile = {};
    LayoutViewController::documentActions() = {};
    TVLayoutWindowController::menuInstaller() = {};
    // The agreement's hooks reach this delegate's menus and windows; an
    // agreement shown after it must not call into what is gone.
    EULAViewController::enableMainMenu = {};
    EULAViewController::didAgree = {};
    if (sharedDelegate == this) sharedDelegate = nullptr;
}

bool AppDelegate::isXCTesting() { return qEnvironmentVariableIsSet("NUVEX_TEST_HOST"); }

int64_t AppDelegate::engineLanguage() {
    const std::string name = localeName();
    const std::string_view code = LangCode::languageCode(name);
    return code.empty() ? LangCode(LangCode::ENG).rawValue() : LangCode::fromCode(code).rawValue();
}

void AppDelegate::applicationWillFinishLaunching() {
    NCWNgx::initializeNGX(engineLanguage(), appID().toStdString());
    // An editor that was killed left its folders in the temporary folder,
    // its labels' snapshots and pictures and all; the next start clears them
    // out. A test host shares that folder with other tests and leaves it
    // alone. The first window waits for none of it: reading a temporary
    // folder of some thousand entries took longer than building the window,
    // so a pooled thread sweeps once that window has been drawn. Beside the
    // window, on a machine of two cores, the sweep's reading of the folder
    // in the kernel still held up the window's own opening and mapping of
    // files. The sweep touches only the file system and the table of held
    // folders, which has a lock of its own, so it takes no engine lock:
    // holding that, it waited for the GUI thread's first sleep. Folders this
    // start makes are held, never taken.
    if (!isXCTesting()) {
        const std::string prefix = appID().toStdString() + ".";
        AfterFirstExpose::run(
            [prefix] { QThreadPool::globalInstance()->start([prefix] { NCWNgx::removeAbandonedTemporaryFolders(prefix); }); });
        // Before any label is opened, so that none of the copies it is
        // about to keep is taken.
        LabelVersions::removeForgotten();
    }
    AppPreferences::initializeAtFirstLaunching();
    setLanguage();
    assignAccessKeys();
}

void AppDelegate::applicationDidFinishLaunching() {
    reloadDataBaseSortMenuItem(nullptr);
    if (isXCTesting()) return;
    if (TVTestControllerClient::isTesting())
        nuvexEditorMenu->setTitle(nuvexEditorMenu->title() + QStringLiteral(" [Test Mode]"));
    if (EULAViewController::isNeedShow()) showEULA();
    TVLogManager::setSystemPrinterModelCode(
        [](const std::optional<QString>& name) { return AirPrintService::modelCode(name); });
    TVLogManager::setupOveloLogger();
}

bool AppDelegate::applicationOpenUntitledFile() {
    if (isXCTesting()) return true;
    // Accepting the agreement opens what the start would have opened.
    if (EULAViewController::isNeedShow()) return true;
    if (AppPreferences::General::LaunchWithNGXOpenDialog()) return TVLayoutWindowController::showChoseLayoutWindow() != nullptr;
    newDocument();
    return !windows_.empty();
}

void AppDelegate::launch(const QStringList& files, const std::function<void()>& beforeWindows) {
    applicationWillFinishLaunching();
    // The second half may show the licence agreement.
    if (beforeWindows) beforeWindows();
    applicationDidFinishLaunching();
    for (const QString& f : files) openDocument(f);
    if (windows_.empty()) applicationOpenUntitledFile();
}

MainWindowController* AppDelegate::newDocument() { return showDocument(DocumentController::shared().newDocument()); }

MainWindowController* AppDelegate::openDocument(const QString& path) {
    NGXDocument* document = DocumentController::shared().openDocument(path);
    if (!document) {
        DocumentAlerts::show(activeController(), L("The label could not be opened.") + QStringLiteral("\n") + path);
        return nullptr;
    }
    return showDocument(document);
}

MainWindowController* AppDelegate::showDocument(NGXDocument* document) {
    if (!document) return nullptr;
    // The document waits without a window until the agreement is accepted.
    if (EULAViewController::isNeedShow()) return nullptr;
    // A label with its window ends every layout chooser.
    TVLayoutWindowController::closeAll();
    if (MainWindowController* shown = windowFor(document)) {
        shown->show();
        shown->raise();
        shown->activateWindow();
        return shown;
    }
    auto* controller = new MainWindowController;
    controller->setDocument(document);
    // The first label window opens where the user left one last, before a
    // restart too; the others step down from the last.
    if (!WindowPlacement::keepFrame(*controller, QStringLiteral("DocumentWindow")))
        WindowPlacement::cascadeFrom(*controller, windows_.empty() ? nullptr : windows_.back());
    windows_.push_back(controller);
    QObject::connect(controller, &MainWindowController::closed, context_.get(),
                     [this](MainWindowController* c) { forget(c); });
    QObject::connect(controller, &QObject::destroyed, context_.get(), [this, controller] { forget(controller); });
    controller->show();
    // In front and taking the keys: a label opened from another label's
    // window would otherwise open behind it, and what is typed next would
    // go into the other label.
    controller->raise();
    controller->activateWindow();
    return controller;
}

void AppDelegate::showEULA() {
    if (isXCTesting()) return;
    EULAViewController::enableMainMenu = [this](bool enabled) {
        for (QMenu* m : barMenus_) m->menuAction()->setEnabled(enabled);
    };
    EULAViewController::didAgree = [this] {
        std::vector<NGXDocument*> waiting;
        for (NGXDocument* d : DocumentController::shared().documents())
            if (!windowFor(d)) waiting.push_back(d);
        if (DocumentController::shared().documents().empty()) TVLayoutWindowController::showLaunchWindow();
        for (NGXDocument* d : waiting) showDocument(d);
    };
    if (!EULAViewController::launchWindowController)
        EULAViewController::launchWindowController = new EULAViewController;
    EULAViewController::launchWindowController->show();
}

MainWindowController* AppDelegate::windowFor(const NGXDocument* document) const {
    for (MainWindowController* w : windows_)
        if (w->document() == document) return w;
    return nullptr;
}

void AppDelegate::terminate() {
    if (quitting_) return;
    quitting_ = true;
    reviewWindowsForQuit();
}

// One document window at a time answers its close question (a sheet may
// wait for the user); the next follows once it has closed, and a cancel ends
// the quit with the rest still open.
void AppDelegate::reviewWindowsForQuit() {
    if (!quitting_) return;
    if (windows_.empty()) {
        quitting_ = false;
        QApplication::closeAllWindows();
        if (quitApplication)
            quitApplication();
        else
            QApplication::quit();
        return;
    }
    QPointer<MainWindowController> next(windows_.front());
    next->closeAsking([this, next](bool closed) {
        if (!closed) {
            quitting_ = false;
            return;
        }
        // A window that closed without going away still leaves the list.
        if (next) forget(next.data());
        QTimer::singleShot(0, context_.get(), [this] { reviewWindowsForQuit(); });
    });
}

void AppDelegate::forget(MainWindowController* controller) {
    std::erase(windows_, controller);
}

MainWindowController* AppDelegate::activeController() const {
    if (MainWindowController* c = windowFor(DocumentController::shared().currentDocument()); c && c->document())
        return c;
    if (auto* c = qobject_cast<MainWindowController*>(QApplication::activeWindow())) return c;
    return windows_.empty() ? nullptr : windows_.back();
}

void AppDelegate::newDocumentAsWindow() {
    // A new label always starts in the chooser: an open one comes to the
    // front, even from behind other windows, rather than a second one.
    if (!TVLayoutWindowController::raiseOpenWindow()) TVLayoutWindowController::showChoseLayoutWindow();
}

void AppDelegate::perform(QAction* sender) {
    if (!sender) return;
    const QString selector = sender->property("selector").toString();
    if (performObserver) performObserver(selector);
    if (!validateMenuItem(sender)) return;
    // Close goes to the window in front: the chooser there, not the label
    // window behind it that would take the other commands.
    if (auto* chooser = qobject_cast<TVLayoutWindowController*>(QApplication::activeWindow());
        chooser && selector == QLatin1String("performClose:")) {
        chooser->close();
        return;
    }
    if (MainWindowController* c = activeController(); c && c->perform(selector, sender)) return;
    if (!performOwn(selector, sender))
        qWarning("Nuvex Editor: no command %s for the item \"%s\"", qPrintable(selector), qPrintable(sender->text()));
}

namespace {

// The commands the delegate runs itself, with or without a window.
const QStringList& delegateCommands() {
    static const QStringList commands = {
        QStringLiteral("newDocumentAsWindow:"), QStringLiteral("openDocument:"),
        QStringLiteral("showPreferences:"),     QStringLiteral("terminate:"),
        QStringLiteral("arrangeInFront:"),      QStringLiteral("orderFrontStandardAboutPanel:"),
    };
    return commands;
}

}  // namespace

bool AppDelegate::hasCommand(const QString& selector) {
    return MainWindowController::hasCommand(selector) || isOwnCommand(selector);
}

bool AppDelegate::isOwnCommand(const QString& selector) { return delegateCommands().contains(selector); }

bool AppDelegate::performOwn(const QString& selector, QAction*) {
    if (!delegateCommands().contains(selector)) return false;
    if (selector == QLatin1String("newDocumentAsWindow:")) {
        newDocumentAsWindow();
        return true;
    }
    if (selector == QLatin1String("openDocument:")) {
        // Over the layout chooser when it is in front (at the first start
        // it is the only window).
        QWidget* parent = qobject_cast<TVLayoutWindowController*>(QApplication::activeWindow());
        auto* dialog = new QFileDialog(parent ? parent : activeController(), L("Open"));
        FileDialogFolder::follow(*dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setNameFilter(QStringLiteral("Nuvex labels (*.ngx)"));
        // Opened once the dialog has closed: an alert about a file that is
        // no label, shown while the dialog is still up, is blocked by it and
        // takes no keys.
        QObject::connect(
            dialog, &QFileDialog::filesSelected, context_.get(),
            [this](const QStringList& files) {
                for (const QString& f : files) openDocument(f);
            },
            Qt::QueuedConnection);
        dialog->open();
        return true;
    }
    if (selector == QLatin1String("showPreferences:")) {
        showPreferencesWindow();
        return true;
    }
    if (selector == QLatin1String("terminate:")) {
        terminate();
        return true;
    }
    if (selector == QLatin1String("arrangeInFront:")) {
        for (MainWindowController* w : windows_) w->raise();
        return true;
    }
    if (selector == QLatin1String("orderFrontStandardAboutPanel:")) {
        AboutViewController::orderFront();
        return true;
    }
    return true;
}
