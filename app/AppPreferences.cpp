/*
 * Keeps the user's settings in one INI file behind a single process-wide QSettings, opened at the
 * first access and guarded by a mutex. The typed getters and setters map each setting to a key and
 * reach the file through the appprefs functions and withSettings. An INI file gives numbers and
 * booleans back as text, so reads convert strictly and fall back when a value does not fit.
 * Changes that build on the stored list go through update, which rereads the file under a lock
 * file first. Switching the store only drops the open settings; the next access opens the other
 * file.
 */
#include "AppPreferences.h"

#include "AppPreferencesStore.h"
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QSettings>

#include <mutex>

namespace {

// The mutex covers both other members. The settings pointer is null until the first access and
// again after each reopen.
struct Store {
    std::mutex mutex;
    std::unique_ptr<QSettings> settings;
    QString file;  // empty: the user-scope default
};

// Built on the first call, so code that runs during static initialisation can already use it, and
// the language makes that first construction thread-safe.
Store& store() {
    static Store s;
    return s;
}

// A settings file that no longer parses (cut short by a crash, or a section
// left open by a hand edit) loses every key it holds past the damage, the
// launch version among them: the first start after it writes the defaults
// and then the whole file anew from what still read. The file as it was is
// kept beside it first, so nothing the user had is gone.
void keepDamagedFile(QSettings& settings) {
    // The file is read at the first look-up.
    settings.contains(QStringLiteral("Version_LastLaunchVersion"));
    // A file that parses whole, or does not exist yet, ends here without a copy.
    if (settings.status() != QSettings::FormatError) return;
    const QString file = settings.fileName();
    // A file the store cannot write is never written over: it stays as it is,
    // and a copy at every start would only pile up.
    if (!QFileInfo(file).isWritable()) {
        qWarning("Nuvex Editor: the settings file %s is damaged; it is read as far as it goes",
                 qPrintable(file));
        return;
    }
    // The time keeps the copies of different starts apart. QFile::copy does not overwrite, so a
    // second copy within the same second fails and ends in the last warning.
    const QString copy = file + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (QFile::copy(file, copy))
        qWarning("Nuvex Editor: the settings file %s is damaged; what it held is kept as %s",
                 qPrintable(file), qPrintable(copy));
    else
        qWarning("Nuvex Editor: the settings file %s is damaged, and no copy of it could be kept",
                 qPrintable(file));
}

// Runs `f` on the settings under the store's lock, opening them on first use.
template <class F>
auto withSettings(F&& f) {
    // The lock is held while f runs and the mutex is not recursive: an f that calls object,
    // setObject or anything else built on withSettings would deadlock.
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.settings) {
        // The organisation and application names are read when the file is opened, so they must be
        // set before the first access or the settings land under the fallback names.
        if (s.file.isEmpty()) {
            QString org = QCoreApplication::organizationName();
            QString app = QCoreApplication::applicationName();
            s.settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                     org.isEmpty() ? QStringLiteral("Nuvex") : org,
                                                     app.isEmpty() ? QStringLiteral("Nuvex Editor") : app);
        } else {
            s.settings = std::make_unique<QSettings>(s.file, QSettings::IniFormat);
        }
        // Done before f runs, so no write of this process can replace the damaged text before it
        // is copied.
        keepDamagedFile(*s.settings);
    }
    // The auto return type hands the result out by value, so nothing the caller gets refers into
    // the settings once the lock is released.
    return f(*s.settings);
}

// Pending values are written to the old file before its settings are dropped. The new file is not
// touched here: withSettings opens it at the next access and checks it for damage then.
void reopen(const QString& file) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (s.settings) s.settings->sync();
    s.settings.reset();
    s.file = file;
}

// Gives none for whatever is not a whole number, booleans and doubles included, so a caller can
// tell a missing or foreign value from a stored 0. As text, "42" gives 42 and "-7" gives -7, while
// "4.0", " 42" and "-" give none.
std::optional<int64_t> wholeNumberOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return v.toLongLong();
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort: {
            qulonglong u = v.toULongLong();
            // Without this check the cast would turn large values negative: 18446744073709551615
            // would come out as -1.
            if (u > static_cast<qulonglong>(INT64_MAX)) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        case QMetaType::QString: {
            // Read back from the file every number is text; only a text that is
            // wholly one counts.
            const QString t = v.toString();
            qsizetype at = 0;
            if (at < t.size() && (t[at] == u'-' || t[at] == u'+')) ++at;
            // Nothing is left after the optional sign, so an empty text or a lone "-" is no
            // number.
            if (at == t.size()) return std::nullopt;
            for (qsizetype i = at; i < t.size(); ++i)
                if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
            bool ok = false;
            qlonglong n = t.toLongLong(&ok);
            // The form is already checked, so what fails here is a number beyond 64 bits, such as
            // 9223372036854775808.
            if (!ok) return std::nullopt;
            return n;
        }
        default:
            return std::nullopt;
    }
}

