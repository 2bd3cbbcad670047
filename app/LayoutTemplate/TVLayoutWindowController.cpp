/*
 * Shows the window in which a layout is chosen and keeps the printer pop-up, the information pane
 * and the gallery in step. The gallery holds the filter state; the pane and the printer menu
 * report changes through delegate calls or a notification, and the handlers here write them to the
 * gallery and reload it where needed. The constructor builds the widgets and ends in
 * windowDidLoad(), showWindow() then starts listening for printer changes, and closeEvent() takes
 * these connections down before the window deletes itself. isLoaded_ marks the span in which
 * printer changes are acted on.
 */
#include "LayoutTemplate/TVLayoutWindowController.h"

#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LayoutTemplate/CommonLayoutWrapper.h"
#include "Printer/ConnectManuallyViewController.h"
#include "Resources/NuvexResources.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

// The QPointer turns null when the window is destroyed, so callers must test it. A later launch
// window takes the place of an earlier one without closing it.
QPointer<TVLayoutWindowController>& TVLayoutWindowController::launchWindowController() {
    static QPointer<TVLayoutWindowController> controller;
    return controller;
}

// The window deletes itself on closing, so the returned pointer is borrowed and must not be kept
// past that.
TVLayoutWindowController* TVLayoutWindowController::showChoseLayoutWindow() {
    auto* chooser = new TVLayoutWindowController;
    chooser->showWindow();
    return chooser;
}

TVLayoutWindowController* TVLayoutWindowController::showLaunchWindow() {
    auto* chooser = new TVLayoutWindowController;
    launchWindowController() = chooser;
    chooser->showWindow();
    return chooser;
}

// The visibility test leaves out windows already closed: their deletion is deferred to the event
// loop, so they can still be among the top-level widgets.
std::vector<TVLayoutWindowController*> TVLayoutWindowController::openWindows() {
    std::vector<TVLayoutWindowController*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* chooser = qobject_cast<TVLayoutWindowController*>(w); chooser && chooser->isVisible())
            open.push_back(chooser);
    return open;
}

// Returns false when no chooser is open, so that the caller can make one. With several open,
// whichever Qt lists first is raised.
bool TVLayoutWindowController::raiseOpenWindow() {
    const std::vector<TVLayoutWindowController*> open = openWindows();
    if (open.empty()) return false;
    open.front()->raise();
    open.front()->activateWindow();
    return true;
}

void TVLayoutWindowController::closeAll() {
    // Walks a copy of the list. close() hides a window and defers its deletion, so the remaining
    // pointers hold during the loop.
    for (TVLayoutWindowController* chooser : openWindows()) chooser->close();
}

// Read once, in the constructor: an installer set later reaches only windows made afterwards.
std::function<void(QMenuBar*)>& TVLayoutWindowController::menuInstaller() {
    static std::function<void(QMenuBar*)> installer;
    return installer;
}

TVLayoutWindowController::TVLayoutWindowController(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 560);
    chooseLayoutField_ = new QLabel(this);
    QFont heading = chooseLayoutField_->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    heading.setBold(true);
    chooseLayoutField_->setFont(heading);
    printerField_ = new QLabel(this);
    cmbPrinter_ = new QPushButton(this);
    cmbPrinter_->setMinimumWidth(200);
    // The pop-up button goes grey while its menu searches; the menu belongs
    // to the window, so its entries stay choosable meanwhile.
    cmbPrinter_->setMenu(new QMenu(this));
    progressIndicator_ = new QProgressBar(this);
    // An equal minimum and maximum of 0 turn the bar into a busy indicator without a percentage.
    progressIndicator_->setRange(0, 0);
    progressIndicator_->setFixedWidth(80);
    progressIndicator_->setTextVisible(false);
    // A picture of a gear rather than the character: the interface's font has
    // no gear, and finding one among the system's fonts costs the first
    // window a search of them all.
    initLayoutTemplateResources();
    settingsButton_ = new QPushButton(drawnSvgIcon(QStringLiteral(":/LayoutTemplate/TVSettingsIcon.svg")), QString(), this);
    settingsButton_->setIconSize(QSize(14, 14));
    settingsButton_->setFixedWidth(40);
    gallery_ = new LayoutViewController(this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(16, 12, 16, 8);
    top->addWidget(chooseLayoutField_);
    top->addStretch(1);
    top->addWidget(progressIndicator_);
    top->addWidget(printerField_);
    top->addWidget(cmbPrinter_);
    top->addWidget(settingsButton_);
    // The information pane opens between the heading and the gallery, under
    // the gear button, and moves the gallery down rather than lie over its
    // tiles.
    paneRow_ = new QHBoxLayout;
    paneRow_->setContentsMargins(16, 0, 16, 8);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addLayout(paneRow_);
    // The only row that stretches, so it takes the spare height and gives some up when the pane
    // opens.
    column->addWidget(gallery_, 1);
    // Calling an empty std::function would throw, so without an installer the window simply has no
    // menu bar.
    if (menuInstaller()) {
        auto* bar = new QMenuBar(this);
        menuInstaller()(bar);
        column->setMenuBar(bar);
    }

    connect(settingsButton_, &QPushButton::clicked, this, [this] {
        // The pointer alone is not enough: a closed pane is deleted only later, so pane_ may still
        // be set while nothing is on screen. A click then opens a new pane.
        if (pane_ && pane_->isVisible())
            pane_->close();
        else
            showInformationPane();
    });
    // Escape closes just the pane; with none open it does nothing, and the window stays.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (pane_) pane_->close();
    });
    // Comes last because it uses the labels, the progress bar, the gallery and the printer button
    // made above.
    windowDidLoad();
}

