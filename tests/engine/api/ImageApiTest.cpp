// The image object through the API: new pictures refit to their proportions
// by the sheet's orientation and print area, the settings' refusals, and the
// TIFF export read back by tiffinfo and Pillow.
#include "ShapeApiSupport.h"
#include "Contacts/VCardReader.h"
#include "NCWContactManager.h"
#include "NCWPaper.h"
#include "NCWPaperOrientation.h"
#include "Object/NCWImage.h"

#include <fstream>
#include <iterator>

using api_test::ShapeApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// Drives NCWImage both inside whole documents and through its static byte functions. The fixture
// paints two PNG files once for the suite and reads their bytes again before each test; Placed
// then gives a new object the tall picture and replaces it with the wide one. Bitmap32 supplies
// bitmaps whose pixels can be worked out by hand, which the header and export tests edit, hand to
// an image or write to disk. Refusals are checked by captured standard output or a returned value,
// mostly together with the state that must survive them, while exported files are judged by
// outside tools run through Shell.
ByteBuffer ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
}

// Writes v low byte first whatever the host's byte order, as bitmap headers need: 40 becomes the
// bytes 40, 0, 0, 0. The vector is not grown, so at + 4 must not exceed its size.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A 32-bit bitmap file of w x h pixels, rows bottom first, each pixel's
// colour from its place.
std::vector<uint8_t> Bitmap32(uint32_t w, uint32_t h) {
    // 54 is the 14-byte file header plus the 40-byte info header. At four bytes a pixel the rows
    // need no padding, so 4 x 3 gives 54 + 48 = 102 bytes. Widening w first keeps the product out
    // of 32-bit arithmetic.
    std::vector<uint8_t> b(54 + size_t(w) * h * 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    // Offset 10 says where the pixels start and offset 14 how long the info header is; the tests
    // below break these two fields on purpose.
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);
    // One plane and 32 bits a pixel are 16-bit fields whose high bytes stay zero. The compression
    // field at 30 stays zero too, which means plain pixels.
    b[26] = 1;
    b[28] = 32;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // A positive height means the last row is stored first, so in a 4 x 3 bitmap the pixel
            // at (0, 0) lands at 54 + 2 * 4 * 4 = 86.
            uint8_t* p = &b[54 + (size_t(h - 1 - y) * w + x) * 4];
            // Blue follows y and red follows x, so a flipped picture or swapped channels would
            // show in a comparison. The values wrap at 256, but at 12 x 7 they reach only 60 and
            // 220, so there each pixel has its own colour.
            p[0] = uint8_t(10 * y);  // blue
            p[1] = uint8_t(200);     // green
            p[2] = uint8_t(20 * x);  // red
            p[3] = 255;
        }
    return b;
}

class ImageObjectTest : public ShapeApiTest {
protected:
    // A 200 x 100 picture, and a second one of other bytes, made once.
    static void SetUpTestSuite() {
        fixtures = new TempFolder;
        // The wide picture's colours come from x (up to 199) and y * 2 (up to 198), so they fit a
        // byte and no two pixels are alike.
        Shell(
            "/usr/bin/python3 -c \"from PIL import Image; "
            "im = Image.new('RGB', (200, 100)); im.putdata([(x, y * 2, 90) for y in range(100) for x in "
            "range(200)]); "
            "im.save('" +
            *fixtures / "wide.png" + "'); Image.new('RGB', (30, 60), (0, 128, 255)).save('" +
            *fixtures / "tall.png" + "')\"");
    }
    static void TearDownTestSuite() {
        delete fixtures;
        fixtures = nullptr;
    }
    void SetUp() override {
        // The base fixture is set up first, before the pictures are read.
        ShapeApiTest::SetUp();
        wide = ReadFile(*fixtures / "wide.png");
        tall = ReadFile(*fixtures / "tall.png");
        // ReadFile returns an empty buffer, not null, for a file that is absent. A failed Python
        // run therefore stops here instead of showing up later as a refused picture.
        ASSERT_GT(wide->size(), 100u);
        ASSERT_GT(tall->size(), 50u);
    }
    // A new picture on a 50 x 50 object at the place, then the wide image.
    std::shared_ptr<NCWImage> Placed(NCWNgx& doc, const DPoint& at) {
        // Returns null when the object cannot be added, so callers assert on the result before
        // using it.
        auto image = Added<NCWImage>(doc, NCWObjectType::IMAGE, DRect(at.x, at.y, 50, 50));
        if (!image) return nullptr;
        image->setBitmapData(tall);
        // Taking the first picture may have refitted the rectangle, so it is made square again.
        // The wide picture is then always fitted from 50 x 50, which the expected sizes rely on.
        image->setObjRect(DRect(at.x, at.y, 50, 50));
        image->setBitmapData(wide);
        return image;
    }
    // Shared by the whole suite, so tests only read from it. Files a test writes go to tmp, which
    // is new for each test.
    static TempFolder* fixtures;
    TempFolder tmp;
    ByteBuffer wide, tall;
};

