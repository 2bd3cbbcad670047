#include "LabelObjectSettings/SidebarViewController.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVClipView.h"
#include "LabelObjectSettings/TVSettingViewController.h"

#include "Object/NCWTable.h"

#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* printerChangedNotification = "PrinterChangedNotification";

class SidebarContainer : public ViewController {
public:
    SidebarContainer() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new SidebarViewController(this));
    }
};

}  // namespace

SidebarViewController::SidebarViewController(QWidget* parent) : ViewController(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabView_ = new QTabWidget(this);
    tabView_->setObjectName(QStringLiteral("sidebarTabView"));
    tabView_->setDocumentMode(true);
    layout->addWidget(tabView_);

    // Every panel is made, with its view, before the sidebar is in use; a
    // selection change only changes which pages the row shows.
    for (auto& [tab, made] : SidebarTab::createViewControllersDictionary()) {
        auto* page = new QScrollArea(this);
        page->setViewport(new TVClipView(page));
        page->setWidgetResizable(true);
        page->setFrameShape(QFrame::NoFrame);
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page->hide();
        TVSettingViewController* panel = made.release();
        // A panel takes the page's width: its rows are laid out for the
        // sidebar, and a wider font than the design's must squeeze the rows,
        // not push the right-hand controls out of sight.
        if (QLayout* rows = panel->layout()) rows->setSizeConstraint(QLayout::SetNoConstraint);
        panel->setMinimumWidth(0);
        panel->setSizePolicy(QSizePolicy::Ignored, panel->sizePolicy().verticalPolicy());
        page->setWidget(panel);
        viewControllerDic_[tab] = {panel, page};
    }
    connect(tabView_, &QTabWidget::currentChanged, this, &SidebarViewController::tabDidSelect);
}

// The pages go with the sidebar's children; no document or notification
// reaches it afterwards (the document holds it weakly, the observer ends here).
SidebarViewController::~SidebarViewController() = default;

void SidebarViewController::registerLayout() {
    if (LayoutRegistry::hasScene(QStringLiteral("Sidebar"), QStringLiteral("sidebarContainer"))) return;
    LayoutRegistry::registerScene<SidebarContainer>(QStringLiteral("Sidebar"), QStringLiteral("sidebarContainer"));
}

// The represented object is not read again: its pointer is not guarded, and
// the window may let its document go before its sidebar.
NGXDocument* SidebarViewController::document() const { return document_.data(); }

TVSettingViewController* SidebarViewController::panel(SidebarTabItem tab) const {
    auto it = viewControllerDic_.find(tab);
    return it == viewControllerDic_.end() ? nullptr : it->second.panel;
}

std::optional<SidebarTabItem> SidebarViewController::selectedTab() const {
    const int index = tabView_->currentIndex();
    if (index < 0 || size_t(index) >= tabItems_.size()) return std::nullopt;
    return tabItems_[size_t(index)];
}

void SidebarViewController::setRepresentedObject(const QVariant& value) {
    ViewController::setRepresentedObject(value);
    NGXDocument* doc = TVSettingViewController::documentOf(value);
    if (!doc) return;
    document_ = doc;
    doc->addDelegate(this);
    if (isViewLoaded()) update();
    for (auto& [tab, page] : viewControllerDic_) {
        page.panel->loadViewIfNeeded();
        page.panel->setRepresentedObject(value);
    }
}

void SidebarViewController::viewWillAppear() {
    ViewController::viewWillAppear();
    if (!observingPrinter_) {
        printerObserver_ = ScopedObserver(QString::fromLatin1(printerChangedNotification), nullptr,
                                          [this](const Notification&) { printerChanged(); });
        observingPrinter_ = true;
    }
    changeSidebarItem();
}

void SidebarViewController::printerChanged() { changeSidebarItem(); }

void SidebarViewController::changeSidebarItem() {
    NGXDocument* doc = document();
    if (!doc) return;
    createSidebarItems(SidebarTab::items(doc->selectedObjects(), *doc));
}

void SidebarViewController::createSidebarItems(const SidebarTab::TabList& items) {
    // A tab whose scene yields no panel never joins the row, so the row and
    // tabItems_ stay position for position the same.
    SidebarTab::TabList shown;
    std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
                 [this](SidebarTabItem tab) { return viewControllerDic_.count(tab) != 0; });
    SidebarTab::TabList sortedNew = shown, sortedOld = tabItems_;
    std::sort(sortedNew.begin(), sortedNew.end());
    std::sort(sortedOld.begin(), sortedOld.end());
    if (sortedNew == sortedOld) return;

    // While tabItems_ is empty the tab view's reports store nothing.
    tabItems_.clear();
    tabView_->setUpdatesEnabled(false);
    while (tabView_->count() > 0) tabView_->removeTab(0);
    for (SidebarTabItem tab : shown) {
        const Page& page = viewControllerDic_.at(tab);
        tabView_->addTab(page.page, page.panel->title());
    }
    tabView_->setUpdatesEnabled(true);
    tabItems_ = shown;
    selectTabIndex();
}

void SidebarViewController::selectTabIndex() {
    NGXDocument* doc = document();
    if (!doc || tabView_->count() == 0) return;
    int index = 0;
    if (auto remembered = AppPreferences::Sidebar::tabItem(doc->selectedObjects())) {
        auto it = std::find(tabItems_.begin(), tabItems_.end(), *remembered);
        if (it != tabItems_.end()) index = int(it - tabItems_.begin());
    }
    if (tabView_->currentIndex() == index)
        // The tab view reports no change; the sidebar's own choice is still
        // remembered like a user's.
        saveTabSetting();
    else
        tabView_->setCurrentIndex(index);
}

void SidebarViewController::tabDidSelect(int) {
    // The row is drawn at once, before the new page's panel refreshes.
    repaint();
    saveTabSetting();
}

void SidebarViewController::saveTabSetting() {
    if (tabItems_.empty()) return;
    NGXDocument* doc = document();
    if (!doc) return;
    const auto tab = selectedTab();
    if (!tab || *tab == SidebarTabItem::unselected) return;
    // A tab the store already holds is not written again: every write makes
    // the settings file go to disk.
    for (const auto& object : doc->selectedObjects())
        if (object && AppPreferences::Sidebar::tabItem(*object) != *tab) AppPreferences::Sidebar::save(*tab, *object);
}

void SidebarViewController::ngxDocumentDidChangeSelectedObjects(NGXDocument&, const ObjectList&, const ObjectList&,
                                                                const ObjectList&) {
    changeSidebarItem();
}

// Selecting cells reports a parameter change of the lone table: only then can
// its row turn into the one with the Cell tab.
void SidebarViewController::ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument&, const ObjectList& selected) {
    if (selected.size() == 1 && std::dynamic_pointer_cast<NCWTable>(selected.front())) changeSidebarItem();
}
