// The picture's property record, its copies and queries, and the ways image
// data get in: decoded bytes, files, web addresses, and export as BMP.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/Ngx.h"
#include "image/bitmap/BmpBytes.h"
#include "PictureTestSupport.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {
namespace {

using picture_test::ReadFile;

const std::string kBitmapObjPropertiesFixtures = std::string(NUVEX_FIXTURES_DIR) + "/image/";

// Builds a 24-bit BMP whose rows are padded to a multiple of 4 bytes: a width of 9 gives 27 bytes,
// padded to 28, so 9 x 5 makes 54 + 28 * 5 = 194 bytes.
std::vector<unsigned char> MakeBmp(int w, int h) {
    const uint32_t stride = (w * 3 + 3) & ~3u, size = 54 + stride * h;
    std::vector<unsigned char> b(size, 0);
    bmpbytes::PutBmp24Headers(b.data(), w, h, size, stride * h);
    // The pattern starts right after the 54 header bytes and also fills the row padding, so tests
    // that compare whole files notice lost or zeroed padding too.
    for (uint32_t i = 54; i < size; ++i) b[i] = uint8_t(i * 7);
    return b;
}

// One bit per pixel, with rows rounded up to 32 bits: 16 pixels give (16 + 31) / 32 * 4 = 4 bytes
// a row. The returned array carries no length of its own, so BmpFileSize supplies the end of the
// copy.
std::vector<unsigned char> MakeMonoBmp(int w, int h) {
    std::vector<unsigned char> rows(size_t((w + 31) / 32 * 4) * h, 0x5A);
    ByteArray file = BitmapDataToBMPFileFormat1(rows.data(), w, h, 0);
    return std::vector<unsigned char>(file.get(), file.get() + BmpFileSize(file.get()));
}

// A placeable metafile framed 1440 x 720 at 1440 units per inch, holding only
// its header and the end record.
std::vector<unsigned char> MakeWmf() {
    // Three blocks lie back to back: the 22-byte placeable header, the 18-byte standard header and
    // a 6-byte end record. What is not written below stays zero, including the frame's left and
    // top, so the right and bottom values are also its width and height.
    std::vector<unsigned char> b(22 + 18 + 6, 0);
    using namespace bmpbytes;
    PutU32(&b[0], 0x9AC6CDD7u);
    PutU16(&b[10], 1440);
    PutU16(&b[12], 720);
    PutU16(&b[14], 1440);
    PutU16(&b[22], 1);
    PutU16(&b[24], 9);
    PutU16(&b[26], 0x300);
    // Metafile sizes count 16-bit words, so the 24 bytes after the placeable header are stored as
    // 12, and the 6-byte end record below as 3.
    PutU32(&b[28], (18 + 6) / 2);
    PutU32(&b[22 + 18], 3);
    return b;
}

// An enhanced metafile framed 2540 x 1270 hundredths of a millimetre.
std::vector<unsigned char> MakeEmf() {
    // An 88-byte header followed by a 20-byte end record. The total of 108 bytes goes into the
    // header at offset 48, and GetDataLength is later tested against it.
    std::vector<unsigned char> b(88 + 20, 0);
    using namespace bmpbytes;
    PutU32(&b[0], 1);
    PutU32(&b[4], 88);
    PutU32(&b[32], 2540);
    PutU32(&b[36], 1270);
    std::memcpy(&b[40], " EMF", 4);
    PutU32(&b[44], 0x10000);
    PutU32(&b[48], uint32_t(b.size()));
    PutU32(&b[52], 2);
    PutU32(&b[88], 14);
    PutU32(&b[92], 20);
    return b;
}

// The record only borrows the bytes, so the vector must outlive its use. Taking a non-const
// reference keeps a temporary from being passed by mistake.
_BitmapProperty Record(std::vector<unsigned char>& bytes, const std::u16string& name = u"") {
    _BitmapProperty p;
    p.imageName = name;
    p.pImageData = bytes.data();
    p.imageSize = uint32_t(bytes.size());
    return p;
}

// Fetches the image data in two calls: the first has no buffer and only learns the size, the
// second passes a buffer of that size to be filled. An object without image data gives an empty
// vector.
std::vector<unsigned char> Handed(CBitmapObj& o) {
    _BitmapProperty p;
    o.GetProperties(p);
    std::vector<unsigned char> out(p.imageSize);
    p.pImageData = out.data();
    o.GetProperties(p);
    return out;
}

TEST(PictureProperties, OutsideADocumentEveryCallLoadsTheImageAtItsNaturalSize) {
    CBitmapObj o(CRect(100, 50, 110, 60));
    auto bmp = MakeBmp(100, 50);
    _BitmapProperty p = Record(bmp);
    // The flag is cleared on purpose: without a document the image must load regardless of it.
    p.bChangeImage = false;
    o.SetProperties(p);
    ASSERT_TRUE(o.HoldsBmp());
    // The object keeps its top left corner and takes two units per pixel, so 100 x 50 pixels at
    // (100, 50) reach to (300, 150). The trimming rectangle is counted in image pixels instead and
    // stays 100 x 50.
    EXPECT_EQ(o.GetPosition(), CRect(100, 50, 300, 150));
    EXPECT_EQ(o.m_rcTrimming, CRect(0, 0, 100, 50));

    // With no buffer given, GetProperties reports the size and leaves the pointer null; Handed
    // relies on this.
    _BitmapProperty none;
    o.GetProperties(none);
    EXPECT_EQ(none.imageSize, bmp.size());
    EXPECT_EQ(none.pImageData, nullptr);
    EXPECT_EQ(Handed(o), bmp);
}

TEST(PictureProperties, ValuesAreLimitedAsTheyAreStored) {
    CBitmapObj o;
    auto bmp = MakeBmp(4, 4);
    _BitmapProperty p = Record(bmp);
    p.effect = 5;
    p.nBrightness = 10;
    p.nContrast = 90;
    p.nGamma = 0;
    // The three shares add up to 160, but only 100 can be given out, in the order red, green,
    // blue: red keeps 70, green gets the remaining 30 of its 50 and blue ends at 0.
    p.nRedCoefficient = 70;
    p.nGreenCoefficient = 50;
    p.nBlueCoefficient = 40;
    p.nTransparentRed = -5;
    p.nTransparentGreen = 300;
    p.nTransparentBlue = 128;
    p.nBinaryPoint = 300;
    p.nPhotoEnhanceIndex = 12;
    p.nDarker = 7;
    o.SetProperties(p);
    // Brightness and contrast are stored converted rather than as given: 10 becomes 95 and 90
    // becomes 10.
    EXPECT_EQ(o.m_nBrightness, 95);
    EXPECT_EQ(o.m_nContrast, 10);
    EXPECT_EQ(o.m_imgPanel.gamma, 1);
    EXPECT_EQ(o.m_imgPanel.rgbconvProportionRed, 70);
    EXPECT_EQ(o.m_imgPanel.rgbconvProportionGreen, 30);
    EXPECT_EQ(o.m_imgPanel.rgbconvProportionBlue, 0);
    // Each channel is limited to 0..255 before packing, with red in the lowest byte: -5, 300 and
    // 128 become 0x00, 0xFF and 0x80, hence 0x80FF00.
    EXPECT_EQ(o.m_transparentColor, 0x80FF00u);
    EXPECT_EQ(o.m_imgPanel.threshold, 255);
    EXPECT_EQ(o.m_nPhotoEnhanceIndex, 8);
    EXPECT_EQ(o.m_imgPanel.ditherEdge, 1);

    // The limited values come back, not the ones passed in, so reading a record and setting it
    // again does not bring back values out of range.
    _BitmapProperty back;
    o.GetProperties(back);
    EXPECT_EQ(back.effect, 5);
    EXPECT_EQ(back.nTransparentRed, 0);
    EXPECT_EQ(back.nTransparentGreen, 255);
    EXPECT_EQ(back.nTransparentBlue, 128);
    EXPECT_FALSE(back.bChangeImage);
}

TEST(PictureProperties, JpegIsHandedBackAsGivenAndPngAsItsDecodedBmp) {
    auto jpeg = ReadFile(kBitmapObjPropertiesFixtures + "halves.jpg");
    CBitmapObj j;
    j.SetProperties(Record(jpeg, u"halves.jpg"));
    // Even when the JPEG file itself is what gets handed back, the object holds a decoded BMP
    // beside it.
    ASSERT_TRUE(j.HoldsBmp());
    EXPECT_EQ(j.GetDataSize().cx, 16);
    EXPECT_EQ(Handed(j), jpeg);

    auto png = ReadFile(kBitmapObjPropertiesFixtures + "photo.png");
    CBitmapObj p;
    p.SetProperties(Record(png, u"photo.png"));
    ASSERT_TRUE(p.HoldsBmp());
    const auto handed = Handed(p);
    ASSERT_GE(handed.size(), 2u);
    EXPECT_EQ(handed[0], 'B');
    // For the PNG no file is kept as the source: the bytes handed back are exactly the BMP the
    // object holds.
    EXPECT_EQ(std::vector<unsigned char>(p.m_pBmp.get(), p.m_pBmp.get() + p.GetDataLength()), handed);
}

TEST(PictureProperties, InsideADocumentANewBitmapTakesTheAngleAndAMetafileDropsIt) {
    // Declared before the object, the document is destroyed after it, so the root pointer set
    // below stays valid for the object's whole life.
    Ngx doc(u"", 0);
    auto bmp = MakeBmp(40, 20);
    CBitmapObj o(CRect(0, 0, 80, 40));
    o.SetProperties(Record(bmp));
    // The root is attached only after the first image is in, so that load still follows the rules
    // for an object outside a document.
    o.SetRoot(&doc);
    ASSERT_TRUE(o.Rotate(90));
    auto other = MakeBmp(60, 10);
    _BitmapProperty p = Record(other);
    p.bChangeImage = true;
    p.rcTrimmingRect = o.m_rcTrimming;
    o.SetProperties(p);
    // The new 60 x 10 bitmap arrives unturned and is brought to the angle the object already has,
    // so its data measure 10 x 60.
    EXPECT_EQ(o.GetDataSize().cx, 10);
    EXPECT_EQ(o.GetDataSize().cy, 60);
    EXPECT_EQ(o.GetObjectAngle(), 90);

    auto wmf = MakeWmf();
    _BitmapProperty m = Record(wmf);
    m.bChangeImage = true;
    // Trimming is requested together with the metafile to show that the request is dropped, just
    // as the angle goes back to 0.
    m.bTrimming = true;
    o.SetProperties(m);
    EXPECT_TRUE(o.HoldsMetafile());
    EXPECT_EQ(o.GetObjectAngle(), 0);
    EXPECT_FALSE(o.m_bTrimming);
}

TEST(PictureProperties, KindsAnswerTheirQueriesAndAttributeGroups) {
    auto mono = MakeMonoBmp(16, 8), colour = MakeBmp(4, 4), emf = MakeEmf();
    CBitmapObj m, c, e, empty;
    m.SetProperties(Record(mono));
    c.SetProperties(Record(colour));
    c.SetPhotoIndex(3);
    e.SetProperties(Record(emf));
    // Query 18 with 1 tells the kinds apart: 0 for monochrome, 1 for a metafile, 2 for a colour
    // bitmap. An empty object also answers 0, so that answer alone does not prove there is a
    // picture. With 0 as the second argument the same colour bitmap answers 1.
    EXPECT_EQ(m.QueryObject(18, 1, 0), 0);
    EXPECT_EQ(c.QueryObject(18, 1, 0), 2);
    EXPECT_EQ(e.QueryObject(18, 1, 0), 1);
    EXPECT_EQ(c.QueryObject(18, 0, 0), 1);
    EXPECT_EQ(empty.QueryObject(18, 1, 0), 0);
    // Group 32 is open to the colour bitmap and closed to the metafile, while group 8 stays open
    // to the metafile.
    EXPECT_FALSE(e.IsAtrEnable(32));
    EXPECT_TRUE(c.IsAtrEnable(32));
    EXPECT_TRUE(e.IsAtrEnable(8));
    EXPECT_FALSE(c.IsAtrEnable(1));
    EXPECT_EQ(c.QueryObject(22, 0, 0), 85);
    EXPECT_EQ(c.QueryObject(14, 0, 0), 1024);
    EXPECT_EQ(c.QueryObject(30, INxObj::HalfTone, 0), 2);
    EXPECT_TRUE(m.IsOrgBmpMono());
    EXPECT_TRUE(e.IsImgDisableToolbar());
    EXPECT_FALSE(c.IsImgDisableToolbar());

    std::u16string name;
    c.m_originalName = u"/pictures/a.png";
    // Queries that return more than a number take the address of the caller's variable in the last
    // argument. The pointed-to type must match the query: a std::u16string for 25, a tagRECT for
    // 5.
    EXPECT_EQ(c.QueryObject(25, 0, reinterpret_cast<int64_t>(&name)), 1);
    EXPECT_EQ(name, u"/pictures/a.png");
}

TEST(PictureProperties, NaturalSizeQueryKeepsTheTrimmedPartAtItsPlace) {
    CBitmapObj o(CRect(0, 0, 10, 10));
    auto bmp = MakeBmp(100, 50);
    o.SetProperties(Record(bmp));
    // Enlarge, then trim to the right half.
    o.MoveTo(tagRECT{0, 0, 400, 200});
    // Setting the trimming fields directly does not move the object, so its position is then
    // brought to the trimmed part by hand. At four units per pixel the right half lies at (200, 0,
    // 400, 200).
    o.m_bTrimming = true;
    o.m_rcTrimming = CRect(50, 0, 100, 50);
    o.Resize_m_position(o.GetTrimPos(), INxObj::SelectObject);
    const CRect before = o.GetPosition(), beforeWhole = o.getUntrimmedPosition();
    tagRECT r{};
    EXPECT_EQ(o.QueryObject(5, 0, reinterpret_cast<int64_t>(&r)), 1);
    // The visible part is 50 x 50 pixels, which is 100 x 100 units at two units per pixel,
    // measured from its own left edge at 200 and not from that of the whole image.
    EXPECT_EQ(CRect(r), CRect(before.left, before.top, before.left + 100, before.top + 100));
    // The query only answers: neither the visible nor the whole rectangle may differ afterwards.
    EXPECT_EQ(o.GetPosition(), before);
    EXPECT_EQ(o.getUntrimmedPosition(), beforeWhole);

    auto emf = MakeEmf();
    CBitmapObj e(CRect(5, 5, 6, 6));
    e.SetProperties(Record(emf));
    EXPECT_EQ(e.QueryObject(5, 0, reinterpret_cast<int64_t>(&r)), 1);
    // A metafile's natural size comes from its frame, 720 x 360 units, added to the corner at (5,
    // 5).
    EXPECT_EQ(CRect(r), CRect(5, 5, 725, 365));
}

TEST(PictureProperties, CloneCopiesDataAndSettingsButNoCache) {
    auto bmp = MakeBmp(8, 8);
    CBitmapObj o;
    o.SetProperties(Record(bmp, u"x.bmp"));
    o.SetPhotoIndex(2);
    o.m_nFlip = 1;
    o.m_bTransparent = true;
    o.m_imgPanel.threshold = 77;
    // The drawing bitmap is requested before cloning, so the check on m_pCashBmp below covers a
    // source that has already been prepared for drawing.
    o.GetDrawBmp();
    // The clone is released through Remove instead of delete, so the smart pointer needs its own
    // deleter.
    std::unique_ptr<INxObj, void (*)(INxObj*)> clone(o.Clone(), [](INxObj* x) { x->Remove(); });
    auto* c = dynamic_cast<CBitmapObj*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Handed(*c), bmp);
    // The contents are equal but the buffers must differ, otherwise both objects would own the
    // same memory.
    EXPECT_NE(c->m_pBmp.get(), o.m_pBmp.get());
    EXPECT_EQ(c->m_effect, CBitmapObj::kEffectBase + 6);
    EXPECT_EQ(c->m_nPhotoEnhanceIndex, 2);
    EXPECT_TRUE(c->m_bTransparent);
    EXPECT_EQ(c->m_imgPanel.threshold, 77);
    EXPECT_EQ(c->m_originalName, u"x.bmp");
    // GetFlipType does not return the field as stored: m_nFlip 1 is reported as 4.
    EXPECT_EQ(c->GetFlipType(), 4);
    EXPECT_EQ(c->GetPosition(), o.GetPosition());
    EXPECT_FALSE(c->m_pCashBmp);
}

