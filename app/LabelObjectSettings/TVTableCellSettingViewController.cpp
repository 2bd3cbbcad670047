/*
 * Hosts the setting panels that suit the contents of a table's selected cells, with a menu for
 * putting new content into them. A refresh works out the tabs, titles the menu button, lays out
 * the segment row and swaps in the panel of the chosen segment. The panels are kept in
 * viewControllerDic_ for this widget's lifetime, and stackLayout_ holds just the one on show. Menu
 * items carry a selector name, which is sent up the parent chain to the first object that has such
 * a method. A click on a segment stores its tab, and the next refresh reads it back.
 */
#include "LabelObjectSettings/TVTableCellSettingViewController.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "LabelObjectSettings/LayoutRegistry.h"
#include "LabelObjectSettings/TVSegmentedControl.h"
#include "LabelObjectTool/InsertTimestampFormats.h"
#include "MainWindow/TagNumber.h"

#include "NCWDateFormat.h"
#include "NCWNgx.h"
#include "NCWObjectType.h"
#include "NCWTimeFormat.h"
#include "Object/NCWClipart.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QToolButton>
#include <QVBoxLayout>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

using Tab = SidebarTabItem;

QString localized(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

// The display name of a kind of object.
QString name(NCWObjectType type) {
    // Indexed by the type's position, so the entries have to stay in the order of NCWObjectType,
    // with one for each type.
    static const char* const keys[] = {"Text",  "Timestamp",    "Frame", "Symbol",    "Bar Code",
                                       "Image", "Poly",         "Rect",  "Calendar",  "Clip Art",
                                       "Table", "Arrange Text", "Group", "Background"};
    return localized(keys[type.position()]);
}

// Now, in the user's locale, through the platform's date formatter.
QString nowFormatted(const std::string& pattern) {
    // ICU functions return at once when handed a status that already holds a failure, so it must
    // start as U_ZERO_ERROR. Warnings do not count as failures for U_FAILURE; a real failure gives
    // an empty string.
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(pattern), icu::Locale::getDefault(), status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text;
    formatter.format(icu::Calendar::getNow(), text, status);
    if (U_FAILURE(status)) return {};
    std::string out;
    text.toUTF8String(out);
    return QString::fromStdString(out);
}

}  // namespace

// One list serves both the creation of the panels and the choice of tabs, so a tab offered in the
// row is one that a panel was asked for.
const SidebarTab::TabList TVTableCellSettingViewController::targetItems = {
    Tab::text,    Tab::arrangeText, Tab::barcode,    Tab::symbol,       Tab::image,
    Tab::clipArt, Tab::timestamp,   Tab::unselected, Tab::multiselected};

// The hosted panels are created for CellObject, the contents of the cells. This panel keeps the
// default mode and so gets the table itself as its target, which is what
// reflectSelectedObjectsInfo looks for.
TVTableCellSettingViewController::TVTableCellSettingViewController(QWidget* parent)
    : TVSettingViewController(parent),
      viewControllerDic_(
          SidebarTab::createViewControllersDictionary(targetItems, TargetObjectMode::CellObject)) {}

// The hosted pages go before the widgets they sit in.
TVTableCellSettingViewController::~TVTableCellSettingViewController() {
    // The dictionary's smart pointers own the panels, although a panel that has been shown also
    // has a widget parent. A QObject destroyed first leaves its parent's list of children, so the
    // parent does not delete it again.
    viewControllerDic_.clear();
}

void TVTableCellSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVTableCellSettingViewController>(
        QStringLiteral("TableProperty"), QStringLiteral("TableCellViewController"));
}

TVSettingViewController* TVTableCellSettingViewController::viewController(SidebarTabItem tab) const {
    const auto it = viewControllerDic_.find(tab);
    return it == viewControllerDic_.end() ? nullptr : it->second.get();
}

TVSettingViewController* TVTableCellSettingViewController::shownViewController() const {
    // changeSettingView keeps a single item in the layout, so the first one is the panel on show.
    if (!stackLayout_ || stackLayout_->count() == 0) return nullptr;
    return qobject_cast<TVSettingViewController*>(stackLayout_->itemAt(0)->widget());
}

void TVTableCellSettingViewController::setRepresentedObject(const QVariant& value) {
    TVSettingViewController::setRepresentedObject(value);
    // Hidden panels get the value too, so each is bound to the document before it is swapped in.
    for (const auto& [tab, panel] : viewControllerDic_) panel->setRepresentedObject(value);
}

void TVTableCellSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* attributeRow = new QHBoxLayout;
    descriptionLabel = new QLabel(this);
    attributeRow->addWidget(descriptionLabel);
    objectSelectButton = new QToolButton(this);
    objectSelectButton->setObjectName(QStringLiteral("objectSelectButton"));
    objectSelectButton->setPopupMode(QToolButton::InstantPopup);
    objectSelectButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    objectSelectButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    attributeRow->addWidget(objectSelectButton, 1);
    layout->addLayout(attributeRow);
    // Starts without segments; updateObjectSettingSegment sets their number on each refresh.
    settingSegment = new TVSegmentedControl({}, this);
    settingSegment->setObjectName(QStringLiteral("settingSegment"));
    layout->addWidget(settingSegment);
    settingStackView = new QWidget(this);
    settingStackView->setObjectName(QStringLiteral("settingStackView"));
    stackLayout_ = new QVBoxLayout(settingStackView);
    stackLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingStackView, 1);
    connect(settingSegment, &TVSegmentedControl::activated, this, [this] { onClickSettingSegment(); });
    // The menu has to exist before localize, which translates its titles in place and fills the
    // clip art submenu.
    buildObjectMenu();
    localize();
}

void TVTableCellSettingViewController::buildObjectMenu() {
    // Made without a parent, and setMenu does not take ownership, so objectMenu_ is what keeps the
    // menu alive.
    objectMenu_ = std::make_unique<QMenu>();
    auto item = [this](QMenu* menu, const QString& title, const char* selector, int tag = 0) {
        QAction* a = menu->addAction(title);
        // An item without a tag gets no data, which reads back as 0 through toInt.
        if (tag) a->setData(tag);
        connect(a, &QAction::triggered, this, [this, a, selector] { sendAction(selector, a); });
        return a;
    };
    QMenu* menu = objectMenu_.get();
    item(menu, QStringLiteral("Text"), "insertTextInCell:");
    QMenu* arrange = menu->addMenu(QStringLiteral("Arrange Text"));
    // Tags are counted up from Straight, so the four titles must follow the order of the enum's
    // values; the last one gets Straight + 3.
    int arrangeTag = int(TagNumber::ArrangeText::Straight);
    for (const char* t : {"Straight Line", "Broken Line", "Circle", "Arc"})
        item(arrange, QString::fromUtf8(t), "insertArrangeTextInCell:", arrangeTag++);
    QMenu* barcode = menu->addMenu(QStringLiteral("Bar Code"));
    for (const TagNumber::DesignItem& b : TagNumber::barcodeItems)
        item(barcode, QString::fromUtf8(b.title), "insertBarcodeInCell:", b.tag);
    QMenu* symbol = menu->addMenu(QStringLiteral("Symbol"));
    // Counted in the same way: the 11 titles run from NX_Dingbats1 to NX_Dingbats1 + 10, and a
    // title put in between would shift the tags after it.
    int symbolTag = int(TagNumber::Symbol::NX_Dingbats1);
    for (const char* t :
         {"NX Dingbats 1", "NX Dingbats 2", "NX Dingbats 3", "NX Dingbats 4", "Symbol", "Webdings",
          "Wingdings", "Wingdings 2", "Wingdings 3", "NX Symbol 1", "NX Symbol 2"})
        item(symbol, QString::fromUtf8(t), "insertSymbolInCell:", symbolTag++);
    item(menu, QStringLiteral("Image"), "insertImageInCell:");
    clipArtMenu = menu->addMenu(QStringLiteral("Clip Art"));
    QMenu* timestamp = menu->addMenu(QStringLiteral("Timestamp"));
    item(timestamp, QStringLiteral("Date"), "insertTimestampInCell:", int(TagNumber::Timestamp::Date));
    item(timestamp, QStringLiteral("Time"), "insertTimestampInCell:", int(TagNumber::Timestamp::Time));
    connect(timestamp, &QMenu::aboutToShow, this, [this, timestamp] { menuWillOpen(timestamp); });
    objectSelectButton->setMenu(menu);
}