TempFolder* ImageObjectTest::fixtures = nullptr;

}  // namespace

// A 2:1 picture can be fitted to a 50 x 50 square by keeping the width, giving 50 x 25, or the
// height, giving 100 x 50. Portrait takes the first and landscape the second while there is room
// for it.
TEST_F(ImageObjectTest, NewPicturesTakeTheirProportionsBySheet) {
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWPaper& paper = doc.sheet().paper();
    const DRect area = paper.printRect();
    // Guards the cases below: an object 10 in from the corner and 100 wide needs 110, so a smaller
    // area could change which fit is taken.
    ASSERT_GT(area.size.width, 200);
    ASSERT_GT(area.size.height, 200);

    paper.setOrientation(NCWPaperOrientation::Portrait);
    auto portrait = Placed(doc, {area.origin.x + 10, area.origin.y + 10});
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->objRect().size, (DSize{50, 25}));
    EXPECT_EQ(NCWObjectType::type(*portrait), NCWObjectType(NCWObjectType::IMAGE));

    paper.setOrientation(NCWPaperOrientation::Landscape);
    paper.setAutoLength(false);
    // Measured again because the first area was read before the orientation and the length setting
    // changed.
    const DRect landscapeArea = paper.printRect();
    auto landscape = Placed(doc, {landscapeArea.origin.x + 10, landscapeArea.origin.y + 10});
    ASSERT_NE(landscape, nullptr);
    EXPECT_EQ(landscape->objRect().size, (DSize{100, 50}));
    // At the right edge 100 across would leave the print area of a sheet of
    // fixed length, so the other fit is taken.
    const double right = landscapeArea.origin.x + landscapeArea.size.width;
    // Starting 60 from the right edge, a width of 100 would overrun by 40, while 50 leaves 10 to
    // spare.
    auto edge = Placed(doc, {right - 60, landscapeArea.origin.y + 10});
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->objRect().size, (DSize{50, 25}));
}

TEST_F(ImageObjectTest, NewBytesTurnTrimmingOffAndBadBytesAreRefused) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto image = Placed(doc, {200, 200});
    ASSERT_NE(image, nullptr);
    // The engine keeps a bitmap file's bytes as they are, and other formats
    // as the bitmap it made of them.
    const auto bmp = std::make_shared<std::vector<uint8_t>>(Bitmap32(40, 20));
    // The trimming settings come after the picture, since new bytes would reset them.
    image->setBitmapData(bmp);
    image->setTrimmingRect(DRect(2, 2, 20, 10));
    image->setIsTrimming(true);
    image->setTrimmingShape(NCWTrimmingShape::Star);
    ASSERT_TRUE(image->isTrimming());
    const DRect kept = image->objRect();

    // The same contents in another buffer: the setter has to compare bytes, not pointers, to see
    // that nothing changed.
    image->setBitmapData(std::make_shared<std::vector<uint8_t>>(*bmp));
    EXPECT_TRUE(image->isTrimming()) << "the same bytes keep the settings";
    EXPECT_EQ(image->objRect(), kept);

    image->setBitmapData(tall);
    EXPECT_FALSE(image->isTrimming());
    EXPECT_EQ(image->trimmingRect(), DRect());
    // What the object holds may not be the PNG bytes it was given, so the later check compares
    // with this value and not with tall.
    const ByteBuffer held = image->bitmapData();
    ASSERT_NE(held, nullptr);

    // Null and three bytes that are no picture each print one refusal line. The capture has to be
    // ended by GetCapturedStdout before another can start.
    testing::internal::CaptureStdout();
    image->setBitmapData(nullptr);
    image->setBitmapData(std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{'n', 'o', 't'}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "bitmapData did NOT update because of Invalid value\n"
              "bitmapData did NOT update because of Invalid value\n");
    EXPECT_EQ(*image->bitmapData(), *held);
}

