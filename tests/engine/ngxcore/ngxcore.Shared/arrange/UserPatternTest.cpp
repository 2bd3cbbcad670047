// The pattern fill and the page background: layout of the copies, the
// seamless fit, the image source and the background element.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "../outline/PrintPage.h"
#include "ArrangeTestSupport.h"
#include "../picture/ScreenTintSupport.h"
#include "arrange/UserPatternObj.h"
#include "document/BkgrObj.h"
#include "fonts/NxFreeType.h"
#include "image/BitmapFormat.h"
#include "image/BmpHeader.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "objects/NxObjRoot.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/PolyObj.h"

using namespace ngxcore;

namespace {

// A file that cannot be opened gives an empty vector, not an error; callers check for that, and
// one test uses it to get an empty bitmap.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

class Pattern : public arrange_test::ArrangeTest {
protected:
    std::string Temp() const { return ctrl.GetCurrentTempFolder(); }
    // An image written by Pillow into the package's folder.
    std::vector<unsigned char> MakeImage(const std::string& name, const std::string& format) {
        const std::string path = Temp() + name;
        // Red follows x and green follows y, so no two pixels are alike and a flipped or shifted
        // copy would not compare equal. The largest values, 190 and 235, still fit in a byte.
        document_test::Shell("/usr/bin/python3 -c \"from PIL import Image; im = Image.new('RGB', (96, 48)); "
                             "[im.putpixel((x, y), (x * 2, y * 5, 90)) for x in range(96) for y in range(48)]; "
                             "im.save('" + path + "', '" + format + "')\"");
        return ReadFile(path);
    }
    std::unique_ptr<CUserPatternObj> ImagePattern(const std::vector<unsigned char>& bytes, const char16_t* name) {
        auto p = std::make_unique<CUserPatternObj>(CRect(0, 0, 1000, 500));
        p->SetRoot(doc.get());
        // The pattern is switched to an image before SetProperties, and the properties are read
        // out first so that only the three image fields differ from what the object already holds.
        p->m_bTextPattern = false;
        _UserPatternProperty prop;
        p->GetProperties(prop);
        prop.imageName = name;
        prop.pImageData = const_cast<unsigned char*>(bytes.data());
        prop.imageSize = uint32_t(bytes.size());
        p->SetProperties(prop);
        return p;
    }
};

}  // namespace

TEST_F(Pattern, TheFirstCopyLineAndTheCopiesOfEveryRow) {
    CUserPatternObj p(CRect(100, 200, 400, 300));
    p.m_nTextLength = 120;
    p.m_nLineHeight = 30;
    const CRect first = p.GetFirstTextRect();
    // The rectangle has no height: top and bottom are both 200 + 30, one line height below the
    // frame's top, and the width is the text length.
    EXPECT_EQ(first, CRect(100, 230, 220, 230));

    CUserPatternObj q(CRect(0, 0, 100, 50));
    q.m_nTextLength = 40;
    q.m_nLineHeight = 10;
    q.m_dTextColumnSpace = q.m_dTextLineSpace = 0;
    // 100 / 48 and 50 / 11 round up to 3 columns and 5 rows; two more of each are laid so that
    // shifted rows still reach the edges.
    const std::vector<CRect> copies = q.CopyRects(48, 11);
    ASSERT_EQ(copies.size(), 35u) << "7 rows of 5 copies";
    const int64_t x0 = copies[0].left;
    // Each row moves on by 75 percent of the column step, 36, and wraps at 48: 72 leaves 24, 108
    // leaves 12 and 144 leaves 0, so the fifth row lines up with the first.
    const int shifts[] = {0, 36, 24, 12, 0};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(copies[size_t(j) * 5].left - x0, shifts[j]) << j;
        EXPECT_EQ(copies[size_t(j) * 5 + 1].left - copies[size_t(j) * 5].left, 48);
    }
    // Spacings from a file that would ask for millions of copies draw none.
    CUserPatternObj big(CRect(0, 0, 100000, 100000));
    big.m_nTextLength = 40;
    big.m_nLineHeight = 10;
    EXPECT_TRUE(big.CopyRects(1.5, 0.5).empty());
}

TEST_F(Pattern, PositionsAreCentresInPerMilleAndTheFitRepeatsExactly) {
    int32_t pos[2];
    // The two inner numbers are the advances and 60 is the whole length: the centres lie at 15 and
    // 45, which is 250 and 750 per mille.
    CUserPatternObj::GetDivTbl(pos, 60, {0, 30, 30, 0}, 2);
    EXPECT_EQ(pos[0], 250);
    EXPECT_EQ(pos[1], 750);
    // The second centre lies at 10 + 20 = 30, the whole length. That would be 1000, but positions
    // stop at 999.
    CUserPatternObj::GetDivTbl(pos, 30, {0, 10, 40, 0}, 2);
    EXPECT_EQ(pos[1], 999);

    CUserPatternObj p(CRect(0, 0, 1000, 400));
    p.m_nTextLength = 90;
    p.m_nLineHeight = 20;
    p.m_nTextColumnSpace = 20;
    p.m_nTextLineSpace = 10;
    p.m_nOffset = 75;
    p.m_nSeamless = 1;
    p.m_bAdjustSpace = true;
    // The step is 90 plus 20 percent, 108, and 1000 / 108 is nearest to 9 columns. Each gets
    // 111.1, so the spacing is 21.1 / 90 = 23.46 percent. The integer member keeps 23 for display
    // and storage, while the double keeps the fraction that makes nine copies end exactly at 1000.
    p.AdjustSpace(1000);
    EXPECT_EQ(p.m_nTextColumnSpace, 23);
    EXPECT_EQ(p.m_nTextLineSpace, 10);
    EXPECT_NEAR(9 * (90 + 90 * p.m_dTextColumnSpace / 100), 1000.0, 1e-6) << "nine copies fill the length";
    p.m_nTextColumnSpace = 5;
    // The fit above cleared m_bAdjustSpace, so this call leaves the new value alone.
    p.AdjustSpace(1000);
    EXPECT_EQ(p.m_nTextColumnSpace, 5) << "no second fit without a new request";
}

TEST_F(Pattern, TilesAndColourDepth) {
    ByteArray rows(new unsigned char[size_t(BitmapRowBytes(96, 24)) * 48]());
    ByteArray bmp = BitmapDataToBMPFileFormat24(rows.get(), 96, 48, 0);
    std::vector<unsigned char> bytes(bmp.get(), bmp.get() + BmpFileSize(bmp.get()));
    auto p = ImagePattern(bytes, u"tile.bmp");
    // One pixel is 3.75 units: 96 becomes 360 and 48 becomes 180.
    EXPECT_EQ(p->GetOrgSize(), CSize(360, 180));
    p->m_nAngle = 90;
    // At 90 degrees the region is measured along the turned axes, so width and height change
    // places; the tolerance of 1 is for rounding in the rotation.
    p->m_rect = CRect(0, 0, 300, 100);
    const CRect g = p->GetDrawRegion();
    EXPECT_NEAR(double(g.Width()), 100, 1);
    EXPECT_NEAR(double(g.Height()), 300, 1);

    _UserPatternProperty prop;
    p->GetProperties(prop);
    prop.watermark = true;
    prop.colorDepth = 55;
    // With the watermark on, the passed depth of 55 is not taken: the colour depth becomes 0 and
    // the watermark keeps its own 70.
    p->SetProperties(prop);
    EXPECT_EQ(p->m_nColorDepth, 0);
    EXPECT_EQ(p->m_nWatermarkDepth, 70);

    // A depth from a file far beyond 100 fades the tile as any depth past the
    // point where every pixel saturates does.
    std::vector<unsigned char> faded[2];
    for (int i = 0; i < 2; ++i) {
        auto q = ImagePattern(bytes, u"tile.bmp");
        q->m_nColorDepth = i == 0 ? 400 : 1000000000;
        q->MakeCashBmp();
        faded[i] = q->m_pCashBmp;
    }
    ASSERT_FALSE(faded[0].empty());
    EXPECT_EQ(faded[1], faded[0]);
}

