/*
 * Exercises the application's settings through real INI files: what a launch writes, how unusable
 * values read, and what survives threads and a second editor. AppPreferences is reached through
 * static functions over one store for the process, so a test picks the file with setStoreFile and,
 * before looking at the file from outside, calls synchronize. Results are then checked through the
 * getters, as raw bytes, or by Python's configparser, which shares no code with the store. Most
 * tests use the PrefsTest fixture, which gives them a folder of their own.
 */
#include "AppTestSupport.h"
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Every key and value of the INI file as Python's configparser reads it.
QJsonObject readIni(const QString& path) {
    // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
    // turn to lower case. Sections are flattened into one object, so a key present in two of them
    // would keep the value of the later one.
    std::optional<QString> out = runPython(QStringLiteral(R"(
import configparser, json, sys
c = configparser.RawConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding="utf-8")
print(json.dumps({k: v for s in c.sections() for k, v in c.items(s)}))
)"),
                                           {path});
    // Values arrive as strings, which is why callers compare "150" or "true" and not numbers or
    // booleans. When Python fails, runPython has already recorded a test failure, and the empty
    // object merely lets the test go on.
    return out ? QJsonDocument::fromJson(out->toUtf8()).object() : QJsonObject{};
}

// Counts the unit notifications posted while run executes. The observer lives only as long as this
// call and listens to the label settings' sender alone. The count is complete on return because
// posts reach their observers before post returns.
int countUnitNotifications(const std::function<void()>& run) {
    int posts = 0;
    ScopedObserver observer(measurementUnitDidChange, AppPreferences::Label::sender(),
                            [&](const Notification&) { ++posts; });
    run();
    return posts;
}

}  // namespace

TEST_F(PrefsTest, FirstLaunchWritesDefaultsOnceAndLaterLaunchesOnlyTheVersion) {
    // The application version is global to the process, so tests that launch set it themselves
    // before initializeAtFirstLaunching compares it with the stored one.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.1"));
    EXPECT_EQ(countUnitNotifications([] { AppPreferences::initializeAtFirstLaunching(); }), 1);
    // Without this the values might still be only in memory when Python opens the file.
    AppPreferences::synchronize();

    QJsonObject first = readIni(iniPath());
    EXPECT_EQ(first.value("Label_Scale").toString(), "150");
    for (const QString& k : AppPreferences::Disclosure::allKeys())
        EXPECT_EQ(first.value(k).toString(), "true") << k.toStdString();
    EXPECT_EQ(AppPreferences::Disclosure::allKeys().size(), 7);
    EXPECT_EQ(first.value("AddressBook_TypeOrders").toString(), "1, 2, 4, 11, 10, 12, 14, 37");
    EXPECT_EQ(first.value("Version_LastLaunchVersion").toString(), "2.0.1");
    EXPECT_EQ(first.value("Printer_NeverConnected").toString(), "false");
    EXPECT_EQ(first.value("PrintSettings_recordStart").toString(), "1");
    EXPECT_EQ(first.value("Sidebar_TabForText").toString(), "13");
    EXPECT_EQ(first.value("Sidebar_TabForPoly").toString(), "6");
    // The expected unit is computed, not written out, because it depends on the locale of the
    // machine running the test.
    EXPECT_EQ(first.value("Label_DisplayUnit").toString(),
              QString::number(static_cast<int>(AppPreferences::Label::defaultLabelUnit())));
    // What the first launch leaves alone.
    for (const char* untouched : {"Printer_Name", "Label_MediaID", "PrintSettings_AutoCut",
                                  "PrintSettings_Quality", "Database_ReplaceDelimiterAndFileEncoding"})
        EXPECT_FALSE(first.contains(untouched)) << untouched;
    // An empty list is a stored value and differs from an absent one: the getter returns an
    // optional, which would compare unequal to an empty list if it held nothing.
    EXPECT_EQ(AppPreferences::General::FavoriteImageNameList(), QStringList{});

    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.2"));
    // A version is already stored, so the defaults, the display unit among them, are not written
    // again and nothing is posted.
    EXPECT_EQ(countUnitNotifications([] { AppPreferences::initializeAtFirstLaunching(); }), 0);
    AppPreferences::synchronize();
    QJsonObject second = readIni(iniPath());
    EXPECT_EQ(second.value("Version_LastLaunchVersion").toString(), "2.0.2");
    // With the version taken out of both objects, one comparison covers all the other keys,
    // including any that the second launch might have added.
    second.remove("Version_LastLaunchVersion");
    first.remove("Version_LastLaunchVersion");
    EXPECT_EQ(second, first);

    AppPreferences::setStoreFile(iniPath());  // the empty list, read back from the file
    EXPECT_EQ(AppPreferences::General::FavoriteImageNameList(), QStringList{});
}