TEST_F(ImageObjectTest, SettingsRefuseWhatIsOutOfRange) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto image = Placed(doc, {200, 200});
    ASSERT_NE(image, nullptr);
    // The end values 100 and 0 are accepted. The values one step outside are refused below with a
    // line each, and the last accepted values stay.
    image->setBrightness(100);
    image->setContrast(0);
    testing::internal::CaptureStdout();
    image->setBrightness(101);
    image->setBrightness(-1);
    image->setContrast(101);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "brightness is out of size.\nbrightness is out of size.\ncontrast is out of size.\n");
    EXPECT_EQ(image->brightness(), 100);
    EXPECT_EQ(image->contrast(), 0);

    image->setTransparentColor("#FF0010");
    // An accepted colour is given back in lower case.
    EXPECT_EQ(image->transparentColor(), "#ff0010");
    // In turn: no leading hash, five digits instead of six, bad digits at the end, and bad digits
    // at the start. Each leaves the earlier colour in place.
    for (const char* unchanged : {"ff0010", "#ff001", "#ff00zz", "#gg0000"}) {
        image->setTransparentColor(unchanged);
        EXPECT_EQ(image->transparentColor(), "#ff0010") << unchanged;
    }

    image->setEffect(NCWEffect::Sepia);
    image->setBinarizationMethod(NCWBinarizationMethod::Edge);
    image->setDitherKind(NCWDitherKind::Swirl);
    EXPECT_EQ(image->effect(), NCWEffect(NCWEffect::Sepia));
    EXPECT_EQ(image->binarizationMethod(), NCWBinarizationMethod(NCWBinarizationMethod::Edge));
    EXPECT_EQ(image->ditherKind(), NCWDitherKind(NCWDitherKind::Swirl));
    // An engine value without a matching effect falls back to None.
    EXPECT_EQ(NCWEffect::fromEngine(9), NCWEffect(NCWEffect::None));

    // The setters above may have marked the document as modified, so the flag is cleared right
    // before the one call being tested.
    doc.iNgx()->getNgx()->SetModifiedFlag(false);
    image->setChangeImage(false);
    EXPECT_FALSE(Modified(doc)) << "only the cached record changes";
}

TEST_F(ImageObjectTest, ExportWritesTiffOfTheSourcePixels) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto image = Added<NCWImage>(doc, NCWObjectType::IMAGE, DRect(200, 200, 50, 50));
    ASSERT_NE(image, nullptr);
    // With no picture set, the export returns false and does not leave an empty file behind.
    EXPECT_FALSE(image->writeImage(tmp / "none.tif"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "none.tif"));

    // Prints the first picture's size and whether the pixels of both are equal. Both are converted
    // to RGB first, so an alpha channel does not count.
    const std::string compare =
        "/usr/bin/python3 -c \"import sys; from PIL import Image; a = "
        "Image.open(sys.argv[1]).convert('RGB'); "
        "b = Image.open(sys.argv[2]).convert('RGB'); print(a.size, list(a.getdata()) == "
        "list(b.getdata()))\" ";
    image->setBitmapData(wide);
    ASSERT_TRUE(image->writeImage(tmp / "wide.tif"));
    const std::string info = Shell("tiffinfo '" + tmp / "wide.tif" + "'");
    EXPECT_NE(info.find("Image Width: 200 Image Length: 100"), std::string::npos) << info;
    EXPECT_EQ(Shell(compare + "'" + tmp / "wide.tif" + "' '" + *fixtures / "wide.png" + "'"),
              "(200, 100) True\n");

    const std::vector<uint8_t> bmp = Bitmap32(12, 7);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Python opens it.
    std::ofstream(tmp / "px.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    image->setBitmapData(std::make_shared<std::vector<uint8_t>>(bmp));
    ASSERT_NE(image->bitmapData(), nullptr);
    ASSERT_EQ(image->bitmapData()->size(), bmp.size()) << "the engine keeps the file's bytes";
    ASSERT_TRUE(image->writeImage(tmp / "px.tif"));
    EXPECT_NE(Shell("tiffinfo '" + tmp / "px.tif" + "'").find("Image Width: 12 Image Length: 7"),
              std::string::npos);
    EXPECT_EQ(Shell(compare + "'" + tmp / "px.tif" + "' '" + tmp / "px.bmp" + "'"), "(12, 7) True\n");
}

