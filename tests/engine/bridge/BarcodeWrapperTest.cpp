// Barcode property records crossing the bridge, into a real barcode object
// and out again as a print image that an independent decoder reads.
#include "BarcodeTestImage.h"
#include "PrintImageGrey.h"
#include "BridgeTestSupport.h"
#include "IBcdObjIOS.h"
#include "INgxIOS.h"
#include "NCWPrinter.h"
#include "SystemLog.h"
#include "barcode/object/BcdObj.h"

#include <tuple>

using bridge_test::BridgeTest;
using bridge_test::ToGrey;
using ngxcore::_BarcodeProperty;

namespace {

// The Tie overloads return a tuple of references to a record's fields, so two records compare
// field by field with the tuple's own operator. The tuple refers into r, so use it while the
// record still lives. A field added to a record but not listed here can change without a test
// noticing.
auto Tie(const ngxcore::_BarcodeData& r) {
    return std::tie(r.codaBarStartStop, r.length, r.width, r.ratio, r.charAlign, r.showChar, r.margin, r.checkDigit,
                    r.lengthAuto, r.checkDigitKind, r.removeParentheses, r.equalizeBar, r.bearerBar, r.zeroFill);
}
auto Tie(const ngxcore::_Pdf417Data& r) {
    return std::tie(r.row, r.column, r.eccLevel, r.rowAuto, r.columnAuto, r.model, r.width, r.aspectRatio, r.joint,
                    r.jointCount, r.jointSpace, r.jointVertical);
}
auto Tie(const ngxcore::_QRCodeData& r) {
    return std::tie(r.MBCS, r.verByMouse, r.verAuto, r.version, r.model, r.eccLevel, r.mode, r.mask, r.cellSize,
                    r.separate, r.separateKind, r.separateChar, r.joint, r.jointCount, r.jointAuto, r.jointSpace,
                    r.jointVertical);
}
auto Tie(const ngxcore::_AztecCodeData& r) {
    return std::tie(r.model, r.cellSize, r.eccLevel, r.symbolSize, r.symbolSizeAuto, r.symbolSizeByMouse, r.separate,
                    r.separateKind, r.separateChar, r.joint, r.jointCount, r.jointAuto, r.jointSpace,
                    r.jointVertical, r.messageID);
}
auto Tie(const ngxcore::_DataMatrixData& r) {
    return std::tie(r.model, r.cellSize, r.separate, r.separateKind, r.separateChar, r.joint, r.jointCount,
                    r.jointAuto, r.jointSpace, r.fnc1, r.macro, r.jointVertical);
}
auto Tie(const ngxcore::_DatabarData& r) {
    return std::tie(r.auto01, r.margin, r.model, r.length, r.width, r.charAlign, r.showChar, r.lengthAuto,
                    r.expColum);
}
auto Tie(const ngxcore::_GS1CompositeData& r) {
    return std::tie(r.model, r.margin, r.removeParentheses, r.auto01, r.length, r.lengthAuto, r.zeroFill,
                    r.expColum, r.width, r.showChar, r.charAlign, r.PDF417Ratio);
}
auto Tie(const ngxcore::_MaxiCodeData& r) {
    return std::tie(r.model, r.jointVertical, r.jointSpace, r.joint, r.jointCount);
}

// Names the first part that differs, so a failure says where.
std::string FirstDifference(const _BarcodeProperty& a, const _BarcodeProperty& b) {
    // Both the text and the records are compared whatever the protocol is, so a write that
    // disturbs the MaxiCode record of a QR Code still shows. The first difference ends the search;
    // an empty string means the two properties match.
    if (a.data != b.data) return "data";
    if (a.protocol != b.protocol) return "protocol";
    if (Tie(a.barcodeData) != Tie(b.barcodeData)) return "barcodeData";
    if (Tie(a.pdf417Data) != Tie(b.pdf417Data)) return "pdf417Data";
    if (Tie(a.qrcodeData) != Tie(b.qrcodeData)) return "qrcodeData";
    if (Tie(a.aztecCodeData) != Tie(b.aztecCodeData)) return "aztecCodeData";
    if (Tie(a.dataMatrixData) != Tie(b.dataMatrixData)) return "dataMatrixData";
    if (Tie(a.databarData) != Tie(b.databarData)) return "databarData";
    if (Tie(a.gS1CompositeData) != Tie(b.gS1CompositeData)) return "gS1CompositeData";
    if (Tie(a.maxiCodeData) != Tie(b.maxiCodeData)) return "maxiCodeData";
    return "";
}

// Kept at namespace level because CountLog is a free function with no object to hold its results.
int gLogged = 0;
std::string gLastLog;
void CountLog(const std::string& message) {
    ++gLogged;
    gLastLog = message;
}

// Counts log messages for as long as it lives, then puts the earlier sink back. The count restarts
// at zero but gLastLog keeps its old text, so check gLogged before relying on gLastLog. A second
// counter inside the scope of a first would reset the first one's count.
struct LogCounter {
    LogCounter() {
        gLogged = 0;
        previous = bridge::SetSystemLogSink(&CountLog);
    }
    ~LogCounter() { bridge::SetSystemLogSink(previous); }
    bridge::SystemLogSink previous;
};

// Two characters that take a surrogate pair each: with the comma that makes five UTF-16 units,
// D83D DE00, the comma, D800 DF48. A conversion that treated units singly would damage the
// separator text.
const char16_t kOutsideBmp[] = u"\U0001F600,\U00010348";

class BarcodeWrapperTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The barcode class registers itself from its own object file, which
        // a test that never names the class would leave out.
        { const ngxcore::CBcdObj linkedIn; }
        // doc is constructed with the fixture, before SetUp runs, so its initialize waits until
        // Start has brought the engine up.
        Start();
        const NCWPrinter p = NCWPrinter::NX_S140W;
        doc.initialize(p.modelName(), p.printerId());
    }
    // Puts a barcode on the document and changes just its protocol and data: the properties are
    // read first and written back whole, so the other settings stay as the engine gave them. The
    // checks are EXPECT because gtest's ASSERT macros need a void function; callers therefore test
    // the result for null themselves.
    std::shared_ptr<IBcdObjIOS> AddBarcode(int64_t protocol, const std::string& data) {
        auto bcd = std::dynamic_pointer_cast<IBcdObjIOS>(doc.createObject(0, DRect(100, 100, 1400, 500)));
        EXPECT_NE(bcd, nullptr);
        if (!bcd) return nullptr;
        doc.add(*bcd, false, false, nullptr);
        BcdPropertyIOS p;
        bcd->getProperty(p);
        p.protocol = protocol;
        p.data = data;
        bcd->setProperty(p);
        return bcd;
    }
    // Prints the document and decodes the picture, asking for the named symbology. The whole label
    // is decoded, so a test should leave just the barcode it means to read on it.
    nuvex::testing::Decoded DecodePrint(const std::string& formats) {
        const auto image = doc.getPrintingImage(0);
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        nuvex::testing::DecodeOptions options;
        options.formats = formats;
        return nuvex::testing::Decode(ToGrey(*image), options);
    }
    INgxIOS doc;
};

}  // namespace

