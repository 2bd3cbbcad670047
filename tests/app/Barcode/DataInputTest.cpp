// The data field's input rules, driven one edit at a time as the sheet's
// field delivers them, over real engine barcodes and their data check.
#include "BarcodeTestSupport.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/EditBarcodeDataInput.h"
#include "Database/ControlCode.h"

#include <QLocale>

#include <functional>

using bcd_test::BarcodeTest;
using P = CoreBcdProtocol;
using DataInputRange = EditBarcodeDataInput::Range;

namespace {

// A text field: edits at the caret, delete commands announced first.
struct Field {
    // The struct keeps no text or caret of its own. Each edit starts from what the rules left
    // after the previous one, just as a real field is set back when input is refused.
    EditBarcodeDataInput& in;

    // Replaces the selection, or inserts at the caret, and proposes the whole new text with the
    // caret behind the insertion. The rules then keep it or change it: with "12" in an ITF25
    // field, "a" proposes "12a" and "12" remains. A longer string arrives as one edit, like a
    // paste.
    void insert(const QString& s) {
        const DataInputRange c = in.cursor();
        QString t = in.text();
        t.replace(c.location, c.length, s);
        in.textChanged(t, {c.location + s.size(), 0});
    }
    void type(const QString& keys) {
        // One edit for each key, so the rules also see every half-finished state on the way.
        for (QChar k : keys) insert(QString(k));
    }
    void key(char16_t k) { insert(QString(QChar(k))); }
    void backspace() {
        // Has to come before textChanged, which otherwise couldn't tell a deletion from any other
        // change of text.
        in.deleteCommand();
        DataInputRange c = in.cursor();
        // Without a selection the unit before the caret goes. At the start of the text the length
        // stays 0, and the unchanged text is still reported.
        if (c.length == 0 && c.location > 0) c = {c.location - 1, 1};
        QString t = in.text();
        t.remove(c.location, c.length);
        in.textChanged(t, {c.location, 0});
    }
    void returnKey() {
        // The symbology decides: QRCODE turns Return into a line feed, CODE39 ends the editing and
        // keeps its text.
        if (in.returnInsertsLineFeed()) insert(QStringLiteral("\n"));
        else in.endEditing();
    }
};

}  // namespace

class DataInputTest : public BarcodeTest {
protected:
    // A new barcode of the protocol, as an insert opens the sheet on it.
    EditBarcodeDataInput& open(int64_t protocol, const std::function<void(NCWBarcode&)>& setUp = {}) {
        // Replaces the previous input, so a reference returned by an earlier open() must not be
        // used after this call.
        input = std::make_unique<EditBarcodeDataInput>();
        barcode = make(protocol);
        input->setBarcode(barcode);
        input->initBarcodeInfo();
        // Runs after initBarcodeInfo, so the defaults can't overwrite a row's settings, and before
        // loadData, so that data set here is what the field starts with.
        if (setUp) setUp(*barcode);
        input->loadData();
        return *input;
    }
    // Done's state after each digit typed; the lengths at which it was on.
    std::vector<int> doneAtDigits(int64_t protocol, int upTo) {
        EditBarcodeDataInput& in = open(protocol);
        Field f{in};
        std::vector<int> on;
        for (int i = 1; i <= upTo; ++i) {
            f.type(QString::number(i % 10));
            // The size check leaves out refused digits. After the twelfth digit UPCA still holds
            // 11 and Done is still on, which would otherwise add a false 12 to the list.
            if (in.doneEnabled() && in.text().size() == i) on.push_back(i);
        }
        return on;
    }
    std::unique_ptr<EditBarcodeDataInput> input;
    // Shared with the input, so tests can read from it what storeData has written.
    std::shared_ptr<NCWBarcode> barcode;
};

