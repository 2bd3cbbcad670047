// A sheet bound to printers made from the fixture descriptions: the media
// model, the margins a model starts with and the negotiation with the printer.
#include "SheetTestSupport.h"

#include "base/MulDiv.h"
#include "printer/device/CNXPrinter.h"

#include <algorithm>

using namespace ngxcore;
using sheet_test::FixturePrinterTest;

namespace {

// Checks a layout sheet against the printer it is bound to. A test binds a sheet, changes it
// through its fields or ChangeParam, and calls Update with a mask that selects what is negotiated.
// The size, format, margins and colours then on the sheet are compared with the printer's metrics
// or with fixed numbers. Sizes and margins are in 1/720 inch, so printer dots convert as dots *
// 720 / dpi. The model identifier and the media number together decide the series and the starting
// margins. Sheet-wide defaults and the printer list are shared state, which the fixture resets
// around each test.
CRect SheetPrinterRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    return CRect(tagRECT{l, t, r, b});
}

// The sheet's size agrees with what the printer settled on.
void ExpectAgreesWithPrinter(const CLayoutSheet& sheet) {
    // The ASSERT below ends only this helper, not the calling test, which carries on with its own
    // checks. Width goes with the horizontal resolution and length with the vertical one, and
    // MulDiv rounds to the nearest unit.
    _SHEETINFO metrics;
    ASSERT_TRUE(sheet.m_pPrinter->GetSheetMetrics(&metrics));
    const tagSIZE res = sheet.GetPrinterResolution();
    EXPECT_EQ(sheet.m_sizeSheet.cx, MulDiv(static_cast<int>(metrics.dwWidth), 720, static_cast<int>(res.cx)));
    EXPECT_EQ(sheet.m_sizeSheet.cy,
              MulDiv(static_cast<int>(metrics.dwLength), 720, static_cast<int>(res.cy)));
    EXPECT_EQ(sheet.m_nFormat, metrics.wPaperID);
    EXPECT_EQ(sheet.m_bPortrait, metrics.wOrientation == 1);
    EXPECT_EQ(sheet.m_nFormatFlag, metrics.dwPaperFlags);
}

}  // namespace

TEST_F(FixturePrinterTest, NewSheetBindsTheCurrentPrinter) {
    CLayoutSheet sheet;  // the first registered printer becomes current
    ASSERT_NE(sheet.m_pPrinter, nullptr);
    EXPECT_EQ(sheet.GetPrinterName(), u"Tape One");
    // The low byte of the identifier is the series character and the next byte the sub-model:
    // 0x4B30 is '0' followed by 'K'.
    EXPECT_EQ(sheet.GetPrinterID(), 0x4B30u);
    EXPECT_EQ(CSize(sheet.GetPrinterResolution()), CSize(360, 360));
    EXPECT_TRUE(sheet.IsMediaTape());
    EXPECT_TRUE(sheet.IsLongLabel());
    EXPECT_EQ(sheet.GetPrinterSeries(), 0);
    EXPECT_TRUE(sheet.IsMulticolorMediaSupportedPrinter());
    // An automatic-length printer starts with 2.0 mm along and 0.5 mm across.
    EXPECT_EQ(sheet.m_rcMargin, SheetPrinterRect(14, 57, 14, 57));

    // The two values differ only in bit 0x80, so that bit alone decides the multicolour answer.
    sheet.m_idPrintColorSet = 0x81;
    EXPECT_TRUE(sheet.IsMulticolorMedia());
    sheet.m_idPrintColorSet = 0x01;
    EXPECT_FALSE(sheet.IsMulticolorMedia());
}

