// The printer object built from the fixture descriptions: model data,
// resolutions, papers and feeds, units, and its sheet metrics.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PrinterTestSupport.h"
#include "printer/device/CNXPrinter.h"

namespace ngxcore {
namespace {

using PrinterObjectTest = PrinterFixtureTest;

// Builds printer objects directly, without the list, and checks the state that CreatePrinter
// derives from a fixture description, then how requests and resolution changes move that state.
// Sheet requests are in-out: a test reads the current metrics, edits fields, names the edited ones
// in a bit mask (0x01 paper, 0x02 width, 0x04 length) and reads the accepted values back from the
// same struct. Expected dot counts follow from dots = mm * dpi / 25.4, and the rounding differs
// between fields, so the exact numbers matter. Some tests set ability bits or model ids by hand to
// reach branches the fixture printer does not take.
TEST_F(PrinterObjectTest, CreatesTapePrinterWithModelData) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    EXPECT_TRUE(printer.IsInitialized());
    EXPECT_EQ(printer.m_dwState, 0x11u);
    EXPECT_EQ(printer.getPrinterName(), u"Tape One");
    EXPECT_EQ(printer.getOriginalPrinterName(), u"DevTape");

    const _NUVEX_INFO* info = printer.GetNuvexInfoPtr();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->dwModelID, 0x6130u);  // '0', 'a'
    EXPECT_EQ(info->dwDevAbility, 0x55u);
    EXPECT_EQ(info->wChangeMask, 0x1F);  // paper, width, length, margins, orientation
    EXPECT_EQ(info->nInkColors, 1u);
    EXPECT_EQ(info->wMediaKind, 0);
    EXPECT_EQ(printer.m_nOrientationCap, 270);
    EXPECT_EQ(printer.m_nMaxSplit, 4);

    // Extents 120 x 100 .. 290 x 10000 (0.1 mm) at 360 dpi.
    EXPECT_EQ(printer.m_sizeMinExtent.cx, 120);
    EXPECT_EQ(printer.m_sizeMinExtent.cy, 100);
    EXPECT_EQ(printer.m_sizeMaxExtent.cx, 290);
    EXPECT_EQ(printer.m_sizeMaxExtent.cy, 10000);
    // Extents turn into dots as value * 360 / 254. 100 gives 141.73 and is stored as 141, 290
    // gives 411.02 and 10000 gives 14173.2, but the minimum width, 170.08, is stored as 171.
    EXPECT_EQ(info->sizeMinSheet.cx, 171);
    EXPECT_EQ(info->sizeMinSheet.cy, 141);
    EXPECT_EQ(info->sizeMaxSheet.cx, 411);
    EXPECT_EQ(info->sizeMaxSheet.cy, 14173);
}

TEST_F(PrinterObjectTest, ResolutionsAreSortedAndDefaultIsCurrent) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    // Ascending order, with the 360 x 720 entry after 360 x 360. The current resolution is the
    // description's default, not the first entry.
    ASSERT_EQ(printer.m_ResList.size(), 3u);
    EXPECT_EQ(printer.m_ResList[0].cx, 180);
    EXPECT_EQ(printer.m_ResList[1].cx, 360);
    EXPECT_EQ(printer.m_ResList[1].cy, 360);
    EXPECT_EQ(printer.m_ResList[2].cy, 720);
    const tagSIZE res = printer.GetCurRes();
    EXPECT_EQ(res.cx, 360);
    EXPECT_EQ(res.cy, 360);
    EXPECT_EQ(printer.GetNuvexInfoPtr()->sizeRes.cx, 360);
}

