// Thumbnails of a label and pictures of the engine's fills, read back by an
// independent image library.
#include "ApiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

class DocumentImagesTest : public ApiTest {};

// The image as straight RGBA bytes, the order PIL reads them in.
std::string Rgba(const NCWRasterImage& image) {
    std::string out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);
            const uint8_t a = p >> 24;
            // Undoes the multiplication by alpha: at alpha 128 a stored 64 becomes 64 * 255 / 128
            // = 127. Alpha 0 gives 0 instead of a division by zero, and the cap keeps a channel
            // larger than its alpha from wrapping in the byte.
            auto straight = [&](int shift) {
                const uint32_t c = (p >> shift) & 0xFF;
                return char(a ? std::min<uint32_t>(255, c * 255 / a) : 0);
            };
            out += straight(16);
            out += straight(8);
            out += straight(0);
            out += char(a);
        }
    return out;
}

TEST_F(DocumentImagesTest, ThumbnailIsTheSheetAtScaleInsideATransparentBorder) {
    NCWNgx doc(NCWPrinter::HV_620W);
    ASSERT_TRUE(AddText(doc, "thumbnail"));
    const DRect sheet = doc.sheet().paper().getRealSheetRect();
    // Prints the highest alpha in the two outermost pixels, then the highest inside them. The
    // script goes to the shell between double quotes, so it can hold only single ones.
    const std::string script =
        "import sys; from PIL import Image; w, h = int(sys.argv[2]), int(sys.argv[3]); "
        "im = Image.frombytes('RGBA', (w, h), open(sys.argv[1], 'rb').read()); a = im.getchannel('A'); "
        "border = [a.getpixel((x, y)) for x in range(w) for y in range(h) "
        "if min(x, y, w - 1 - x, h - 1 - y) < 2]; "
        "print(max(border), a.crop((2, 2, w - 2, h - 2)).getextrema()[1])";
    // The sheet's height at 0.5 ends on half a pixel; at 0.2 on 0.4 of one.
    for (double scale : {0.2, 0.5}) {
        const auto image = doc.getThumbnailImage(scale);
        ASSERT_TRUE(image);
        // Two clear pixels on either side make the 4, and the sum is cut, not rounded: a scaled
        // side of 100.5 gives 104.
        EXPECT_EQ(image->width, int(4 + sheet.size.width * scale));
        EXPECT_EQ(image->height, int(4 + sheet.size.height * scale));
        TempFolder tmp;
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before Python opens the file.
        std::ofstream(tmp / "t.rgba", std::ios::binary) << Rgba(*image);
        // Both border pixels are clear on every side; the label inside is drawn.
        EXPECT_EQ(Shell("/usr/bin/python3 -c \"" + script + "\" '" + tmp / "t.rgba" + "' " +
                        std::to_string(image->width) + " " + std::to_string(image->height)),
                  "0 255\n")
            << scale;
    }

    // The width asked for includes the border: taken for the sheet alone, it would come out near
    // 108.
    const auto wide = doc.getThumbnailImageWidth(104);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->width, 104, 1);
    const auto high = doc.getThumbnailImageHeight(60);
    ASSERT_TRUE(high);
    EXPECT_NEAR(high->height, 60, 1);
    // 1e300 is finite, but no image size can hold the result.
    for (double bad : {0.0, -1.0, std::nan(""), 1e300}) EXPECT_FALSE(doc.getThumbnailImage(bad)) << bad;
}

TEST_F(DocumentImagesTest, PatternImagesAreWholePixelsOnOpaqueWhite) {
    NCWNgx doc(NCWPrinter::HV_620W);
    // Sizes are cut here too: 10.9 would round to 11.
    const auto image = doc.getPatternImage({10.9, 5.2}, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 10);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->pixel(0, 0), 0xFFFFFFFFu);
    const auto texture = doc.getTextureImage({40, 40}, 1, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 40);
    // One side that is not a number is enough to get no image.
    EXPECT_FALSE(doc.getPatternImage({std::nan(""), 4}, 1));
}

}  // namespace