// Needs no running engine, since readRecord and writeRecord are static and work on plain records.
TEST(BarcodeRecordTest, ReadAndWriteBackGiveTheSameRecordForEveryKnownProtocol) {
    _BarcodeProperty filled;
    filled.data = u"12[>34<]";
    // The running number gives neighbouring fields different values, so two swapped in the
    // conversion would not cancel out. Braced lists are evaluated left to right: the first record
    // takes 1 to 5 and then -6, which also tests the sign, and the next one starts at 7.
    int32_t n = 1;
    filled.barcodeData = {n++, n++, n++, n++, n++, true, false, true, false, -n++, true, false, true, true};
    filled.pdf417Data = {n++, n++, n++, true, false, n++, n++, n++, true, n++, n++, true};
    filled.qrcodeData = {65001, true, false, n++, 2, 3, n++, n++, 6, true, 63, kOutsideBmp, true, n++, false,
                         n++, true};
    filled.aztecCodeData = {n++, n++, n++, n++, true, true, false, 37, kOutsideBmp, true, n++, false, n++, true,
                            u"\U0001F600id"};
    filled.dataMatrixData = {1, 5, true, 63, kOutsideBmp, true, n++, true, n++, true, 2, false};
    filled.databarData = {true, false, 6, n++, 12, 3, true, false, 8};
    filled.gS1CompositeData = {24, true, false, true, n++, true, false, 20, 16, true, 2, n++};
    filled.maxiCodeData = {3, true, n++, true, n++};
    // 785 and 786 are left out because they do not come back as themselves: 785 is read as 783,
    // and 786 is unknown. The tests below cover both. The records stay the same while the id
    // changes, so a conversion that copied just the record belonging to the current protocol would
    // fail here.
    for (int32_t id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 22, 269, 782, 783, 784, 787, 788, 789}) {
        filled.protocol = id;
        BcdPropertyIOS value;
        IBcdObjIOS::readRecord(filled, value);
        EXPECT_EQ(value.protocol, id);
        _BarcodeProperty back;
        IBcdObjIOS::writeRecord(value, back);
        EXPECT_EQ(FirstDifference(filled, back), "") << id;
    }
}

