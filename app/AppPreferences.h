#pragma once
// The editor's settings store: every remembered choice of the user is one
// typed setting under one key of a per-user INI file. Reads go to the file's
// settings every time and writes go straight through; one settings object
// behind a lock serves every thread (the print pipeline reads off the GUI
// thread). A value that is missing or of no use reads as the setting's
// fallback, never as an error.
#include "LabelObjectSettings/SidebarTabItem.h"
#include "LabelRuler/LabelViewParameter.h"
#include "NCWContactType.h"
#include "NCWMedia.h"
#include "NCWPrinter.h"
#include "Print/PrintDetailSettings.h"
#include "SDKInterface/ZDElement.h"

#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NCWObject;
class QLocale;

// The name of the store's one notification, posted by every write of the
// display unit with AppPreferences::Label::sender() as its sender.
inline const QString measurementUnitDidChange = QStringLiteral("appPreferencesDidChange");

class AppPreferences {
public:
    // Where the settings live. By default the user-scope INI file of the
    // application's organisation and name; tests point it at a file of their
    // own (call before the first read). Setting a file drops pending writes of
    // no earlier file: they are written out first.
    static void setStoreFile(const QString& path);
    static void useDefaultStore();
    static QString storeFile();
    // Writes pending changes out; its result is of no interest.
    static void synchronize();

    // At start-up: restores the defaults when no last-launch version is
    // stored, then stores the running version.
    static void initializeAtFirstLaunching();
    static void restoreDefaults();

    struct Printer {
        // Stored as the model's printer id under "Printer_Name".
        static std::optional<NCWPrinter> printer();
        static void setPrinter(const std::optional<NCWPrinter>& printer);
        static std::optional<QString> DriverName();
        static void setDriverName(const std::optional<QString>& name);
        static std::optional<QString> DisplayName();
        static void setDisplayName(const std::optional<QString>& name);
        // True once a printer has been chosen (the key's wording is reversed).
        static bool DoneFirstConnect();
        static void setDoneFirstConnect(bool done);
        // The printers connected by their address: no search finds them
        // again, so they are kept here and stay in the printer menus after
        // another printer has been chosen. One entry a driver name and a
        // display name (the later connection replaces the earlier one),
        // under "Printer_ManuallyConnectedPrinters".
        struct ManualPrinter {
            QString driverName;
            QString displayName;
            QString modelName;
            bool operator==(const ManualPrinter&) const = default;
        };
        static std::vector<ManualPrinter> manuallyConnectedPrinters();
        static void addManuallyConnectedPrinter(const ManualPrinter& printer);
    };

    struct PrintSettings {
        enum class DatabaseMode : int64_t { All = 0, Selected = 1, Range = 2 };

        static int64_t copies();
        static void setCopies(int64_t copies);
        static bool collate();
        static void setCollate(bool on);
        static bool autoCut();
        static void setAutoCut(bool on);
        static bool halfCut();
        static void setHalfCut(bool on);
        static bool chain();
        static void setChain(bool on);
        static bool spacialTape();
        static void setSpacialTape(bool on);
        static bool trimTapeAfterData();
        static void setTrimTapeAfterData(bool on);
        static bool mirrorPrint();
        static void setMirrorPrint(bool on);
        static ZDElementPrintQualityNumber quality();
        static void setQuality(ZDElementPrintQualityNumber quality);
        static PrintDetail::StartPrinting startPrinting();
        static void setStartPrinting(PrintDetail::StartPrinting value);
        static PrintDetail::HalfTone halfTone();
        static void setHalfTone(PrintDetail::HalfTone value);
        static bool biDirection();
        static void setBiDirection(bool on);
        static DatabaseMode databaseMode();
        static void setDatabaseMode(DatabaseMode mode);
        static int64_t databaseRecordStart();
        static void setDatabaseRecordStart(int64_t record);
        static int64_t databaseRecordEnd();
        static void setDatabaseRecordEnd(int64_t record);
        static int64_t numberingCount();
        static void setNumberingCount(int64_t count);
        static bool isNumberingResetAfter();
        static void setIsNumberingResetAfter(bool on);
        static bool isNumberingEachRecord();
        static void setIsNumberingEachRecord(bool on);
    };

    struct Layout {
        static bool useCurrentMediaSize();
        static void setUseCurrentMediaSize(bool on);
        static bool displayOnlineContents();
        static void setDisplayOnlineContents(bool on);
    };

    struct Label {
        // Every write posts measurementUnitDidChange, changed or not.
        static LabelDisplayUnit labelUnit();
        static void setLabelUnit(LabelDisplayUnit unit);
        // The unit of the locale (metric: millimetres), taken once.
        static LabelDisplayUnit defaultLabelUnit();
        static LabelDisplayUnit defaultLabelUnit(const QLocale& locale);
        // The step of numeric length fields in the display unit.
        static double resolution();
        static bool isAllowShowGuideLine();
        static void setIsAllowShowGuideLine(bool on);
        static bool isNeedShowRulers();
        static void setIsNeedShowRulers(bool on);
        // View > Hide Toolbar as last chosen: a new window, after a restart
        // too, opens with the toolbar so.
        static bool isToolbarHidden();
        static void setIsToolbarHidden(bool hidden);
        // The toolbar's label-only form (View > Customize Toolbar…) as last
        // chosen: a new window, after a restart too, shows its toolbar so.
        static bool isToolbarLabelOnly();
        static void setIsToolbarLabelOnly(bool on);
        // Percent; 0 or absent reads as 150.
        static int64_t scale();
        static void setScale(int64_t percent);
        static std::optional<NCWMedia> media();
        static void setMedia(const std::optional<NCWMedia>& medium);
        static bool showObjectFrame();
        static void setShowObjectFrame(bool on);
        // Where the label's origin lies inside the editing view, in points.
        static QPointF labelOrigin() { return {63.0, 63.0}; }
        // The sender of measurementUnitDidChange.
        static const void* sender();
    };

