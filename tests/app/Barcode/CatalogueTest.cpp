// The protocol catalogue and the barcode readings the editor builds on, over
// real engine barcodes.
#include "BarcodeTestSupport.h"

#include "Barcode/CoreBcdProtocol+EditInfo.h"
#include "Barcode/NCWBarcode+EditInfo.h"

using bcd_test::BarcodeTest;
using P = CoreBcdProtocol;
using I = EditBarcodeItem;
using Range = std::pair<int64_t, int64_t>;

// Pins the catalogue's answers for each symbology and the readings taken from a barcode. The first
// two tests need only a CoreBcdProtocol built from a number. The CharacterTypeTest cases need real
// barcodes from make(), because the accepted characters and the data length also depend on
// settings such as the model, the start and stop code or the removal of parentheses. Most checks
// run over tables of rows and print the protocol number on failure. The last test covers the
// clamping helper by itself.
TEST(CatalogueTest, NamesKindsAndItemsOfEveryProtocol) {
    struct Row {
        int64_t protocol;
        const char* name;
        bool linear;
        EditBarcodeItemSet items;
    };
    const EditBarcodeItemSet digits = {I::digits, I::fullWithZero, I::checkDigits};
    // The last six rows have neither name nor items. is1DBarcode still has to answer for them:
    // true for MICROQRCODE and even for 13 and -1, false for GS1COMPOSITE and AZTECCODE.
    const std::vector<Row> rows = {
        {P::CODE39, "CODE39", true, digits},
        {P::EAN13, "JAN13(EAN13)", true, digits},
        {P::CODABAR, "CODABAR(NW-7)", true, {I::digits, I::fullWithZero, I::checkDigits, I::startStopCodes}},
        {P::EAN128, "UCC/EAN128", true,
         {I::digits, I::fullWithZero, I::checkDigits, I::controlCode, I::removeParentheses}},
        {P::POSTNET, "POSTNET", true, {I::digitsList, I::fullWithZero, I::checkDigits}},
        {P::RSS, "GS1 DataBar(RSS)", true, {I::model, I::digits, I::controlCode, I::add01}},
        {P::IMB, "Intelligent Mail Barcode", true, {I::digitsList}},
        {P::QRCODE, "QRCode/Micro QRCode", false, {I::model, I::eccLevel, I::controlCode, I::removeCharacter}},
        {P::DATAMATRIX, "Data Matrix", false,
         {I::model, I::controlCode, I::removeCharacter, I::specificIndustrialProtocol}},
        {P::MAXICODE, "MaxiCode", false, {I::model, I::controlCode}},
        {P::NEWPOST, "", true, {}},
        {P::MICROQRCODE, "", true, {}},
        {P::GS1COMPOSITE, "", false, {}},
        {P::AZTECCODE, "", false, {}},
        {13, "", true, {}},
        {-1, "", true, {}},
    };
    for (const Row& r : rows) {
        const P p(r.protocol);
        EXPECT_EQ(p.displayName(), QString::fromUtf8(r.name)) << r.protocol;
        EXPECT_EQ(p.is1DBarcode(), r.linear) << r.protocol;
        EXPECT_TRUE(p.editableItem() == r.items) << r.protocol;
        // Being supported and having something to edit must stay the same thing; a protocol given
        // one without the other fails here.
        EXPECT_EQ(p.isSupportedProtocol(), !r.items.empty()) << r.protocol;
    }
    // Nineteen supported protocols in all.
    int supported = 0;
    // Each true adds one. The sweep starts below zero and runs far past the table, so a protocol
    // newly supported anywhere in -1 to 999 changes the total.
    for (int64_t v = -1; v < 1000; ++v) supported += P(v).isSupportedProtocol();
    EXPECT_EQ(supported, 19);
    // The two names are separate texts: displayName gives "QRCode/Micro QRCode", the localized one
    // has a space in each "QR Code".
    EXPECT_EQ(P(P::QRCODE).localizedDisplayName(), QStringLiteral("QR Code/Micro QR Code"));
    EXPECT_EQ(I::values().size(), 12u);
    // Pins the number itself, so that renumbering the items is noticed.
    EXPECT_EQ(I(I::removeCharacter).rawValue(), 11);
}