TEST_F(PrinterObjectTest, PapersComeDieCutFirstWithClipAndFeeds) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    const std::vector<_TAPELIST>& papers = printer.GetNuvexInfoPtr()->vecTapeList;
    ASSERT_EQ(papers.size(), 3u);
    EXPECT_EQ(papers[0].nPaperID, 300);
    EXPECT_EQ(papers[1].nPaperID, 259);
    EXPECT_EQ(papers[2].nPaperID, 261);

    const _TAPELIST& label = papers[0];
    EXPECT_EQ(label.cxDots, 411);
    EXPECT_EQ(label.cyDots, 1276);
    EXPECT_EQ(label.xMargin, 35);
    EXPECT_EQ(label.yMargin, 38);
    // The right and bottom margins are what is left over: 411 - 35 - 340 = 36 and 1276 - 38 - 1200
    // = 38, so the sides differ by a dot.
    EXPECT_EQ(label.cxPrintDots, 340);
    EXPECT_EQ(label.cyPrintDots, 1200);
    EXPECT_EQ(label.dwFlags, 0x1050u);  // fixed length, die-cut, with a clip area
    EXPECT_EQ(label.rcClip.left, 5);
    EXPECT_EQ(label.rcClip.bottom, 8);
    EXPECT_EQ(label.bySplit, 1);
    EXPECT_EQ(std::u16string(label.szNameMM), u"29 x 90 mm");

    const _TAPELIST& tape = papers[1];
    EXPECT_EQ(tape.cyDots, 1417);  // the model's default length
    EXPECT_EQ(tape.dwFlags, 0u);
    EXPECT_EQ(tape.rcClip.right, 0);

    ASSERT_EQ(printer.m_FeedList.size(), 2u);
    EXPECT_EQ(printer.m_FeedList[0].nFeedDots, 100);
    EXPECT_EQ(printer.m_FeedList[0].byFeedMM, 7);
    EXPECT_EQ(printer.m_FeedList[1].nFeedDots, 200);
    // The feed margin starts from the first, smallest feed, while LastFeed holds the final entry
    // of the list.
    EXPECT_EQ(printer.m_nFeedMargin, 100);
    EXPECT_EQ(printer.GetNuvexInfoPtr()->LastFeed.nFeedDots, 200);

    // The smallest offset over the papers on that side: the label has 35 on the left, but the
    // 170-dot tape has 21. Top and bottom are 0 although the label has 38 there.
    const tagRECT& offset = printer.GetNuvexInfoPtr()->rcMinOffset;
    EXPECT_EQ(offset.left, 21);
    EXPECT_EQ(offset.right, 21);
    EXPECT_EQ(offset.top, 0);
    EXPECT_EQ(offset.bottom, 0);
}

TEST_F(PrinterObjectTest, InitialSheetUsesDefaultPaperAndFeedMargins) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    _SHEETINFO sheet;
    EXPECT_FALSE(printer.GetSheetMetrics(nullptr));
    ASSERT_TRUE(printer.GetSheetMetrics(&sheet));
    // The default paper is 259 even though the die-cut label 300 comes first in the list, so list
    // position does not decide it.
    EXPECT_EQ(sheet.wPaperID, 259);
    EXPECT_EQ(sheet.wOrientation, 2);
    EXPECT_EQ(sheet.dwWidth, 170u);
    EXPECT_EQ(sheet.dwLength, 1417u);
    // Continuous tape: the feed, not the paper's offsets, gives top and bottom.
    EXPECT_EQ(sheet.rcMargin.left, 21);
    EXPECT_EQ(sheet.rcMargin.top, 100);
    EXPECT_EQ(sheet.rcMargin.right, 21);
    EXPECT_EQ(sheet.rcMargin.bottom, 100);
    EXPECT_EQ(sheet.rcPaperMargin.top, 100);
    EXPECT_EQ(sheet.rcMinMargin.right, 21);
    EXPECT_EQ(sheet.dwSplit, 1u);
    // The paper's 10 mm minimum is 141.73 dots and is rounded to 142 here, whereas sizeMinSheet.cy
    // keeps 141 for the same length.
    EXPECT_EQ(sheet.dwMinLength, 142u);
    EXPECT_EQ(sheet.dwMonoColorID, 255u);
}

