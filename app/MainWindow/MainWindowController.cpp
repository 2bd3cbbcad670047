/*
 * Runs one label window: it builds the toolbar and the panes around the label canvas, binds them
 * to a document, and carries out the window's commands. Menu and toolbar items carry a selector
 * string; triggering one leads to perform(), which turns the string into a method name and invokes
 * it through Qt's meta-object system. setDocument() ends editing and swaps the document, then
 * bindDocument() hands it to the panels and refreshes the title. Closing takes two passes, because
 * the document may answer after a sheet: closeAsking() sets closing_ and closes again. Callbacks
 * that may outlive the window hold it in a QPointer.
 */
#include "MainWindow/MainWindowController.h"

#include "FileDialogFolder.h"
#include "MenuAccessKeys.h"
#include "MainWindow/MainWindowSidebar.h"

#include "AlertTitle.h"
#include "AppDelegate.h"
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "LabelRuler/LabelViewController.h"
#include "NotificationCenter.h"
#include "Printer/AirPrintService.h"
#include "Printer/PrintViewController.h"
#include "MainWindow/TagNumber.h"
#include "Resources/NuvexResources.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QCoreApplication>
#include <QCursor>
#include <QMenuBar>

#include <functional>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QDialog>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWindow>

// When set, showAlert() calls this with the message and the button titles instead of opening a
// message box, and takes the returned number as the index of the chosen button.
std::function<int(const QString&, const QStringList&)> MainWindowController::alertPresenter;

namespace {

// Observers of the four window notifications, kept with the window.
struct WindowObservers : QObject {
    // Being a child of the window, the object and the observers it holds are destroyed along with
    // the window's other children.
    explicit WindowObservers(QObject* parent) : QObject(parent) {}
    std::vector<ScopedObserver> observers;
};

// Milliseconds for sliding a side pane in or out, used for the printer panel and the sidebar
// alike.
constexpr int kPaneAnimationMs = 250;

// Selects the step titled with the stored scale. A scale no step carries (a
// settings file written by hand or by another version) gets a step of its own
// among the others by size, so the pop-up names the scale the label is shown
// at and zooming steps on from it to its neighbours.
void selectStoredScale(QComboBox& popup, int percent) {
    // findText() matches the whole title, so this format has to stay the same as the one
    // buildToolbar() uses for the steps.
    const QString title = QString::asprintf("%d%%", percent);
    int index = popup.findText(title);
    if (index < 0) {
        // Walks up to the first step that is not smaller. For 120 it passes 50, 75 and 100, stops
        // at 150 and inserts "120%" at index 3; for 500 it runs off the end and the new step is
        // appended. This relies on the steps being in ascending order.
        index = 0;
        // The steps are titled with their percentage and a percent sign.
        while (index < popup.count() && QStringView(popup.itemText(index)).chopped(1).toInt() < percent)
            ++index;
        popup.insertItem(index, title);
    }
    popup.setCurrentIndex(index);
}

}  // namespace

MainWindowController::MainWindowController(QWidget* parent) : QMainWindow(parent) {
    // Closing the window also deletes it, so it has to be created with new, and a callback that
    // may run after a close must check that the window still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(nuvexIcon(QStringLiteral("NuvexEditor")));
    resize(1200, 760);
    windowDidLoad();
}

