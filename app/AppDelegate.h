#pragma once
// The application shell: the launch sequence, one document window per label,
// the menus every window's menu bar shows (built in code, retitled in the
// user's language), the label view's context menu, the database sort
// submenus and the commands that reach the application rather than a window.
#include "Document/EngineLock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSVDatabase;
class MainWindowController;
class NGXDocument;
class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

class AppDelegate {
public:
    // The application's reverse-domain identifier, taken once: built from the
    // organisation domain and application name when both are set, otherwise a
    // fixed one.
    static QString appID();

    // The application's delegate; none until one is made. One at a time.
    static AppDelegate* shared();
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // ---- launch
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Opens what a start without documents opens; true when handled.
    bool applicationOpenUntitledFile();
    // Runs the launch and opens the files given (or the untitled start);
    // `beforeWindows` runs once the engine and the settings are up, before
    // any window (the licence agreement's too) is made.
    void launch(const QStringList& files, const std::function<void()>& beforeWindows = {});
    // The engine's language identifier for the user's locale (LC_ALL,
    // LC_MESSAGES, then LANG); English without one.
    static int64_t engineLanguage();
    // Set while a unit-test host runs the application: the NUVEX_TEST_HOST
    // variable is there, whatever its value (also empty).
    static bool isXCTesting();

    // ---- documents and windows
    // Documents come from DocumentController; each shows in one window, and
    // opening a file already open brings its window to the front.
    MainWindowController* newDocument();
    MainWindowController* openDocument(const QString& path);
    MainWindowController* showDocument(NGXDocument* document);
    MainWindowController* windowFor(const NGXDocument* document) const;
    const std::vector<MainWindowController*>& windows() const { return windows_; }
    MainWindowController* activeController() const;
    void newDocumentAsWindow();

    // ---- menus
    // The localised text of a key, the key itself without a translation.
    static QString L(const char* key);
    static QString L(const QString& key);
    // The localised title of a barcode insert item, from its design title.
    static QString barcodeItemText(const char* design);
    void setLanguage();
    // Alt+letter keys for the bar's menus and every item in them, once
    // their titles are in the user's language.
    void assignAccessKeys();
    // The menus of a window's bar, in bar order.
    void installMenus(QMenuBar* bar) const;
    QMenu* contextMenu();
    const std::vector<QStringList>& contextMenuString() const { return contextMenuString_; }
    bool validateMenuItem(QAction* item) const;
    void menuWillOpen(QMenu* menu);
    void reloadDataBaseSortMenuItem(const CSVDatabase* database);
    void updateDataBaseSortItemState(const QString& field, bool ascending);
    void windowDidBecomeMain(QWidget* window);
    // Every action with its command ("saveDocument:" and the like).
    QList<QAction*> allActions() const;
    QAction* actionFor(const QString& selector) const;
    // Runs a command: on the active window's controller when it has it,
    // else here. Shortcut and click alike end here.
    void perform(QAction* sender);
    // Whether a command name reaches code: a document window's slot or one
    // of the delegate's own commands.
    static bool hasCommand(const QString& selector);
    // Whether the command is one the application runs itself, window or not.
    static bool isOwnCommand(const QString& selector);
    // Tests follow the commands that ran.
    std::function<void(const QString& selector)> performObserver;
    // What ends the program once Quit has closed every window; tests put
    // their own in.
    std::function<void()> quitApplication;

    // Copies for the context menu: same title, command and tag, no shortcut;
    // a submenu is copied whole.
    static QAction* duplicate(QAction* item, QMenu* into);
    static QMenu* duplicate(QMenu* menu);

    QString sortAscendingTitle, sortDescendingTitle;

    // The 30 menus; the delegate owns them, every window's bar shows them.
    QMenu *nuvexEditorMenu = nullptr, *fileMenu = nullptr, *editMenu = nullptr, *viewMenu = nullptr,
          *zoomMenu = nullptr, *insertMenu = nullptr, *frameMenu = nullptr, *symbolMenu = nullptr,
          *clipArtMenu = nullptr, *formatMenu = nullptr, *fontMenu = nullptr, *kernMenu = nullptr,
          *textMenu = nullptr, *layoutMenu = nullptr, *databaseMenu = nullptr, *alignMenu = nullptr,
          *changeSizeMenu = nullptr, *windowMenu = nullptr, *helpMenu = nullptr, *addressBookMenu = nullptr,
          *barcodeMenu = nullptr, *arrangeTextMenu = nullptr, *shapeMenu = nullptr, *calendarMenu = nullptr,
          *sortAscendingMenu = nullptr, *sortDescendingMenu = nullptr, *tableCellClipArtMenu = nullptr,
          *tableFormatMenu = nullptr, *tableManualMenu = nullptr, *revertToMenu = nullptr;

private:
    void buildMenus();
    // Fills the Window menu's list of label windows as it opens.
    void listWindows();
    QAction* item(QMenu* menu, const QString& title, const char* selector);
    // False when the command is not one of the delegate's own.
    bool performOwn(const QString& selector, QAction* sender);
    void retitle(QMenu* menu, const QString& lookup, const QString& title);
    void localizeMenuItem(QMenu* menu);
    void refillClipArt();
    // The clip-art categories come from an engine document of their own,
    // made when a menu that holds them is first opened rather than at launch.
    bool clipArtMenusStale_ = true;
    void forget(MainWindowController* controller);
    // Quit: every document window answers its close question in turn.
    void terminate();
    void reviewWindowsForQuit();
    bool quitting_ = false;
    // The licence agreement window of the launch, and what accepting it opens.
    void showEULA();

    std::vector<std::unique_ptr<QMenu>> owned_;
    std::vector<QMenu*> barMenus_;
    std::vector<QStringList> contextMenuString_;
    std::unique_ptr<QMenu> contextMenu_;
    std::vector<MainWindowController*> windows_;
    // Receives the menus' signals on the delegate's behalf.
    std::unique_ptr<QObject> context_;
    // The GUI thread's hold on the engine lock while it runs.
    std::unique_ptr<EngineLock::WhileAwake> engineHold_;
};
