// Barcodes in a document's print image: what the printer gets decodes, keeps
// its module widths and quiet zones, and failed symbols print nothing.
#include <cairo.h>
#include <gtest/gtest.h>
#include <zint.h>

#include <functional>
#include <map>
#include <memory>

#include "../../document/DocumentTestSupport.h"
#include "BcdTestSupport.h"
#include "ZintReference.h"
#include "barcode/object/BcdObj.h"
#include "barcode/object/BcdPanel.h"
#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "canvas/NxCanvasIOS.h"
#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {
namespace {

using nuvex::testing::GreyImage;
using DecodeOptionsFor = nuvex::testing::DecodeOptions;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

GreyImage ToGrey(cairo_surface_t* s) {
    GreyImage g;
    cairo_surface_flush(s);
    g.width = cairo_image_surface_get_width(s);
    g.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const bool bytes = cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8;
    g.pixels.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.pixels[size_t(y) * size_t(g.width) + size_t(x)] =
                bytes ? data[size_t(y) * size_t(stride) + size_t(x)]
                      : data[size_t(y) * size_t(stride) + size_t(x) * 4 + 1];
    return g;
}

// The part of an image inside r and a white border around it.
GreyImage Crop(const GreyImage& g, const CRect& r, int border) {
    GreyImage out;
    out.width = int(r.Width()) + 2 * border;
    out.height = int(r.Height()) + 2 * border;
    out.pixels.assign(size_t(out.width) * size_t(out.height), 255);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int64_t sx = r.left - border + x, sy = r.top - border + y;
            if (sx >= 0 && sy >= 0 && sx < g.width && sy < g.height)
                out.pixels[size_t(y) * size_t(out.width) + size_t(x)] =
                    g.pixels[size_t(sy) * size_t(g.width) + size_t(sx)];
        }
    return out;
}

// A quarter turn back (counter-clockwise) of an image drawn at 90 degrees.
GreyImage TurnBack(const GreyImage& g) {
    GreyImage out;
    out.width = g.height;
    out.height = g.width;
    out.pixels.resize(g.pixels.size());
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            out.pixels[size_t(g.width - 1 - x) * size_t(out.width) + size_t(y)] =
                g.pixels[size_t(y) * size_t(g.width) + size_t(x)];
    return out;
}

// Linear symbols are read upright from a scan line's worth of rows across
// their bars: zxing's merge of one symbol found on many rows fails an assertion.
GreyImage ScanBand(const GreyImage& g, const CRect& r, int angle) {
    GreyImage part = Crop(g, r, 40);
    if (angle == 90 || angle == 270) part = TurnBack(part);
    return Crop(part, CRect(0, part.height / 3, part.width, part.height / 3 + 24), 0);
}

int DarkIn(const GreyImage& g, const CRect& r) {
    int n = 0;
    for (int64_t y = std::max<int64_t>(0, r.top); y < std::min<int64_t>(g.height, r.bottom); ++y)
        for (int64_t x = std::max<int64_t>(0, r.left); x < std::min<int64_t>(g.width, r.right); ++x)
            n += g.pixels[size_t(y) * size_t(g.width) + size_t(x)] < 128;
    return n;
}

// The object drawn on a white screen canvas of one unit a pixel, with room round it.
GreyImage OnScreen(CBcdObj& o) {
    const int w = int(o.m_rect.right) + 40, h = int(o.m_rect.bottom) + 40;
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    cairo_t* cr = cairo_create(s.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{w, h}, 1.0f);
        canvas.SetTextColor(0);
        canvas.SetBkColor(0xFFFFFF);
        o.Draw(&canvas, INxObj::Normal);
        canvas.Detach();
    }
    cairo_destroy(cr);
    return ToGrey(s.get());
}

// A 600 x 600-dpi label printer description, for the finest resolution drawn.
std::string FinePrinters() {
    std::string folder = NUVEX_FIXTURES_DIR;
    return folder.append("/printer/fine");
}

class BcdPrint : public document_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        printer_test::UsePrinterFolder(printer_test::ShippedBundleDir());
        // The system's fonts, for the human-readable text.
        InstallSystemFontSource();
        if (!g_Fontfamily->IsLoad() || g_Fontfamily->GetFamilyName(u"DejaVu Sans").empty())
            g_Fontfamily->Load("/nonexistent", "");
    }
    // Room for every symbol at a quarter turn, or a wider sheet.
    void Open(const char16_t* printer, int width = 2400) {
        doc = NewDocument(printer);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetLayoutSheet(), nullptr);
        CLayoutSheet* sheet = doc->GetLayoutSheet();
        sheet->m_bAuto = false;
        sheet->m_bPortrait = true;
        sheet->m_sizeSheet = tagSIZE{width, 2400};
        doc->ClearSheetRectCache();
    }
    CBcdObj* Add(unsigned protocol, const std::u16string& text, int angle = 0, int barWidth = -1) {
        auto* o = new CBcdObj(CRect(360, 360, 2000, 1080));
        o->SetRoot(doc.get());
        o->barcodeData.protocol = int32_t(protocol);
        if (barWidth >= 0) o->barcodeData.barWidth = barWidth;
        o->barcodeData.humanReadable = true;
        if (angle) {
            o->Rotate(angle);
            o->m_rect = angle == 180 ? CRect(360, 360, 2000, 1080) : CRect(360, 360, 1080, 2000);
        }
        o->SetText(text, false);
        doc->GetCurrentPage()->Add(o, nullptr);
        return o;
    }
    GreyImage Print() {
        Surface s(doc->getPrintingImage(PrintingImageRegion(0)));
        EXPECT_NE(s, nullptr);
        return s ? ToGrey(s.get()) : GreyImage{};
    }
    // The object's rectangle in print-image pixels.
    CRect Dots(const CBcdObj& o) {
        tagRECT s{}, p{};
        doc->GetSheetRect(&s, &p, true);
        const int r = o.GetBasePrinterResolution();
        auto d = [&](int64_t v, int64_t origin) { return int((v - origin) * r / 720); };
        return CRect(d(o.m_rect.left, p.left), d(o.m_rect.top, p.top), d(o.m_rect.right, p.left),
                     d(o.m_rect.bottom, p.top));
    }
    std::unique_ptr<Ngx> doc;
};

struct PrintCase {
    unsigned protocol;
    std::u16string text;
    std::string format;
    std::string expected;
};

TEST_F(BcdPrint, EverySymbologyDecodesAtEveryAngle) {
    const PrintCase cases[] = {
        {kProtoCode128, u"Nuvex 128", "Code128", "Nuvex 128"},
        {kProtoCode39, u"CODE39", "Code39", "CODE39"},
        {kProtoEan13, u"400638133393", "EAN13", "4006381333931"},
        {kProtoItf25, u"12345678", "ITF", "12345678"},
        {kProtoQrcode, u"QR in print", "QRCode", "QR in print"},
        {kProtoDataMatrix, u"Data Matrix print", "DataMatrix", "Data Matrix print"},
        {kProtoPdf417, u"PDF417 print", "PDF417", "PDF417 print"},
        {kProtoAztec, u"Aztec print", "Aztec", "Aztec print"},
        {kProtoRss, u"0001234567890", "DataBar", "00012345678905"},
    };
    struct Printer {
        const char16_t* name;
        std::string folder;
        int dpi;
    };
    const Printer printers[] = {{u"Tavimo HV-2100", printer_test::ShippedBundleDir(), 300},
                                {u"Fine One", FinePrinters(), 600},
                                {u"Label One", document_test::FixturePrinters(), 203}};
    for (const Printer& printer : printers) {
        printer_test::UsePrinterFolder(printer.folder);
        for (int angle : {0, 90, 180, 270}) {
            if (printer.dpi != 300 && angle >= 180) continue;
            for (const PrintCase& c : cases) {
                Open(printer.name);
                ASSERT_EQ(doc->GetLayoutSheet()->GetPrinterResolution().cx, printer.dpi);
                // Bar width 0 has no whole-dot module below 226 dpi.
                CBcdObj* o = Add(c.protocol, c.text, angle, printer.dpi < 226 ? 1 : 0);
                ASSERT_EQ(o->PatternKind(), int(c.protocol)) << c.format;
                const GreyImage image = Print();
                bcdtest::DecodeOptions opt;
                opt.formats = c.format;
                const CRect r = Dots(*o);
                const bool linear = c.protocol <= 12 || c.protocol == kProtoRss;
                const GreyImage part = linear ? ScanBand(image, r, angle) : Crop(image, r, 40);
                opt.tryHarder = !linear;
                const auto d = bcdtest::Decode(part, opt);
                EXPECT_TRUE(d.ok) << c.format << " at " << angle << ", " << printer.dpi << " dpi: " << d.error;
                EXPECT_EQ(d.text, c.expected) << c.format << " at " << angle << ", " << printer.dpi << " dpi";
                // Nothing is printed outside the object.
                int inside = DarkIn(image, CRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1));
                EXPECT_EQ(DarkIn(image, CRect(0, 0, image.width, image.height)), inside) << c.format;
                doc.reset();
            }
        }
    }
}

// The other forms of the symbologies, printed at 300 dpi and read back.
TEST_F(BcdPrint, OtherFormsDecodeInPrint) {
    struct Case {
        unsigned protocol;
        std::u16string text;
        std::function<void(CBcdObj&)> setup;
        DecodeOptionsFor opt;
        std::string expected;     // the text, or empty
        std::string symbologyId;  // or empty
    };
    const Case cases[] = {
        {kProtoQrcode, u"12345", [](CBcdObj& o) { o.qrcodeData.model = 2; }, {"MicroQRCode"}, "12345", ""},
        {kProtoQrcode, u"0104912345123459", [](CBcdObj& o) { o.qrcodeData.model = 3; }, {"QRCode"}, "", "]Q3"},
        {kProtoQrcode, u"UTF-8 \u65E5\u672C", [](CBcdObj& o) { o.qrcodeData.mbcs = 65001; }, {"QRCode"},
         "UTF-8 \xE6\x97\xA5\xE6\x9C\xAC", ""},
        {kProtoDataMatrix, u"ABCDEFGHIJKLM", [](CBcdObj& o) { o.dataMatrixData.model = 1; }, {"DataMatrix"},
         "ABCDEFGHIJKLM", ""},
        {kProtoDataMatrix, u"0104912345123459",
         [](CBcdObj& o) {
             o.dataMatrixData.fnc01 = true;
             o.dataMatrixData.macro = 1;
         },
         {"DataMatrix"}, "", "]d2"},
        {kProtoIsbn5, u"97841234567890000", [](CBcdObj&) {}, {"EAN13", false, true}, "9784123456784 90000", ""},
        {kProtoGs1Composite, u"490123456789\r\n991234-abcd", [](CBcdObj& o) { o.gs1CompositeData.model = 14; },
         {"EAN13", false}, "4901234567894", ""},
        {kProtoRss, u"010001234567890\u00D110ABC",
         [](CBcdObj& o) {
             o.databarData.model = 5;
             o.databarData.autoAdd01 = false;
         },
         {"DataBarExpanded"}, "(01)00012345678905(10)ABC", ""},
    };
    for (const Case& c : cases) {
        Open(u"Tavimo HV-2100");
        auto* o = new CBcdObj(CRect(360, 360, 2000, 1080));
        o->SetRoot(doc.get());
        o->barcodeData.protocol = int32_t(c.protocol);
        c.setup(*o);
        o->SetText(c.text, false);
        doc->GetCurrentPage()->Add(o, nullptr);
        ASSERT_EQ(o->PatternKind(), int(c.protocol)) << c.opt.formats;
        const GreyImage image = Print();
        const CRect r = Dots(*o);
        const bool linear = !c.opt.tryHarder;
        const auto d = bcdtest::Decode(linear ? ScanBand(image, r, 0) : Crop(image, r, 40), c.opt);
        ASSERT_TRUE(d.ok) << c.opt.formats << " " << d.error;
        if (!c.expected.empty()) {
            EXPECT_EQ(d.text, c.expected) << c.opt.formats;
        }
        if (!c.symbologyId.empty()) {
            EXPECT_EQ(d.symbologyId, c.symbologyId) << c.opt.formats;
        }
        doc.reset();
    }
}

