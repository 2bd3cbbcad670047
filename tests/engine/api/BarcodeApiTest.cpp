// The API barcode over a real engine barcode: cached record, fallbacks of its
// enumerations, the QR Code code page, the numbering area and Data Matrix
// codes that decode from the print image with two independent readers.
#include "ApiTestSupport.h"
#include "BarcodeTestImage.h"
#include "DmtxDecode.h"
#include "../bridge/PrintImageGrey.h"
#include "NCWPrinter.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"
#include "barcode/object/BcdObj.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using api_test::ApiTest;
using bridge_test::ToGrey;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// Fixture for tests that need a started engine and an open document. Google Test builds a fresh
// fixture for each test, so a test starts with an empty label. Most tests work in three layers:
// the API object with its cached record, the engine barcode behind it, and the print image or
// saved file that comes out at the end.
class BarcodeApiTest : public ApiTest {
protected:
    void SetUp() override {
        // The barcode class registers itself from its own object file, which
        // a test that never names the class would leave out.
        { const ngxcore::CBcdObj linkedIn; }
        // The base set-up starts the engine, so it has to run before the document below is made.
        ApiTest::SetUp();
        const NCWPrinter p = NCWPrinter::NX_S140W;
        doc = std::make_unique<NCWNgx>(p);
    }
    // Makes a barcode through the object manager and puts it on the label. When the manager hands
    // back nothing, or an object of another type, the result is null and nothing is added, so
    // callers assert on it before use. The order of calls matters to tests that look barcodes up
    // in the object list later.
    std::shared_ptr<NCWBarcode> AddBarcode() {
        auto made = std::dynamic_pointer_cast<NCWBarcode>(
            doc->sheet().objectManager().newObject(NCWObjectType::BARCODE));
        if (made) doc->sheet().objectManager().add(made);
        return made;
    }
    // Changes the engine barcode behind the API object's back.
    static void EngineLinear(NCWBarcode& b, void (*change)(BarcodeDataIOS&)) {
        // The whole record is read, changed in place and written back, so fields the callback
        // leaves alone return as they were. The API object's cached record is not refreshed here:
        // a test that wants to see the change calls updateProperties() afterwards. The callback is
        // a plain function pointer, so a lambda passed in cannot capture anything.
        BcdPropertyIOS p;
        b.iBcdObj()->getProperty(p);
        change(*p.barcodeData);
        b.iBcdObj()->setProperty(p);
    }
    // Held by pointer so that a test can replace the document, either for another printer or to
    // start a round with an empty label.
    std::unique_ptr<NCWNgx> doc;
};

// The dark pixels' bounding box with margin white pixels around it. zxing-cpp
// does not look for a small symbol in the corner of a large white label, so
// it reads the symbol where a scanner would aim: at the code itself.
nuvex::testing::GreyImage AroundSymbol(const nuvex::testing::GreyImage& image, int margin) {
    // The box starts inside out, with the minimum at the far edge and the maximum at -1, so the
    // first dark pixel sets all four sides. If x1 is still -1 after the scan, no pixel was dark.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[size_t(y) * size_t(image.width) + size_t(x)] < 128) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    nuvex::testing::GreyImage out;
    // An image without a dark pixel gives a default-made image. Going on would compute a size from
    // the inside-out box.
    if (x1 < 0) return out;
    // Both ends of the box are inclusive, hence the + 1. Dark columns 10 to 29 with a margin of 16
    // give 29 - 10 + 1 + 32 = 52 columns.
    out.width = x1 - x0 + 1 + 2 * margin;
    out.height = y1 - y0 + 1 + 2 * margin;
    // Everything starts white, so the margin needs no further work and forms the quiet zone a
    // reader needs around the symbol.
    out.pixels.assign(size_t(out.width) * size_t(out.height), 255);
    // Rows are copied one at a time because the two images have different widths. With y0 = 5 and
    // margin 16, source row 5 lands in row 16 of the result, starting at column 16.
    for (int y = y0; y <= y1; ++y)
        std::copy_n(&image.pixels[size_t(y) * size_t(image.width) + size_t(x0)], x1 - x0 + 1,
                    &out.pixels[size_t(y - y0 + margin) * size_t(out.width) + size_t(margin)]);
    return out;
}

}  // namespace

TEST(BarcodeEnumTest, RawValuesAndCases) {
    // The raw values stand in the order of the cases, not by size: 16 for Large comes third,
    // before 12 for Default. Position and raw value are therefore different numbers and must not
    // be swapped.
    for (int64_t raw : {6, 8, 16, 12}) EXPECT_EQ(NCWBarcodeWidth::init(raw)->rawValue(), raw);
    EXPECT_FALSE(NCWBarcodeWidth::init(10));
    EXPECT_EQ(NCWBarcodeWidth::values()[2], NCWBarcodeWidth(NCWBarcodeWidth::Large));
    EXPECT_EQ(NCWBarcodeWidth::count(), 4u);
    EXPECT_FALSE(NCWBarcodeRatio::init(3));
    EXPECT_FALSE(NCWBarcodeRatio::init(-1));
    EXPECT_FALSE(NCWStartStopCode::init(5));
    EXPECT_FALSE(NCWBarcodeCharacterAlign::init(4));
    // Separator kinds are single bits from 1 to 32. The value 3 would be two kinds at once and 64
    // lies past the last bit, so neither is a case.
    EXPECT_FALSE(NCWSeparateCharacters::init(3));
    EXPECT_FALSE(NCWSeparateCharacters::init(64));
    EXPECT_EQ(NCWSeparateCharacters::init(16)->value(), NCWSeparateCharacters::CarriageReturn);
    // The carriage return case yields a line feed, not "\r". Manual has no text of its own, since
    // its characters are set separately on the barcode's symbology set.
    EXPECT_EQ(NCWSeparateCharacters(NCWSeparateCharacters::CarriageReturn).getString(), "\n");
    EXPECT_EQ(NCWSeparateCharacters(NCWSeparateCharacters::Manual).getString(), "");
    EXPECT_EQ(NCWSeparateCharacters::count(), 6u);
}