TEST_F(Pattern, AOneBitImageTakesTheCanvasColours) {
    ByteArray rows(new unsigned char[size_t(BitmapRowBytes(16, 1)) * 4]());
    ByteArray bmp = BitmapDataToBMPFileFormat1(rows.get(), 16, 4, 0);
    std::vector<unsigned char> bytes(bmp.get(), bmp.get() + BmpFileSize(bmp.get()));
    auto p = ImagePattern(bytes, u"mono.bmp");
    ASSERT_FALSE(p->m_pBmp.empty());
    std::vector<unsigned char> mono = CUserPatternObj::MakeMonoChromeBitmap(p->m_pBmp, nullptr);
    ASSERT_EQ(mono, p->m_pBmp) << "a 1-bit image is copied whole";
    test::Page page(10, 10, 72);
    // Colours are 0xBBGGRR, so 0x0000FF is red and 0x00FF00 is green.
    page.canvas.SetTextColor(0x0000FF);
    page.canvas.SetBkColor(0x00FF00);
    ASSERT_TRUE(p->SetColorToMonochromeBMP(&page.canvas, mono));
    BmpHeader h;
    ASSERT_TRUE(ReadBmpHeader(mono.data(), mono.size(), h));
    // The colour table follows the 14-byte file header and the info header, in entries of four
    // bytes ordered blue, green, red and reserved. That is why red is read from ink[2].
    const unsigned char* table = mono.data() + 14 + h.infoSize;
    // Either table entry may be the dark one, so the original's two entries are compared by the
    // sum of their channels before looking for the ink.
    const bool firstDark = bytes[14 + h.infoSize] + bytes[15 + h.infoSize] + bytes[16 + h.infoSize] <
                           bytes[18 + h.infoSize] + bytes[19 + h.infoSize] + bytes[20 + h.infoSize];
    const unsigned char* ink = table + (firstDark ? 0 : 4);
    EXPECT_EQ(ink[2], 0xFF) << "the dark entry takes the text colour (red)";
    EXPECT_EQ(ink[1], 0x00);
    // No such file exists, so this is an empty bitmap, which has no colour table to set and must
    // be refused.
    std::vector<unsigned char> colour = ReadFile(Temp() + "none");
    EXPECT_FALSE(p->SetColorToMonochromeBMP(&page.canvas, colour));
}

// On screen a grey pattern image takes the medium's colours: black the ink
// and white the paper, to the level, whichever way each channel runs.
TEST_F(Pattern, AGreyImageOnScreenTakesTheMediumsInkAndPaper) {
    // One row: a black pixel, then a white one.
    std::vector<unsigned char> bytes(54 + 8, 0);
    bmpbytes::PutBmp24Headers(bytes.data(), 2, 1, 62, 8);
    std::fill_n(&bytes[57], 3, 0xFF);
    auto p = ImagePattern(bytes, u"grey.bmp");
    ASSERT_TRUE(p->IsGrayScale());
    p->m_nColorDepth = 100;  // unfaded
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->m_bMonoDefault = false;
    // Ink and paper change while the pattern stays the same object, so a bitmap coloured for one
    // medium must not be reused for the next.
    for (const auto& m : screen_tint::Media()) {
        sheet->m_rgbMonoInk = m.ink;
        sheet->m_rgbMonoPaper = m.paper;
        const auto drawn = screen_tint::LeftAndRight([&p](NxCanvas& canvas) {
            // The two pixels are stretched over the target, so the left half shows what black
            // became and the right half what white became.
            EXPECT_TRUE(p->DrawBMP(&canvas, CRect(0, 0, 100, 50),
                                   INxObj::DrawFlag(INxObj::Mono | INxObj::MonoWithPaperColor), CRect(0, 0, 2, 1)));
        });
        EXPECT_EQ(drawn, std::make_pair(m.black, m.white)) << std::hex << m.ink << " on " << m.paper;
    }
}

TEST_F(Pattern, ImagesGoIntoThePackageAsTheyCameOrAsBitmaps) {
    const std::vector<unsigned char> jpeg = MakeImage("in.jpg", "JPEG");
    ASSERT_GT(jpeg.size(), 100u);
    auto j = ImagePattern(jpeg, u"photo.jpg");
    ASSERT_FALSE(j->m_pBmp.empty());
    xmlNodePtr bg = ctrl.CreateNode("style:backGround", body);
    j->SerializeXML(ctrl, bg, true);
    xmlNodePtr detail = ctrl.GetNode("style:userPatternDetail", bg, 0);
    // The member gets a unique name when it is written, so the test reads it from the element
    // instead of expecting photo.jpg.
    const std::u16string name = ctrl.GetAttributeString("fileName", detail);
    ASSERT_FALSE(name.empty());
    const std::string file(name.begin(), name.end());
    EXPECT_EQ(file.substr(file.size() - 4), ".jpg");
    // cmp prints nothing for equal files, so the echo is what proves the match.
    EXPECT_EQ(document_test::Shell("cmp '" + Temp() + "in.jpg' '" + Temp() + file + "' && echo same"), "same\n");

    const std::vector<unsigned char> png = MakeImage("in.png", "PNG");
    auto q = ImagePattern(png, u"picture.png");
    xmlNodePtr bg2 = ctrl.CreateNode("style:backGround", body);
    q->SerializeXML(ctrl, bg2, true);
    const std::u16string name2 = ctrl.GetAttributeString("fileName", ctrl.GetNode("style:userPatternDetail", bg2, 0));
    const std::string file2(name2.begin(), name2.end());
    ASSERT_EQ(file2.substr(file2.size() - 4), ".bmp");
    // The PNG is stored as a bitmap, so its bytes cannot be compared; the decoded pixels can.
    const std::string same = document_test::Shell(
        "/usr/bin/python3 -c \"from PIL import Image; a = Image.open('" + Temp() + "in.png').convert('RGB'); "
        "b = Image.open('" + Temp() + file2 + "').convert('RGB'); print(list(a.getdata()) == list(b.getdata()))\"");
    EXPECT_EQ(same, "True\n");

    // An image background reads back and writes the same element, but for
    // the new member's unique name.
    CBkgrObj image;
    image.SetRoot(doc.get());
    _BackgroundProperty bp;
    image.GetProperties(bp);
    bp.drawProperty.fillMethod = 4;
    bp.drawProperty.brushStyle = 1;
    // Fill method 4 goes with the image here, as 3 goes with the text pattern in the test of the
    // text background. The JPEG bytes must outlive the SetProperties call that reads them.
    bp.userPatternProperty.imageName = u"photo.jpg";
    bp.userPatternProperty.pImageData = const_cast<unsigned char*>(jpeg.data());
    bp.userPatternProperty.imageSize = uint32_t(jpeg.size());
    image.SetProperties(bp);
    xmlNodePtr s1 = ctrl.CreateNode("style:sheet", body);
    image.SerializeXML(ctrl, s1, true);
    CBkgrObj imageBack;
    imageBack.SerializeXML(ctrl, s1, false);
    EXPECT_EQ(imageBack.m_nFillMethod, 4);
    xmlNodePtr s2 = ctrl.CreateNode("style:sheet", body);
    imageBack.SerializeXML(ctrl, s2, true);
    // Each write stores the image under a new name, so the attribute is dropped from both elements
    // before they are compared.
    for (xmlNodePtr s : {s1, s2})
        xmlUnsetProp(ctrl.GetNode("style:userPatternDetail", ctrl.GetNode("style:backGround", s, 0), 0),
                     BAD_CAST "fileName");
    // Without this check, two elements that had both lost their image detail would compare equal.
    EXPECT_NE(C14n(s1).find("userPatternDetail"), std::string::npos);
    EXPECT_EQ(C14n(s1), C14n(s2));

    // Reading takes the member back.
    CUserPatternObj back;
    back.SetRoot(doc.get());
    // A pattern starts as text, so the kind is set before reading.
    back.m_bTextPattern = false;
    back.SerializeXML(ctrl, bg, false);
    EXPECT_EQ(back.m_pSource, jpeg);
}