TEST_F(PrinterObjectTest, ChangingToDieCutLabelTakesItsFixedSizeAndMargins) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    _SHEETINFO request;
    printer.GetSheetMetrics(&request);
    request.wPaperID = 300;
    // Only the paper bit is set, so the 170 x 1417 still held in the request is overwritten by the
    // label's own size.
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x01, &request));
    EXPECT_EQ(request.wPaperID, 300);
    EXPECT_EQ(request.dwWidth, 411u);
    EXPECT_EQ(request.dwLength, 1276u);
    EXPECT_EQ(request.dwPaperFlags, 0x1050u);
    EXPECT_EQ(request.rcPaperMargin.left, 35);
    EXPECT_EQ(request.rcPaperMargin.top, 38);
    EXPECT_EQ(request.rcPaperMargin.right, 36);
    EXPECT_EQ(request.rcPaperMargin.bottom, 38);
    // A fixed-length paper has its own length as its minimum.
    EXPECT_EQ(request.dwMinLength, 1276u);

    _SHEETINFO fresh;
    // New metrics start from the paper now selected, so they show the label's margins of 38 and
    // 36, not the tape's 100 and 21.
    ASSERT_TRUE(printer.NewSheetMetrics(&fresh, 1));
    EXPECT_EQ(fresh.rcMargin.top, 38);
    EXPECT_EQ(fresh.rcMinMargin.right, 36);

    // A paper that is not in the list is refused and the metrics come back.
    request.wPaperID = 999;
    EXPECT_FALSE(printer.ChangeSheetMetrics(0x01, &request));
    // On refusal the request is refilled from the sheet in force, so the caller must not expect
    // its 999 to survive.
    EXPECT_EQ(request.wPaperID, 300);
}

TEST_F(PrinterObjectTest, ChangingLengthIsClampedToTheModelLimits) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    _SHEETINFO request;
    printer.GetSheetMetrics(&request);
    request.dwLength = 100000;
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x04, &request));
    // The largest sheet and the paper's own 1000 mm limit agree here.
    EXPECT_EQ(request.dwLength, 14173u);
    request.dwLength = 10;
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x04, &request));
    // The two feed margins of 100 plus 4 outweigh the paper's own minimum of 142, so 10 is raised
    // to 204.
    EXPECT_EQ(request.dwLength, 204u);  // top + bottom + 4
}

TEST_F(PrinterObjectTest, FittingPrintersPickThePaperNearestARequestedWidth) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    // The fixture printer lacks this ability, so the bit is set by hand to switch on the search by
    // width.
    printer.m_dwAbility |= 0x800000;
    _SHEETINFO request;
    printer.GetSheetMetrics(&request);
    request.dwWidth = 330;
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x02, &request));
    // 330 is 10 dots from the 340 of paper 261, against 160 from the 170 of paper 259 and 81 from
    // the label's 411. The sheet then takes the paper's width and margins, not the 330 asked for.
    EXPECT_EQ(request.wPaperID, 261);
    EXPECT_EQ(request.dwWidth, 340u);
    EXPECT_EQ(request.rcMargin.left, 42);
    EXPECT_EQ(request.rcMargin.right, 42);

    // The paper asked for gives way to a nearer one of another width, but
    // stays against one just as wide.
    request.wPaperID = 261;
    request.dwWidth = 250;
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x02, &request));
    // 250 is 80 dots from 170 but 90 from 340, so 259 wins over the 261 named in the request.
    EXPECT_EQ(request.wPaperID, 259);
    // Copied by value before the insert, because inserting into the vector may move its elements
    // and leave a pointer into it dangling.
    _TAPELIST twin = *printer.GetTapeListByPaperID(261);
    twin.nPaperID = twin.nBaseID = 262;
    printer.m_NuvexInfo.vecTapeList.insert(printer.m_NuvexInfo.vecTapeList.begin(), twin);
    request.wPaperID = 261;
    request.dwWidth = 335;
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x02, &request));
    // Both papers are 5 dots from 335 and the twin comes first in the list, so a plain
    // first-nearest search would have returned 262.
    EXPECT_EQ(request.wPaperID, 261);
}

TEST_F(PrinterObjectTest, SheetPrintersOfSeriesTwoFindPapersBySize) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    printer.m_dwAbility |= 0x10000000;
    // Only the low byte, the series character, is replaced: 0x6130 becomes 0x6132. Together with
    // the ability bit above this selects the search by size.
    printer.m_NuvexInfo.dwModelID = (printer.m_NuvexInfo.dwModelID & ~0xFFu) | '2';
    _SHEETINFO request;
    printer.GetSheetMetrics(&request);
    request.wPaperID = 999;
    request.dwWidth = 411;
    request.dwLength = 1276;
    // The mask names width and length but not the paper, so the unknown id 999 does no harm, and
    // 411 x 1276 leads to label 300.
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x06, &request));
    EXPECT_EQ(request.wPaperID, 300);
    EXPECT_EQ(request.dwLength, 1276u);
}