TEST(BarcodeRecordTest, Narrowing) {
    _BarcodeProperty r;
    r.protocol = 786;
    // The value's field is eight bits wide, so 0x105 (261) keeps its low byte and reads as 5.
    r.aztecCodeData.separateKind = 0x105;
    BcdPropertyIOS value;
    // Set beforehand to a known id, so the check can tell a protocol left alone from one that was
    // overwritten.
    value.protocol = 7;
    IBcdObjIOS::readRecord(r, value);
    EXPECT_EQ(value.protocol, 7) << "an unknown engine id leaves the value's protocol";
    // The records are created even though the protocol was not recognised, which is why they can
    // be dereferenced below.
    ASSERT_TRUE(value.aztecCodeData && value.barcodeData && value.maxiCodeData && value.qrcodeData);
    EXPECT_EQ(value.aztecCodeData->separateKind, 5);

    // The engine's field is 32 bits wide: 2^32 + 5 loses its high half and arrives as 5.
    value.barcodeData->length = (int64_t(1) << 32) + 5;
    value.qrcodeData->jointSpace = -1;
    // The byte 0xFF is -1 as a signed value and must be widened with its sign, giving -1 and not
    // 255.
    value.aztecCodeData->separateKind = int8_t(0xFF);
    _BarcodeProperty out;
    IBcdObjIOS::writeRecord(value, out);
    EXPECT_EQ(out.barcodeData.length, 5);
    EXPECT_EQ(out.qrcodeData.jointSpace, -1);
    EXPECT_EQ(out.aztecCodeData.separateKind, -1);
    EXPECT_EQ(out.protocol, 7);

    // A value never filled writes empty data and all-zero records.
    BcdPropertyIOS empty;
    _BarcodeProperty blank;
    // Old content is put in first, so the comparison shows that the write clears the target and
    // does not merely skip what the value lacks.
    blank.data = u"x";
    blank.qrcodeData.MBCS = 9;
    IBcdObjIOS::writeRecord(empty, blank);
    EXPECT_EQ(FirstDifference(blank, _BarcodeProperty{}), "");
}