TEST(CatalogueTest, DigitRangesListsDefaultsAndZipCodes) {
    struct Row {
        int64_t protocol;
        // Both bounds belong to the range, and a symbology of fixed length has equal ones, such as
        // 11 and 11 for UPCA. A default of 0 appears only in rows with automatic digits, and may
        // lie below the range, as for PDF417 with 1 to 1850.
        int64_t lo, hi, defaultDigits;
        bool autoDigits, checkDigit;
    };
    const std::vector<Row> rows = {
        {P::CODE39, 1, 250, 48, true, false},   {P::UPCA, 11, 11, 11, false, true},
        {P::UPCE, 6, 6, 6, false, true},        {P::EAN8, 7, 7, 7, false, true},
        {P::CODABAR, 3, 250, 48, true, false},  {P::CODE128, 1, 250, 48, true, true},
        {P::POSTNET, 5, 11, 11, true, true},    {P::LASERBARCODE, 3, 15, 15, true, true},
        {P::ISBN5, 17, 17, 17, false, true},    {P::RSS, 3, 73, 15, true, false},
        {P::IMB, 20, 31, 31, false, false},     {P::NEWPOST, 0, 0, 0, true, false},
        {P::PDF417, 1, 1850, 0, true, false},   {P::QRCODE, 1, 1817, 0, true, false},
        {P::DATAMATRIX, 1, 777, 0, true, false}, {P::MAXICODE, 1, 93, 0, true, false},
        {P::AZTECCODE, 0, 0, 0, true, false},
    };
    for (const Row& r : rows) {
        const P p(r.protocol);
        EXPECT_EQ(p.numberOfDigitsRange(), std::make_pair(r.lo, r.hi)) << r.protocol;
        // Passing no model must equal leaving the argument out. For RSS that gives 3 to 73, which
        // is neither of the two ranges its models give below.
        EXPECT_EQ(p.numberOfDigitsRange(std::nullopt), std::make_pair(r.lo, r.hi)) << r.protocol;
        EXPECT_EQ(p.defaultDigits(), r.defaultDigits) << r.protocol;
        EXPECT_EQ(p.defaultAutoDigits(), r.autoDigits) << r.protocol;
        EXPECT_EQ(p.defaultCheckDigits(), r.checkDigit) << r.protocol;
    }
    // Only DataBar's range follows the model.
    for (int64_t m = 0; m < 7; ++m)
        EXPECT_EQ(P(P::RSS).numberOfDigitsRange(m), m >= 5 ? Range(1, 73) : Range(3, 15));
    // A model handed to a symbology that has none is ignored.
    EXPECT_EQ(P(P::CODE39).numberOfDigitsRange(5), Range(1, 250));

    EXPECT_EQ(P(P::LASERBARCODE).defaultDigitsList(), (std::vector<int64_t>{3, 5, 7, 9, 11, 13, 15}));
    EXPECT_EQ(P(P::IMB).defaultDigitsList(), (std::vector<int64_t>{0, 5, 9, 11}));
    const P imb(P::IMB);
    // The digit count is the ZIP-code length plus 20, so 9 becomes 29 and 29 goes back to 9. The
    // four pairs must convert both ways without loss.
    for (auto [zip, count] : std::vector<std::pair<int64_t, int64_t>>{{0, 20}, {5, 25}, {9, 29}, {11, 31}}) {
        EXPECT_EQ(imb.convertToNumberOfDigitsIfNeeded(zip), count);
        EXPECT_EQ(imb.convertToZipCodeIfNeeded(count), zip);
    }
    // 7 is no ZIP-code length, and the answer is the longest count, not the next one up as in the
    // other direction.
    EXPECT_EQ(imb.convertToNumberOfDigitsIfNeeded(7), 31);
    // Counts between the pairs go up to the next ZIP-code length.
    EXPECT_EQ(imb.convertToZipCodeIfNeeded(21), 5);
    // Counts outside 20 to 31 end at the nearest pair: 3 gives no ZIP code, 40 gives 11.
    EXPECT_EQ(imb.convertToZipCodeIfNeeded(3), 0);
    EXPECT_EQ(imb.convertToZipCodeIfNeeded(40), 11);
    // The conversion belongs to IMB. POSTNET gets its 7 back unchanged, without being raised to 9
    // as dataLength does.
    EXPECT_EQ(P(P::POSTNET).convertToZipCodeIfNeeded(7), 7);
    EXPECT_EQ(P(P::POSTNET).convertToNumberOfDigitsIfNeeded(7), 7);

    EXPECT_EQ(P(P::QRCODE).defaultModel(), 1);
    EXPECT_EQ(P(P::MAXICODE).defaultModel(), 2);
    EXPECT_EQ(P(P::RSS).defaultModel(), 0);
    EXPECT_TRUE(P(P::RSS).enableControlCodeFNC() && P(P::EAN128).enableControlCodeFNC());
    EXPECT_FALSE(P(P::QRCODE).enableControlCodeFNC());
    EXPECT_TRUE(P(P::EAN128).defaultRemoveParentheses());
    EXPECT_FALSE(P(P::CODE128).defaultRemoveParentheses());
    EXPECT_TRUE(P(P::DATAMATRIX).defaultRemoveCharacters() ==
                (std::vector<NCWSeparateCharacters>{NCWSeparateCharacters::Comma, NCWSeparateCharacters::CarriageReturn}));
    EXPECT_TRUE(P(P::PDF417).defaultRemoveCharacters().empty());
    // The place in this list is the model's number: the rectangular model, second here, reads as 1
    // from barcodeModel further down.
    EXPECT_EQ(P(P::DATAMATRIX).modelNamesList(),
              (QStringList{QStringLiteral("ECC 200  Square"), QStringLiteral("ECC 200  Rectangular")}));
    // One name for each of the models 0 to 6 that the range check above runs through.
    EXPECT_EQ(P(P::RSS).modelNamesList().size(), 7);
    EXPECT_TRUE(P(P::CODE39).modelNamesList().isEmpty());
}