MainWindowController::~MainWindowController() {
    // The canvas goes first: it ends an open text edit against the document.
    delete labelViewController;
    // ngxView() and currentEditMode() test this pointer, so a call that arrives while the rest of
    // the destructor runs gets null or None instead of reaching into the deleted controller.
    labelViewController = nullptr;
    // Its sheets go before its document: a print settings sheet still open
    // reads the label when it loses the keyboard on its way out.
    qDeleteAll(findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
    // A window that goes without the close question (the application
    // ending) takes its document along.
    if (document_) DocumentController::shared().removeDocument(*document_);
}

NGXView* MainWindowController::ngxView() const { return labelViewController ? labelViewController->ngxView : nullptr; }

// Without a label controller, as during construction and teardown, the answer is None.
NGXView::EditMode MainWindowController::currentEditMode() const {
    if (!labelViewController) return NGXView::None{};
    return labelViewController->ngxView->editMode();
}

// The order matters here: the toolbar has to exist before setLanguage() can title it, the menus
// before the unit item can be looked up, and the canvas before it can take the focus.
void MainWindowController::windowDidLoad() {
    buildToolbar();
    setLanguage();
    if (AppDelegate* app = AppDelegate::shared()) app->installMenus(menuBar());
    // The unit item is titled for the unit it switches to.
    std::function<QAction*(const QList<QAction*>&)> unitItem = [&](const QList<QAction*>& actions) -> QAction* {
        // Searches depth first through submenus, recognising the item by its selector because its
        // title changes with unit and language. The lambda is held in a std::function so that it
        // can call itself.
        for (QAction* a : actions) {
            if (a->property("selector").toString() == QLatin1String("toggleUnit:")) return a;
            if (a->menu())
                if (QAction* found = unitItem(a->menu()->actions())) return found;
        }
        return nullptr;
    };
    changeUnitMenuItem = unitItem(menuBar()->actions());
    // setLanguage() above has already made this call, but at that point the unit item had not been
    // looked up.
    changeUnitLanguage();

    auto* content = new QWidget(this);
    // From left to right the row holds the printer panel, a line, the splitter with the label,
    // another line and the sidebar. The side panes have fixed widths and the splitter alone has a
    // stretch factor, so it takes up the change when the window is resized.
    stackView = new QHBoxLayout(content);
    stackView->setContentsMargins(0, 0, 0, 0);
    stackView->setSpacing(0);
    // Empty until the printer panel and the sidebar panes come.
    printViewController = new PrintViewController(content);
    printViewController->setObjectName(QStringLiteral("labelproperty"));
    printViewController->setFixedWidth(int(printViewWidth));
    stackView->addWidget(printViewController);
    stackView->addWidget(new SplitLineView(content));
    splitViewController = new QSplitter(Qt::Vertical, content);
    labelViewController = new LabelViewController(splitViewController);
    if (labelViewController->ngxView) labelViewController->ngxView->delegate = tableDropDelegate();
    splitViewController->addWidget(labelViewController);
    stackView->addWidget(splitViewController, 1);
    stackView->addWidget(new SplitLineView(content));
    sidebarViewController = instantiateSidebarContainer(content);
    sidebarViewController->setFixedWidth(int(sidebarWidth));
    stackView->addWidget(sidebarViewController);
    setCentralWidget(content);

    // Selected before connectZoomControls(), so that connections made there do not hear this first
    // selection as if the user had picked a scale.
    selectStoredScale(*scalePopupButton, int(AppPreferences::Label::scale()));
    connectZoomControls();
    connectMenuValidation();

    auto* observers = new WindowObservers(this);
    // Registers one of this window's methods under a notification name. The helper captures by
    // reference and is used within this function only, while the stored callback copies the window
    // pointer and the slot, which it needs later.
    auto on = [&](const char* name, void (MainWindowController::*slot)()) {
        observers->observers.emplace_back(QString::fromLatin1(name), nullptr,
                                          [this, slot](const Notification&) { (this->*slot)(); });
    };
    on(openPrintDialogNotification, &MainWindowController::printDialogOpened);
    on(closePrintDialogNotification, &MainWindowController::printDialogClosed);
    on(enableMiniaturizeButtonNotification, &MainWindowController::enableMiniaturizeButton);
    on(disableMiniaturizeButtonNotification, &MainWindowController::disableMiniaturizeButton);
    // A print dialog may already be up when this window is created, and its opening notification
    // has then gone by, so the starting state is asked for directly.
    printToolbarButton->setEnabled(!isPrintDialogShown());

    // Pointer moves reach the canvas's field hover over the whole content
    // from the first show, not only after the first resize.
    content->setMouseTracking(true);
    splitViewController->setMouseTracking(true);
    setFocusProxy(labelViewController->ngxView);
    labelViewController->ngxView->setFocus();
}

// Creates the items with their design titles; windowDidLoad() calls setLanguage() right afterwards
// to translate the pull-down entries, which are still matched by those titles.
void MainWindowController::buildToolbar() {
    toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setHidden(AppPreferences::Label::isToolbarHidden());
    // Makes a button whose command sits in its "selector" property. The application object gets
    // the first chance to perform it, and without one the window does so itself. An empty selector
    // is for buttons that open a menu.
    auto add = [&](const char* label, const char* icon, const char* selector) {
        QAction* a = toolbar->addAction(nuvexIcon(QLatin1String("Toolbar") + QLatin1String(icon)),
                                        getString(QString::fromLatin1(label)));
        a->setProperty("selector", QString::fromLatin1(selector));
        connect(a, &QAction::triggered, this, [this, a] {
            if (AppDelegate* app = AppDelegate::shared()) {
                app->perform(a);
            } else {
                perform(a->property("selector").toString(), a);
            }
        });
        return a;
    };
    // Gives a button a menu whose entries share one selector; what tells them apart is their tag
    // or title. The menu is stored through the reference so that setLanguage() can find it later.
    auto pullDown = [&](QAction* a, QMenu*& menu, const QStringList& titles, const char* selector) {
        menu = new QMenu(this);
        for (const QString& t : titles) {
            QAction* item = menu->addAction(t);
            item->setProperty("selector", QString::fromLatin1(selector));
            connect(item, &QAction::triggered, this, [this, item] {
                if (AppDelegate* app = AppDelegate::shared()) app->perform(item);
            });
        }
        a->setMenu(menu);
        if (auto* b = qobject_cast<QToolButton*>(toolbar->widgetForAction(a))) {
            // A click opens the menu straight away instead of triggering the button's own action.
            b->setPopupMode(QToolButton::InstantPopup);
            // The pointer leaves the button while its menu is open, where the
            // button hears no leave: it would stay drawn pressed afterwards.
            connect(menu, &QMenu::aboutToHide, b, [b] {
                // Waits for the next turn of the event loop, so that the menu has finished closing
                // before the button is reset. The button is the timer's context, so nothing runs
                // if it is deleted in between.
                QTimer::singleShot(0, b, [b] {
                    b->setDown(false);
                    // The button still counts as under the mouse although the pointer is
                    // elsewhere, so the leave event it missed is delivered by hand. If the pointer
                    // really is over the button, its hover state is kept.
                    if (b->underMouse() && !b->rect().contains(b->mapFromGlobal(QCursor::pos()))) {
                        QEvent leave(QEvent::Leave);
                        QCoreApplication::sendEvent(b, &leave);
                        b->setAttribute(Qt::WA_UnderMouse, false);
                    }
                    b->update();
                });
            });
        }
    };
    viewToolbarButton = add("View", "View", "toggleSettings:");
    scalePopupButton = new QComboBox(toolbar);
    // Keep these ascending and titled as a number with a percent sign: selectStoredScale()
    // compares the numbers in the titles to place a scale that is not in the list.
    for (int percent : {50, 75, 100, 150, 200, 300, 400}) scalePopupButton->addItem(QString::asprintf("%d%%", percent));
    scaleToolbarButton = toolbar->addWidget(scalePopupButton);
    // The combo box does not show this text itself; it becomes the title of the item's menu form.
    scaleToolbarButton->setText(getString(QStringLiteral("Scale")));
    auto* zoom = new QWidget(toolbar);
    auto* zoomLayout = new QHBoxLayout(zoom);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(0);
    zoomOutButton = new QToolButton(zoom);
    zoomOutButton->setText(QStringLiteral("−"));
    zoomInButton = new QToolButton(zoom);
    zoomInButton->setText(QStringLiteral("+"));
    zoomLayout->addWidget(zoomOutButton);
    zoomLayout->addWidget(zoomInButton);
    zoomToolbarButton = toolbar->addWidget(zoom);
    zoomToolbarButton->setText(getString(QStringLiteral("Zoom")));
    textToolbarButton = add("Text", "Text", "addTextObject:");
    imageToolbarButton = add("Image", "Image", "addImage:");
    shapeToolbarButton = add("Shape", "Shape", "");
    pullDown(shapeToolbarButton, shapeToolbarMenu,
             {QStringLiteral("Rectangle"), QStringLiteral("Rounded Rectangle"), QStringLiteral("Oval"),
              QStringLiteral("Polygon"), QStringLiteral("Line"), QStringLiteral("Curve")},
             "addShapeObject:");
    calenderToolbarButton = add("Calendar", "Calendar", "showPopoverView:");
    tableToolbarButton = add("Table", "Table", "showPopoverView:");
    addressbookToolbarButton = add("AddressBook", "AddressBook", "loadAddressConnecting:");
    clipArtToolbarButton = add("Clip Art", "ClipArt", "showPopoverView:");
    arrangetextToolbarButton = add("Arrange Text", "ArrangeText", "");
    pullDown(arrangetextToolbarButton, arrangeTextToolbarMenu,
             {QStringLiteral("Straight Line"), QStringLiteral("Broken Line"), QStringLiteral("Circle"),
              QStringLiteral("Arc")},
             "addArrangeText:");
    printToolbarButton = add("Print", "Print", "loadPrintSettings:");
    barcodeToolbarButton = add("Bar Code", "Barcode", "");
    QStringList barcodeTitles;
    for (const TagNumber::DesignItem& b : TagNumber::barcodeItems) barcodeTitles << QString::fromUtf8(b.title);
    pullDown(barcodeToolbarButton, barcodeToolbarMenu, barcodeTitles, "addBarcode:");
    // The pull-down items carry the insert commands' tags.
    for (int i = 0; i < 4; ++i) arrangeTextToolbarMenu->actions().at(i)->setData(100 + i);
    // The menu was filled from the same table in the same order, so entry i belongs to
    // barcodeItems[i]. The tag identifies the entry after its title has been translated.
    for (qsizetype i = 0; i < barcodeTitles.size(); ++i)
        barcodeToolbarMenu->actions().at(i)->setData(TagNumber::barcodeItems[i].tag);
    frameToolbarButton = add("Frame", "Frame", "showPopoverView:");
    symbolToolbarButton = add("Symbol", "Symbol", "showPopoverView:");
    timestampToolbarButton = add("Timestamp", "Timestamp", "showPopoverView:");
    databaseToolbarButton = add("Database", "Database", "loadDatabaseConnecting:");
    // The form last chosen, in any window, before a restart too.
    if (AppPreferences::Label::isToolbarLabelOnly()) setToolbarLabelOnly(true);
    // Deferred until windowDidLoad() is through, so the forms copy the translated titles and the
    // scale submenu includes a step added for the stored scale. If the label-only style was
    // applied just above, the forms built then are replaced by this pass.
    QTimer::singleShot(0, this, [this] { updateToolbarLabelOnlyMenu(); });
}

// Rebuilds the menu form of each toolbar item, meaning the plain action that can stand in for it.
// Run it again after titles or scale steps change, because a form copies both when it is built.
void MainWindowController::updateToolbarLabelOnlyMenu() {
    const bool labelOnly = isToolbarLabelOnly();
    // The old forms leave the toolbar before its actions are walked below; otherwise a form on
    // show would be taken for an item and be given a form of its own.
    for (auto& [item, form] : menuForms_) {
        toolbar->removeAction(form);
        delete form;
    }
    menuForms_.clear();
    const QList<QAction*> popovers{frameToolbarButton,    clipArtToolbarButton, symbolToolbarButton,
                                   calenderToolbarButton, tableToolbarButton,   timestampToolbarButton};
    for (QAction* item : toolbar->actions()) {
        if (item->isSeparator()) continue;
        auto* form = new QAction(item->text(), this);
        // For an ordinary action this is the tool button Qt made; for the scale item it is the
        // combo box itself, which is how that item is recognised.
        QWidget* control = toolbar->widgetForAction(item);
        auto* combo = qobject_cast<QComboBox*>(control);
        if (popovers.contains(item)) {
            form->setProperty("selector", QStringLiteral("showPopoverView:"));
        } else if (combo) {
            // The pop-up's choices, as a submenu.
            auto* menu = new QMenu(this);
            for (int i = 0; i < combo->count(); ++i)
                connect(menu->addAction(combo->itemText(i)), &QAction::triggered, combo,
                        [combo, i] {
                            combo->setCurrentIndex(i);
                            // setCurrentIndex() does not emit activated(), which Qt reserves for a
                            // choice by the user, so it is sent here to make a pick from the
                            // submenu count as one. The index is fixed when the form is built and
                            // holds while the combo box's list is unchanged.
                            emit combo->activated(i);
                        });
            form->setMenu(menu);
        } else if (item->menu()) {
            // The button's own menu is shared, not copied, so the entries' translated titles and
            // tags are the same in both places.
            form->setMenu(item->menu());
        } else {
            form->setProperty("selector", item->property("selector"));
        }
        // Forms that open a menu have no selector, nor has the one for Zoom, whose item wraps a
        // plain widget. Those are left unconnected.
        if (!form->property("selector").toString().isEmpty())
            connect(form, &QAction::triggered, this, [this, form] {
                if (AppDelegate* app = AppDelegate::shared())
                    app->perform(form);
                else
                    perform(form->property("selector").toString(), form);
            });
        menuForms_[item] = form;
    }
    // The label-only toolbar shows the new forms in place of the old.
    if (labelOnly) showMenuForms(true);
}

QAction* MainWindowController::menuFormRepresentation(QAction* item) const {
    const auto it = menuForms_.find(item);
    // Null means that no form has been built for the item, which showMenuForms() takes as a reason
    // to skip it.
    return it == menuForms_.end() ? nullptr : it->second;
}

QString MainWindowController::getString(const QString& key) { return AppDelegate::L(key); }

void MainWindowController::setToolbarButtonLabel(QAction* item, const QString& key) {
    // The toolbar's menu form (its palette) is made from the label.
    if (item) item->setText(getString(key));
}

// The keys are the fixed design strings, not the titles on show, so toolbar items can be
// translated again after a language change. Items not created yet are null and are skipped.
void MainWindowController::setLanguage() {
    const std::pair<QAction*, const char*> items[] = {
        {viewToolbarButton, "View"},           {scaleToolbarButton, "Scale"},
        {zoomToolbarButton, "Zoom"},           {textToolbarButton, "Text"},
        {imageToolbarButton, "Image"},         {shapeToolbarButton, "Shape"},
        {calenderToolbarButton, "Calendar"},   {addressbookToolbarButton, "AddressBook"},
        {clipArtToolbarButton, "Clip Art"},    {arrangetextToolbarButton, "Arrange Text"},
        {printToolbarButton, "Print"},         {barcodeToolbarButton, "Bar Code"},
        {frameToolbarButton, "Frame"},         {symbolToolbarButton, "Symbol"},
        {timestampToolbarButton, "Timestamp"}, {databaseToolbarButton, "Database"},
        {tableToolbarButton, "Table"}};
    for (const auto& [item, key] : items) setToolbarButtonLabel(item, QString::fromUtf8(key));
    // Entries are found by their design titles: once retitled in another
    // language, a second pass finds none of them.
    auto retitle = [](QMenu* menu, const char* design, const QString& text) {
        if (!menu) return;
        const QString title = QString::fromUtf8(design);
        for (QAction* a : menu->actions())
            if (a->text() == title) {
                a->setText(text);
                return;
            }
    };
    for (const TagNumber::DesignItem& b : TagNumber::barcodeItems)
        retitle(barcodeToolbarMenu, b.title, AppDelegate::barcodeItemText(b.title));
    for (const char* t : {"Straight Line", "Broken Line", "Circle", "Arc"})
        retitle(arrangeTextToolbarMenu, t, getString(QString::fromUtf8(t)));
    for (const char* t : {"Rectangle", "Rounded Rectangle", "Oval", "Polygon", "Line", "Curve"})
        retitle(shapeToolbarMenu, t, getString(QString::fromUtf8(t)));
    changeUnitLanguage();
    changeLabelSettingLanguage();
}

// Accepts null, which leaves the window without a document and clears the printer panel and the
// sidebar.
void MainWindowController::setDocument(NGXDocument* document) {
    // Editing ends while document_ still refers to the old document, which the open edit belongs
    // to.
    if (labelViewController) labelViewController->ngxView->setEditMode(NGXView::None{});
    // Without this the previous document's signals would go on updating the title and the data
    // pane of a window that now shows another one.
    for (const QMetaObject::Connection& c : titleFollows_) disconnect(c);
    titleFollows_.clear();
    document_ = document;
    if (document) {
        titleFollows_.push_back(connect(document, &NGXDocument::editedChanged, this, [this] { updateTitle(); }));
        titleFollows_.push_back(connect(document, &NGXDocument::savedAs, this, [this] { updateTitle(); }));
        // The file read again may link another database, or none: the pane
        // below the label shows the one the label now has.
        titleFollows_.push_back(connect(document, &NGXDocument::reloaded, this, [this] { showDataPane(); }));
    }
    bindDocument();
}

void MainWindowController::bindDocument() {
    NGXDocument* doc = document_.data();
    if (doc) {
        // The preference is a percentage and the document takes a factor: 150 becomes 1.5.
        doc->setScale(double(AppPreferences::Label::scale()) / 100);
        doc->setWindowForSheet(this);
    }
    // The label controller is given a real document only, whereas the printer panel and the
    // sidebar are also handed null.
    if (labelViewController && doc) labelViewController->setRepresentedObject(doc);
    if (auto* printView = qobject_cast<PrintViewController*>(printViewController))
        printView->setRepresentedObject(doc);
    bindSidebar(sidebarViewController, doc);
    showDataPane();
    if (doc) {
        NCWSheet& sheet = doc->ngx().sheet();
        // True for a label that still has address data in the old form but no contact objects.
        if (!sheet.contactManager().hasContactObjects() && sheet.contactManager().hasOldVersionAddressData()) {
            QPointer<MainWindowController> self(this);
            // showAlert() runs its own event loop, so it waits until binding is complete and the
            // title is set.
            QTimer::singleShot(0, this, [self] {
                if (!self) return;
                const bool ok = self->showAlert(
                    getString(QStringLiteral("AddressBook settings are reset automatically")));
                // OK goes on to link the label to the address book again; the
                // window may have closed while the alert was up.
                if (!ok || !self || !self->confirmAddressBookPermission()) return;
                self->insertAddressView();
                self->showMergeField();
            });
        }
    }
    updateTitle();
}

// Contact objects win over a database: if the label has them the address pane is shown, even when
// a database is linked too. Without a document, insertDatabaseView() is called with false.
void MainWindowController::showDataPane() {
    NGXDocument* doc = document_.data();
    // A label whose objects show the address book opens with its pane.
    if (doc && doc->ngx().sheet().contactManager().hasContactObjects())
        insertAddressView();
    else
        insertDatabaseView(doc && doc->database);
}

void MainWindowController::updateTitle() {
    // completeBaseName() cuts at the last dot only, so "box.v2.ngx" gives "box.v2".
    QString name = document_ && !document_->fileURL().isEmpty() ? QFileInfo(document_->fileURL()).completeBaseName()
                                                                 : getString(QStringLiteral("Untitled"));
    // Qt replaces "[*]" with its modified marker while setWindowModified() is true and removes it
    // otherwise, so the placeholder has to stay in the title.
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowModified(document_ && document_->isDocumentEdited());
}

namespace {

// "layout_Group:" -> "layout_Group"; "delete:" is a keyword's name.
QByteArray windowSlotName(const QString& selector) {
    QString name = selector;
    if (name.endsWith(u':')) name.chop(1);
    if (name == QStringLiteral("delete")) name = QStringLiteral("delete_");
    return name.toLatin1();
}

}  // namespace

// Looks for an invokable method with exactly one QObject* parameter: "saveDocument:" becomes
// "saveDocument(QObject*)". A new command therefore has to be declared as a slot or Q_INVOKABLE
// with that signature, or it is not found.
bool MainWindowController::hasCommand(const QString& selector) {
    if (selector.isEmpty()) return false;
    const QByteArray signature = windowSlotName(selector) + "(QObject*)";
    return staticMetaObject.indexOfMethod(signature.constData()) >= 0;
}

bool MainWindowController::perform(const QString& selector, QObject* sender) {
    if (!hasCommand(selector)) return false;
    // The result says whether the method could be called, not whether the command achieved
    // anything; saveDocument() without a document still gives true.
    return QMetaObject::invokeMethod(this, windowSlotName(selector).constData(), Q_ARG(QObject*, sender));
}

void MainWindowController::animatePane(QWidget* pane, double& target, double to) {
    // The target is recorded at once, while the pane's real width follows over the length of the
    // animation.
    target = to;
    auto* animation = new QVariantAnimation(pane);
    animation->setDuration(kPaneAnimationMs);
    // Starting from the present width lets a pane that is toggled halfway turn back from where it
    // is instead of jumping.
    animation->setStartValue(double(pane->width()));
    animation->setEndValue(to);
    // Widths are rounded to whole pixels, so 119.6 becomes 120. Setting a fixed width moves the
    // minimum and maximum together, which makes the layout follow the pane.
    connect(animation, &QVariantAnimation::valueChanged, pane,
            [pane](const QVariant& v) { pane->setFixedWidth(int(std::lround(v.toDouble()))); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainWindowController::changeLabelSettingLanguage() {
    // setLanguage() comes through here during construction too, when there may be no menu item
    // yet.
    if (!showLabelSettingMenuItem) return;
    MenuAccessKeys::setTitle(*showLabelSettingMenuItem, printViewHidden
                                                             ? getString(QStringLiteral("Show Label Settings"))
                                                             : getString(QStringLiteral("Hide Label Settings")));
}

void MainWindowController::toggleSettings(QObject*) {
    // The flag is flipped first because both the menu title and the target width are read from it.
    printViewHidden = !printViewHidden;
    changeLabelSettingLanguage();
    if (printViewController) animatePane(printViewController, printTarget_, printViewHidden ? 0 : printViewWidth);
}

void MainWindowController::showLabelSetting(QObject* sender) { toggleSettings(sender); }

void MainWindowController::showObjectSetting(QObject* sender) {
    sidebarHidden = !sidebarHidden;
    if (!sidebarViewController) return;
    animatePane(sidebarViewController, sidebarTarget_, sidebarHidden ? 0 : sidebarWidth);
    // The command can be sent by something other than a menu item, in which case there is no check
    // mark to update. Checked means that the sidebar is showing.
    if (auto* item = qobject_cast<QAction*>(sender)) {
        item->setCheckable(true);
        item->setChecked(!sidebarHidden);
    }
}

bool MainWindowController::isPrintDialogShown() {
    return AirPrintService::isPrintSettingsSheetShown() || AirPrintService::isShowingPrintPanel();
}

// Each window observes the print notifications for itself and switches its own Print button.
void MainWindowController::printDialogOpened() { printToolbarButton->setEnabled(false); }
void MainWindowController::printDialogClosed() { printToolbarButton->setEnabled(true); }
namespace {

// setWindowFlag() would hide a shown window and show it anew, which loses a
// maximised window's state on the way; the native window takes the flag in
// place, and the widget is told without re-creating it.
void setMinimizable(QWidget& window, bool on) {
    Qt::WindowFlags flags = window.windowFlags();
    if (flags.testFlag(Qt::WindowMinimizeButtonHint) == on) return;
    flags.setFlag(Qt::WindowMinimizeButtonHint, on);
    window.overrideWindowFlags(flags);
    // Before the window is first shown there may be no native window; the flags set on the widget
    // are then used when one is created.
    if (QWindow* native = window.windowHandle()) native->setFlags(flags);
}

}  // namespace

void MainWindowController::disableMiniaturizeButton() { setMinimizable(*this, false); }
void MainWindowController::enableMiniaturizeButton() { setMinimizable(*this, true); }

void MainWindowController::customizeToolbar(QObject*) {
    // The new form is worked out once from this window and applied to the others as well, so
    // windows that differed end up alike. Those already in that form return early from
    // setToolbarLabelOnly().
    const bool labelOnly = !isToolbarLabelOnly();
    AppPreferences::Label::setIsToolbarLabelOnly(labelOnly);
    // One form for every label window's toolbar, as the settings keep one.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<MainWindowController*>(top)) w->setToolbarLabelOnly(labelOnly);
}

bool MainWindowController::isToolbarLabelOnly() const {
    // The toolbar's button style is itself the record of the form, so there is no separate flag to
    // keep in step.
    return toolbar && toolbar->toolButtonStyle() == Qt::ToolButtonTextOnly;
}

void MainWindowController::setToolbarLabelOnly(bool on) {
    if (!toolbar || isToolbarLabelOnly() == on) return;
    // The toolbar's label-only form: items show their titles alone, and the
    // items that are controls give way to their menu forms.
    if (menuForms_.empty()) updateToolbarLabelOnlyMenu();
    // The style changes after the forms are built: updateToolbarLabelOnlyMenu() would otherwise
    // see the label-only style and show the forms itself, ahead of the call below.
    toolbar->setToolButtonStyle(on ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    showMenuForms(on);
}

// Swaps the two items that are real widgets, scale and zoom, with their menu forms; the other
// items are buttons and adapt through the toolbar's style.
void MainWindowController::showMenuForms(bool on) {
    for (QAction* control : {scaleToolbarButton, zoomToolbarButton}) {
        QAction* form = menuFormRepresentation(control);
        if (!form) continue;
        if (on) {
            // The form goes in directly before its control, so it takes the same place in the row.
            // The check keeps a repeated call from inserting it again.
            if (!toolbar->actions().contains(form)) toolbar->insertAction(control, form);
            if (auto* b = qobject_cast<QToolButton*>(toolbar->widgetForAction(form)))
                b->setPopupMode(QToolButton::InstantPopup);
        } else {
            toolbar->removeAction(form);
        }
        // The control is hidden, not removed, so it stays among the toolbar's actions, where it
        // marks the form's position and is found when the forms are rebuilt.
        control->setVisible(!on);
    }
}

// Qt calls this for the context menu of the toolbar area, in place of its own list of toolbars.
// The menu is made afresh for each call, so its first entry fits the toolbar's present state.
QMenu* MainWindowController::createPopupMenu() {
    auto* menu = new QMenu(this);
    const bool hidden = toolbar && toolbar->isHidden();
    connect(
        menu->addAction(getString(hidden ? QStringLiteral("Show Toolbar") : QStringLiteral("Hide Toolbar"))),
        &QAction::triggered, this, [this] { toggleToolbarShown(nullptr); });
    connect(menu->addAction(getString(QStringLiteral("Customize Toolbar"))), &QAction::triggered, this,
            [this] { customizeToolbar(nullptr); });
    return menu;
}

void MainWindowController::toggleToolbarShown(QObject*) {
    toolbar->setHidden(!toolbar->isHidden());
    // isHidden() reports an explicit hide, unlike isVisible(), which would also be false while the
    // window itself is not on screen.
    AppPreferences::Label::setIsToolbarHidden(toolbar->isHidden());
}

void MainWindowController::performMiniaturize(QObject*) { showMinimized(); }

void MainWindowController::performZoom(QObject*) {
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindowController::saveDocument(QObject* sender) {
    if (!document_) return;
    // A label that has no file yet needs a name first, so saving turns into Save As.
    if (document_->fileURL().isEmpty()) return saveDocumentAs(sender);
    QPointer<MainWindowController> self(this);
    // The outcome is not looked at here: updateTitle() asks the document whether it still has
    // unsaved changes. The window may be gone by the time the callback runs.
    document_->saveDocument([self](bool) {
        if (self) self->updateTitle();
    });
}

void MainWindowController::saveDocumentAs(QObject*) {
    if (!document_) return;
    auto* dialog = new QFileDialog(this, getString(QStringLiteral("Save As")));
    FileDialogFolder::follow(*dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("Nuvex labels (*.ngx)"));
    // Added when the typed name has no extension, so "box" is saved as "box.ngx".
    dialog->setDefaultSuffix(QStringLiteral("ngx"));
    // A label with a file starts from its own name and folder: a copy is
    // mostly that name changed a little, not typed anew.
    if (const QString current = document_->fileURL(); !current.isEmpty()) dialog->selectFile(current);
    QPointer<MainWindowController> self(this);
    // The title is not updated here; that follows from the document's savedAs signal, connected in
    // setDocument(). The document is checked again because the window can change while the dialog
    // is open.
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString& path) {
        if (self && self->document_) DocumentController::shared().saveDocumentAs(*self->document_, path);
    });
    // open() returns at once, and the dialog deletes itself when it closes.
    dialog->open();
}

void MainWindowController::revertDocumentToSaved(QObject*) {
    revertDocument(LabelVersions::Kind::Saved);
}
void MainWindowController::revertDocumentToOpened(QObject*) {
    revertDocument(LabelVersions::Kind::Opened);
}

void MainWindowController::revertDocument(LabelVersions::Kind kind) {
    if (!document_) return;
    // The text being typed is part of what the revert throws away, and its
    // engine object goes with the reload.
    if (NGXView* view = ngxView(); view && view->isEditingText()) view->stopTextEdit();
    // The title is refreshed only if the revert took place; the data pane follows separately from
    // the document's reloaded signal.
    if (document_->revertTo(kind)) updateTitle();
}

void MainWindowController::performClose(QObject*) { close(); }

void MainWindowController::undo(QObject*) {
    if (!document_ || !document_->undoManager().canUndo()) return;
    document_->undoManager().undo();
    // Stepping back can change whether the document counts as edited, which the title bar shows.
    updateTitle();
}

void MainWindowController::redo(QObject*) {
    if (!document_ || !document_->undoManager().canRedo()) return;
    document_->undoManager().redo();
    updateTitle();
}

// The first close request is turned down and handed to closeAsking(). Once that has set closing_,
// the next one is accepted, and closed() is emitted before the base class finishes the event.
void MainWindowController::closeEvent(QCloseEvent* event) {
    if (closing_ || !document_) {
        emit closed(this);
        return QMainWindow::closeEvent(event);
    }
    // The document may ask first (and answer later, after a sheet).
    event->ignore();
    closeAsking({});
}

// Closes the window after asking about its document and reports through done, which may be empty:
// true when the window is closed or already gone, false when the user kept it open. The answer can
// arrive after this method has returned.
void MainWindowController::closeAsking(std::function<void(bool closed)> done) {
    if (closing_ || !document_) {
        close();
        if (done) done(true);
        return;
    }
    QPointer<MainWindowController> self(this);
    // An open text edit is ended before the document is asked to close, while there is still a
    // document for it to end against.
    if (NGXView* view = ngxView(); view && view->isEditingText()) view->stopTextEdit();
    DocumentController::shared().closeDocument(*document_, [self, done](bool ok) {
        if (!self || !ok) {
            // Reached when the window has vanished or the close was refused. A vanished window
            // counts as closed, so done gets true in the first case and false in the second.
            if (done) done(!self);
            return;
        }
        self->closing_ = true;
        // The close waits for the next turn of the event loop, so the window is not closed from
        // inside the document controller's callback. closing_ is already set, so closeEvent() lets
        // it through without asking again.
        QTimer::singleShot(0, self, [self, done] {
            if (self) self->close();
            if (done) done(true);
        });
    });
}

bool MainWindowController::event(QEvent* e) {
    // The checks run from left to right, so the file is not looked at while text is being edited;
    // a reload then would replace the label under the open edit.
    if (e->type() == QEvent::WindowActivate) {
        // Back in front, a label without changes of its own shows what
        // another program has written to its file meanwhile.
        if (NGXView* view = ngxView();
            document_ && !(view && view->isEditingText()) && document_->reloadIfChangedOnDisk())
            updateTitle();
        if (AppDelegate* app = AppDelegate::shared()) app->windowDidBecomeMain(this);
    }
    return QMainWindow::event(e);
}

// Returns true when the first button was chosen, which is OK if hasOK is set. The call blocks in
// its own event loop, so a caller that goes on using the window afterwards has to check that it
// still exists, as bindDocument() does.
bool MainWindowController::showAlert(const QString& message, const std::optional<QString>& informativeText, bool hasOK,
                                     bool hasCancel, const std::optional<QString>& okMessage,
                                     const std::optional<QString>& cancelMessage) {
    QStringList buttons;
    if (hasOK) buttons << okMessage.value_or(getString(QStringLiteral("OK")));
    if (hasCancel) buttons << cancelMessage.value_or(getString(QStringLiteral("Cancel")));
    if (alertPresenter) return alertPresenter(message, buttons) == 0;
    // The box lives on the stack and has no parent, because the window's destructor deletes its
    // child dialogs and must not reach this one. Being application modal, it still blocks the
    // window.
    QMessageBox box(QMessageBox::NoIcon, alertTitle(this), message, QMessageBox::NoButton, nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    if (informativeText) {
        box.setInformativeText(*informativeText);
        box.setIcon(QMessageBox::Information);
    }
    std::vector<QPushButton*> added;
    // The first button gets the accept role and a later one the reject role, so Escape on an alert
    // with OK and Cancel counts as Cancel.
    for (const QString& b : buttons) added.push_back(box.addButton(b, added.empty() ? QMessageBox::AcceptRole
                                                                                     : QMessageBox::RejectRole));
    // With neither button asked for, an OK is added so that the alert can be dismissed.
    if (added.empty()) added.push_back(box.addButton(getString(QStringLiteral("OK")), QMessageBox::AcceptRole));
    WindowPlacement::fitTitle(box);
    box.exec();
    return box.clickedButton() == added.front();
}

// Queues the alert so that the caller finishes first instead of waiting inside the alert's event
// loop. The message is copied into the callback, and nothing is shown if the window has gone by
// then.
void MainWindowController::showAlertLater(const QString& message) {
    QPointer<MainWindowController> self(this);
    QMetaObject::invokeMethod(
        qApp,
        [self, message] {
            if (self) self->showAlert(message, std::nullopt, true, false);
        },
        Qt::QueuedConnection);
}