// The key groups. Keys are the group and the setting's name joined by "_".
namespace key {
// These strings are the file format. Changing one makes the value in existing files unreachable,
// and the setting then reads as absent.
const QString PrinterName = QStringLiteral("Printer_Name");
const QString DriverName = QStringLiteral("Printer_SelectedPrinterDriverName");
const QString DisplayName = QStringLiteral("Printer_SelectedPrinterDisplayName");
const QString NeverConnected = QStringLiteral("Printer_NeverConnected");
const QString ManuallyConnected = QStringLiteral("Printer_ManuallyConnectedPrinters");

const QString Copies = QStringLiteral("PrintSettings_Copies");
const QString Collate = QStringLiteral("PrintSettings_Collate");
const QString AutoCut = QStringLiteral("PrintSettings_AutoCut");
const QString HalfCut = QStringLiteral("PrintSettings_HalfCut");
const QString Chain = QStringLiteral("PrintSettings_Chain");
const QString SpacialTape = QStringLiteral("PrintSettings_SpacialTape");
const QString TrimTapeAfterData = QStringLiteral("PrintSettings_TrimTapeAfterData");
const QString MirrorPrint = QStringLiteral("PrintSettings_MirrorPrint");
const QString Quality = QStringLiteral("PrintSettings_Quality");
const QString StartPrinting = QStringLiteral("PrintSettings_StartPrinting");
const QString HalfTone = QStringLiteral("PrintSettings_HalfTone");
const QString BiDirection = QStringLiteral("PrintSettings_BiDirection");
const QString DatabaseMode = QStringLiteral("PrintSettings_DatabaseMode");
// The small r here and in the next key is part of the stored name and must stay.
const QString RecordStart = QStringLiteral("PrintSettings_recordStart");
const QString RecordEnd = QStringLiteral("PrintSettings_recordEnd");
const QString NumberingCount = QStringLiteral("PrintSettings_NumberingCount");
const QString NumberingResetAfter = QStringLiteral("PrintSettings_NumberingResetAfter");
const QString NumberingEachRecord = QStringLiteral("PrintSettings_NumberingEachRecord");

const QString UseCurrentMediaSize = QStringLiteral("Layout_UseCurrentMediaSize");
const QString DisplayOnlineContents = QStringLiteral("Layout_DisplayOnlineContents");

const QString DisplayUnit = QStringLiteral("Label_DisplayUnit");
const QString GuideLine = QStringLiteral("Label_isAllowShowGuideLine");
const QString Rulers = QStringLiteral("Label_isNeedShowRulers");
const QString ToolbarHidden = QStringLiteral("Label_isToolbarHidden");
const QString ToolbarLabelOnly = QStringLiteral("Label_isToolbarLabelOnly");
const QString Scale = QStringLiteral("Label_Scale");
const QString MediaID = QStringLiteral("Label_MediaID");
const QString MediaType = QStringLiteral("Label_MediaType");
// Stored without a group prefix, unlike the other keys here; adding one would lose the value in
// existing files.
const QString ShowObjectFrame = QStringLiteral("ShowObjectFrame");

const QString LaunchWithOpenDialog = QStringLiteral("General_LaunchWithNGXOpenDialog");
const QString InsertImageWithFavorite = QStringLiteral("General_InsertImageWithFavorite");
const QString FavoriteImageNameList = QStringLiteral("General_FavoriteImageNameList");
const QString LastDialogFolder = QStringLiteral("General_LastDialogFolder");

// Followed by the window's name.
const QString WindowFrame = QStringLiteral("Window_Frame_");

const QString LastLaunchVersion = QStringLiteral("Version_LastLaunchVersion");
const QString EulaLastRevised = QStringLiteral("EULA_LastRevised");

const QString HeaderRowContainsFieldNames = QStringLiteral("Database_HeaderRowContainsFieldNames");
const QString ReplaceDelimiterAndFileEncoding = QStringLiteral("Database_ReplaceDelimiterAndFileEncoding");
const QString SearchOptMatchCase = QStringLiteral("Database_SearchOptMatchCase");
const QString SearchOptFindEntireFieldsOnly = QStringLiteral("Database_SearchOptFindEntireFieldsOnly");
const QString SearchOptSearchSelectedCellsOnly = QStringLiteral("Database_SearchOptSearchSelectedCellsOnly");

const QString TypeOrders = QStringLiteral("AddressBook_TypeOrders");
}  // namespace key