TEST(PictureLoading, MeasuresEveryKindAndTheEmptyObject) {
    auto wmf = MakeWmf(), emf = MakeEmf();
    CBitmapObj w, e, empty(CRect(10, 10, 11, 11));
    w.SetProperties(Record(wmf));
    e.SetProperties(Record(emf));
    // Both frames are one inch wide and half an inch high, as 1440 of 1440 units per inch and as
    // 2540 hundredths of a millimetre. At 720 object units per inch they measure the same 720 x
    // 360.
    EXPECT_EQ(w.GetDataSize().cx, 720);
    EXPECT_EQ(w.GetDataSize().cy, 360);
    EXPECT_EQ(e.GetDataSize().cx, 720);
    EXPECT_EQ(e.GetDataSize().cy, 360);
    EXPECT_EQ(w.GetPosition(), CRect(0, 0, 720, 360));
    EXPECT_EQ(CBitmapObj::GetDataLength(wmf.data(), uint32_t(wmf.size())), wmf.size());
    EXPECT_EQ(CBitmapObj::GetDataLength(emf.data(), uint32_t(emf.size())), emf.size());
    // A header that claims more than the bytes hold measures nothing.
    EXPECT_EQ(CBitmapObj::GetDataLength(emf.data(), uint32_t(emf.size()) - 1), 0u);
    // Without an image the size falls back to 48 x 48, and InitObjSize applies it from the
    // existing corner: 10 + 48 = 58.
    EXPECT_EQ(empty.GetDataSize().cx, 48);
    empty.InitObjSize();
    EXPECT_EQ(empty.GetPosition(), CRect(10, 10, 58, 58));
}

