// The API barcode over every symbology and one printer of each resolution
// family the printer data holds: writing a property or a position with the
// value it has leaves the print image as it was, byte for byte.
#include "ApiTestSupport.h"
#include "NCWPrinter.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWBarcodeSets.h"
#include "barcode/object/BcdObj.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using api_test::ApiTest;

namespace {

// One test parameter: a printer plus the resolution its sheet is set to. The fixture reads it
// through GetParam, and the five entries below become five separate tests.
struct Family {
    // Becomes part of the test name, so it has to be unique in the table and, once the x is
    // replaced, hold only characters that GoogleTest accepts in a parameter name.
    const char* name;
    NCWPrinter::Case printer;
    std::optional<DSize> resolution;  // the printer's default when none
};

// The last two entries use the same printer and differ only in the override, so the first of them
// runs at the printer's own default.
const Family kFamilies[] = {
    {"180", NCWPrinter::NX_S140W, std::nullopt},
    {"300", NCWPrinter::XU_300W, std::nullopt},
    {"300x600", NCWPrinter::HV_2100, DSize{300, 600}},
    {"360", NCWPrinter::NX_S160W, std::nullopt},
    {"360x720", NCWPrinter::NX_S160W, DSize{360, 720}},
};

// One barcode to build. The test applies the fields in the order protocol, setup, data, so setup
// can rely on the symbology being chosen but not on the data being there.
struct Symbol {
    std::string name;
    // Passed to setBcdProtocol and later compared, as an int, with the kind the engine reports.
    int64_t protocol;
    std::string data;
    // Has to hold a callable, because the test invokes it without checking and an empty
    // std::function throws. Entries with nothing to set use None.
    std::function<void(NCWBarcode&)> setup;
};

void None(NCWBarcode&) {}

// Every symbology and every model of the two-dimensional and GS1 ones, with
// data each accepts.
std::vector<Symbol> Symbols() {
    using B = NCWBarcode;
    // These entries run with the settings a new barcode has after its protocol is chosen; the ones
    // appended further down each vary a setting.
    std::vector<Symbol> s = {
        {"Code 39", 0, "CODE39", None},
        {"ITF", 1, "12345678", None},
        {"UPC-A", 2, "01234567890", None},
        {"UPC-E", 3, "123456", None},
        {"EAN-13", 4, "400638133393", None},
        {"EAN-8", 5, "1234567", None},
        {"Codabar", 6, "A1234B", None},
        {"Code 128", 7, "Code 128", None},
        {"GS1-128", 8, "(01)04912345123459(10)LOT7", None},
        {"POSTNET", 9, "12345", None},
        {"Laser", 10, "12345", None},
        {"ISBN 2", 11, "97841234567812", None},
        {"ISBN 5", 12, "97841234567890000", None},
        {"Intelligent Mail", 22, "0123456709498765432101234567891", None},
        {"customer barcode", 269, "1234567", None},
        {"MaxiCode", B::MAXICODE, "MAXICODE 4", None},
        {"Aztec Code", B::AZTECCODE, "Aztec 0123", None},
    };
    // The lambda runs long after the loop has ended, so m is captured by value. The result of
    // atPosition is dereferenced unchecked, which makes the loop bound a precondition: every m
    // below it must be a valid position of the model enumeration.
    for (int m = 0; m < 3; ++m)
        s.push_back({"PDF417 model " + std::to_string(m), B::PDF417_PROTOCOL, "PDF417 keeps its size",
                     [m](B& b) { b.PDF417()->setModel(*NCWPDF417Model::atPosition(m)); }});
    for (int m = 0; m < 3; ++m)
        s.push_back({"QR Code model " + std::to_string(m), B::QRCODE, "12345",
                     [m](B& b) { b.QRCode()->setModel(*NCWQRCodeModel::atPosition(m)); }});
    // GS1 QR Code comes from a file: the API's model enumeration has no case
    // for it and reads it as model 1.
    s.push_back({"GS1 QR Code", B::QRCODE, "0104912345123459", [](B& b) {
                     // The whole property block is read, one field is changed and the block is
                     // written back, so the other settings keep their values. As this goes to the
                     // engine object beneath the API, updateProperties follows on the API object.
                     BcdPropertyIOS p;
                     b.iBcdObj()->getProperty(p);
                     p.qrcodeData->model = 3;
                     b.iBcdObj()->setProperty(p);
                     b.updateProperties();
                 }});
    // Every module width and cell size, where two settings may round to one dot count.
    for (const NCWBarcodeWidth& width : NCWBarcodeWidth::values()) {
        // The raw value goes into the name so that a failure message tells which width was in use.
        const std::string named = " width " + std::to_string(width.rawValue());
        // Code 128 takes its width from the barcode itself, while the other symbologies in this
        // loop take it through their own property set.
        s.push_back({"Code 128" + named, 7, "Code 128", [width](B& b) { b.setWidth(width); }});
        s.push_back({"PDF417" + named, B::PDF417_PROTOCOL, "PDF417 keeps its size",
                     [width](B& b) { b.PDF417()->setWidth(width); }});
        s.push_back({"DataBar" + named, B::RSS, "0001234567890", [width](B& b) { b.DataBar()->setWidth(width); }});
        // The literal is split after \x91 because a hex escape runs on through every following hex
        // digit; unsplit, the characters 10ABC would be read as part of the escape. The two
        // escaped bytes form a single UTF-8 character between the item number and the rest of the
        // data.
        s.push_back({"DataBar Expanded" + named, B::RSS, "0001234567890\xC3\x91" "10ABC", [width](B& b) {
                         // The model is chosen first, so the width is written to a barcode that is
                         // already Expanded.
                         b.DataBar()->setModel(NCWDatabarModel::Expanded);
                         b.DataBar()->setWidth(width);
                     }});
        // The carriage return and line feed divide the linear data from the composite data. This
        // setter takes the raw number, not the enumeration value that the other width setters here
        // are given.
        s.push_back({"GS1 Composite" + named, B::GS1COMPOSITE, "0001234567890\r\n991234-abcd",
                     [width](B& b) { b.GS1Composite()->setWidth(width.rawValue()); }});
    }
    // Both ends are included, giving the aspect ratios 1, 2, 3 and 4.
    for (int aspect = 1; aspect <= 4; ++aspect)
        s.push_back({"PDF417 row height " + std::to_string(aspect), B::PDF417_PROTOCOL, "PDF417 keeps its size",
                     [aspect](B& b) { b.PDF417()->setAspectRatio(aspect); }});
    for (const NCWCellSize& cell : NCWCellSize::values()) {
        const std::string named = " cell " + std::to_string(cell.rawValue());
        s.push_back({"QR Code" + named, B::QRCODE, "QR cells", [cell](B& b) { b.QRCode()->setCellSize(cell); }});
        s.push_back({"Data Matrix" + named, B::DATAMATRIX, "DM cells",
                     [cell](B& b) { b.DataMatrix()->setCellSize(cell); }});
        // The Aztec setter takes the raw number of the cell size, whereas QR Code and Data Matrix
        // above take the enumeration value.
        s.push_back({"Aztec Code" + named, B::AZTECCODE, "Aztec cells",
                     [cell](B& b) { b.AztecCode()->setCellSize(cell.rawValue()); }});
    }
    for (int m = 0; m < 2; ++m)
        s.push_back({"Data Matrix model " + std::to_string(m), B::DATAMATRIX, "ABCDEFGHIJKLM",
                     [m](B& b) { b.DataMatrix()->setModel(*NCWDataMatrixModel::atPosition(m)); }});
    // Positions 5 and 6 get the longer data with a second element after the item number; positions
    // 0 to 4 get the 13 digits alone.
    for (int m = 0; m < 7; ++m)
        s.push_back({"DataBar model " + std::to_string(m), B::RSS, m >= 5 ? "0001234567890\xC3\x91" "10ABC" : "0001234567890", [m](B& b) {
                         b.DataBar()->setModel(*NCWDatabarModel::atPosition(m));
                     }});
    // The linear part has to suit the model, so it is picked by position while the composite part
    // stays the same for all 25.
    for (int m = 0; m < 25; ++m) {
        // Indexed by pairs of models starting at position 14. The last entry repeats the one
        // before it because position 24 stands alone and still needs a slot.
        static const char* const kLinear[6] = {"490123456789", "1234567", "01234567890", "123456",
                                               "(01)04912345123459", "(01)04912345123459"};
        // Positions 0 to 9 use the plain digits and 10 to 13 the digits with an [FNC1] element.
        // From 14 on, two neighbours share an entry: 14 and 15 give index 0, 22 and 23 give index
        // 4, and 24 gives (24 - 14) / 2 = 5, the last one.
        const std::string linear = m < 14 ? (m >= 10 ? "0001234567890[FNC1]10ABC" : "0001234567890")
                                          : kLinear[(m - 14) / 2];
        s.push_back({"GS1 Composite model " + std::to_string(m), B::GS1COMPOSITE, linear + "\r\n991234-abcd",
                     [m](B& b) { b.GS1Composite()->setModel(*NCWGS1CompositeModel::atPosition(m)); }});
    }
    return s;
}

// One round trip through a getter and its setter, with the name that a failure message shows for
// it.
struct Write {
    const char* name;
    // The getter is called when the function runs, not when the list is built, so it returns
    // whatever the preceding writes have left in the barcode.
    std::function<void(NCWBarcode&)> again;  // writes the value it reads
};

// Each setter of the barcode and of its symbology's set, and the position
// writes, given the value the barcode has.
std::vector<Write> Writes(const NCWBarcode& shown) {
    using B = NCWBarcode;
    // These go to every symbology, including those a property does not obviously concern: the
    // Codabar start and stop setter, for instance, is also called on a QR Code.
    std::vector<Write> w = {
        {"angle", [](B& b) { b.setAngle(b.angle()); }},
        {"position", [](B& b) { b.setPosition(b.position()); }},
        {"rectangle", [](B& b) { b.setObjRect(b.objRect()); }},
        {"bcdProtocol", [](B& b) { b.setBcdProtocol(b.bcdProtocol()); }},
        {"data", [](B& b) { b.setData(b.data()); }},
        {"showChar", [](B& b) { b.setShowChar(b.showChar()); }},
        {"codaBarStartStop", [](B& b) { b.setCodaBarStartStop(b.codaBarStartStop()); }},
        {"length", [](B& b) { b.setLength(b.length()); }},
        {"width", [](B& b) { b.setWidth(b.width()); }},
        {"ratio", [](B& b) { b.setRatio(b.ratio()); }},
        {"charAlign", [](B& b) { b.setCharAlign(b.charAlign()); }},
        {"checkDigit", [](B& b) { b.setCheckDigit(b.checkDigit()); }},
        {"enableMargin", [](B& b) { b.setEnableMargin(b.enableMargin()); }},
        {"autoLength", [](B& b) { b.setAutoLength(b.autoLength()); }},
        {"removeParentheses", [](B& b) { b.setRemoveParentheses(b.removeParentheses()); }},
        {"equalizeBar", [](B& b) { b.setEqualizeBar(b.equalizeBar()); }},
        {"bearerBar", [](B& b) { b.setBearerBar(b.bearerBar()); }},
        {"zeroFill", [](B& b) { b.setZeroFill(b.zeroFill()); }},
    };
// Builds one Write from three identifiers. AGAIN(QRCode, model, setModel) gives the name "QRCode
// model" and a lambda calling b.QRCode()->setModel(b.QRCode()->model()). The lambda captures
// nothing and looks the set up on the barcode it is handed, so no pointer from the time of
// building is kept.
#define AGAIN(set, getter, setter) {#set " " #getter, [](B& b) { b.set()->setter(b.set()->getter()); }}
    // The set accessor doubles as the test for the symbology: a null result skips the block, and
    // so keeps the unchecked dereference in the macro away from barcodes without that set.
    if (shown.QRCode())
        w.insert(w.end(), {AGAIN(QRCode, model, setModel), AGAIN(QRCode, MBCS, setMBCS),
                           AGAIN(QRCode, version, setVersion), AGAIN(QRCode, autoVersion, setAutoVersion),
                           AGAIN(QRCode, changeVersionByMouse, setChangeVersionByMouse),
                           AGAIN(QRCode, eccLevel, setEccLevel), AGAIN(QRCode, mode, setMode),
                           AGAIN(QRCode, mask, setMask), AGAIN(QRCode, cellSize, setCellSize),
                           AGAIN(QRCode, enableSeparate, setEnableSeparate),
                           AGAIN(QRCode, separateCharKinds, setSeparateCharKinds),
                           AGAIN(QRCode, separateManualChar, setSeparateManualChar),
                           AGAIN(QRCode, enableJoint, setEnableJoint), AGAIN(QRCode, jointCount, setJointCount),
                           AGAIN(QRCode, autoJointCount, setAutoJointCount),
                           AGAIN(QRCode, jointSpace, setJointSpace), AGAIN(QRCode, jointVertical, setJointVertical)});
    if (shown.DataMatrix())
        w.insert(w.end(), {AGAIN(DataMatrix, model, setModel), AGAIN(DataMatrix, cellSize, setCellSize),
                           AGAIN(DataMatrix, enableSeparate, setEnableSeparate),
                           AGAIN(DataMatrix, separateCharKinds, setSeparateCharKinds),
                           AGAIN(DataMatrix, separateManualChar, setSeparateManualChar),
                           AGAIN(DataMatrix, enableJoint, setEnableJoint),
                           AGAIN(DataMatrix, jointCount, setJointCount),
                           AGAIN(DataMatrix, autoJointCount, setAutoJointCount),
                           AGAIN(DataMatrix, jointSpace, setJointSpace),
                           AGAIN(DataMatrix, jointVertical, setJointVertical), AGAIN(DataMatrix, fnc1, setFnc1),
                           AGAIN(DataMatrix, macro, setMacro)});
    // Width appears here as well as in the common list. The two entries go through different
    // setters and carry different names, "width" and "PDF417 width", so a failure tells which path
    // it came from.
    if (shown.PDF417())
        w.insert(w.end(), {AGAIN(PDF417, model, setModel), AGAIN(PDF417, row, setRow),
                           AGAIN(PDF417, column, setColumn), AGAIN(PDF417, eccLevel, setEccLevel),
                           AGAIN(PDF417, autoRow, setAutoRow), AGAIN(PDF417, autoColumn, setAutoColumn),
                           AGAIN(PDF417, width, setWidth), AGAIN(PDF417, aspectRatio, setAspectRatio),
                           AGAIN(PDF417, enableJoint, setEnableJoint), AGAIN(PDF417, jointCount, setJointCount),
                           AGAIN(PDF417, jointSpace, setJointSpace), AGAIN(PDF417, jointVertical, setJointVertical)});
    if (shown.AztecCode())
        w.insert(w.end(), {AGAIN(AztecCode, model, setModel), AGAIN(AztecCode, cellSize, setCellSize),
                           AGAIN(AztecCode, eccLevel, setEccLevel), AGAIN(AztecCode, symbolSize, setSymbolSize),
                           AGAIN(AztecCode, autoSymbolSize, setAutoSymbolSize),
                           AGAIN(AztecCode, changeSymbolSizeByMouse, setChangeSymbolSizeByMouse),
                           AGAIN(AztecCode, enableSeparate, setEnableSeparate),
                           AGAIN(AztecCode, separateManualChar, setSeparateManualChar),
                           AGAIN(AztecCode, enableJoint, setEnableJoint), AGAIN(AztecCode, jointCount, setJointCount),
                           AGAIN(AztecCode, autoJointCount, setAutoJointCount),
                           AGAIN(AztecCode, jointSpace, setJointSpace),
                           AGAIN(AztecCode, jointVertical, setJointVertical),
                           AGAIN(AztecCode, messageID, setMessageID)});
    if (shown.MaxiCode())
        w.insert(w.end(), {AGAIN(MaxiCode, model, setModel), AGAIN(MaxiCode, enableJoint, setEnableJoint),
                           AGAIN(MaxiCode, jointCount, setJointCount), AGAIN(MaxiCode, jointSpace, setJointSpace),
                           AGAIN(MaxiCode, jointVertical, setJointVertical)});
    // Several of these, such as length, showChar and charAlign, are also written through the
    // barcode itself in the common list; both routes have to leave the print alone.
    if (shown.DataBar())
        w.insert(w.end(), {AGAIN(DataBar, model, setModel), AGAIN(DataBar, auto01, setAuto01),
                           AGAIN(DataBar, enableMargin, setEnableMargin), AGAIN(DataBar, length, setLength),
                           AGAIN(DataBar, width, setWidth), AGAIN(DataBar, charAlign, setCharAlign),
                           AGAIN(DataBar, showChar, setShowChar), AGAIN(DataBar, autoLength, setAutoLength),
                           AGAIN(DataBar, expColum, setExpColum)});
    if (shown.GS1Composite())
        w.insert(w.end(),
                 {AGAIN(GS1Composite, model, setModel), AGAIN(GS1Composite, enableMargin, setEnableMargin),
                  AGAIN(GS1Composite, removeParentheses, setRemoveParentheses),
                  AGAIN(GS1Composite, auto01, setAuto01), AGAIN(GS1Composite, length, setLength),
                  AGAIN(GS1Composite, lengthAuto, setLengthAuto), AGAIN(GS1Composite, zeroFill, setZeroFill),
                  AGAIN(GS1Composite, expColum, setExpColum), AGAIN(GS1Composite, width, setWidth),
                  AGAIN(GS1Composite, showChar, setShowChar), AGAIN(GS1Composite, charAlign, setCharAlign),
                  AGAIN(GS1Composite, pdf417Ratio, setPdf417Ratio)});
#undef AGAIN
    return w;
}

// Combines the shared API fixture with the Family parameter, so Open can build the document for
// the printer under test.
class BarcodeSweep : public ApiTest, public ::testing::WithParamInterface<Family> {
protected:
    // Constructing an object refers to the class, which makes a linker that takes only the needed
    // members of a static library include its object file. The braces destroy the object again
    // before the base fixture is set up.
    void SetUp() override {
        // The barcode class registers itself from its own object file.
        { const ngxcore::CBcdObj linkedIn; }
        ApiTest::SetUp();
    }
    // Gives a document with its resolution already settled, so a barcode is created and configured
    // at the resolution it will be printed at.
    std::unique_ptr<NCWNgx> Open() {
        auto doc = std::make_unique<NCWNgx>(NCWPrinter(GetParam().printer));
        if (GetParam().resolution) doc->sheet().paper().setResolution(*GetParam().resolution);
        return doc;
    }
    // A missing image comes back as an empty vector. The caller asserts that the first print is
    // not empty, so two failed renderings cannot pass for equal prints at the start.
    static std::vector<uint8_t> Printed(NCWNgx& doc) {
        auto image = doc.iNgx()->getPrintingImage(0);
        return image ? std::move(image->data) : std::vector<uint8_t>();
    }
};

}  // namespace

