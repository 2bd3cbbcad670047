// A barcode in a document sizes its symbol for the sheet's printer.
#include <gtest/gtest.h>

#include "../../document/DocumentTestSupport.h"
#include "BcdTestSupport.h"
#include "barcode/object/BcdObj.h"
#include "base/TextEncoding.h"
#include "printer/device/CNXPrinter.h"

namespace ngxcore {
namespace {

class BcdInDocument : public document_test::EngineTest {};

TEST_F(BcdInDocument, SizesFollowThePrinterResolution) {
    auto doc = NewDocument(u"Label One");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetLayoutSheet(), nullptr);
    // SetRoot ties a free-standing object to the document. It has to come before the resolution is
    // read or the text is set, because cell size and rectangle are worked out from the sheet's
    // printer; an object without a root falls back to 360.
    CBcdObj o(CRect(0, 0, 100, 720));
    o.SetRoot(doc.get());
    const int r = o.GetBasePrinterResolution();
    EXPECT_EQ(r, int(doc->GetLayoutSheet()->GetPrinterResolution().cx));
    o.barcodeData.protocol = kProtoQrcode;
    o.SetText(u"1", false);
    ASSERT_EQ(o.PatternKind(), int(kProtoQrcode));
    // Four dots at 180 dpi scale with the resolution, are cut to whole dots and stay at 2 or more:
    // at 300, int(6.67 + 0.3) = 6. One character needs 21 modules plus 4 of margin, so the width
    // is (6 * 25 * 720 + 150) / 300 = 360 units.
    const int cell = std::max(2, int(4 * r / 180.0 + 0.3));
    EXPECT_EQ(o.m_rect.Width(), int((int64_t(cell) * 25 * 720 + r / 2) / r));
    CBcdObj outside(CRect(0, 0, 100, 720));
    EXPECT_EQ(outside.GetBasePrinterResolution(), 360);

    // The rectangle in printer dots: scaled, except MaxiCode away from the usual resolutions.
    const tagSIZE res = doc->GetLayoutSheet()->GetPrinterResolution();
    // Both axes count as 90 or more. Positions scale by their own axis, while both sides of the
    // symbol take the smaller resolution, which keeps its proportions. At 300 by 300 the rectangle
    // placed below starts at 300, 600 and measures 600 by 300 dots.
    const int h = std::max(90, int(res.cx)), v = std::max(90, int(res.cy)), m = std::min(h, v);
    CBcdObj placed(CRect(0, 0, 100, 720));
    placed.SetRoot(doc.get());
    placed.m_rect = CRect(720, 1440, 720 + 1440, 1440 + 720);
    CRect dots = placed.GetRect();
    EXPECT_EQ(dots.left, h);
    EXPECT_EQ(dots.top, 2 * v);
    EXPECT_EQ(dots.Width(), 2 * m);
    EXPECT_EQ(dots.Height(), m);
    placed.barcodeData.protocol = kProtoMaxicode;
    dots = placed.GetRect();
    const bool usual = h == v && (h == 180 || h == 200 || h == 203 || h == 300 || h == 360);
    EXPECT_EQ(dots.left, usual ? h : 720);
    // Away from the listed resolutions the left edge stays in object units and the size gains the
    // factor 16 - m / 60. With m = 240 that is 12, so the width becomes 1440 * 240 * 12 / 720 =
    // 5760.
    EXPECT_EQ(dots.Width(), usual ? 2 * m : 1440 * m * (16 - m / 60) / 720);
    outside.m_rect = CRect(720, 720, 720 + 1440, 720 + 720);
    dots = outside.GetRect();
    EXPECT_EQ(dots.left, 360);
    EXPECT_EQ(dots.right, 360 + 720);
}

// The shipped 300-dpi printer: what a user of that printer gets is decodable.
class BcdOnShippedPrinter : public document_test::EngineTest {
protected:
    // The base fixture must be up before the printer folder is switched. A fatal assertion here
    // makes GoogleTest skip the test body, so no test runs against some other printer.
    void SetUp() override {
        document_test::EngineTest::SetUp();
        const std::string nxd = printer_test::ShippedBundleDir();
        ASSERT_FALSE(nxd.empty());
        printer_test::UsePrinterFolder(nxd);
    }
};

TEST_F(BcdOnShippedPrinter, SymbolsDecodeAt300Dpi) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetLayoutSheet(), nullptr);
    ASSERT_EQ(doc->GetLayoutSheet()->GetPrinterResolution().cx, 300);
    using nuvex::testing::RenderMatrix;
    using nuvex::testing::RenderModuleRows;
    // Settings go in before SetText, since that call encodes the symbol and sizes it; a setting
    // changed afterwards would not show in the result. The root is attached first so that the
    // encoding already sees 300 dpi.
    auto make = [&](unsigned protocol, const std::u16string& text, auto&& setup) {
        auto o = std::make_unique<CBcdObj>(CRect(0, 0, 2000, 720));
        o->SetRoot(doc.get());
        o->barcodeData.protocol = int32_t(protocol);
        setup(*o);
        o->SetText(text, false);
        EXPECT_EQ(o->GetBasePrinterResolution(), 300);
        return o;
    };
    auto none = [](CBcdObj&) {};
    struct Case {
        unsigned protocol;
        std::u16string text;
        std::string format;
        std::string expected;
    };
    const Case linear[] = {
        {kProtoCode128, u"Ab12\u00C1", "Code128", std::string("Ab12") + char(0x11)},
        {kProtoEan13, u"490123456789", "EAN13", "4901234567894"},
        {kProtoEan128, u"(01)04912345123459", "Code128", "0104912345123459"},
    };
    for (const Case& c : linear) {
        auto o = make(c.protocol, c.text, none);
        ASSERT_EQ(o->PatternKind(), int(c.protocol)) << c.format;
        bcdtest::DecodeOptions opt;
        opt.formats = c.format;
        const auto d = bcdtest::DecodeLinear(*o, opt);
        ASSERT_TRUE(d.ok) << c.format << " " << d.error;
        EXPECT_EQ(d.text, c.expected);
    }
    // The check character is the sum of the character values modulo 43: 12 + 24 + 13 + 14 + 3 + 9
    // = 75, and 75 - 43 = 32, which is W.
    auto code39 = make(kProtoCode39, u"CODE39", [](CBcdObj& o) { o.barcodeData.checkDigit = true; });
    EXPECT_EQ(bcdtest::DecodeLinear(*code39, {"Code39"}).text, "CODE39W");

    Ngx::m_LangID = 1041;
    auto qr = make(kProtoQrcode, u"QR \u6F22\u5B57", [](CBcdObj& o) { o.qrcodeData.mbcs = 932; });
    ASSERT_EQ(qr->PatternKind(), int(kProtoQrcode));
    const int side = qr->symbolSides[0];
    auto dq = bcdtest::Decode(RenderMatrix(bcdtest::Matrix(*qr, 0, side, side)), {"QRCode"});
    ASSERT_TRUE(dq.ok) << dq.error;
    EXPECT_EQ(dq.text, "QR \xE6\xBC\xA2\xE5\xAD\x97");
    Ngx::m_LangID = 0;

    auto dm = make(kProtoDataMatrix, u"Data Matrix 300", none);
    ASSERT_EQ(dm->PatternKind(), int(kProtoDataMatrix));
    auto dd = bcdtest::Decode(
        RenderMatrix(bcdtest::Matrix(*dm, 0, dm->dmSymbolColumns[0], dm->dmSymbolRows[0])), {"DataMatrix"});
    ASSERT_TRUE(dd.ok) << dd.error;
    EXPECT_EQ(dd.text, "Data Matrix 300");

    auto pdf = make(kProtoPdf417, u"PDF417 at 300 dpi", none);
    ASSERT_EQ(pdf->PatternKind(), int(kProtoPdf417));
    auto dp = bcdtest::Decode(RenderModuleRows(bcdtest::Pdf417Rows(pdf->pdf417Symbols[0]), 2, 6, 10), {"PDF417"});
    ASSERT_TRUE(dp.ok) << dp.error;
    EXPECT_EQ(dp.text, "PDF417 at 300 dpi");

    auto az = make(kProtoAztec, u"Aztec 300", none);
    ASSERT_EQ(az->PatternKind(), int(kProtoAztec));
    auto da = bcdtest::Decode(RenderMatrix(bcdtest::AztecMatrix(*az)), {"Aztec"});
    ASSERT_TRUE(da.ok) << da.error;
    EXPECT_EQ(da.text, "Aztec 300");

    // Thirteen digits go in and the decoder reports fourteen: the weighted sum is 85, so the check
    // digit is 5.
    auto rss = make(kProtoRss, u"0001234567890", none);
    ASSERT_EQ(rss->PatternKind(), int(kProtoRss));
    const auto rows = bcdtest::PatternRows(rss->databarData.symbolPattern);
    ASSERT_EQ(rows.size(), 1u);
    auto dr = bcdtest::Decode(RenderModuleRows(rows, 2, 40, 12), {"DataBar"});
    ASSERT_TRUE(dr.ok) << dr.error;
    EXPECT_EQ(dr.text, "00012345678905");
}

