/*
 * Checks how the stored printer preferences steer three results: the text shown for a printer
 * error, the default print details, and the parameter object made for rendering a label image. The
 * fixture tests first write to AppPreferences and then call a static function that takes no
 * printer, so the stored model is a hidden input and must be set before the call. PrefsTest holds
 * the store those writes go to. The quality names take their series as an argument instead, so
 * that test runs without a fixture.
 */
#include "Print/PrintDetailSettings.h"
#include "Printer/PrintParameterConverter.h"
#include "PrinterTestSupport.h"

using E = PrinterManagerError;

// Empty on purpose: it only gives the suite a name, while PrefsTest::SetUp does the work of
// holding the settings store. The image request test at the end uses it too, because it writes
// preferences as well.
class ErrorMessages : public printer_test::PrefsTest {};

// The series selects the text, so without a stored model even an error with a wording of its own,
// such as internalError, gives an empty optional. Callers have to handle that case before they
// show anything.
TEST_F(ErrorMessages, NothingWithoutAStoredModel) {
    AppPreferences::Printer::setPrinter(std::nullopt);
    for (const E& e : {E::timeout(), E::connectionError(QString()), E::printerError(3), E::internalError("x")})
        EXPECT_FALSE(PrintParameterConverter::localizeErrorMessage(e));
}

TEST_F(ErrorMessages, TextsBySeriesAndValue) {
    const QString communication = QStringLiteral("Communication error\nCannot communicate with the device.");
    const QString unknown = QStringLiteral("Error of unknown cause occurred.");

    AppPreferences::Printer::setPrinter(NCWPrinter::NX_R230BT);
    // Value 0 is worded by series: a cassette for this NX model, a roll of labels or tape for the
    // HV model further down.
    EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::printerError(0)), QStringLiteral("Cassette not installed."));
    EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::printerError(7)),
              QStringLiteral("Battery weak.\nReplace batteries with new ones or use the power cable."));
    EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::printerError(10)),
              QStringLiteral("Buffer full error in Nuvex.\nTurn the Nuvex off and then on."));
    // Values 18 and 20 share the text of timeout() and connectionError(), which matches
    // SDKConnector::convertInterruption turning both into connection errors. The detail string
    // handed to connectionError does not reach the user.
    for (const E& e : {E::printerError(18), E::printerError(20), E::timeout(), E::connectionError("ignored")})
        EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(e), communication);
    // Values without a wording of their own fall back to the unknown cause text instead of an
    // empty optional, so the user is still told that something failed.
    for (QSIPrintJobInterruption v : {6, 8, 9, 12, 13, 14, 15, 16, 17})
        EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::printerError(v)), unknown) << v;
    EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::internalError("Any error")), unknown);
    // A cancel has two forms. As the raw value 19 it has a text, but as canceled() it has none,
    // and convertInterruption turns 19 into canceled().
    EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::printerError(19)), QStringLiteral("Print Cancel"));
    for (const E& e : {E::canceled(), E::success(), E::notSet()})
        EXPECT_FALSE(PrintParameterConverter::localizeErrorMessage(e));

    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2100);
    EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::printerError(0)),
              QStringLiteral("A roll of labels or tape is not installed."));
    AppPreferences::Printer::setPrinter(NCWPrinter::XU_300W);
    EXPECT_EQ(PrintParameterConverter::localizeErrorMessage(E::printerError(1)),
              QStringLiteral("The roll of labels or tape inside the machine does not match the one selected in the "
                             "application."));
}

class PrintDetailDefaults : public printer_test::PrefsTest {};

