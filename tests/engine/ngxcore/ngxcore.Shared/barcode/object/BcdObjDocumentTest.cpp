// A barcode in a document sizes its symbol for the sheet's printer.
#include <gtest/gtest.h>

#include "../../document/DocumentTestSupport.h"
#include "barcode/object/BcdObj.h"

namespace ngxcore {
namespace {

class BcdInDocument : public document_test::EngineTest {};

TEST_F(BcdInDocument, SizesFollowThePrinterResolution) {
    auto doc = NewDocument(u"Label One");
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetLayoutSheet(), nullptr);
    CBcdObj o(CRect(0, 0, 100, 720));
    o.SetRoot(doc.get());
    const int r = o.GetBasePrinterResolution();
    EXPECT_EQ(r, int(doc->GetLayoutSheet()->GetPrinterResolution().cx));
    o.barcodeData.protocol = kProtoQrcode;
    o.SetText(u"1", false);
    ASSERT_EQ(o.PatternKind(), int(kProtoQrcode));
    const int cell = std::max(2, int(4 * r / 180.0 + 0.3));
    EXPECT_EQ(o.m_rect.Width(), int((int64_t(cell) * 25 * 720 + r / 2) / r));
    CBcdObj outside(CRect(0, 0, 100, 720));
    EXPECT_EQ(outside.GetBasePrinterResolution(), 360);
}

}  // namespace
}  // namespace ngxcore