TEST_F(Pattern, OutsideNamesAndBrokenBitmapsLoadNothing) {
    // The file really exists one level above the package folder, so an empty result shows that the
    // name was refused and not just that nothing was found.
    std::ofstream(Temp() + "../x.jpg") << "outside";
    // The names cover parent folders, an absolute path, and a subfolder written with either kind
    // of separator.
    for (const char* name : {"../../x.jpg", "../x.jpg", "/etc/hosts", "a/b.jpg", "a\\\\b.jpg"}) {
        xmlNodePtr bg = ctrl.CreateNode("style:backGround", body);
        xmlNodePtr d = ctrl.CreateNode("style:userPatternDetail", bg);
        ctrl.SetAttributeString("fileName", name, d);
        CUserPatternObj p;
        p.m_bTextPattern = false;
        p.SerializeXML(ctrl, bg, false);
        EXPECT_TRUE(p.m_pSource.empty()) << name;
        EXPECT_TRUE(p.m_pBmp.empty()) << name;
    }
    std::remove((Temp() + "../x.jpg").c_str());

    ByteArray rows(new unsigned char[size_t(BitmapRowBytes(8, 24)) * 8]());
    ByteArray bmp = BitmapDataToBMPFileFormat24(rows.get(), 8, 8, 0);
    std::vector<unsigned char> bytes(bmp.get(), bmp.get() + BmpFileSize(bmp.get()));
    // Offset 22 is the lowest byte of the height in a BMP header. The pixel data stays as it was,
    // 8 rows of 24 bytes.
    bytes[22] = 0x40;  // a height of 16448 rows that the bytes do not hold
    auto p = ImagePattern(bytes, u"big.bmp");
    EXPECT_TRUE(p->m_pBmp.empty());
    // A metafile name does not let a bitmap past the check: its bytes would
    // still be drawn and faded as a bitmap.
    for (const char* name : {"big.bmp", "big.wmf", "big.emf"}) {
        {
            // The inner braces end the stream, which flushes and closes the file before the
            // pattern reads it.
            std::ofstream(Temp() + name, std::ios::binary)
                .write(reinterpret_cast<char*>(bytes.data()), long(bytes.size()));
        }
        xmlNodePtr bg = ctrl.CreateNode("style:backGround", body);
        ctrl.SetAttributeString("fileName", name, ctrl.CreateNode("style:userPatternDetail", bg));
        CUserPatternObj fromPackage;
        fromPackage.m_bTextPattern = false;
        fromPackage.SerializeXML(ctrl, bg, false);
        EXPECT_TRUE(fromPackage.m_pBmp.empty()) << name;
        EXPECT_TRUE(fromPackage.m_pSource.empty()) << name;
    }
}

TEST_F(Pattern, WatermarkDepthAndDefaultsOfTheDetailElement) {
    xmlNodePtr bg = ctrl.CreateNode("style:backGround", body);
    xmlNodePtr d = ctrl.CreateNode("style:userPatternDetail", bg);
    ctrl.SetAttributeBOOL("watermark", true, d);
    ctrl.SetAttributeLong("colorDepth", 40, d);
    CUserPatternObj p;
    p.SetRoot(doc.get());
    // With the watermark flag set, the element's depth belongs to the watermark and the colour
    // depth becomes 0. Writing must put the 40 back: storing the 0 instead would lose the
    // watermark's depth on the next reading.
    p.SerializeXML(ctrl, bg, false);
    EXPECT_EQ(p.m_nWatermarkDepth, 40);
    EXPECT_EQ(p.m_nColorDepth, 0);
    xmlNodePtr again = ctrl.CreateNode("style:backGround", body);
    p.SerializeXML(ctrl, again, true);
    EXPECT_EQ(ctrl.GetAttributeLong("colorDepth", ctrl.GetNode("style:userPatternDetail", again, 0)), 40);

    xmlNodePtr bare = ctrl.CreateNode("style:backGround", body);
    ctrl.CreateNode("style:userPatternDetail", bare);
    CUserPatternObj plain;
    // A detail element without attributes reads as full depth, 100.
    plain.SerializeXML(ctrl, bare, false);
    EXPECT_EQ(plain.m_nColorDepth, 100);
}

