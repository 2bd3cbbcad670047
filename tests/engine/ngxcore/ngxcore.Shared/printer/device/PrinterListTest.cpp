// The process-wide printer list over the fixture registry.
#include <gtest/gtest.h>

#include <string>

#include "PrinterTestSupport.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"
#include "printer/model/PrinterRegistry.h"

namespace ngxcore {
namespace {

using PrinterListTest = PrinterFixtureTest;

// Drives the process-wide printer list through creation, lookup, and current and default
// selection, against the fixture's registered printers. CreateNxPrinter first looks for an entry
// already listed and otherwise builds one from the registry, so pointer equality shows whether an
// entry was reused and m_listPrinter.size() how many were made. The list outlives a single test,
// so the size checks count on the fixture emptying it beforehand. Selecting a current printer goes
// through the same list, and its name and id can then be read back.
TEST_F(PrinterListTest, FindsOrCreatesByName) {
    CPrinterList* list = GetPrinterList();
    ASSERT_NE(list, nullptr);
    CNXPrinter* one = list->CreateNxPrinter(u"Tape One", 0, true);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getPrinterName(), u"Tape One");
    EXPECT_EQ(list->CreateNxPrinter(u"Tape One", 0, false), one);
    EXPECT_EQ(list->GetNxPrinter(u"Tape One", 0), one);
    EXPECT_EQ(list->GetNxPrinter(nullptr, 0x6130), one);
    EXPECT_EQ(list->GetNxPrinter(u"Tape Two", 0), nullptr);
    EXPECT_EQ(list->m_listPrinter.size(), 1u);

    // The print canvas reads the sheet and the resolution of what it gets.
    _SHEETINFO sheet;
    ASSERT_TRUE(one->GetSheetMetrics(&sheet));
    // The 170-dot tape less 21 dots on either side leaves 128 printable.
    EXPECT_EQ(sheet.dwWidth - sheet.rcMargin.left - sheet.rcMargin.right, 128);
    EXPECT_EQ(one->GetCurRes().cy, 360);
}

// Entries are listed under the name they resolved to, here "Tape One", so asking for "Nowhere"
// again finds no match and builds a second object for the same printer.
TEST_F(PrinterListTest, UnregisteredNameFallsBackToFirstRegisteredEveryTime) {
    CPrinterList* list = GetPrinterList();
    CNXPrinter* first = list->CreateNxPrinter(u"Nowhere", 0, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPrinterName(), u"Tape One");
    CNXPrinter* second = list->CreateNxPrinter(u"Nowhere", 0, true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(list->m_listPrinter.size(), 2u);
}

TEST_F(PrinterListTest, ModelIdFindsRegisteredPrinterAndIsFoundAgainByName) {
    CPrinterList* list = GetPrinterList();
    // With an empty name the id alone picks the printer, and the entry takes its registered name.
    // That is why the later lookup by "Other Model" with id 0 returns the same object.
    CNXPrinter* other = list->CreateNxPrinter(u"", 0x6230, true);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getPrinterName(), u"Other Model");
    EXPECT_EQ(list->CreateNxPrinter(u"Other Model", 0, true), other);

    // Bit 16 makes creation by name prefer printers of that model.
    CNXPrinter* byModel = list->CreateNxPrinter(u"Nowhere", 0x16230, true);
    ASSERT_NE(byModel, nullptr);
    EXPECT_EQ(byModel->getPrinterName(), u"Other Model");
    // Without it the name is tried alone, then the listed printer of the model.
    CNXPrinter* fallback = list->CreateNxPrinter(u"Nowhere", 0x6230, true);
    ASSERT_NE(fallback, nullptr);
    // Same pointer as the first entry: the model's listed printer is reused before any fallback to
    // the first registered one.
    EXPECT_EQ(fallback, other);
}

TEST_F(PrinterListTest, CurrentAndDefaultPrinter) {
    CPrinterList* list = GetPrinterList();
    std::u16string name;
    // Nothing is current yet. Only the GetCurrentPrinter call below picks a printer and fills in
    // the name and id.
    EXPECT_FALSE(list->GetCurrentPrinterName(name, false));

    CNXPrinter* current = list->GetCurrentPrinter();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getPrinterName(), u"Tape One");
    ASSERT_TRUE(list->GetCurrentPrinterName(name, false));
    EXPECT_EQ(name, u"Tape One");
    EXPECT_EQ(list->m_dwCurrentID, 0x6130u);

    CNXPrinter* other = list->CreateNxPrinter(u"Other Model", 0, true);
    list->SetCurrentPrinter(other);
    EXPECT_EQ(list->GetCurrentPrinter(), other);
    EXPECT_TRUE(list->SetPrinterDefault(u"Tape Two", true));
    EXPECT_EQ(list->GetCurrentPrinter()->getPrinterName(), u"Tape Two");

    // Making "Tape Two" current does not alter the default name, which still comes out as "Tape
    // One".
    ASSERT_TRUE(list->GetDefaultPrinterName(name));
    EXPECT_EQ(name, u"Tape One");
}

// The id form is upper-case hex padded to at least four digits and never cut: 0xAB gives 00AB,
// while 0x10000 keeps its five digits.
TEST_F(PrinterListTest, CurrentNameAsId) {
    CPrinterList* list = GetPrinterList();
    std::u16string text;
    for (auto [id, expected] :
         {std::pair<uint32_t, std::u16string>{0xAB, u"00AB"}, {0x10000, u"10000"}, {0, u"0000"}}) {
        list->SetCurrentPrinter(u"x", id);
        ASSERT_TRUE(list->GetCurrentPrinterName(text, true));
        EXPECT_EQ(text, expected);
    }
}

TEST_F(PrinterListTest, DefaultNameIsFalseWhenEveryPrinterIsIgnored) {
    // The ignore list holds original names, not printer names: "DevTape" is the one behind "Tape
    // One". With nothing left to choose, the output string must stay as it was.
    g_ignorePrinter_list = {u"DevTape", u"DevOther", u"DevNoDesc"};
    std::u16string name = u"unchanged";
    EXPECT_FALSE(GetPrinterList()->GetDefaultPrinterName(name));
    EXPECT_EQ(name, u"unchanged");
}

TEST_F(PrinterListTest, NothingRegisteredGivesNoPrinter) {
    // Must run before the list is used, since switching folders also drops what was read and
    // listed under the fixture folder.
    printer_test::UsePrinterFolder(PrinterFixtureDir() + "/no-such-folder");
    CPrinterList* list = GetPrinterList();
    EXPECT_EQ(list->CreateNxPrinter(u"Tape One", 0, true), nullptr);
    EXPECT_EQ(list->GetCurrentPrinter(), nullptr);
    EXPECT_TRUE(list->m_listPrinter.empty());
    EXPECT_EQ(list->AddNxPrinter(nullptr), nullptr);
}

}  // namespace
}  // namespace ngxcore
