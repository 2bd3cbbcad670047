#pragma once
// The property sidebar beside the label: a tab row of the panels the current
// selection calls for. It makes one panel per tab kind when it is made and
// keeps them for its whole life, shows the tab remembered for the selected
// kind, remembers a newly chosen tab, and follows the selection, a lone
// table's cell selection and the printer.
#include "Document/NGXDocumentDelegate.h"
#include "LabelObjectSettings/SidebarTabItem.h"
#include "LabelObjectSettings/ViewController.h"
#include "NotificationCenter.h"

#include <QPointer>

#include <map>

class NGXDocument;
class QScrollArea;
class QTabWidget;
class TVSettingViewController;

class SidebarViewController : public ViewController, public NGXDocumentDelegate {
    Q_OBJECT
public:
    explicit SidebarViewController(QWidget* parent = nullptr);
    ~SidebarViewController() override;

    // A document binds the sidebar and every panel; the row follows at the
    // next appearance or change.
    void setRepresentedObject(const QVariant& value) override;

    QTabWidget* tabView() const { return tabView_; }
    const SidebarTab::TabList& tabItems() const { return tabItems_; }
    // The kept panel of a tab; none when its scene yields no panel.
    TVSettingViewController* panel(SidebarTabItem tab) const;
    // The tab shown now, if any.
    std::optional<SidebarTabItem> selectedTab() const;

    void printerChanged();
    void changeSidebarItem();

    void ngxDocumentDidChangeSelectedObjects(NGXDocument& document, const ObjectList& selected,
                                             const ObjectList& added, const ObjectList& removed) override;
    void ngxDocumentDidChangeSelectedObjectsParameter(NGXDocument& document, const ObjectList& selected) override;

    // The scene "sidebarContainer" of the layout "Sidebar", a container
    // holding one sidebar; registered once.
    static void registerLayout();

protected:
    void viewWillAppear() override;

private:
    struct Page {
        TVSettingViewController* panel = nullptr;
        QScrollArea* page = nullptr;
    };
    NGXDocument* document() const;
    void createSidebarItems(const SidebarTab::TabList& items);
    void selectTabIndex();
    void saveTabSetting();
    void tabDidSelect(int index);

    QPointer<NGXDocument> document_;
    QTabWidget* tabView_ = nullptr;
    SidebarTab::TabList tabItems_;
    std::map<SidebarTabItem, Page> viewControllerDic_;
    ScopedObserver printerObserver_;
    bool observingPrinter_ = false;
};