TEST_F(Pattern, TextBackgroundRoundTripsAndDraws) {
    CBkgrObj bk;
    ASSERT_NE(bk.m_pUserPattern, nullptr) << "the pattern area installs its maker";
    bk.SetRoot(doc.get());
    bk.MoveTo(tagRECT{0, 0, 2000, 1000});
    _BackgroundProperty prop;
    bk.GetProperties(prop);
    prop.drawProperty.fillMethod = 3;
    prop.drawProperty.brushStyle = 1;
    prop.userPatternProperty.text = u"Nuvex";
    prop.userPatternProperty.fontProperty.fontName = u"DejaVu Sans";
    prop.userPatternProperty.fontProperty.fontSize = 120;
    prop.userPatternProperty.columnSpace = 20;
    prop.userPatternProperty.lineSpace = 10;
    prop.userPatternProperty.colorDepth = 100;
    // SetProperties passes the draw fields to the background and the pattern fields to the pattern
    // it holds, so one call sets both.
    bk.SetProperties(prop);
    EXPECT_EQ(bk.m_nFillMethod, 3);
    xmlNodePtr sheet = ctrl.CreateNode("style:sheet", body);
    bk.SerializeXML(ctrl, sheet, true);
    CBkgrObj back;
    // The reading background has no document set, so the element alone must be enough to restore
    // the text and its glyphs.
    back.SerializeXML(ctrl, sheet, false);
    EXPECT_EQ(back.m_nFillMethod, 3);
    _UserPatternProperty read;
    back.GetUserPatternProperties(read);
    EXPECT_EQ(read.text, u"Nuvex");
    auto* pattern = dynamic_cast<CUserPatternObj*>(back.m_pUserPattern);
    ASSERT_NE(pattern, nullptr);
    // The pattern that was read must end up with the same glyph indices as the one that was
    // written, so the font has to survive the trip along with the text.
    EXPECT_EQ(pattern->m_vecGlyph, dynamic_cast<CUserPatternObj*>(bk.m_pUserPattern)->m_vecGlyph);
    // The pattern shapes as arranged text does.
    GlyphLine arranged;
    arranged.Shape(u"Nuvex", pattern->m_fontCur.elfLogFont, false, nullptr);
    EXPECT_EQ(pattern->m_vecGlyph, arranged.glyphs);
    xmlNodePtr sheet2 = ctrl.CreateNode("style:sheet", body);
    back.SerializeXML(ctrl, sheet2, true);
    // The second write must equal the first in canonical form, so that repeated saving does not
    // change the element.
    EXPECT_EQ(C14n(sheet), C14n(sheet2));

    test::Page page(200, 100, 72);
    ASSERT_TRUE(page.ok);
    // Seamless drawing has to be allowed on the background before Draw; it is passed down to the
    // pattern.
    bk.SetSeamlessEnable(true);
    bk.Draw(&page.canvas, uint32_t(INxObj::Print | INxObj::Sample));
    page.Snap();
    EXPECT_GT(page.MarkedOutside(0, 0, 0, 0), 100);

    std::unique_ptr<INxObj> clone(bk.Clone());
    auto* copy = dynamic_cast<CBkgrObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The clone needs a pattern object of its own: with a shared one, a change to either
    // background would show in the other.
    EXPECT_NE(copy->m_pUserPattern, bk.m_pUserPattern);
}

TEST_F(Pattern, ImportFromAFileKeepsAJpegAsItCameAndABitmapAsDecoded) {
    const std::vector<unsigned char> jpeg = MakeImage("import.jpg", "JPEG");
    const std::vector<unsigned char> png = MakeImage("import.png", "PNG");
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());
    CUserPatternObj p(CRect(0, 0, 1000, 500));
    p.SetRoot(doc.get());

    const std::string jpegPath = Temp() + "import.jpg";
    p.m_strFileName = std::u16string(jpegPath.begin(), jpegPath.end());
    // ImportImage takes its path from m_strFileName, so the member is set before each call.
    ASSERT_TRUE(p.ImportImage());
    EXPECT_EQ(p.m_pSource, jpeg) << "a JPEG keeps its own bytes";
    EXPECT_EQ(p.m_nSourceSize, jpeg.size());
    EXPECT_EQ(p.GetDataType(), 0);
    // The data length is that of the decoded bitmap, not of the JPEG bytes in m_pSource, and the
    // size is in pixels.
    EXPECT_EQ(p.GetDataLength(), p.m_pBmp.size());
    EXPECT_EQ(p.GetDataSize(), CSize(96, 48));

    const std::string pngPath = Temp() + "import.png";
    p.m_strFileName = std::u16string(pngPath.begin(), pngPath.end());
    ASSERT_TRUE(p.ImportImage());
    EXPECT_EQ(p.m_pSource, p.m_pBmp) << "other kinds keep the decoded bitmap";

    p.m_strFileName = u"/nonexistent/none.png";
    EXPECT_FALSE(p.ImportImage());
    EXPECT_EQ(p.GetDataSize(), CSize(48, 48));
    EXPECT_EQ(p.GetDataType(), -1);
    EXPECT_EQ(p.GetDataLength(), 0u);
    p.m_strFileName.clear();
    EXPECT_FALSE(p.ImportImage());

    EXPECT_TRUE(CUserPatternObj::GetFileData(u"/nonexistent/none.png").empty());
    // The assignment inside the call also leaves the JPEG's path in m_strFileName.
    EXPECT_EQ(CUserPatternObj::GetFileData(p.m_strFileName = std::u16string(jpegPath.begin(), jpegPath.end())), jpeg);
    // A length of 0 copies nothing even though the pointer is valid; otherwise exactly that many
    // leading bytes are taken.
    EXPECT_TRUE(CUserPatternObj::CopyData(jpeg.data(), 0).empty());
    EXPECT_EQ(CUserPatternObj::CopyData(jpeg.data(), 3), std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + 3));
    EXPECT_EQ(CUserPatternObj::GetBaseResolution(), CSize(192, 192));
}