// Getters must never hand out a value the enumerations lack, whatever the engine holds. Each
// setting has its own fallback: Manual for the start and stop code, Ratio3 for the ratio, Left for
// the alignment.
TEST_F(BarcodeApiTest, StoredValuesOutsideTheEnumerationsReadAsTheFallbacks) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(NCWObjectType::type(*b), NCWObjectType(NCWObjectType::BARCODE));
    // The engine itself keeps only the four widths, so its record never holds
    // another one; the other three it stores as given.
    for (int64_t stored : {int64_t(10), int64_t(-1)}) {
        // The lambda below may not capture, because EngineLinear takes a function pointer. A
        // static local can be used without a capture, and it is assigned anew in each round.
        static int64_t current;
        current = stored;
        // The first round, with 10, stores 7, 5 and 9, each above its enumeration's range. The
        // second stores -1 in all three, below it.
        EngineLinear(*b, [](BarcodeDataIOS& d) {
            d.codaBarStartStop = current < 0 ? current : 7;
            d.ratio = current < 0 ? current : 5;
            d.charAlign = current < 0 ? current : 9;
        });
        // The engine was changed directly, so the cached record has to be reloaded before the
        // getters can show the change.
        b->updateProperties();
        EXPECT_EQ(b->codaBarStartStop(), NCWStartStopCode(NCWStartStopCode::Manual)) << stored;
        EXPECT_EQ(b->ratio(), NCWBarcodeRatio(NCWBarcodeRatio::Ratio3)) << stored;
        EXPECT_EQ(b->charAlign(), NCWBarcodeCharacterAlign(NCWBarcodeCharacterAlign::Left)) << stored;
    }
    // A write through the API shows in the cached record at once, without a call to
    // updateProperties().
    b->setWidth(NCWBarcodeWidth::Large);
    EXPECT_EQ(b->bcdProperty().barcodeData->width, 16);
    b->setWidth(NCWBarcodeWidth::Default);
    EXPECT_EQ(b->bcdProperty().barcodeData->width, 12);
}

// Most setters change the cached record and write all of it, so a change made meanwhile in the
// engine is lost. setShowChar() reloads the record first and keeps such a change. The bearer bar
// serves as the witness for both.
TEST_F(BarcodeApiTest, OnlyProtocolDataAndShowCharReadTheEngineFirst) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    const bool shown = b->showChar();
    EngineLinear(*b, [](BarcodeDataIOS& d) { d.bearerBar = !d.bearerBar; });
    // Say the bearer bar was off. The engine now has it on, while the cached record still says
    // off, and that is the value remembered here.
    const bool bearer = b->bearerBar();
    b->setCheckDigit(!b->checkDigit());
    EXPECT_EQ(b->bearerBar(), bearer) << "a cached write overwrites the change made elsewhere";
    // This flip also proves the overwrite above. The cached write put the engine back to off, so
    // it now turns on. Had that write left the engine at on, the flip would give off and the check
    // after setShowChar() would fail.
    EngineLinear(*b, [](BarcodeDataIOS& d) { d.bearerBar = !d.bearerBar; });
    b->setShowChar(!shown);
    EXPECT_EQ(b->bearerBar(), !bearer) << "a refreshing write keeps it";
    EXPECT_EQ(b->showChar(), !shown);
}

TEST_F(BarcodeApiTest, QrDataGoesOutAsUtf8AndPrints) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    // Starting as a Data Matrix code lets data be written without touching the QR Code part, which
    // gives an unforced code page to compare with.
    b->setBcdProtocol(784);
    b->setData("DM1");
    const int64_t untouched = b->bcdProperty().qrcodeData->MBCS;
    // Without this the later check for 65001 would prove nothing, as the value could have been
    // there from the start.
    EXPECT_NE(untouched, 65001);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    EXPECT_EQ(b->bcdProperty().qrcodeData->MBCS, untouched) << "switching alone forces no code page";
    // Writing data while the barcode is a QR Code is what sets the code page to 65001, the number
    // of UTF-8.
    b->setData("ABC123");
    EXPECT_EQ(b->bcdProperty().qrcodeData->MBCS, 65001);
    EXPECT_TRUE(b->checkData("ABC123"));

    const auto image = doc->iNgx()->getPrintingImage(0);
    ASSERT_TRUE(image.has_value());
    nuvex::testing::DecodeOptions options;
    // With the reader limited to QR Code, a symbol of another kind with the same text would not
    // pass.
    options.formats = "QRCode";
    const auto decoded = nuvex::testing::Decode(ToGrey(*image), options);
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "ABC123");
}

TEST_F(BarcodeApiTest, SavedQrCodeCarriesUtf8) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    // A different code page is set first, so that the 65001 found in the file must come from the
    // setData() that follows.
    b->QRCode()->setMBCS(936);
    b->setData("ABC123");
    TempFolder tmp;
    ASSERT_EQ(doc->save(tmp / "qr.ngx"), NCWError::NoError);
    // The saved label is a zip archive, and its label.xml holds the barcode's settings. Reading
    // the file from outside checks what was written without relying on the engine to read it back.
    Shell("/usr/bin/python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\" '" +
          tmp / "qr.ngx" + "' '" + tmp / "x" + "'");
    // Matching on local-name() finds the attribute without declaring any XML namespace. string()
    // takes the first match, which is enough with one barcode on the label.
    const std::string page = Shell("xmllint --xpath 'string(//@*[local-name()=\"mbcs\"])' '" +
                                   (tmp.path / "x" / "label.xml").string() + "'");
    // The line break at the end is part of the output of xmllint, which Shell hands back uncut.
    EXPECT_EQ(page, "65001\n");
}

TEST_F(BarcodeApiTest, WrappingAQrCodeForcesUtf8WithoutMarkingTheDocument) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    BcdPropertyIOS p;
    b->iBcdObj()->getProperty(p);
    // The value goes straight into the engine, because setData() on the API object would replace
    // it with 65001.
    p.qrcodeData->MBCS = 936;
    b->iBcdObj()->setProperty(p);
    // The flag is cleared after all preparation, so only the wrapping below could set it again.
    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    // The object is made for the effect of its constructor, which writes UTF-8 into the engine
    // barcode. Opening a document must not make it look edited, so this write leaves the modified
    // flag alone.
    NCWBarcode again(b->iBcdObj(), doc->iNgx());
    b->iBcdObj()->getProperty(p);
    EXPECT_EQ(p.qrcodeData->MBCS, 65001);
    EXPECT_FALSE(Modified(*doc));
}

TEST_F(BarcodeApiTest, AnUnsupportedSymbologyLeavesTheBarcodeItsOwn) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    b->setData("DM1");
    ASSERT_EQ(b->bcdProtocol(), NCWBarcode::DATAMATRIX);
    // A refused protocol must change nothing: the symbology, the set shown and the data all stay
    // as they were.
    b->setBcdProtocol(785);  // Micro QR Code is a model of the QR Code set, not a symbology here
    EXPECT_EQ(b->bcdProtocol(), NCWBarcode::DATAMATRIX) << "not turned into another symbology";
    EXPECT_NE(b->DataMatrix(), nullptr);
    EXPECT_EQ(b->QRCode(), nullptr);
    EXPECT_EQ(b->data(), "DM1");
}