// An image printed at twice its horizontal resolution downwards, read at the
// horizontal one.
GreyImage EveryOtherRow(const GreyImage& image) {
    GreyImage half;
    half.width = image.width;
    half.height = image.height / 2;
    half.pixels.resize(size_t(half.width) * size_t(half.height));
    for (int y = 0; y < half.height; ++y)
        std::copy_n(image.pixels.begin() + ptrdiff_t(2 * y) * image.width, half.width,
                    half.pixels.begin() + ptrdiff_t(y) * half.width);
    return half;
}

// 300 x 600 dpi: the modules are twice as many dots high as wide, so the
// print image read at half its height is the symbol as printed.
TEST_F(BcdPrint, UnequalResolutionsDecode) {
    const PrintCase cases[] = {
        {kProtoQrcode, u"QR at 300 x 600", "QRCode", "QR at 300 x 600"},
        {kProtoCode128, u"C128 300x600", "Code128", "C128 300x600"},
    };
    for (const PrintCase& c : cases) {
        Open(u"Tavimo HV-2100");
        tagSIZE mode{300, 600};
        ASSERT_TRUE(doc->GetLayoutSheet()->GetNxPrinter()->SetCurRes(mode));
        CBcdObj* o = Add(c.protocol, c.text);
        ASSERT_EQ(o->PatternKind(), int(c.protocol));
        const GreyImage half = EveryOtherRow(Print());
        const CRect r = Dots(*o);  // horizontal dots; the halved rows are at 300 dpi too
        const bool linear = c.protocol <= 12;
        const auto d = bcdtest::Decode(linear ? ScanBand(half, r, 0) : Crop(half, r, 40), {c.format, !linear});
        EXPECT_TRUE(d.ok) << c.format << " " << d.error;
        EXPECT_EQ(d.text, c.expected);
        doc.reset();
    }
}

// A text with every unit outside printable ASCII shown as <XX>.
std::string Visible(const std::u16string& t) {
    std::string out;
    for (char16_t c : t) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "<%X>", unsigned(c));
            out += hex;
        }
    }
    return out;
}

// The human-readable text of a linear symbol as its drawing lays it out.
std::u16string OnScreenText(CBcdObj& o) {
    OnScreen(o);
    const tagBCDSTRCT& rec = *o.barPattern;
    std::u16string t;
    for (int i = 0; i < rec.nTextLen && i < kBcdTextSize; ++i) t += char16_t(static_cast<unsigned char>(rec.szText[i]));
    return t;
}

// Every GS1 symbology carries a GS1 element string with a variable-length
// field ended by FNC1: read back from the print on a printer of each
// resolution family it is that element string, and its human-readable text
// shows the identifiers and the data and no control byte.
// zint's symbol for the same data: its symbology, the linear data of a
// composite, the data and, for a composite, the component type (zint's
// option 1).
struct Reference {
    int symbology = 0;
    std::string primary, data;
    int component = -1;
    bool lower = true;  // false: a reader takes the linear part, whose valid choices may differ from zint's
};

// The rows of a DataBar or composite symbol as the object keeps them: the
// component's, the separator's and the linear part's, top first.
struct KeptRows {
    std::vector<std::string> component, lower;
};

KeptRows Kept(const CBcdObj& o) {
    KeptRows k;
    if (o.Protocol() == kProtoRss) {
        k.lower = bcdtest::PatternRows(o.databarData.symbolPattern);
        return k;
    }
    if (!o.pdf417Symbols.empty()) k.component = bcdtest::Pdf417Rows(o.pdf417Symbols[0]);
    k.lower = bcdtest::PatternRows(o.gs1CompositeData.separatorData.symbolPattern);
    for (const std::string& row : bcdtest::PatternRows(o.gs1CompositeData.linearData.symbolPattern))
        k.lower.push_back(row);
    return k;
}

// Holds the kept rows to zint's: the component's where it is a CC-A, the
// lower rows where zint's symbology is given. zint may end a row early where
// ours has light modules left; the Stacked separator, whose alternation
// starts from a light module before the row, may differ in columns 4 to 7.
void ExpectZintRows(const CBcdObj& o, const Reference& r, const std::string& where) {
    nuvex::testing::ZintOptions options;
    options.inputMode = GS1_MODE;
    if (o.Protocol() == kProtoRss) {
        options.inputMode = DATA_MODE;
    } else {
        options.option1 = r.component;
        options.primary = r.primary;
        if (r.symbology == BARCODE_DBAR_EXPSTK_CC) options.option2 = 2;
    }
    const auto z = nuvex::testing::ZintEncode(r.symbology, r.data, options);
    ASSERT_TRUE(z.ok) << where << ": " << z.error;
    const KeptRows k = Kept(o);
    ASSERT_LE(k.component.size(), z.rows.size()) << where;
    const std::vector<std::string> component(z.rows.begin(), z.rows.begin() + long(k.component.size()));
    const std::vector<std::string> lower(z.rows.begin() + long(k.component.size()), z.rows.end());
    auto trimmed = [](std::vector<std::string> rows) {
        for (std::string& row : rows) row.erase(row.find_last_not_of('0') + 1);
        return rows;
    };
    if (r.component == 1) {
        EXPECT_EQ(trimmed(k.component), trimmed(component)) << where;
    }
    if (!r.lower) return;
    ASSERT_EQ(k.lower.size(), lower.size()) << where;
    for (size_t i = 0; i < lower.size(); ++i) {
        std::string ours = k.lower[i].substr(0, lower[i].size()), theirs = lower[i];
        if (r.symbology == BARCODE_DBAR_STK || r.symbology == BARCODE_DBAR_STK_CC) {
            if (i + 2 == lower.size()) {
                ours.replace(std::min<size_t>(4, ours.size()), 4, 4, '.');
                theirs.replace(std::min<size_t>(4, theirs.size()), 4, 4, '.');
            }
        }
        EXPECT_EQ(ours, theirs) << where << ", row " << i << " of " << lower.size();
        EXPECT_EQ(k.lower[i].find('1', lower[i].size()), std::string::npos) << where << ", row " << i;
    }
}

TEST_F(BcdPrint, Gs1ElementStringsDecodeAtEveryResolution) {
    // FNC1 as linear data holds it, as the other symbols write it, and the
    // group separator that Data Matrix and QR Code data use in its place.
    const std::u16string F = u"\u00D1", T = u"[FNC1]", G = u"\u001D";
    const std::string elements = "0104912345123459" "10LOT7" "\x1D" "21SN42";
    const std::u16string readable = u"(01)04912345123459(10)LOT7(21)SN42";
    struct Case {
        std::string name;
        unsigned protocol;
        std::u16string text;
        std::function<void(CBcdObj&)> setup;
        std::string formats;   // empty: no decoder here reads it
        std::string expected;  // as zxing gives it
        std::u16string text2;  // the human-readable text, or empty for none
        std::string same = {};  // cases of one name here print one symbol
        Reference zint = {};    // zint's symbol, for what no reader here takes
    };
    auto rss = [](int model, bool add01) {
        return [model, add01](CBcdObj& o) {
            o.databarData.model = model;
            o.databarData.autoAdd01 = add01;
        };
    };
    const std::string hri = "(01)04912345123459(10)LOT7(21)SN42";
    std::vector<Case> cases = {
        {"GS1-128", kProtoEan128, u"(01)04912345123459(10)LOT7(21)SN42", [](CBcdObj&) {}, "Code128", elements,
         readable},
        {"GS1 Data Matrix", kProtoDataMatrix, u"0104912345123459" u"10LOT7" + G + u"21SN42",
         [](CBcdObj& o) { o.dataMatrixData.fnc01 = true; }, "DataMatrix", elements, u""},
        {"GS1 QR Code", kProtoQrcode, u"0104912345123459" u"10LOT7" + G + u"21SN42",
         [](CBcdObj& o) { o.qrcodeData.model = 3; }, "QRCode", elements, u""},
        {"GS1 Aztec Code", kProtoAztec, T + u"0104912345123459" u"10LOT7" + T + u"21SN42", [](CBcdObj&) {},
         "Aztec", elements, u""},
    };
    // The Expanded forms take the element string with the check digit, without
    // it, and with the identifiers in parentheses.
    // No reader here takes the stacked form, whose rows the encoder's own
    // tests read as one row.
    for (int model : {5, 6}) {
        const std::string name = model == 5 ? "DataBar Expanded" : "DataBar Expanded Stacked";
        const std::string formats = model == 5 ? "DataBarExpanded" : "";
        const std::string read = model == 5 ? hri : "";
        cases.push_back({name, kProtoRss, u"0104912345123459" u"10LOT7" + F + u"21SN42", rss(model, false),
                         formats, read, readable, name});
        cases.push_back({name + " GTIN of 13", kProtoRss, u"0491234512345" + F + u"10LOT7" + F + u"21SN42",
                         rss(model, true), formats, read, readable, name});
        cases.push_back({name + " in parentheses", kProtoRss, u"(01)04912345123459(10)LOT7" + F + u"(21)SN42",
                         rss(model, true), formats, read, readable, name});
        cases.push_back({name + " in parentheses alone", kProtoRss, u"(01)04912345123459(10)LOT7(21)SN42",
                         rss(model, true), formats, read, readable, name});
    }
    // DataBar Limited and the stacked models have no reader here: zint's rows
    // for the GTIN are the reference.
    static const int kDataBar[5] = {0, 0, BARCODE_DBAR_STK, BARCODE_DBAR_OMNSTK, BARCODE_DBAR_LTD};
    for (int model = 0; model <= 4; ++model)
        cases.push_back({"DataBar model " + std::to_string(model), kProtoRss, u"0491234512345", rss(model, true),
                         model <= 1 ? "DataBar" : "", "04912345123459", u"(01)04912345123459", "",
                         {kDataBar[model], "", "0491234512345"}});
    // Every composite model, its element strings written with parentheses and
    // without: the linear part read back where a reader takes it, else held to
    // zint's rows, and the two-dimensional part, which no reader here takes,
    // held to zint's where it is a CC-A (the encoder's tests hold the others
    // to zint's bits). zxing reads the linkage flag of a linked DataBar as a
    // leading digit, and our Expanded data, valid, is not zint's.
    const std::string composite = "[17]261231[10]ABC[21]X1";
    for (int model = 0; model <= 24; ++model) {
        std::u16string linear, plain;
        std::string formats, expected;
        Reference zint;
        std::u16string shown;
        if (model < 10) {
            static const int kSymbology[5] = {BARCODE_DBAR_OMN_CC, BARCODE_DBAR_OMN_CC, BARCODE_DBAR_STK_CC,
                                              BARCODE_DBAR_OMNSTK_CC, BARCODE_DBAR_LTD_CC};
            linear = u"0491234512345";
            plain = u"010491234512345";  // these models take the check digit computed only
            shown = u"(01)04912345123459";
            zint = {kSymbology[model / 2], "0491234512345", composite, model % 2 == 0 ? 1 : 2};
        } else if (model < 14) {
            linear = u"(01)04912345123459(10)LOT7" + T + u"(21)SN42";
            plain = u"0104912345123459" u"10LOT7" + T + u"21SN42";
            shown = readable;
            if (model < 12) {
                formats = "DataBarExpanded";
                expected = hri;
            }
            zint = {model < 12 ? BARCODE_DBAR_EXP_CC : BARCODE_DBAR_EXPSTK_CC,
                    "[01]04912345123459[10]LOT7[21]SN42", composite, model % 2 == 0 ? 1 : 2, false};
        } else if (model < 22) {
            static const char16_t* const kLinear[4] = {u"490123456789", u"4901234", u"04912345123", u"049123"};
            static const char* const kPrimary[4] = {"490123456789", "4901234", "04912345123", "0049123"};
            static const int kSymbology[4] = {BARCODE_EANX_CC, BARCODE_EANX_CC, BARCODE_UPCA_CC, BARCODE_UPCE_CC};
            static const char* const kFormat[4] = {"EAN13", "EAN8", "UPCA", "UPCE"};
            static const char* const kRead[4] = {"4901234567894", "49012347", "049123451238", "00491232"};
            const int kind = (model - 14) / 2;
            linear = plain = kLinear[kind];
            formats = kFormat[kind];
            expected = kRead[kind];
            zint = {kSymbology[kind], kPrimary[kind], composite, model % 2 == 0 ? 1 : 2};
        } else {
            linear = u"(01)04912345123459(10)LOT7" + T + u"(21)SN42";
            plain = u"0104912345123459" u"10LOT7" + T + u"21SN42";
            shown = readable;
            formats = "Code128";
            expected = elements;
            zint = {BARCODE_GS1_128_CC, "[01]04912345123459[10]LOT7[21]SN42", composite, model - 21, false};
        }
        const std::string name = "GS1 Composite model " + std::to_string(model);
        cases.push_back({name, kProtoGs1Composite, linear + u"\r\n(17)261231(10)ABC" + T + u"(21)X1",
                         [model](CBcdObj& o) { o.gs1CompositeData.model = model; }, formats, expected, shown, name,
                         zint});
        cases.push_back({name + " without parentheses", kProtoGs1Composite,
                         plain + u"\r\n17261231" u"10ABC" + T + u"21X1",
                         [model](CBcdObj& o) {
                             o.gs1CompositeData.model = model;
                             o.gs1CompositeData.autoAdd01 = false;
                         },
                         formats, expected, shown, name});
    }
    std::map<std::string, std::pair<std::vector<uint8_t>, std::vector<std::string>>> printed;
    struct Family {
        const char16_t* printer;
        tagSIZE resolution;
    };
    const Family families[] = {{u"Tavimo NX-S140W", {180, 180}},
                               {u"Tavimo XU-300W", {300, 300}},
                               {u"Tavimo HV-2100", {300, 600}},
                               {u"Tavimo NX-S160W", {360, 360}},
                               {u"Tavimo NX-S160W", {360, 720}}};
    for (const Family& f : families)
        for (const Case& c : cases) {
            const std::string where = c.name + " at " + std::to_string(f.resolution.cx) + "x" +
                                      std::to_string(f.resolution.cy);
            // A sheet as wide as the longest symbol, which a narrower one cuts.
            Open(f.printer, 4800);
            tagSIZE mode = f.resolution;
            ASSERT_TRUE(doc->GetLayoutSheet()->GetNxPrinter()->SetCurRes(mode)) << where;
            auto* o = new CBcdObj(CRect(360, 360, 2000, 1080));
            o->SetRoot(doc.get());
            o->barcodeData.protocol = int32_t(c.protocol);
            o->barcodeData.humanReadable = true;
            c.setup(*o);
            o->SetText(c.text, false);
            doc->GetCurrentPage()->Add(o, nullptr);
            EXPECT_EQ(o->PatternKind(), int(c.protocol)) << where;
            GreyImage image = Print();
            ASSERT_LE(Dots(*o).right, image.width) << where << " runs off the sheet";
            // The rows at the horizontal resolution, as a scanner sees the label.
            if (f.resolution.cy == 2 * f.resolution.cx) image = EveryOtherRow(image);
            if (!c.formats.empty()) {
                const GreyImage part = Crop(image, Dots(*o), 40);
                const bool matrix = c.protocol == kProtoDataMatrix || c.protocol == kProtoQrcode ||
                                    c.protocol == kProtoAztec;
                // A linear part is read from bands of rows across its bars,
                // below any composite component, from the bottom up.
                bcdtest::Decoded d = matrix ? bcdtest::Decode(part, {c.formats}) : bcdtest::Decoded{};
                for (int eighth = 7; !matrix && eighth >= 1 && !d.ok; --eighth) {
                    const int top = part.height * eighth / 8 - 12;
                    d = bcdtest::Decode(Crop(part, CRect(0, top, part.width, top + 24), 0), {c.formats, false});
                }
                EXPECT_TRUE(d.ok && d.text == c.expected)
                    << where << " reads " << (d.ok ? "\"" + d.text + "\"" : d.error);
            }
            // The modules are the same at every resolution.
            if (c.zint.symbology != 0) {
                if (&f == &families[0]) ExpectZintRows(*o, c.zint, where);
            }
            std::u16string shown;
            if (c.protocol == kProtoRss)
                shown = o->databarData.readableText;
            else if (c.protocol == kProtoGs1Composite)
                shown = o->gs1CompositeData.linearData.readableText;
            else if (c.protocol == kProtoEan128)
                shown = OnScreenText(*o);
            if (!c.text2.empty()) {
                EXPECT_TRUE(shown == c.text2) << where << " shows \"" << Visible(shown) << "\"";
            }
            if (!c.same.empty()) {
                const bool rssCase = c.protocol == kProtoRss;
                const auto& linearPart = rssCase ? o->databarData.symbolPattern : o->gs1CompositeData.linearData.symbolPattern;
                std::vector<std::string> component;
                if (!rssCase && !o->pdf417Symbols.empty()) component = bcdtest::Pdf417Rows(o->pdf417Symbols[0]);
                const std::string key = c.same + std::to_string(f.resolution.cy);
                const auto seen = printed.find(key);
                if (seen == printed.end()) {
                    printed[key] = {linearPart, component};
                } else {
                    EXPECT_TRUE(seen->second.first == linearPart && seen->second.second == component)
                        << where << " encodes another symbol than " << c.same;
                }
            }
            doc.reset();
        }
}

