// The shared rendering and decoding helpers must read back a symbol made by an
// independent encoder; otherwise every barcode test built on them proves nothing.
#include "BarcodeTestImage.h"

#include <gtest/gtest.h>
#include "ZintReference.h"

#include <zint.h>

using namespace nuvex::testing;


TEST(BarcodeTestImage, DecodesZintSymbols)
{
    struct Case {
        int symbology;
        std::string data;
        std::string format;
        int rowHeight;
    } cases[] = {
        {BARCODE_CODE128, "Hello 123", "Code128", 40},
        {BARCODE_QRCODE, "https://example.org/label", "QRCode", 1},
        {BARCODE_DATAMATRIX, "DATA MATRIX 0123", "DataMatrix", 1},
    };
    for (const auto& c : cases) {
        auto rows = ZintEncode(c.symbology, c.data).rows;
        ASSERT_FALSE(rows.empty()) << c.format;
        if (c.rowHeight > 1) rows.resize(1);
        auto d = Decode(RenderModuleRows(rows, 3, c.rowHeight, 10));
        EXPECT_TRUE(d.ok) << c.format << ": " << d.error;
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.text, c.data);
    }
}

TEST(BarcodeTestImage, WidthsToModules)
{
    EXPECT_EQ(WidthsToModules({2, 1, 3}), "110111");
    EXPECT_EQ(WidthsToModules({1, 2}, false), "011");
}
