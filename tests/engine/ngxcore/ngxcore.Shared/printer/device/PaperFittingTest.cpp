// Paper fitting, paper queries, request checks and the small conversions of
// the printer object, on paper lists made up in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "PrinterTestSupport.h"
#include "printer/device/CNXPrinter.h"

namespace ngxcore {
namespace {

_TAPELIST Paper(int16_t id, int16_t width, int16_t length, uint32_t flags = 0, uint8_t split = 1,
                int16_t base = 0) {
    _TAPELIST p;
    p.nPaperID = id;
    p.cxDots = width;
    p.cyDots = length;
    p.dwFlags = flags;
    p.bySplit = split;
    p.nBaseID = base != 0 ? base : id;
    return p;
}

class PaperFittingTest : public PrinterFixtureTest {
protected:
    void SetPapers(std::initializer_list<_TAPELIST> papers) { printer.m_NuvexInfo.vecTapeList = papers; }
    int Fit(uint16_t w, uint16_t l, uint32_t mode, uint16_t match, uint32_t split = 0, uint32_t exclude = 0) {
        _TAPELIST out = Paper(-1, 0, 0);
        return printer.GetFitPaperSize(w, l, mode, match, out, split, exclude) ? out.nPaperID : 0;
    }
    CNXPrinter printer;
};

TEST_F(PaperFittingTest, FitFailsWithoutModeOrPapersAndLeavesOutAlone) {
    _TAPELIST out = Paper(77, 1, 1);
    EXPECT_FALSE(printer.GetFitPaperSize(100, 0, 2, 2, out, 0, 0));
    SetPapers({Paper(1, 100, 200)});
    EXPECT_FALSE(printer.GetFitPaperSize(100, 0, 0, 2, out, 0, 0));
    EXPECT_EQ(out.nPaperID, 77);
}

TEST_F(PaperFittingTest, FitChoosesByMatchKind) {
    SetPapers(
        {Paper(1, 300, 1000), Paper(2, 301, 1000), Paper(3, 320, 500, 0x10), Paper(4, 290, 1000, 0x100)});
    struct Case {
        uint16_t w, l;
        uint32_t mode;
        uint16_t match;
        int expected;
    } cases[] = {
        {300, 0, 2, 1, 1},     // at least as wide: distance 0 first
        {302, 0, 2, 1, 3},     // only the 320 paper is wide enough
        {321, 0, 2, 1, 0},     // nothing is
        {300, 0, 2, 0, 1},     // exact width
        {299, 0, 2, 0, 0},     // no exact width
        {290, 0, 2, 0, 0},     // hidden papers never match, even exactly
        {290, 0, 2, 2, 1},     // nearest: 300 beats the hidden 290
        {318, 0, 2, 2, 3},     // width only: 320 is nearest
        {318, 1000, 2, 2, 2},  // a fixed paper is measured both ways once a length is given
        {320, 1000, 4, 0, 0},  // both ways, exact: no paper is 320 x 1000
        {301, 1000, 4, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fit(c.w, c.l, c.mode, c.match), c.expected) << c.w << "x" << c.l << " match " << c.match;
}

TEST_F(PaperFittingTest, FitTiesGoToTheEarlierPaperAndFiltersApply) {
    SetPapers({Paper(1, 100, 0), Paper(2, 120, 0), Paper(3, 110, 0, 0x10000, 2)});
    EXPECT_EQ(Fit(110, 0, 2, 2), 3);              // any split: the exact 110 wins
    EXPECT_EQ(Fit(110, 0, 2, 2, 0, 0x10000), 1);  // group kept apart: 100 and 120 tie, the earlier wins
    EXPECT_EQ(Fit(110, 0, 2, 2, 1), 1);           // split 1 only
    EXPECT_EQ(Fit(100, 0, 2, 2, 2), 3);           // split 2 only
}

TEST_F(PaperFittingTest, PaperQueries) {
    SetPapers({Paper(257, 100, 0, 0x100), Paper(259, 120, 0), Paper(261, 140, 0, 0, 1, 261),
               Paper(400, 60, 0, 0, 2, 259), Paper(401, 60, 0, 0, 2, 999)});
    EXPECT_EQ(printer.GetTapeListByPaperID(259)->cxDots, 120);
    EXPECT_EQ(printer.GetTapeListByPaperID(1)->nPaperID, 0);
    EXPECT_EQ(printer.SearchVisiblePaper()->nPaperID, 259);
    EXPECT_EQ(printer.GetOrgPaperID(400), 259);
    EXPECT_EQ(printer.GetOrgPaperID(401), 0);  // its base is missing
    EXPECT_EQ(printer.GetOrgPaperID(1), 257);  // unknown id: the first paper
    EXPECT_EQ(printer.GetOrgPaperID(0), 0);
    EXPECT_EQ(printer.GeTapeListByOrgPaperIDAndSplit(259, 2)->nPaperID, 400);
    // No paper of base 258 split 3: the split variant 261 stands in.
    EXPECT_EQ(printer.GeTapeListByOrgPaperIDAndSplit(258, 3)->nPaperID, 261);
    EXPECT_EQ(printer.GeTapeListByOrgPaperIDAndSplit(500, 1)->nPaperID, 257);
    EXPECT_EQ(printer.GeTapeByWidthAndLength(140, 0), 261);
    EXPECT_EQ(printer.GeTapeByWidthAndLength(141, 0), 257);

    // The zero paper handed out is cleared again before its next use.
    printer.GetTapeListByPaperID(1)->nPaperID = 55;
    EXPECT_EQ(printer.GetTapeListByPaperID(2)->nPaperID, 0);

    SetPapers({});
    EXPECT_EQ(printer.SearchVisiblePaper()->nPaperID, 0);
    EXPECT_EQ(printer.GeTapeByWidthAndLength(1, 1), 0);
}

TEST_F(PaperFittingTest, FeedByMillimetres) {
    _FEED three, six;
    three.byFeedMM = 3;
    three.nFeedDots = 43;
    six.byFeedMM = 6;
    six.nFeedDots = 85;
    printer.m_FeedList = {three, six};
    EXPECT_EQ(printer.GetFeedCodeByMM(7)->nFeedDots, 85);
    EXPECT_EQ(printer.GetFeedCodeByMM(5)->nFeedDots, 43);
    EXPECT_EQ(printer.GetFeedCodeByMM(2)->nFeedDots, 0);
}

TEST_F(PaperFittingTest, MediaTypeCheck) {
    EXPECT_TRUE(CNXPrinter::MediaTypeCheck(138, 0x40));
    EXPECT_FALSE(CNXPrinter::MediaTypeCheck(139, 0x20));
    EXPECT_TRUE(CNXPrinter::MediaTypeCheck(16, 0x20));
    EXPECT_FALSE(CNXPrinter::MediaTypeCheck(10, 0x40));
    EXPECT_TRUE(CNXPrinter::MediaTypeCheck(17, 0x10000));
    EXPECT_FALSE(CNXPrinter::MediaTypeCheck(17, 0));
    EXPECT_TRUE(CNXPrinter::MediaTypeCheck(10, 0x10000));
}

TEST_F(PaperFittingTest, ResolutionsSortAndUnits) {
    printer.m_ResList = {{360, 360}, {180, 180}, {360, 720}};
    printer.SortResList();
    EXPECT_EQ(printer.m_ResList[0].cx, 180);
    EXPECT_EQ(printer.m_ResList[1].cy, 360);
    EXPECT_EQ(printer.m_ResList[2].cy, 720);

    printer.m_sizeCurRes = {360, 360};
    EXPECT_EQ(printer.PmmToDots(254), 360);
    EXPECT_EQ(printer.PmmToDotsYRes(127), 180);
    EXPECT_EQ(printer.DotsToPmm(180), 127);
    EXPECT_EQ(printer.DotsToPmm(1), 1);
    printer.m_sizeCurRes = {0, 0};
    EXPECT_EQ(printer.DotsToPmm(180), 0);  // no resolution, no length

    // The first paper is 360 dpi exactly; of the list, 360 x 360 is nearest.
    SetPapers({Paper(1, 360, 720)});
    printer.m_NuvexInfo.vecTapeList[0].cx = 254;
    printer.m_NuvexInfo.vecTapeList[0].cy = 508;
    EXPECT_TRUE(printer.CalcRes());
    EXPECT_EQ(printer.m_sizeCurRes.cx, 360);
    EXPECT_EQ(printer.m_sizeCurRes.cy, 360);
    printer.m_ResList.clear();
    EXPECT_FALSE(printer.CalcRes());
}

TEST_F(PaperFittingTest, DeviceAbilitiesFromAbilityFlags) {
    struct Case {
        uint32_t a, b, copies, expected;
    } cases[] = {
        {0, 0, 0, 0x55},
        {0x8, 0, 0, 0},
        {0x10000008, 0, 0, 0x51},
        {0x10000000, 0, 0, 0x55},
        {0x40000000, 0, 0, 0x455},
        {0x80000000, 0, 0, 0x1855},
        {0, 0, 1, 0x05},
        {0x10002000, 0, 0, 0x4055},
        {0x10210000, 0, 0, 0x18055},
        {0x10000004, 0, 0, 0x20055},
        {0, 0x11, 0, 0x10100055},
        {0, 0x904, 0, 0xC4000055},
    };
    for (const Case& c : cases) {
        printer.m_dwAbility = c.a;
        printer.m_dwAbility2 = c.b;
        printer.m_nCopiesCap = c.copies;
        printer.m_NuvexInfo.wChangeMask = 0;
        ASSERT_TRUE(printer.SetupAbilities());
        EXPECT_EQ(printer.m_NuvexInfo.dwDevAbility, c.expected) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(printer.m_NuvexInfo.wChangeMask, 0x0F);
    }
}

TEST_F(PaperFittingTest, MinMaxExtentInDots) {
    printer.m_sizeCurRes = {180, 180};
    printer.m_sizeMinExtent = {100, 35};
    printer.m_sizeMaxExtent = {1000, 10000};
    printer.SetupMinMaxExtent();
    EXPECT_EQ(printer.m_NuvexInfo.sizeMinSheet.cx, 71);
    EXPECT_EQ(printer.m_NuvexInfo.sizeMinSheet.cy, 24);
    EXPECT_EQ(printer.m_NuvexInfo.sizeMaxSheet.cx, 708);
    EXPECT_EQ(printer.m_NuvexInfo.sizeMaxSheet.cy, 7086);

    printer.m_NuvexInfo.dwModelID = 12852;
    printer.m_sizeMinExtent = {100, 80};
    printer.SetupMinMaxExtent();
    EXPECT_EQ(printer.m_sizeMinExtent.cy, 127);

    // Without capabilities the papers give the extents.
    printer.m_NuvexInfo.dwModelID = 0;
    printer.m_sizeMinExtent = {0, 0};
    printer.m_sizeMaxExtent = {0, 0};
    SetPapers({Paper(1, 100, 500), Paper(2, 200, 300)});
    printer.SetupMinMaxExtent();
    EXPECT_EQ(printer.m_NuvexInfo.sizeMinSheet.cx, 100);
    EXPECT_EQ(printer.m_NuvexInfo.sizeMinSheet.cy, 300);
    EXPECT_EQ(printer.m_NuvexInfo.sizeMaxSheet.cx, 200);
    EXPECT_EQ(printer.m_NuvexInfo.sizeMaxSheet.cy, 500);
}

TEST_F(PaperFittingTest, SetupReplacesHiddenPaperByFirstVisible) {
    SetPapers({Paper(10, 100, 400, 0x100), Paper(11, 120, 400), Paper(12, 140, 400)});
    _SHEETINFO request;
    request.wPaperID = 10;
    request.wOrientation = 1;
    request.dwLength = 500;
    ASSERT_TRUE(printer.SetupSheetMetrics(&request));
    EXPECT_EQ(printer.m_SheetInfo.wPaperID, 11);
    EXPECT_EQ(printer.m_SheetInfo.dwWidth, 120u);
    EXPECT_EQ(printer.m_SheetInfo.dwLength, 500u);
    EXPECT_EQ(printer.m_SheetInfo.wOrientation, 1);
    EXPECT_EQ(printer.m_SheetInfo.dwSplit, 1u);
}

TEST_F(PaperFittingTest, RequestChecksCorrectLengthAndMargins) {
    SetPapers({Paper(1, 100, 0)});
    printer.m_NuvexInfo.sizeMinSheet = {10, 50};
    printer.m_NuvexInfo.sizeMaxSheet = {200, 5000};

    _SHEETINFO r;
    r.dwLength = uint32_t(-5);
    ASSERT_TRUE(printer.IsValidSheetMetrics(0x04, &r));
    EXPECT_EQ(r.dwLength, 50u);
    r.dwLength = 9000;
    ASSERT_TRUE(printer.IsValidSheetMetrics(0x04, &r));
    EXPECT_EQ(r.dwLength, 5000u);

    // Margins that do not fit the current length shrink evenly.
    printer.m_SheetInfo.dwLength = 21;
    r.rcMargin = {0, 10, 0, 10};
    ASSERT_TRUE(printer.IsValidSheetMetrics(0x08, &r));
    EXPECT_EQ(r.rcMargin.top, 9);
    EXPECT_EQ(r.rcMargin.bottom, 9);

    // Margins asked for with a length lengthen it to hold them, but never past
    // the longest sheet: there they shrink evenly to leave it its room.
    r.dwLength = 100;
    r.rcMargin = {0, 60, 0, 60};
    ASSERT_TRUE(printer.IsValidSheetMetrics(0x0C, &r));
    EXPECT_EQ(r.dwLength, 124u);
    EXPECT_EQ(r.rcMargin.bottom, 60);
    r.dwLength = 9000;
    r.rcMargin = {0, 3000, 0, 2999};
    ASSERT_TRUE(printer.IsValidSheetMetrics(0x0C, &r));
    EXPECT_EQ(r.dwLength, 5000u);
    EXPECT_EQ(r.rcMargin.top, 2498);
    EXPECT_EQ(r.rcMargin.bottom, 2498);
    // A margin that fits on its own keeps its size, and none goes below zero:
    // the larger one gives up the room.
    struct {
        int64_t top, bottom, wantTop, wantBottom;
    } cases[] = {
        {2498, 2498, 2498, 2498},  // exactly the longest sheet: nothing shrinks
        {2498, 2499, 2498, 2498},  // one over
        {20, 5000, 20, 4976},
        {0, 4998, 0, 4996},
        {5000, 0, 4996, 0},
    };
    for (const auto& c : cases) {
        r.dwLength = 100;
        r.rcMargin = {0, c.top, 0, c.bottom};
        ASSERT_TRUE(printer.IsValidSheetMetrics(0x0C, &r));
        EXPECT_EQ(r.dwLength, 5000u) << c.top << "/" << c.bottom;
        EXPECT_EQ(r.rcMargin.top, c.wantTop) << c.top << "/" << c.bottom;
        EXPECT_EQ(r.rcMargin.bottom, c.wantBottom) << c.top << "/" << c.bottom;
    }
    // Margins of a negative sum (a file's, wrapped) lengthen nothing.
    r.dwLength = 100;
    r.rcMargin = {0, -10, 0, 0};
    ASSERT_TRUE(printer.IsValidSheetMetrics(0x0C, &r));
    EXPECT_EQ(r.dwLength, 100u);

    r.wPaperID = 2;
    EXPECT_FALSE(printer.IsValidSheetMetrics(0x01, &r));
    ASSERT_TRUE(printer.IsValidSheetMetrics(0x02, &r));
    EXPECT_EQ(r.wPaperID, 0);  // an unknown paper is dropped
    r.wOrientation = 3;
    EXPECT_FALSE(printer.IsValidSheetMetrics(0x10, &r));
}

TEST_F(PaperFittingTest, ResetWithCurrentLengthDoesNothing) {
    printer.m_SheetInfo.dwLength = 800;
    printer.m_SheetInfo.wOrientation = 2;
    const _SHEETINFO before = printer.m_SheetInfo;
    EXPECT_FALSE(printer.ResetDCWithLength(nullptr, 800, 0, 0, false));
    EXPECT_FALSE(printer.ResetDCWithLength(nullptr, 800, 0, 2, false));
    EXPECT_EQ(printer.m_SheetInfo.dwLength, before.dwLength);
    EXPECT_EQ(printer.m_bCanvasReset, 0);
}

TEST_F(PaperFittingTest, PaperNameByIdOrFit) {
    _TAPELIST p = Paper(5, 120, 0);
    std::copy_n(u"12 mm", 6, p.szNameMM);
    std::copy_n(u"1/2 in", 7, p.szNameInch);
    SetPapers({p});
    std::u16string name;
    EXPECT_FALSE(printer.GetPaperName(nullptr, 0, 0, 0, 0, 5));
    ASSERT_TRUE(printer.GetPaperName(&name, 1, 0, 0, 0, 5));
    EXPECT_EQ(name, u"1/2 in");
    // Unknown id: a change mask without width and length fits nothing.
    printer.m_NuvexInfo.wChangeMask = 0x01;
    EXPECT_FALSE(printer.GetPaperName(&name, 0, 120, 0, 0, 9));
    printer.m_NuvexInfo.wChangeMask = 0x0F;
    ASSERT_TRUE(printer.GetPaperName(&name, 0, 118, 0, 0, 9));
    EXPECT_EQ(name, u"12 mm");
}

}  // namespace
}  // namespace ngxcore