TEST_F(DataInputTest, EachSymbologyKeepsOnlyWhatItsRulesAccept) {
    struct Row {
        int64_t protocol;
        std::function<void(Field&)> edit;
        QString text;
        bool done;
        // Empty by default, which open() takes as no extra settings.
        std::function<void(NCWBarcode&)> setUp = {};
    };
    const QString arabic = QStringLiteral("\u0628");
    const auto typed = [](const char* keys) { return [keys](Field& f) { f.type(QString::fromUtf8(keys)); }; };
    // Done needs more than accepted characters. CODABAR without fixed start and stop characters
    // keeps "123" but wants them in the data, as in "A123B". The QRCODE row with separation on
    // isn't done with commas alone, and the MAXICODE row with "12345,840,001," is done only once a
    // message follows the last comma.
    const std::vector<Row> rows = {
        {P::CODE39, typed("ab*1"), QStringLiteral("ab1"), true},
        {P::ITF25, typed("12a"), QStringLiteral("12"), true},
        {P::CODABAR, typed("a"), QString(), false},
        {P::CODABAR, typed("A123B"), QStringLiteral("A123B"), true},
        {P::CODABAR, typed("123"), QStringLiteral("123"), false},
        {P::CODE128, typed("\u00e9"), QString(), false},
        {P::CODE128, [](Field& f) { f.insert(QStringLiteral("X\nY")); }, QStringLiteral("XY"), true},
        {P::CODE128,
         [](Field& f) {
             f.type(QStringLiteral("AB"));
             // A picked code enters as its visible sign, one character long, at the caret between
             // the typed letters.
             f.in.insertControlCode(ControlCode(ControlCode::HT).visibleString());
             f.type(QStringLiteral("C"));
         },
         QStringLiteral("AB\u2409C"), true},
        {P::EAN128, typed("()"), QStringLiteral("()"), false},
        // An application identifier is typed from its opening parenthesis on.
        {P::EAN128, typed("(01)12345678901231"), QStringLiteral("(01)12345678901231"), true},
        // A fixed count leaves the parentheses out: five digits and no more.
        {P::EAN128, typed("(01)1234"), QStringLiteral("(01)123"), true,
         [](NCWBarcode& b) { b.setAutoLength(false); b.setLength(5); }},
        // Zero fill lets a fixed-length symbology take fewer digits, never more.
        {P::UPCE, typed("123"), QStringLiteral("123"), true, [](NCWBarcode& b) { b.setZeroFill(true); }},
        {P::UPCE, typed("1234567"), QStringLiteral("123456"), true, [](NCWBarcode& b) { b.setZeroFill(true); }},
        {P::ISBN2, typed("12a"), QStringLiteral("12"), true, [](NCWBarcode& b) { b.setZeroFill(true); }},
        {P::ISBN5, typed("123456789012345678"), QStringLiteral("12345678901234567"), true,
         [](NCWBarcode& b) { b.setZeroFill(true); }},
        {P::POSTNET, typed("123456789012"), QStringLiteral("12345678901"), true},
        {P::LASERBARCODE, typed("1234567890123456"), QStringLiteral("123456789012345"), true},
        {P::IMB, typed("12345678901234567890123456789012"), QStringLiteral("1234567890123456789012345678901"), true},
        {P::RSS, typed("12a"), QStringLiteral("12"), false},
        {P::RSS, typed("1234567890123456"), QStringLiteral("123456789012345"), false},
        {P::RSS, typed("(01)ab"), QStringLiteral("(01)ab"), true,
         [](NCWBarcode& b) { b.DataBar()->setModel(NCWDatabarModel::Expanded); }},
        {P::PDF417, [](Field& f) { f.type(QStringLiteral("a\u0628")); f.returnKey(); }, QStringLiteral("a\n"), true},
        {P::QRCODE, [](Field& f) { f.type(QStringLiteral("a\u0628")); f.returnKey(); }, QStringLiteral("a\n"), true},
        {P::DATAMATRIX, [](Field& f) { f.type(QStringLiteral("a\u0628")); f.returnKey(); }, QStringLiteral("a\n"),
         true},
        {P::CODE39, [](Field& f) { f.type(QStringLiteral("A")); f.returnKey(); }, QStringLiteral("A"), true},
        {P::QRCODE, typed(",,,"), QStringLiteral(",,,"), false,
         [](NCWBarcode& b) { b.QRCode()->setEnableSeparate(true); }},
        {P::MAXICODE, typed("12345,840,001,"), QStringLiteral("12345,840,001,"), false,
         [](NCWBarcode& b) { b.MaxiCode()->setModel(NCWMaxiCodeModel::model2); }},
        {P::MAXICODE, [](Field& f) { f.type(QString(94, u'7')); }, QString(93, u'7'), false,
         [](NCWBarcode& b) { b.MaxiCode()->setModel(NCWMaxiCodeModel::model2); }},
        {P::MAXICODE, typed("12345,840,001,HELLO"), QStringLiteral("12345,840,001,HELLO"), true,
         [](NCWBarcode& b) { b.MaxiCode()->setModel(NCWMaxiCodeModel::model2); }},
    };
    for (const Row& r : rows) {
        EditBarcodeDataInput& in = open(r.protocol, r.setUp);
        Field f{in};
        r.edit(f);
        EXPECT_EQ(in.text(), r.text) << r.protocol << " " << r.text.toStdString();
        EXPECT_EQ(in.doneEnabled(), r.done) << r.protocol << " " << r.text.toStdString();
    }

    // Fixed lengths: letters refused, one digit too many refused, Done only at the length.
    for (auto [protocol, length] : std::vector<std::pair<int64_t, int>>{
             {P::UPCA, 11}, {P::UPCE, 6}, {P::EAN13, 12}, {P::EAN8, 7}, {P::ISBN2, 14}, {P::ISBN5, 17}}) {
        // One digit more than fits is typed: for UPCE 1234567 leaves 123456, and Done is on at 6
        // alone.
        EXPECT_EQ(doneAtDigits(protocol, length + 1), std::vector<int>{length}) << protocol;
        // Goes on with the input that doneAtDigits left open, still filled to its length.
        EXPECT_EQ(input->text().size(), length) << protocol;
        Field{*input}.type(QStringLiteral("a"));
        EXPECT_EQ(input->text().size(), length) << protocol;
    }
    EXPECT_EQ(doneAtDigits(P::POSTNET, 12), (std::vector<int>{5, 9, 11}));
    // Done stays off at 20, 25 and 29 digits, although IMB can have those counts: a new barcode
    // starts with 31 and automatic digits off.
    EXPECT_EQ(doneAtDigits(P::IMB, 32), std::vector<int>{31});

    // Fixed start and stop characters leave the data and the class.
    EditBarcodeDataInput& codabar = open(P::CODABAR);
    Field{codabar}.type(QStringLiteral("A123B"));
    // Once the code is a setting, the letters leave the text, and Done stays on because "123" no
    // longer has to bring its own. The "B" typed next is refused for the same reason.
    codabar.changeStartStopCode(NCWStartStopCode::A);
    EXPECT_EQ(codabar.text(), QStringLiteral("123"));
    EXPECT_TRUE(codabar.doneEnabled());
    Field{codabar}.type(QStringLiteral("B"));
    EXPECT_EQ(codabar.text(), QStringLiteral("123"));
}