TEST_F(FixturePrinterTest, SeriesAndMarginsFollowTheModel) {
    struct Case {
        const char16_t* printer;
        uint16_t media;
        int series;
        bool zkt, longLabel;
        CRect margins;
    } cases[] = {
        {u"Tape One", 0, 0, false, true, SheetPrinterRect(14, 57, 14, 57)},
        {u"Tape One", 4, 0, false, true, SheetPrinterRect(14, 57, 14, 57)},
        {u"ZK One", 0, 2, true, true, SheetPrinterRect(43, 43, 43, 43)},
        {u"Label One", 0, 3, false, false, SheetPrinterRect(14, 57, 14, 57)},
        {u"Label One", 10, 1, false, false, SheetPrinterRect(14, 57, 14, 57)},
        {u"Label One", 2, 3, false, false, SheetPrinterRect(14, 57, 14, 57)},
    };
    for (const Case& c : cases) {
        CLayoutSheet sheet;
        sheet.SetNxPrinter(Printer(c.printer));
        ASSERT_NE(sheet.m_pPrinter, nullptr);
        // The media number is written after binding, so one printer can be examined with several
        // media. Label One is series 3 with media 0 and 2 but series 1 with media 10.
        sheet.m_wMedia = c.media;
        EXPECT_EQ(sheet.GetPrinterSeries(), c.series) << sheet.GetPrinterID() << " media " << c.media;
        EXPECT_EQ(sheet.IsZKT(), c.zkt);
        EXPECT_EQ(sheet.IsLongLabel(), c.longLabel);
        sheet.InitMargin(true, true);
        EXPECT_EQ(sheet.m_rcMargin, c.margins);
    }

    // A die-cut format takes no automatic-length margins.
    CLayoutSheet label;
    label.SetNxPrinter(Printer(u"Label One"));
    label.m_nFormatFlag = 0x10;
    label.InitMargin(true, true);
    // IsRectNull holds only when all four values are zero, which is stricter than an empty
    // rectangle.
    EXPECT_TRUE(label.m_rcMargin.IsRectNull());
    // Only the pairs asked for are set.
    label.m_rcMargin = SheetPrinterRect(1, 2, 3, 4);
    label.m_nFormatFlag = 0;
    // The second flag covers left and right, which become 14. The first covers top and bottom,
    // which keep 2 and 4 here because it is false.
    label.InitMargin(false, true);
    EXPECT_EQ(label.m_rcMargin, SheetPrinterRect(14, 2, 14, 4));
}

TEST_F(FixturePrinterTest, UpdateTakesTheMetricsThePrinterSettled) {
    CLayoutSheet sheet;
    sheet.InitMonoMode();
    EXPECT_TRUE(sheet.Update(0));
    ExpectAgreesWithPrinter(sheet);
    EXPECT_EQ(sheet.m_wMedia, 0);
    EXPECT_EQ(sheet.m_sizeSheet.cx, 340);  // the 12 mm tape is 170 dots wide
    EXPECT_EQ(sheet.m_nFormat, 259);
    EXPECT_TRUE(sheet.IsAuto());
    EXPECT_EQ(sheet.GetSizeText(false), u"12 mm");
    EXPECT_EQ(sheet.GetSizeText(true), u"0.47 in");

    // A wider tape: the printer fits its paper to the width.
    EXPECT_EQ(sheet.ChangeParam(2, 680, true, nullptr), 0x21Eu);
    // This is the mask ChangeParam just returned: the change touches the sheet first, and Update
    // then settles it with the printer. 680 units are 24 mm, and the format moves from 259 to 261.
    EXPECT_TRUE(sheet.Update(0x21E));
    ExpectAgreesWithPrinter(sheet);
    EXPECT_EQ(sheet.m_nFormat, 261);
    EXPECT_EQ(sheet.m_sizeSheet.cx, 680);

    // A fixed length once automatic length is off.
    CRect ref;
    // The rectangle is read while automatic length is still on, because switching it off takes the
    // starting length from it. The explicit length of 2000 follows and replaces that one.
    sheet.GetSheetRect(&ref);
    sheet.ChangeParam(8, 0, true, &ref);
    sheet.ChangeParam(1, 2000, true, nullptr);
    EXPECT_TRUE(sheet.Update(0x21E));
    ExpectAgreesWithPrinter(sheet);
    EXPECT_FALSE(sheet.IsAuto());
    EXPECT_EQ(sheet.m_sizeSheet.cy, 2000);

    // Margins stay within the limits the printer gave.
    for (int side = 0; side < 4; ++side) {
        EXPECT_GE(sheet.GetMargin(side), sheet.GetMarginMin(side)) << side;
    }
    // The mask of a pure margin follow-up keeps the sheet's own margins.
    const CRect own = SheetPrinterRect(std::max<int64_t>(60, sheet.m_rcMinMargin.left), 300,
                           std::max<int64_t>(60, sheet.m_rcMinMargin.right), 300);
    // The values 60 and 300 differ from the starting margins 14 and 57, so a reinitialisation
    // would show. Left and right are raised to the printer's minimum where needed, so that limit
    // gives no reason to change them either.
    sheet.m_rcMargin = own;
    sheet.Update(0xE1E);
    EXPECT_EQ(sheet.m_rcMargin, own);
}

