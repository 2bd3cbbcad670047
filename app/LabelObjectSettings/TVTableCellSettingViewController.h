#pragma once
// The Cell tab of a lone table with selected cells. It edits nothing itself:
// a segment row offers the pages that suit the objects in the selected cells
// (each an ordinary panel working on the cells' objects), the page chosen
// for a kind of object is remembered for that kind, and the "Attribute"
// pop-up names what the cells hold and puts a new object into them through
// the window's insert-in-cell commands.
#include "LabelObjectSettings/SidebarTabItem.h"
#include "LabelObjectSettings/TVSettingViewController.h"

#include <QPointer>

#include <memory>

class NCWTable;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class TVSegmentedControl;

class TVTableCellSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    // Which pages exist; the segments follow the tabs' raw values.
    static const SidebarTab::TabList targetItems;
    // The width the segments leave free when they share the control's.
    static constexpr double segmentMargin = 6.0;

    explicit TVTableCellSettingViewController(QWidget* parent = nullptr);
    ~TVTableCellSettingViewController() override;

    // The scene "TableCellViewController" of the layout "TableProperty".
    static void registerLayout();

    // The page of the shown tab is the only widget in its layout.
    QWidget* settingStackView = nullptr;
    QToolButton* objectSelectButton = nullptr;
    TVSegmentedControl* settingSegment = nullptr;
    QLabel* descriptionLabel = nullptr;
    QMenu* clipArtMenu = nullptr;

    // The hosted page of a tab; none for a tab without a panel.
    TVSettingViewController* viewController(SidebarTabItem tab) const;
    // The page shown now, if any.
    TVSettingViewController* shownViewController() const;

    // Binds every hosted page to the same document.
    void setRepresentedObject(const QVariant& value) override;
    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

    void onClickSettingSegment();
    // Puts the current date and time in the default formats into the
    // timestamp items of a menu about to open.
    void menuWillOpen(QMenu* menu);

    // The tabs offered for the contents of the table's selected cells;
    // never empty.
    static SidebarTab::TabList tabItems(const NCWTable& table, NGXDocument& document);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    std::shared_ptr<NCWTable> targetTableObject() const;
    void updateUI(const NCWTable& table, const SidebarTab::TabList& tabs, NGXDocument& document);
    void updateObjectSettingSegment(const NCWTable& table, const SidebarTab::TabList& tabs);
    void changeSettingView(SidebarTabItem tab);
    void updateObjectSelectMenuTitle(const NCWTable& table);
    void buildObjectMenu();
    void localize();
    void localizeMenuItem(QMenu* menu);
    void rebuildClipArtMenu();
    // Runs a window command ("insertSymbolInCell:") on the first widget up
    // the chain that answers it.
    void sendAction(const char* selector, QObject* sender);

    SidebarTab::PanelDictionary viewControllerDic_;
    QVBoxLayout* stackLayout_ = nullptr;
    std::unique_ptr<QMenu> objectMenu_;
};