TEST_F(Pattern, SeamlessModesPropertiesAndSettings) {
    // The panel is shared by all patterns, so its mode is cleared here and again after use, to
    // keep one test's value out of the next.
    CUserPatternObj::GetUserPatternPanel()->m_nSeamlessPanel = -1;
    CUserPatternObj p(CRect(0, 0, 1000, 500));
    EXPECT_EQ(p.m_nSeamless, -1) << "no document: the printer decides nothing";
    EXPECT_EQ(p.m_nSeamlessSetting, -1);
    p.SetRoot(doc.get());
    // The low byte of the sheet's printer number decides the mode; the test works out the same
    // choice, so it holds for whatever printer the document has.
    const int printer = (NxObjRoot::LayoutSheet(doc.get())->GetPrinterID() & 0xFF) == 0x38 ? 1 : 0;
    // This mask makes the pattern take its mode from the printer, which needs the document set
    // above.
    EXPECT_TRUE(p.UpdateAttributes(0x80000000u, 0, nullptr));
    EXPECT_EQ(p.m_nSeamless, printer);
    EXPECT_EQ(p.m_nSeamlessSetting, printer);
    // 7 is neither of the modes the printer could choose, so any overwriting would show.
    p.m_nSeamless = p.m_nSeamlessSetting = 7;
    p.UpdateAttributes(0x100, 0, nullptr);
    EXPECT_EQ(p.m_nSeamless, 7) << "other masks leave the modes";
    EXPECT_EQ(p.m_nSeamlessSetting, 7);
    // The update runs from the pattern to the shared panel, which shows the mode of the pattern
    // last updated.
    EXPECT_TRUE(p.UpdatePanel(0x80000000u, 0, nullptr));
    EXPECT_EQ(CUserPatternObj::GetUserPatternPanel()->m_nSeamlessPanel, 7);
    CUserPatternObj::GetUserPatternPanel()->m_nSeamlessPanel = -1;

    // Properties: the watermark stores depth 0 and keeps its own depth; the
    // seamless flag sets both modes either way.
    _UserPatternProperty prop;
    p.GetProperties(prop);
    prop.text = u"ab";
    prop.colorDepth = 50;
    prop.watermark = true;
    prop.seamless = false;
    p.SetProperties(prop);
    EXPECT_EQ(p.m_nColorDepth, 0);
    EXPECT_EQ(p.m_nWatermarkDepth, 70);
    EXPECT_EQ(p.m_nSeamless, 0);
    EXPECT_EQ(p.m_nSeamlessSetting, 0);
    _UserPatternProperty read;
    p.GetProperties(read);
    EXPECT_EQ(read.colorDepth, 0);
    EXPECT_FALSE(read.seamless);
    xmlNodePtr bg = ctrl.CreateNode("style:backGround", body);
    p.SerializeXML(ctrl, bg, true);
    xmlNodePtr detail = ctrl.GetNode("style:userPatternDetail", bg, 0);
    // Although the colour depth is 0, the element gets the watermark's 70, which is the value a
    // reader takes back as the watermark depth.
    EXPECT_EQ(ctrl.GetAttributeLong("colorDepth", detail), 70);

    // The request is cleared first, so that finding it set afterwards proves that turning seamless
    // on asks for a new fit.
    p.m_bAdjustSpace = false;
    prop.seamless = true;
    prop.watermark = false;
    prop.fontProperty.fontName = u"DejaVu Sans";
    prop.fontProperty.bBold = true;
    p.SetProperties(prop);
    EXPECT_EQ(p.m_nSeamless, 1);
    EXPECT_EQ(p.m_nSeamlessSetting, 1);
    EXPECT_TRUE(p.m_bAdjustSpace);
    // With the watermark off, the same passed depth of 50 is now taken.
    EXPECT_EQ(p.m_nColorDepth, 50);
    EXPECT_EQ(arrange_test::Utf8(p.m_fontCur.elfStyle), "Bold");

    // An undecided mode is written false; an image pattern is never vertical.
    CUserPatternObj image;
    image.m_bTextPattern = false;
    image.m_bVertical = true;
    image.m_nSeamless = -1;
    xmlNodePtr imageBg = ctrl.CreateNode("style:backGround", body);
    image.SerializeXML(ctrl, imageBg, true);
    xmlNodePtr imageDetail = ctrl.GetNode("style:userPatternDetail", imageBg, 0);
    // The fallback passed here is true, so a false result means that the attribute was written and
    // not merely missing.
    EXPECT_FALSE(ctrl.GetAttributeBOOL("seamless", imageDetail, true));
    EXPECT_FALSE(ctrl.GetAttributeBOOL("vertical", imageDetail, true));
    // The element is changed by hand to say vertical, to show that the reader drops it for an
    // image and does not rely on the writer.
    ctrl.SetAttributeBOOL("vertical", true, imageDetail);
    image.SerializeXML(ctrl, imageBg, false);
    EXPECT_FALSE(image.m_bVertical);

    // A text pattern framed out reads back without the effect.
    CUserPatternObj framed;
    framed.m_fontCur.m_nEffect = 6;
    xmlNodePtr framedBg = ctrl.CreateNode("style:backGround", body);
    framed.SerializeXML(ctrl, framedBg, true);
    CUserPatternObj framedBack;
    framedBack.SerializeXML(ctrl, framedBg, false);
    EXPECT_EQ(framedBack.m_fontCur.m_nEffect, 0);

    // Copying attributes from another class changes nothing.
    CPolyObj other;
    const int depth = p.m_nColorDepth;
    // The call returns true even when the source is of another class, so true does not mean that
    // anything was copied.
    EXPECT_TRUE(p.CopyAttributes(&other, 0xFFFFFFFFu));
    EXPECT_EQ(p.m_nColorDepth, depth);

    // A template sets angle and row offset together: 1 gives 45 and 25, 2 gives 90 and 25, and 0
    // gives 0 and 75. The depth was 50 before and is 70 after them.
    p.LoadTemplate(1);
    EXPECT_EQ(p.m_nAngle, 45);
    EXPECT_EQ(p.m_nOffset, 25);
    p.LoadTemplate(2);
    EXPECT_EQ(p.m_nAngle, 90);
    EXPECT_EQ(p.m_nOffset, 25);
    p.LoadTemplate(0);
    EXPECT_EQ(p.m_nAngle, 0);
    EXPECT_EQ(p.m_nOffset, 75);
    EXPECT_EQ(p.m_nColorDepth, 70);

    // Resetting the members returns every setting to its default and keeps the text.
    p.m_bAdjustSpace = false;
    // The members are moved off their defaults first, so that each check after InitializeMember
    // shows a real reset.
    p.m_bNeedBalloon = p.m_bToolTipShowed = true;
    p.m_rcSeamlessIcon = CRect(1, 2, 3, 4);
    p.m_pGuidePoly = new CPolyObj;
    p.m_nTextColumnSpace = 3;
    p.InitializeMember();
    EXPECT_EQ(p.m_pGuidePoly, nullptr);
    EXPECT_TRUE(p.m_bAdjustSpace);
    EXPECT_FALSE(p.m_bNeedBalloon);
    EXPECT_FALSE(p.m_bToolTipShowed);
    EXPECT_TRUE(p.m_rcSeamlessIcon.IsRectEmpty());
    EXPECT_EQ(p.m_nTextColumnSpace, 20);
    // The mode goes back to undecided although a document is set; the printer's choice is not
    // applied again until the attributes are updated.
    EXPECT_EQ(p.m_nSeamless, -1);
    EXPECT_EQ(p.m_strText, u"ab");
}

TEST_F(Pattern, TheDocumentHandsOutTheBackgroundOfItsCurrentPage) {
    CBkgrObj* bk = doc->GetBkgrObj();
    ASSERT_NE(bk, nullptr);
    EXPECT_EQ(bk, dynamic_cast<CBkgrObj*>(doc->GetBackgroundObj()));
    // Of the three attribute groups asked about, the background accepts only the first.
    EXPECT_TRUE(bk->IsAtrEnable(0x1));
    EXPECT_FALSE(bk->IsAtrEnable(0x2));
    EXPECT_FALSE(bk->IsAtrEnable(0x100));

    // The profile keeps nothing: a background starts, and reloads, at the defaults.
    CBkgrObj fresh;
    EXPECT_EQ(fresh.m_brush.m_nStyle, 1u);
    EXPECT_EQ(fresh.m_brush.m_rgbColor, 0u);
    EXPECT_EQ(fresh.m_brush.m_nColorNumber, 1);
    EXPECT_EQ(fresh.m_bkColor, CNxColor(0xFFFFFF, 0));
    EXPECT_EQ(fresh.m_nFillMethod, 0);
    EXPECT_EQ(fresh.GetBkgrColor(), 0xFFFFFFu);
    // The members are changed first because an object already at its defaults would hide a
    // LoadProfile that does nothing.
    fresh.m_brush.m_nStyle = 3;
    fresh.m_brush.m_rgbColor = 0x123456;
    fresh.m_bkColor = CNxColor(0x010203, 2);
    fresh.m_nFillMethod = 1;
    fresh.LoadProfile();
    EXPECT_EQ(fresh.m_brush.m_nStyle, 1u);
    EXPECT_EQ(fresh.m_brush.m_rgbColor, 0u);
    EXPECT_EQ(fresh.m_bkColor, CNxColor(0xFFFFFF, 0));
    EXPECT_EQ(fresh.m_nFillMethod, 0);

    // The identifier is read whatever the fill kind.
    xmlNodePtr sheet = ctrl.CreateNode("style:sheet", body);
    xmlNodePtr element = ctrl.CreateNode("style:backGround", sheet);
    // With NONE the fill method stays 0, yet the number 9 must still reach the pattern object, or
    // saving the document again would lose it.
    ctrl.SetAttributeString("userPattern", u"NONE", element);
    ctrl.SetAttributeLong("userPatternId", 9, element);
    CBkgrObj read;
    read.SerializeXML(ctrl, sheet, false);
    EXPECT_EQ(read.m_nFillMethod, 0);
    ASSERT_NE(read.m_pUserPattern, nullptr);
    EXPECT_EQ(read.m_pUserPattern->PatternId(), 9);

    // Seamless drawing switched off holds the mode at 0 until a drawing allows it again.
    auto* pattern = dynamic_cast<CUserPatternObj*>(bk->m_pUserPattern);
    ASSERT_NE(pattern, nullptr);
    // There are two members: m_nSeamlessSetting is the wish and m_nSeamless the mode in force.
    // Disabling zeroes only the mode, so the wish of 1 survives, and the next Draw after enabling
    // copies it back.
    pattern->m_nSeamlessSetting = 1;
    bk->SetSeamlessEnable(false);
    EXPECT_EQ(pattern->m_nSeamless, 0);
    test::Page page(100, 50, 72);
    ASSERT_TRUE(page.ok);
    // Drawing while disabled must not bring the wish back into force.
    pattern->Draw(&page.canvas, INxObj::Print);
    EXPECT_EQ(pattern->m_nSeamless, 0);
    bk->SetSeamlessEnable(true);
    pattern->Draw(&page.canvas, INxObj::Print);
    EXPECT_EQ(pattern->m_nSeamless, 1);
}