TEST_F(BarcodeApiTest, NumberingArea) {
    // An area needs the opening mark "[>" ahead of the closing mark "<]", and it may be empty. In
    // the last case a complete pair follows, yet the closing mark at the very start comes before
    // the first opening one, so the text does not count.
    const struct {
        const char* data;
        bool has;
    } cases[] = {{"AB[>123<]", true}, {"[><]", true}, {"<][>", false}, {"[>12", false}, {"12<]", false},
                 {"<]1[>2<]", false}};
    for (const auto& c : cases) EXPECT_EQ(NCWBarcode::holdsNumberingArea(c.data), c.has) << c.data;

    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(7);
    b->setData("AB[>123<]");
    EXPECT_TRUE(b->hasNumberingArea());
    // The answer follows the present data, so it changes as soon as the marks are gone.
    b->setData("AB123");
    EXPECT_FALSE(b->hasNumberingArea());
}

// The accessor of a set returns null while the barcode has another symbology, but the set itself
// lives on. A pointer taken earlier stays usable, and what a write through it does depends on the
// barcode's symbology at that moment.
TEST_F(BarcodeApiTest, ProtocolChoosesTheSetShownAndAKeptSetWritesItsOwnPart) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    // The pointer belongs to the barcode and is kept on purpose across the protocol changes below.
    NCWBarcode::DataMatrixProperties* dm = b->DataMatrix();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(b->QRCode(), nullptr);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    NCWBarcode::QRCodeProperties* qr = b->QRCode();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(b->DataMatrix(), nullptr);
    // Going to the other symbology and back would show up as a new address if the sets were
    // rebuilt on each change.
    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    EXPECT_EQ(b->QRCode(), qr) << "one set for the barcode's life";

    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    const bool fnc1 = dm->fnc1();
    // The barcode is a QR Code at this point, so this is a write to the part not in use. It marks
    // the document as modified although the value does not take hold.
    dm->setFnc1(!fnc1);
    EXPECT_TRUE(Modified(*doc));
    // The engine applies only the part of the barcode's own symbology.
    EXPECT_EQ(dm->fnc1(), fnc1);
    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    // The same write works once the barcode is a Data Matrix code again, and the pointer kept from
    // before sees it too.
    b->DataMatrix()->setFnc1(!fnc1);
    EXPECT_EQ(dm->fnc1(), !fnc1);

    b->setBcdProtocol(NCWBarcode::QRCODE);
    // A code page set directly is accepted as given. It lasts until the next setData(), which puts
    // 65001 back.
    qr->setMBCS(932);
    EXPECT_EQ(qr->MBCS(), 932);
    b->setData("ABC");
    EXPECT_EQ(qr->MBCS(), 65001);
}

TEST_F(BarcodeApiTest, SetEnumerationsAndSeparatorKinds) {
    using K = NCWSeparateCharacters;
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    NCWBarcode::QRCodeProperties& qr = *b->QRCode();
    // A set of kinds is stored as the sum of its bits: comma 1 and space 4 make 5, hyphen 8 and
    // carriage return 16 make 24, and all six make 63.
    const struct {
        NCWSeparateCharacterSet kinds;
        int64_t bits;
    } sets[] = {{{}, 0}, {{K::Comma, K::Space}, 5}, {{K::Hyphen, K::CarriageReturn}, 24},
                {{K::Comma, K::Period, K::Space, K::Hyphen, K::CarriageReturn, K::Manual}, 63}};
    for (const auto& c : sets) {
        qr.setSeparateCharKinds(c.kinds);
        EXPECT_EQ(b->bcdProperty().qrcodeData->separateKind, c.bits);
        EXPECT_EQ(qr.separateCharKinds(), c.kinds) << c.bits;
    }
    EXPECT_TRUE(SeparatorsFromBits(64).empty());
    // 37 is 32 + 4 + 1, so it splits into Manual, Space and Comma. The result lists them in the
    // order of the enumeration, which the comparison relies on.
    EXPECT_EQ(SeparatorsFromBits(37), (NCWSeparateCharacterSet{K::Comma, K::Space, K::Manual}));

    // The stored number is a size, not the position of the case: S is stored as 2 and L as 6.
    qr.setCellSize(NCWCellSize::S);
    EXPECT_EQ(b->bcdProperty().qrcodeData->cellSize, 2);
    qr.setCellSize(NCWCellSize::L);
    EXPECT_EQ(b->bcdProperty().qrcodeData->cellSize, 6);
    EXPECT_EQ(qr.cellSize(), NCWCellSize(NCWCellSize::L));
    // stored() turns an engine value into a case and returns its second argument for a value
    // without one. Here 1 lies just below the smallest size, 7 just above the largest, and -1
    // checks the sign.
    for (int64_t stored : {1, 7, -1}) EXPECT_EQ(NCWCellSize::stored(stored, NCWCellSize::M), NCWCellSize(NCWCellSize::M));
    EXPECT_EQ(NCWQRCodeModel::stored(3, NCWQRCodeModel::Model1), NCWQRCodeModel(NCWQRCodeModel::Model1));
    EXPECT_EQ(NCWQRCodeECCLevel::stored(4, NCWQRCodeECCLevel::L), NCWQRCodeECCLevel(NCWQRCodeECCLevel::L));
    qr.setEccLevel(NCWQRCodeECCLevel::H);
    EXPECT_EQ(qr.eccLevel(), NCWQRCodeECCLevel(NCWQRCodeECCLevel::H));

    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    NCWBarcode::DataMatrixProperties& dm = *b->DataMatrix();
    dm.setMacro(NCWDataMatrixMacro::Macro06);
    EXPECT_EQ(b->bcdProperty().dataMatrixData->macro, 2);
    EXPECT_EQ(NCWDataMatrixMacro::stored(3, NCWDataMatrixMacro::MacroNone),
              NCWDataMatrixMacro(NCWDataMatrixMacro::MacroNone));
    dm.setModel(NCWDataMatrixModel::ECC200Rectangular);
    EXPECT_EQ(dm.model(), NCWDataMatrixModel(NCWDataMatrixModel::ECC200Rectangular));

    // Sets of two barcodes compare the two barcodes' values.
    auto other = AddBarcode();
    ASSERT_NE(other, nullptr);
    other->setBcdProtocol(NCWBarcode::DATAMATRIX);
    // The first barcode's set was given Macro06 and the rectangular model, while the new barcode's
    // set is untouched, so the two must differ.
    EXPECT_FALSE(*other->DataMatrix() == dm);
}