void TVTableCellSettingViewController::localize() {
    descriptionLabel->setText(sidebarString(QStringLiteral("Attribute")));
    localizeMenuItem(objectSelectButton->menu());
    // Comes after the translation pass, so the category names added here are not run through it.
    rebuildClipArtMenu();
}

void TVTableCellSettingViewController::localizeMenuItem(QMenu* menu) {
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        // The present text is used as the key, so the titles have to be the untranslated ones at
        // this point.
        a->setText(sidebarString(a->text()));
        // An action without a submenu passes null here, which ends the recursion.
        localizeMenuItem(a->menu());
    }
}

void TVTableCellSettingViewController::rebuildClipArtMenu() {
    std::vector<std::string> categories;
    {
        // A scratch label for the default printer, gone before the menu is made.
        NCWNgx scratch;
        auto clipart = std::dynamic_pointer_cast<NCWClipart>(
            scratch.sheet().objectManager().newObject(NCWObjectType::CLIPART));
        // Without a clip art object the submenu keeps the entries it has, since it is cleared only
        // further down.
        if (!clipart) return;
        categories = clipart->categoryList();
    }
    clipArtMenu->clear();
    // The engine's names as they are: the command reads the category from the title.
    for (const std::string& category : categories) {
        QAction* a = clipArtMenu->addAction(QString::fromStdString(category));
        connect(a, &QAction::triggered, this, [this, a] { sendAction("insertClipArtInCell:", a); });
    }
}

// Finds the receiver by name. "insertBarcodeInCell:" becomes "insertBarcodeInCell(QObject*)", and
// the first object from this panel upwards whose meta-object lists that method is called with the
// action as its argument. When none has it, nothing happens.
void TVTableCellSettingViewController::sendAction(const char* selector, QObject* sender) {
    QByteArray name(selector);
    if (name.endsWith(':')) name.chop(1);
    // indexOfMethod compares with normalized signatures, so there must be no blanks in this one.
    const QByteArray signature = name + "(QObject*)";
    for (QObject* o = this; o; o = o->parent()) {
        if (o->metaObject()->indexOfMethod(signature.constData()) < 0) continue;
        QMetaObject::invokeMethod(o, name.constData(), Q_ARG(QObject*, sender));
        return;
    }
}

// Gives the timestamp items the present date and time as titles, anew each time the submenu opens.
// Submenus, and items whose tag is no timestamp, keep their titles.
void TVTableCellSettingViewController::menuWillOpen(QMenu* menu) {
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        if (a->menu()) continue;
        const std::optional<TagNumber::Timestamp> stamp = TagNumber::timestamp(a->data().toInt());
        if (!stamp) continue;
        a->setText(nowFormatted(*stamp == TagNumber::Timestamp::Date ? defaultDateFormat.formatValue()
                                                                     : defaultTimeFormat.formatValue()));
    }
}

void TVTableCellSettingViewController::viewWillAppear() {
    TVSettingViewController::viewWillAppear();
    // The base only queues its refresh. This one runs at once, so the fitting panel is in place
    // before the queued one comes.
    reflectSelectedObjectsInfo(targetObjects());
}

// Null unless exactly one object is selected and it is a table. The click handler needs this
// because it is handed no targets.
std::shared_ptr<NCWTable> TVTableCellSettingViewController::targetTableObject() const {
    NGXDocument* doc = document();
    if (!doc) return nullptr;
    const ObjectList selected = doc->selectedObjects();
    return selected.size() == 1 ? std::dynamic_pointer_cast<NCWTable>(selected.front()) : nullptr;
}

void TVTableCellSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    NGXDocument* doc = document();
    // Anything but a single table leaves the row and the panel as they were.
    if (!doc || !isViewLoaded() || objects.size() != 1) return;
    auto table = std::dynamic_pointer_cast<NCWTable>(objects.front());
    if (!table) return;
    updateUI(*table, tabItems(*table, *doc), *doc);
}

// The result has at least one tab: unselected when the selected cells hold no objects,
// multiselected when no tab is found for the objects they hold.
SidebarTab::TabList TVTableCellSettingViewController::tabItems(const NCWTable& table, NGXDocument& document) {
    const ObjectList contents = table.selectedCellObjects();
    if (contents.empty()) return {Tab::unselected};
    SidebarTab::TabList tabs = SidebarTab::items(contents, document, targetItems);
    if (tabs.empty()) tabs = {Tab::multiselected};
    return tabs;
}

