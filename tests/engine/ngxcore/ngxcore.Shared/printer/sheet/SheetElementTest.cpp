// The paper element of a page and the sheet's colour modes.
#include "SheetTestSupport.h"

#include "CommaLocale.h"

#include "document/Ngx.h"
#include "package/NgxCtrl.h"

#include <libxml/tree.h>

using namespace ngxcore;
using sheet_test::FixturePrinterTest;
using sheet_test::NoPrinterTest;

namespace {

// A page node under a fresh document, and access to the paper element's text.
class PaperXml {
public:
    // The calls build on one another: the document must exist before its body node, and the body
    // before the page. A null ngx means that there is no document object behind the context.
    explicit PaperXml(Ngx* ngx = nullptr, uint32_t flags = 0) : ctrl(ngx, flags) {
        ctrl.InitXMLPaser(0);
        ctrl.CreateXML("document");
        page = ctrl.CreateNode("page", ctrl.CreateBodyNode());
    }
    xmlNodePtr Paper() { return ctrl.GetNode("style:paper", page); }
    // Returns "(absent)" for a missing attribute, so that it can be told from an empty one.
    // xmlGetProp hands out a copy that the caller has to free.
    std::string Attr(const char* name) {
        xmlChar* v = xmlGetProp(Paper(), BAD_CAST name);
        std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
        xmlFree(v);
        return s;
    }
    void SetAttr(const char* name, const char* value) { xmlSetProp(Paper(), BAD_CAST name, BAD_CAST value); }
    void RemoveAttr(const char* name) { xmlUnsetProp(Paper(), BAD_CAST name); }

    CNgxCtrl ctrl;
    // Points into the tree built through ctrl, so it must not be used after ctrl is gone.
    xmlNodePtr page = nullptr;
};

// The values differ from those of a new sheet, for example media 10 against 2 and split 3 against
// 1, so that a field lost in writing or reading shows up.
CLayoutSheet UnusualSheet() {
    CLayoutSheet s;
    s.m_wMedia = 10;
    s.m_sizeSheet = CSize(1234, 5678);
    s.m_rcMargin = CRect(11, 22, 33, 44);
    s.m_bPortrait = true;
    s.m_bAuto = false;
    s.m_nShowMode = 2;
    s.m_idPrintColorSet = 0x81;
    s.m_rgbMonoPaper = 0x00C0FFEE;
    s.m_rgbMonoInk = 0x00123456;
    s.m_nSplit = 3;
    s.m_nFormat = 301;
    s.m_idBkgrTheme = 12;
    return s;
}

}  // namespace

TEST_F(NoPrinterTest, PaperElementRoundTrips) {
    CLayoutSheet written = UnusualSheet();
    PaperXml xml;
    // The last argument gives the direction: true writes the sheet into the page, false reads it
    // back.
    ASSERT_TRUE(written.SerializeXML(xml.ctrl, xml.page, true));
    ASSERT_NE(xml.Paper(), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(xml.Paper()->ns->prefix), "style");
    // Without a printer both attributes are still written, as ID 0 and an empty name.
    EXPECT_EQ(xml.Attr("printerID"), "0");
    EXPECT_EQ(xml.Attr("printerName"), "");
    EXPECT_EQ(xml.Attr("orientation"), "portrait");

    CLayoutSheet read;
    ASSERT_TRUE(read.SerializeXML(xml.ctrl, xml.page, false));
    EXPECT_EQ(read.m_wMedia, 10);
    EXPECT_EQ(read.m_sizeSheet, CSize(1234, 5678));
    EXPECT_EQ(read.m_rcMargin, CRect(11, 22, 33, 44));
    EXPECT_TRUE(read.m_bPortrait);
    EXPECT_FALSE(read.m_bAuto);
    EXPECT_EQ(read.m_nShowMode, 2);
    EXPECT_EQ(read.m_idPrintColorSet, 0x81);
    EXPECT_EQ(read.m_rgbMonoPaper, 0x00C0FFEEu);
    EXPECT_EQ(read.m_rgbMonoInk, 0x00123456u);
    EXPECT_EQ(read.m_nSplit, 3);
    EXPECT_EQ(read.m_nFormat, 301);
    EXPECT_EQ(read.m_idBkgrTheme, 12);
    EXPECT_EQ(read.m_nPrinterID, 0u);
    EXPECT_EQ(read.m_pPrinter, nullptr);

    // Every display mode survives the two booleans.
    for (int mode : {1, 2, 3}) {
        // In the file, mode 2 is print-colour display, mode 3 is monochrome display, and mode 1 is
        // both flags false.
        CLayoutSheet s;
        s.m_nShowMode = mode;
        PaperXml x;
        s.SerializeXML(x.ctrl, x.page, true);
        CLayoutSheet back;
        back.SerializeXML(x.ctrl, x.page, false);
        EXPECT_EQ(back.m_nShowMode, mode);
    }
}