TEST(BarcodeEnumTest, PDF417LevelNumbers) {
    using E = NCWPDF417ECCLevel;
    // Levels 0 to 8 have a case each, and -1 means automatic. Every other number must also end as
    // Auto, including the two extremes, where arithmetic done before the range check could
    // overflow.
    const struct {
        int64_t level;
        E::Case is;
    } cases[] = {{-1, E::Auto}, {0, E::Level0}, {8, E::Level8}, {9, E::Auto}, {-2, E::Auto},
                 {INT64_MAX, E::Auto}, {INT64_MIN, E::Auto}};
    for (const auto& c : cases) EXPECT_EQ(E::initIntLevel(c.level), E(c.is)) << c.level;
    // Auto and Level0 both give 0, so the number alone cannot restore Auto: initIntLevel(0)
    // returns Level0.
    EXPECT_EQ(E(E::Auto).getIntLevel(), 0);
    EXPECT_EQ(E(E::Level0).getIntLevel(), 0);
    EXPECT_EQ(E(E::Level8).getIntLevel(), 8);
    // Stored values are not level numbers. Auto and the nine levels take 0 to 9, which makes 10
    // the first value without a case.
    EXPECT_EQ(E::stored(10, E::Auto), E(E::Auto));
    EXPECT_EQ(NCWAztecModel::stored(3, NCWAztecModel::Auto), NCWAztecModel(NCWAztecModel::Auto));
    EXPECT_EQ(NCWMaxiCodeModel::stored(4, NCWMaxiCodeModel::model2), NCWMaxiCodeModel(NCWMaxiCodeModel::model2));
    EXPECT_EQ(NCWPDF417Model::stored(3, NCWPDF417Model::Standard), NCWPDF417Model(NCWPDF417Model::Standard));
}

TEST_F(BarcodeApiTest, Pdf417AztecAndMaxiCodeSetsWriteTheirParts) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::PDF417_PROTOCOL);
    ASSERT_NE(b->PDF417(), nullptr);
    EXPECT_EQ(b->AztecCode(), nullptr);
    b->PDF417()->setEccLevel(NCWPDF417ECCLevel::Level3);
    // Auto takes the stored value 0, so each level is stored one higher than its number: level 3
    // becomes 4.
    EXPECT_EQ(b->bcdProperty().pdf417Data->eccLevel, 4);

    b->setBcdProtocol(NCWBarcode::AZTECCODE);
    NCWBarcode::AztecCodeProperties& az = *b->AztecCode();
    az.setModel(NCWAztecModel::Compact);
    EXPECT_EQ(b->bcdProperty().aztecCodeData->model, 1);
    // An empty message ID is a value in its own right and must read back as empty.
    az.setMessageID("");
    EXPECT_EQ(az.messageID(), "");

    b->setBcdProtocol(NCWBarcode::MAXICODE);
    b->MaxiCode()->setModel(NCWMaxiCodeModel::model5);
    // The number in the case's name is not what is stored: model5 is stored as 3.
    EXPECT_EQ(b->bcdProperty().maxiCodeData->model, 3);
    EXPECT_EQ(b->PDF417(), nullptr);
}

TEST_F(BarcodeApiTest, SetsReadStoredValuesByTheirOwnFallbacksAndEveryWriteMarks) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::PDF417_PROTOCOL);
    BcdPropertyIOS p;
    b->iBcdObj()->getProperty(p);
    // 10 is none of the four widths. It is written to both the PDF417 part and the linear record,
    // and the engine lets it stand in the PDF417 part.
    p.pdf417Data->width = 10;
    p.barcodeData->width = 10;
    b->iBcdObj()->setProperty(p);
    b->updateProperties();
    // If the engine had corrected the 10 itself, the next check would say nothing about the
    // fallback in the API, so this is settled first.
    ASSERT_EQ(b->bcdProperty().pdf417Data->width, 10);
    EXPECT_EQ(b->PDF417()->width(), NCWBarcodeWidth(NCWBarcodeWidth::Default));
    EXPECT_EQ(NCWDataMatrixModel::stored(2, NCWDataMatrixModel::ECC200Square),
              NCWDataMatrixModel(NCWDataMatrixModel::ECC200Square));
    EXPECT_EQ(NCWDataMatrixModel::stored(1, NCWDataMatrixModel::ECC200Square),
              NCWDataMatrixModel(NCWDataMatrixModel::ECC200Rectangular));

    // A write of the value already held marks the document too.
    const int64_t rows = b->PDF417()->row();
    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    b->PDF417()->setRow(rows);
    EXPECT_TRUE(Modified(*doc));

    // Bits outside the six separator kinds do not count in a comparison.
    auto other = AddBarcode();
    ASSERT_NE(other, nullptr);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    other->setBcdProtocol(NCWBarcode::QRCODE);
    other->setData(b->data());
    b->iBcdObj()->getProperty(p);
    BcdPropertyIOS q;
    other->iBcdObj()->getProperty(q);
    *q.qrcodeData = *p.qrcodeData;
    // The line above copied the contents and not the pointer, so changing q leaves p as it is.
    // Apart from the added bit 64 the two parts are now alike.
    q.qrcodeData->separateKind = p.qrcodeData->separateKind | 64;
    other->iBcdObj()->setProperty(q);
    other->updateProperties();
    b->updateProperties();
    // The comparison has meaning only if the engine really kept the extra bit.
    ASSERT_TRUE(other->bcdProperty().qrcodeData->separateKind & 64);
    EXPECT_TRUE(*other->QRCode() == *b->QRCode());
    // Flipping bit 1 changes a real separator kind whatever was stored before, 0 to 1 or 5 to 4,
    // so the sets must now differ.
    q.qrcodeData->separateKind = p.qrcodeData->separateKind ^ 1;
    other->iBcdObj()->setProperty(q);
    other->updateProperties();
    EXPECT_FALSE(*other->QRCode() == *b->QRCode());
}

TEST_F(BarcodeApiTest, AztecSetsCompareTheirSeparatorTextAndLinearSetsReadTheirOwnWidths) {
    auto a = AddBarcode(), b = AddBarcode();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both barcodes get the same data, separator text and message ID, so that the separator text
    // can be the one difference later.
    for (auto* x : {a.get(), b.get()}) {
        x->setBcdProtocol(NCWBarcode::AZTECCODE);
        x->setData("AZ");
        x->AztecCode()->setSeparateManualChar("/");
        x->AztecCode()->setMessageID("");
    }
    // The sets have to be equal first. Otherwise the inequality below could come from some other
    // field.
    ASSERT_TRUE(*a->AztecCode() == *b->AztecCode());
    b->AztecCode()->setSeparateManualChar(";");
    EXPECT_FALSE(*a->AztecCode() == *b->AztecCode());

    a->setBcdProtocol(NCWBarcode::RSS);
    b->setBcdProtocol(NCWBarcode::GS1COMPOSITE);
    // Both parts are written on both barcodes, but the engine applies the part of the barcode's
    // own symbology: the DataBar part on a, the composite part on b.
    for (auto* x : {a.get(), b.get()}) {
        BcdPropertyIOS p;
        x->iBcdObj()->getProperty(p);
        p.databarData->width = 10;
        p.databarData->charAlign = 4;
        p.gS1CompositeData->width = 10;
        p.gS1CompositeData->charAlign = 4;
        x->iBcdObj()->setProperty(p);
        x->updateProperties();
    }
    // The engine keeps a DataBar's width to its four sizes itself.
    EXPECT_EQ(a->DataBar()->width(), NCWBarcodeWidth(NCWBarcodeWidth::Default));
    EXPECT_EQ(a->DataBar()->charAlign(), NCWBarcodeCharacterAlign(NCWBarcodeCharacterAlign::Left));
    // The composite set has no enumeration for its width, so it passes the number on without a
    // fallback. Comparing with the record holds whatever width the engine settled on.
    EXPECT_EQ(b->GS1Composite()->width(), b->bcdProperty().gS1CompositeData->width) << "a plain number";
    EXPECT_EQ(b->GS1Composite()->charAlign(), NCWBarcodeCharacterAlign(NCWBarcodeCharacterAlign::Left));
}