// An absent key and a stored empty list both come back as an invalid QVariant, so contains decides
// between them: absent gives none, present gives an empty list.
std::optional<QStringList> textList(const QString& k) {
    const QVariant v = appprefs::object(k);
    return appprefs::textListOf(v.isValid() || appprefs::contains(k) ? std::optional(v) : std::nullopt);
}

// None removes the key, so the getter gives none again; an empty text is stored and stays distinct
// from that.
void setOptionalText(const QString& k, const std::optional<QString>& text) {
    if (text)
        appprefs::setObject(k, *text);
    else
        appprefs::remove(k);
}

// The fallback applies when init rejects the number, not when the key is absent: an absent key
// reads as 0, so an enum with a case 0 yields that case instead. A setting that should start with
// another case needs it written by restoreDefaults or handled in its getter.
template <class E>
E readEnum(const QString& k, E fallback, std::optional<E> (*init)(int64_t)) {
    return init(appprefs::integerForKey(k)).value_or(fallback);
}

// The raw number goes into the file, so renumbering an enum's cases changes the meaning of
// settings already stored.
template <class E>
void writeEnum(const QString& k, E value) {
    appprefs::setInteger(k, static_cast<int64_t>(value));
}

// Gives rawEnumCase the one-argument form that readEnum takes.
std::optional<AppPreferences::PrintSettings::DatabaseMode> databaseModeCase(int64_t raw) {
    using M = AppPreferences::PrintSettings::DatabaseMode;
    return rawEnumCase(raw, M::All, M::Range);
}

// Doubles as the list of types typeOrders requires in a stored order. A type added here makes
// every order saved before fall back to the default until it is saved again.
const std::vector<NCWContactType>& defaultOrder() {
    static const std::vector<NCWContactType> order{
        NCWContactType::Name,     NCWContactType::Company, NCWContactType::Title, NCWContactType::Address,
        NCWContactType::PostCode, NCWContactType::Phone,   NCWContactType::Mail,  NCWContactType::URL};
    return order;
}

}  // namespace

namespace appprefs {

// An absent key gives an invalid QVariant, and so does a stored empty list; contains tells them
// apart.
QVariant object(const QString& k) {
    return withSettings([&](QSettings& s) { return s.value(k); });
}

bool contains(const QString& k) {
    return withSettings([&](QSettings& s) { return s.contains(k); });
}

// A value set in this run is still a bool, while one read from the file is text, so both are
// handled. Other values count as true when they are a whole number other than 0: "TRUE" and "1"
// are true, "0" and "yes" are false. An absent key is false too, which is why settings meant to
// start switched on depend on restoreDefaults.
bool boolForKey(const QString& k) {
    QVariant v = object(k);
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    }
    std::optional<int64_t> n = wholeNumberOf(v);
    return n && *n != 0;
}

std::optional<int64_t> wholeNumber(const QString& k) {
    return wholeNumberOf(object(k));
}

// Absent, malformed and stored 0 all read as 0; callers that must tell them apart use wholeNumber.
int64_t integerForKey(const QString& k) {
    return wholeNumber(k).value_or(0);
}

// Only a single text counts. A hand-written value with an unquoted comma comes back from the INI
// file as a list, and so gives none.
std::optional<QString> stringForKey(const QString& k) {
    QVariant v = object(k);
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

void setBool(const QString& k, bool value) {
    setObject(k, value);
}

// The fixed qlonglong type is one wholeNumberOf accepts, so a number reads back the same before
// and after it has been through the file.
void setInteger(const QString& k, int64_t value) {
    setObject(k, QVariant::fromValue<qlonglong>(value));
}

// QSettings keeps the value in memory and writes the file later, from the event loop, at a sync or
// when it is destroyed. A caller that needs it on disk at once calls synchronize.
void setObject(const QString& k, const QVariant& value) {
    withSettings([&](QSettings& s) { s.setValue(k, value); });
}

// QSettings treats an empty key as everything and also removes keys below k after a slash, so k
// must be a full, non-empty key.
void remove(const QString& k) {
    withSettings([&](QSettings& s) { s.remove(k); });
}

// A text list as the INI file gives it back: one element comes back as plain
// text and the empty list as no value under a present key.
std::optional<QStringList> textListOf(const std::optional<QVariant>& stored) {
    if (!stored) return std::nullopt;
    const QVariant& v = *stored;
    if (!v.isValid()) return QStringList{};
    if (v.typeId() == QMetaType::QString) return QStringList{v.toString()};
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    // A list with one element that is not text is refused whole rather than shortened, so a caller
    // does not take part of a list for all of it.
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant& e : v.toList()) {
            if (e.typeId() != QMetaType::QString) return std::nullopt;
            out << e.toString();
        }
        return out;
    }
    return std::nullopt;
}