TEST_F(FixturePrinterTest, AskingOnlyLeavesTheSheetAlone) {
    CLayoutSheet sheet;
    sheet.Update(0);
    // A full copy keeps the settled format for comparison. A width of 680 would bring format 261
    // if the request were really applied, so an unchanged format shows that nothing came back.
    const CLayoutSheet before = sheet;
    sheet.m_sizeSheet.cx = 680;
    sheet.m_bAuto = false;
    // The default is set opposite to the sheet's own m_bAuto, so a leak from the sheet into the
    // default becomes visible.
    CLayoutSheet::m_bAutoInit = true;
    sheet.Update(0x80000000 | 0x2);
    EXPECT_EQ(sheet.m_sizeSheet.cx, 680);
    EXPECT_EQ(sheet.m_nFormat, before.m_nFormat);
    EXPECT_TRUE(CLayoutSheet::m_bAutoInit);
    // With 0x40000000 the switch is remembered for new sheets.
    sheet.Update(0xC0000000 | 0x2);
    EXPECT_FALSE(CLayoutSheet::m_bAutoInit);
}

TEST_F(FixturePrinterTest, RefusedRequestTakesThePrintersCurrentMetricsBack) {
    CLayoutSheet sheet;
    // A first successful negotiation gives the printer valid metrics, which the refused request
    // below falls back on: 12345 returns to 340 and format 999 to 259.
    sheet.Update(0);
    sheet.m_nFormat = 999;  // no such paper
    sheet.m_sizeSheet.cx = 12345;
    EXPECT_FALSE(sheet.Update(0x1));
    ExpectAgreesWithPrinter(sheet);
    EXPECT_EQ(sheet.m_nFormat, 259);
    EXPECT_EQ(sheet.m_sizeSheet.cx, 340);
}

TEST_F(FixturePrinterTest, ConvertedMinimumMarginsAreEvenedAt203Dpi) {
    // The 62 x 29 mm label: 497 x 232 dots with 8-dot margins on every side.
    // Each edge converts on its own (28 and 29 units), the sizes round up by
    // one unit against truncation.
    for (bool portrait : {true, false}) {
        CLayoutSheet sheet;
        sheet.SetNxPrinter(Printer(u"Label One"));
        sheet.m_bAuto = false;
        sheet.m_bPortrait = portrait;
        sheet.m_nFormat = 300;
        // Only the format, the orientation and the automatic-length switch were set by hand. The
        // size checked below therefore comes from the printer's description of format 300.
        ASSERT_TRUE(sheet.Update(0x11D));
        ASSERT_EQ(sheet.m_nFormat, 300);
        // At 203 dpi, 497 * 720 / 203 = 1762.76 and 232 * 720 / 203 = 822.86, which round to 1763
        // and 823. The size is the same in both orientations.
        EXPECT_EQ(sheet.m_sizeSheet, CSize(1763, 823));
        // Each expected margin is one unit above the converted 28 or 29. Turning the sheet to
        // landscape exchanges left and right, while top and bottom stay at 29 and 30.
        const CRect expected = portrait ? SheetPrinterRect(29, 29, 30, 30) : SheetPrinterRect(30, 29, 29, 30);
        EXPECT_EQ(sheet.m_rcMinMargin, expected) << (portrait ? "portrait" : "landscape");
        EXPECT_EQ(sheet.IsPortrait(), portrait);
        // A die-cut label has no automatic length.
        EXPECT_FALSE(sheet.IsAuto());
        EXPECT_EQ(sheet.m_nFormatFlag & 0x10, 0x10u);
    }
}