TEST_F(PrinterObjectTest, ResettingToANewLengthChangesTheSheet) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    // Keeping the canvas: the sheet changes, the call reports no canvas reset.
    EXPECT_FALSE(printer.ResetDCWithLength(nullptr, 2000, 0, 1, true));
    // The length in force before the call is kept here, so it reads 1417 while the sheet already
    // has 2000.
    EXPECT_EQ(printer.m_nPrevLength, 1417u);
    EXPECT_EQ(printer.m_SheetInfo.dwLength, 2000u);
    EXPECT_EQ(printer.m_SheetInfo.wOrientation, 1);
    EXPECT_EQ(printer.m_nFeedMargin, 100);
    EXPECT_EQ(printer.m_bCanvasReset, 0);
    // A length below the paper's minimum is raised to it.
    EXPECT_FALSE(printer.ResetDCWithLength(nullptr, 150, 0, 0, true));
    // The floor is again 100 + 100 + 4, not the 142 the paper alone would allow.
    EXPECT_EQ(printer.m_SheetInfo.dwLength, 204u);
}

TEST_F(PrinterObjectTest, SheetMediaReloadFromTheEmptySheetList) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    // Switches the reload to another paper list, which the fixture leaves empty. That still counts
    // as success, and the feeds remain.
    printer.m_wMediaKind = 2;
    ASSERT_TRUE(printer.UpdateTapeAndFeed(printer.GetCurRes()));
    EXPECT_TRUE(printer.GetNuvexInfoPtr()->vecTapeList.empty());
    // The minimum search starts at 65535, and with no papers nothing lowers it. Code reading
    // rcMinOffset has to expect this value when the list is empty.
    EXPECT_EQ(printer.GetNuvexInfoPtr()->rcMinOffset.left, 65535);
    EXPECT_EQ(printer.m_FeedList.size(), 2u);
}

TEST_F(PrinterObjectTest, SetCurResRescalesAndReloadsPapers) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    tagSIZE unknown{300, 300};
    // Only resolutions in m_ResList are accepted. A refused one leaves the current resolution
    // alone, and setting the one already in force succeeds.
    EXPECT_FALSE(printer.SetCurRes(unknown));
    EXPECT_EQ(printer.GetCurRes().cx, 360);
    tagSIZE same{360, 360};
    EXPECT_TRUE(printer.SetCurRes(same));

    tagSIZE half{180, 180};
    ASSERT_TRUE(printer.SetCurRes(half));
    EXPECT_EQ(printer.GetCurRes().cy, 180);
    EXPECT_EQ(printer.GetNuvexInfoPtr()->sizeRes.cy, 180);
    // Rounding is not uniform after the change: the sheet limits 70.5 and 7086.5 drop the half,
    // while the tape length below rounds 708.5 up.
    EXPECT_EQ(printer.GetNuvexInfoPtr()->sizeMinSheet.cy, 70);
    EXPECT_EQ(printer.GetNuvexInfoPtr()->sizeMaxSheet.cy, 7086);
    const _TAPELIST* tape = printer.GetTapeListByPaperID(259);
    EXPECT_EQ(tape->cyDots, 709);  // 708.5 rounded away from zero
    EXPECT_EQ(tape->cxDots, 170);  // nothing halves across
    EXPECT_EQ(printer.m_FeedList[0].nFeedDots, 50);
    // The sheet already in force is rescaled too: its top margin follows the feed from 100 to 50.
    EXPECT_EQ(printer.m_SheetInfo.rcPaperMargin.top, 50);

    // Length limits run along the feed: at 360 x 720 dpi the paper's 10 mm
    // minimum is 283 dots, and a 700 mm label stays within its 1000 mm maximum.
    tagSIZE high{360, 720};
    ASSERT_TRUE(printer.SetCurRes(high));
    EXPECT_EQ(printer.GetPaperMinLength(259), 283);
    _SHEETINFO request = printer.m_SheetInfo;
    request.wPaperID = 259;
    // 700 mm * 720 / 25.4 = 19842.5. Were the limit worked out with the 360 dpi across, it would
    // stop at 14173 dots and cut this label.
    request.dwLength = 19842;
    ASSERT_TRUE(printer.ChangeSheetMetrics(0x05, &request));
    EXPECT_EQ(request.dwLength, 19842u);
    EXPECT_EQ(request.dwMinLength, 283u);
}