    // The online content service: where it lives and how long and how much
    // the client waits for and accepts. Tests point these at a loopback server.
    struct OnlineContents {
        static QString serviceBase();
        static void setServiceBase(const std::optional<QString>& base);
        // Seconds a single transfer may take in all.
        static double timeOut();
        static void setTimeOut(const std::optional<double>& seconds);
        // Seconds between looks at a cancel while a transfer waits.
        static double timeInterval();
        static void setTimeInterval(const std::optional<double>& seconds);
        // Largest accepted reply bodies, in bytes.
        static int64_t maxListBytes();
        static int64_t maxContentBytes();
        static int64_t maxThumbnailBytes();
        static void setMaxBytes(const std::optional<int64_t>& list, const std::optional<int64_t>& content,
                                const std::optional<int64_t>& thumbnail);
        // A PEM file of the authorities trusted in place of the system's; empty: the system's.
        static QString caFile();
        static void setCaFile(const std::optional<QString>& path);
    };

    struct General {
        static bool LaunchWithNGXOpenDialog();
        static void setLaunchWithNGXOpenDialog(bool on);
        static bool InsertImageWithFavorite();
        static void setInsertImageWithFavorite(bool on);
        static std::optional<QStringList> FavoriteImageNameList();
        static void setFavoriteImageNameList(const std::optional<QStringList>& names);
        // The list as the file holds it now, changed and written back in one
        // step that no other editor's change comes between; `change` gives
        // none to leave the stored value as it is.
        static void updateFavoriteImageNameList(
            const std::function<std::optional<QStringList>(const std::optional<QStringList>&)>& change);
        // The folder the user last chose a file in, in any of the editor's
        // file dialogs: they start there again after a restart.
        static std::optional<QString> lastDialogFolder();
        static void setLastDialogFolder(const std::optional<QString>& folder);
    };

    // Window frames kept under a name, as the user last left the window that
    // holds the name: its own area on the screen (without the window
    // manager's frame) in screen coordinates. None before one was kept, and
    // for a stored text that is no such area.
    struct Window {
        static std::optional<QRect> frame(const QString& name);
        static void setFrame(const QString& name, const QRect& frame);
    };

    struct Version {
        static std::optional<QString> lastLaunchVersionString();
        // Stores the application's version (QCoreApplication), when it has one.
        static void updateLastLaunchVersion();
    };

    struct EULA {
        static int64_t lastRevisedVersion();
        static void setLastRevisedVersion(int64_t revision);
    };

    struct UserTracking {
        static bool isAllowed() { return true; }
    };

    struct Database {
        static bool databaseHeaderRowContainsFieldNames();
        static void setDatabaseHeaderRowContainsFieldNames(bool on);
        static bool databaseHeaderReplaceDelimiterAndFileEncoding();
        static void setDatabaseHeaderReplaceDelimiterAndFileEncoding(bool on);
        static bool databaseSearchOptMatchCase();
        static void setDatabaseSearchOptMatchCase(bool on);
        static bool databaseSearchOptFindEntireFieldsOnly();
        static void setDatabaseSearchOptFindEntireFieldsOnly(bool on);
        static bool databaseSearchOptSearchSelectedCellsOnly();
        static void setDatabaseSearchOptSearchSelectedCellsOnly(bool on);
    };

    struct AddressBook {
        // A stored order missing any attribute of the default order reads as
        // the default order; texts that name no attribute are dropped.
        static std::vector<NCWContactType> typeOrders();
        static void setTypeOrders(const std::vector<NCWContactType>& order);
        static std::vector<NCWContactType> defaultTypeOrders();
    };

    // Expanded (true) or collapsed sections of the property panels; the keys
    // carry no group.
    struct Disclosure {
        struct Text {
            static constexpr const char* Line = "textObjectFontMore";
            static constexpr const char* Control = "textObjectControl";
            static constexpr const char* XUColor = "textObjectColor";
            static constexpr const char* Spacing = "textObjectSpacing";
        };
        struct Layout {
            static constexpr const char* Position = "layoutPositionMore";
            static constexpr const char* Size = "layoutSizeMore";
        };
        static constexpr const char* Numbering = "numbering";
        static QStringList allKeys();
        static void setNumbering(bool expanded);
    };

    // The tab last chosen per object kind; a kind without a tab (a group, a
    // background, a cable label ...) has none and saving for it writes nothing.
    struct Sidebar {
        static std::optional<SidebarTabItem> tabItem(const std::vector<std::shared_ptr<NCWObject>>& objects);
        static std::optional<SidebarTabItem> tabItem(const NCWObject& object);
        static void save(SidebarTabItem tabItem, const NCWObject& object);
    };
};