TEST_F(PrefsTest, AnOlderStoredVersionRestoresNothing) {
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nVersion_LastLaunchVersion=0.1\nLabel_Scale=80\n");
    f.close();
    // The store is pointed at the file only after it is closed, so it reads the finished content.
    AppPreferences::setStoreFile(iniPath());
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
    AppPreferences::initializeAtFirstLaunching();
    // Had the launch written the defaults, the scale would be 150 and copies would be 1. Instead
    // 80 stays, and copies reads 0, its value when nothing is stored.
    EXPECT_EQ(AppPreferences::Label::scale(), 80);
    EXPECT_EQ(AppPreferences::PrintSettings::copies(), 0);
    EXPECT_EQ(AppPreferences::Version::lastLaunchVersionString(), "3.0");
}

// A file that no longer parses loses its version, so the start writes the
// defaults over it, keeping only what still reads; the file as it was stays
// beside it for the user.
TEST_F(PrefsTest, ADamagedFileIsKeptBesideTheOneTheStartRewrites) {
    // One file breaks off inside a section header, the other is nothing but zero bytes. The latter
    // is built by length because a string literal would end at its first zero.
    const std::pair<const char*, QByteArray> cases[] = {
        {"open-section.ini", "[General]\nLabel_Scale=80\n[Printer\nVersion_LastLaunchVersion=2.0\n"},
        {"zeros.ini", QByteArray(64, '\0')},
    };
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
    for (const auto& [name, bytes] : cases) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Opening, launching and synchronizing together cover the whole start: the damaged bytes
        // must be set aside before the rewritten file takes their place.
        AppPreferences::setStoreFile(path);
        AppPreferences::initializeAtFirstLaunching();
        AppPreferences::synchronize();
        const QStringList kept =
            QDir(dir.path()).entryList({QLatin1String(name) + QStringLiteral(".damaged*")}, QDir::Files);
        // This must stop the test on failure, since kept.front() needs an entry.
        ASSERT_EQ(kept.size(), 1) << name;
        QFile copy(dir.filePath(kept.front()));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        // The copy has to match byte for byte; a version saved again from what could be parsed
        // would differ.
        EXPECT_EQ(copy.readAll(), bytes) << name;
        AppPreferences::setStoreFile(path);  // the rewritten file reads whole, and leaves no copy
        EXPECT_EQ(AppPreferences::Version::lastLaunchVersionString(), "3.0") << name;
    }
    // One copy per case. A third would mean that reopening a rewritten file had treated it as
    // damaged too.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.damaged*")}, QDir::Files).size(), 2);
}

// A start of the version that last ran leaves the file as it found it: the
// store writes nothing back, here recognisable by the keys it would sort.
TEST_F(PrefsTest, ALaunchOfTheStoredVersionLeavesTheFileAlone) {
    // The version key stands before Label_Scale on purpose: a store that saved the file would put
    // Label_Scale first, and the byte comparison below would fail.
    const QByteArray stored = "[General]\nVersion_LastLaunchVersion=3.0\nLabel_Scale=80\n";
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(stored);
    f.close();
    AppPreferences::setStoreFile(iniPath());
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0"));
    AppPreferences::initializeAtFirstLaunching();
    AppPreferences::synchronize();
    // The same QFile is opened again after its close above, so it reads from the start of the file
    // as it now is on disk.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stored);
    EXPECT_EQ(AppPreferences::Version::lastLaunchVersionString(), "3.0");
}