TVLayoutWindowController::~TVLayoutWindowController() = default;

// Gives the gallery its printer and an unfiltered start, then attaches the printer menu. A second
// call while loaded does nothing.
void TVLayoutWindowController::windowDidLoad() {
    if (isLoaded_) return;
    setProgress(false);
    setLanguage();

    NGXDocument* document = DocumentController::shared().currentDocument();
    // The current document's printer wins over the stored preference. The value is absent only
    // when there is no document and no stored printer.
    std::optional<NCWPrinter> printer =
        document ? std::optional<NCWPrinter>(document->ngx().currentPrinter()) : AppPreferences::Printer::printer();
    gallery_->currentDocument = document;
    // Set before the reload below, so that whatever the gallery reports during it can already
    // reach this window.
    gallery_->delegate = this;
    gallery_->setPrinter(printer);
    gallery_->isMediaAll = true;
    gallery_->media.reset();

    searchPrinterMenu_ = std::make_shared<SearchPrinterMenu>();
    searchPrinterMenu_->setDelegate(this);
    searchPrinterMenu_->setMenu(cmbPrinter_);
    gallery_->reloadCollectionItems();
    // Set at the end: until then printerChanged() returns at once and cannot reload a
    // half-prepared gallery.
    isLoaded_ = true;
}

void TVLayoutWindowController::showWindow() {
    // Over the label window New was chosen in, or in the screen's middle.
    QWidget* over = QApplication::activeWindow();
    // The active window is looked up before show(), since afterwards this window may be the active
    // one itself. The test against `this` covers a repeated call on an open chooser.
    WindowPlacement::centreOver(*this, over && over != this ? over : nullptr);
    show();
    raise();
    activateWindow();
    gallery_->setFocus();
    // Opened by the keys (Ctrl+N), the chooser is answered by the keys:
    // Return takes the first tile.
    gallery_->frameFirstTile();
    // Cleared first so that showing the window again does not leave two observers and handle each
    // change twice. The callback captures `this`, so closeEvent() must drop it before the window
    // is deleted.
    observers_.clear();
    observers_.emplace_back(SearchPrinterMenu::printerChangedNotification, nullptr,
                            [this](const Notification&) { printerChanged(); });
}

// The observers go first, so no printer change arrives while the rest is taken down. The window
// object outlives this call, as its deletion is deferred.
void TVLayoutWindowController::closeEvent(QCloseEvent* event) {
    observers_.clear();
    searchPrinterMenu_.reset();
    isLoaded_ = false;
    if (pane_) pane_->close();
    QWidget::closeEvent(event);
}

void TVLayoutWindowController::setLanguage() {
    setWindowTitle(CommonLayoutWrapper::layoutString(QStringLiteral("Choose a Layout")));
    chooseLayoutField_->setText(CommonLayoutWrapper::layoutString(QStringLiteral("Choose a Layout")));
    printerField_->setText(CommonLayoutWrapper::layoutString(QStringLiteral("Printer")));
}