TEST_F(BcdOnShippedPrinter, VerticalResolutionFollowsTheFeedCorrection) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_NE(doc, nullptr);
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_NE(sheet, nullptr);
    CNXPrinter* printer = sheet->GetNxPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->m_nFeedCorrection, 0);
    CBcdObj o(CRect(0, 0, 100, 720));
    o.SetRoot(doc.get());
    // The feed runs down the sheet in portrait and across it in landscape, so the axis index that
    // the correction touches depends on the orientation.
    const int along = sheet->IsPortrait() ? 1 : 0;
    const int across = 1 - along;
    EXPECT_EQ(o.GetPrinterResolution(along, false), 300);
    // The correction counts in thousandths and the result is cut: 300 * 1.015 = 304.5 gives 304,
    // and 300 * 0.985 = 295.5 gives 295. At -999 almost nothing is left, and the lower limit of 90
    // takes over.
    const std::pair<int, int> cases[] = {{15, 304}, {-15, 295}, {-999, 90}, {0, 300}};
    for (auto [correction, expected] : cases) {
        printer->m_nFeedCorrection = correction;
        EXPECT_EQ(o.GetPrinterResolution(along, false), expected) << correction;
        EXPECT_EQ(o.GetPrinterResolution(across, false), 300) << correction;
        // With true as the second argument the correction is left out, so the plain 300 comes back
        // for each case.
        EXPECT_EQ(o.GetPrinterResolution(along, true), 300) << correction;
    }
    // Unequal resolutions give MaxiCode its stepped size: 300 dots, 16 - 5 per module.
    printer->m_nFeedCorrection = 15;
    o.barcodeData.protocol = kProtoMaxicode;
    o.m_rect = CRect(720, 720, 720 + 1440, 720 + 720);
    const CRect dots = o.GetRect();
    EXPECT_EQ(dots.left, 720);
    EXPECT_EQ(dots.Width(), 1440 * 300 * 11 / 720);
    EXPECT_EQ(dots.Height(), 720 * 11 * 300 / 720);
    printer->m_nFeedCorrection = 0;
}

}  // namespace
}  // namespace ngxcore