TEST_F(BarcodeWrapperTest, EngineGetsBackTheRecordItGaveForEveryProtocol) {
    struct Case {
        int64_t protocol;
        const char* data;
    } cases[] = {{0, "ABC"},          {1, "1234"},        {2, "01234567890"}, {3, "0123456"},  {4, "400638133393"},
                 {5, "1234567"},      {6, "A123A"},       {7, "ABC"},         {8, "(01)04912345123459"},
                 {9, "12345"},        {10, "123"},        {11, "12"},         {12, "12345"},
                 {18, "0491234512345"}, {22, "01234567094987654321"},         {269, "1234567"},
                 {782, "PDF"},        {783, "QR"},        {784, "DM"},        {787, "MAXI"},
                 {788, "(01)04912345123459|(10)ABC"},     {789, "AZTEC"}};
    for (const Case& c : cases) {
        auto bcd = AddBarcode(c.protocol, c.data);
        ASSERT_NE(bcd, nullptr);
        // Taken after AddBarcode, when the engine has already made its own adjustments to the data
        // and settings. What differs afterwards can therefore come just from the getProperty and
        // setProperty pair.
        _BarcodeProperty given;
        bcd->getBcdObj()->GetProperties(given);
        // Without this, an id the engine had swapped for another would still compare equal before
        // and after.
        EXPECT_EQ(given.protocol, c.protocol);
        BcdPropertyIOS value;
        bcd->getProperty(value);
        bcd->setProperty(value);
        _BarcodeProperty after;
        bcd->getBcdObj()->GetProperties(after);
        EXPECT_EQ(FirstDifference(given, after), "") << c.protocol;
    }
}

// Reading 785 moves the choice of Micro QR from the protocol into the QR record: protocol 783 with
// model 2. The settings are brought into range as well, version 9 becoming 4, the largest Micro QR
// size, and level 3 becoming 2.
TEST(BarcodeRecordTest, MicroQrIdIsNotCarried) {
    _BarcodeProperty r;
    r.protocol = 785;
    r.qrcodeData.model = 1;
    r.qrcodeData.version = 9;
    r.qrcodeData.eccLevel = 3;
    BcdPropertyIOS fresh;
    IBcdObjIOS::readRecord(r, fresh);
    EXPECT_EQ(fresh.protocol, 783) << "an engine id of 785 is read as the QR Code it becomes";
    ASSERT_NE(fresh.qrcodeData, nullptr);
    EXPECT_EQ(fresh.qrcodeData->model, 2);
    EXPECT_EQ(fresh.qrcodeData->version, 4);
    EXPECT_EQ(fresh.qrcodeData->eccLevel, 2);

    // Created after the read, so the count covers the write alone.
    LogCounter log;
    fresh.protocol = 785;
    _BarcodeProperty out;
    // Starts as 783 to show that a refused id leaves the target's protocol as it was.
    out.protocol = 783;
    IBcdObjIOS::writeRecord(fresh, out);
    EXPECT_EQ(out.protocol, 783) << "nor written";
    EXPECT_EQ(gLogged, 1);
    EXPECT_EQ(gLastLog, "This protocol is unsupported");
}

TEST_F(BarcodeWrapperTest, MicroQrIsChosenThroughTheQrModel) {
    auto bcd = AddBarcode(783, "HELLO");
    ASSERT_NE(bcd, nullptr);
    BcdPropertyIOS p;
    bcd->getProperty(p);
    ASSERT_NE(p.qrcodeData, nullptr);
    p.qrcodeData->model = 2;
    bcd->setProperty(p);
    bcd->getProperty(p);
    EXPECT_EQ(p.protocol, 783);
    ASSERT_NE(p.qrcodeData, nullptr);
    EXPECT_EQ(p.qrcodeData->model, 2);
    // Micro QR has four sizes, M1 to M4, so a higher version would mean the engine still held an
    // ordinary QR Code.
    EXPECT_LE(p.qrcodeData->version, 4);
    // The record alone does not prove what is drawn; asking the decoder for Micro QR does.
    const auto decoded = DecodePrint("MicroQRCode");
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "HELLO");
}