// Each row is an INI file as another program (or an older editor) left it.
TEST_F(PrefsTest, UnusableStoredValuesReadAsTheirFallbacks) {
    using PS = AppPreferences::PrintSettings;
    // The ids are taken from a real medium, so the rows below combine a valid id with a missing,
    // wrong or matching type without spelling out numbers.
    const NCWMedia nx12(NCWMedia::NX_12mm);
    const QString nx12ID = QString::number(nx12.mediaID());
    const QString nxType = QString::number(nx12.printerType().rawValue());
    // One row: ini becomes the body of the [General] section, and holds is called only after that
    // file has been loaded. It is a std::function because the media row captures nx12 by
    // reference, which captureless function pointers could not do.
    struct Case {
        const char* name;
        QString ini;
        std::function<bool()> holds;
    };
    // An absent key and an unusable value can have different fallbacks, so both are listed. Half
    // tone 7 reads as General but an absent one as LogoText; database mode 9 reads as Selected but
    // an absent one as All; unit 5 gives the locale's default but an absent one millimeters.
    // Changing one fallback must not carry the other along.
    const std::vector<Case> cases = {
        {"scale 0", "Label_Scale=0", [] { return AppPreferences::Label::scale() == 150; }},
        {"scale absent", "", [] { return AppPreferences::Label::scale() == 150; }},
        {"scale kept", "Label_Scale=75", [] { return AppPreferences::Label::scale() == 75; }},
        {"unit 5", "Label_DisplayUnit=5",
         [] { return AppPreferences::Label::labelUnit() == AppPreferences::Label::defaultLabelUnit(); }},
        {"unit absent", "",
         [] { return AppPreferences::Label::labelUnit() == LabelDisplayUnit::millimeter; }},
        {"inch resolution", "Label_DisplayUnit=1", [] { return AppPreferences::Label::resolution() == 0.1; }},
        {"halftone 7", "PrintSettings_HalfTone=7",
         [] { return PS::halfTone() == PrintDetail::HalfTone::General; }},
        {"halftone absent", "", [] { return PS::halfTone() == PrintDetail::HalfTone::LogoText; }},
        {"database mode 9", "PrintSettings_DatabaseMode=9",
         [] { return PS::databaseMode() == PS::DatabaseMode::Selected; }},
        {"database mode absent", "", [] { return PS::databaseMode() == PS::DatabaseMode::All; }},
        {"start printing 4", "PrintSettings_StartPrinting=4",
         [] { return PS::startPrinting() == PrintDetail::StartPrinting::AfterRacievingData; }},
        {"quality kept", "PrintSettings_Quality=5",
         [] { return PS::quality() == ZDElementPrintQualityNumber_Undefined; }},
        {"count in words", "PrintSettings_Copies=3 copies", [] { return PS::copies() == 0; }},
        {"text as printer", "Printer_Name=NX-S140W", [] { return !AppPreferences::Printer::printer(); }},
        {"unknown printer id", "Printer_Name=999999", [] { return !AppPreferences::Printer::printer(); }},
        {"printer id", "Printer_Name=" + QString::number(NCWPrinter(NCWPrinter::NX_S140W).printerId()),
         [] { return AppPreferences::Printer::printer() == NCWPrinter(NCWPrinter::NX_S140W); }},
        {"media id without type", "Label_MediaID=" + nx12ID, [] { return !AppPreferences::Label::media(); }},
        {"media type 7", "Label_MediaID=" + nx12ID + "\nLabel_MediaType=7",
         [] { return !AppPreferences::Label::media(); }},
        {"media", "Label_MediaID=" + nx12ID + "\nLabel_MediaType=" + nxType,
         [&] { return AppPreferences::Label::media() == nx12; }},
        {"order lacking 37", "AddressBook_TypeOrders=2, 1, 4, 11, 10, 12, 14, 3",
         [] {
             // The row has eight entries like the default, but 3 stands where 37 is needed. The
             // whole stored order is then given up, not patched with the missing entry.
             return AppPreferences::AddressBook::typeOrders() ==
                    AppPreferences::AddressBook::defaultTypeOrders();
         }},
        {"order as text", "AddressBook_TypeOrders=1",
         [] {
             // A lone number without a comma is not accepted as an order of one entry.
             return AppPreferences::AddressBook::typeOrders() ==
                    AppPreferences::AddressBook::defaultTypeOrders();
         }},
        {"order reordered", "AddressBook_TypeOrders=2, 1, 4, x, 11, 10, 12, 14, 37, 3",
         [] {
             using C = NCWContactType;
             // Ten entries are stored and nine come back: the unreadable x is skipped, the rest
             // keep their stored order, and the 3 is kept although the default order does not
             // contain it.
             return AppPreferences::AddressBook::typeOrders() ==
                    std::vector<C>{C::Company, C::Name, C::Title, C::Address,   C::PostCode,
                                   C::Phone,   C::Mail, C::URL,   C::Department};
         }},
        {"favourites absent", "", [] { return !AppPreferences::General::FavoriteImageNameList(); }},
        {"one favourite", "General_FavoriteImageNameList=a.png",
         [] { return AppPreferences::General::FavoriteImageNameList() == QStringList{"a.png"}; }},
        {"booleans", "PrintSettings_Collate=true\nLabel_isNeedShowRulers=1\nPrintSettings_Chain=yes",
         [] {
             // Both "true" and "1" count as true, while "yes" reads as false, just like the absent
             // auto cut key.
             return PS::collate() && AppPreferences::Label::isNeedShowRulers() && !PS::chain() &&
                    !PS::autoCut();
         }},
    };
    // Numbered file names give each row a fresh file, so no value from an earlier row can satisfy
    // a later one.
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("case%1.ini").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[General]\n" + c.ini + "\n").toUtf8());
        f.close();
        AppPreferences::setStoreFile(path);
        // EXPECT lets the remaining rows run after a failure, and the printed name tells which row
        // it was.
        EXPECT_TRUE(c.holds()) << c.name;
    }
}