// The postal symbols' bar states as the 300-dpi print image has them: every
// bar crosses the row at middle; "F" reaches both the upper and the lower
// sample row, "A" only the upper, "D" only the lower, "T" neither.
std::string SampledBars(const GreyImage& g, const CRect& r, double upper, double middle, double lower) {
    auto dark = [&](int x, double at) {
        const int y = int(r.top + at);
        return y >= 0 && y < g.height && x >= 0 && x < g.width && g.pixels[size_t(y) * size_t(g.width) + size_t(x)] < 128;
    };
    std::string out;
    int start = -1;
    for (int x = int(r.left) - 2; x <= int(r.right) + 2; ++x) {
        const bool in = dark(x, middle);
        if (in && start < 0) start = x;
        if (!in && start >= 0) {
            const int c = (start + x - 1) / 2;
            const bool up = dark(c, upper), down = dark(c, lower);
            out += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
            start = -1;
        }
    }
    return out;
}

std::string ZintBars(const nuvex::testing::ZintResult& ref) {
    std::string out;
    const size_t last = ref.rows.size() - 1;
    for (size_t c = 0; c < ref.rows[last].size(); ++c) {
        if (ref.rows[1][c] != '1' && ref.rows[last][c] != '1') continue;
        if (c > 0 && (ref.rows[last][c - 1] == '1' || ref.rows[1][c - 1] == '1')) continue;
        const bool up = ref.rows[0][c] == '1', down = ref.rows[last][c] == '1';
        out += ref.rows.size() == 2 ? (up ? 'F' : 'D') : up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    }
    return out;
}

TEST_F(BcdPrint, PostalBarsEqualZint) {
    const double H = 300 / 180.0;
    struct Case {
        unsigned protocol;
        std::u16string text;
        int symbology;
        std::string zintData;
        double upper, middle, lower;  // sample rows in base dots below the top
    };
    const Case cases[] = {
        // POSTNET: an upper part 1 + 14 and a lower part 9 base dots long, every bar has the lower.
        {kProtoPostnet, u"12345", BARCODE_POSTNET, "12345", 8, 20, 20},
        {kProtoImb, u"01234567094987654321", BARCODE_USPS_IMAIL, "01234567094987654321", 8, 16, 25},
        {kProtoNewpost, u"123-45673-2-1", BARCODE_JAPANPOST, "12345673-2-1", 20, 28, 37},
    };
    for (const Case& c : cases) {
        Open(u"Tavimo HV-2100");
        CBcdObj* o = Add(c.protocol, c.text);
        ASSERT_EQ(o->PatternKind(), int(c.protocol));
        o->CNxObj::MoveTo(-288, 0);  // the long Intelligent Mail symbol fits the sheet
        const GreyImage image = Print();
        const auto ref = nuvex::testing::ZintEncode(c.symbology, c.zintData);
        ASSERT_TRUE(ref.ok) << ref.error;
        std::string ours = SampledBars(image, Dots(*o), c.upper * H, c.middle * H, c.lower * H);
        if (c.protocol == kProtoPostnet)
            for (char& ch : ours) ch = ch == 'A' ? 'F' : ch == 'T' ? 'D' : ch;  // one sample row does for both
        EXPECT_EQ(ours, ZintBars(ref)) << int(c.protocol);
        doc.reset();
    }
}

// MaxiCode: rectangle stacks in printer dots at 300 dpi, polygons at 720 units per inch at 600.
TEST_F(BcdPrint, MaxiCodeDecodesAsRectanglesAndPolygons) {
    for (int dpi : {300, 600}) {
        if (dpi == 600) printer_test::UsePrinterFolder(FinePrinters());
        Open(dpi == 300 ? u"Tavimo HV-2100" : u"Fine One");
        CBcdObj* o = Add(kProtoMaxicode, u"MaxiCode print");
        ASSERT_EQ(o->PatternKind(), int(kProtoMaxicode));
        const auto d = bcdtest::Decode(Print(), {"MaxiCode"});
        ASSERT_TRUE(d.ok) << dpi << " " << d.error;
        EXPECT_NE(d.text.find("MaxiCode print"), std::string::npos) << d.text;
        doc.reset();
    }
}

// The narrow element and the quiet zone in printer dots: CODE128 bar width 2
// is (0 + 2) x 2 = 4 dots at 300 dpi and (0 + 2) x 4 = 8 at 600, the margin
// (int)(46 x R / 180) = 76 and 153.
TEST_F(BcdPrint, NarrowElementAndQuietZoneInDots) {
  for (int dpi : {300, 600}) {
    if (dpi == 600) printer_test::UsePrinterFolder(FinePrinters());
    Open(dpi == 300 ? u"Tavimo HV-2100" : u"Fine One");
    CBcdObj* o = Add(kProtoCode128, u"1234", 0);
    o->barcodeData.barWidth = 2;
    o->barcodeData.margin = true;
    o->barcodeData.humanReadable = false;
    o->SetInfo();
    const GreyImage image = Print();
    const CRect r = Dots(*o);
    const int y = int((r.top + r.bottom) / 2);
    int first = -1, narrow = 1 << 30, run = 0;
    for (int x = int(r.left); x < int(r.right) + 2 && x < image.width; ++x) {
        const bool dark = image.pixels[size_t(y) * size_t(image.width) + size_t(x)] < 128;
        if (dark) {
            if (first < 0) first = x;
            ++run;
        } else if (run) {
            narrow = std::min(narrow, run);
            run = 0;
        }
    }
    EXPECT_EQ(narrow, dpi == 300 ? 4 : 8);
    EXPECT_NEAR(first - int(r.left), dpi == 300 ? 76 : 153, 1);
    EXPECT_TRUE(bcdtest::Decode(ScanBand(image, r, 0), {"Code128", false}).ok);
    doc.reset();
  }
}

// Bar width 0 has no multiplier at 203 dpi: the printer gets nothing.
TEST_F(BcdPrint, UnprintableAndFailedSymbolsPrintNothing) {
    Open(u"Tavimo HV-2100");
    CBcdObj* bad = Add(kProtoEan13, u"4901234567890");
    bad->barcodeData.autoLengths = false;  // the 13th digit is then a typed, wrong check digit
    bad->barcodeData.lengths = 12;
    bad->SetInfo();
    EXPECT_EQ(bad->PatternKind(), 0xDF);
    GreyImage image = Print();
    EXPECT_EQ(DarkIn(image, CRect(0, 0, image.width, image.height)), 0);

    doc.reset();
    printer_test::UsePrinterFolder(document_test::FixturePrinters());
    Open(u"Label One");
    CBcdObj* o = Add(kProtoCode128, u"ABC");
    o->barcodeData.barWidth = 0;
    o->SetInfo();
    ASSERT_EQ(o->PatternKind(), int(kProtoCode128));
    image = Print();
    EXPECT_EQ(DarkIn(image, CRect(0, 0, image.width, image.height)), 0);
}

