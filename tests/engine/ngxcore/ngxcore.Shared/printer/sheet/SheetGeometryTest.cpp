// Geometry, margins and parameter changes of a sheet that has no printer:
// everything here is the sheet's own arithmetic.
#include "SheetTestSupport.h"

using namespace ngxcore;
using sheet_test::NoPrinterTest;

namespace {

// The order is left, top, right, bottom, as in the expectations below.
CRect Rect(int64_t l, int64_t t, int64_t r, int64_t b) {
    return CRect(tagRECT{l, t, r, b});
}

}  // namespace

TEST_F(NoPrinterTest, NewSheetStartsAsTwentyFourBySeventyMillimetreLandscapeSheet) {
    CLayoutSheet sheet;
    EXPECT_EQ(sheet.m_pPrinter, nullptr);
    // Sizes are physical, width first and then length, at 720 units an inch: 24 mm is 680.3 units
    // and 70 mm is 1984.3, both cut to whole units.
    EXPECT_EQ(sheet.m_sizeSheet, CSize(680, 1984));
    EXPECT_FALSE(sheet.IsPortrait());
    EXPECT_TRUE(sheet.IsAuto());
    EXPECT_TRUE(sheet.m_rcMargin.IsRectNull());
    EXPECT_EQ(sheet.m_wMedia, 2);
    EXPECT_EQ(sheet.m_nShowMode, 1);
    EXPECT_EQ(sheet.m_nSplit, 1);
    EXPECT_EQ(sheet.m_nMonoColorID, 0xFF);
    EXPECT_EQ(CSize(sheet.GetPrinterResolution()), CSize(720, 720));
    EXPECT_EQ(sheet.GetPrinterName(), u"");
    EXPECT_EQ(sheet.GetPrinterID(), 0u);
    EXPECT_EQ(sheet.GetPrinterAbility(), 0u);
    EXPECT_EQ(sheet.GetPrinterSeries(), 3);
    EXPECT_FALSE(sheet.IsLongLabel());
    EXPECT_TRUE(sheet.IsMediaSheet());
    EXPECT_FALSE(sheet.IsMulticolorMedia());

    tagRECT rc;
    sheet.GetSheetRect(rc);
    // The sheet rectangle is logical, so in landscape the length of 1984 becomes its width.
    EXPECT_EQ(CRect(rc), Rect(0, 0, 1984, 680));

    // New sheets start from the remembered automatic-length switch.
    CLayoutSheet::m_bAutoInit = false;
    EXPECT_FALSE(CLayoutSheet().IsAuto());
}

TEST_F(NoPrinterTest, PrinterQueriesAnswerAsForNoPrinter) {
    CLayoutSheet sheet;
    const CLayoutSheet before = sheet;
    EXPECT_FALSE(sheet.Update(0));
    EXPECT_FALSE(sheet.Update(0x21E));
    EXPECT_EQ(sheet.m_sizeSheet, before.m_sizeSheet);

    // A failed query leaves the caller's structure alone, whereas GetMinMaxSheetRect below does
    // write, setting both rectangles to empty.
    tagSHEETDIMENSION dim{1, 2, 3, 4};
    EXPECT_FALSE(sheet.GetSheetDimension(&dim));
    EXPECT_EQ(dim.cxMin, 1);
    tagRECT mn = Rect(1, 1, 1, 1), mx = Rect(1, 1, 1, 1);
    sheet.GetMinMaxSheetRect(&mn, &mx);
    EXPECT_TRUE(CRect(mn).IsRectNull());
    EXPECT_TRUE(CRect(mx).IsRectNull());
    EXPECT_EQ(sheet.GetFormatFlag(259), 0u);
    EXPECT_EQ(sheet.GetFormatID(680, 1984), 0);
    EXPECT_EQ(sheet.GetSizeText(false), u"");
    // Without a printer the requested resolution is ignored and the standing 720 x 720 is
    // returned.
    EXPECT_EQ(CSize(sheet.SetPrinterResolution(CSize(360, 360))), CSize(720, 720));
}