TEST_F(ImageObjectTest, AContactsPhotoFillsThePhotoImageWholeAndUntrimmed) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto image = Placed(doc, {200, 200});
    ASSERT_NE(image, nullptr);
    image->setBitmapData(tall);
    // A square again, so the fit made on linking has a known starting size.
    image->setObjRect(DRect(200, 200, 90, 90));
    // Builds a card with the wide picture as base64. The text ends in a carriage return because
    // print adds the line feed, which completes the last line break.
    const std::string card = Shell(
        "/usr/bin/python3 -c \"import base64, sys; print('BEGIN:VCARD\\r\\nVERSION:3.0\\r\\n"
        "FN:Ada\\r\\nPHOTO;ENCODING=b;TYPE=PNG:' + base64.b64encode(open(sys.argv[1], 'rb').read())"
        ".decode() + '\\r\\nEND:VCARD\\r')\" '" +
        *fixtures / "wide.png" + "'");
    VCardReader::Result read = VCardReader::read(card);
    ASSERT_EQ(read.contacts.size(), 1u) << card;
    ASSERT_EQ(read.contacts[0].imageData, *wide);

    NCWContactManager& contacts = doc.sheet().contactManager();
    contacts.link(*image, read.contacts[0], NCWContactType::Image);
    EXPECT_EQ(image->extraProperty().objectName, "#Photo");
    EXPECT_EQ(doc.iNgx()->getDatabaseType(), 2);
    EXPECT_FALSE(image->isTrimming());
    // Trimming is off, yet its rectangle covers the whole picture in the picture's own pixels.
    EXPECT_EQ(image->trimmingRect(), DRect(0, 0, 200, 100));
    const DRect fitted = image->objRect();
    EXPECT_EQ(fitted.size.width, 2 * fitted.size.height) << "the picture's proportions";
    // Either fit passes: 90 x 45 keeps the width and 180 x 90 keeps the height.
    EXPECT_TRUE(fitted.size.width == 90 || fitted.size.height == 90);

    const ByteBuffer shown = image->bitmapData();
    VCardContact without = read.contacts[0];
    without.imageData.clear();
    testing::internal::CaptureStdout();
    // A contact without a photo changes nothing here: the call returns false, and both picture and
    // rectangle stay. The output is captured only to keep it out of the test log.
    EXPECT_FALSE(contacts.replaceContactData(without));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(*image->bitmapData(), *shown);
    EXPECT_EQ(image->objRect(), fitted);

    // The next contact's photo has as many bytes as this one's: still a change.
    VCardContact first = read.contacts[0], second = read.contacts[0];
    first.imageData = Bitmap32(8, 8);
    second.imageData = first.imageData;
    // Both photos are 54 + 256 = 310 bytes and differ in the last byte alone, so a comparison by
    // length would miss the change.
    second.imageData.back() ^= 0xFF;
    EXPECT_TRUE(contacts.replaceContactData(first));
    EXPECT_TRUE(contacts.replaceContactData(second));
    EXPECT_EQ(*image->bitmapData(), second.imageData);
    // Giving the same contact a second time is no change, hence false.
    EXPECT_FALSE(contacts.replaceContactData(second));
}