// On the screen the same symbols show the hatch.
TEST_F(BcdPrint, ScreenShowsTheHatchForFailures) {
    Open(u"Tavimo HV-2100");
    auto screen = [&](CBcdObj& o) {
        Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 300));
        cairo_t* cr = cairo_create(s.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{600, 300}, 1.0f);
        canvas.SetTextColor(0);
        canvas.SetBkColor(0xFFFFFF);
        o.m_rect = CRect(0, 0, 600, 300);
        o.Draw(&canvas, INxObj::Normal);
        canvas.Detach();
        cairo_destroy(cr);
        return ToGrey(s.get());
    };
    CBcdObj wrong(CRect(0, 0, 600, 300));
    wrong.SetRoot(doc.get());
    wrong.barcodeData.protocol = kProtoEan13;
    wrong.barcodeData.autoLengths = false;
    wrong.barcodeData.lengths = 12;
    wrong.SetText(u"4901234567890", false);
    ASSERT_EQ(wrong.PatternKind(), 0xDF);
    CBcdObj invalid(CRect(0, 0, 600, 300));
    invalid.SetRoot(doc.get());
    invalid.barcodeData.protocol = kProtoEan13;
    invalid.SetText(u"49012345678", false);
    ASSERT_EQ(invalid.PatternKind(), 0xFF);
    const GreyImage a = screen(wrong), b = screen(invalid);
    // Forward diagonals: dark, but far from solid.
    for (const GreyImage* g : {&a, &b}) {
        EXPECT_GT(DarkIn(*g, CRect(0, 0, 600, 300)), 600 * 300 / 20);
        EXPECT_LT(DarkIn(*g, CRect(0, 0, 600, 300)), 600 * 300 * 3 / 4);
    }
    EXPECT_NE(a.pixels, b.pixels);  // each failure has its own message
}

// The barcode face names reach Debian's OCR-B family, never a fallback.
TEST_F(BcdPrint, BarcodeFacesAreOcrB) {
    for (const char16_t* face : {u"TV-OCRB", u"NX OCR-B"}) {
        const std::u16string family = ResolveFaceAlias(face);
        EXPECT_EQ(g_Fontfamily->GetFamilyName(family), "OCR B");
        int index = 0;
        EXPECT_EQ(g_Fontfamily->GetFontPath(family, std::string("Regular"), index), "OCR B Regular");
    }
}

// A typed position refits the symbol: the bar height is kept, the width is the symbol's.
TEST_F(BcdPrint, PositionPropertiesRefitTheSymbol) {
    Open(u"Tavimo HV-2100");
    CBcdObj* o = Add(kProtoCode128, u"FIT");
    _PosProperty pos{};
    pos.rcPos = tagRECT{720, 720, 720 + 5000, 720 + 500};
    o->SetPosProperties(pos);
    EXPECT_EQ(o->barcodeData.height, 500);
    EXPECT_EQ(o->m_rect.Height(), 500);
    EXPECT_EQ(o->m_rect.Width(), o->LinearExtent(o->barcodeData.barWidth));
    EXPECT_EQ(o->barcodeData.barWidth, 3);
}

// Typing a position property's present value changes nothing, and a round
// trip through another value comes back to the same print, for every
// two-dimensional and stacked form.
TEST_F(BcdPrint, PositionPropertiesKeepTheSymbolOnARoundTrip) {
    struct Case {
        const char* name;
        unsigned protocol;
        std::u16string text;
        std::function<void(CBcdObj&)> setup;
    };
    const Case cases[] = {
        {"PDF417", kProtoPdf417, u"PDF417 keeps its size", [](CBcdObj&) {}},
        {"PDF417 truncated", kProtoPdf417, u"PDF417 keeps its size",
         [](CBcdObj& o) { o.pdf417Data.model = 1; }},
        {"Micro PDF417", kProtoPdf417, u"MICRO 0123456789", [](CBcdObj& o) { o.pdf417Data.model = 2; }},
        {"Macro PDF417", kProtoPdf417, std::u16string(120, u'p'),
         [](CBcdObj& o) {
             o.pdf417Data.joint = true;
             o.pdf417Data.jointCount = 2;
         }},
        {"QR model 1", kProtoQrcode, u"QR round trip", [](CBcdObj& o) { o.qrcodeData.model = 0; }},
        {"QR model 2", kProtoQrcode, u"QR round trip", [](CBcdObj& o) { o.qrcodeData.model = 1; }},
        {"QR version by drag", kProtoQrcode, u"QR round trip",
         [](CBcdObj& o) {
             o.qrcodeData.verAuto = false;
             o.qrcodeData.version = 3;
             o.qrcodeData.changeVersionDrag = true;
         }},
        {"Micro QR", kProtoQrcode, u"12345", [](CBcdObj& o) { o.qrcodeData.model = 2; }},
        {"GS1 QR", kProtoQrcode, u"0104912345123459", [](CBcdObj& o) { o.qrcodeData.model = 3; }},
        {"Data Matrix", kProtoDataMatrix, u"Data Matrix trip", [](CBcdObj&) {}},
        {"Data Matrix rectangular", kProtoDataMatrix, u"ABCDEFGHIJKLM",
         [](CBcdObj& o) { o.dataMatrixData.model = 1; }},
        {"Aztec full range", kProtoAztec, u"Aztec 0123", [](CBcdObj& o) { o.aztecCodeData.model = 0; }},
        {"Aztec compact", kProtoAztec, u"Aztec 0123", [](CBcdObj& o) { o.aztecCodeData.model = 1; }},
        {"Aztec auto", kProtoAztec, u"Aztec 0123", [](CBcdObj& o) { o.aztecCodeData.model = 2; }},
        {"Aztec size by drag", kProtoAztec, u"Aztec 0123",
         [](CBcdObj& o) {
             o.aztecCodeData.symbolSizeAuto = false;
             o.aztecCodeData.symbolSize = 4;
             o.aztecCodeData.changeSymbolSizeDrag = true;
         }},
        {"MaxiCode", kProtoMaxicode, u"MAXICODE 4", [](CBcdObj&) {}},
        {"DataBar stacked", kProtoRss, u"0001234567890", [](CBcdObj& o) { o.databarData.model = 2; }},
        {"DataBar stacked omni", kProtoRss, u"0001234567890", [](CBcdObj& o) { o.databarData.model = 3; }},
        {"DataBar expanded stacked", kProtoRss, u"010001234567890\u00D110ABCDEFGHIJ",
         [](CBcdObj& o) {
             o.databarData.model = 6;
             o.databarData.autoAdd01 = false;
         }},
        {"Composite DataBar CC-A", kProtoGs1Composite, u"0001234567890\r\n991234-abcd",
         [](CBcdObj& o) { o.gs1CompositeData.model = 0; }},
        {"Composite EAN-13 CC-B", kProtoGs1Composite, u"490123456789\r\n991234-abcd",
         [](CBcdObj& o) { o.gs1CompositeData.model = 15; }},
        {"Composite GS1-128 CC-C", kProtoGs1Composite, u"\u00D101049123451234591520\r\n991234-abcd",
         [](CBcdObj& o) { o.gs1CompositeData.model = 24; }},
    };
    // Each change puts one property to another value, or back to the first one's.
    struct Change {
        const char* name;
        std::function<void(_PosProperty&, const _PosProperty&, bool)> apply;
    };
    const Change changes[] = {
        {"angle", [](_PosProperty& p, const _PosProperty& f, bool back) { p.angle = back ? f.angle : 90; }},
        {"x",
         [](_PosProperty& p, const _PosProperty& f, bool back) {
             const int32_t w = p.rcPos.right - p.rcPos.left;
             p.rcPos.left = f.rcPos.left + (back ? 0 : 360);
             p.rcPos.right = p.rcPos.left + w;
         }},
        {"y",
         [](_PosProperty& p, const _PosProperty& f, bool back) {
             const int32_t h = p.rcPos.bottom - p.rcPos.top;
             p.rcPos.top = f.rcPos.top + (back ? 0 : 360);
             p.rcPos.bottom = p.rcPos.top + h;
         }},
        {"width",
         [](_PosProperty& p, const _PosProperty& f, bool back) {
             const int32_t w = f.rcPos.right - f.rcPos.left;
             p.rcPos.right = p.rcPos.left + (back ? w : w * 8 / 5);
         }},
        {"height",
         [](_PosProperty& p, const _PosProperty& f, bool back) {
             const int32_t h = f.rcPos.bottom - f.rcPos.top;
             p.rcPos.bottom = p.rcPos.top + (back ? h : h * 8 / 5);
         }},
    };
    auto same = [](const GreyImage& a, const GreyImage& b) {
        return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    };
    auto text = [](const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
               std::to_string(r.Height());
    };
    for (const Case& c : cases) {
        Open(u"Tavimo HV-2100");
        auto* o = new CBcdObj(CRect(360, 360, 2000, 1080));
        o->SetRoot(doc.get());
        o->barcodeData.protocol = int32_t(c.protocol);
        c.setup(*o);
        o->SetText(c.text, false);
        doc->GetCurrentPage()->Add(o, nullptr);
        ASSERT_EQ(o->PatternKind(), int(c.protocol)) << c.name;
        _PosProperty first{};
        o->GetPosProperties(first);
        const CRect rect = o->m_rect;
        const GreyImage image = Print();
        ASSERT_GT(DarkIn(image, CRect(0, 0, image.width, image.height)), 0) << c.name;
        // A quarter turn there and back turns the rectangle round its centre
        // twice, which may leave it a unit off where its sides differ by an odd length.
        auto near = [&](bool turned) {
            const int slack = turned ? 1 : 0;
            return o->m_rect.Width() == rect.Width() && o->m_rect.Height() == rect.Height() &&
                   std::abs(int(o->m_rect.left - rect.left)) <= slack &&
                   std::abs(int(o->m_rect.top - rect.top)) <= slack;
        };
        auto expectFirst = [&](const char* change, const char* step) {
            const GreyImage now = Print();
            EXPECT_TRUE(near(std::string(change) == "angle") && same(now, image))
                << c.name << ", " << change << " " << step << ": " << text(o->m_rect) << " for " << text(rect)
                << (same(now, image) ? ", same print" : ", another print");
        };
        for (const Change& change : changes) {
            o->SetPosProperties(first);
            expectFirst(change.name, "set to its present value");
            _PosProperty now{};
            o->GetPosProperties(now);
            change.apply(now, first, false);
            o->SetPosProperties(now);
            o->GetPosProperties(now);
            change.apply(now, first, true);
            o->SetPosProperties(now);
            expectFirst(change.name, "changed and set back");
        }
        doc.reset();
    }
}

// With the draw mode off the screen shows every symbol as for 720 dpi, one
// unit a pixel here, and it still reads.
TEST_F(BcdPrint, FixedScreenModeDecodes) {
    Open(u"Tavimo HV-2100");
    const bool mode = Ngx::m_bBcdRealDraw;
    Ngx::m_bBcdRealDraw = false;
    const PrintCase cases[] = {
        {kProtoCode128, u"Fixed 128", "Code128", "Fixed 128"},
        {kProtoQrcode, u"Fixed QR", "QRCode", "Fixed QR"},
        {kProtoPdf417, u"Fixed PDF417", "PDF417", "Fixed PDF417"},
    };
    for (const PrintCase& c : cases) {
        CBcdObj o(CRect(40, 40, 2000, 400));
        o.SetRoot(doc.get());
        o.barcodeData.protocol = int32_t(c.protocol);
        o.barcodeData.barWidth = 1;
        o.SetText(c.text, false);
        ASSERT_EQ(o.PatternKind(), int(c.protocol)) << c.format;
        const GreyImage image = OnScreen(o);
        const bool linear = c.protocol <= 12;
        const auto d = bcdtest::Decode(linear ? ScanBand(image, o.m_rect, 0) : image, {c.format, !linear});
        EXPECT_TRUE(d.ok) << c.format << " " << d.error;
        EXPECT_EQ(d.text, c.expected);
    }
    Ngx::m_bBcdRealDraw = mode;
}