TEST_F(NoPrinterTest, LandscapeMapsLogicalSidesToPhysicalOnes) {
    CLayoutSheet sheet;
    // Margins are stored by physical side whatever the orientation. Each side gets its own value,
    // so a wrong mapping cannot go unnoticed.
    sheet.m_rcMargin = Rect(10, 20, 30, 40);
    sheet.m_rcMinMargin = Rect(1, 2, 3, 4);

    // Landscape: left = physical top, top = physical right, right = bottom, bottom = left.
    const int landscape[4] = {20, 30, 40, 10};
    const int landscapeMin[4] = {2, 3, 4, 1};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(sheet.GetMargin(side), landscape[side]) << side;
        EXPECT_EQ(sheet.GetMarginMin(side), landscapeMin[side]) << side;
    }
    EXPECT_EQ(sheet.GetMargin(ILayoutSheet::left), 20);
    tagRECT printable;
    EXPECT_TRUE(sheet.GetPrintableRect(printable, Rect(0, 0, 1984, 680)));
    // Left 20 and top 30 are added, right 40 and bottom 10 taken off: 1984 - 40 = 1944 and 680 -
    // 10 = 670.
    EXPECT_EQ(CRect(printable), Rect(20, 30, 1944, 670));

    sheet.m_bPortrait = true;
    for (int side = 0; side < 4; ++side) EXPECT_EQ(sheet.GetMargin(side), 10 * (side + 1)) << side;
    EXPECT_TRUE(sheet.GetPrintableRect(&printable, Rect(0, 0, 680, 1984)));
    EXPECT_EQ(CRect(printable), Rect(10, 20, 650, 1944));

    // Sides outside 0..3.
    EXPECT_EQ(sheet.GetMargin(4), -1);
    EXPECT_EQ(sheet.GetMargin(-1), -1);
    EXPECT_EQ(sheet.SetMargin(7, 5), -1);
    EXPECT_EQ(sheet.GetMarginMin(4), 0);
    EXPECT_EQ(sheet.GetMarginMax(-1), 0);
    int mn = 99, mx = 99;
    sheet.GetMarginMinMax(4, &mn, &mx);
    EXPECT_EQ(mn, 99);
    EXPECT_EQ(mx, 99);
}

// The maximum is half of what remains after the larger of the two opposite minima is taken off, so
// opposite sides share one limit. A split divides the width first: 680 / 2 = 340, then (340 - 30)
// / 2 = 155. The length counts up to 7200 units, which is ten inches: (7200 - 40) / 2 = 3580.
TEST_F(NoPrinterTest, MarginLimitsFollowWidthSplitFormatAndTenInchCap) {
    struct Case {
        int64_t cx, cy;
        int split;
        uint32_t formatFlag;
        int side;  // physical (portrait)
        int expected;
    } cases[] = {
        {680, 1984, 1, 0, 0, 325},                                   // (680 - max(10, 30)) / 2
        {680, 1984, 1, 0, 2, 325},       {680, 1984, 1, 0, 1, 972},  // (1984 - max(20, 40)) / 2
        {680, 20000, 1, 0, 3, 3580},                                 // length capped at 7200
        {680, 1984, 2, 0, 0, 155},                                   // half the width
        {680, 1984, 0, 0, 0, 325},                                   // split 0 counts as 1
        {680, 1984, 1, 0x20000, 2, 267},                             // (680 - 85 - 2 * 30) / 2
        {681, 1984, 1, 0, 0, 325},                                   // truncated
    };
    for (const Case& c : cases) {
        CLayoutSheet sheet;
        sheet.m_bPortrait = true;
        sheet.m_rcMinMargin = Rect(10, 20, 30, 40);
        sheet.m_sizeSheet = CSize(c.cx, c.cy);
        sheet.m_nSplit = c.split;
        sheet.m_nFormatFlag = c.formatFlag;
        EXPECT_EQ(sheet.GetMarginMax(c.side), c.expected) << c.cx << "x" << c.cy << " side " << c.side;
        int mn = -1, mx = -1;
        sheet.GetMarginMinMax(c.side, &mn, &mx);
        EXPECT_EQ(mx, c.expected);
        // The minimum is read straight from m_rcMinMargin: 10, 20, 30 and 40 for sides 0 to 3.
        EXPECT_EQ(mn, 10 * (c.side + 1));
    }
}