TEST_F(ImageObjectTest, ContactImagesComeAfterTextsAndKeepTheirPictureWhenUnlinked) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto image = Placed(doc, {200, 200});
    ASSERT_NE(image, nullptr);
    auto text = std::dynamic_pointer_cast<NCWText>(doc.sheet().objectManager().newObject(NCWObjectType::TEXT));
    ASSERT_NE(text, nullptr);
    doc.sheet().objectManager().add(text);  // in front of the image
    VCardContact ada;
    ada.fullName = "Ada";
    NCWContactManager& contacts = doc.sheet().contactManager();
    // The image is linked as a Name, not as an Image, and is still called "#Photo"; the field list
    // gets a Name entry all the same.
    contacts.link(*image, ada, NCWContactType::Name);
    contacts.link(*text, ada, NCWContactType::Company);
    EXPECT_EQ(image->extraProperty().objectName, "#Photo");
    EXPECT_EQ(image->attributeId(), 1);
    std::vector<std::string> fields;
    for (const auto& f : doc.iNgx()->getDatabaseFieldList()) fields.push_back(f->fieldName);
    EXPECT_NE(std::find(fields.begin(), fields.end(), "Name"), fields.end()) << "linked with Name, a field Name";

    // The document's order puts the image first; the texts still lead.
    doc.sheet().objectManager().moveZOrder(NCWLayoutZOrder::MoveToFront, {image});
    const auto listed = contacts.contactObjects();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(*listed[0], *text);
    EXPECT_EQ(*listed[1], *image);

    const ByteBuffer shown = image->bitmapData();
    contacts.unlink(*image);
    EXPECT_EQ(image->extraProperty().objectName, "");
    ASSERT_TRUE(image->bitmapData());
    EXPECT_EQ(*image->bitmapData(), *shown) << "unlinking keeps the picture";
}

TEST(Bitmap32ExportTest, BitmapBytesAreReadByTheirHeader) {
    const std::vector<uint8_t> bmp = Bitmap32(4, 3);
    EXPECT_TRUE(NCWImage::isBitmapData(bmp));
    // The signature counts only once the full 14-byte file header is there: 13 bytes fail and 14
    // pass. The twenty letters below are long enough but lack the M.
    EXPECT_FALSE(NCWImage::isBitmapData(std::vector<uint8_t>(bmp.begin(), bmp.begin() + 13)));
    EXPECT_TRUE(NCWImage::isBitmapData(std::vector<uint8_t>(bmp.begin(), bmp.begin() + 14)));
    EXPECT_FALSE(NCWImage::isBitmapData(std::vector<uint8_t>(20, 'B')));

    EXPECT_EQ(NCWImage::bitmapSize(bmp), (std::pair<uint32_t, uint32_t>{4, 3}));
    std::vector<uint8_t> other = bmp;
    // An info header length of 12 instead of 40 is not read for a size, and the result is 0 x 0.
    other[14] = 12;
    EXPECT_EQ(NCWImage::bitmapSize(other), (std::pair<uint32_t, uint32_t>{0, 0}));
    std::vector<uint8_t> topDown = bmp;
    // A negative height marks rows stored top first. It comes back as 4294967293, so callers must
    // not take it for a row count.
    Put32(topDown, 22, uint32_t(-3));
    EXPECT_EQ(NCWImage::bitmapSize(topDown).second, uint32_t(-3)) << "read unsigned";
    EXPECT_EQ(NCWImage::bitmapSize(std::vector<uint8_t>{'P', 'N'}), (std::pair<uint32_t, uint32_t>{0, 0}));

    const auto pixels = NCWImage::imageData(bmp);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->size(), 4u * 3u * 4u);
    std::vector<uint8_t> noPixels = bmp;
    // An offset equal to the file's size, 102 here, is still accepted and gives an empty buffer,
    // while 103 below gives null. Callers have to tell the two apart.
    Put32(noPixels, 10, uint32_t(noPixels.size()));
    ASSERT_TRUE(NCWImage::imageData(noPixels));
    EXPECT_TRUE(NCWImage::imageData(noPixels)->empty());
    EXPECT_FALSE(NCWImage::imageData(std::vector<uint8_t>(20, 0)));
    std::vector<uint8_t> beyond = bmp;
    Put32(beyond, 10, uint32_t(beyond.size() + 1));
    EXPECT_FALSE(NCWImage::imageData(beyond)) << "an offset past the end is refused";
}