TEST_F(BarcodeApiTest, DataBarAndCompositeSets) {
    // The composite models run from 0 to 24, so 25 is the first value past the end and 24 the last
    // case. For DataBar the last is 6 and 7 is outside.
    EXPECT_EQ(NCWGS1CompositeModel::stored(25, NCWGS1CompositeModel::GS1DatabarOmniCCA),
              NCWGS1CompositeModel(NCWGS1CompositeModel::GS1DatabarOmniCCA));
    EXPECT_EQ(NCWGS1CompositeModel::init(24)->value(), NCWGS1CompositeModel::GS1128CCC);
    EXPECT_EQ(NCWDatabarModel::stored(7, NCWDatabarModel::Omnidirectional),
              NCWDatabarModel(NCWDatabarModel::Omnidirectional));
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::RSS);
    ASSERT_NE(b->DataBar(), nullptr);
    EXPECT_EQ(b->GS1Composite(), nullptr);
    b->DataBar()->setModel(NCWDatabarModel::ExpandedStacked);
    EXPECT_EQ(b->bcdProperty().databarData->model, 6);
    b->setBcdProtocol(NCWBarcode::GS1COMPOSITE);
    ASSERT_NE(b->GS1Composite(), nullptr);
    b->GS1Composite()->setModel(NCWGS1CompositeModel::GS1128CCC);
    EXPECT_EQ(b->bcdProperty().gS1CompositeData->model, 24);
    EXPECT_EQ(b->DataBar(), nullptr);
}

namespace {

// One enumeration of one barcode setting: the protocol that shows it, its case
// count, and how a case is written and read back as its position.
struct EnumRow {
    // Appears in failure messages, as many rows share one protocol.
    const char* name;
    // The callbacks use the symbology set without a null check, so the protocol must be the one
    // under which that set is shown.
    int64_t protocol;
    // Written by hand as the number of cases. Too high a number makes Nth read past the last case,
    // and too low a number leaves cases untested.
    int count;
    std::function<void(NCWBarcode&, int)> set;
    // Must return the same position that set was given, otherwise the round trip fails.
    std::function<int(NCWBarcode&)> get;
};

// Turns a position, counted from 0, into its case. The result is dereferenced unchecked, so the
// position must be below the number of cases.
template <class E>
E Nth(int at) {
    return *E::atPosition(at);
}

// The table behind the save and reopen test. A new enumeration needs one more row here and no
// change in the test. The ratio goes by raw value instead of position, which works because its raw
// values are 0, 1 and 2.
std::vector<EnumRow> EnumRows() {
    using B = NCWBarcode;
    return {
        {"width", 7, 4, [](B& b, int k) { b.setWidth(Nth<NCWBarcodeWidth>(k)); },
         [](B& b) { return b.width().position(); }},
        {"ratio", 0, 3, [](B& b, int k) { b.setRatio(*NCWBarcodeRatio::init(k)); },
         [](B& b) { return int(b.ratio().rawValue()); }},
        {"charAlign", 7, 4, [](B& b, int k) { b.setCharAlign(Nth<NCWBarcodeCharacterAlign>(k)); },
         [](B& b) { return b.charAlign().position(); }},
        {"codaBarStartStop", 6, 5, [](B& b, int k) { b.setCodaBarStartStop(Nth<NCWStartStopCode>(k)); },
         [](B& b) { return b.codaBarStartStop().position(); }},
        {"QR model", 783, 3, [](B& b, int k) { b.QRCode()->setModel(Nth<NCWQRCodeModel>(k)); },
         [](B& b) { return b.QRCode()->model().position(); }},
        {"QR eccLevel", 783, 4, [](B& b, int k) { b.QRCode()->setEccLevel(Nth<NCWQRCodeECCLevel>(k)); },
         [](B& b) { return b.QRCode()->eccLevel().position(); }},
        {"QR cellSize", 783, 5, [](B& b, int k) { b.QRCode()->setCellSize(Nth<NCWCellSize>(k)); },
         [](B& b) { return b.QRCode()->cellSize().position(); }},
        {"QR separator", 783, 6,
         [](B& b, int k) {
             b.QRCode()->setEnableSeparate(true);
             b.QRCode()->setSeparateCharKinds({Nth<NCWSeparateCharacters>(k)});
         },
         [](B& b) {
             const auto kinds = b.QRCode()->separateCharKinds();
             // Anything but exactly one kind gives -1, which no expected position equals, so a
             // lost or added bit fails the row.
             return kinds.size() == 1 ? kinds[0].position() : -1;
         }},
        {"DataMatrix model", 784, 2, [](B& b, int k) { b.DataMatrix()->setModel(Nth<NCWDataMatrixModel>(k)); },
         [](B& b) { return b.DataMatrix()->model().position(); }},
        {"DataMatrix cellSize", 784, 5, [](B& b, int k) { b.DataMatrix()->setCellSize(Nth<NCWCellSize>(k)); },
         [](B& b) { return b.DataMatrix()->cellSize().position(); }},
        {"DataMatrix macro", 784, 3, [](B& b, int k) { b.DataMatrix()->setMacro(Nth<NCWDataMatrixMacro>(k)); },
         [](B& b) { return b.DataMatrix()->macro().position(); }},
        {"PDF417 model", 782, 3, [](B& b, int k) { b.PDF417()->setModel(Nth<NCWPDF417Model>(k)); },
         [](B& b) { return b.PDF417()->model().position(); }},
        {"PDF417 eccLevel", 782, 10, [](B& b, int k) { b.PDF417()->setEccLevel(Nth<NCWPDF417ECCLevel>(k)); },
         [](B& b) { return b.PDF417()->eccLevel().position(); }},
        {"PDF417 width", 782, 4, [](B& b, int k) { b.PDF417()->setWidth(Nth<NCWBarcodeWidth>(k)); },
         [](B& b) { return b.PDF417()->width().position(); }},
        {"Aztec model", 789, 3, [](B& b, int k) { b.AztecCode()->setModel(Nth<NCWAztecModel>(k)); },
         [](B& b) { return b.AztecCode()->model().position(); }},
        {"MaxiCode model", 787, 4, [](B& b, int k) { b.MaxiCode()->setModel(Nth<NCWMaxiCodeModel>(k)); },
         [](B& b) { return b.MaxiCode()->model().position(); }},
        {"DataBar model", 18, 7, [](B& b, int k) { b.DataBar()->setModel(Nth<NCWDatabarModel>(k)); },
         [](B& b) { return b.DataBar()->model().position(); }},
        {"DataBar width", 18, 4, [](B& b, int k) { b.DataBar()->setWidth(Nth<NCWBarcodeWidth>(k)); },
         [](B& b) { return b.DataBar()->width().position(); }},
        {"DataBar charAlign", 18, 4, [](B& b, int k) { b.DataBar()->setCharAlign(Nth<NCWBarcodeCharacterAlign>(k)); },
         [](B& b) { return b.DataBar()->charAlign().position(); }},
        {"GS1 Composite model", 788, 25,
         [](B& b, int k) { b.GS1Composite()->setModel(Nth<NCWGS1CompositeModel>(k)); },
         [](B& b) { return b.GS1Composite()->model().position(); }},
    };
}

}  // namespace