TEST_F(DataInputTest, JapaneseInterfaceMakesTheYenSignEncodable) {
    // The default locale belongs to the whole process, so it is saved here and put back before the
    // last check, which needs an interface that isn't Japanese.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    Field qr{open(P::QRCODE)};
    qr.type(QStringLiteral("\u00a5\u301c"));
    // The yen sign becomes a backslash and the wave dash a full-width tilde, so neither is lost as
    // it would be if simply refused.
    EXPECT_EQ(qr.in.text(), QStringLiteral("\\\uff5e"));
    Field code39{open(P::CODE39)};
    code39.type(QStringLiteral("1\u00a5"));
    // The conversion doesn't help CODE39, whose character set has no backslash.
    EXPECT_EQ(code39.in.text(), QStringLiteral("1"));
    QLocale::setDefault(before);
    Field english{open(P::QRCODE)};
    english.type(QStringLiteral("\u00a5"));
    EXPECT_EQ(english.in.text(), QStringLiteral("\u00a5"));
}

TEST_F(DataInputTest, NumberingMarkersComeOnlyInPairsFromTheSwitch) {
    for (int64_t protocol : {P::CODE39, P::EAN13}) {
        Field f{open(protocol)};
        f.type(QStringLiteral("12[>"));
        EXPECT_EQ(f.in.text(), QStringLiteral("12")) << protocol;
    }
    for (int64_t protocol : {P::CODE128, P::QRCODE, P::PDF417}) {
        EditBarcodeDataInput& in = open(protocol);
        Field f{in};
        f.type(QStringLiteral("12[>"));
        // A single "[" is ordinary data, but the ">" after it would complete a start marker
        // without an end and is refused.
        EXPECT_EQ(in.text(), QStringLiteral("12[")) << protocol;

        in.setCursor({0, 2});
        in.numbering(true);
        // The selected "12" is wrapped, and the "[" typed before stays behind the end marker.
        EXPECT_EQ(in.text(), QStringLiteral("[>12<][")) << protocol;
        in.setCursor({in.text().size(), 0});
        // Comes in as one edit and is refused as a whole, although its markers are paired in
        // themselves.
        f.insert(QStringLiteral("[>3<]"));
        EXPECT_EQ(in.text(), QStringLiteral("[>12<][")) << protocol;  // a second pair

        in.setCursor({5, 0});  // after the "<" of "<]"
        f.backspace();
        EXPECT_EQ(in.text(), QStringLiteral("[>12<][")) << protocol;
        // The announcement must be cleared even when the deletion is refused, or the next edit
        // would be taken for a deletion too.
        EXPECT_FALSE(in.isDeleteCommand()) << protocol;
        // Takes the "[" at index 6, as the refused deletion has left the caret at the end of the
        // text.
        f.backspace();  // a delete that keeps the markers paired goes through
        EXPECT_EQ(in.text(), QStringLiteral("[>12<]")) << protocol;
    }
}