TEST_F(PrefsTest, WritesReadBackAndAbsentValuesRemoveTheirKeys) {
    const NCWMedia medium(NCWMedia::HV_62mm);
    AppPreferences::Printer::setPrinter(NCWPrinter(NCWPrinter::HV_620W));
    AppPreferences::Printer::setDriverName(QStringLiteral("usb:driver"));
    AppPreferences::Label::setMedia(medium);
    AppPreferences::General::setFavoriteImageNameList(QStringList{"x.png", "y.png"});
    AppPreferences::PrintSettings::setQuality(ZDElementPrintQualityNumberHighResolutionLowSpeed);
    // The values must be in the file before the store is opened on it again, or the getters below
    // would not prove that anything was saved.
    AppPreferences::synchronize();
    AppPreferences::setStoreFile(iniPath());  // read back from the file itself
    EXPECT_EQ(AppPreferences::Printer::printer(), NCWPrinter(NCWPrinter::HV_620W));
    EXPECT_EQ(AppPreferences::Printer::DriverName(), "usb:driver");
    EXPECT_EQ(AppPreferences::Label::media(), medium);
    EXPECT_EQ(AppPreferences::General::FavoriteImageNameList(), (QStringList{"x.png", "y.png"}));
    EXPECT_EQ(AppPreferences::PrintSettings::quality(), ZDElementPrintQualityNumberHighResolutionLowSpeed);

    // Passing nullopt means "no value", which must delete the key and not store an empty one.
    AppPreferences::Printer::setPrinter(std::nullopt);
    AppPreferences::Printer::setDriverName(std::nullopt);
    AppPreferences::Label::setMedia(std::nullopt);
    AppPreferences::General::setFavoriteImageNameList(std::nullopt);
    AppPreferences::synchronize();
    QJsonObject ini = readIni(iniPath());
    // Clearing the medium has to remove two keys, its id and its type, since a medium is stored as
    // the pair.
    for (const char* gone : {"Printer_Name", "Printer_SelectedPrinterDriverName", "Label_MediaID",
                             "Label_MediaType", "General_FavoriteImageNameList"})
        EXPECT_FALSE(ini.contains(gone)) << gone;
    // The quality was set above and not cleared, so it shows that the removals touched only their
    // own keys.
    EXPECT_EQ(ini.value("PrintSettings_Quality").toString(), "3");
}