// Every case of every enumeration of every set, written, saved, reopened and
// read back. Each round puts one barcode per enumeration into one label.
TEST_F(BarcodeApiTest, EveryEnumerationCaseSurvivesSaveAndReopen) {
    const std::vector<EnumRow> rows = EnumRows();
    int rounds = 0;
    // The longest enumeration decides the number of rounds, 25 for the composite model. Shorter
    // ones start over: in round 5 a row with 4 cases writes position 5 % 4 = 1 again.
    for (const EnumRow& r : rows) rounds = std::max(rounds, r.count);
    for (int round = 0; round < rounds; ++round) {
        // A new document empties the label, so that after reopening the list holds exactly one
        // barcode per row.
        doc = std::make_unique<NCWNgx>(NCWPrinter::NX_S140W);
        for (const EnumRow& r : rows) {
            auto b = AddBarcode();
            ASSERT_NE(b, nullptr);
            b->setBcdProtocol(r.protocol);
            r.set(*b, round % r.count);
        }
        TempFolder tmp;
        ASSERT_EQ(doc->save(tmp / "enums.ngx"), NCWError::NoError);
        NCWNgx reopened;
        ASSERT_EQ(reopened.open(tmp / "enums.ngx"), NCWError::NoError);
        const auto& list = reopened.sheet().objectManager().objectList();
        // The lookup below goes by index, so the size has to be right before any element is
        // touched.
        ASSERT_EQ(list.size(), rows.size());
        // With the 20 rows of the table, row 0 is found at index 19 and row 19 at index 0.
        for (size_t i = 0; i < rows.size(); ++i) {
            // The list is front-most first: the last barcode added comes first.
            auto b = std::dynamic_pointer_cast<NCWBarcode>(list[rows.size() - 1 - i]);
            ASSERT_NE(b, nullptr);
            // The protocol is checked ahead of the value because get would use a null set if the
            // barcode came back with another symbology.
            ASSERT_EQ(b->bcdProtocol(), rows[i].protocol) << rows[i].name;
            EXPECT_EQ(rows[i].get(*b), round % rows[i].count) << rows[i].name << " case " << round % rows[i].count;
        }
    }
}

// A label read on a printer of 180 dots per inch has each barcode fitted to
// its rectangle there; on one of 300 the barcode stays as it was saved.
TEST_F(BarcodeApiTest, LowResolutionPrintersFitBarcodesFromTheFactory) {
    for (NCWPrinter printer : {NCWPrinter(NCWPrinter::NX_R210BT), NCWPrinter(NCWPrinter::HV_620W)}) {
        SCOPED_TRACE(printer.modelName());
        doc = std::make_unique<NCWNgx>(printer);
        const bool low = doc->iNgx()->getCurrentPrinterDpi() <= 225;
        // Confirms that the first printer falls below the limit of 225 dots per inch and the
        // second above it, so that both branches at the end are really run.
        EXPECT_EQ(low, printer == NCWPrinter::NX_R210BT);
        auto b = AddBarcode();
        ASSERT_NE(b, nullptr);
        b->setData("ABC123");
        // The rectangle is made wider and higher than the barcode's own, by different amounts, so
        // that a later fitting has something to correct.
        DRect odd = b->objRect();
        odd.size.width += 37;
        odd.size.height += 11;
        // Stored as the engine was handed it, past the barcode's own fitting.
        dynamic_cast<ngxcore::CBcdObj*>(b->iNxObj()->getObject())->ngxcore::CNxObj::MoveTo(bridge::CGRectToCPPRect(odd));
        const DRect stored = b->iNxObj()->getPosition();
        doc->iNgx()->getNgx()->SetModifiedFlag(false);
        // Runs the fitting directly, without a save and a reopen.
        doc->sheet().objectManager().initObjects();
        const DRect after = doc->sheet().objectManager().objectList().front()->iNxObj()->getPosition();
        if (low)
            EXPECT_NE(after, stored);
        else
            EXPECT_EQ(after, stored);
        // Fitting may change the size but must not move the barcode, so its origin is the same on
        // both printers.
        EXPECT_EQ(after.origin, stored.origin);
    }
}

TEST_F(BarcodeApiTest, ABarcodeLinkedToAFieldHasNoNumberingArea) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setData("AB[>123<]");
    // The marks count while no field is linked, which shows that the later answer comes from the
    // link and not from the data.
    EXPECT_TRUE(b->hasNumberingArea());
    NCWDatabaseManager& db = doc->sheet().databaseManager();
    // The test reads no records from a list, so the path need not exist. The field to link is
    // supplied by hand on the next line.
    db.connect("/nowhere/list.csv");
    db.setFieldList({std::make_shared<DBFieldIOS>(DBFieldIOS{"Code", false, false})});
    db.link(*b, "Code");
    ASSERT_EQ(b->mergeField(), "Code");
    EXPECT_FALSE(b->hasNumberingArea());
    // The label as a whole must agree with its one barcode.
    EXPECT_FALSE(doc->sheet().objectManager().hasNumberingObject());
}