// Gives these tests a suite name of their own while the document and make() come from BarcodeTest.
class CharacterTypeTest : public BarcodeTest {};

TEST_F(CharacterTypeTest, TypedDataIsCheckedAgainstTheSymbologysSet) {
    struct Row {
        int64_t protocol;
        QString input;
        bool accepted;
    };
    // The visible signs that stand for a tab and for FNC1 in the field; CODE128 must accept them
    // like the codes themselves.
    const QString tab = QStringLiteral("\u2409"), fnc1 = QStringLiteral("\u2460");
    const std::vector<Row> rows = {
        {P::CODE39, QStringLiteral("abcXYZ09$/%+. -"), true},
        {P::CODE39, QStringLiteral("ab*1"), false},
        {P::CODE39, QStringLiteral("AB\nC"), false},
        {P::CODE128, QStringLiteral("AB\nC"), true},
        {P::CODE128, QStringLiteral("AB") + tab + fnc1 + QStringLiteral("C"), true},
        {P::CODE128, QStringLiteral("\u00e9"), false},
        {P::EAN13, QStringLiteral("12a"), false},
        {P::ITF25, QStringLiteral("0123"), true},
        {P::CODABAR, QStringLiteral("A123B"), true},
        {P::CODABAR, QStringLiteral("a"), false},
        {P::QRCODE, QStringLiteral("\u0627\u0001\n"), true},
        {P::MAXICODE, QStringLiteral("\u0000x"), true},
    };
    for (const Row& r : rows) {
        auto b = make(r.protocol);
        ASSERT_TRUE(b);
        EXPECT_EQ(P::validateCharacterType(r.input, *b), r.accepted) << r.protocol << " " << r.input.toStdString();
        // Empty input passes for each protocol in the table, whatever its character set.
        EXPECT_TRUE(P::validateCharacterType(QString(), *b)) << r.protocol;
    }
    auto codabar = make(P::CODABAR);
    EXPECT_TRUE(P::localizedCharacterType(*codabar).endsWith(QStringLiteral("0-9 A-D $ / : + - .")));
    // A fixed start and stop code takes A to D out of the data's set, so "A123B", accepted a few
    // rows above, is now refused, and the label loses "A-D" as well.
    codabar->setCodaBarStartStop(NCWStartStopCode::A);
    EXPECT_FALSE(P::validateCharacterType(QStringLiteral("A123B"), *codabar));
    EXPECT_TRUE(P::validateCharacterType(QStringLiteral("12$:/.+-"), *codabar));
    EXPECT_TRUE(P::localizedCharacterType(*codabar).endsWith(QStringLiteral("0-9 $ / : + - .")));

    auto bar = make(P::RSS);
    ASSERT_TRUE(bar->DataBar());
    // The set follows the model of the same barcode: digits alone for Limited, letters and
    // parentheses too for Expanded. Both the check and the label have to read the model anew each
    // time.
    bar->DataBar()->setModel(NCWDatabarModel::Limited);
    EXPECT_EQ(P::validCharacterType(*bar), QStringLiteral("0-9"));
    EXPECT_EQ(P::localizedCharacterType(*bar), QStringLiteral("* Characters : 0-9"));
    EXPECT_FALSE(P::validateCharacterType(QStringLiteral("(01)a"), *bar));
    bar->DataBar()->setModel(NCWDatabarModel::Expanded);
    EXPECT_EQ(P::validCharacterType(*bar).size(), 30);
    EXPECT_TRUE(P::validateCharacterType(QStringLiteral("(01)ab"), *bar));
    // Only the length of the label is pinned, so adding or dropping a character in the list shows
    // up here, but swapping two does not.
    EXPECT_EQ(P::localizedCharacterType(*bar).size(), QStringLiteral("* Characters : ").size() + 50 + 5);

    // A protocol without a character set still gets the label's opening words, with nothing after
    // them.
    EXPECT_EQ(P::localizedCharacterType(*make(P::GS1COMPOSITE)), QStringLiteral("* Characters : "));
    EXPECT_EQ(P::validCharacterType(*make(P::CODE39)).size(), 17);
}