// One unit is a tenth of a point, so 1984 units become 198.4pt. Whole numbers carry no decimals,
// and a zero margin is still written.
TEST_F(NoPrinterTest, LengthsAreWrittenAsPoints) {
    CLayoutSheet sheet;  // 680 x 1984 units
    sheet.m_rcMargin = CRect(0, 57, 14, 0);
    PaperXml xml;
    sheet.SerializeXML(xml.ctrl, xml.page, true);
    EXPECT_EQ(xml.Attr("width"), "68pt");
    EXPECT_EQ(xml.Attr("height"), "198.4pt");
    EXPECT_EQ(xml.Attr("marginTop"), "5.7pt");
    EXPECT_EQ(xml.Attr("marginRight"), "1.4pt");
    EXPECT_EQ(xml.Attr("marginLeft"), "0pt");
}

// The lengths of a file read the same under a locale with a decimal comma,
// as the editor runs for such a user.
TEST_F(NoPrinterTest, LengthsReadUnderACommaLocale) {
    // Created ahead of the sheet, so that writing as well as reading runs under this locale.
    test_locale::CommaLocale comma;
    if (!comma.Ready()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    CLayoutSheet sheet;
    PaperXml xml;
    sheet.SerializeXML(xml.ctrl, xml.page, true);
    // A parser that follows the locale would stop at the point and give 1980 units instead of
    // 1984.
    xml.SetAttr("height", "198.4pt");
    // A number without a leading digit is valid too: 0.5pt is 5 units.
    xml.SetAttr("marginTop", ".5pt");
    CLayoutSheet read;
    read.SerializeXML(xml.ctrl, xml.page, false);
    EXPECT_EQ(read.m_sizeSheet.cy, 1984);
    EXPECT_EQ(read.m_rcMargin.top, 5);
}

TEST_F(NoPrinterTest, MissingAttributesTakeTheirDefaults) {
    CLayoutSheet sheet = UnusualSheet();
    PaperXml xml;
    sheet.SerializeXML(xml.ctrl, xml.page, true);
    for (const char* name :
         {"media", "width", "marginLeft", "orientation", "autoLength", "monochromeDisplay",
          "printColorDisplay", "printColorsID", "paperColor", "split", "format", "backgroundTheme"})
        xml.RemoveAttr(name);

    CLayoutSheet read;
    // The reading sheet starts with values of its own, so that a field that is kept can be told
    // from one that is reset. Lengths and monochrome colours are kept when their attribute is
    // missing; the others checked here go to a fixed default.
    read.m_sizeSheet = CSize(999, 888);
    read.m_rcMargin = CRect(7, 7, 7, 7);
    read.m_rgbMonoPaper = 0x00ABCDEF;
    read.m_bAuto = false;
    read.SerializeXML(xml.ctrl, xml.page, false);
    // The default for a missing medium is 0, not the 2 that a new sheet starts with.
    EXPECT_EQ(read.m_wMedia, 0);
    EXPECT_EQ(read.m_sizeSheet, CSize(999, 5678));     // width kept, height read
    EXPECT_EQ(read.m_rcMargin, CRect(7, 22, 33, 44));  // left kept
    EXPECT_FALSE(read.m_bPortrait);
    // A missing autoLength means true, even though the sheet held false.
    EXPECT_TRUE(read.m_bAuto);
    EXPECT_EQ(read.m_nShowMode, 3);  // monochrome display without the two booleans
    EXPECT_EQ(read.m_idPrintColorSet, 0);
    EXPECT_EQ(read.m_rgbMonoPaper, 0x00ABCDEFu);
    EXPECT_EQ(read.m_rgbMonoInk, 0x00123456u);
    EXPECT_EQ(read.m_nSplit, 1);
    EXPECT_EQ(read.m_nFormat, 0);
    EXPECT_EQ(read.m_idBkgrTheme, 0);

    // Print-colour display wins whatever the monochrome flag says.
    xml.SetAttr("printColorDisplay", "true");
    xml.SetAttr("monochromeDisplay", "false");
    read.SerializeXML(xml.ctrl, xml.page, false);
    EXPECT_EQ(read.m_nShowMode, 2);
    xml.SetAttr("printColorDisplay", "false");
    read.SerializeXML(xml.ctrl, xml.page, false);
    EXPECT_EQ(read.m_nShowMode, 1);

    // No element at all: every default, the sizes kept.
    PaperXml empty;
    CLayoutSheet none;
    // Mode 1 is set first because the expected default is 3; otherwise an untouched field could
    // not be told from a defaulted one.
    none.m_nShowMode = 1;
    EXPECT_TRUE(none.SerializeXML(empty.ctrl, empty.page, false));
    EXPECT_EQ(none.m_nShowMode, 3);
    EXPECT_EQ(none.m_sizeSheet, CSize(680, 1984));
    // A null page node is accepted as well and counts as success.
    EXPECT_TRUE(none.SerializeXML(empty.ctrl, nullptr, false));
}

TEST_F(NoPrinterTest, DamagedValuesKeepSaneOnes) {
    CLayoutSheet sheet;
    PaperXml xml;
    sheet.SerializeXML(xml.ctrl, xml.page, true);
    // The damage falls into groups. Text, nan and huge lengths are ignored, as is a negative sheet
    // height, while a negative margin becomes 0. A split of 0 and numbers too large for 32 bits
    // give the default. IDs are cut to their width: 65538 is 0x10002 and leaves 2, and 385 is
    // 0x181 and leaves 0x81.
    const struct {
        const char* name;
        const char* value;
    } damage[] = {
        {"width", "abc"},
        {"height", "-5pt"},
        {"marginLeft", "1e300pt"},
        {"marginTop", "nan"},
        {"marginRight", "-0.5pt"},
        {"marginBottom", "9999999999pt"},
        {"split", "0"},
        {"format", "99999999999"},
        {"orientation", "sideways"},
        {"backgroundTheme", "-99999999999"},
        {"media", "65538"},
        {"printColorsID", "385"},
    };
    for (const auto& d : damage) xml.SetAttr(d.name, d.value);

    CLayoutSheet read;
    // Four different margins show which side was kept: left, top and bottom stay 1, 2 and 4, and
    // the right one goes from 3 to 0.
    read.m_rcMargin = CRect(1, 2, 3, 4);
    read.SerializeXML(xml.ctrl, xml.page, false);
    EXPECT_EQ(read.m_sizeSheet, CSize(680, 1984));
    // A margin below 0 is none; the others that do not read keep theirs.
    EXPECT_EQ(read.m_rcMargin, CRect(1, 2, 0, 4));
    EXPECT_EQ(read.m_nSplit, 1);
    EXPECT_EQ(read.m_nFormat, 0);
    EXPECT_EQ(read.m_idBkgrTheme, 0);
    EXPECT_FALSE(read.m_bPortrait);
    EXPECT_EQ(read.m_wMedia, 2);              // low 16 bits
    EXPECT_EQ(read.m_idPrintColorSet, 0x81);  // low 8 bits

    // A margin below 0 reads the same whatever the sheet held: a sheet takes
    // its margins from the printer's last, which the label opened before set.
    for (const CRect held : {CRect(1, 2, 3, 4), CRect(859, 42, 84, 89)}) {
        xml.SetAttr("marginLeft", "-9.7pt");
        read.m_rcMargin = held;
        read.SerializeXML(xml.ctrl, xml.page, false);
        EXPECT_EQ(read.m_rcMargin.left, 0) << held.left;
    }

    // Other units of the package are understood.
    xml.SetAttr("width", "1in");
    read.SerializeXML(xml.ctrl, xml.page, false);
    // An inch is 72 points, hence 720 units.
    EXPECT_EQ(read.m_sizeSheet.cx, 720);
}

TEST_F(NoPrinterTest, ContextOptionKeepsTheSheetsColours) {
    CLayoutSheet sheet = UnusualSheet();
    // The option 0x10 belongs to the XML context, not to the sheet. Reading under it skips the two
    // monochrome colours, although the attributes may be present.
    PaperXml xml(nullptr, 0x10);
    sheet.SerializeXML(xml.ctrl, xml.page, true);

    CLayoutSheet read;
    read.m_rgbMonoPaper = 0x00111111;
    read.m_rgbMonoInk = 0x00222222;
    read.SerializeXML(xml.ctrl, xml.page, false);
    EXPECT_EQ(read.m_rgbMonoPaper, 0x00111111u);
    EXPECT_EQ(read.m_rgbMonoInk, 0x00222222u);
    EXPECT_EQ(read.m_nFormat, 301);  // everything else is read
}

TEST_F(FixturePrinterTest, ReadingBindsTheCurrentOrTheFilesPrinter) {
    CNXPrinter* label = Printer(u"Label One");
    ASSERT_NE(label, nullptr);
    CLayoutSheet written;
    // Binding a printer also copies its ID into the sheet, which is what gets written as
    // printerID.
    written.SetNxPrinter(label);
    PaperXml xml;
    written.SerializeXML(xml.ctrl, xml.page, true);
    EXPECT_EQ(xml.Attr("printerName"), "Label One");
    EXPECT_EQ(xml.Attr("printerID"), std::to_string(0x4730));
    EXPECT_EQ(written.m_nPrinterID, 0x4730u);

    // With another printer current, an ordinary read binds that one and not the printer named in
    // the file.
    GetPrinterList()->SetCurrentPrinter(u"Tape One", 0);
    CLayoutSheet plain;
    plain.SerializeXML(xml.ctrl, xml.page, false);
    ASSERT_NE(plain.m_pPrinter, nullptr);
    EXPECT_EQ(plain.GetPrinterName(), u"Tape One");
    // The ID still comes from the file, so after reading, m_nPrinterID need not belong to the
    // bound printer.
    EXPECT_EQ(plain.m_nPrinterID, 0x4730u);

    // When the file's printer wins over the current one.
    Ngx ngx(u"", 0);  // the engine is not started: a document without pages
    // Bit 0x10000 tells the two model kinds apart. When the current ID has it and the file's does
    // not, the file's printer wins even for another model (0x14B30 against 0x4730). When the
    // file's ID has it, the low 16 bits must also agree: 0x14730 wins over 0x4730 but not over
    // 0x4B30.
    struct Case {
        uint32_t currentID;
        const char* fileID;
        bool document;
        uint32_t flags;
        bool filePrinter;
    } cases[] = {
        {0x4B30, "18224", false, 0, false},     // 0x4730
        {0x14B30, "18224", false, 0, true},     // the current one is of the other model kind
        {0x4730, "83760", false, 0, true},      // 0x14730: the file's kind, same model
        {0x4B30, "83760", false, 0, false},     // the file's kind, another model
        {0x4B30, "18224", true, 0x08, true},    // an open that asks for the file's printer
        {0x4B30, "18224", false, 0x08, false},  // ... which needs a document
    };
    for (const Case& c : cases) {
        GetPrinterList()->SetCurrentPrinter(u"Tape One", c.currentID);
        PaperXml file(c.document ? &ngx : nullptr, c.flags);
        written.SerializeXML(file.ctrl, file.page, true);
        // Only the ID varies between the rows; the printer name in the file stays "Label One".
        file.SetAttr("printerID", c.fileID);
        CLayoutSheet read;
        read.SerializeXML(file.ctrl, file.page, false);
        ASSERT_NE(read.m_pPrinter, nullptr);
        EXPECT_EQ(read.m_pPrinter == label, c.filePrinter) << std::hex << c.currentID << " " << c.fileID;
    }
}

TEST_F(NoPrinterTest, PrintColourDisplayMapsColourNumbers) {
    CLayoutSheet sheet;
    std::vector<uint32_t> colors{1, 2, 3, 4, 5};
    // The vector is output only: its five old entries are dropped, and without a colour set the
    // paper white alone is returned.
    EXPECT_EQ(sheet.GetPrintableColorsForMulticolorMedia(colors), 1);
    EXPECT_EQ(colors, std::vector<uint32_t>{0xFFFFFF});

    sheet.m_idPrintColorSet = 0x81;
    EXPECT_EQ(sheet.GetPrintableColorsForMulticolorMedia(colors), 3);
    // The position in the list is the colour number: 0 is the paper, 1 black and 2 red. Colours
    // are stored with red in the low byte, so 0x0000FF is red.
    EXPECT_EQ(colors, (std::vector<uint32_t>{0xFFFFFF, 0x000000, 0x0000FF}));

    // In these modes the RGB value passes straight through in both directions and the colour
    // number is neither used nor changed.
    for (int mode : {1, 3}) {
        sheet.m_nShowMode = mode;
        EXPECT_EQ(sheet.GetColorByShowMode(0x00ABCDEF, 2), 0x00ABCDEFu);
        uint32_t color = 1;
        int number = 5;
        EXPECT_TRUE(sheet.SetColorByShowMode(color, number, 0x00123456));
        EXPECT_EQ(color, 0x00123456u);
        EXPECT_EQ(number, 5);
    }

    sheet.m_nShowMode = 2;
    // In print-colour display the number decides and the RGB argument is ignored.
    EXPECT_EQ(sheet.GetColorByShowMode(0x00ABCDEF, 2), 0x0000FFu);
    EXPECT_EQ(sheet.GetColorByShowMode(0x00ABCDEF, 0), 0xFFFFFFu);
    EXPECT_EQ(sheet.GetColorByShowMode(0x00ABCDEF, 7), 0x000000u);  // beyond the end: number 1
    EXPECT_EQ(sheet.GetColorByShowMode(0x00ABCDEF, -1), 0x000000u);
    uint32_t color = 0x00ABCDEF;
    int number = 0;
    // Setting works the other way round: the colour is looked up in the list and its position
    // stored as the number, while the stored RGB value stays.
    EXPECT_TRUE(sheet.SetColorByShowMode(color, number, 0x0000FF));
    EXPECT_EQ(number, 2);
    EXPECT_EQ(color, 0x00ABCDEFu);
    // A colour that is not in the list is refused, and both outputs keep their values.
    EXPECT_FALSE(sheet.SetColorByShowMode(color, number, 0x00FF00));  // not printable
    EXPECT_EQ(number, 2);
    EXPECT_EQ(color, 0x00ABCDEFu);

    // A set the table does not know leaves only the paper.
    sheet.m_idPrintColorSet = 0x85;
    // Number 1, the fallback for numbers out of range, is itself missing from a list of one entry,
    // so the paper white is returned.
    EXPECT_EQ(sheet.GetColorByShowMode(0x00ABCDEF, 1), 0xFFFFFFu);
    EXPECT_FALSE(sheet.IsMulticolorMedia());  // no printer
}

TEST_F(NoPrinterTest, MulticolourMediaAreEnumeratedFromTheTable) {
    // Starts with three entries to show that the call replaces the contents and shrinks the vector
    // to the media found.
    std::vector<_MULTICOLOR_MEDIA_INFO> list(3);
    EXPECT_EQ(CLayoutSheet::EnumMulticolorMediaInfo(list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 0x81);
    EXPECT_EQ(list[0].strName, u"BK-RD");
    EXPECT_EQ(list[0].strDisplayName, u"RedAndBlackOnWhite");
    // The paper is not counted here, so red has index 1 in rgbColors but colour number 2 in the
    // printable list above.
    EXPECT_EQ(list[0].nColors, 2);
    EXPECT_EQ(list[0].rgbColors[1], 0x0000FFu);
}

TEST_F(NoPrinterTest, MonochromeColoursComeFromTheSheetOrTheDefaults) {
    CLayoutSheet sheet;
    sheet.m_nShowMode = 1;
    sheet.InitMonoMode();
    EXPECT_EQ(sheet.m_nShowMode, 3);

    // With false as the last argument the colours go to this sheet; with true they go to the
    // static defaults that sheets share.
    sheet.SetMonoColor(0x00EEEEEE, 0x000000FF, false);
    EXPECT_EQ(sheet.GetDrawMonoPaperColor(), 0x00EEEEEEu);
    EXPECT_EQ(sheet.GetDrawMonoInkColor(), 0x000000FFu);

    sheet.SetMonoColor(0x0000FFFF, 0x00FF0000, true);
    EXPECT_EQ(CLayoutSheet::m_rgbMonoPaperInit, 0x0000FFFFu);
    EXPECT_EQ(sheet.m_rgbMonoPaper, 0x00EEEEEEu);
    // This flag makes drawing use the shared defaults without overwriting the sheet's own colours.
    sheet.m_bMonoDefault = true;
    EXPECT_EQ(sheet.GetDrawMonoPaperColor(), 0x0000FFFFu);
    EXPECT_EQ(sheet.GetDrawMonoInkColor(), 0x00FF0000u);
    // Giving the sheet colours of its own also ends the use of the defaults.
    sheet.SetMonoColor(0x00EEEEEE, 0x000000FF, false);
    EXPECT_FALSE(sheet.m_bMonoDefault);

    sheet.m_nMonoColorID = 3;
    // Copies the shared defaults into the sheet. The colour ID is reset to 0xFF only when the
    // colours really change, which is why the second call below leaves 3 in place.
    sheet.InitMonoColor();
    EXPECT_EQ(sheet.m_rgbMonoPaper, 0x0000FFFFu);
    EXPECT_EQ(sheet.m_rgbMonoInk, 0x00FF0000u);
    EXPECT_EQ(sheet.m_nMonoColorID, 0xFF);
    // Already the defaults: nothing changes.
    sheet.m_nMonoColorID = 3;
    sheet.InitMonoColor();
    EXPECT_EQ(sheet.m_nMonoColorID, 3);
}