TEST_F(FixturePrinterTest, FormatsAreMatchedAmongDieCutPapersOnly) {
    CLayoutSheet label;
    label.SetNxPrinter(Printer(u"Label One"));
    label.m_bPortrait = true;
    EXPECT_EQ(label.GetFormatID(1763, 823), 300);
    EXPECT_EQ(label.GetFormatID(823, 2550), 301);
    EXPECT_EQ(label.GetFormatFlag(300) & 0x10, 0x10u);
    EXPECT_EQ(label.GetFormatFlag(259) & 0x18, 0u);
    // An unknown format yields no flags, the same result a known format without any flag would
    // give.
    EXPECT_EQ(label.GetFormatFlag(4711), 0u);
    label.m_bPortrait = false;
    // In landscape the two arguments trade places, so 823 x 1763 finds the same format that 1763 x
    // 823 finds in portrait.
    EXPECT_EQ(label.GetFormatID(823, 1763), 300);

    // The page description looks the format up by the rectangle.
    CLayoutSheet::PageDescription page{tagRECT{0, 0, 1763, 823}, 1, 0, 1};
    // The address of the page travels in the integer argument, so long must be able to hold a
    // pointer and the page must live through the call. The sheet was landscape until here, so the
    // portrait result below comes from the page.
    EXPECT_EQ(label.ChangeParam(0x800, reinterpret_cast<long>(&page), true, nullptr), 0x21Fu);
    EXPECT_EQ(label.m_nFormat, 300);
    EXPECT_TRUE(label.IsPortrait());

    // A printer with continuous tapes only has no format to offer.
    CLayoutSheet tape;
    EXPECT_EQ(tape.GetFormatID(340, 2000), 0);
}

TEST_F(FixturePrinterTest, LeavingAutoLengthKeepsAtLeastTheFeed) {
    CLayoutSheet sheet;  // Tape One: last feed 100 dots (7 mm) at 360 dpi
    // The rectangle is (length, width). The feed of 100 dots is 100 * 720 / 360 = 200 units: a
    // length of 50 is raised to 200, while 900 is already longer and stays.
    CRect ref = SheetPrinterRect(0, 0, 50, 340);
    EXPECT_EQ(sheet.ChangeParam(8, 0, true, &ref), 0x21Eu);
    EXPECT_EQ(sheet.m_sizeSheet.cy, 200);
    ref = SheetPrinterRect(0, 0, 900, 340);
    sheet.ChangeParam(8, 0, true, &ref);
    EXPECT_EQ(sheet.m_sizeSheet.cy, 900);
}

TEST_F(FixturePrinterTest, MediaChangeReinitialisesTheMargins) {
    CLayoutSheet sheet;
    // Four different values show which sides are rewritten and which survive the change.
    sheet.m_rcMargin = SheetPrinterRect(1, 2, 3, 4);
    sheet.m_bAuto = false;
    EXPECT_EQ(sheet.ChangeParam(0x80, 261, true, nullptr), 0x1Du);
    EXPECT_EQ(sheet.m_nFormat, 261);
    EXPECT_FALSE(sheet.IsAuto());
    // A continuous tape on an automatic-length printer: left and right only.
    EXPECT_EQ(sheet.m_rcMargin, SheetPrinterRect(14, 2, 14, 4));

    // The series-4 tape printer switches automatic length on with a new medium.
    CLayoutSheet zk;
    zk.SetNxPrinter(Printer(u"ZK One"));
    zk.m_bAuto = false;
    zk.ChangeParam(0x80, 300, false, nullptr);
    EXPECT_TRUE(zk.IsAuto());
}