// A printer finer than the width tables reach (above 1484 dpi) is drawn as the
// 720-dpi drawing of the fixed mode: margins, bar units and modules in 1/720
// inch, not in that printer's dots on a canvas that stayed in 1/720 inch.
TEST_F(BcdPrint, BeyondTheWidthTablesDrawsAsTheFixedMode) {
    printer_test::UsePrinterFolder(FinePrinters());
    Open(u"Fine One");
    tagSIZE fine{1500, 1500};
    ASSERT_TRUE(doc->GetLayoutSheet()->GetNxPrinter()->SetCurRes(fine));
    const struct {
        unsigned protocol;
        std::u16string text;
    } cases[] = {
        {kProtoEan13, u"400638133393"}, {kProtoItf25, u"1234567890"},  {kProtoPostnet, u"12345"},
        {kProtoQrcode, u"QR beyond"},   {kProtoPdf417, u"PDF beyond"}, {kProtoRss, u"0950110153000"},
    };
    const bool mode = Ngx::m_bBcdRealDraw;
    for (const auto& c : cases) {
        CBcdObj o(CRect(40, 40, 2400, 900));
        o.SetRoot(doc.get());
        o.barcodeData.protocol = int32_t(c.protocol);
        o.barcodeData.barWidth = 1;
        o.barcodeData.humanReadable = true;
        o.barcodeData.bearerBar = true;
        Ngx::m_bBcdRealDraw = true;
        o.SetText(c.text, false);
        EXPECT_EQ(o.PatternKind(), int(c.protocol)) << c.protocol;
        o.m_rect = CRect(40, 40, 2400, 900);
        const GreyImage real = OnScreen(o);
        Ngx::m_bBcdRealDraw = false;
        const GreyImage fixed = OnScreen(o);
        EXPECT_EQ(real.pixels.size(), fixed.pixels.size());
        size_t differ = 0;
        for (size_t i = 0; i < std::min(real.pixels.size(), fixed.pixels.size()); ++i)
            differ += (real.pixels[i] < 128) != (fixed.pixels[i] < 128);
        EXPECT_EQ(differ, 0u) << c.protocol;
    }
    Ngx::m_bBcdRealDraw = mode;
}

// The Intelligent Mail bars follow the printer's dots even on the screen; beyond
// the width tables they keep the 720-dpi pitch of 36 units (16 bar, 20 space) on
// the screen in both draw modes and in print, and stay inside the object.
TEST_F(BcdPrint, BeyondTheWidthTablesKeepsTheIntelligentMailPitch) {
    printer_test::UsePrinterFolder(FinePrinters());
    const bool mode = Ngx::m_bBcdRealDraw;
    for (int angle : {0, 90}) {
        for (int print : {0, 1}) {
            for (bool real : {true, false}) {
                // One print is enough: it takes the same path at both angles.
                if (print && (!real || angle)) continue;
                Open(u"Fine One");
                // Room for the whole symbol along the sheet.
                doc->GetLayoutSheet()->m_sizeSheet = tagSIZE{2900, 1200};
                doc->ClearSheetRectCache();
                tagSIZE fine{1500, 1500};
                ASSERT_TRUE(doc->GetLayoutSheet()->GetNxPrinter()->SetCurRes(fine));
                Ngx::m_bBcdRealDraw = real;
                CBcdObj* o = Add(kProtoImb, u"01234567094987654321", angle);
                ASSERT_EQ(o->PatternKind(), int(kProtoImb));
                ASSERT_EQ(o->imbBars.get()[0], 65);
                const GreyImage image = print ? Print() : OnScreen(*o);
                const CRect r = print ? Dots(*o) : CRect(o->m_rect);
                // From the first bar to the end of the last one.
                const double along = 64 * 36 + 16;
                int first = -1, last = -1;
                const int n = angle ? image.height : image.width;
                for (int i = 0; i < n; ++i) {
                    const CRect line =
                        angle ? CRect(0, i, image.width, i + 1) : CRect(i, 0, i + 1, image.height);
                    if (DarkIn(image, line) == 0) continue;
                    if (first < 0) first = i;
                    last = i;
                }
                const double scale = print ? 1500 / 720.0 : 1.0;
                EXPECT_NEAR(last - first + 1, along * scale, 2 * scale)
                    << angle << " " << print << " " << real;
                EXPECT_EQ(DarkIn(image, CRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1)),
                          DarkIn(image, CRect(0, 0, image.width, image.height)))
                    << angle << " " << print << " " << real;
                doc.reset();
            }
        }
    }
    Ngx::m_bBcdRealDraw = mode;
}

// Beyond the width tables a PDF417 of narrow modules is drawn with the 720-dpi
// modules, wider than the printer's whole dots: its rectangle is sized alike, so
// the stop pattern does not print past it.
TEST_F(BcdPrint, BeyondTheWidthTablesSizesPdf417AsItIsDrawn) {
    printer_test::UsePrinterFolder(FinePrinters());
    for (int angle : {0, 90}) {
        Open(u"Fine One");
        doc->GetLayoutSheet()->m_sizeSheet = tagSIZE{1600, 1600};
        doc->ClearSheetRectCache();
        tagSIZE fine{1500, 1500};
        ASSERT_TRUE(doc->GetLayoutSheet()->GetNxPrinter()->SetCurRes(fine));
        auto* o = new CBcdObj(CRect(360, 360, 2000, 1080));
        o->SetRoot(doc.get());
        o->barcodeData.protocol = int32_t(kProtoPdf417);
        o->pdf417Data.width = 8;
        if (angle) o->Rotate(angle);
        o->SetText(u"PDF417 print", false);
        doc->GetCurrentPage()->Add(o, nullptr);
        ASSERT_EQ(o->PatternKind(), int(kProtoPdf417));
        const GreyImage image = Print();
        const CRect r = Dots(*o);
        const int all = DarkIn(image, CRect(0, 0, image.width, image.height));
        EXPECT_GT(all, 0);
        EXPECT_EQ(DarkIn(image, CRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1)), all) << angle;
        doc.reset();
    }
}

// A linked child follows its parent barcode's every new symbol, numbering included.
TEST_F(BcdPrint, LinkedChildrenFollowTheParent) {
    Open(u"Tavimo HV-2100");
    CBcdObj* child = Add(kProtoCode128, u"old");
    child->m_nLinkState = 1;
    child->m_nLinkID = 5;
    CBcdObj* parent = Add(kProtoCode128, u"");
    parent->m_nLinkState = 2;
    parent->m_nLinkID = 5;
    parent->SetText(u"A[>0098<]Z", false);
    std::u16string text;
    child->GetText(text, false);
    EXPECT_EQ(text, u"A[>0098<]Z");
    parent->Numbering(1);
    child->GetText(text, false);
    EXPECT_EQ(text, u"A[>0099<]Z");
    EXPECT_EQ(child->PatternKind(), int(kProtoCode128));
}

TEST_F(BcdPrint, NumberedThenPrintedDecodesEachStep) {
    Open(u"Tavimo HV-2100");
    CBcdObj* o = Add(kProtoCode128, u"A[>0098<]Z");
    const char* expected[] = {"A0098Z", "A0099Z", "A0100Z", "A0101Z"};
    for (int step = 0; step < 4; ++step) {
        if (step) o->Numbering(1);
        const auto d = bcdtest::Decode(ScanBand(Print(), Dots(*o), 0), {"Code128", false});
        ASSERT_TRUE(d.ok) << step;
        EXPECT_EQ(d.text, expected[step]);
    }
}

// ---- human-readable text ----

// A platform canvas that writes down the texts it gets and where.
class TextRecorder : public NxCanvasIOS {
public:
    struct Text {
        int x, y;
        std::u16string text;
    };
    bool TextOut(int x, int y, const char16_t* t, int count) override {
        texts.push_back({x, y, std::u16string(t, size_t(std::max(count, 0)))});
        return true;
    }
    bool TextOut(int x, int y, const std::u16string& t) override { return TextOut(x, y, t.data(), int(t.size())); }
    bool ExtTextOut(int x, int y, unsigned, const tagRECT*, const char16_t* t, unsigned count, int*) override {
        return TextOut(x, y, t, int(count));
    }
    bool ExtTextOut(int x, int y, unsigned o, const tagRECT* r, const std::u16string& t, int* dx) override {
        return ExtTextOut(x, y, o, r, t.data(), unsigned(t.size()), dx);
    }
    std::vector<Text> texts;
};

// Draws an object outside a document (360 dpi: two dots a base dot, class 4)
// on a screen canvas and returns what text reached it.
std::vector<TextRecorder::Text> DrawnTexts(CBcdObj& o) {
    auto owned = std::make_unique<TextRecorder>();
    TextRecorder* recorder = owned.get();
    NxCanvas canvas(std::move(owned));
    canvas.SetMapMode(NxCanvasMappingMode(8));
    canvas.SetWindowExt(720, 720);
    canvas.SetViewportExt(720, 720);
    o.Draw(&canvas, INxObj::Normal);
    return recorder->texts;
}

std::unique_ptr<CBcdObj> Readable(unsigned protocol) {
    auto o = std::make_unique<CBcdObj>(CRect(0, 0, 4000, 720));
    o->barcodeData.protocol = int32_t(protocol);
    o->barcodeData.humanReadable = true;
    o->barcodeData.margin = false;
    o->barcodeData.barWidth = 0;
    return o;
}

// EAN-13 at 360 dpi, bar width 0: variant 1, multiplier 1, L = 2. The digits
// stand at the table positions (t - 46) x 1 + 46 x 2 from the left edge, the
// leading one at 13 x 2.
TEST(BcdTextDrawing, Ean13DigitsStandAtTheirTablePositions) {
    auto oOwned = Readable(kProtoEan13);
    CBcdObj& o = *oOwned;
    o.SetText(u"400638133393", false);
    ASSERT_EQ(o.PatternKind(), int(kProtoEan13));
    const auto texts = DrawnTexts(o);
    ASSERT_EQ(texts.size(), 13u);
    const std::u16string digits = u"4006381333931";
    std::vector<int> expected = {26};
    for (int k = 0; k < 6; ++k) expected.push_back(61 - 46 + 92 + 21 * k);
    for (int k = 0; k < 6; ++k) expected.push_back(199 - 46 + 92 + 21 * k);
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(texts[i].text, digits.substr(i, 1)) << i;
        EXPECT_EQ(texts[i].x, expected[i]) << i;
    }

    // With bars of one length the digits are one justified text.
    auto sameOwned = Readable(kProtoEan13);
    CBcdObj& same = *sameOwned;
    same.barcodeData.sameLengthBar = true;
    same.SetText(u"400638133393", false);
    const auto one = DrawnTexts(same);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text, digits);
    EXPECT_EQ(same.barcodeData.humanReadableAlignment, 3);
}

TEST(BcdTextDrawing, PreparedTexts) {
    // GS1-128 with a fixed length of 10 and zero fill counts the data without parentheses.
    auto gs1Owned = Readable(kProtoEan128);
    CBcdObj& gs1 = *gs1Owned;
    gs1.barcodeData.autoLengths = false;
    gs1.barcodeData.lengths = 10;
    gs1.barcodeData.zeroFill = true;
    gs1.barcodeData.removeParentheses = true;
    gs1.SetText(u"(01)123", false);
    ASSERT_EQ(gs1.PatternKind(), int(kProtoEan128));
    auto texts = DrawnTexts(gs1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"00000(01)123");

    // Bytes of 0x7F and above: dropped by default, shown as 0x01 when the panel allows them.
    auto c128Owned = Readable(kProtoCode128);
    CBcdObj& c128 = *c128Owned;
    c128.SetText(u"Ab\u00C1c", false);
    ASSERT_EQ(c128.PatternKind(), int(kProtoCode128));
    auto* panel = static_cast<CBcdPanel*>(c128.GetPanel());
    ASSERT_NE(panel, nullptr);
    panel->textAsciiOnly = true;
    texts = DrawnTexts(c128);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Abc");
    panel->textAsciiOnly = false;
    c128.SetInfo();
    texts = DrawnTexts(c128);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Ab\u0001c");
    panel->textAsciiOnly = true;

    // POSTNET never shows text; a Codabar with start/stop "a" shows lower case.
    auto postnetOwned = Readable(kProtoPostnet);
    CBcdObj& postnet = *postnetOwned;
    postnet.SetText(u"12345", false);
    ASSERT_EQ(postnet.PatternKind(), int(kProtoPostnet));
    EXPECT_TRUE(DrawnTexts(postnet).empty());
    auto codabarOwned = Readable(kProtoCodabar);
    CBcdObj& codabar = *codabarOwned;
    codabar.barcodeData.startstopCode = 5;
    codabar.SetText(u"123", false);
    ASSERT_EQ(codabar.PatternKind(), int(kProtoCodabar));
    texts = DrawnTexts(codabar);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"a123a");
}

// The object's part of a print image, turned upright.
GreyImage Upright(const GreyImage& g, const CRect& r, int angle) {
    GreyImage part = Crop(g, r, 0);
    if (angle == 90 || angle == 270) part = TurnBack(part);
    if (angle == 180 || angle == 270) part = TurnBack(TurnBack(part));
    return part;
}

bool DarkAt(const GreyImage& g, int x, int y) {
    return g.pixels[size_t(y) * size_t(g.width) + size_t(x)] < 128;
}