TEST_F(Pattern, MeasuresItsFontInTextModeAndGivesTheCanvasBack) {
    test::Page page(300, 150, 300);
    ASSERT_TRUE(page.ok);
    CUserPatternObj p(CRect(0, 0, 1500, 750));
    p.SetRoot(doc.get());
    p.m_fontCur.SetFaceName(u"DejaVu Sans");
    p.SetText(u"Nuvex", false);
    p.m_fontCur.elfLogFont.lfWidth = 55;
    const int mapping = page.canvas.GetMapMode();
    // The canvas must start in another mapping mode than 1, or the switch and the restore checked
    // below would prove nothing.
    ASSERT_NE(mapping, 1);

    int saved = 0;
    tagTEXTMETRIC metrics{};
    // The call saves the canvas and returns the saved state in its second argument; the caller
    // must pass that to RestoreCanvas once it is done with the metrics.
    p.InitDCFontData(&page.canvas, saved, metrics);
    EXPECT_EQ(page.canvas.GetMapMode(), 1) << "the font is measured in the text mapping mode";
    tagLOGFONT natural = p.m_fontCur.elfLogFont;
    // A width of 0 asks for the font's own proportions. The pattern is measured that way too, but
    // its stored width of 55 must be unchanged afterwards.
    natural.lfWidth = 0;
    tagTEXTMETRIC expected{};
    ASSERT_TRUE(g_FreeType.GetTextMetric(natural, &expected, false));
    EXPECT_EQ(metrics.tmAveCharWidth, expected.tmAveCharWidth) << "at natural width, whatever the pattern's width";
    EXPECT_EQ(metrics.tmHeight, expected.tmHeight);
    EXPECT_EQ(p.m_fontCur.elfLogFont.lfWidth, 55);
    page.canvas.RestoreCanvas(saved);
    EXPECT_EQ(page.canvas.GetMapMode(), mapping);

    // Measuring a copy leaves the canvas as it found it and keeps the average width.
    std::vector<int32_t> positions(p.m_vecGlyph.size());
    p.DivBaseline(&page.canvas, positions.data());
    EXPECT_EQ(page.canvas.GetMapMode(), mapping);
    // Unlike InitDCFontData, DivBaseline does replace the stored width: 55 gives way to the
    // natural average.
    EXPECT_EQ(p.m_fontCur.elfLogFont.lfWidth, expected.tmAveCharWidth);
    EXPECT_GT(p.m_nTextLength, 0);

    CSize viewport;
    int aspect = 0;
    p.SetInitDrawUserPattern(&page.canvas, saved, viewport, aspect);
    EXPECT_EQ(viewport, page.canvas.GetViewportExt());
    // The aspect is width over height in percent; a height of 0 counts as 100 instead of being
    // divided by.
    EXPECT_EQ(aspect, viewport.cy ? int(viewport.cx * 100 / viewport.cy) : 100);
    EXPECT_TRUE(page.canvas.RestoreCanvas(saved));

    EXPECT_EQ(CUserPatternObj::GetCharPos(7), 7);
    CPoint out;
    // 123 is only a marker that shows whether the angle was written; the point is copied in both
    // cases.
    long angle = 123;
    CUserPatternObj::SetInfoToEachLine(CPoint(3, 4), 0, out, &angle);
    EXPECT_EQ(out, CPoint(3, 4));
    EXPECT_EQ(angle, 123) << "an angle of 0 is not copied";
    CUserPatternObj::SetInfoToEachLine(CPoint(5, 6), 450, out, &angle);
    EXPECT_EQ(out, CPoint(5, 6));
    EXPECT_EQ(angle, 450);
}

TEST_F(Pattern, TilesStartAColumnLeftAndTwoRowsAboveAndShiftEachRow) {
    ByteArray rows(new unsigned char[size_t(BitmapRowBytes(96, 24)) * 48]());
    ByteArray bmp = BitmapDataToBMPFileFormat24(rows.get(), 96, 48, 0);
    std::vector<unsigned char> bytes(bmp.get(), bmp.get() + BmpFileSize(bmp.get()));
    auto p = ImagePattern(bytes, u"tile.bmp");
    p->m_rect = CRect(0, 0, 1000, 500);
    p->m_nAngle = 0;
    p->m_nOffset = 75;
    p->m_dImageColumnSpace = p->m_dImageLineSpace = 0;
    const CSize size = p->GetOrgSize();
    ASSERT_EQ(size, CSize(360, 180));
    const CRect g = p->GetDrawRegion();
    EXPECT_NEAR(double(g.left), 0, 1);
    EXPECT_NEAR(double(g.right), 1000, 1);

    // Steps 356 by 176: 3 columns and 3 rows counted, 6 rows of 5 tiles drawn.
    const std::vector<CRect> tiles = p->TileRects(size);
    const int N = int(std::ceil(g.Width() / 356.0)), M = int(std::ceil(g.Height() / 176.0));
    ASSERT_EQ(tiles.size(), size_t((M + 3) * (N + 2)));
    EXPECT_EQ(tiles[0], CRect(g.left - 356, g.top - 352, g.left - 356 + 360, g.top - 352 + 180));
    EXPECT_EQ(tiles[1].left - tiles[0].left, 356);
    // 75 percent of 356 is 267; further rows wrap at 356, so 534 leaves 178, 801 leaves 89 and
    // 1068 leaves 0.
    const int shifts[] = {0, 267, 178, 89, 0};
    for (int j = 1; j < 5; ++j) {
        const CRect& row = tiles[size_t(j * (N + 2))];
        EXPECT_EQ(row.left - tiles[0].left, shifts[j]) << j;
        EXPECT_EQ(row.top - tiles[0].top, j * 176) << j;
    }

    // Spaces widen the steps and move every tile by the half gaps.
    p->m_dImageColumnSpace = 10, p->m_dImageLineSpace = 20;
    const std::vector<CRect> spaced = p->TileRects(size);
    ASSERT_FALSE(spaced.empty());
    EXPECT_EQ(spaced[0].left, g.left - 392 + 18);
    EXPECT_EQ(spaced[0].top, g.top - 2 * 212 + 18);
    EXPECT_EQ(spaced[1].left - spaced[0].left, 392);

    // Tiles too small for a step draw nothing.
    EXPECT_TRUE(p->TileRects(CSize(4, 4)).empty());
}