TEST_F(FixturePrinterTest, SheetDimensionsBoundTheMinimumByTheMargins) {
    CLayoutSheet sheet;
    sheet.Update(0);
    tagSHEETDIMENSION dim{};
    ASSERT_TRUE(sheet.GetSheetDimension(&dim));
    EXPECT_GT(dim.cxMax, dim.cxMin);
    EXPECT_GT(dim.cyMax, dim.cyMin);

    // The margins along the length add up to 8000, more than the printer's own minimum, so the
    // smallest length becomes 4000 + 4000 + 1 and one unit remains between them.
    sheet.m_rcMargin = SheetPrinterRect(0, 4000, 0, 4000);
    tagRECT mn, mx;
    sheet.GetMinMaxSheetRect(&mn, &mx);
    // Landscape: (length, width).
    EXPECT_EQ(mn.right, 8001);
    EXPECT_EQ(mx.right, dim.cyMax);
    EXPECT_EQ(mx.bottom, dim.cxMax);
    sheet.m_bPortrait = true;
    // Either orientation gives the same minimum length: it sits in right for landscape and in
    // bottom for portrait. The maximum may be left out by passing null.
    sheet.GetMinMaxSheetRect(&mn, nullptr);
    EXPECT_EQ(mn.bottom, 8001);
}

TEST_F(FixturePrinterTest, SeriesTestsReadTheModelIdentifier) {
    CNXPrinter* printer = Printer(u"Tape One");
    ASSERT_NE(printer, nullptr);
    // This points into the printer's own data, so a write through it changes what sheets bound to
    // that printer see, with no further call.
    _NUVEX_INFO* info = printer->GetNuvexInfoPtr();
    ASSERT_NE(info, nullptr);
    // Going through unsigned char prevents sign extension of the characters. For example, '4' and
    // 'A' give 0x34 | 0x41 << 8 = 0x4134.
    auto id = [](char series, char sub) {
        return static_cast<uint32_t>(static_cast<unsigned char>(series)) |
               static_cast<uint32_t>(static_cast<unsigned char>(sub)) << 8;
    };
    // The same model can answer differently by media: '4', 'A' is ZKT and series 2 with media 0,
    // but passes none of the tests and is series 3 with media 2.
    struct Case {
        uint32_t model;
        uint16_t media;
        const char* expected;  // the tests that hold, in the order below
        int series;
        CRect margins;
    } cases[] = {
        {id('4', 'A'), 0, "ZKT long", 2, SheetPrinterRect(43, 43, 43, 43)},
        {id('0', 'Q'), 0, "ZKT long", 2, SheetPrinterRect(43, 43, 43, 43)},
        {id('0', 'T'), 0, "long", 0, SheetPrinterRect(14, 57, 14, 57)},
        {id('5', 'A'), 4, "JW long", 4, SheetPrinterRect(43, 43, 43, 43)},
        {id('7', 'A'), 0, "MZ long", 4, SheetPrinterRect(43, 43, 43, 43)},
        {id('8', 'A'), 0, "WQ long", 5, SheetPrinterRect(43, 0, 43, 0)},
        {id('B', 'A'), 0, "XU long", 6, SheetPrinterRect(0, 0, 0, 0)},
        {id('0', 'A'), 0, "", 3, SheetPrinterRect(14, 57, 14, 57)},
        {id('0', 'G'), 0, "", 3, SheetPrinterRect(14, 57, 14, 57)},
        {id('4', 'A'), 2, "", 3, SheetPrinterRect(14, 57, 14, 57)},
        {id('2', 'A'), 2, "GK", 3, SheetPrinterRect(14, 57, 14, 57)},
        {id('6', 'A'), 2, "FY", 3, SheetPrinterRect(14, 57, 14, 57)},
        {id('1', '5'), 10, "photo", 1, SheetPrinterRect(14, 57, 14, 57)},
        {id('1', '8'), 10, "photo", 1, SheetPrinterRect(14, 57, 14, 57)},
        {id('1', '6'), 10, "", 1, SheetPrinterRect(14, 57, 14, 57)},
    };
    for (const Case& c : cases) {
        info->dwModelID = c.model;
        CLayoutSheet sheet;
        sheet.SetNxPrinter(printer);
        sheet.m_wMedia = c.media;
        // Names of the tests that hold are joined by single spaces in call order. The note calls
        // must keep the order used in the expected strings, and an empty string means that none
        // held.
        std::string held;
        auto note = [&held](bool on, const char* name) {
            if (!on) return;
            if (!held.empty()) held += ' ';
            held += name;
        };
        note(sheet.IsZKT(), "ZKT");
        note(sheet.IsJW(), "JW");
        note(sheet.IsMZ(), "MZ");
        note(sheet.IsWQ(), "WQ");
        note(sheet.IsXU(), "XU");
        note(sheet.IsGK(), "GK");
        note(sheet.IsFY(), "FY");
        note(sheet.IsPhotoStamp(), "photo");
        note(sheet.IsLongLabel(), "long");
        // std::hex stays in force for the rest of the message, so media 10 is printed as a.
        EXPECT_EQ(held, c.expected) << std::hex << c.model << " media " << c.media;
        EXPECT_EQ(sheet.GetPrinterSeries(), c.series) << std::hex << c.model;
        sheet.InitMargin(true, true);
        EXPECT_EQ(sheet.m_rcMargin, c.margins) << std::hex << c.model;
    }

    // Round print areas: by the format or by the model.
    CLayoutSheet stamp;
    stamp.SetNxPrinter(printer);
    // With media 10, either format flag 0x200 or ability bit 0x1000 makes a name stamp. With media
    // 0 the ability bit still gives a round print area, but no name stamp.
    stamp.m_wMedia = 10;
    EXPECT_FALSE(stamp.IsNameStamp());
    stamp.m_nFormatFlag = 0x200;
    EXPECT_TRUE(stamp.IsNameStamp());
    EXPECT_TRUE(stamp.IsCirclePrintArea());
    stamp.m_nFormatFlag = 0;
    info->dwDevAbility |= 0x1000;
    EXPECT_TRUE(stamp.IsNameStamp());
    stamp.m_wMedia = 0;
    EXPECT_FALSE(stamp.IsNameStamp());
    EXPECT_TRUE(stamp.IsCirclePrintArea());
    EXPECT_FALSE(stamp.IsShiftOrigin());
}