// Heights of the runs of identical pixel rows that hold dark pixels, top down.
std::vector<int> RowBands(const GreyImage& g) {
    std::vector<int> bands;
    std::string previous;
    for (int y = 0; y < g.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x) row += DarkAt(g, x, y) ? '1' : '0';
        if (row.find('1') == std::string::npos) {
            previous.clear();
            continue;
        }
        if (row == previous)
            ++bands.back();
        else
            bands.push_back(1);
        previous = row;
    }
    return bands;
}

// The bearer-bar frame of an upright ITF image, k pixels a 1/720 inch: sides
// 32 wide round the whole rectangle, the side at the text edge 84 further in
// (between the bars and the digits), nothing below it at the frame's corner.
void ExpectBearerFrame(const GreyImage& up, double k, bool bearer, const std::string& at) {
    const int w = up.width, h = up.height;
    const int side = int(16 * k), textSide = h - int(100 * k), leftEnd = h - int(120 * k);
    int top = 0, bottom = 0, left = 0;
    for (int x = 2; x < w - 2; ++x) top += DarkAt(up, x, side), bottom += DarkAt(up, x, textSide);
    for (int y = 2; y < leftEnd; ++y) left += DarkAt(up, side, y);
    if (bearer) {
        EXPECT_EQ(top, w - 4) << at;
        EXPECT_EQ(bottom, w - 4) << at;
        EXPECT_EQ(left, leftEnd - 2) << at;
    } else {
        EXPECT_EQ(left, 0) << at;
    }
    for (int y = h - int(72 * k); y < h; ++y) EXPECT_FALSE(DarkAt(up, side, y)) << at << " " << y;
}

// ITF bearer bars in a 300-dpi print image at 0 and 90 degrees, and on a
// screen in fixed screen mode (one unit a pixel); the bars still read.
TEST_F(BcdPrint, ItfBearerBarFrame) {
    for (int angle : {0, 90}) {
        for (bool bearer : {true, false}) {
            Open(u"Tavimo HV-2100");
            CBcdObj* o = Add(kProtoItf25, u"12345678", angle);
            o->barcodeData.margin = true;
            o->barcodeData.bearerBar = bearer;
            o->SetInfo();
            ASSERT_EQ(o->PatternKind(), int(kProtoItf25));
            const GreyImage image = Print();
            const std::string at = std::to_string(angle) + (bearer ? " bearer" : " plain");
            ExpectBearerFrame(Upright(image, Dots(*o), angle), 300 / 720.0, bearer, at);
            const auto d = bcdtest::Decode(ScanBand(image, Dots(*o), angle), {"ITF", false});
            EXPECT_EQ(d.text, "12345678") << at << " " << d.error;
            doc.reset();
        }
    }

    Open(u"Tavimo HV-2100");
    const bool mode = Ngx::m_bBcdRealDraw;
    Ngx::m_bBcdRealDraw = false;
    CBcdObj o(CRect(40, 40, 2000, 400));
    o.SetRoot(doc.get());
    o.barcodeData.protocol = kProtoItf25;
    o.barcodeData.barWidth = 1;
    o.barcodeData.humanReadable = true;
    o.barcodeData.margin = true;
    o.barcodeData.bearerBar = true;
    o.SetText(u"12345678", false);
    ASSERT_EQ(o.PatternKind(), int(kProtoItf25));
    const GreyImage image = OnScreen(o);
    Ngx::m_bBcdRealDraw = mode;
    ExpectBearerFrame(Crop(image, o.m_rect, 0), 1.0, true, "fixed screen mode");
    EXPECT_EQ(bcdtest::Decode(ScanBand(image, o.m_rect, 0), {"ITF", false}).text, "12345678");
}

// DataBar Stacked (model 2): two full rows of (g0 - C) / 2 round one
// separator row C high, C the module width; Stacked Omnidirectional: three
// separator rows, the full rows (g0 - 3 C) / 2. The same at every angle.
TEST_F(BcdPrint, DataBarStackedRowHeights) {
    const int C = int(300 / 180.0 * 3);  // bar width 2 at 300 dpi
    for (int model : {2, 3}) {
        for (int angle : {0, 90, 180, 270}) {
            Open(u"Tavimo HV-2100");
            auto* o = new CBcdObj(CRect(360, 360, 1080, 1080));
            o->SetRoot(doc.get());
            o->barcodeData.protocol = kProtoRss;
            o->databarData.model = model;
            o->databarData.barWidth = 2;
            o->databarData.humanReadable = false;
            if (angle) o->Rotate(angle);
            o->SetText(u"0001234567890", false);
            o->m_rect = CRect(360, 360, 1080, 1080);
            doc->GetCurrentPage()->Add(o, nullptr);
            ASSERT_EQ(o->PatternKind(), int(kProtoRss));
            const int rows = o->databarData.symbolPattern[0];
            ASSERT_EQ(rows, model == 2 ? 3 : 5);
            const GreyImage up = Upright(Print(), Dots(*o), angle);
            const int g = (up.height - 2 - (rows - 2) * C) / 2;  // g0: the height less a dot at each edge
            const std::vector<int> bands = RowBands(up);
            const std::string at = std::to_string(model) + " at " + std::to_string(angle);
            ASSERT_EQ(bands.size(), size_t(rows)) << at;
            EXPECT_NEAR(bands.front(), g, 1) << at;
            EXPECT_NEAR(bands.back(), g, 1) << at;
            for (int k = 1; k + 1 < rows; ++k) EXPECT_EQ(bands[size_t(k)], C) << at << " row " << k;
            doc.reset();
        }
    }
}

// MaxiCode symbols joined side by side or one below the other, upright and
// turned, as rectangle stacks (300 dpi) and polygons (600, drawn at 720):
// each symbol reads on its own, in its place in the sequence.
TEST_F(BcdPrint, JoinedMaxiCodesDecodeInPlace) {
    for (int dpi : {300, 600}) {
        if (dpi == 600) printer_test::UsePrinterFolder(FinePrinters());
        // Column and row pitch in drawing units, the pixels a unit.
        const int c = dpi == 300 ? 10 : 25, b = dpi == 300 ? 9 : 22;
        const double f = dpi == 300 ? 1.0 : 600 / 720.0;
        for (int angle : {0, 90, 180, 270}) {
            for (bool vertically : {false, true}) {
                Open(dpi == 300 ? u"Tavimo HV-2100" : u"Fine One");
                auto* o = new CBcdObj(CRect(360, 360, 2000, 2000));
                o->SetRoot(doc.get());
                o->barcodeData.protocol = kProtoMaxicode;
                o->maxiCodeData.joint = true;
                o->maxiCodeData.jointCount = 2;
                o->maxiCodeData.jointSpace = 4;
                o->maxiCodeData.jointVertically = vertically;
                if (angle) o->Rotate(angle);
                o->SetText(u"JOINED MAXICODE DATA", false);
                o->CNxObj::MoveTo(int32_t(360 - o->m_rect.left), int32_t(360 - o->m_rect.top));
                doc->GetCurrentPage()->Add(o, nullptr);
                ASSERT_EQ(o->PatternKind(), int(kProtoMaxicode));
                const GreyImage up = Upright(Print(), Dots(*o), angle);
                // Symbols a gap of 4 rows apart.
                const int gap = 4 * b;
                const int step = int(f * (vertically ? 33 * b + b / 3 + gap : 30 * c + gap)), cell = int(f * 32 * c);
                std::string joined;
                for (int k = 0; k < 2; ++k) {
                    // The reader wants each symbol in a tight frame.
                    const int w = vertically ? up.width : cell, h = vertically ? cell : up.height;
                    const int x = vertically ? 0 : k * step, y = vertically ? k * step : 0;
                    const auto d = bcdtest::Decode(Crop(up, CRect(x, y, x + w, y + h), 20), {"MaxiCode"});
                    const std::string at = std::to_string(dpi) + " " + std::to_string(angle) +
                                           (vertically ? " below " : " beside ") + std::to_string(k);
                    ASSERT_TRUE(d.ok) << at << " " << d.error;
                    EXPECT_EQ(d.sequenceIndex, k) << at;
                    joined += d.text;
                }
                EXPECT_EQ(joined, "JOINED MAXICODE DATA") << dpi << " " << angle;
                doc.reset();
            }
        }
    }
}

// DataBar text too long for one line at 11 base dots breaks into two, the
// second line (int)(21 x H x 0.5 + 1) nearer the text edge; justified text
// stays on one line. Outside a document: 360 dpi, H = 2, the margin 46 x 2,
// bar width 1 a module of 4 dots: omnidirectional 96 modules, stacked 50.
TEST_F(BcdPrint, DataBarTextBreaksIntoTwoLines) {
    struct Case {
        int model, alignment;
        size_t lines;
        int x;
    } cases[] = {
        {0, 0, 1, (2 * 92 + 96 * 4) / 2},
        {2, 0, 2, (2 * 92 + 50 * 4) / 2},
        {2, 1, 2, 92},
        {2, 2, 2, 92 + 50 * 4},
        {2, 3, 1, 92},
    };
    for (const Case& c : cases) {
        CBcdObj o(CRect(0, 0, 8000, 720));
        o.barcodeData.protocol = kProtoRss;
        o.databarData.model = c.model;
        o.databarData.humanReadable = true;
        o.databarData.humanReadableAlignment = c.alignment;
        o.SetText(u"0001234567890", false);
        ASSERT_EQ(o.PatternKind(), int(kProtoRss));
        o.m_rect = CRect(0, 0, 8000, 720);
        const auto texts = DrawnTexts(o);
        const std::string at = std::to_string(c.model) + "/" + std::to_string(c.alignment);
        ASSERT_EQ(texts.size(), c.lines) << at;
        std::u16string all;
        for (const auto& t : texts) {
            EXPECT_EQ(t.x, c.x) << at;
            all += t.text;
        }
        EXPECT_EQ(all, u"(01)00012345678905") << at;
        EXPECT_EQ(texts[0].y, 360 - 22 * 2) << at;
        if (c.lines == 2) {
            EXPECT_EQ(texts[1].y - texts[0].y, 22) << at;
            EXPECT_GT(texts[0].text.size(), texts[1].text.size()) << at;
        }
    }
}

// ---- text and export ----

TEST(BcdText, GetTextMarksTheAreas) {
    CBcdObj o(CRect(0, 0, 1000, 720));
    o.SetText(u"A[>123<]B", false);
    std::u16string text;
    o.GetText(text, false);
    EXPECT_EQ(text, u"A[>123<]B");
    o.SetText(u"[>12<][>34<]", false);
    o.GetText(text, true);
    EXPECT_EQ(text, u"[>12<][>34<]");
    o.SetText(u"[>A123B<]", false);
    o.GetText(text, false);
    EXPECT_EQ(text, u"[>A123B<]");

    // Byte forms of linear data are units of their own value; tokens of QR
    // Code data stay as typed; two-byte characters of 8-bit two-dimensional
    // data are one unit each, their areas counted in bytes.
    CBcdObj c128(CRect(0, 0, 1000, 720));
    c128.barcodeData.protocol = kProtoCode128;
    c128.data = "A\xD1"
                "B";
    c128.GetText(text, false);
    EXPECT_EQ(text, u"A\u00D1B");
    CBcdObj qr(CRect(0, 0, 1000, 720));
    qr.barcodeData.protocol = kProtoQrcode;
    qr.wideData = u"[FNC1]01";
    qr.GetText(text, false);
    EXPECT_EQ(text, u"[FNC1]01");
    const int language = Ngx::m_LangID;
    Ngx::m_LangID = 1041;
    CBcdObj dm(CRect(0, 0, 1000, 720));
    dm.barcodeData.protocol = kProtoDataMatrix;
    dm.data = "1" + u16stringToString(u"\u65E5\u672C", 1041) + "2";
    ASSERT_EQ(dm.data.size(), 6u);
    dm.numberingAreaCount = 1;
    dm.numberingAreas[0] = {1, 5};
    dm.GetText(text, false);
    EXPECT_EQ(text, u"1[>\u65E5\u672C<]2");
    // Where the interface language keeps its text in UTF-8 (Georgian), a
    // character's whole sequence is one unit, or two for a surrogate pair.
    Ngx::m_LangID = 1079;
    dm.data = "1\xC3\xA9\xE1\x83\x90\xF0\x9F\x98\x80";
    dm.numberingAreas[0] = {1, 6};
    dm.GetText(text, false);
    Ngx::m_LangID = language;
    EXPECT_EQ(text, u"1[>\u00E9\u10D0<]\U0001F600");
}