void TVLayoutWindowController::setProgress(bool running) {
    // Kept apart from the widget, whose isVisible() is also false whenever the window itself is
    // hidden.
    progressRunning_ = running;
    progressIndicator_->setVisible(running);
}

void TVLayoutWindowController::printerChanged() {
    if (!isLoaded_) return;
    const std::optional<NCWPrinter> stored = AppPreferences::Printer::printer();
    // With no stored printer the gallery keeps the one it has. An unchanged printer returns early
    // too, which preserves the medium picked and spares a reload.
    if (!stored || (gallery_->printer() && *gallery_->printer() == *stored)) return;
    gallery_->setPrinter(stored);
    // The medium picked was the last printer's. With none picked and the
    // filter still on, every template would fail it, under a pane that
    // reads "All".
    gallery_->media.reset();
    gallery_->isMediaAll = true;
    gallery_->reloadCollectionItems();
}

// Builds a new pane each time instead of reusing the old one, so it opens with the gallery's
// present settings. It is filled before it is shown, and deletes itself on closing.
LayoutViewInformationController* TVLayoutWindowController::showInformationPane() {
    if (pane_) pane_->close();
    auto* pane = new LayoutViewInformationController(this);
    pane->setAttribute(Qt::WA_DeleteOnClose);
    prepare(pane);
    pane_ = pane;
    paneRow_->addWidget(pane, 0, Qt::AlignRight);
    pane->show();
    return pane;
}

void TVLayoutWindowController::prepare(LayoutViewInformationController* pane) {
    pane->delegate = this;
    pane->nowPrinter = AppPreferences::Printer::printer();
    // isMediaAll outranks media: while it is set the pane is given no medium, whatever the gallery
    // still holds.
    pane->nowMedia = gallery_->isMediaAll ? std::nullopt : gallery_->media;
    pane->isUseCurrentMediaSize = gallery_->isUseCurrentMediaSize;
    pane->isDisplayOnlineContents = gallery_->isDisplayOnlineContents();
}

void TVLayoutWindowController::layoutInformationViewController(LayoutViewInformationController*, NCWMedia media) {
    if (gallery_->media && *gallery_->media == media) return;
    gallery_->media = media;
    gallery_->isMediaAll = false;
    gallery_->reloadCollectionItems();
}

void TVLayoutWindowController::layoutInformationViewControllerDidUpdateParameterMediaAll(LayoutViewInformationController*) {
    // Already showing all media, so a reload would change nothing.
    if (gallery_->isMediaAll) return;
    gallery_->isMediaAll = true;
    gallery_->reloadCollectionItems();
}

void TVLayoutWindowController::layoutInformationViewControllerDidUpdateParameterWithIsUseCurrentMediaSize(
    LayoutViewInformationController*, bool on) {
    gallery_->isUseCurrentMediaSize = on;
}

void TVLayoutWindowController::layoutInformationViewControllerDidUpdateParameterWithIsDisplayOnlineContents(
    LayoutViewInformationController*, bool on) {
    gallery_->setDisplayOnlineContents(on);
    // Hides the indicator at once rather than relying on the gallery to report the end of a load
    // that was switched off. Switching on leaves it to the start call.
    if (!on) setProgress(false);
}

// The printer and the settings can be changed only at the first level, LayoutMode::kind; deeper
// levels grey both buttons out.
void TVLayoutWindowController::layoutViewController(LayoutViewController*, LayoutMode mode) {
    const bool firstLevel = mode == LayoutMode::kind;
    cmbPrinter_->setEnabled(firstLevel);
    settingsButton_->setEnabled(firstLevel);
}

// The indicator is a flag, not a count: one end call hides it however many starts came before.
void TVLayoutWindowController::layoutViewControllerDidStartLoadingOnlineContents(LayoutViewController*) {
    setProgress(true);
}

void TVLayoutWindowController::layoutViewControllerDidEndLoadingOnlineContents(LayoutViewController*) {
    setProgress(false);
}

// open() returns at once, so nothing is read back here; a newly stored printer comes in through
// printerChanged(). The sheet blocks only this window and deletes itself on closing.
void TVLayoutWindowController::searchPrinterMenuDidSelectIpAddressMenu(SearchPrinterMenu*) {
    auto* sheet = new ConnectManuallyViewController(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // With the menu the sheet rebuilds the pop-up after a connection, and the
    // gallery follows the printer it stores.
    sheet->searchPrinterMenu = searchPrinterMenu_;
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}