TEST(Bitmap32ExportTest, HeadersThatDoNotFitTheirBytesAreRefused) {
    TempFolder tmp;
    // Each case starts from a valid 4 x 4 bitmap of 54 + 64 = 118 bytes and changes one thing. The
    // edits capture nothing, so they convert to plain function pointers.
    auto lying = [](void (*edit)(std::vector<uint8_t>&)) {
        std::vector<uint8_t> b = Bitmap32(4, 4);
        edit(b);
        return b;
    };
    // In order: one pixel byte short; no bytes after the offset; an offset that wraps in 32 bits
    // once 64 is added; a width whose four-byte row wraps to 4; a negative height; no width; a
    // short info header length; and a file cut inside its header.
    const std::vector<uint8_t> cases[] = {
        lying([](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }),
        lying([](std::vector<uint8_t>& b) { Put32(b, 10, uint32_t(b.size())); }),
        lying([](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFFF0u); }),
        lying([](std::vector<uint8_t>& b) { Put32(b, 18, 0x40000001u); }),
        lying([](std::vector<uint8_t>& b) { Put32(b, 22, uint32_t(-4)); }),
        lying([](std::vector<uint8_t>& b) { Put32(b, 18, 0); }),
        lying([](std::vector<uint8_t>& b) { b[14] = 12; }),
        lying([](std::vector<uint8_t>& b) { b.resize(31); }),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Adds the case's index to a failure message, as the cases have no names.
        SCOPED_TRACE(i);
        EXPECT_FALSE(NCWImage::writeImageBytes(cases[i], tmp / "x.tif"));
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "x.tif"));
    // The unedited bitmap is written to the same path, which shows that the edits caused the
    // refusals.
    EXPECT_TRUE(NCWImage::writeImageBytes(Bitmap32(4, 4), tmp / "x.tif"));
}