TEST(BcdText, ExportStringFields) {
    struct Case {
        unsigned protocol;
        std::u16string text;
        std::u16string expected;
        bool zeroFill = false;
        int lengths = 0;
        int startstopCode = 0;
    };
    const Case cases[] = {
        {kProtoCode39, u"A[>12<]B", u"A{{Num,00,99,12,1}}B"},
        {kProtoCode128, u"a,b{{c\\", u"a\\,b'{{'c\\\\"},
        {kProtoCode128, u"[>1,5<]", u"{{Num,0\\,0,9\\,9,1\\,5,1}}"},
        {kProtoEan13, u"[>123<]", u"000000000{{Num,000,999,123,1}}", true, 12},
        {kProtoCodabar, u"A[>123<]A", u"A00{{Num,000,999,123,1}}A", true, 7},
        // The start and stop characters of the setting count, as the symbol's A0123A shows.
        {kProtoCodabar, u"[>123<]", u"0{{Num,000,999,123,1}}", true, 6, 1},
    };
    for (const Case& c : cases) {
        CBcdObj o(CRect(0, 0, 1000, 720));
        o.barcodeData.protocol = int32_t(c.protocol);
        o.barcodeData.zeroFill = c.zeroFill;
        o.barcodeData.autoLengths = c.lengths == 0;
        if (c.lengths) o.barcodeData.lengths = c.lengths;
        o.barcodeData.startstopCode = c.startstopCode;
        o.SetText(c.text, false);
        EXPECT_NE(o.PatternKind(), 0xFF) << u16stringToString(c.text, 0);
        EXPECT_EQ(o.CreateExportString(false), c.expected) << u16stringToString(c.text, 0);
    }
    CBcdObj maxi(CRect(0, 0, 1000, 720));
    maxi.barcodeData.protocol = kProtoMaxicode;
    maxi.SetBcdData(u"123,840,001,a,b");
    EXPECT_EQ(maxi.CreateExportString(true), u"123,840,001,a\\,b");
    EXPECT_EQ(maxi.CreateExportString(false), u"123\\,840\\,001\\,a\\,b");

    // The prefix "01" and composite zeros stand before the fields, which still
    // cover their areas; a control code is escaped before min and max are formed.
    CBcdObj rss(CRect(0, 0, 1000, 720));
    rss.barcodeData.protocol = kProtoRss;
    rss.databarData.autoAdd01 = true;
    rss.SetBcdData(u"[>123<]4567890");
    EXPECT_EQ(rss.CreateExportString(false), u"01{{Num,000,999,123,1}}4567890");
    CBcdObj comp(CRect(0, 0, 1000, 720));
    comp.barcodeData.protocol = kProtoGs1Composite;
    comp.gs1CompositeData.model = 14;
    comp.gs1CompositeData.zeroFill = true;
    comp.gs1CompositeData.lengths = 12;
    comp.SetBcdData(u"[>123<]\r\n99abcdefghijkl");
    EXPECT_EQ(comp.CreateExportString(false), u"000000000{{Num,000,999,123,1}}\\D\\A99abcdefghijkl");
    CBcdObj dm(CRect(0, 0, 1000, 720));
    dm.barcodeData.protocol = kProtoDataMatrix;
    dm.SetBcdData(u"[>A\u001D1<]");
    EXPECT_EQ(dm.CreateExportString(false), u"{{Num,A\\A0,Z\\Z9,A\\T1,1}}");
    CBcdObj qr(CRect(0, 0, 1000, 720));
    qr.barcodeData.protocol = kProtoQrcode;
    qr.SetBcdData(u"A[>12<]B");
    EXPECT_EQ(qr.CreateExportString(false), u"A{{Num,00,99,12,1}}B");
}

// Zero filling in the export string follows the symbol: the EAN and UPC
// composites to their own length whatever the set's length says, GS1-128
// to the set's length.
TEST(BcdText, CompositeExportFillsAsTheSymbol) {
    const struct {
        int model;
        bool autoLengths;
        std::u16string expected;
    } cases[] = {
        {14, true, u"000000000{{Num,000,999,123,1}}\\D\\A991234"},
        {16, true, u"0000{{Num,000,999,123,1}}\\D\\A991234"},
        {20, true, u"000{{Num,000,999,123,1}}\\D\\A991234"},
        {22, false, u"00000{{Num,000,999,123,1}}\\D\\A991234"},
        {22, true, u"{{Num,000,999,123,1}}\\D\\A991234"},
    };
    for (const auto& c : cases) {
        CBcdObj o(CRect(0, 0, 1000, 720));
        o.barcodeData.protocol = kProtoGs1Composite;
        o.gs1CompositeData.model = c.model;
        o.gs1CompositeData.zeroFill = true;
        o.gs1CompositeData.autoLengths = c.autoLengths;
        o.gs1CompositeData.lengths = 8;
        o.SetText(u"[>123<]\r\n991234", false);
        ASSERT_EQ(o.PatternKind(), int(kProtoGs1Composite)) << c.model;
        EXPECT_EQ(o.CreateExportString(false), c.expected) << c.model;
    }
}

// ---- sizing and handles ----

TEST(BcdSize, QrCellSizeFromATypedSize) {
    CBcdObj o(CRect(0, 0, 1000, 1000));
    o.barcodeData.protocol = kProtoQrcode;
    o.qrcodeData.verAuto = false;
    o.qrcodeData.version = 2;
    o.qrcodeData.cellSize = 3;
    o.SetText(u"1", false);
    ASSERT_EQ(o.symbolSides[0], 25);
    EXPECT_EQ(o.SetSize(464, 464), CSize(464, 464));
    EXPECT_EQ(o.qrcodeData.cellSize, 4);
    o.qrcodeData.cellSize = 3;
    EXPECT_EQ(o.SetSize(464, 2000), CSize(348, 348));
    EXPECT_EQ(o.qrcodeData.cellSize, 3);
}

// The nearest bar width: a width exactly on the midpoint of two extents takes
// the wider; heights never fall below 72; a quarter-turned object is sized along its height.
// Extents for a module count the caller gives, and the linear extent in dots,
// outside a document (360 dpi).
TEST(BcdSize, ExtentsForGivenModuleCounts) {
    CBcdObj o(CRect(0, 0, 1000, 1000));
    o.barcodeData.protocol = kProtoQrcode;
    o.matrixWidth = o.matrixHeight = 25;
    // 29 modules of 8 dots, at 360 dpi two units a dot.
    EXPECT_EQ(o.GetQrWidth2Ex(4, 360, 25), 464);
    EXPECT_EQ(o.GetQrWidth2Ex(4, 360, 25), o.GetQrWidthEx(4, 360));
    EXPECT_EQ(o.GetQrHeight2Ex(4, 360, 25), o.GetQrHeightEx(4, 360));
    EXPECT_EQ(o.GetQrWidth2Ex(4, 360, 33), 592);
    // Two symbols side by side three modules apart: the gap across, none down.
    o.symbolCount = 2;
    o.qrcodeData.jointSpace = 3;
    EXPECT_EQ(o.GetQrWidth2Ex(4, 360, 50), 8 * 57 * 2);
    EXPECT_EQ(o.GetQrHeight2Ex(4, 360, 25), 464);
    o.qrcodeData.jointVertically = true;
    EXPECT_EQ(o.GetQrHeight2Ex(4, 360, 50), 8 * 57 * 2);
    // A cell of 2 at 90 dpi is raised to two dots.
    EXPECT_EQ(o.GetQrWidth2Ex(2, 90, 21), 400);

    o.barcodeData.protocol = kProtoAztec;
    o.aztecWidth = o.aztecHeight = 19;
    EXPECT_EQ(o.GetAztecWidth2Ex(3, 360, 19), o.GetAztecWidthEx(3, 360));
    EXPECT_EQ(o.GetAztecHeight2Ex(3, 360, 19), 276);
    o.aztecSymbolCount = 3;
    o.aztecCodeData.jointSpace = 2;
    o.aztecCodeData.jointVertically = false;
    EXPECT_EQ(o.GetAztecWidth2Ex(3, 360, 57), 780);
    EXPECT_EQ(o.GetAztecHeight2Ex(3, 360, 19), 276);
    const bool mode = Ngx::m_bBcdRealDraw;
    Ngx::m_bBcdRealDraw = false;
    EXPECT_EQ(o.GetAztecWidth2Ex(3, 360, 57), 3 * 65 * 4);
    Ngx::m_bBcdRealDraw = mode;

    // A PDF417 object no setup has counted symbols for (a count of 0) is
    // sized as one symbol: taking away a joint gap for it would leave the
    // width of its quiet zones less the gap, below nothing at the default gap
    // (4 x 4 dots of quiet zone, 32 dots of gap at 360 dpi).
    o.barcodeData.protocol = kProtoPdf417;
    o.pdf417Width = 0;
    o.pdf417Rows = 0;
    o.pdf417Data.width = 8;
    o.pdf417Data.aspect = 2;
    for (bool stacked : {false, true}) {
        SCOPED_TRACE(stacked ? "stacked" : "side by side");
        o.pdf417Data.jointVertically = stacked;
        o.symbolCount = 1;
        const int width = o.GetPdfWidthEx(8, 360), height = o.GetPdfHeightEx(2, 360);
        EXPECT_EQ(width, 32);
        o.symbolCount = 0;
        EXPECT_EQ(o.GetPdfWidthEx(8, 360), width);
        EXPECT_EQ(o.GetPdfHeightEx(2, 360), height);
        EXPECT_GT(o.GetPdfHeightEx(2, 360), 0);
    }

    // Bar width 1 at 360 dpi with quiet zones: 184 dots of margin and the pattern twice.
    o.barcodeData.protocol = kProtoCode39;
    o.barcodeData.margin = true;
    EXPECT_EQ(o.GetBarWidth2(100, 2, 2.0), 384);
    o.barcodeData.margin = false;
    EXPECT_EQ(o.GetBarWidth2(100, 2, 2.0), 204);
    EXPECT_EQ(o.GetBarWidth2(100, 0, 2.0), 4) << "no raise of the multiplier to 1";
    // POSTNET takes four dots at 180 dpi a pattern dot, whatever the multiplier.
    o.barcodeData.protocol = kProtoPostnet;
    EXPECT_EQ(o.GetBarWidth2(100, 2, 2.0), 804);
}

TEST(BcdSize, LinearNearestBarWidth) {
    CBcdObj o(CRect(0, 0, 1000, 720));
    o.barcodeData.protocol = kProtoCode39;
    o.SetText(u"CODE39", false);
    ASSERT_EQ(o.PatternKind(), int(kProtoCode39));
    const int e1 = o.LinearExtent(1), e2 = o.LinearExtent(2), e3 = o.LinearExtent(3);
    const int mid = (e1 + e2) / 2;
    EXPECT_EQ(o.SetSize(mid, 10), CSize(e2, 72));
    EXPECT_EQ(o.barcodeData.barWidth, 2);
    EXPECT_EQ(o.SetSize(mid - 1, 500), CSize(e1, 500));
    EXPECT_EQ(o.barcodeData.barWidth, 1);
    EXPECT_EQ(o.SetSize(1 << 20, 500).cx, e3);
    // Outside a document (360 dpi) bar width 0 is not offered.
    EXPECT_EQ(o.SetSize(1, 500).cx, e1);

    CBcdObj turned(CRect(0, 0, 1000, 720));
    turned.barcodeData.protocol = kProtoCode39;
    turned.Rotate(90);
    turned.SetText(u"CODE39", false);
    EXPECT_EQ(turned.SetSize(300, mid), CSize(300, e2));
}