TEST_F(DataInputTest, NumberingSwitchAndPickedCodesMoveTheSelection) {
    EditBarcodeDataInput& in = open(P::CODE128);
    Field f{in};
    f.type(QStringLiteral("AB123CD"));
    EXPECT_FALSE(in.numberingEnabled());
    // Covers "123". An area needs a selection, which is why the switch was off with the bare
    // caret.
    in.setCursor({2, 3});
    EXPECT_TRUE(in.numberingEnabled());
    EXPECT_FALSE(in.numberingOn());
    in.numbering(true);
    EXPECT_EQ(in.text(), QStringLiteral("AB[>123<]CD"));
    // The same three digits stay selected, moved two places by the "[>" put before them.
    EXPECT_EQ(in.cursor(), (DataInputRange{4, 3}));
    EXPECT_TRUE(in.numberingOn());
    in.setCursor({0, 0});
    EXPECT_TRUE(in.numberingEnabled());  // an area can always be switched off
    in.numbering(false);
    EXPECT_EQ(in.text(), QStringLiteral("AB123CD"));
    // The caret stood at 0, outside the area; switching off finds the markers by itself and
    // selects what they enclosed.
    EXPECT_EQ(in.cursor(), (DataInputRange{2, 3}));

    // A database-linked barcode can keep its area but gets no new one.
    auto linked = make(P::CODE128);
    linked->setData("AB123");
    EditBarcodeDataInput fed;
    fed.setBarcode(make(P::CODE128), linked, true);
    fed.loadData();
    Field{fed}.type(QStringLiteral("AB123"));
    fed.setCursor({2, 3});
    EXPECT_FALSE(fed.numberingEnabled());
    EXPECT_TRUE(fed.doneEnabled());

    EditBarcodeDataInput& digits = open(P::CODE39);
    Field{digits}.type(QStringLiteral("12345"));
    digits.setCursor({2, 0});
    digits.insertControlCode(ControlCode(ControlCode::NUL).visibleString());
    // CODE39 takes no control codes: the rules put the text back.
    EXPECT_EQ(digits.text(), QStringLiteral("12345"));
    EditBarcodeDataInput& code128 = open(P::CODE128);
    Field{code128}.type(QStringLiteral("12345"));
    code128.setCursor({2, 0});
    code128.insertControlCode(ControlCode(ControlCode::NUL).visibleString());
    EXPECT_EQ(code128.text(), QStringLiteral("12\u2400345"));
    EXPECT_EQ(code128.cursor(), (DataInputRange{3, 0}));
    // Selects "34", which the picked code replaces, leaving the "5" behind it and the caret
    // between them.
    code128.setCursor({3, 2});
    code128.insertControlCode(ControlCode(ControlCode::FNC1).visibleString());
    EXPECT_EQ(code128.text(), QStringLiteral("12\u2400\u24605"));
    EXPECT_EQ(code128.cursor(), (DataInputRange{4, 0}));
    // The text is five units long, so this place lies past its end. The code is still added at the
    // end, and the caret ends up behind it.
    code128.setCursor({6, 0});
    code128.insertControlCode(ControlCode(ControlCode::DEL).visibleString());
    EXPECT_EQ(code128.text(), QStringLiteral("12\u2400\u24605\u2421"));
    EXPECT_EQ(code128.cursor(), (DataInputRange{6, 0}));

    // Several pairs, or an end marker before the start: all markers go.
    for (const char* data : {"[>1<]x[>2<]", "a<]b[>c"}) {
        // The data is loaded with the barcode, since the rules would refuse such markers when
        // typed.
        EditBarcodeDataInput& many = open(P::CODE128, [data](NCWBarcode& b) { b.setData(data); });
        many.numbering(false);
        EXPECT_EQ(many.text(), QString::fromLatin1(data).remove(QStringLiteral("[>")).remove(QStringLiteral("<]")));
        // With no single area to select, the whole remaining text is selected: "1x2" and "abc",
        // three characters each.
        EXPECT_EQ(many.cursor(), (DataInputRange{0, many.text().size()}));
    }
}