TEST_F(NoPrinterTest, MarginsAreClampedBetweenMinimumAndMaximum) {
    CLayoutSheet sheet;
    sheet.m_bPortrait = true;
    sheet.m_rcMinMargin = Rect(10, 20, 10, 20);

    // The limits here are 10 to 335 for left and right, from (680 - 10) / 2, and 20 to 982 for top
    // and bottom, from (1984 - 20) / 2.
    const CRect request = Rect(0, 5000, 400, 30);
    EXPECT_TRUE(sheet.UpdateMargin(&request));
    // left below its minimum, top and right above their maxima, bottom kept.
    EXPECT_EQ(sheet.m_rcMargin, Rect(10, 982, 335, 30));
    // The return value tells whether the stored margins changed. The same request clamps to the
    // same margins, so the second call reports false.
    EXPECT_FALSE(sheet.UpdateMargin(&request));

    EXPECT_EQ(sheet.SetMargin(0, 100), 100);
    // SetMargin returns the margin as stored after clamping, not the one requested.
    EXPECT_EQ(sheet.SetMargin(2, 1000), 335);
    EXPECT_EQ(sheet.m_rcMargin.left, 100);

    // A very short sheet: the minimum wins over a smaller maximum.
    sheet.m_sizeSheet.cy = 50;
    sheet.m_rcMinMargin.top = 40;
    // The larger minimum is 40, so (50 - 40) / 2 = 5, below the minimum itself. The lower limit
    // must therefore be applied last.
    EXPECT_EQ(sheet.GetMarginMax(1), 5);
    EXPECT_EQ(sheet.SetMargin(1, 0), 40);

    // In landscape the logical side is mapped before clamping.
    sheet.m_bPortrait = false;
    sheet.m_sizeSheet = CSize(680, 1984);
    // Logical left is the physical top in landscape; 77 lies between its minimum of 40 and its
    // maximum of 972.
    EXPECT_EQ(sheet.SetMargin(0, 77), 77);
    EXPECT_EQ(sheet.m_rcMargin.top, 77);
}

// When one margin is below its minimum and the opposite one above its own, both move by the
// smaller of the shortfall and the surplus. The printed width or height stays the same, since the
// sum of the two margins does: 10 + 40 becomes 20 + 30. A margin may still end below its minimum,
// as 14 does against 20 in the second row.
TEST_F(NoPrinterTest, OffsetMarginShiftsThePrintableAreaKeepingEachSum) {
    struct Case {
        CRect minimum, request, expected;
        bool moved;
    } cases[] = {
        // Left 10 below its minimum, right 30 above: shift by 10.
        {Rect(20, 0, 10, 0), Rect(10, 0, 40, 0), Rect(20, 0, 30, 0), true},
        // Right only 4 above: shift by 4.
        {Rect(20, 0, 10, 0), Rect(10, 0, 14, 0), Rect(14, 0, 10, 0), true},
        // The other way: right 5 below, left 15 above.
        {Rect(10, 0, 20, 0), Rect(25, 0, 15, 0), Rect(20, 0, 20, 0), true},
        // Vertically alike.
        {Rect(0, 8, 0, 2), Rect(0, 3, 0, 9), Rect(0, 8, 0, 4), true},
        // Nothing below a minimum: unchanged.
        {Rect(5, 5, 5, 5), Rect(6, 7, 8, 9), Rect(6, 7, 8, 9), false},
    };
    for (const Case& c : cases) {
        CLayoutSheet sheet;
        sheet.m_rcMinMargin = c.minimum;
        EXPECT_EQ(sheet.OffsetMargin(&c.request), c.moved);
        EXPECT_EQ(sheet.m_rcMargin, c.expected) << c.request.left << "," << c.request.right;
    }
}