// A picture larger than a label can use is drawn from a scaled-down copy, and
// the object hands back (and the document stores) the file itself.
TEST(PictureLoading, APictureBeyondTheLabelKeepsItsFileAsTheSource) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "picture-bound-test";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "page.png").string();
    // Pillow writes the large one-bit page here, so no big fixture is needed. A failing command
    // stops the test before the file is read.
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"from PIL import Image; "
                           "Image.new('1', (8000, 6000), 1).save('" + png + "')\"")
                              .c_str()),
              0);
    const auto bytes = ReadFile(png);
    ASSERT_GT(bytes.size(), 100u);
    // The loader takes a writable pointer, so it works on a copy and the original stays available
    // for the comparison.
    auto copy = bytes;

    CBitmapObj binary;
    ASSERT_TRUE(binary.MakeObjectFromBinary(u"page.png", copy.data(), int(copy.size())));
    EXPECT_EQ(Handed(binary), bytes);
    const tagSIZE drawn = binary.GetDataSize();
    EXPECT_LT(drawn.cx, 8000) << "drawn from a scaled-down copy";
    // Cross-multiplying compares the two ratios without a division: 4000 x 3000, for instance,
    // would give 24,000,000 on both sides.
    EXPECT_EQ(drawn.cx * 6000, drawn.cy * 8000) << "of the same shape";

    CBitmapObj set;
    set.SetProperties(Record(copy, u"page.png"));
    ASSERT_TRUE(set.HoldsBmp());
    EXPECT_EQ(Handed(set), bytes);
    std::filesystem::remove_all(dir);
}