TEST_F(DataInputTest, DoneStoresEngineDataAndTheAutomaticDigitCount) {
    struct Row {
        int64_t protocol;
        QString data;  // as loaded into the field
        int64_t length;
        std::function<void(NCWBarcode&)> setUp = {};
    };
    // The count leaves out what isn't encoded: "AB[>12<]" has 8 characters but 4 without its
    // markers, and "(01)1234" has 6 without parentheses. What the barcode adds is counted in: 12
    // digits and the automatic "01" make 14.
    const std::vector<Row> rows = {
        {P::CODE128, QStringLiteral("AB[>12<]"), 4},
        {P::CODE128, QStringLiteral("[>12<]A[>34<]B"), 6},
        {P::EAN128, QStringLiteral("(01)1234"), 6},
        {P::RSS, QStringLiteral("123456789012"), 14, [](NCWBarcode& b) { b.DataBar()->setAuto01(true); }},
    };
    for (const Row& r : rows) {
        EditBarcodeDataInput& in = open(r.protocol, [&](NCWBarcode& b) {
            if (r.setUp) r.setUp(b);
            b.setData(r.data.toStdString());
        });
        in.storeData(std::nullopt);
        // The markers and parentheses missing from the count are still in the stored data.
        EXPECT_EQ(QString::fromStdString(barcode->data()), r.data);
        EXPECT_EQ(in.barcodeLength(), r.length) << r.data.toStdString();
    }
    EditBarcodeDataInput& code39 = open(P::CODE39);
    Field{code39}.type(QStringLiteral("ab1"));
    code39.storeData(std::nullopt);
    // The field goes on showing "ab1"; capitals are made on storing.
    EXPECT_EQ(barcode->data(), "AB1");
    EditBarcodeDataInput& qr = open(P::QRCODE);
    Field q{qr};
    q.type(QStringLiteral("L1"));
    q.returnKey();
    q.type(QStringLiteral("L2\t"));
    EXPECT_EQ(qr.text(), QStringLiteral("L1\nL2\u2409"));
    qr.storeData(std::nullopt);
    // On storing, the line feed becomes a carriage return and a line feed, and the visible tab
    // sign turns back into a real tab.
    EXPECT_EQ(barcode->data(), "L1\r\nL2\t");
    EditBarcodeDataInput& imb = open(P::IMB);
    // For IMB the number passed is the ZIP-code length. The barcode keeps that 5, while
    // barcodeLength reports the full count of 20 + 5 = 25 digits.
    imb.storeData(5);
    EXPECT_EQ(barcode->length(), 5);
    EXPECT_EQ(imb.barcodeLength(), 25);
}
