// Barcodes whose data went through the data field's rules and Done print
// symbols that an independent decoder reads back as the typed data.
#include "BarcodeTestSupport.h"

#include "../../engine/bridge/PrintImageGrey.h"
#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/EditBarcodeDataInput.h"
#include "BarcodeTestImage.h"
#include "Database/ControlCode.h"

#include <functional>

using bcd_test::BarcodeTest;
using P = CoreBcdProtocol;

namespace {

// One symbol to print and read back. An empty symbologyId leaves the decoder's identifier
// unchecked, and an empty setUp leaves the barcode as initBarcodeInfo made it.
struct Case {
    int64_t protocol;
    std::function<void(EditBarcodeDataInput&)> enter;  // what the user does in the sheet
    const char* formats;
    std::string text;
    std::string symbologyId = {};
    std::function<void(NCWBarcode&)> setUp = {};
};

// Adds one character at a time at the end, with the caret behind it. The text is read back from
// the input before each key, so a character the rules refused or rewrote is not carried into the
// next step.
void type(EditBarcodeDataInput& in, const QString& keys) {
    for (QChar k : keys) {
        const QString t = in.text() + k;
        in.textChanged(t, {t.size(), 0});
    }
}

// The lambda keeps the bare pointer, so the keys must outlive the case table; string literals do.
auto typed(const char* keys) {
    return [keys](EditBarcodeDataInput& in) { type(in, QString::fromUtf8(keys)); };
}

}  // namespace

class DecodeTest : public BarcodeTest {};

TEST_F(DecodeTest, EnteredDataPrintsWhatADecoderReadsBack) {
    // For check-digit kinds the text is longer than the keys. EAN13 weighs 400638133393 by 1 and 3
    // in turn to 89, so the printed symbol ends in 1 to reach 90.
    const std::vector<Case> cases = {
        {P::CODE39, typed("ab1"), "Code39", "AB1"},
        {P::CODE128,
         [](EditBarcodeDataInput& in) {
             type(in, QStringLiteral("AB"));
             in.insertControlCode(ControlCode(ControlCode::HT).visibleString());
             type(in, QStringLiteral("C"));
         },
         "Code128", "AB\tC"},
        {P::EAN13, typed("400638133393"), "EAN13", "4006381333931"},
        {P::UPCA, typed("03600029145"), "UPCA", "036000291452"},
        {P::UPCE, typed("042100"), "UPCE", "00421001"},
        {P::EAN8, typed("9638507"), "EAN8", "96385074"},
        {P::ITF25, typed("123456"), "ITF", "123456"},
        {P::ISBN5, typed("97800000000012345"), "EAN13", "9780000000002 12345"},
        {P::RSS, typed("0950110153000"), "DataBar", "09501101530003", {},
         [](NCWBarcode& b) { b.DataBar()->setAuto01(true); }},
        {P::CODABAR, typed("A123B"), "Codabar", "123"},
        {P::EAN128, typed("(01)09501101530008"), "Code128", "0109501101530008", "]C1"},
        {P::QRCODE,
         [](EditBarcodeDataInput& in) {
             type(in, QStringLiteral("L1"));
             // The line feed entered here is expected back from the symbol as CR LF.
             type(in, QStringLiteral("\n"));
             type(in, QStringLiteral("L2"));
         },
         "QRCode", "L1\r\nL2"},
        {P::QRCODE, typed("A,B"), "QRCode", "AB", {}, [](NCWBarcode& b) { b.QRCode()->setEnableSeparate(true); }},
        {P::PDF417, typed("Nuvex PDF417"), "PDF417", "Nuvex PDF417"},
        {P::MAXICODE, typed("NUVEX MAXICODE 4"), "MaxiCode", "NUVEX MAXICODE 4"},
    };
    for (const Case& c : cases) {
        auto b = make(c.protocol);
        ASSERT_TRUE(b);
        EditBarcodeDataInput in;
        in.setBarcode(b);
        in.initBarcodeInfo();
        // Options have to be in place before loadData and the first key, since the data is entered
        // under them.
        if (c.setUp) c.setUp(*b);
        in.loadData();
        c.enter(in);
        ASSERT_TRUE(in.doneEnabled()) << c.protocol << " " << in.text().toStdString();
        in.storeData(std::nullopt);
        NGXDocument::addObject(b, doc->ngx());
        const auto image = doc->ngx().getPrintingImage(0);
        ASSERT_TRUE(image) << c.protocol;
        nuvex::testing::DecodeOptions options;
        options.formats = c.formats;
        // Without its start and stop letters the Codabar entry A123B reads as 123.
        options.returnCodabarStartEnd = false;
        // These two kinds print a second small symbol beside the EAN13; the expected text has its
        // digits after a space.
        options.requireEanAddOn = c.protocol == P::ISBN2 || c.protocol == P::ISBN5;
        const auto decoded = nuvex::testing::Decode(bridge_test::ToGrey(*image), options);
        EXPECT_TRUE(decoded.ok) << c.protocol << " " << decoded.error;
        EXPECT_EQ(decoded.text, c.text) << c.protocol;
        if (!c.symbologyId.empty()) {
            EXPECT_EQ(decoded.symbologyId, c.symbologyId) << c.protocol;
        }
        // The cases share one document, so each symbol is removed before the next is printed;
        // otherwise the decoder could find an earlier one.
        doc->ngx().sheet().objectManager().deleteObject(*b);
    }
}