TEST(PictureLoading, DecodedBytesKeepAJpegFileAsTheSource) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "picture-load-test";
    std::filesystem::create_directories(dir);
    const auto jpeg = ReadFile(kBitmapObjPropertiesFixtures + "halves.jpg");
    // The upper-case extension checks that recognising the JPEG file does not depend on letter
    // case.
    const std::filesystem::path named = dir / "HALVES.JPG";
    std::filesystem::copy_file(kBitmapObjPropertiesFixtures + "halves.jpg", named,
                               std::filesystem::copy_options::overwrite_existing);
    auto bytes = jpeg;

    CBitmapObj fromFile;
    ASSERT_TRUE(fromFile.MakeObjectFromBinary(named.u16string(), bytes.data(), int(bytes.size())));
    EXPECT_EQ(Handed(fromFile), jpeg);
    // The 16-pixel width becomes 32 units at two units per pixel.
    EXPECT_EQ(fromFile.GetPosition().Width(), 32);

    CBitmapObj bare;
    // The same JPEG bytes under a name that neither exists on disk nor ends in a JPEG extension:
    // the picture loads, but a BMP is handed back, as its leading 'B' shows.
    ASSERT_TRUE(bare.MakeObjectFromBinary(u"nowhere.png", bytes.data(), int(bytes.size())));
    const auto handed = Handed(bare);
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed[0], 'B');

    CBitmapObj broken;
    // Ten bytes are too few to decode. The call must fail and leave no half-made bitmap behind.
    EXPECT_FALSE(broken.MakeObjectFromBinary(u"x.jpg", bytes.data(), 10));
    EXPECT_FALSE(broken.m_pBmp);

    CBitmapObj file;
    ASSERT_TRUE(file.MakeObjectFromFile(named.u16string().c_str(), false, true));
    EXPECT_EQ(Handed(file), jpeg);
    std::filesystem::remove_all(dir);
}