// The default quality is the first entry of the series' value list, so reordering that list
// changes what a new print starts with.
TEST_F(PrintDetailDefaults, QualityFollowsTheStoredSeries) {
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_R230BT);
    auto nx = PrintDetailSettings::init();
    EXPECT_EQ(nx->quality, PrintQualityList::valueList(NCWPrinterType::NX).front());
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2100);
    EXPECT_EQ(PrintDetailSettings::init()->quality, PrintQualityList::valueList(NCWPrinterType::HV).front());
    AppPreferences::Printer::setPrinter(std::nullopt);
    // With no model there is no list to take the first entry from, so init() falls back to one
    // fixed quality and still fills in the other details.
    auto none = PrintDetailSettings::init();
    EXPECT_EQ(none->quality, ZDElementPrintQualityNumberNormalResolutionDoubleSpeed);
    EXPECT_TRUE(none->isBiDirection);
    EXPECT_FALSE(none->trimTapeAfterData);
    EXPECT_EQ(none->halfTone, PrintDetail::HalfTone::General);
    EXPECT_EQ(none->contrast, 1.0f);
}

// One quality number reads differently by series: the same normal speed value is "Standard Print"
// for NX and a statement about priority for HV.
TEST(PrintQualityList, NamesPerSeries) {
    EXPECT_EQ(PrintQualityList::localizedName(ZDElementPrintQualityNumberNormalResolutionNormalSpeed, NCWPrinterType::NX),
              QStringLiteral("Standard Print"));
    EXPECT_EQ(PrintQualityList::localizedName(ZDElementPrintQualityNumberNormalResolutionNormalSpeed, NCWPrinterType::HV),
              QStringLiteral("Give priority to print quality"));
    // A quality the series has no name for gives an empty string, not a placeholder.
    EXPECT_EQ(PrintQualityList::localizedName(ZDElementPrintQualityNumberHighResolutionUsingHRImageLowSpeed,
                                              NCWPrinterType::HV),
              QString());
    EXPECT_TRUE(PrintQualityList::valueList(NCWPrinterType::XU).empty());
    // XU offers no qualities, so no number has a name there. The loop runs to 6, which lies past
    // the SDK's list, to cover unknown numbers too.
    for (uint64_t q = 0; q <= 6; ++q)
        EXPECT_TRUE(PrintQualityList::localizedName(ZDElementPrintQualityNumber(q), NCWPrinterType::XU).isEmpty());
    // Turning a raw number into an enum value gives an empty optional for a number outside the
    // enum, so a bad stored value cannot pass as a choice.
    EXPECT_FALSE(PrintDetail::halfTone(3));
    EXPECT_FALSE(PrintDetail::startPrinting(2));
    EXPECT_EQ(PrintDetail::startPrinting(0), PrintDetail::StartPrinting::AfterRacievingData);
}

TEST_F(ErrorMessages, TheImageRequestTakesTheStoredChoices) {
    using S = AppPreferences::PrintSettings;
    S::setDatabaseMode(S::DatabaseMode::Range);
    S::setIsNumberingEachRecord(true);
    S::setIsNumberingResetAfter(true);
    // The count 4, the start 2 and the end 5 differ from each other, so a mix-up between these
    // three fields would show below.
    S::setNumberingCount(4);
    S::setDatabaseRecordStart(2);
    S::setDatabaseRecordEnd(5);
    S::setMirrorPrint(true);
    NGXDocument doc;
    const PrintImageProviderParameter p = PrintParameterConverter::createPrintImageProviderParameter(doc, 2);
    // The parameter refers to the caller's document and holds no copy of it, so the document has
    // to outlive the parameter.
    EXPECT_EQ(p.document, &doc);
    EXPECT_EQ(p.databaseParam.mode, S::DatabaseMode::Range);
    EXPECT_TRUE(p.databaseParam.isNumberingEachRecord);
    EXPECT_TRUE(p.databaseParam.isNumberingResetAfterPrinting);
    EXPECT_EQ(p.numberingCount, 4);
    EXPECT_EQ(p.recordStartIndex, 2);
    EXPECT_EQ(p.recordEndIndex, 5);
    // The region comes from the second argument of the call, not from the preferences.
    EXPECT_EQ(p.printImageParam.imageRegion, 2);
    EXPECT_TRUE(p.printImageParam.mirrorPrint);
}