// A label file may name the symbology Micro QR Code, which the engine keeps
// under its own id after reading; changing one setting must not turn the
// symbol into the value's earlier protocol.
TEST_F(BarcodeWrapperTest, MicroQrCodeFromAFileStaysMicroQrWhenASettingChanges) {
    auto qr = AddBarcode(783, "HELLO");
    ASSERT_NE(qr, nullptr);
    std::string text = doc.exportObjects({qr});
    const std::string from = "protocol=\"QRCODE\"";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), "protocol=\"MICROQRCODE\"");
    // The original must go before the print is decoded, or two symbols with the same text would
    // stand on the label.
    doc.remove(*qr);
    auto read = doc.importObjects(text);
    ASSERT_EQ(read.size(), 1u);
    auto bcd = std::dynamic_pointer_cast<IBcdObjIOS>(read[0]);
    ASSERT_NE(bcd, nullptr);
    doc.add(*bcd, false, false, nullptr);
    _BarcodeProperty engine;
    bcd->getBcdObj()->GetProperties(engine);
    ASSERT_EQ(engine.protocol, 785) << "the reader keeps the file's id";

    BcdPropertyIOS p;
    bcd->getProperty(p);
    EXPECT_EQ(p.protocol, 783);
    ASSERT_NE(p.barcodeData, nullptr);
    // Any setting would do: setProperty sends the whole value, protocol included, so the 783 read
    // above replaces the engine's 785. Model 2 in the QR record is what keeps the symbol a Micro
    // QR Code.
    p.barcodeData->margin = !p.barcodeData->margin;
    bcd->setProperty(p);
    bcd->getBcdObj()->GetProperties(engine);
    EXPECT_EQ(engine.protocol, 783);
    EXPECT_EQ(engine.qrcodeData.model, 2);
    EXPECT_EQ(bcd->getText(), "HELLO");
    const auto decoded = DecodePrint("MicroQRCode");
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "HELLO");
}

TEST_F(BarcodeWrapperTest, UnknownProtocolIsLoggedOnceAndTheBarcodeKeepsItsOwn) {
    auto bcd = AddBarcode(7, "ABC");
    ASSERT_NE(bcd, nullptr);
    BcdPropertyIOS p;
    bcd->getProperty(p);
    {
        LogCounter log;
        p.protocol = 13;
        // Flipped along with the bad protocol, to show that refusing the id does not drop the rest
        // of the write.
        p.barcodeData->showChar = !p.barcodeData->showChar;
        bcd->setProperty(p);
        EXPECT_EQ(gLogged, 1);
        EXPECT_EQ(gLastLog, "This protocol is unsupported");
    }
    BcdPropertyIOS back;
    bcd->getProperty(back);
    EXPECT_EQ(back.protocol, 7);
    EXPECT_EQ(back.barcodeData->showChar, p.barcodeData->showChar) << "the other fields are still written";
    const auto decoded = DecodePrint("Code128");
    EXPECT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.text, "ABC");
}

TEST_F(BarcodeWrapperTest, FactoryCloneTextAndDataCheck) {
    auto bcd = AddBarcode(4, "400638133393");
    ASSERT_NE(bcd, nullptr);
    EXPECT_TRUE(bcd->isBcdObj());
    // Wrapping the bare engine object again must yield the barcode wrapper, not just a general
    // object.
    EXPECT_NE(std::dynamic_pointer_cast<IBcdObjIOS>(INxObjIOS::objectWithCoreObject(bcd->getObject())), nullptr);
    EXPECT_TRUE(bcd->checkData("400638133393"));
    // Same length as the accepted text, but with a letter at the end where this protocol takes
    // digits.
    EXPECT_FALSE(bcd->checkData("40063813339A"));

    auto copy = std::dynamic_pointer_cast<IBcdObjIOS>(bcd->clone());
    ASSERT_NE(copy, nullptr);
    // The clone has its own engine object with equal properties, so it can join the same document
    // as a second object.
    EXPECT_NE(copy->getObject(), bcd->getObject());
    _BarcodeProperty a, b;
    bcd->getBcdObj()->GetProperties(a);
    copy->getBcdObj()->GetProperties(b);
    EXPECT_EQ(FirstDifference(a, b), "");
    doc.add(*copy, false, false, nullptr);
    EXPECT_EQ(doc.getObjects().size(), 2u);
    EXPECT_EQ(bcd->getText(), copy->getText());

    // A wrapper with no engine object behind it: reading leaves the value unfilled, writing does
    // nothing harmful, and checkData and clone answer false and null.
    IBcdObjIOS bare;
    BcdPropertyIOS untouched;
    bare.getProperty(untouched);
    bare.setProperty(untouched);
    EXPECT_FALSE(untouched.data.has_value());
    EXPECT_FALSE(bare.checkData("1"));
    EXPECT_EQ(bare.clone(), nullptr);
}