TEST(PictureLoading, WebAddressesAreNeverFetched) {
    auto bmp = MakeBmp(4, 4);
    CBitmapObj a, b;
    a.SetProperties(Record(bmp));
    b.SetProperties(Record(bmp));
    // The two calls differ in their result but not in their effect: with no size pointer the call
    // reports success, with one it reports failure and leaves the size as it was. In both cases
    // the previous picture is gone.
    EXPECT_TRUE(a.MakeObjectFromURL(u"http://127.0.0.1:9/x.png", false, nullptr));
    EXPECT_FALSE(a.m_pBmp);
    CSize size(7, 7);
    EXPECT_FALSE(b.MakeObjectFromURL(u"http://127.0.0.1:9/x.png", false, &size));
    EXPECT_FALSE(b.m_pBmp);
    // The address is still remembered as the picture's name, although there are no image data
    // behind it.
    EXPECT_EQ(b.m_originalName, u"http://127.0.0.1:9/x.png");
    EXPECT_EQ(size.cx, 7);
    // Nothing of the old picture is handed on or stored.
    _BitmapProperty p;
    b.GetProperties(p);
    EXPECT_EQ(p.imageSize, 0u);
    EXPECT_EQ(b.GetDataType(), -1);
}

TEST(PictureLoading, ChangeImageKeepsSettingsOnlyWhenAskedForAColourBitmap) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "picture-change-test";
    std::filesystem::create_directories(dir);
    const std::string colour = (dir / "c.png").string();
    std::filesystem::copy_file(kBitmapObjPropertiesFixtures + "photo.png", colour,
                               std::filesystem::copy_options::overwrite_existing);
    // Moves three settings away from their defaults, so that a reset can be told from settings
    // that were never touched.
    auto set = [](CBitmapObj& o) {
        o.m_effect = CBitmapObj::kEffectBase + 3;
        o.m_bTransparent = true;
        o.m_trimmingShape = 1;
    };
    auto bmp = MakeBmp(4, 4);
    CBitmapObj keep, reset, missing;
    for (CBitmapObj* o : {&keep, &reset, &missing}) {
        o->SetProperties(Record(bmp));
        set(*o);
    }
    // The second argument decides: 1 carries the effect and transparency over to the new image, 0
    // puts them back to their defaults.
    ASSERT_TRUE(keep.ChangeImage(std::filesystem::path(colour).u16string().c_str(), 1));
    EXPECT_EQ(keep.m_effect, CBitmapObj::kEffectBase + 3);
    EXPECT_TRUE(keep.m_bTransparent);
    ASSERT_TRUE(reset.ChangeImage(std::filesystem::path(colour).u16string().c_str(), 0));
    EXPECT_EQ(reset.m_effect, CBitmapObj::kEffectBase);
    EXPECT_FALSE(reset.m_bTransparent);
    // A failed import keeps the old image.
    EXPECT_FALSE(missing.ChangeImage(u"/nonexistent/x.png", 0));
    EXPECT_TRUE(missing.HoldsBmp());
    EXPECT_FALSE(missing.ChangeImage(true));
    std::filesystem::remove_all(dir);
}

