/*
 * Checks how the text of a media colour entry becomes a _MEDIA_COLOR_ITEM and how CNXPrinter
 * finds, lists and caches such entries. The MediaColorEntry tests hand single texts to the static
 * parser. The MediaColorLookup tests write a small nxemct.ini to a temporary folder, set a model
 * ID and query the printer, which fills the process-wide g_mapColorData on the first lookup.
 * Because that table outlives a printer, the fixture clears it after each test, or the next test
 * would read stale entries.
 */
#include <gtest/gtest.h>

#include <string>

#include <sys/inotify.h>
#include <unistd.h>

#include "CommaLocale.h"
#include "PrinterTestState.h"
#include "ProfileFile.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/MediaColorItem.h"
#include "printer/model/NxDevInfo.h"

using namespace ngxcore;

namespace {

std::u16string Str(const char16_t* s) {
    return std::u16string(s);
}

// The start item is taken by value, so the caller's copy stays as it was. Fields the text does not
// supply come back with the values they had in start.
_MEDIA_COLOR_ITEM Parse(const char16_t* text, _MEDIA_COLOR_ITEM start = {}) {
    EXPECT_TRUE(CNXPrinter::StringToMediaColorItem(text, &start));
    return start;
}

TEST(MediaColorEntry, FieldsOfAnEntryText) {
    _MEDIA_COLOR_ITEM black = Parse(u"0,0,0,0,0,0,Black,0.5;Schwarz");
    EXPECT_EQ(black.rgb, 0u);
    EXPECT_EQ(black.nType, 0);
    EXPECT_DOUBLE_EQ(black.dRatio, 0.5);
    EXPECT_EQ(Str(black.szName), u"Black");
    EXPECT_EQ(Str(black.szAltName), u"Schwarz");

    // Any run of commas, blanks and tabs separates; the kind is hexadecimal
    // and each channel keeps its low byte.
    _MEDIA_COLOR_ITEM mixed = Parse(u"  255, 128\t\t300 ,1A,x,y,Rot");
    // The first number lands in the lowest byte: 255 is 0xFF, 128 is 0x80, and 300 is 0x12C, of
    // which 0x2C stays, giving 0x2C80FF.
    EXPECT_EQ(mixed.rgb, 0x2C80FFu);
    EXPECT_EQ(mixed.nType, 0x1A);
    EXPECT_EQ(Str(mixed.szName), u"Rot");

    // Only the text between the first and a further ';' is the second name;
    // a name written against the ';' keeps it.
    _MEDIA_COLOR_ITEM alt = Parse(u"1,2,3,0,0,0,Gold;Or;ignored");
    EXPECT_EQ(Str(alt.szAltName), u"Or");
    EXPECT_EQ(Str(alt.szName), u"Gold;Or;ignored");
    EXPECT_EQ(alt.rgb, 0x030201u);
}

// The accepted range leaves out 0 and takes in 1. Text that is no number also ends as 0.3, while a
// ratio that is absent altogether leaves the item's old value, as a later test shows.
TEST(MediaColorEntry, RatiosOutsideZeroToOneBecomeTheDefault) {
    struct Case {
        const char16_t* text;
        double ratio;
    } cases[] = {
        {u"0,0,0,0,0,0,N,1", 1.0},    {u"0,0,0,0,0,0,N,0.25;x", 0.25}, {u"0,0,0,0,0,0,N,0", 0.3},
        {u"0,0,0,0,0,0,N,-0.5", 0.3}, {u"0,0,0,0,0,0,N,1.5", 0.3},     {u"0,0,0,0,0,0,N,abc", 0.3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Parse(c.text).dRatio, c.ratio);
}

// The file writes its ratios with a point whatever locale the editor runs in.
TEST(MediaColorEntry, RatiosReadUnderACommaLocale) {
    // Both texts tell a wrong conversion apart. A conversion that expects a comma stops at the
    // point, so 0.25 would read as 0 and become 0.3, and 1.5 would read as 1 and be accepted.
    test_locale::CommaLocale comma;
    if (!comma.Ready()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    EXPECT_DOUBLE_EQ(Parse(u"0,0,0,0,0,0,N,0.25;x").dRatio, 0.25);
    EXPECT_DOUBLE_EQ(Parse(u"0,0,0,0,0,0,N,1.5").dRatio, 0.3);
}

TEST(MediaColorEntry, MissingFieldsReadAsZeroOrKeepTheItem) {
    _MEDIA_COLOR_ITEM start{};
    start.rgb = 0x123456;
    start.nType = 7;
    start.dRatio = 0.9;
    std::u16string(u"Old").copy(start.szName, 3);
    std::u16string(u"OldAlt").copy(start.szAltName, 6);
    // With "12" just the first channel is given. The other two channels and the kind are
    // overwritten with zero, so 0x123456 becomes 12, but the ratio and both names survive from the
    // start item.
    _MEDIA_COLOR_ITEM item = Parse(u"12", start);
    EXPECT_EQ(item.rgb, 12u);
    EXPECT_EQ(item.nType, 0);
    EXPECT_DOUBLE_EQ(item.dRatio, 0.9);
    EXPECT_EQ(Str(item.szName), u"Old");
    EXPECT_EQ(Str(item.szAltName), u"OldAlt");

    _MEDIA_COLOR_ITEM dummy{};
    EXPECT_FALSE(CNXPrinter::StringToMediaColorItem(nullptr, &dummy));
    EXPECT_FALSE(CNXPrinter::StringToMediaColorItem(u"1,2,3", nullptr));
}

TEST(MediaColorEntry, LongNamesAreCut) {
    const std::u16string name(40, u'n');
    const std::u16string alt(40, u'a');
    const std::u16string text = u"0,0,0,0,0,0," + name + u",1;" + alt;
    _MEDIA_COLOR_ITEM item = Parse(text.c_str());
    // The two names have different limits: of 40 units the first keeps 32 and the second 34.
    EXPECT_EQ(Str(item.szName), name.substr(0, 32));
    EXPECT_EQ(Str(item.szAltName), alt.substr(0, 34));
}

// A printer of model '0','a' (series 0x30, sub-series 0x61) reading a media
// colour file of its own.
class MediaColorLookup : public ::testing::Test {
protected:
    // The entries are built to collide. ID 3 stands in the general, series and model sections, 4
    // in the first two, and 5 in the general section and in that of another series. IDs 7 and 8
    // share one colour but differ in kind, and 6 lacks the second name.
    void SetUp() override {
        printer_test::UsePrinterFolder(folder_.Path());
        folder_.Write("nxemct.ini",
                      u"[Ink****]\r\n"
                      u"3=0,0,0,0,0,0,General,1;General\r\n"
                      u"4=10,10,10,0,0,0,General,1;General\r\n"
                      u"5=20,20,20,0,0,0,General,1;General\r\n"
                      u"6=30,30,30,0,0,0,NoSecondName,1\r\n"
                      u"7=40,40,40,2,0,0,Clear,0.2;Clear\r\n"
                      u"8=40,40,40,1,0,0,Shiny,1;Shiny\r\n"
                      u"[Ink**30]\r\n"
                      u"3=1,1,1,0,0,0,Series,1;Series\r\n"
                      u"4=11,11,11,0,0,0,Series,1;Series\r\n"
                      u"[Ink6130]\r\n"
                      u"3=2,2,2,0,0,0,Model,1;Model\r\n"
                      u"[Ink**34]\r\n"
                      u"5=99,99,99,0,0,0,OtherSeries,1;OtherSeries\r\n"
                      u"[Paper****]\r\n"
                      u"1=255,255,255,0,0,0,White,1;White\r\n"
                      u"[Paper**30]\r\n"
                      u"9=255,255,0,0,0,0,Yellow,1;Yellow\r\n");
        // The ID alone selects the sections, so no CreatePrinter call is needed: 0x6130 reads
        // "Ink6130", its low byte 0x30 reads "Ink**30", and "Ink****" serves as the fallback.
        printer_.m_NuvexInfo.dwModelID = 0x6130;
    }
    void TearDown() override { g_mapColorData.clear(); }

    static _MEDIA_COLOR_ITEM ById(uint8_t id) {
        _MEDIA_COLOR_ITEM item{};
        item.byID = id;
        return item;
    }

    ProfileFolder folder_;
    CNXPrinter printer_;
};

TEST_F(MediaColorLookup, TheMostSpecificSectionWins) {
    struct Case {
        uint8_t id;
        const char16_t* name;
        uint32_t rgb;
    } cases[] = {{3, u"Model", 0x020202}, {4, u"Series", 0x0B0B0B}, {5, u"General", 0x141414}};
    for (const Case& c : cases) {
        _MEDIA_COLOR_ITEM ink = ById(c.id);
        ASSERT_TRUE(printer_.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByID));
        EXPECT_EQ(ink.byID, c.id);
        EXPECT_EQ(Str(ink.szName), c.name);
        EXPECT_EQ(ink.rgb, c.rgb);
    }
    // The table holds every entry of the file under "section|key".
    EXPECT_EQ(g_mapColorData.at(u"Ink****|3"), u"0,0,0,0,0,0,General,1;General");
    // Sections of other series are stored too, though this printer does not use them: 6 + 2 + 1 +
    // 1 ink entries and 1 + 1 paper entries make 12.
    EXPECT_EQ(g_mapColorData.size(), 12u);
}

TEST_F(MediaColorLookup, EntriesWithoutSecondNameAreNotFoundById) {
    _MEDIA_COLOR_ITEM ink = ById(6);
    // The marker name shows that a failed lookup leaves the item's name alone.
    std::u16string(u"Keep").copy(ink.szName, 4);
    EXPECT_FALSE(printer_.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByID));
    EXPECT_EQ(Str(ink.szName), u"Keep");
}

TEST_F(MediaColorLookup, ByColourSkipsKindTwoAndTakesTheLowestId) {
    _MEDIA_COLOR_ITEM ink{};
    // 0x282828 is 40,40,40, the colour of both 7 and 8. Entry 7 has kind 2 and is passed over, so
    // 8 is the answer.
    ink.rgb = 0x282828;
    ASSERT_TRUE(printer_.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByRGB));
    EXPECT_EQ(ink.byID, 8);
    EXPECT_EQ(Str(ink.szName), u"Shiny");