// Lengths are in inches only where the locale measures the US way; the UK
// measures in metres although its system has a name of its own.
TEST(AppPreferences, TheDefaultUnitIsTheInchOnlyWhereTheLocaleIsNotMetric) {
    // The locale is passed in, so the result does not depend on the machine. en_GB is the telling
    // row: QLocale reports a UK imperial system for it, so a plain "not metric" check would
    // wrongly give inches.
    const std::pair<const char*, LabelDisplayUnit> cases[] = {
        {"en_US", LabelDisplayUnit::inch},       {"en_GB", LabelDisplayUnit::millimeter},
        {"de_DE", LabelDisplayUnit::millimeter}, {"ja_JP", LabelDisplayUnit::millimeter},
        {"en_CA", LabelDisplayUnit::millimeter}, {"C", LabelDisplayUnit::millimeter},
    };
    for (const auto& [name, unit] : cases)
        EXPECT_EQ(AppPreferences::Label::defaultLabelUnit(QLocale(QString::fromLatin1(name))), unit) << name;
}

TEST_F(PrefsTest, EveryUnitWritePostsEvenWithoutAChange) {
    // Writing the same unit twice counts as two posts, so observers cannot take a post as proof of
    // a change. Setting the scale adds none, which keeps the total at 2.
    EXPECT_EQ(countUnitNotifications([] {
                  AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
                  AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
                  AppPreferences::Label::setScale(200);
              }),
              2);
    EXPECT_EQ(AppPreferences::Label::labelUnit(), LabelDisplayUnit::inch);
}

// The print pipeline reads while the GUI thread writes.
TEST_F(PrefsTest, ThreadsShareTheStore) {
    // Threads only count mismatches here, and the one assertion is made after they have ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 300; ++i) {
                // The four threads write 0 to 299, 1000 to 1299, 2000 to 2299 and 3000 to 3299. A
                // thread may read back another's number, so the check below asks only for a value
                // from 0 to 3999, not for the one just written.
                AppPreferences::PrintSettings::setCopies(t * 1000 + i);
                int64_t c = AppPreferences::PrintSettings::copies();
                if (c < 0 || c >= 4000) ++wrong;
                // No thread writes the scale, so its fallback of 150 must hold whatever happens to
                // the other key.
                if (AppPreferences::Label::scale() != 150) ++wrong;
            }
        });
    // All threads must be joined before wrong is read and before the fixture and its folder go
    // away.
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Two editors share one settings file, each with what it read at its last
// sync: a list one adds to must not drop what the other added meanwhile.
TEST_F(PrefsTest, AnotherEditorsAdditionToAListSurvivesTheNextChange) {
    using Printer = AppPreferences::Printer;
    Printer::addManuallyConnectedPrinter({"tcp://192.0.2.1", "Shelf 192.0.2.1", "NX-S140W"});
    // The other process looks for the key's line in the file and fails if there is none, so the
    // first printer has to be on disk by now.
    AppPreferences::synchronize();
    // The new entry is the first one copied with its address replaced, written while this process
    // still holds the list with a single printer.
    ASSERT_TRUE(anotherEditorAddsTo(iniPath(), QStringLiteral("Printer_ManuallyConnectedPrinters"),
                                    QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.7")));
    // The store is deliberately not reopened before this call. If the new list were built from the
    // remembered one alone, saving it would drop the other editor's printer.
    Printer::addManuallyConnectedPrinter({"tcp://192.0.2.9", "Desk", "HV-620W"});
    AppPreferences::synchronize();

    QStringList drivers;
    // The expected order is that of the additions: the first printer, the one from the other
    // process, then the one added last.
    for (const Printer::ManualPrinter& p : Printer::manuallyConnectedPrinters()) drivers << p.driverName;
    EXPECT_EQ(drivers, QStringList({"tcp://192.0.2.1", "tcp://192.0.2.7", "tcp://192.0.2.9"}));
    // The getter could be answered from memory, so the file is read as well to show that the other
    // editor's entry was saved along with the new one.
    EXPECT_TRUE(
        readIni(iniPath()).value("Printer_ManuallyConnectedPrinters").toString().contains("192.0.2.7"));
}