TEST_F(CharacterTypeTest, DataLengthFollowsProtocolModelAndParentheses) {
    struct Row {
        int64_t protocol;
        QString data;
        int64_t length;
    };
    // The length is the nearest one the symbology can encode, not the number of characters. UPCA
    // gives 11 for any data, empty CODE39 gives its minimum of 1, POSTNET raises 7 to 9 and cuts
    // 12 to 11, and IMB raises 21 to 25. The two-dimensional codes have no such length and give 0.
    const std::vector<Row> rows = {
        {P::UPCA, QString(), 11},
        {P::UPCA, QStringLiteral("123"), 11},
        {P::CODE39, QString(), 1},
        {P::CODE39, QStringLiteral("e\u0301x"), 2},  // a combining mark joins its base
        {P::POSTNET, QStringLiteral("1234567"), 9},
        {P::POSTNET, QStringLiteral("123456789012"), 11},
        {P::POSTNET, QString(), 5},
        {P::IMB, QStringLiteral("123456789012345678901"), 25},
        {P::QRCODE, QStringLiteral("abc"), 0},
        {P::MAXICODE, QStringLiteral("abc"), 0},
        {P::AZTECCODE, QStringLiteral("abc"), 0},
    };
    for (const Row& r : rows) EXPECT_EQ(dataLength(*make(r.protocol), r.data), r.length) << r.protocol;

    const QString ai = QStringLiteral("(01)12345678901234");
    auto gs1 = make(P::EAN128);
    gs1->setRemoveParentheses(true);
    EXPECT_TRUE(enableRemoveParentheses(*gs1));
    // The text has 18 characters; without its two parentheses 16 remain.
    EXPECT_EQ(dataLength(*gs1, ai), 16);
    gs1->setRemoveParentheses(false);
    EXPECT_EQ(dataLength(*gs1, ai), 18);
    auto code128 = make(P::CODE128);
    code128->setRemoveParentheses(true);
    // The flag is set but doesn't count, because CODE128 isn't a symbology that offers the
    // removal.
    EXPECT_FALSE(enableRemoveParentheses(*code128));

    auto bar = make(P::RSS);
    bar->DataBar()->setModel(NCWDatabarModel::ExpandedStacked);
    EXPECT_TRUE(isDatabarExpandedModel(*bar));
    // Expanded models leave the parentheses out, so "(01)" counts 2, and their limit is 73. The
    // same text counts 4 for Stacked below, where the limit is 15.
    EXPECT_EQ(dataLength(*bar, QStringLiteral("(01)")), 2);
    EXPECT_EQ(dataLength(*bar, QString(80, u'1')), 73);
    bar->DataBar()->setModel(NCWDatabarModel::Stacked);
    EXPECT_FALSE(isDatabarExpandedModel(*bar));
    EXPECT_EQ(dataLength(*bar, QString(19, u'1')), 15);
    EXPECT_EQ(dataLength(*bar, QStringLiteral("(01)")), 4);
    EXPECT_FALSE(isDatabarExpandedModel(*make(P::CODE39)));

    EXPECT_FALSE(barcodeModel(*make(P::CODE39)));
    auto dm = make(P::DATAMATRIX);
    dm->DataMatrix()->setModel(NCWDataMatrixModel::ECC200Rectangular);
    EXPECT_EQ(barcodeModel(*dm), 1);
    // No model is reported as nullopt and not as 0, because 0 is a real model number.
    EXPECT_EQ(barcodeModel(*make(P::AZTECCODE)), std::nullopt);
}

TEST(NormalizeTest, ClampsIntoTheClosedRange) {
    EXPECT_EQ(normalize<int64_t>(0, 3, 15), 3);
    EXPECT_EQ(normalize<int64_t>(20, 3, 15), 15);
    EXPECT_EQ(normalize<int64_t>(7, 3, 15), 7);
    EXPECT_EQ(normalize<int64_t>(5, 5, 5), 5);
    // Also works for doubles, with the type deduced from the arguments.
    EXPECT_EQ(normalize(2.5, 1.0, 2.0), 2.0);
}