    _MEDIA_COLOR_ITEM model{};
    model.rgb = 0x020202;
    ASSERT_TRUE(printer_.GetMediaColorItems(&model, nullptr, CNXPrinter::ByRGB));
    EXPECT_EQ(model.byID, 3);
    EXPECT_EQ(Str(model.szName), u"Model");

    // Another series' section is not read.
    _MEDIA_COLOR_ITEM other{};
    // 0x636363 is 99,99,99, which stands in [Ink**34] and nowhere else in the file.
    other.rgb = 0x636363;
    EXPECT_FALSE(printer_.GetMediaColorItems(&other, nullptr, CNXPrinter::ByRGB));
}

TEST_F(MediaColorLookup, BothItemsMustBeFound) {
    _MEDIA_COLOR_ITEM ink = ById(3), paper = ById(9);
    EXPECT_TRUE(printer_.GetMediaColorItems(&ink, &paper, CNXPrinter::ByID));
    EXPECT_EQ(Str(paper.szName), u"Yellow");

    // No paper section in reach holds ID 3, so the call fails as a whole. The ink has been filled
    // in by then, so a false result does not mean that both items are unchanged.
    _MEDIA_COLOR_ITEM ink2 = ById(3), missing = ById(3);
    EXPECT_FALSE(printer_.GetMediaColorItems(&ink2, &missing, CNXPrinter::ByID));
    EXPECT_EQ(Str(ink2.szName), u"Model");

    EXPECT_FALSE(printer_.GetMediaColorItems(nullptr, nullptr, CNXPrinter::ByID));
    _MEDIA_COLOR_ITEM any = ById(3);
    EXPECT_FALSE(
        printer_.GetMediaColorItems(&any, nullptr, static_cast<CNXPrinter::SpecifiedElementForGetMCI>(7)));
}