TEST(BcdSize, QrRightHandleChangesTheVersionAndStillDecodes) {
    CBcdObj o(CRect(0, 0, 1000, 1000));
    o.barcodeData.protocol = kProtoQrcode;
    o.qrcodeData.verAuto = false;
    o.qrcodeData.changeVersionDrag = true;
    o.qrcodeData.version = 2;
    o.qrcodeData.cellSize = 4;
    o.SetText(u"drag", false);
    ASSERT_EQ(o.PatternKind(), int(kProtoQrcode));
    // Extents of v5 (37 modules) and v6 (41) at 360 dpi, cell 8 dots: 4 units a dot-pair.
    const int v5 = (37 + 4) * 16, v6 = (41 + 4) * 16;
    ASSERT_EQ(o.symbolSides[0], 25) << o.m_rect.Width();
    ASSERT_EQ(o.m_rect.Width(), 29 * 16);
    ASSERT_TRUE(o.MoveHandleTo(nullptr, 5, tagPOINT{o.m_rect.left + (v5 + v6) / 2, 0}, INxObj::SelectMode(0), false));
    EXPECT_EQ(o.qrcodeData.version, 6);
    EXPECT_EQ(o.symbolSides[0], 41);
    EXPECT_EQ(o.m_rect.Width(), v6);
    const auto d = bcdtest::Decode(nuvex::testing::RenderMatrix(bcdtest::Matrix(o, 0, 41, 41)), {"QRCode"});
    EXPECT_EQ(d.text, "drag");
    // Exactly the v5 extent gives the first version wider than the drag.
    o.qrcodeData.version = 2;
    o.SetInfo();
    o.MoveHandleTo(nullptr, 5, tagPOINT{o.m_rect.left + v5, 0}, INxObj::SelectMode(0), false);
    EXPECT_EQ(o.qrcodeData.version, 6);
}

// Placed in its own rectangle (as a label opening for a low-resolution
// printer places every barcode), a QR Code or Aztec Code keeps its version:
// the drag's rule would take the first version wider than the rectangle and
// grow the symbol at every open. A rectangle of another size still follows
// the drag's rule.
TEST(BcdSize, AMatrixSymbolPlacedInItsOwnRectangleKeepsItsVersion) {
    struct Case {
        const char* name;
        bool aztec;
        int version;
    };
    const Case cases[] = {{"QR Code version 2", false, 2}, {"QR Code version 7", false, 7},
                          {"QR Code version 40", false, 40}, {"Aztec Code size 10", true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBcdObj o(CRect(0, 0, 1000, 1000));
        int32_t& version = c.aztec ? o.aztecCodeData.symbolSize : o.qrcodeData.version;
        if (c.aztec) {
            o.barcodeData.protocol = kProtoAztec;
            o.aztecCodeData.symbolSizeAuto = 0;
            o.aztecCodeData.changeSymbolSizeDrag = 1;
        } else {
            o.barcodeData.protocol = kProtoQrcode;
            o.qrcodeData.verAuto = false;
            o.qrcodeData.changeVersionDrag = true;
        }
        version = c.version;
        o.SetText(u"placed", false);
        ASSERT_EQ(o.PatternKind(), int(c.aztec ? kProtoAztec : kProtoQrcode));
        const CRect own = o.m_rect;
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(o.MoveTo(tagRECT(own)));
            EXPECT_EQ(version, c.version);
            EXPECT_EQ(o.m_rect, own);
        }
        // Moved elsewhere at its own size, still the same symbol.
        EXPECT_TRUE(o.MoveTo(tagRECT(CRect(own.left + 300, own.top + 200, own.right + 300, own.bottom + 200))));
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(o.m_rect.Width(), own.Width());
        if (c.version < (c.aztec ? 32 : 40)) {
            EXPECT_TRUE(o.MoveTo(tagRECT(CRect(0, 0, own.Width() * 2, own.Height() * 2))));
            EXPECT_GT(version, c.version) << "a larger rectangle is a drag";
        }
    }
}

// A version drag stops at the model's largest version, and a drag below the
// smallest takes the first version the data fits.
TEST(BcdSize, QrVersionDragKeepsToTheModel) {
    struct Case {
        int model;
        int width;  // of the drag
        int version;
    };
    // M1 carries no level M, the default: the smallest Micro QR the data fits is M2.
    const Case cases[] = {{2, 100000, 4}, {0, 100000, 14}, {1, 100000, 40}, {1, 1, 1}, {2, 1, 2}};
    for (const Case& c : cases) {
        CBcdObj o(CRect(0, 0, 1000, 1000));
        o.barcodeData.protocol = kProtoQrcode;
        o.qrcodeData.model = c.model;
        o.qrcodeData.verAuto = false;
        o.qrcodeData.changeVersionDrag = true;
        o.qrcodeData.version = 2;
        o.qrcodeData.cellSize = 2;
        o.SetText(u"123", false);
        ASSERT_EQ(o.PatternKind(), int(kProtoQrcode)) << c.model;
        o.MoveHandleTo(nullptr, 5, tagPOINT{int32_t(o.m_rect.left + c.width), 0}, INxObj::SelectMode(0), false);
        EXPECT_EQ(o.qrcodeData.version, c.version) << c.model << " " << c.width;
        EXPECT_EQ(o.PatternKind(), int(kProtoQrcode)) << c.model;
    }
}

TEST(BcdSize, HandlesByKind) {
    // PDF417: the right handle changes only the module width, the bottom one only the rows' height.
    CBcdObj pdf(CRect(0, 0, 1000, 720));
    pdf.barcodeData.protocol = kProtoPdf417;
    pdf.SetText(u"PDF417 handles", false);
    ASSERT_EQ(pdf.PatternKind(), int(kProtoPdf417));
    const int aspect = pdf.pdf417Data.aspect;
    pdf.MoveHandleTo(nullptr, 5, tagPOINT{pdf.m_rect.left + 100000, 0}, INxObj::SelectMode(0), false);
    EXPECT_EQ(pdf.pdf417Data.width, 16);
    EXPECT_EQ(pdf.pdf417Data.aspect, aspect);
    pdf.MoveHandleTo(nullptr, 7, tagPOINT{0, pdf.m_rect.top + 1}, INxObj::SelectMode(0), false);
    EXPECT_EQ(pdf.pdf417Data.width, 16);
    EXPECT_EQ(pdf.pdf417Data.aspect, 1);

    // Data Matrix corner: wide enough for cell 5, tall enough for 3 only.
    CBcdObj dm(CRect(0, 0, 1000, 720));
    dm.barcodeData.protocol = kProtoDataMatrix;
    dm.SetText(u"corner", false);
    ASSERT_EQ(dm.PatternKind(), int(kProtoDataMatrix));
    const int w5 = dm.GetDmWidthEx(5, 360), h3 = dm.GetDmHeightEx(3, 360);
    dm.MoveHandleTo(nullptr, 8, tagPOINT{dm.m_rect.left + w5 + 1, dm.m_rect.top + h3 + 1}, INxObj::SelectMode(0),
                    false);
    EXPECT_EQ(dm.dataMatrixData.cellSize, 3);

    // IMB: handles change nothing.
    CBcdObj imb(CRect(0, 0, 1000, 720));
    imb.barcodeData.protocol = kProtoImb;
    imb.SetText(u"01234567094987654321", false);
    ASSERT_EQ(imb.PatternKind(), int(kProtoImb));
    const CRect before = imb.m_rect;
    EXPECT_TRUE(imb.MoveHandleTo(nullptr, 8, tagPOINT{5000, 5000}, INxObj::SelectMode(0), false));
    EXPECT_EQ(imb.m_rect, before);

    // Empty data is only moved, whatever the rectangle.
    CBcdObj empty(CRect(0, 0, 1000, 720));
    empty.SetText(u"", false);
    const CSize size(int(empty.m_rect.Width()), int(empty.m_rect.Height()));
    empty.MoveTo(tagRECT{100, 200, 5000, 5000});
    EXPECT_EQ(empty.m_rect, CRect(100, 200, 100 + size.cx, 200 + size.cy));
}

// Aztec symbol-size drag: the table size of each candidate picks the target,
// the re-encoded symbol gives the extent, a size the data does not fit is passed over.
TEST(BcdSize, AztecSymbolSizeDrag) {
    auto aztec = [](int model, int size, const std::u16string& text) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 1000, 1000));
        o->barcodeData.protocol = kProtoAztec;
        o->aztecCodeData.model = model;
        o->aztecCodeData.symbolSizeAuto = 0;
        o->aztecCodeData.symbolSize = size;
        o->aztecCodeData.changeSymbolSizeDrag = 1;
        o->aztecCodeData.cellSize = 4;
        o->SetText(text, false);
        return o;
    };
    auto decoded = [](const CBcdObj& o) {
        return bcdtest::Decode(nuvex::testing::RenderMatrix(bcdtest::AztecMatrix(o)), {"Aztec"}).text;
    };
    // 360 dpi, cell 4: 8 dots a module, 16 units; table sizes 21 + 4 (s - 1) plus the quiet zone.
    auto extent = [](int size) { return (21 + 4 * (size - 1) + 4) * 16; };
    struct Case {
        int model, from;
        int32_t handle;
        int width;  // of the drag, from the left edge
        int size, side;
    } cases[] = {
        {0, 5, 5, (extent(8) + extent(9)) / 2, 9, 53},  // full range, right handle
        {0, 5, 5, extent(8), 9, 53},                     // exactly on an extent: the next size
        {1, 1, 5, 100000, 4, 27},                        // compact never beyond 4
        {0, 9, 4, 1, 4, 31},                             // below every extent: the smallest full-range size
    };
    for (const Case& c : cases) {
        auto o = aztec(c.model, c.from, u"Aztec drag");
        ASSERT_EQ(o->PatternKind(), int(kProtoAztec)) << c.from;
        const int64_t left = o->m_rect.left, right = o->m_rect.right;
        const tagPOINT to = c.handle == 5 ? tagPOINT{int32_t(left + c.width), 0} : tagPOINT{int32_t(right - c.width), 0};
        o->MoveHandleTo(nullptr, c.handle, to, INxObj::SelectMode(0), false);
        EXPECT_EQ(o->aztecCodeData.symbolSize, c.size) << c.width;
        EXPECT_EQ(o->aztecSide, c.side) << c.width;
        EXPECT_EQ(o->m_rect.Width(), (c.side + 4) * 16) << c.width;
        EXPECT_EQ(o->PatternKind(), int(kProtoAztec));
        EXPECT_EQ(decoded(*o), "Aztec drag") << c.width;
    }

    // Data too long for the small compact sizes: the drag to the smallest
    // takes the first size it fits.
    const std::u16string longer(60, u'z');
    int fits = 0;
    for (int v = 1; v <= 4 && !fits; ++v)
        if (aztec(1, v, longer)->PatternKind() == int(kProtoAztec)) fits = v;
    ASSERT_GT(fits, 1);
    auto o = aztec(1, 4, longer);
    o->MoveHandleTo(nullptr, 5, tagPOINT{int32_t(o->m_rect.left + 1), 0}, INxObj::SelectMode(0), false);
    EXPECT_EQ(o->aztecCodeData.symbolSize, fits);
    EXPECT_EQ(decoded(*o), std::string(60, 'z'));

    // A probe on empty data fails, marks the symbol and keeps the anchor point.
    auto empty = aztec(0, 5, u"x");
    empty->m_nAnchor = 8;
    const CPoint anchor = CNxObj::GetPosition(empty->m_rect, empty->m_nAnchor);
    empty->data.clear();
    EXPECT_FALSE(empty->CheckAztecInfo());
    EXPECT_EQ(empty->PatternKind(), 0xCF);
    EXPECT_EQ(CNxObj::GetPosition(empty->m_rect, empty->m_nAnchor), anchor);
}

class BcdStep : public document_test::EngineTest {};

TEST_F(BcdStep, StepReduceOfCode128ByResolution) {
    for (int k = 0; k < 2; ++k) {
        if (k == 0)
            printer_test::UsePrinterFolder(document_test::FixturePrinters());
        else
            printer_test::UsePrinterFolder(printer_test::ShippedBundleDir());
        auto doc = NewDocument(k == 0 ? u"Label One" : u"Tavimo HV-2100");
        ASSERT_NE(doc, nullptr);
        CBcdObj o(CRect(0, 0, 1000, 720));
        o.SetRoot(doc.get());
        o.barcodeData.protocol = kProtoCode128;
        o.barcodeData.barWidth = 1;
        o.SetText(u"STEP", false);
        ASSERT_EQ(o.PatternKind(), int(kProtoCode128));
        const CRect r = o.m_rect;
        // One unit narrower than bar width 1 gives: SetSize keeps 1, the step goes below it.
        o.MoveTo(tagRECT{r.left, r.top, r.left + o.LinearExtent(1) - 1, r.bottom}, 5, 0, tagRECT{});
        EXPECT_EQ(o.barcodeData.barWidth, k == 0 ? 1 : 0) << (k == 0 ? "203 dpi" : "300 dpi");
    }
}

}  // namespace
}  // namespace ngxcore