TEST_F(NoPrinterTest, InsetRectanglesDeflateByTheirOwnInsets) {
    CLayoutSheet sheet;
    // Portrait makes logical and physical sides the same, so each output can be read directly
    // against its inset.
    sheet.m_bPortrait = true;
    sheet.m_rcMinMargin = Rect(1, 2, 3, 4);
    sheet.m_rcCut = Rect(5, 0, 0, 0);
    sheet.m_rcBkgr = Rect(0, 6, 0, 0);
    sheet.m_rcClip = Rect(0, 0, 0, 7);
    const CRect in = Rect(0, 0, 100, 200);
    tagRECT out;

    EXPECT_TRUE(sheet.GetMarginRect(&out, &in));
    EXPECT_EQ(CRect(out), Rect(1, 2, 97, 196));
    EXPECT_TRUE(sheet.GetCutRect(&out, &in));
    EXPECT_EQ(CRect(out), Rect(5, 0, 100, 200));
    EXPECT_TRUE(sheet.GetBkgrRect(&out, &in));
    EXPECT_EQ(CRect(out), Rect(0, 6, 100, 200));
    EXPECT_TRUE(sheet.GetClipRect(&out, &in));
    EXPECT_EQ(CRect(out), Rect(0, 0, 100, 193));

    // An all-zero inset reports false and hands the input back.
    out = Rect(9, 9, 9, 9);
    // False means that there was nothing to take off, not that the call failed: the output is
    // still written.
    EXPECT_FALSE(sheet.GetPrintableRect(&out, &in));
    EXPECT_EQ(CRect(out), in);

    sheet.m_bPortrait = false;
    tagRECT r = in;
    const CRect inset = Rect(1, 2, 3, 4);
    EXPECT_TRUE(sheet.DeflateRect(&r, &inset));
    // The inset is physical and gets turned: left takes the top 2, top the right 3, right the
    // bottom 4 (100 - 4 = 96) and bottom the left 1 (200 - 1 = 199).
    EXPECT_EQ(CRect(r), Rect(2, 3, 96, 199));
}

TEST_F(NoPrinterTest, ChangeParamAppliesEachDocumentChange) {
    struct Case {
        unsigned long code;
        long value;
        uint32_t result;
    } cases[] = {
        {1, 3000, 0x21E}, {2, 500, 0x21E}, {32, 1, 0x21E}, {0x1000, 0x81, 0xA1E}, {16, 42, 0x11C},
    };
    for (const Case& c : cases) {
        CLayoutSheet sheet;
        sheet.m_idBkgrTheme = 5;
        // The result is a set of bits: changing the colour set gives 0xA1E, which is 0x21E with
        // 0x800 added. These codes also reset the background theme, hence the 5 stored beforehand.
        EXPECT_EQ(sheet.ChangeParam(c.code, c.value, true, nullptr), c.result) << c.code;
        EXPECT_EQ(sheet.m_idBkgrTheme, 0) << c.code;
    }

    CLayoutSheet sheet;
    sheet.ChangeParam(1, 3000, true, nullptr);
    sheet.ChangeParam(2, 500, true, nullptr);
    sheet.ChangeParam(32, 1, true, nullptr);
    // Only the low 8 bits of the colour set are kept, so 0x181 is stored as 0x81.
    sheet.ChangeParam(0x1000, 0x181, true, nullptr);
    EXPECT_EQ(sheet.m_sizeSheet, CSize(500, 3000));
    EXPECT_TRUE(sheet.IsPortrait());
    EXPECT_EQ(sheet.m_idPrintColorSet, 0x81);
    EXPECT_EQ(sheet.ChangeParam(16, 42, true, nullptr), 0x11Cu);
    EXPECT_EQ(sheet.m_nFormat, 42);
    EXPECT_FALSE(sheet.IsAuto());

    // A code outside the table changes nothing, not even the background theme.
    sheet.m_idBkgrTheme = 3;
    const CLayoutSheet before = sheet;
    // 0x40 is no known code, and a result of 0 tells the caller that nothing was changed.
    EXPECT_EQ(sheet.ChangeParam(0x40, 1, true, nullptr), 0u);
    EXPECT_EQ(sheet.m_idBkgrTheme, 3);
    EXPECT_EQ(sheet.m_sizeSheet, before.m_sizeSheet);
    // Pointer codes with no pointer do nothing either.
    EXPECT_EQ(sheet.ChangeParam(0x400, 0, true, nullptr), 0u);
    EXPECT_EQ(sheet.ChangeParam(~0UL, 0, true, nullptr), 0u);
    EXPECT_EQ(sheet.m_idBkgrTheme, 3);
}