TEST_F(FixturePrinterTest, PrinterSuppliedMonochromeColoursAreTakenOnlyWhenAsked) {
    CNXPrinter* printer = Printer(u"Tape One");
    ASSERT_NE(printer, nullptr);
    printer->GetNuvexInfoPtr()->dwDevAbility |= 0x10000000;
    CLayoutSheet sheet;
    sheet.SetNxPrinter(printer);
    // Neither value is a default, so an overwrite by the first Update would show.
    sheet.m_rgbMonoPaper = 0x00ABCDEF;
    sheet.m_nMonoColorID = 7;
    sheet.Update(0x21E);
    // This printer hands back no colour of its own (black paper, pair 255).
    EXPECT_EQ(sheet.m_rgbMonoPaper, 0x00ABCDEFu);
    EXPECT_EQ(sheet.m_nMonoColorID, 7);

    _SHEETINFO metrics;
    // Mask 0 takes the colours over, unlike 0x21E above. The metrics are read after it so that
    // both sides describe the same settled state.
    sheet.Update(0);
    ASSERT_TRUE(printer->GetSheetMetrics(&metrics));
    EXPECT_EQ(sheet.m_rgbMonoPaper, metrics.dwMonoPaperColor);
    EXPECT_EQ(sheet.m_rgbMonoInk, metrics.dwMonoInkColor);
    EXPECT_EQ(sheet.m_nMonoColorID, static_cast<uint8_t>(metrics.dwMonoColorID));
}