TEST_F(MediaColorLookup, EnumerationListsIdsInOrderAndIsCached) {
    MediaColorItemList inks;
    ASSERT_TRUE(printer_.EnumMediaColorItems(&inks, CNXPrinter::CategoryInk));
    ASSERT_EQ(inks.size(), 5u);  // 3, 4, 5, 7, 8: entry 6 has no second name
    const uint8_t ids[] = {3, 4, 5, 7, 8};
    for (size_t i = 0; i < inks.size(); ++i) EXPECT_EQ(inks[i].byID, ids[i]);
    EXPECT_EQ(Str(inks[0].szName), u"Model");

    MediaColorItemList papers;
    // This category value yields the papers, White (1) from the general section and Yellow (9)
    // from the series section.
    ASSERT_TRUE(printer_.EnumMediaColorItems(&papers, static_cast<CNXPrinter::MediaCategory>(5)));
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[1].byID, 9);

    // The printer's list stays as first found, whatever the table does later.
    g_mapColorData[u"Ink****|9"] = u"1,1,1,0,0,0,Late,1;Late";
    // The list starts with a stray item to show that the call replaces the contents instead of
    // appending. Five entries also prove that the late entry 9 was not picked up.
    MediaColorItemList again = {ById(200)};
    ASSERT_TRUE(printer_.EnumMediaColorItems(&again, CNXPrinter::CategoryInk));
    EXPECT_EQ(again.size(), 5u);
    EXPECT_FALSE(printer_.EnumMediaColorItems(nullptr, CNXPrinter::CategoryInk));
}