TEST_F(NoPrinterTest, MarginChangesClampAndReportEight) {
    CLayoutSheet sheet;
    sheet.m_bPortrait = true;
    sheet.m_rcMargin = Rect(50, 0, 50, 0);
    sheet.m_idBkgrTheme = 4;

    // Negative values become 0 before clamping.
    EXPECT_EQ(sheet.ChangeParam(0x200, -5, true, nullptr), 8u);
    EXPECT_EQ(sheet.m_rcMargin, Rect(0, 0, 0, 0));
    // Margin changes leave the background theme alone, unlike the size and orientation changes
    // above.
    EXPECT_EQ(sheet.m_idBkgrTheme, 4);
    // Raising -5 to 0 does not count as clamping, so a request that ends at the stored margins
    // reports 0.
    EXPECT_EQ(sheet.ChangeParam(0x200, -5, true, nullptr), 0u);

    // A clamped request reports 8 even when the stored margins stay.
    sheet.m_rcMinMargin = Rect(0, 10, 0, 10);
    EXPECT_EQ(sheet.ChangeParam(4, 5, true, nullptr), 8u);
    EXPECT_EQ(sheet.m_rcMargin, Rect(0, 10, 0, 10));
    // The request of 5 is raised to the minimum of 10 that is already stored; nothing changes, yet
    // 8 is reported because the value had to be clamped.
    EXPECT_EQ(sheet.ChangeParam(0x100, 5, true, nullptr), 8u);
    EXPECT_EQ(sheet.ChangeParam(0x100, 100000, true, nullptr), 8u);
    EXPECT_EQ(sheet.m_rcMargin.top, 987);  // (1984 - 10) / 2
}

TEST_F(NoPrinterTest, SheetRectangleChangesFollowOrientationAndAutoLength) {
    CLayoutSheet sheet;  // landscape, automatic length
    CRect ref = Rect(0, 0, 1984, 680);

    // Leaving automatic length takes the reference length (its width in landscape).
    ref = Rect(0, 0, 1200, 680);
    EXPECT_EQ(sheet.ChangeParam(8, 0, true, &ref), 0x21Eu);
    EXPECT_FALSE(sheet.IsAuto());
    EXPECT_EQ(sheet.m_sizeSheet.cy, 1200);
    EXPECT_EQ(sheet.ChangeParam(8, 1, true, &ref), 0x21Eu);
    EXPECT_TRUE(sheet.IsAuto());

    // A new logical rectangle: a length other than the reference's leaves automatic length.
    tagRECT rc{0, 0, 3000, 700};
    // The rectangle's address travels in the long argument, so long must be as wide as a pointer.
    // In landscape the logical 3000 x 700 is stored as width 700 and length 3000, and 3000 differs
    // from the reference's 1200.
    EXPECT_EQ(sheet.ChangeParam(0x400, reinterpret_cast<long>(&rc), true, &ref), 0x21Eu);
    EXPECT_EQ(sheet.m_sizeSheet, CSize(700, 3000));
    EXPECT_FALSE(sheet.IsAuto());
    sheet.m_nSplit = 2;
    // 0x1E is the usual 0x21E without bit 0x200, here on a sheet with a split of 2.
    EXPECT_EQ(sheet.ChangeParam(0x400, reinterpret_cast<long>(&rc), true, &ref), 0x1Eu);

    // The page description: orientation chosen by shape only for clearly oblong rectangles.
    struct Case {
        tagRECT rc;
        int32_t orientation;
        bool startPortrait, portrait;
    } cases[] = {
        {{0, 0, 100, 400}, 3, false, true},  {{0, 0, 400, 100}, 3, true, false},
        {{0, 0, 100, 120}, 3, false, false}, {{0, 0, 100, 120}, 3, true, true},
        {{0, 0, 100, 120}, 1, false, true},  {{0, 0, 100, 120}, 0, true, false},
        {{0, 0, 100, 120}, -2, true, false}, {{0, 0, 100, 120}, 2, true, true},
    };
    for (const Case& c : cases) {
        CLayoutSheet s;
        s.m_bPortrait = c.startPortrait;
        s.m_nFormat = 7;
        s.m_idBkgrTheme = 2;
        CLayoutSheet::PageDescription page{c.rc, c.orientation, 1, 1};
        EXPECT_EQ(s.ChangeParam(0x800, reinterpret_cast<long>(&page), true, nullptr), 0x21Eu);
        EXPECT_EQ(s.IsPortrait(), c.portrait) << c.orientation << " " << c.rc.right << "x" << c.rc.bottom;
        EXPECT_EQ(s.m_nFormat, 0);  // no printer, no format found
        EXPECT_TRUE(s.IsAuto());    // kept although the length changed
        // The theme survives a page description, unlike a change of length, width or orientation
        // by its own code.
        EXPECT_EQ(s.m_idBkgrTheme, 2);
        const CRect r(c.rc);
        // The stored size is physical: 100 x 120 is kept in portrait but becomes 120 x 100 in
        // landscape.
        EXPECT_EQ(s.m_sizeSheet, c.portrait ? CSize(r.Width(), r.Height()) : CSize(r.Height(), r.Width()));
    }
}