TEST_P(BarcodeSweep, WritingTheValueItHasKeepsThePrintImage) {
    // Each symbol gets a new document, so neither settings nor writes carry over from the one
    // before.
    for (const Symbol& s : Symbols()) {
        auto doc = Open();
        // Read back from the sheet, because a family without an override does not state its
        // resolution.
        const DSize resolution = doc->sheet().paper().resolution();
        // newObject is asked for a barcode but its result has to be cast to the API class. A
        // failed cast gives null, and the assertion then ends the test for this family.
        auto b = std::dynamic_pointer_cast<NCWBarcode>(doc->sheet().objectManager().newObject(NCWObjectType::BARCODE));
        ASSERT_NE(b, nullptr);
        // The sheet is given the same object that b keeps pointing to, so the later writes through
        // b act on the barcode being printed.
        doc->sheet().objectManager().add(b);
        // Has to come before setup: the setup functions dereference sets such as PDF417() without
        // a check, and those depend on the symbology.
        b->setBcdProtocol(s.protocol);
        s.setup(*b);
        b->setData(s.data);
        // Used to ask the engine which kind it really holds. A wrong kind is only an expectation,
        // so it is reported and the sweep goes on, while a missing engine object ends the test.
        const auto* engine = dynamic_cast<const ngxcore::CBcdObj*>(b->coreObject());
        ASSERT_NE(engine, nullptr);
        // Starts every message for this symbol, for example "Code 39 at 300x600". The casts keep
        // decimals out of the text.
        const std::string what = s.name + " at " + std::to_string(int(resolution.width)) + "x" +
                                 std::to_string(int(resolution.height));
        // Micro QR Code is a model of QR Code that the engine keeps as a protocol of its own.
        EXPECT_TRUE(engine->PatternKind() == int(s.protocol) || engine->PatternKind() == ngxcore::kProtoMicroQr)
            << what << " made no symbol of " << s.data << ": " << engine->PatternKind();
        // The reference print is taken only after protocol, setup and data are in place, so it
        // shows the finished barcode.
        std::vector<uint8_t> first = Printed(*doc);
        ASSERT_FALSE(first.empty()) << what;
        // The list is built once, from the configured barcode, so it holds the setters of the set
        // this symbology has. Rewriting the protocol midway does not change which writes follow.
        for (const Write& w : Writes(*b)) {
            // The writes pile up on one barcode, so each also runs after all the earlier ones.
            w.again(*b);
            std::vector<uint8_t> now = Printed(*doc);
            // Compares length and every byte. Being an expectation, it lets the remaining writes
            // run; if "width" alone altered the print, only that entry would fail, as the next is
            // compared with the altered print.
            EXPECT_TRUE(now == first) << what << ": " << w.name << " written with the value it has changes the print";
            // Each write is held to the print it started from.
            first.swap(now);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryResolution, BarcodeSweep, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             // The 300x600 family becomes "dpi300_600". The results have to stay
                             // distinct, as "dpi360" and "dpi360_720" do, because GoogleTest
                             // rejects duplicate parameter names.
                             std::string n = std::string("dpi") + info.param.name;
                             for (char& c : n)
                                 if (c == 'x') c = '_';
                             return n;
                         });
