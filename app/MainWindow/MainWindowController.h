#pragma once
// One document window: the toolbar, the three panes (label settings, the
// label area over an optional lower pane, the property sidebar), the pane
// toggles, the print-dialog notifications, the alerts, and the commands of
// the window, which run by their names.
#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "Document/NGXDocument.h"
#include "LabelObjectTool/InsertCalendarObjectViewController.h"
#include "LabelObjectTool/InsertClipArtObjectViewController.h"
#include "LabelObjectTool/InsertFavoriteImageViewController.h"
#include "LabelObjectTool/InsertFrameObjectViewController.h"
#include "LabelObjectTool/InsertSymbolObjectViewController.h"
#include "LabelObjectTool/InsertTableObjectViewController.h"
#include "LabelObjectTool/InsertTimestampObjectViewController.h"
#include "LabelRuler/SplitLineView.h"
#include "MainWindow/TagNumber.h"
#include "NCWContactType.h"
#include "NCWObjectType.h"
#include "NGXView.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class LabelViewController;
class NCWBarcode;
class NCWTable;
class NCWTableCell;
class QMimeData;
class NGXView;
class QAction;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QVariantAnimation;

class MainWindowController : public QMainWindow,
                             public InsertClipArtObjectDelegate,
                             public InsertSymbolObjectDelegate,
                             public InsertFrameObjectDelegate,
                             public InsertTimestampObjectViewControllerDelegate,
                             public InsertCalendarObjectViewControllerDelegate,
                             public InsertTableObjectViewControllerDelegate,
                                                          public EditArrangeTextDataViewControllerDelegate,
                             public InsertFavoriteImageDelegate {
    Q_OBJECT
public:
    explicit MainWindowController(QWidget* parent = nullptr);
    ~MainWindowController() override;

    // The document shown, one of DocumentController's; assigning binds the
    // panes to it. The document leaves the controller with its window.
    NGXDocument* document() const { return document_.data(); }
    void setDocument(NGXDocument* document);
    NGXDocument* currentNgxDocument() const { return document_.data(); }
    NGXView* ngxView() const;
    NGXView::EditMode currentEditMode() const;

    // Runs a command by name ("saveDocument:"); false when the window has none.
    bool perform(const QString& selector, QObject* sender);
    // Whether the window has a slot for the command.
    static bool hasCommand(const QString& selector);
    // Closes the window once its document has answered the close question
    // (which may wait on a sheet); `done` learns whether it closed.
    void closeAsking(std::function<void(bool closed)> done);

    static constexpr const char* openPrintDialogNotification = "openPrintDialogNotification";
    static constexpr const char* closePrintDialogNotification = "closePrintDialogNotification";
    static constexpr const char* disableMiniaturizeButtonNotification = "disableMiniaturizeButtonNotification";
    static constexpr const char* enableMiniaturizeButtonNotification = "enableMiniaturizeButtonNotification";
    // While the print settings sheet or the system print panel is up (in
    // any window), Print is not offered; a window opened then starts so.
    static bool isPrintDialogShown();

    const double printViewWidth = 220;
    const double sidebarWidth = 280;
    double changeSizeAmount = 2;
    double changeSizeMinimum = 0;
    bool printViewHidden = false;
    bool sidebarHidden = false;

    QWidget* printViewController = nullptr;
    LabelViewController* labelViewController = nullptr;
    QWidget* sidebarViewController = nullptr;
    QSplitter* splitViewController = nullptr;
    QHBoxLayout* stackView = nullptr;
    // The widths the two side panes go to (their constraints' constants).
    double printViewConstraint() const { return printTarget_; }
    double sidebarConstraint() const { return sidebarTarget_; }

    QToolBar* toolbar = nullptr;
    QAction *viewToolbarButton = nullptr, *scaleToolbarButton = nullptr, *zoomToolbarButton = nullptr,
            *textToolbarButton = nullptr, *imageToolbarButton = nullptr, *shapeToolbarButton = nullptr,
            *calenderToolbarButton = nullptr, *tableToolbarButton = nullptr, *addressbookToolbarButton = nullptr,
            *clipArtToolbarButton = nullptr, *arrangetextToolbarButton = nullptr, *printToolbarButton = nullptr,
            *barcodeToolbarButton = nullptr, *frameToolbarButton = nullptr, *symbolToolbarButton = nullptr,
            *timestampToolbarButton = nullptr, *databaseToolbarButton = nullptr;
    QMenu *barcodeToolbarMenu = nullptr, *arrangeTextToolbarMenu = nullptr, *shapeToolbarMenu = nullptr;
    QComboBox* scalePopupButton = nullptr;
    QToolButton *zoomOutButton = nullptr, *zoomInButton = nullptr;
    QAction* changeUnitMenuItem = nullptr;
    QAction* showLabelSettingMenuItem = nullptr;

    // Gives every toolbar item its menu form, which the label-only toolbar
    // shows in place of the item's own control.
    void updateToolbarLabelOnlyMenu();
    // The menu form of a toolbar item; none for spaces.
    QAction* menuFormRepresentation(QAction* item) const;
    // Shows the toolbar in its label-only form or with its icons and
    // controls; what View > Customize Toolbar… switches, and what a new
    // window takes from the settings.
    void setToolbarLabelOnly(bool on);
    bool isToolbarLabelOnly() const;
    // The toolbar's context menu: the View menu's toolbar items, which keep
    // what they choose in the settings (the toolkit's own menu only hid the
    // toolbar, for this window and this run).
    QMenu* createPopupMenu() override;

    // Text lookup of the window.
    static QString getString(const QString& key);
    void changeLabelSettingLanguage();

    // An application-modal alert; true when the first button was chosen.
    bool showAlert(const QString& message, const std::optional<QString>& informativeText = std::nullopt,
                   bool hasOK = true, bool hasCancel = true, const std::optional<QString>& okMessage = std::nullopt,
                   const std::optional<QString>& cancelMessage = std::nullopt);
    // Tests answer alerts themselves: the buttons' titles in, the chosen index out.
    static std::function<int(const QString& message, const QStringList& buttons)> alertPresenter;

    // The pane under the label: the record grid while the document has a
    // database, else the drop pane that links a dropped file.
    void insertDatabaseView(bool hasDatabase);
    // ---- connecting a database (MainWindowDatabase.cpp)
    // The connect sheet, its path field showing the given path or else the
    // linked file's, once an existing link was given up.
    void showSelectDbFileView(const std::optional<QString>& dbFilePath = std::nullopt);
    void connectDbFile(const QString& dbFilePath, bool headerRowContainsFieldNames);
    void disconnectDbFile();
    // Asks before an active source is dropped; true when the caller may go on.
    bool confirmDisconnect(bool addressBook, bool database);
    // The merge-field dialog and the joined fields list of the linked
    // database, window-modal.
    void showDatabaseMergeField();
    void showJoinFields();
    // ---- the address book (MainWindowAddress.cpp)
    void insertAddressView();
    void removeAddressView();
    void connectAddressBook();
    void disconnectAddressBook();
    bool confirmAddressBookPermission();
    // The address-book field link-up, run modally.
    void showMergeField();
    // The address field-linking dialog while it is open.
    QPointer<QDialog> addressMargeFieldWindowController;
    void showInsertAddressView();
    // The insert sheet's choice: one linked text per attribute, selected.
    void insertAddressContact(const VCardContact& contact, const std::vector<NCWContactType>& types);

public slots:
    void database_FirstRecord(QObject* sender);
    void database_LastRecord(QObject* sender);
    void database_Search(QObject* sender);
    void database_Sort(QObject* sender);
    void database_Connect(QObject* sender);
    // The toolbar's Database and Address Book items.
    void loadDatabaseConnecting(QObject* sender);
    void loadAddressConnecting(QObject* sender);
    void database_Disconnect(QObject* sender);
    void database_MergeField(QObject* sender);
    void database_ConnectField(QObject* sender);
    void addressBook_Insert(QObject* sender);
    void addressBook_MergeField(QObject* sender);
    void addressBook_Open_Close(QObject* sender);
    void toggleSettings(QObject* sender);
    void showLabelSetting(QObject* sender);
    void showObjectSetting(QObject* sender);
    void printDialogOpened();
    void printDialogClosed();
    void disableMiniaturizeButton();
    void enableMiniaturizeButton();
    void customizeToolbar(QObject* sender);
    void toggleToolbarShown(QObject* sender);
    void saveDocument(QObject* sender);
    void saveDocumentAs(QObject* sender);
    // File > Revert To: the label as last saved, as last opened.
    void revertDocumentToSaved(QObject* sender);
    void revertDocumentToOpened(QObject* sender);
    void performClose(QObject* sender);
    void undo(QObject* sender);
    void redo(QObject* sender);
    void performMiniaturize(QObject* sender);
    // Window > Zoom: between the full screen area and the size before.
    void performZoom(QObject* sender);

    // Zoom, scale, rulers and unit (MainWindowZoom.cpp).
    void changeScale(QObject* sender);
    void changeZoom(QObject* sender);
    void view_ZoomIn(QObject* sender);
    void view_ZoomOut(QObject* sender);
    void view_ActualSize(QObject* sender);
    void showOrHideRulers(QObject* sender);
    void toggleUnit(QObject* sender);
    // Format menu (MainWindowFormat.cpp): each acts on every selected object
    // (or selected cell object) of its kind, one undo step per command.
    void format_Bold(QObject* sender);
    void format_Italic(QObject* sender);
    void format_Underline(QObject* sender);
    void format_DoubleUnderline(QObject* sender);
    void format_Strikethrough(QObject* sender);
    void format_DoubleStrikethrough(QObject* sender);
    void format_ShadowLight(QObject* sender);
    void format_Shadow(QObject* sender);
    void format_Outline(QObject* sender);
    void format_Surround(QObject* sender);
    void format_Frameout(QObject* sender);
    void format_InvertTextColors(QObject* sender);
    void format_Bigger(QObject* sender);
    void format_Smaller(QObject* sender);
    void format_UseDefault(QObject* sender);
    void format_Tighten(QObject* sender);
    void format_Loosen(QObject* sender);
    void format_AlignLeft(QObject* sender);
    void format_AlignCenter(QObject* sender);
    void format_AlignRight(QObject* sender);
    void format_Justify(QObject* sender);
    void format_Numbering(QObject* sender);
    // Outside the edit funnel: no undo step.
    void format_Background(QObject* sender);
    // Layout menu (MainWindowLayout.cpp).
    void layout_Group(QObject* sender);
    void layout_Ungroup(QObject* sender);
    void layout_BringForward(QObject* sender);
    void layout_BringToFront(QObject* sender);
    void layout_SendBackward(QObject* sender);
    void layout_SendToBack(QObject* sender);
    void layout_Left(QObject* sender);
    void layout_Center(QObject* sender);
    void layout_Right(QObject* sender);
    void layout_Top(QObject* sender);
    void layout_Middle(QObject* sender);
    void layout_Bottom(QObject* sender);
    void layout_AlignToPrintArea(QObject* sender);
    void layout_RotateRight(QObject* sender);
    void layout_RotateLeft(QObject* sender);
    void layout_Larger(QObject* sender);
    void layout_Smaller(QObject* sender);
    void layout_Maximum(QObject* sender);
    void layout_MaximumMaintainRatio(QObject* sender);
    void layout_AlignWithGuideLine(QObject* sender);
    // Table menu (MainWindowTable.cpp).
    void addRowToTableObject(QObject* sender);
    void addColumnToTableObject(QObject* sender);
    void deleteRowFromTableObject(QObject* sender);
    void deleteColumnFromTableObject(QObject* sender);
    void mergeSelectedTableCell(QObject* sender);
    void unmergeSelectedTableCell(QObject* sender);
    void equalHeightOfSelectedTableCell(QObject* sender);
    void equalWidthOfSelectedTableCell(QObject* sender);
    // Help (MainWindowHelp.cpp).
    void openSupportSite(QObject* sender);
    void openTroubleShooting(QObject* sender);
    // Help > Nuvex Editor Help: the support pages are the editor's help.
    void showHelp(QObject* sender);
    void orderFrontStandardAboutPanel(QObject* sender);

public:
    void changeZoomSegmentEnabledState();
    void changeUnitLanguage();
    // Retitles the toolbar, its three pull-downs and the two state-dependent
    // items in the user's language; called once when the window is built.
    void setLanguage();
    void setToolbarButtonLabel(QAction* item, const QString& key);

    // Menu validation (MenuValidation.cpp): sets the item's title or check
    // and answers whether its command applies now.
    bool validateMenuItem(QAction* item) const;
    static bool isSettingBarcodePrinter();
    bool isLayoutAlignEnable() const;
    bool isMenuDatabaseFirstRecordEnable() const;
    bool isMenuDatabaseLastRecordEnable() const;
    bool isMenuDatabaseSortEnable() const;
    NGXDocument::ObjectList allDataBaseObjects() const;
    // The label links a database file whose records are at hand: the file is
    // there, or the records read from it are still held although it has been
    // moved or deleted since. The grid, the print and the menu then all work
    // on those records, and the link can be dropped.
    bool isDatabaseLinked() const;
    bool hasAddressView() const;
    // Before the barcode toolbar menu opens: the alert while no printer was
    // ever connected.
    void menuWillOpen(QMenu* menu);

signals:
    void closed(MainWindowController* controller);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void connectZoomControls();
    void connectMenuValidation();
    // Applies a scale item's title ("75%"); a title without leading digits changes nothing.
    void applyScaleTitle(const QString& title);
    // Redraws the window's content with the rulers and the canvas in it.
    void setContentNeedsDisplay();
    void zoom(bool zoomOut);
    void windowDidLoad();
    void buildToolbar();
    void bindDocument();
    void animatePane(QWidget* pane, double& target, double to);
    void showAlertLater(const QString& message);
    void updateTitle();
    // The pane below the label for what the label is linked to: the address
    // book, the database's records, or the drop pane.
    void showDataPane();
    void revertDocument(LabelVersions::Kind kind);

    // ---- insert commands (MainWindowInsert.cpp)
public:
    NGXView* editingView() const;
    // Ends text editing and polygon entry, then one edit cycle: the object
    // made by process becomes the selection.
    void addObject(NCWObjectType type, const std::function<std::shared_ptr<NCWObject>()>& process);
    // The table the Table menu works on: the one selected object when it is a table.
    std::shared_ptr<NCWTable> editTargetTableObject() const;
    // Whether every selected object (at least one) takes font styles, or
    // text styles; the cells of a selected table do not count.
    bool isSelectedObjectsFontStyleEditable() const;
    bool isSelectedObjectsTextStyleEditable() const;
    void insertObjectInTable(
        const std::function<std::shared_ptr<NCWObject>(const std::shared_ptr<NCWTableCell>&)>& insertObjectProc);
    void addTimestamp(TagNumber::Timestamp stamp, InsertTargetMode mode);
    void addTable(int rows, int columns, InsertTargetMode mode);
    // The barcode editor's result.
    void insertBarcode(const std::shared_ptr<NCWBarcode>& barcode, InsertTargetMode mode);
public slots:
    void addTextObject(QObject* sender);
    void insertTextInCell(QObject* sender);
    void addClipArt(QObject* sender);
    void insertClipArtInCell(QObject* sender);
    void addTimestamp(QObject* sender);
    void insertTimestampInCell(QObject* sender);
    void addTable(QObject* sender);
    // Shapes: the Shape menu's items and the toolbar's Shape pull-down.
    void addRectObject(QObject* sender);
    void addRoundRectObject(QObject* sender);
    void addEllipseObject(QObject* sender);
    void addPolyObject(QObject* sender);
    void addPolygonObject(QObject* sender);
    void addFrameObject(QObject* sender);
    void addShapeObject(QObject* sender);

    // ---- insert dialogs: symbols, arranged text, barcodes, typed table
    // sizes and images (MainWindowInsertDialogs.cpp)
public:
    void addSymbol(TagNumber::Symbol symbol, InsertTargetMode mode);
    // The tag an insert command's sender carries: a menu item's data, else
    // the sender's "tag" property.
    static int senderTag(QObject* sender);
    // The arranged-text editor's result.
    void insertArrangeText(const QString& text, int64_t arrangeCategory, InsertTargetMode mode);
    // A picture or PDF file; an encrypted PDF is refused with an alert.
    void addImage(const QString& path, InsertTargetMode mode);
    // The favourite-image sheet and the image open panel, each the way to the other.
    void showFavoriteImagePanel(InsertTargetMode mode);
    void showImageOpenPanel(InsertTargetMode mode);
    void insertFavoriteImageViewController(InsertFavoriteImageViewController& controller,
                                           const QUrl& imageURL) override;
    void insertFavoriteImageViewDidClose(InsertFavoriteImageViewController& controller) override;
public slots:
    void addSymbol(QObject* sender);
    void insertSymbolInCell(QObject* sender);
    void addArrangeText(QObject* sender);
    void insertArrangeTextInCell(QObject* sender);
    void addBarcode(QObject* sender);
    void insertBarcodeInCell(QObject* sender);
    void openManuallSettingView(QObject* sender);
    void addImage(QObject* sender);
    void showFavoriteImagePanelForLabel(QObject* sender);
    void showFavoriteImagePanelForCell(QObject* sender);

    // ---- the insert popovers (MainWindowPopovers.cpp)
public:
    // A frame or a calendar onto the label, as one undo step.
    void addFrame(NCWFrameCategory category, int64_t style);
    void addCalendar(NCWCalendarFormat format);
    // The strip across the top of the label view that popovers hang from.
    QRect popoverAnchor() const;
    QWidget* popoverAnchorView() const;
    void insertClipArtObjectViewController(InsertClipArtObjectViewController& controller, const std::string& category,
                                           int64_t clipartIndex) override;
    void insertSymbolObjectViewController(InsertSymbolObjectViewController& controller,
                                          const std::string& symbolFontName, int64_t symbolIndex) override;
    void insertFrameObjectViewController(InsertFrameObjectViewController& controller, NCWFrameCategory category,
                                         int64_t frameStyle) override;
    void insertTimestampObjectViewControllerDidSelectDate(InsertTimestampObjectViewController& controller) override;
    void insertTimestampObjectViewControllerDidSelectTime(InsertTimestampObjectViewController& controller) override;
    void insertCalendarObjectViewController(InsertCalendarObjectViewController& controller,
                                            NCWCalendarFormat format) override;
    // Both table-size dialogs: a new table on the label, selected.
    void insertTableObjectViewController(QWidget& controller, InsertTableSize size) override;
    // The arranged-text editor's new text, onto the label or into the
    // selected cells as the editor's target says.
    void editArrangeTextDataViewController(EditArrangeTextDataViewController& controller, const QString& text,
                                           NCWArrangeCategory arrangeCategory) override;
public slots:
    // The insert toolbar items and menu commands that open a popover; the
    // sender's title names which.
    void showPopoverView(QObject* sender);
    // The Insert menu's frame and calendar items: the first frame of a
    // category, and a calendar in either layout.
    void insert_Frame_Simple(QObject* sender);
    void insert_Frame_ThinFrames(QObject* sender);
    void insert_Frame_ThickFrames(QObject* sender);
    void insert_Frame_Special(QObject* sender);
    void insert_Frame_Special2(QObject* sender);
    void insert_Frame_Special3(QObject* sender);
    void addNormal(QObject* sender);
    void addSingleLine(QObject* sender);

    void insertImageInCell(QObject* sender);

    // ---- edit funnel and clipboard (MainWindowEdit.cpp)
public:
    using ObjectList = NGXDocument::ObjectList;
    void objectEdit(const std::function<bool(const ObjectList&)>& process);
    // The selected cells' objects when the first selected object is a table.
    void currentObjectEdit(const std::function<bool(const ObjectList&)>& process);
    void tableObjectEdit(const std::function<bool(NCWTable&)>& process, bool stopTextEditIfNeeded = true);

private:
    // The objects in the selected cells of the one selected table.
    void tableCellObjectEdit(const std::function<bool(const ObjectList&)>& process);

public:
    // Takes the canvas's dropped spreadsheet cells: they become the label's database.
    NGXViewDelegate* tableDropDelegate();
    // ---- printing (MainWindowPrint.cpp): the Print menu item and toolbar item
public slots:
    void printLabel(QObject* sender);
    // File > Print Preview: the print settings of the label's printer with
    // their preview over them.
    void printPreview(QObject* sender);
    void loadPrintSettings(QObject* sender);

private:
    void startPrinting();

public slots:
    void copy(QObject* sender);
    void cut(QObject* sender);
    void paste(QObject* sender);
    // "delete:" is a keyword here; the menu's selector maps onto it.
    void delete_(QObject* sender);
    void selectAll(QObject* sender);

private:
    void copyObject(const ObjectList& objects, const NGXView::EditMode& mode);
    void deleteObject(const ObjectList& objects, const NGXView::EditMode& mode);
    bool pasteProcess(const QMimeData& data, bool cellFlag);
    ObjectList pasted_;

    QPointer<NGXDocument> document_;
    // The title's edited mark and name follow the document.
    std::vector<QMetaObject::Connection> titleFollows_;
    std::map<QAction*, QAction*> menuForms_;
    // The menu forms of the toolbar's controls in their place, or the
    // controls themselves.
    void showMenuForms(bool on);
    double printTarget_ = 220, sidebarTarget_ = 280;
    bool closing_ = false;
};