void TVTableCellSettingViewController::updateUI(const NCWTable& table, const SidebarTab::TabList& tabs,
                                                NGXDocument&) {
    updateObjectSelectMenuTitle(table);
    updateObjectSettingSegment(table, tabs);
}

void TVTableCellSettingViewController::updateObjectSettingSegment(const NCWTable& table,
                                                                  const SidebarTab::TabList& tabs) {
    const int count = int(tabs.size());
    settingSegment->setSegmentCount(count);
    if (count == 0) return;
    // Equal shares of what the margin leaves: with 200 left, four segments get 50 each.
    const double width = (settingSegment->width() - segmentMargin) / count;
    for (int i = 0; i < count; ++i) {
        settingSegment->setLabel(SidebarTab::title(tabs[size_t(i)]), i);
        settingSegment->setWidth(width, i);
    }
    settingSegment->setSelectedSegment(-1);
    // With a single segment there is nothing to choose, so the row is disabled.
    settingSegment->setEnabled(count > 1);

    // Shared with the sidebar: the tab last chosen for the first content's kind.
    const std::optional<SidebarTabItem> stored =
        AppPreferences::Sidebar::tabItem(table.selectedCellObjects());
    // With text and image as tabs and image stored, the index is 1. With nothing stored, or a tab
    // that the present contents do not offer, it is 0.
    const auto at = stored ? std::find(tabs.begin(), tabs.end(), *stored) : tabs.end();
    const int index = at == tabs.end() ? 0 : int(at - tabs.begin());
    // Selecting from code emits no activated signal, so this default is not stored as a choice of
    // the user. That is also why the panel is changed by a direct call below.
    settingSegment->setSelectedSegment(index);
    changeSettingView(tabs[size_t(index)]);
}

void TVTableCellSettingViewController::changeSettingView(SidebarTabItem tab) {
    TVSettingViewController* panel = viewController(tab);
    if (!panel || !stackLayout_) return;
    // A refresh that ends on the same tab leaves the panel untouched and does not hide and show it
    // again.
    if (stackLayout_->indexOf(panel) >= 0) return;
    // The pages not shown stay hidden, so the document's reports pass them by.
    while (QLayoutItem* item = stackLayout_->takeAt(0)) {
        // takeAt hands over the layout item but not the widget. The item is deleted here, while
        // the panel is only hidden, as the dictionary owns it and it may be shown again.
        if (QWidget* w = item->widget()) w->hide();
        delete item;
    }
    panel->setParent(settingStackView);
    stackLayout_->addWidget(panel);
    // Needed as the last step: a widget becomes hidden when its parent changes, and a panel used
    // before was hidden when it was taken out.
    panel->show();
}

void TVTableCellSettingViewController::onClickSettingSegment() {
    NGXDocument* doc = document();
    const std::shared_ptr<NCWTable> table = targetTableObject();
    if (!doc || !table) return;
    // Worked out afresh from the table, since the row keeps only titles and not the tabs behind
    // them.
    const SidebarTab::TabList tabs = tabItems(*table, *doc);
    const int index = settingSegment->selectedSegment();
    // The selection moved on since the row was laid out.
    if (index < 0 || size_t(index) >= tabs.size()) return;
    const SidebarTabItem tab = tabs[size_t(index)];
    changeSettingView(tab);
    // Stored for the contents of all the selected cells, so the next refresh finds this tab and
    // does not fall back on the first one.
    for (const auto& object : table->selectedCellObjects())
        if (object) AppPreferences::Sidebar::save(tab, *object);
}

void TVTableCellSettingViewController::updateObjectSelectMenuTitle(const NCWTable& table) {
    std::vector<std::optional<NCWObjectType>> kinds;
    for (const auto& cell : table.selectedCells) {
        // A cell without an object goes in as an empty entry and is not skipped, so a text cell
        // selected together with an empty one is titled as multiple.
        const std::shared_ptr<NCWObject> object = cell ? cell->object() : nullptr;
        kinds.push_back(object ? NCWObjectType::type(*object) : std::nullopt);
    }
    // None when the cells differ, and also when all of them are empty.
    const std::optional<NCWObjectType> common = CommonOperateWrapper::extractUniqValue(kinds);
    objectSelectButton->setText(common ? name(*common) : sidebarString(QStringLiteral("Multiple")));
}