TEST(PictureLoading, ExtensionsAndTheTemporaryFile) {
    struct Case {
        int type;
        std::u16string name;
        std::u16string from = u"ImgTemp.tmp";
    } cases[] = {{8, u"ImgTemp.jpeg"},
                 {12, u"ImgTemp."},
                 {0, u"ImgTemp.bmp"},
                 {10, u"ImgTemp.tiff"},
                 // Three characters go; what is left of a longer extension stays before the new one.
                 {0, u"photo.gbmp", u"photo.jpeg"},
                 {9, u"x.png", u"x.p"}};
    for (const Case& c : cases) {
        std::u16string name = c.from;
        // The three characters directly after the dot are removed and the new extension is
        // appended at the end: "photo.jpeg" loses "jpe", keeps "g" and becomes "photo.gbmp". With
        // fewer than three, as in "x.p", what is there goes. Type 12 adds no text, so only the dot
        // remains.
        CBitmapObj::ChangeExtension(&name, c.type);
        EXPECT_EQ(name, c.name) << c.type << " from " << std::string(c.from.begin(), c.from.end());
    }
    std::u16string plain = u"nodot";
    CBitmapObj::ChangeExtension(&plain, 0);
    // A name without a dot has no extension to replace and stays as it is.
    EXPECT_EQ(plain, u"nodot");

    const auto jpeg = ReadFile(kBitmapObjPropertiesFixtures + "halves.jpg");
    std::u16string path;
    CBitmapObj::ImageDataToTempFile(jpeg.data(), uint32_t(jpeg.size()), &path, nullptr);
    ASSERT_FALSE(path.empty());
    const std::filesystem::path written(path);
    // No file name is passed in, yet the temporary file ends in .jpg for JPEG data. The file
    // outlives the call, so the caller has to delete it.
    EXPECT_EQ(written.extension(), ".jpg");
    EXPECT_EQ(ReadFile(written.string()), jpeg);
    std::filesystem::remove(written);
}