TEST_F(NoPrinterTest, CopiesTakeEveryField) {
    // The fields are moved away from a new sheet's values, so that one left out of the copy shows
    // as a difference. m_pPrinter stays null here.
    CLayoutSheet source;
    source.m_nFormat = 300;
    source.m_wMedia = 10;
    source.m_sizeSheet = CSize(100, 200);
    source.m_rcMargin = Rect(1, 2, 3, 4);
    source.m_bPortrait = true;
    source.m_bMediaOption = true;
    source.m_bAuto = false;
    source.m_nShowMode = 2;
    source.m_rgbMonoPaper = 0x123456;
    source.m_rgbMonoInk = 0x654321;
    source.m_idPrintColorSet = 0x81;
    source.m_nSplit = 3;
    source.m_idBkgrTheme = 9;
    source.m_nMonoColorID = 4;
    source.m_bMonoDefault = true;
    source.m_nFormatFlag = 0x18;
    source.m_sizeMin = CSize(0, 77);
    source.m_rcCut = Rect(5, 6, 7, 8);
    source.m_rcMinMargin = Rect(9, 10, 11, 12);
    source.m_rcBkgr = Rect(13, 14, 15, 16);
    source.m_rcClip = Rect(17, 18, 19, 20);
    source.m_nPrinterID = 0x4730;

    // Compares field by field. A field added to CLayoutSheet needs a line here and an unusual
    // value above, or a copy that loses it would pass.
    auto same = [](const CLayoutSheet& a, const CLayoutSheet& b) {
        return a.m_nFormat == b.m_nFormat && a.m_wMedia == b.m_wMedia && a.m_sizeSheet == b.m_sizeSheet &&
               a.m_rcMargin == b.m_rcMargin && a.m_bPortrait == b.m_bPortrait &&
               a.m_bMediaOption == b.m_bMediaOption && a.m_bAuto == b.m_bAuto &&
               a.m_nShowMode == b.m_nShowMode && a.m_rgbMonoPaper == b.m_rgbMonoPaper &&
               a.m_rgbMonoInk == b.m_rgbMonoInk && a.m_idPrintColorSet == b.m_idPrintColorSet &&
               a.m_nSplit == b.m_nSplit && a.m_idBkgrTheme == b.m_idBkgrTheme &&
               a.m_nMonoColorID == b.m_nMonoColorID && a.m_bMonoDefault == b.m_bMonoDefault &&
               a.m_nFormatFlag == b.m_nFormatFlag && a.m_sizeMin == b.m_sizeMin && a.m_rcCut == b.m_rcCut &&
               a.m_rcMinMargin == b.m_rcMinMargin && a.m_rcBkgr == b.m_rcBkgr && a.m_rcClip == b.m_rcClip &&
               a.m_nPrinterID == b.m_nPrinterID && a.m_pPrinter == b.m_pPrinter;
    };

    CLayoutSheet viaInterface;
    // Copy has overloads for both pointer types, and the casts choose between them; a bare nullptr
    // further down would be ambiguous.
    EXPECT_TRUE(viaInterface.Copy(static_cast<ILayoutSheet*>(&source)));
    EXPECT_TRUE(same(viaInterface, source));

    CLayoutSheet viaPage;
    // Code ~0UL takes the address of a whole sheet and copies it, reporting 0xC1F.
    EXPECT_EQ(viaPage.ChangeParam(~0UL, reinterpret_cast<long>(&source), true, nullptr), 0xC1Fu);
    EXPECT_TRUE(same(viaPage, source));

    CLayoutSheet untouched;
    EXPECT_FALSE(untouched.Copy(static_cast<ILayoutSheet*>(nullptr)));
    EXPECT_FALSE(untouched.Copy(static_cast<const CLayoutSheet*>(nullptr)));
    // After two refused copies the sheet must still equal a newly made one.
    EXPECT_TRUE(same(untouched, CLayoutSheet()));
}