TEST_F(Pattern, TextIsKeptOnOneLineAndShapedForItsScript) {
    CUserPatternObj p(CRect(0, 0, 1000, 500));
    p.SetRoot(doc.get());
    p.m_fontCur.SetFaceName(u"DejaVu Sans");
    p.SetText(u"AB\r\nC", false);
    EXPECT_EQ(p.m_strText, u"AB C");
    // A line feed followed by a return counts as one break, just as the usual order does, and a
    // lone unit of either kind is a break too.
    p.SetText(u"A\n\rB\nC\rD", false);
    EXPECT_EQ(p.m_strText, u"A B C D") << "each pair of line-break units is one space";

    // While the lock is not 0, SetText leaves the text as it is.
    p.m_nLock = 1;
    p.SetText(u"locked", false);
    EXPECT_EQ(p.m_strText, u"A B C D");
    p.m_nLock = 0;

    p.SetText(u"ab", false);
    ASSERT_EQ(p.m_vecGlyph.size(), 2u);
    EXPECT_GT(p.m_vecAdvance[0], 0);
    EXPECT_GT(p.m_vecAdvance[1], 0);
    EXPECT_EQ(p.m_vecClusterMap, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(p.GetCharData(1), u'b');
    // An index past the glyphs gives 0 instead of reading beyond the map.
    EXPECT_EQ(p.GetCharData(5), 0);
    EXPECT_TRUE(p.m_bGlyphIndex);

    // The text is set directly, without SetText, so only the check itself is tried and nothing is
    // shaped.
    p.m_strText = u"a\xD840";
    EXPECT_FALSE(p.IsMBCodeIncluded()) << "a lone surrogate is not a multi-byte character";
    ASSERT_FALSE(p.m_fontCur.IsMBFont());
    // The multi-byte font has to be in place before SetText, because that call picks the font and
    // shapes with it at once.
    p.m_fontMB.SetFaceName(u"Noto Sans CJK JP");
    p.m_fontMB.elfLogFont.lfCharSet = 128;
    p.SetText(u"a\u3042", false);
    EXPECT_TRUE(p.IsMBCodeIncluded());
    EXPECT_TRUE(p.m_fontCur.IsMBFont()) << "the multi-byte font is taken before shaping";
    EXPECT_EQ(arrange_test::Utf8(p.m_fontCur.FaceName()), "Noto Sans CJK JP");
    EXPECT_NE(p.m_vecGlyph.back(), 0) << "the multi-byte face has the glyph";

    // A Latin text in a right-to-left document runs left to right at level 2.
    doc->SetRTLMode(true);
    CUserPatternObj rtl(CRect(0, 0, 1000, 500));
    rtl.SetRoot(doc.get());
    rtl.m_fontCur.SetFaceName(u"DejaVu Sans");
    rtl.SetText(u"ab", false);
    EXPECT_FALSE(rtl.m_firstItem.a.IsRTL());
    // The lower five bits hold the bidi level. The document's direction is level 1, so
    // left-to-right text inside it goes to the next even level, 2.
    EXPECT_EQ(rtl.m_firstItem.a.level & 0x1F, 2);
    EXPECT_EQ(rtl.GetCharData(0), u'a');
    doc->SetRTLMode(false);
}

TEST_F(Pattern, GlyphHelpersLiftBlendAndFill) {
    tagTEXTMETRIC tm{};
    CUserPatternObj::GetDefaultTextMetrics(tm);
    EXPECT_EQ(tm.tmHeight, 63);
    EXPECT_EQ(tm.tmAscent, 56);
    EXPECT_EQ(tm.tmDescent, 7);
    EXPECT_EQ(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmExternalLeading, 7);
    EXPECT_EQ(tm.tmAveCharWidth, 28);
    EXPECT_EQ(tm.tmMaxCharWidth, 56);
    EXPECT_EQ(tm.tmWeight, 400);
    EXPECT_EQ(tm.tmDigitizedAspectX, 96);
    EXPECT_EQ(tm.tmDigitizedAspectY, 96);

    // Angles are in tenths of a degree, so 1800 is half a turn.
    EXPECT_DOUBLE_EQ(CUserPatternObj::GetFontRadian(1800), 3.14159265358979323846);
    EXPECT_DOUBLE_EQ(CUserPatternObj::GetFontRadian(900), 3.14159265358979323846 / 2);

    // With the default metrics the lift is 7/9 of half the height, against the escapement.
    tagLOGFONT lf = Font(u"DejaVu Sans", 90);
    lf.lfHeight = 90;
    lf.lfEscapement = 0;
    tagPOINTF point{100, 200};
    CUserPatternObj::AdjustVAlignPoint(&lf, tm, &point);
    EXPECT_NEAR(point.x, 100, 1e-4);
    EXPECT_NEAR(point.y, 200 - 35, 1e-4);
    lf.lfEscapement = 900;
    point = {100, 200};
    CUserPatternObj::AdjustVAlignPoint(&lf, tm, &point);
    EXPECT_NEAR(point.x, 100 - 35, 1e-4);
    EXPECT_NEAR(point.y, 200, 1e-4);

    CUserPatternObj p;
    p.m_nColorDepth = 70;
    // The result is the same grey that BlendDepthColor gives for a depth of 70, and no canvas is
    // needed for it.
    EXPECT_EQ(p.GetTextColor(nullptr, 0x000000, 0xFFFFFF), 0x3D3D3Du);
    p.m_nColorDepth = 100;
    EXPECT_EQ(p.GetTextColor(nullptr, 0x123456, 0xFFFFFF), 0x123456u);

    test::Page page(100, 100, 72);
    ASSERT_TRUE(page.ok);
    const tagPOINTF square[] = {{200, 200}, {500, 200}, {500, 500}, {200, 500}};
    const int counts[] = {4};
    // The polygon count is the limit, not the arrays: with 0 the valid points and counts passed
    // along are not used.
    CUserPatternObj::DrawPolygon(&page.canvas, 0, 0, square, counts, 0, 0, 0);
    page.Snap();
    EXPECT_EQ(page.MarkedOutside(0, 0, 0, 0), 0) << "no polygons draw nothing";
    CUserPatternObj::DrawPolygon(&page.canvas, 0, 0, square, counts, 1, 0, 0);
    page.Snap();
    EXPECT_GT(page.CountInk(), 0);
}

TEST_F(Pattern, TheSeamlessFitStaysWithinItsLimits) {
    // One text pattern at angle 0 on a landscape sheet, fitted afresh each time.
    auto fit = [](int columnSetting, int length, CUserPatternObj& p) {
        p.m_nTextLength = 90;
        p.m_nLineHeight = 20;
        p.m_nTextColumnSpace = columnSetting;
        p.m_nTextLineSpace = 10;
        p.m_nOffset = 75;
        p.m_nSeamless = 1;
        p.m_bAdjustSpace = true;
        p.AdjustSpace(length);
        // A fit uses up its request, whichever branch it took.
        EXPECT_FALSE(p.m_bAdjustSpace);
    };
    CUserPatternObj p(CRect(0, 0, 1000, 400));
    // The step is 108 and 100 / 108 rounds to one column, which leaves (100 - 90) / 90 = 11.1
    // percent.
    fit(20, 100, p);
    EXPECT_NEAR(p.m_dTextColumnSpace, 100.0 / 9, 1e-9) << "one column of 100";
    EXPECT_EQ(p.m_nTextColumnSpace, 11);
    // At a step of 252 one column fits in 290, but its spacing would be 200 / 90 = 222 percent, so
    // two columns of 145 are used.
    fit(180, 290, p);
    EXPECT_NEAR(p.m_dTextColumnSpace, (145.0 - 90) * 100 / 90, 1e-9) << "over 200 percent takes one column more";
    EXPECT_EQ(p.m_nTextColumnSpace, 61);
    // 170 / 90 rounds to two columns of 85, narrower than the text, so one column of 170 is used.
    fit(0, 170, p);
    EXPECT_NEAR(p.m_dTextColumnSpace, (170.0 - 90) * 100 / 90, 1e-9) << "below 0 takes one column less";
    fit(0, 80, p);
    EXPECT_EQ(p.m_dTextColumnSpace, 0) << "with one column left it becomes 0";
    EXPECT_EQ(p.m_nTextColumnSpace, 0);

    // Rows along the length whose columns do not come out whole keep the spacing.
    CUserPatternObj turned(CRect(0, 0, 1000, 400));
    turned.m_nAngle = 90;
    turned.m_dTextColumnSpace = 20.7;
    turned.m_dTextLineSpace = 10;
    // Rows are 20 plus 10 percent, 22, so 990 holds 45 of them. 45 shifts of 75 percent make 33.75
    // columns, so the pattern could not close on itself and the 20.7 stays.
    fit(20, 990, turned);
    EXPECT_EQ(turned.m_dTextColumnSpace, 20.7);
    EXPECT_EQ(turned.m_nTextColumnSpace, 20);
    EXPECT_EQ(turned.m_nTextLineSpace, 10);

    // An image without a bitmap is a 48 by 48 tile: steps of 44.
    CUserPatternObj image(CRect(0, 0, 1000, 400));
    image.m_bTextPattern = false;
    image.m_nOffset = 0;
    image.m_nSeamless = 1;
    image.m_bAdjustSpace = true;
    image.AdjustSpace(440);
    EXPECT_EQ(image.m_nImageColumnSpace, 0);
    EXPECT_NEAR(image.m_dImageColumnSpace, 0, 1e-9);
    image.m_bAdjustSpace = true;
    // 450 / 44 rounds to 10 columns of 45. That is one unit more than 44, or 100 / 48 = 2.08
    // percent of the tile.
    image.AdjustSpace(450);
    EXPECT_NEAR(image.m_dImageColumnSpace, 100.0 / 48, 1e-9);
    EXPECT_EQ(image.m_nImageColumnSpace, 2);

    // Without seamless drawing nothing is fitted and the request stays.
    image.m_nSeamless = 0;
    image.m_bAdjustSpace = true;
    image.AdjustSpace(1000);
    EXPECT_TRUE(image.m_bAdjustSpace);
    EXPECT_EQ(image.m_nImageColumnSpace, 2);
}

TEST_F(Pattern, FadingFollowsTheColourDepthAndReleasesGoByTheirKind) {
    ByteArray rows(new unsigned char[size_t(BitmapRowBytes(8, 24)) * 4]);
    std::fill_n(rows.get(), size_t(BitmapRowBytes(8, 24)) * 4, 0x20);
    ByteArray bmp = BitmapDataToBMPFileFormat24(rows.get(), 8, 4, 0);
    const std::vector<unsigned char> bytes(bmp.get(), bmp.get() + BmpFileSize(bmp.get()));
    auto p = ImagePattern(bytes, u"fade.bmp");
    ASSERT_FALSE(p->m_pBmp.empty());
    test::Page page(100, 100, 72);
    ASSERT_TRUE(page.ok);

    // Full depth draws the bitmap itself.
    p->m_nColorDepth = 100;
    // GetDrawBmp returns a pointer to one of the pattern's own members, so the address shows which
    // bitmap is used; at full depth no faded copy is made at all.
    EXPECT_EQ(p->GetDrawBmp(&page.canvas, INxObj::Print), &p->m_pBmp);
    EXPECT_TRUE(p->m_pCashBmp.empty());
    std::vector<unsigned char> same = p->m_pBmp;
    p->ChangeColorDepth(same);
    EXPECT_EQ(same, p->m_pBmp) << "depth 100 has strength 0";

    // Depth 0 fades with strength 128, the faded copy is that fade of the bitmap.
    p->m_nColorDepth = 0;
    std::vector<unsigned char> faded = p->m_pBmp;
    p->ChangeColorDepth(faded);
    std::vector<unsigned char> expected = p->m_pBmp;
    CBit_map::AddImageEffect(expected.data(), 36211, 128, 1.0);
    EXPECT_EQ(faded, expected);
    EXPECT_NE(faded, p->m_pBmp);
    // Below full depth the copy is built on demand and m_pBmp stays unfaded, so a later change of
    // depth starts from the original colours.
    EXPECT_EQ(p->GetDrawBmp(&page.canvas, INxObj::Print), &p->m_pCashBmp);
    EXPECT_EQ(p->m_pCashBmp, faded);
    std::vector<unsigned char> none;
    p->ChangeColorDepth(none);
    EXPECT_TRUE(none.empty());

    p->FreeCashBmp();
    EXPECT_TRUE(p->m_pCashBmp.empty());
    // Both copies are filled by hand, so the release has something to clear without any drawing.
    p->m_pMonoBmp = p->m_pPrintColorBmp = p->m_pBmp;
    p->FreeMonoAndPrintColorBmp();
    EXPECT_TRUE(p->m_pMonoBmp.empty());
    EXPECT_TRUE(p->m_pPrintColorBmp.empty());
    ASSERT_FALSE(p->m_pSource.empty());
    // The source bytes and their size go together, while drawing needs only the decoded bitmap.
    p->FreeSource();
    EXPECT_TRUE(p->m_pSource.empty());
    EXPECT_EQ(p->m_nSourceSize, 0u);
    EXPECT_FALSE(p->m_pBmp.empty()) << "the drawing bitmap stays";

    // The limit itself still counts as zero, with either sign.
    EXPECT_TRUE(CUserPatternObj::AlmostZero(1e-10));
    EXPECT_TRUE(CUserPatternObj::AlmostZero(-1e-10));
    EXPECT_FALSE(CUserPatternObj::AlmostZero(2e-10));
}