TEST_F(BarcodeApiTest, DataMatrixSquareAndRectangularSymbolsDecodeAtEveryCellSize) {
    using M = NCWDataMatrixModel;
    using C = NCWCellSize;
    const std::vector<C::Case> all = {C::S, C::M, C::L};
    // The tape is 128 dots high: larger symbols are drawn only at the cell
    // sizes at which they fit on it.
    const struct {
        std::string data;
        M::Case model;
        std::vector<C::Case> cells;
    } cases[] = {
        {"ABC123", M::ECC200Square, all},
        {"Nuvex 2026-12-17 #0042", M::ECC200Square, all},
        {std::string(60, 'Q') + "0123456789", M::ECC200Square, {C::S}},  // four data regions
        {"ABC123", M::ECC200Rectangular, all},
        {"RECTANGULAR-0123456789-abcdefghij-KLMNOP", M::ECC200Rectangular, all},  // two data regions
    };
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    for (const auto& c : cases)
        for (const C::Case cell : c.cells) {
            // Names the combination in every failure message, which the nested loops would
            // otherwise leave open.
            SCOPED_TRACE(c.data + " model " + std::to_string(int(c.model)) + " cell " + std::to_string(int(cell)));
            b->DataMatrix()->setModel(c.model);
            b->DataMatrix()->setCellSize(cell);
            b->setData(c.data);
            const auto image = doc->iNgx()->getPrintingImage(0);
            ASSERT_TRUE(image.has_value());
            const nuvex::testing::GreyImage grey = ToGrey(*image);
            // Two decoders that share no code have to agree, so a symbol that suits the leniency
            // of one of them does not pass. This one gets the cropped symbol with 16 white pixels
            // on each side.
            const nuvex::testing::Decoded z = nuvex::testing::Decode(AroundSymbol(grey, 16), {"DataMatrix"});
            EXPECT_TRUE(z.ok) << z.error;
            EXPECT_EQ(z.text, c.data);
            // libdmtx searches the whole label as printed.
            const nuvex::testing::DmtxDecoded d = nuvex::testing::DecodeWithDmtx(grey);
            EXPECT_TRUE(d.ok);
            // The bytes are compared as read, without any conversion of the text.
            EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), c.data);
        }
}

TEST_F(BarcodeApiTest, DataMatrixFnc1SymbolReadsAsGs1) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    b->DataMatrix()->setFnc1(true);
    // GS1 data: the application identifier 01 followed by a GTIN of 14 digits.
    b->setData("0104912345123459");
    const auto image = doc->iNgx()->getPrintingImage(0);
    ASSERT_TRUE(image.has_value());
    const nuvex::testing::Decoded z = nuvex::testing::Decode(AroundSymbol(ToGrey(*image), 16), {"DataMatrix"});
    ASSERT_TRUE(z.ok) << z.error;
    // "]d2" is the standard identifier of a Data Matrix symbol with FNC1 in first position. A
    // plain one reports "]d1", so this tells the two apart even though the text is the same.
    EXPECT_EQ(z.symbologyId, "]d2");
    EXPECT_EQ(z.text, "0104912345123459");
    // The 29 is the byte this reader is to report for FNC1, and it comes back as the leading
    // "\x1d" below, 29 in hexadecimal.
    const nuvex::testing::DmtxDecoded d = nuvex::testing::DecodeWithDmtx(ToGrey(*image), 29);
    EXPECT_TRUE(d.ok);
    // The literal is split because a hexadecimal escape takes in all the hexadecimal digits that
    // follow. Written as one string, the digits of the data would become part of the escape.
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), "\x1d" "0104912345123459");
}

TEST_F(BarcodeApiTest, DataMatrixEveryModelsPrintImageDecodes) {
    // Each model's own resolution and label size, at the middle cell size.
    for (size_t i = 0; i < NCWPrinter::count(); ++i) {
        const NCWPrinter model = NCWPrinter::values()[i];
        SCOPED_TRACE(model.modelName());
        // Each model gets a document of its own, so the fixture's document and AddBarcode() are
        // not used here.
        NCWNgx printed(model);
        auto b = std::dynamic_pointer_cast<NCWBarcode>(
            printed.sheet().objectManager().newObject(NCWObjectType::BARCODE));
        ASSERT_NE(b, nullptr);
        printed.sheet().objectManager().add(b);
        b->setBcdProtocol(NCWBarcode::DATAMATRIX);
        b->DataMatrix()->setCellSize(NCWCellSize::M);
        b->setData("LOT0042");
        const auto image = printed.iNgx()->getPrintingImage(0);
        ASSERT_TRUE(image.has_value());
        const nuvex::testing::GreyImage grey = ToGrey(*image);
        // The text is compared without looking at ok, since a failed decoding would not yield this
        // text.
        EXPECT_EQ(nuvex::testing::Decode(AroundSymbol(grey, 16), {"DataMatrix"}).text, "LOT0042");
        const nuvex::testing::DmtxDecoded d = nuvex::testing::DecodeWithDmtx(grey);
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), "LOT0042");
    }
}