TEST_F(MediaColorLookup, TheTableIsLoadedOncePerProcess) {
    _MEDIA_COLOR_ITEM ink = ById(3);
    ASSERT_TRUE(printer_.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByID));
    folder_.Write("nxemct.ini", u"[Ink****]\n3=5,5,5,0,0,0,Changed,1;Changed\n");
    // A second printer has no list of its own yet, so finding "Model" again shows that the shared
    // table was used and not the rewritten file.
    CNXPrinter second;
    second.m_NuvexInfo.dwModelID = 0x6130;
    _MEDIA_COLOR_ITEM again = ById(3);
    ASSERT_TRUE(second.GetMediaColorItems(&again, nullptr, CNXPrinter::ByID));
    EXPECT_EQ(Str(again.szName), u"Model");
}

// Loading the table opens the colour file once, not once per key. (Closes
// are watched too: the kernel folds identical events that follow each other.)
TEST_F(MediaColorLookup, TheFileIsOpenedOnceForTheWholeTable) {
    // The watch is non-blocking so that the read loop below ends when no events are left instead
    // of waiting. It is set up after the fixture wrote the file, so that write is not counted.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (folder_.Path() + "/nxemct.ini").c_str(), IN_OPEN | IN_CLOSE_NOWRITE),
              0);
    _MEDIA_COLOR_ITEM ink = ById(3);
    ASSERT_TRUE(printer_.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByID));
    ASSERT_EQ(g_mapColorData.size(), 12u);
    int opens = 0;
    // One read can return several events of varying length, so the loop steps by the header size
    // plus len. The alignment lets the bytes be accessed as inotify_event.
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (char* p = events; p < events + n;
             p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
    close(watch);
    EXPECT_EQ(opens, 1);
}

TEST_F(MediaColorLookup, AMissingFileIsTriedOncePerPrinter) {
    // The path is static and therefore applies to all printers, including the one created further
    // down.
    NxDevInfo::m_nxd_path = folder_.Path() + "/nowhere";
    _MEDIA_COLOR_ITEM ink = ById(3);
    EXPECT_FALSE(printer_.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByID));
    EXPECT_TRUE(g_mapColorData.empty());

    // The file appears: the printer that tried stays with the empty table,
    // a printer making its first call loads it.
    NxDevInfo::m_nxd_path = folder_.Path();
    EXPECT_FALSE(printer_.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByID));
    CNXPrinter fresh;
    fresh.m_NuvexInfo.dwModelID = 0x6130;
    EXPECT_TRUE(fresh.GetMediaColorItems(&ink, nullptr, CNXPrinter::ByID));
}

}  // namespace