// The change function gets the value just read from the file, or none when the key is absent, and
// returns the new value, or none to remove the key. It runs under the store's mutex, so it must
// not read or write any preference itself, or it deadlocks.
void update(const QString& k,
            const std::function<std::optional<QVariant>(const std::optional<QVariant>&)>& change) {
    withSettings([&](QSettings& s) {
        // Each process's settings keep what they read until they sync, and a
        // sync writes every key this process set over the file's: a list
        // changed from that stale read drops what another editor added to it
        // meanwhile. Where no lock can be had (a folder that takes no new
        // file, a holder that hangs), the fresh read still narrows the gap.
        // The name is not the settings' own lock file, which their sync
        // takes while this one is held.
        QLockFile lock(s.fileName() + QStringLiteral(".update.lock"));
        // A lock file older than ten seconds counts as left behind and may be taken over. The wait
        // for a live holder ends after five seconds, during which other threads' settings calls
        // wait on the mutex as well.
        lock.setStaleLockTime(10000);
        const bool locked = lock.tryLock(5000);
        // Brings in what other processes have written, and writes this process's own pending
        // values, before the list is looked at.
        s.sync();
        const std::optional<QVariant> stored = s.contains(k) ? std::optional(s.value(k)) : std::nullopt;
        const std::optional<QVariant> value = change(stored);
        // Looking at a list leaves the file alone when the list stays as it is.
        if (value != stored) {
            if (value)
                s.setValue(k, *value);
            else
                s.remove(k);
            // The new value must be on disk before the lock is released, or the next process to
            // take it could read the old list and write over this change.
            s.sync();
        }
        if (locked) lock.unlock();
    });
}

}  // namespace appprefs

// An empty path selects the user-scope default, the same as useDefaultStore.
void AppPreferences::setStoreFile(const QString& path) {
    reopen(path);
}
void AppPreferences::useDefaultStore() {
    reopen(QString());
}
// Opens the settings if they are not open yet, so the default store also gives its real path.
QString AppPreferences::storeFile() {
    return withSettings([](QSettings& s) { return s.fileName(); });
}
// Works both ways: pending values are written, and changes made by other processes are read in.
void AppPreferences::synchronize() {
    withSettings([](QSettings& s) { s.sync(); });
}

// A stored version marks an earlier start. It is written last, after the defaults have been
// synced, so a first start cut short before that restores the defaults again next time. Later
// starts leave the settings alone apart from the version. With an empty application version no
// mark is written, and the next start counts as the first again.
void AppPreferences::initializeAtFirstLaunching() {
    if (!Version::lastLaunchVersionString()) {
        restoreDefaults();
        synchronize();
    }
    Version::updateLastLaunchVersion();
}

// Writes the starting values that an absent key would not give, above all the booleans that start
// as true. The chosen printer, the manually connected printers, the medium, the cutting options,
// the window frames and the last dialog folder are not touched and keep what they hold.
void AppPreferences::restoreDefaults() {
    Printer::setDoneFirstConnect(false);
    EULA::setLastRevisedVersion(0);
    Label::setLabelUnit(Label::defaultLabelUnit());
    Label::setIsAllowShowGuideLine(true);
    Label::setIsNeedShowRulers(true);
    Label::setIsToolbarHidden(false);
    Label::setIsToolbarLabelOnly(false);
    // The same percentage scale() gives for an absent key; change both together.
    Label::setScale(150);
    Label::setShowObjectFrame(false);
    Layout::setUseCurrentMediaSize(false);
    Layout::setDisplayOnlineContents(false);
    PrintSettings::setCopies(1);
    PrintSettings::setCollate(true);
    PrintSettings::setNumberingCount(1);
    PrintSettings::setDatabaseRecordStart(1);
    PrintSettings::setDatabaseRecordEnd(1);
    General::setLaunchWithNGXOpenDialog(true);
    General::setInsertImageWithFavorite(false);
    General::setFavoriteImageNameList(QStringList{});
    // The cast relies on the rows being numbered from 0 without gaps up to kSidebarRowCount. Each
    // row is written with its own fallback.
    for (int row = 0; row < appprefs::kSidebarRowCount; ++row) {
        auto r = static_cast<appprefs::SidebarRow>(row);
        appprefs::writeSidebarRow(r, appprefs::sidebarRow(r).fallback);
    }
    Database::setDatabaseSearchOptMatchCase(false);
    Database::setDatabaseHeaderRowContainsFieldNames(true);
    Database::setDatabaseSearchOptFindEntireFieldsOnly(false);
    Database::setDatabaseSearchOptSearchSelectedCellsOnly(false);
    AddressBook::setTypeOrders(defaultOrder());
    // Every section starts expanded; without this write an absent key would read as false, which
    // is collapsed.
    for (const QString& k : Disclosure::allKeys()) appprefs::setBool(k, true);
}

// Printer