// Values the sets' enumerations do not hold, stored in the symbology parts
// behind the API's back, and sets that differ in one text only.
TEST_F(BarcodeApiTest, SetsReadStoredOutliersAsTheirFallbacks) {
    auto b = AddBarcode();
    ASSERT_NE(b, nullptr);
    // Changes the engine's record of a barcode, including its symbology parts, and reloads the API
    // object's cache. Parts the engine does not supply are created first, so that the callback can
    // write to them without a check. The engine applies the part of the present symbology, so the
    // protocol has to be set before the call.
    auto engineParts = [&](NCWBarcode& on, void (*change)(BcdPropertyIOS&)) {
        BcdPropertyIOS p;
        on.iBcdObj()->getProperty(p);
        if (!p.databarData) p.databarData = std::make_shared<DatabarDataIOS>();
        if (!p.gS1CompositeData) p.gS1CompositeData = std::make_shared<GS1CompositeDataIOS>();
        if (!p.aztecCodeData) p.aztecCodeData = std::make_shared<AztecCodeDataIOS>();
        if (!p.maxiCodeData) p.maxiCodeData = std::make_shared<MaxiCodeDataIOS>();
        change(p);
        on.iBcdObj()->setProperty(p);
        on.updateProperties();
    };
    b->setBcdProtocol(NCWBarcode::RSS);
    engineParts(*b, [](BcdPropertyIOS& p) {
        p.databarData->model = 7;
        p.databarData->width = 10;
        p.databarData->charAlign = 4;
    });
    ASSERT_NE(b->DataBar(), nullptr);
    // Shows that the outlier really reached the record, so the fallback read next is the work of
    // the getter.
    EXPECT_EQ(b->bcdProperty().databarData->model, 7) << "the engine keeps what it is given";
    EXPECT_EQ(b->DataBar()->model(), NCWDatabarModel(NCWDatabarModel::Omnidirectional));
    EXPECT_EQ(b->DataBar()->charAlign(), NCWBarcodeCharacterAlign(NCWBarcodeCharacterAlign::Left));
    // The engine keeps only the four widths itself; whatever it holds outside
    // them reads as the default.
    if (b->bcdProperty().databarData->width == 10) {
        // Checked only when the 10 is still there. If the engine replaced it, there is no outlier
        // to read.
        EXPECT_EQ(b->DataBar()->width(), NCWBarcodeWidth(NCWBarcodeWidth::Default));
    }
    // A valid width must go through even after an outlier was stored.
    b->DataBar()->setWidth(NCWBarcodeWidth::Large);
    EXPECT_EQ(b->bcdProperty().databarData->width, 16);

    b->setBcdProtocol(NCWBarcode::GS1COMPOSITE);
    engineParts(*b, [](BcdPropertyIOS& p) {
        p.gS1CompositeData->model = 25;
        p.gS1CompositeData->width = 10;
        p.gS1CompositeData->charAlign = 4;
    });
    ASSERT_NE(b->GS1Composite(), nullptr);
    EXPECT_EQ(b->GS1Composite()->model(), NCWGS1CompositeModel(NCWGS1CompositeModel::GS1DatabarOmniCCA));
    EXPECT_EQ(b->GS1Composite()->width(), b->bcdProperty().gS1CompositeData->width) << "a plain integer";
    EXPECT_EQ(b->GS1Composite()->charAlign(), NCWBarcodeCharacterAlign(NCWBarcodeCharacterAlign::Left));

    b->setBcdProtocol(NCWBarcode::AZTECCODE);
    engineParts(*b, [](BcdPropertyIOS& p) { p.aztecCodeData->model = 3; });
    ASSERT_NE(b->AztecCode(), nullptr);
    EXPECT_EQ(b->AztecCode()->model(), NCWAztecModel(NCWAztecModel::Auto));
    auto other = AddBarcode();
    ASSERT_NE(other, nullptr);
    other->setBcdProtocol(NCWBarcode::AZTECCODE);
    // Both barcodes get the same outlier, so the model cannot be what sets them apart below.
    engineParts(*other, [](BcdPropertyIOS& p) { p.aztecCodeData->model = 3; });
    other->AztecCode()->setSeparateManualChar(b->AztecCode()->separateManualChar());
    b->AztecCode()->setMessageID("m");
    other->AztecCode()->setMessageID("m");
    const std::string sep = b->AztecCode()->separateManualChar();
    ASSERT_TRUE(*b->AztecCode() == *other->AztecCode());
    // Appending to the text gives a different one whatever it was before, even when it was empty.
    other->AztecCode()->setSeparateManualChar(sep + "#");
    EXPECT_FALSE(*b->AztecCode() == *other->AztecCode());

    b->setBcdProtocol(NCWBarcode::MAXICODE);
    engineParts(*b, [](BcdPropertyIOS& p) { p.maxiCodeData->model = 4; });
    ASSERT_NE(b->MaxiCode(), nullptr);
    EXPECT_EQ(b->MaxiCode()->model(), NCWMaxiCodeModel(NCWMaxiCodeModel::model2));
    // The case read, written back, keeps the value stored; another case replaces it.
    b->MaxiCode()->setModel(b->MaxiCode()->model());
    // Stored 4 reads as model2. Writing model2 back is taken as no change, so a label that is
    // merely shown and confirmed does not lose a value the enumeration cannot express.
    EXPECT_EQ(b->bcdProperty().maxiCodeData->model, 4);

    // A GS1 QR Code, model 3, has no case: it reads as Model1 and stays GS1
    // when that is written back.
    b->setBcdProtocol(NCWBarcode::QRCODE);
    engineParts(*b, [](BcdPropertyIOS& p) {
        // The shared helper does not create the QR Code part, so this callback does it itself.
        if (!p.qrcodeData) p.qrcodeData = std::make_shared<QRCodeDataIOS>();
        p.qrcodeData->model = 3;
    });
    ASSERT_NE(b->QRCode(), nullptr);
    EXPECT_EQ(b->QRCode()->model(), NCWQRCodeModel(NCWQRCodeModel::Model1));
    b->QRCode()->setModel(b->QRCode()->model());
    EXPECT_EQ(b->bcdProperty().qrcodeData->model, 3);
    // A case other than the one read is a real change and replaces the 3. After that, Model1 no
    // longer matches a stored outlier and is written as its own value, 0.
    b->QRCode()->setModel(NCWQRCodeModel::Model2);
    EXPECT_EQ(b->bcdProperty().qrcodeData->model, 1);
    b->QRCode()->setModel(NCWQRCodeModel::Model1);
    EXPECT_EQ(b->bcdProperty().qrcodeData->model, 0);
}

TEST_F(BarcodeApiTest, QrWritesMarkTheDocumentAndUnknownSeparatorBitsDoNotCount) {
    auto b = AddBarcode();
    auto other = AddBarcode();
    ASSERT_TRUE(b && other);
    b->setBcdProtocol(NCWBarcode::QRCODE);
    other->setBcdProtocol(NCWBarcode::QRCODE);
    NCWBarcode::QRCodeProperties& qr = *b->QRCode();
    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    // The value written is the one just read, so the flag can come from nothing but the act of
    // writing.
    qr.setMask(qr.mask());
    EXPECT_TRUE(Modified(*doc)) << "a write of the value held still marks the document";

    // The separator kinds, separator text and code page are brought into line on both barcodes,
    // leaving bit 64 as the difference to be tested.
    qr.setSeparateCharKinds({NCWSeparateCharacters::Comma});
    other->QRCode()->setSeparateCharKinds({NCWSeparateCharacters::Comma});
    other->QRCode()->setSeparateManualChar(qr.separateManualChar());
    other->QRCode()->setMBCS(qr.MBCS());
    BcdPropertyIOS p;
    other->iBcdObj()->getProperty(p);
    p.qrcodeData->separateKind |= 64;
    other->iBcdObj()->setProperty(p);
    other->updateProperties();
    // If the engine drops the unknown bit there is nothing to compare, so the check is made only
    // when the bit was kept.
    if (other->bcdProperty().qrcodeData->separateKind & 64) {
        EXPECT_TRUE(*other->QRCode() == qr) << "bit 64 is no separator kind";
    }

    b->setBcdProtocol(NCWBarcode::DATAMATRIX);
    b->iBcdObj()->getProperty(p);
    ASSERT_TRUE(p.dataMatrixData);
    // The model has two cases, stored as 0 and 1, so 2 is the first value outside and must read as
    // the square one.
    p.dataMatrixData->model = 2;
    b->iBcdObj()->setProperty(p);
    b->updateProperties();
    if (b->bcdProperty().dataMatrixData->model == 2) {
        EXPECT_EQ(b->DataMatrix()->model(), NCWDataMatrixModel(NCWDataMatrixModel::ECC200Square));
    }
}
