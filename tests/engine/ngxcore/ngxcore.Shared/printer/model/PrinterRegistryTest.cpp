/*
 * Runs the printer registry's free functions against description folders on disk, covering
 * enumeration, adding, deleting, clearing and lookup by name or by ID. The printer and driver
 * lists are global state that outlives a call, so the fixture selects the "/registry" folder
 * before and after each test, and a test that needs a fresh or different state selects a folder
 * itself. Most expectations go through helpers that enumerate in two calls, one for the count and
 * one to fill the buffer. The order of calls matters: the first use reads the files, and later
 * edits act on the list in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryTestState.h"
#include "printer/model/NxDevInfo.h"
#include "printer/model/PrinterRegistry.h"
#include "printer/model/infoDll.h"

using namespace ngxcore;

namespace {

// The macro has to expand to a string literal, because the path is joined to it by literal
// concatenation.
const std::string kFixtures = NUVEX_FIXTURES_DIR "/printer/model";

class PrinterRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { UseFolder("/registry"); }
    // Tests edit the global lists in place, so they are reset here too and no edited list is left
    // for the next test in the process.
    void TearDown() override { UseFolder("/registry"); }

    static void UseFolder(const std::string& folder) {
        printer_test::UseDescriptionFolder(kFixtures + folder);
    }

    // A null buffer asks for the count alone; the second call fills the buffer and must report the
    // same number. EXPECT is used because gtest's ASSERT macros need a function that returns void.
    static std::vector<_PRINTER_INFO> Printers() {
        std::vector<_PRINTER_INFO> printers(static_cast<size_t>(EnumPrinterInfo(2, nullptr)));
        EXPECT_EQ(EnumPrinterInfo(2, printers.data()), static_cast<int>(printers.size()));
        return printers;
    }

    static std::vector<std::u16string> PrinterNames() {
        std::vector<std::u16string> names;
        for (const _PRINTER_INFO& p : Printers()) names.push_back(p.strPrinterName);
        return names;
    }

    static std::vector<_PRINTER_INFO> Drivers() {
        std::vector<_PRINTER_INFO> drivers(static_cast<size_t>(EnumDriverInfo(2, nullptr)));
        EXPECT_EQ(EnumDriverInfo(2, drivers.data()), static_cast<int>(drivers.size()));
        return drivers;
    }

    // On failure the result is "(none) " plus whatever the buffer holds, so an expected "(none)
    // untouched" proves both the false return and that the buffer was not written.
    static std::u16string NameByID(uint32_t id, const char16_t* preferred = nullptr) {
        char16_t name[260] = u"untouched";
        if (!GetPrinterNameByID(id, name, 260, preferred)) return u"(none) " + std::u16string(name);
        return name;
    }
};

// Packs the series into the low byte and the sub-model into the next: Id('4', 'P') is 0x34 | 0x50
// << 8 = 0x5034. The casts keep a negative char from spreading its sign into the upper bits.
uint32_t Id(char series, char sub) {
    return static_cast<uint8_t>(series) | (static_cast<uint8_t>(sub) << 8);
}

}  // namespace

TEST_F(PrinterRegistryTest, EnumeratesRegisteredPrintersInFileOrder) {
    const std::vector<_PRINTER_INFO> printers = Printers();
    ASSERT_EQ(printers.size(), 4u);
    EXPECT_EQ(printers[0].strPrinterName, u"Office 4A");
    EXPECT_EQ(printers[0].strPortName, u"USB001");
    EXPECT_EQ(printers[0].strLibFileName, u"lib4a");
    EXPECT_EQ(printers[0].strDriverName, u"Model 4A");
    EXPECT_EQ(printers[3].strPrinterName, u"Lab 5B");
    EXPECT_TRUE(g_bPrinterListLoaded);

    const std::vector<_PRINTER_INFO> drivers = Drivers();
    ASSERT_EQ(drivers.size(), 4u);
    // A driver entry carries its own name as both printer name and driver name, and has no port.
    EXPECT_EQ(drivers[1].strPrinterName, u"Model 4P");
    EXPECT_EQ(drivers[1].strDriverName, u"Model 4P");
    EXPECT_TRUE(drivers[1].strPortName.empty());
}

TEST_F(PrinterRegistryTest, WithoutPrinterListTheDriversStandIn) {
    UseFolder("/cache");  // a driver list and no printer list
    const std::vector<_PRINTER_INFO> printers = Printers();
    ASSERT_EQ(printers.size(), 9u);
    EXPECT_EQ(printers[0].strPrinterName, u"Cache Alpha");
    EXPECT_EQ(printers[0].strDriverName, u"Cache Alpha");
    EXPECT_TRUE(printers[0].strPortName.empty());
    EXPECT_TRUE(printers[0].strLibFileName.empty());
    EXPECT_TRUE(g_json_printer_list.isNull());
    EXPECT_TRUE(g_bPrinterListLoaded);

    // An empty array differs from a null list: it counts as a list with no printers, so the
    // drivers no longer stand in.
    g_json_printer_list = Json::Value(Json::arrayValue);
    EXPECT_EQ(EnumPrinterInfo(2, nullptr), 0);
}

TEST_F(PrinterRegistryTest, MissingFilesAreTriedAgainOnTheNextUse) {
    // The path is set directly, without the reset that UseFolder performs, so the failed reads
    // below leave their mark on the global state.
    NxDevInfo::m_nxd_path = kFixtures + "/nothing-here";
    EXPECT_EQ(EnumPrinterInfo(2, nullptr), 0);
    EXPECT_EQ(EnumDriverInfo(2, nullptr), 0);
    EXPECT_FALSE(AddJsonPrinter(u"P", u"Model 4P", u""));
    char16_t driver[16] = u"x";
    EXPECT_FALSE(getDriverName(u"Desk 4P", driver, 16));
    EXPECT_TRUE(g_bPrinterListLoaded);
    EXPECT_TRUE(g_json_printer_list.isNull());

    // Again only the path changes. Finding 4 entries shows that a null list is read again although
    // the loaded flag is already set.
    NxDevInfo::m_nxd_path = kFixtures + "/registry";
    EXPECT_EQ(EnumPrinterInfo(2, nullptr), 4);
    EXPECT_EQ(EnumDriverInfo(2, nullptr), 4);
}

TEST_F(PrinterRegistryTest, IgnoredDriversAreHiddenOnlyFromTheEnumerations) {
    // The entry is a driver name, so it hides both printers that use this driver, Desk 4P and
    // Shelf 4P.
    g_ignorePrinter_list.push_back(u"Model 4P");
    EXPECT_EQ(PrinterNames(), (std::vector<std::u16string>{u"Office 4A", u"Lab 5B"}));
    EXPECT_EQ(Drivers().size(), 3u);
    // With both 4P printers hidden, the lookup by ID falls back to the first visible printer of
    // series '4'.
    EXPECT_EQ(NameByID(Id('4', 'P')), u"Office 4A");

    char16_t driver[32];
    ASSERT_TRUE(getDriverName(u"Desk 4P", driver, 32));
    EXPECT_EQ(std::u16string(driver), u"Model 4P");
    EXPECT_TRUE(AddJsonPrinter(u"New 4P", u"Model 4P", u"NET9"));
    // This counts the stored list, hidden entries included: 4 from the file plus the new one.
    EXPECT_EQ(g_json_printer_list.size(), 5u);
}

TEST_F(PrinterRegistryTest, AddingReplacesAndAppends) {
    // Desk 4P is already registered, so its old entry goes and the new one is put at the end
    // instead of taking the old place.
    ASSERT_TRUE(AddJsonPrinter(u"Desk 4P", u"Model 4A", u""));
    EXPECT_EQ(PrinterNames(),
              (std::vector<std::u16string>{u"Office 4A", u"Shelf 4P", u"Lab 5B", u"Desk 4P"}));
    const _PRINTER_INFO last = Printers().back();
    // An empty port argument is stored as "USB".
    EXPECT_EQ(last.strPortName, u"USB");
    EXPECT_EQ(last.strDriverName, u"Model 4A");
    EXPECT_TRUE(last.strLibFileName.empty());

    ASSERT_TRUE(AddJsonPrinter(u"Caf\u00e9", u"Model 5B", u"NET7"));
    EXPECT_EQ(Printers().back().strPrinterName, u"Caf\u00e9");
    EXPECT_EQ(Printers().back().strPortName, u"NET7");

    // Json::Value copies deeply, so the comparison below shows that refused additions left the
    // stored list exactly as it was. The driver must be a known one, matched with its case, and
    // neither name may be empty.
    const Json::Value before = g_json_printer_list;
    EXPECT_FALSE(AddJsonPrinter(u"Other", u"No Such Model", u""));
    EXPECT_FALSE(AddJsonPrinter(u"Other", u"model 4p", u""));
    EXPECT_FALSE(AddJsonPrinter(u"", u"Model 4P", u""));
    EXPECT_FALSE(AddJsonPrinter(u"Other", u"", u""));
    EXPECT_EQ(g_json_printer_list, before);
}

TEST_F(PrinterRegistryTest, DeletingRemovesTheFirstExactMatch) {
    // Neither a difference in case nor a trailing space counts as a match.
    DeleteJsonPrinter(u"shelf 4p");
    DeleteJsonPrinter(u"Shelf 4P ");
    EXPECT_EQ(EnumPrinterInfo(2, nullptr), 4);
    DeleteJsonPrinter(u"Shelf 4P");
    EXPECT_EQ(PrinterNames(), (std::vector<std::u16string>{u"Office 4A", u"Desk 4P", u"Lab 5B"}));

    // Deleting does not read the file.
    UseFolder("/registry");
    DeleteJsonPrinter(u"Desk 4P");
    EXPECT_TRUE(g_json_printer_list.isNull());
    EXPECT_FALSE(g_bPrinterListLoaded);
}

TEST_F(PrinterRegistryTest, ClearingEmptiesTheListForGood) {
    EXPECT_EQ(EnumPrinterInfo(2, nullptr), 4);
    // Clearing leaves an empty list, not a null one, so neither the file nor the drivers fill it
    // again on the next use.
    ClearJsonPrinter();
    EXPECT_EQ(EnumPrinterInfo(2, nullptr), 0);
    ASSERT_TRUE(AddJsonPrinter(u"Only", u"Model 4P", u""));
    EXPECT_EQ(PrinterNames(), (std::vector<std::u16string>{u"Only"}));

    // A clear before any read keeps the file's printers away as well.
    UseFolder("/registry");
    ClearJsonPrinter();
    EXPECT_EQ(EnumPrinterInfo(2, nullptr), 0);
    char16_t driver[16];
    EXPECT_FALSE(getDriverName(u"Desk 4P", driver, 16));
}

TEST_F(PrinterRegistryTest, DriverNameIsCutToTheCapacity) {
    char16_t driver[16];
    std::fill(std::begin(driver), std::end(driver), u'#');
    // The capacity counts the terminator: 5 units hold "Mode" and the zero, and the '#' at index 5
    // must survive.
    ASSERT_TRUE(getDriverName(u"Desk 4P", driver, 5));
    EXPECT_EQ(std::u16string(driver), u"Mode");
    EXPECT_EQ(driver[5], u'#');

    EXPECT_FALSE(getDriverName(u"desk 4p", driver, 16));
    EXPECT_FALSE(getDriverName(nullptr, driver, 16));
    EXPECT_FALSE(getDriverName(u"Desk 4P", nullptr, 16));
    EXPECT_FALSE(getDriverName(u"Desk 4P", driver, 0));
}

// Series '0' becomes '4' for some sub-models, such as P, O, S and Q, while A and 0 stay. Bits
// above the low 16 are carried over: 0x15130 becomes 0x15134.
TEST_F(PrinterRegistryTest, ConvertsOnlyTheOneSeries) {
    const struct {
        uint32_t in, out;
    } cases[] = {
        {Id('0', 'P'), Id('4', 'P')}, {Id('0', 'O'), Id('4', 'O')},
        {Id('0', 'S'), Id('4', 'S')}, {Id('0', 'A'), Id('0', 'A')},
        {Id('1', 'P'), Id('1', 'P')}, {Id('0', 0), Id('0', 0)},
        {Id('4', 'P'), Id('4', 'P')}, {0x10000u | Id('0', 'Q'), 0x10000u | Id('4', 'Q')},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertHVID(c.in), c.out) << std::hex << c.in;
}

// The search goes from the full ID, where a preferred name can win, to the same model and then to
// the same series. With 0x10000 set no registered ID is equal in full, so the preferred name is
// passed over and the first printer of the model is returned.
TEST_F(PrinterRegistryTest, NameByIdPrefersTheClosestMatch) {
    const struct {
        uint32_t id;
        const char16_t* preferred;
        std::u16string expected;
    } cases[] = {
        {Id('4', 'P'), nullptr, u"Desk 4P"},                 // first of this ID
        {Id('4', 'P'), u"Shelf 4P", u"Shelf 4P"},            // preferred among this ID
        {Id('4', 'P'), u"Lab 5B", u"Desk 4P"},               // preferred of another ID
        {Id('0', 'P'), u"Shelf 4P", u"Shelf 4P"},            // converted series
        {0x10000u | Id('4', 'P'), u"Shelf 4P", u"Desk 4P"},  // flag bits: same model only
        {Id('4', 'Z'), nullptr, u"Office 4A"},               // same series only
        {Id('5', 'B'), nullptr, u"Lab 5B"},
        {Id('7', 'A'), nullptr, u"(none) untouched"},
        {0, nullptr, u"(none) untouched"},
        {0x10000u, nullptr, u"(none) untouched"},
    };
    for (const auto& c : cases) EXPECT_EQ(NameByID(c.id, c.preferred), c.expected) << std::hex << c.id;

    // Registered IDs are converted too.
    ClearJsonPrinter();
    ASSERT_TRUE(AddJsonPrinter(u"Old 0P", u"Model 0P", u""));
    EXPECT_EQ(NameByID(Id('4', 'P')), u"Old 0P");
}

TEST_F(PrinterRegistryTest, LongRegisteredNamesAreCutToTheBuffer) {
    const std::u16string longName(300, u'x');
    ClearJsonPrinter();
    ASSERT_TRUE(AddJsonPrinter(longName, u"Model 5B", u""));
    // The buffer is longer than the capacity passed below, so a write past unit 260 would
    // overwrite a '#'. The 300-unit name is cut to 259 units and a terminator.
    std::vector<char16_t> name(300, u'#');
    ASSERT_TRUE(GetPrinterNameByID(Id('5', 'B'), name.data(), 260, nullptr));
    EXPECT_EQ(std::u16string(name.data()), std::u16string(259, u'x'));
    EXPECT_EQ(name[260], u'#');
}