// A camera's photo is far larger than any label prints: it goes in, prints,
// and the document keeps the photo's own bytes.
TEST_F(ImageObjectTest, ALargePhotoInsertsPrintsAndKeepsItsFile) {
    Shell("/usr/bin/python3 -c \"from PIL import Image; "
          "g = Image.linear_gradient('L').resize((6000, 4000)); "
          "Image.merge('RGB', (g, g.transpose(Image.FLIP_LEFT_RIGHT), g.rotate(180))).save('" +
          tmp / "photo.jpg" + "', quality=90)\"");
    const ByteBuffer photo = ReadFile(tmp / "photo.jpg");
    ASSERT_GT(photo->size(), 10000u);
    ASSERT_EQ(Shell("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + tmp / "photo.jpg" +
                    "').size)\""),
              "(6000, 4000)\n");

    NCWNgx doc(NCWPrinter::HV_620W);
    const DRect area = doc.sheet().paper().printRect();
    auto image = Added<NCWImage>(doc, NCWObjectType::IMAGE, DRect(area.origin.x, area.origin.y, 50, 50));
    ASSERT_NE(image, nullptr);
    image->setBitmapData(photo);
    // Two thirds of the width matches 6000 x 4000. It is set after the picture, because taking a
    // picture may refit the rectangle.
    const DRect placed(area.origin.x, area.origin.y, area.size.width, area.size.width * 2 / 3);
    image->setObjRect(placed);
    ASSERT_NE(image->bitmapData(), nullptr);
    EXPECT_EQ(*image->bitmapData(), *photo) << "the document keeps the photo's bytes";

    const std::optional<NCWRasterImage> printed = doc.getPrintingImage(0);
    ASSERT_TRUE(printed);
    int64_t ink = 0;
    // Looks at every seventh pixel both ways and counts those whose low byte is dark, so the 50
    // below is a number of samples, not of pixels.
    for (int y = 0; y < int(printed->height); y += 7)
        for (int x = 0; x < int(printed->width); x += 7) ink += (printed->pixel(x, y) & 0xFF) < 128;
    EXPECT_GT(ink, 50) << "the photo prints";

    ASSERT_EQ(doc.save(tmp / "photo.ngx"), NCWError::NoError);
    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "photo.ngx"), NCWError::NoError);
    auto back = reopened.sheet().objectManager().objectList();
    ASSERT_EQ(back.size(), 1u);
    auto again = std::dynamic_pointer_cast<NCWImage>(back.front());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->bitmapData(), nullptr);
    EXPECT_EQ(*again->bitmapData(), *photo);

    // A PNG is kept as its decoded image when that is all there is to it, but
    // one scaled down to fit a label is kept as its own file, through a save
    // and a reopen too.
    Shell("/usr/bin/python3 -c \"from PIL import Image; Image.new('1', (10000, 10000), 1).save('" +
          tmp / "page.png" + "')\"");
    const ByteBuffer page = ReadFile(tmp / "page.png");
    ASSERT_GT(page->size(), 100u);
    // The same object takes the new picture, so the document still holds a single image when it is
    // saved again.
    image->setBitmapData(page);
    ASSERT_NE(image->bitmapData(), nullptr);
    EXPECT_EQ(*image->bitmapData(), *page);
    ASSERT_EQ(doc.save(tmp / "page.ngx"), NCWError::NoError);
    // unzip -Z1 lists one entry name per line, so the line feed in the search makes the match end
    // with the name.
    EXPECT_NE(Shell("unzip -Z1 '" + tmp / "page.ngx" + "'").find(".png\n"), std::string::npos);
    NCWNgx pageBack;
    ASSERT_EQ(pageBack.open(tmp / "page.ngx"), NCWError::NoError);
    auto kept = std::dynamic_pointer_cast<NCWImage>(pageBack.sheet().objectManager().objectList().front());
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->bitmapData(), nullptr);
    EXPECT_EQ(*kept->bitmapData(), *page);
}

// 1.7 KB of run-length BMP claiming 10,000 x 10,000 pixels is refused with the
// object's refusal, and the picture it held stays.
TEST_F(ImageObjectTest, AVastRunLengthBitmapIsRefusedAndThePictureStays) {
    // The 62 bytes are 14 and 40 for the headers plus two palette entries of four bytes.
    std::vector<uint8_t> bmp(62, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    Put32(bmp, 10, 62);
    Put32(bmp, 14, 40);
    Put32(bmp, 18, 10000);
    Put32(bmp, 22, 10000);
    bmp[26] = 1, bmp[28] = 8, bmp[30] = 1;  // one plane, 8 bits, run-length coded
    // Offset 46 is the number of palette colours. It must agree with the two entries, or the
    // pixels would not start at 62.
    Put32(bmp, 46, 2);
    // Each pair is a run of 255 pixels of colour 1. The 800 runs cover 204,000 of the 100,000,000
    // pixels claimed, and the 0, 1 after them ends the bitmap early.
    for (int i = 0; i < 800; ++i) bmp.insert(bmp.end(), {255, 1});
    bmp.insert(bmp.end(), {0, 1});
    // The size field is written last, once the runs are in: 62 + 1600 + 2 = 1664 bytes.
    Put32(bmp, 2, uint32_t(bmp.size()));

    NCWNgx doc(NCWPrinter::HV_620W);
    auto image = Placed(doc, {200, 200});
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->bitmapData(), nullptr);
    // A copy of the bytes, not of the pointer, so a change made in place would also be noticed.
    const std::vector<uint8_t> before = *image->bitmapData();
    testing::internal::CaptureStdout();
    image->setBitmapData(std::make_shared<std::vector<uint8_t>>(bmp));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bitmapData did NOT update because of Invalid value\n");
    ASSERT_NE(image->bitmapData(), nullptr);
    EXPECT_EQ(*image->bitmapData(), before);
}