TEST(PictureLoading, ExportWritesTheBitmapOrItsMonochromeForm) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "picture-export-test";
    std::filesystem::create_directories(dir);
    auto bmp = MakeBmp(9, 5);
    CBitmapObj o;
    o.SetProperties(Record(bmp));
    const auto plain = dir / "plain.bmp", mono = dir / "mono.bmp";
    ASSERT_TRUE(o.ExportFile(plain.u16string().c_str(), false));
    // Exporting without conversion writes the held bytes unchanged, row padding included.
    EXPECT_EQ(ReadFile(plain.string()), bmp);
    ASSERT_TRUE(o.ExportFile(mono.u16string().c_str(), true));
    const auto m = ReadFile(mono.string());
    // Checked before the header fields are read, so a short file fails the test instead of being
    // read past its end.
    ASSERT_GE(m.size(), 54u);
    EXPECT_EQ(bmpbytes::U16(&m[28]), 1);
    // The size recorded in the header must match the file on disk, which shows that it was
    // recomputed for the smaller one-bit rows.
    EXPECT_EQ(m.size(), bmpbytes::U32(&m[2]));
    // Folders that do not exist and metafiles export nothing.
    EXPECT_FALSE(o.ExportFile((dir / "no" / "x.bmp").u16string().c_str(), false));
    auto wmf = MakeWmf();
    CBitmapObj w;
    w.SetProperties(Record(wmf));
    EXPECT_FALSE(w.ExportFile(plain.u16string().c_str(), false));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ngxcore