std::optional<NCWPrinter> AppPreferences::Printer::printer() {
    // wholeNumber rather than integerForKey, so that an absent key means no printer instead of
    // printer number 0.
    std::optional<int64_t> id = appprefs::wholeNumber(key::PrinterName);
    if (!id) return std::nullopt;
    return NCWPrinter::init(*id);
}
void AppPreferences::Printer::setPrinter(const std::optional<NCWPrinter>& printer) {
    if (printer)
        appprefs::setInteger(key::PrinterName, printer->printerId());
    else
        appprefs::remove(key::PrinterName);
}
std::optional<QString> AppPreferences::Printer::DriverName() {
    return appprefs::stringForKey(key::DriverName);
}
void AppPreferences::Printer::setDriverName(const std::optional<QString>& name) {
    setOptionalText(key::DriverName, name);
}
std::optional<QString> AppPreferences::Printer::DisplayName() {
    return appprefs::stringForKey(key::DisplayName);
}
void AppPreferences::Printer::setDisplayName(const std::optional<QString>& name) {
    setOptionalText(key::DisplayName, name);
}
bool AppPreferences::Printer::DoneFirstConnect() {
    // The key's name reads the other way round, but the flag is stored as it is: true means the
    // first connection is done.
    return appprefs::boolForKey(key::NeverConnected);
}
void AppPreferences::Printer::setDoneFirstConnect(bool done) {
    appprefs::setBool(key::NeverConnected, done);
}
namespace {

// Serves both the plain read and the change inside update, which may not go back through textList
// because the mutex is already held.
std::vector<AppPreferences::Printer::ManualPrinter> manualPrintersOf(
    const std::optional<QStringList>& texts) {
    std::vector<AppPreferences::Printer::ManualPrinter> out;
    // An element that is no such record (written by hand, or cut short) is
    // passed over; the others still serve.
    for (const QString& text : texts.value_or(QStringList{})) {
        // Text that is not valid JSON gives an empty object, whose missing fields read as empty
        // texts, so the check below drops it. The model may be missing:
        // {"driver":"D1","display":"Office"} is kept with an empty model name.
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        AppPreferences::Printer::ManualPrinter p{o.value(QLatin1String("driver")).toString(),
                                                 o.value(QLatin1String("display")).toString(),
                                                 o.value(QLatin1String("model")).toString()};
        if (!p.driverName.isEmpty() && !p.displayName.isEmpty()) out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

std::vector<AppPreferences::Printer::ManualPrinter> AppPreferences::Printer::manuallyConnectedPrinters() {
    return manualPrintersOf(textList(key::ManuallyConnected));
}
void AppPreferences::Printer::addManuallyConnectedPrinter(const ManualPrinter& printer) {
    // Such a record would be dropped at the next read, so it is not stored in the first place.
    if (printer.driverName.isEmpty() || printer.displayName.isEmpty()) return;
    auto text = [](const ManualPrinter& p) {
        const QJsonObject o{{QLatin1String("driver"), p.driverName},
                            {QLatin1String("display"), p.displayName},
                            {QLatin1String("model"), p.modelName}};
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    // The list is rebuilt from what the file holds now, so printers another process added in the
    // meantime are kept. Elements that do not read as records are lost in the rewrite.
    appprefs::update(key::ManuallyConnected, [&](const std::optional<QVariant>& stored) {
        QStringList texts;
        // An old record goes when it shares either name with the new one, not only when both
        // match, so the new record, placed last, clashes with no other. With (D1, Office) and (D2,
        // Home) stored, adding (D1, Home) drops both and leaves just the new one.
        for (const ManualPrinter& p : manualPrintersOf(appprefs::textListOf(stored)))
            if (p.driverName != printer.driverName && p.displayName != printer.displayName) texts << text(p);
        texts << text(printer);
        return std::optional<QVariant>(texts);
    });
}

// PrintSettings

#define NUVEX_BOOL_SETTING(Group, getter, setter, k) \
    bool AppPreferences::Group::getter() {           \
        return appprefs::boolForKey(k);              \
    }                                                \
    void AppPreferences::Group::setter(bool on) {    \
        appprefs::setBool(k, on);                    \
    }
// Neither side checks a range: the setter stores any number, and an absent or malformed value
// reads as 0.
#define NUVEX_INT_SETTING(Group, getter, setter, k) \
    int64_t AppPreferences::Group::getter() {       \
        return appprefs::integerForKey(k);          \
    }                                               \
    void AppPreferences::Group::setter(int64_t v) { \
        appprefs::setInteger(k, v);                 \
    }

// An absent key gives 0 copies, not 1; the 1 comes from restoreDefaults. The record range and the
// numbering count work the same way.
NUVEX_INT_SETTING(PrintSettings, copies, setCopies, key::Copies)
NUVEX_BOOL_SETTING(PrintSettings, collate, setCollate, key::Collate)
NUVEX_BOOL_SETTING(PrintSettings, autoCut, setAutoCut, key::AutoCut)
NUVEX_BOOL_SETTING(PrintSettings, halfCut, setHalfCut, key::HalfCut)
NUVEX_BOOL_SETTING(PrintSettings, chain, setChain, key::Chain)
NUVEX_BOOL_SETTING(PrintSettings, spacialTape, setSpacialTape, key::SpacialTape)
NUVEX_BOOL_SETTING(PrintSettings, trimTapeAfterData, setTrimTapeAfterData, key::TrimTapeAfterData)
NUVEX_BOOL_SETTING(PrintSettings, mirrorPrint, setMirrorPrint, key::MirrorPrint)
NUVEX_BOOL_SETTING(PrintSettings, biDirection, setBiDirection, key::BiDirection)
NUVEX_INT_SETTING(PrintSettings, databaseRecordStart, setDatabaseRecordStart, key::RecordStart)
NUVEX_INT_SETTING(PrintSettings, databaseRecordEnd, setDatabaseRecordEnd, key::RecordEnd)
NUVEX_INT_SETTING(PrintSettings, numberingCount, setNumberingCount, key::NumberingCount)
NUVEX_BOOL_SETTING(PrintSettings, isNumberingResetAfter, setIsNumberingResetAfter, key::NumberingResetAfter)
NUVEX_BOOL_SETTING(PrintSettings, isNumberingEachRecord, setIsNumberingEachRecord, key::NumberingEachRecord)

ZDElementPrintQualityNumber AppPreferences::PrintSettings::quality() {
    // No write stores a negative number; one found there reads as the default.
    int64_t raw = appprefs::integerForKey(key::Quality);
    return static_cast<ZDElementPrintQualityNumber>(raw < 0 ? 0 : raw);
}
void AppPreferences::PrintSettings::setQuality(ZDElementPrintQualityNumber quality) {
    // Stored as an unsigned number, so a large value is not written as a negative one; quality()
    // reads anything beyond INT64_MAX as 0.
    appprefs::setObject(key::Quality, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(quality)));
}
PrintDetail::StartPrinting AppPreferences::PrintSettings::startPrinting() {
    // The fallback named here serves a stored number that is no case; an absent key is looked up
    // as 0 first.
    return readEnum(key::StartPrinting, PrintDetail::StartPrinting::AfterRacievingData,
                    &PrintDetail::startPrinting);
}
void AppPreferences::PrintSettings::setStartPrinting(PrintDetail::StartPrinting value) {
    writeEnum(key::StartPrinting, value);
}
PrintDetail::HalfTone AppPreferences::PrintSettings::halfTone() {
    // Absent reads 0, which is LogoText; General stands in for a number that is
    // no method.
    return readEnum(key::HalfTone, PrintDetail::HalfTone::General, &PrintDetail::halfTone);
}
void AppPreferences::PrintSettings::setHalfTone(PrintDetail::HalfTone value) {
    writeEnum(key::HalfTone, value);
}
AppPreferences::PrintSettings::DatabaseMode AppPreferences::PrintSettings::databaseMode() {
    // Selected stands in for a number that rawEnumCase rejects.
    return readEnum(key::DatabaseMode, DatabaseMode::Selected, &databaseModeCase);
}
void AppPreferences::PrintSettings::setDatabaseMode(DatabaseMode mode) {
    writeEnum(key::DatabaseMode, mode);
}

// Layout

NUVEX_BOOL_SETTING(Layout, useCurrentMediaSize, setUseCurrentMediaSize, key::UseCurrentMediaSize)
NUVEX_BOOL_SETTING(Layout, displayOnlineContents, setDisplayOnlineContents, key::DisplayOnlineContents)

// Label

LabelDisplayUnit AppPreferences::Label::defaultLabelUnit() {
    // Taken from the default locale at the first call and kept, so a default locale set later does
    // not change the unit.
    static const LabelDisplayUnit unit = defaultLabelUnit(QLocale());
    return unit;
}

// The UK's system (ImperialUKSystem) measures lengths in metres: only the US
// way of measuring is not metric.
LabelDisplayUnit AppPreferences::Label::defaultLabelUnit(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? LabelDisplayUnit::inch
                                                                   : LabelDisplayUnit::millimeter;
}

LabelDisplayUnit AppPreferences::Label::labelUnit() {
    // The locale's unit serves a stored number that is no unit. An absent key is looked up as 0,
    // so restoreDefaults writes the locale's unit explicitly.
    return readEnum(key::DisplayUnit, defaultLabelUnit(), &labelDisplayUnit);
}
void AppPreferences::Label::setLabelUnit(LabelDisplayUnit unit) {
    writeEnum(key::DisplayUnit, unit);
    // Posted after the write, so an observer that asks for labelUnit gets the new unit. It is
    // posted at every call, also when the unit stays the same.
    NotificationCenter::defaultCenter().post(measurementUnitDidChange, sender());
}
const void* AppPreferences::Label::sender() {
    // The address of this byte is the sender's identity, the same for the whole run. Observers can
    // compare the pointer, but there is no object behind it to use.
    static const char tag = 0;
    return &tag;
}
double AppPreferences::Label::resolution() {
    // Expressed in the chosen unit: 0.1 inch or 1 millimetre.
    return labelUnit() == LabelDisplayUnit::inch ? 0.1 : 1.0;
}
NUVEX_BOOL_SETTING(Label, isAllowShowGuideLine, setIsAllowShowGuideLine, key::GuideLine)
NUVEX_BOOL_SETTING(Label, isNeedShowRulers, setIsNeedShowRulers, key::Rulers)
NUVEX_BOOL_SETTING(Label, isToolbarHidden, setIsToolbarHidden, key::ToolbarHidden)
NUVEX_BOOL_SETTING(Label, isToolbarLabelOnly, setIsToolbarLabelOnly, key::ToolbarLabelOnly)
NUVEX_BOOL_SETTING(Label, showObjectFrame, setShowObjectFrame, key::ShowObjectFrame)
int64_t AppPreferences::Label::scale() {
    int64_t percent = appprefs::integerForKey(key::Scale);
    // An absent key reads as 0, which is no usable scale, so both give 150. Any other number is
    // returned as stored, without a range check.
    return percent == 0 ? 150 : percent;
}
void AppPreferences::Label::setScale(int64_t percent) {
    appprefs::setInteger(key::Scale, percent);
}
std::optional<NCWMedia> AppPreferences::Label::media() {
    // A medium needs both its ID and its printer type. If either is absent, or the type is not one
    // NCWPrinterType knows, there is no medium.
    std::optional<int64_t> id = appprefs::wholeNumber(key::MediaID);
    if (!id) return std::nullopt;
    std::optional<int64_t> type = appprefs::wholeNumber(key::MediaType);
    if (!type) return std::nullopt;
    std::optional<NCWPrinterType> series = NCWPrinterType::init(*type);
    if (!series) return std::nullopt;
    return NCWMedia::init(*series, *id, false);
}
// Both keys are written or removed together, because media() can use neither alone.
void AppPreferences::Label::setMedia(const std::optional<NCWMedia>& medium) {
    if (medium) {
        appprefs::setInteger(key::MediaID, medium->mediaID());
        appprefs::setInteger(key::MediaType, medium->printerType().rawValue());
    } else {
        appprefs::remove(key::MediaID);
        appprefs::remove(key::MediaType);
    }
}

// General

NUVEX_BOOL_SETTING(General, LaunchWithNGXOpenDialog, setLaunchWithNGXOpenDialog, key::LaunchWithOpenDialog)
NUVEX_BOOL_SETTING(General, InsertImageWithFavorite, setInsertImageWithFavorite, key::InsertImageWithFavorite)
std::optional<QStringList> AppPreferences::General::FavoriteImageNameList() {
    // None means the key is absent or holds no text list; an empty list is a stored value of its
    // own.
    return textList(key::FavoriteImageNameList);
}
// Replaces the list without looking at what the file holds now. A change that depends on the
// present names belongs in updateFavoriteImageNameList, or names added by another process are
// lost.
void AppPreferences::General::setFavoriteImageNameList(const std::optional<QStringList>& names) {
    if (names)
        appprefs::setObject(key::FavoriteImageNameList, *names);
    else
        appprefs::remove(key::FavoriteImageNameList);
}
// The change function gets the list as the file holds it now. It runs under the store's mutex, so
// it must not read or write preferences itself.
void AppPreferences::General::updateFavoriteImageNameList(
    const std::function<std::optional<QStringList>(const std::optional<QStringList>&)>& change) {
    appprefs::update(key::FavoriteImageNameList, [&](const std::optional<QVariant>& stored) {
        if (const std::optional<QStringList> names = change(appprefs::textListOf(stored)))
            return std::optional<QVariant>(*names);
        // None from the caller means no change here, whereas none returned to appprefs::update
        // would remove the key. Handing back the stored value makes update find no difference and
        // skip the write.
        return stored;
    });
}
std::optional<QString> AppPreferences::General::lastDialogFolder() {
    return appprefs::stringForKey(key::LastDialogFolder);
}
void AppPreferences::General::setLastDialogFolder(const std::optional<QString>& folder) {
    setOptionalText(key::LastDialogFolder, folder);
}

// Window frames

std::optional<QRect> AppPreferences::Window::frame(const QString& name) {
    // Four whole numbers, "left top width height"; an area of no size is
    // no frame a window could take.
    const std::optional<QString> text = appprefs::stringForKey(key::WindowFrame + name);
    if (!text) return std::nullopt;
    // Extra spaces between the numbers do no harm, but a missing or fifth number rejects the whole
    // text.
    const QStringList parts = text->split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // Only the size is limited. The left and top may be negative, as on a screen to the left of
    // the main one: "-1200 40 800 600" is a frame, "0 0 0 600" is not.
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}
void AppPreferences::Window::setFrame(const QString& name, const QRect& frame) {
    // The order must match the one frame() reads. Nothing is checked here: a frame of no size is
    // stored, and frame() then gives none for it.
    const QString text =
        QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    // A window that moves writes on every step of the drag: only a change
    // is written.
    if (appprefs::stringForKey(key::WindowFrame + name) != text)
        appprefs::setObject(key::WindowFrame + name, text);
}

// Version, EULA

std::optional<QString> AppPreferences::Version::lastLaunchVersionString() {
    return appprefs::stringForKey(key::LastLaunchVersion);
}
void AppPreferences::Version::updateLastLaunchVersion() {
    const QString version = QCoreApplication::applicationVersion();
    // Storing the version the file already holds rewrote it, under a lock
    // file and with a flush to the disk, at every start before the first
    // window was drawn.
    if (!version.isEmpty() && lastLaunchVersionString() != version)
        appprefs::setObject(key::LastLaunchVersion, version);
}
// An absent key reads as 0, the same number restoreDefaults writes.
NUVEX_INT_SETTING(EULA, lastRevisedVersion, setLastRevisedVersion, key::EulaLastRevised)

// Database

NUVEX_BOOL_SETTING(Database, databaseHeaderRowContainsFieldNames, setDatabaseHeaderRowContainsFieldNames,
                   key::HeaderRowContainsFieldNames)
NUVEX_BOOL_SETTING(Database, databaseHeaderReplaceDelimiterAndFileEncoding,
                   setDatabaseHeaderReplaceDelimiterAndFileEncoding, key::ReplaceDelimiterAndFileEncoding)
NUVEX_BOOL_SETTING(Database, databaseSearchOptMatchCase, setDatabaseSearchOptMatchCase,
                   key::SearchOptMatchCase)
NUVEX_BOOL_SETTING(Database, databaseSearchOptFindEntireFieldsOnly, setDatabaseSearchOptFindEntireFieldsOnly,
                   key::SearchOptFindEntireFieldsOnly)
NUVEX_BOOL_SETTING(Database, databaseSearchOptSearchSelectedCellsOnly,
                   setDatabaseSearchOptSearchSelectedCellsOnly, key::SearchOptSearchSelectedCellsOnly)

#undef NUVEX_BOOL_SETTING
#undef NUVEX_INT_SETTING

// AddressBook

std::vector<NCWContactType> AppPreferences::AddressBook::defaultTypeOrders() {
    return defaultOrder();
}
// Gives the stored order only if it holds all eight default types; otherwise the whole default
// order is returned, not a patched one. Names that are no contact type are skipped first, so a
// list in which URL is misspelt also gives the default. Repeated types are kept as they stand.
std::vector<NCWContactType> AppPreferences::AddressBook::typeOrders() {
    std::optional<QStringList> texts = textList(key::TypeOrders);
    if (!texts) return defaultOrder();
    std::vector<NCWContactType> order;
    for (const QString& t : *texts)
        if (std::optional<NCWContactType> c = NCWContactType::init(t.toStdString())) order.push_back(*c);
    for (NCWContactType needed : defaultOrder())
        if (std::find(order.begin(), order.end(), needed) == order.end()) return defaultOrder();
    return order;
}
// Stored without a check, since typeOrders checks at every read. The raw text of each type goes
// into the file, so changing one makes stored orders that use it fall back to the default.
void AppPreferences::AddressBook::setTypeOrders(const std::vector<NCWContactType>& order) {
    QStringList texts;
    for (NCWContactType c : order) texts << QString::fromStdString(c.rawValue());
    appprefs::setObject(key::TypeOrders, texts);
}

// Disclosure

QStringList AppPreferences::Disclosure::allKeys() {
    // restoreDefaults walks this list to expand the sections, so the key of a new section must be
    // added here or it starts out collapsed.
    return {Text::Line,       Text::Control, Text::XUColor, Text::Spacing,
            Layout::Position, Layout::Size,  Numbering};
}
void AppPreferences::Disclosure::setNumbering(bool expanded) {
    // Numbering is itself a settings key, listed in allKeys with the others.
    appprefs::setBool(Numbering, expanded);
}