TEST_F(PrinterObjectTest, LengthLimitsSurviveATripThroughACoarserResolution) {
    // 1000 mm along is 14173 dots at 360 dpi, odd, so halving it loses half
    // a dot; back at 360 the label may again be the full 1000 mm long.
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    // Used as a plain pair: cx holds the minimum length and cy the maximum, both along the feed.
    const tagSIZE start{printer.GetNuvexInfoPtr()->sizeMinSheet.cy,
                        printer.GetNuvexInfoPtr()->sizeMaxSheet.cy};
    ASSERT_EQ(start.cy, 14173);
    tagSIZE normal = printer.GetCurRes(), half{180, 180}, high{360, 720};
    for (tagSIZE* step : {&half, &normal, &high, &half, &normal}) ASSERT_TRUE(printer.SetCurRes(*step));
    // Scaling the stored dots step by step would drift: 14173 halves to 7086 and doubles to 14172,
    // and 141 would return as 140. The limits have to come back exactly.
    EXPECT_EQ(printer.GetNuvexInfoPtr()->sizeMinSheet.cy, start.cx);
    EXPECT_EQ(printer.GetNuvexInfoPtr()->sizeMaxSheet.cy, start.cy);
}

TEST_F(PrinterObjectTest, CreationFailuresAndNameChoice) {
    CNXPrinter printer;
    EXPECT_FALSE(printer.CreatePrinter(nullptr, 0));
    EXPECT_FALSE(printer.CreatePrinter(u"", 0));
    // With id 0 there is no model to fall back on, so an unknown name fails. The object still
    // keeps the name it was given, but has no model info.
    EXPECT_FALSE(printer.CreatePrinter(u"Not Registered", 0));
    EXPECT_EQ(printer.getPrinterName(), u"Not Registered");
    EXPECT_FALSE(printer.IsInitialized());
    EXPECT_EQ(printer.GetNuvexInfoPtr(), nullptr);

    // Two registered printers share the model: the given name wins, and a
    // name that is not registered falls to the first of them.
    ASSERT_TRUE(printer.CreatePrinter(u"Tape Two", 0x6130));
    EXPECT_EQ(printer.getPrinterName(), u"Tape Two");
    ASSERT_TRUE(printer.CreatePrinter(u"Somebody", 0x6130));
    EXPECT_EQ(printer.getPrinterName(), u"Tape One");

    // The object is now "Tape One", so an update under the other printer's name is refused even
    // though both share the model.
    EXPECT_FALSE(printer.UpdatePrinter(u"Tape Two"));
    EXPECT_TRUE(printer.UpdatePrinter(u"Tape One"));
    EXPECT_TRUE(printer.IsInitialized());
}

TEST_F(PrinterObjectTest, ModelWithoutDescriptionStillCreates) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"No Description", 0));
    const _NUVEX_INFO* info = printer.GetNuvexInfoPtr();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->vecTapeList.empty());
    EXPECT_EQ(info->dwModelID, 0u);
    EXPECT_EQ(printer.m_sizeMinExtent.cx, 0);  // 0x7FFF7FFF means no minimum
    EXPECT_EQ(printer.m_sizeMinExtent.cy, 0);
    // An unknown paper id yields an entry whose nPaperID is 0, not a null pointer, so callers test
    // the id.
    EXPECT_EQ(printer.GetTapeListByPaperID(259)->nPaperID, 0);
}

TEST_F(PrinterObjectTest, DuplicateCopiesModelStateButNotNames) {
    CNXPrinter printer;
    ASSERT_TRUE(printer.CreatePrinter(u"Tape One", 0));
    // The caller owns the duplicate, hence the unique_ptr.
    std::unique_ptr<CNXPrinter> copy(printer.DuplicatePrinter());
    EXPECT_TRUE(copy->IsInitialized());
    EXPECT_EQ(copy->GetNuvexInfoPtr()->vecTapeList.size(), 3u);
    EXPECT_EQ(copy->m_SheetInfo.dwLength, 1417u);
    // The description pointer is shared, not cloned: both objects refer to the same one.
    EXPECT_EQ(copy->m_pInfo, printer.m_pInfo);
    EXPECT_EQ(copy->getPrinterName(), u"");
    // The resolution list and feed margin are not carried over, so a duplicate cannot stand in for
    // the original where those are needed.
    EXPECT_TRUE(copy->m_ResList.empty());
    EXPECT_EQ(copy->m_nFeedMargin, 0);
}

}  // namespace
}  // namespace ngxcore
