/*
 * Checks the translation between the application's types and the print SDK's numbers and JSON
 * texts, in both directions. Settings go out as values by category, while media, colours,
 * qualities and errors go through tables, and an inquiry reply comes back as a status and a set of
 * capabilities. A value without a counterpart mostly gives an empty optional or an undefined
 * number rather than a failure, and the tests pin where that holds. FixedDevice supplies the model
 * and identity, so no printer is needed.
 */
#include "Printer/Printer.h"
#include "Printer/SDKConnector.h"
#include "PrinterTestSupport.h"

#include <gtest/gtest.h>

using printer_test::FixedDevice;

namespace {

// Settings chosen so that most categories get a telling value. The fields are given by position,
// so inserting or moving one among the booleans would still compile while changing what each
// means; the table in the first test would then have to be checked again.
PrintSettings fixtureSettings() {
    return PrintSettings{NCWMedia::HV_29mm_x3,
                         NCWPaperOrientation::Portrait,
                         3,
                         false,
                         true,
                         true,
                         true,
                         false,
                         true,
                         ZDElementPrintQualityNumberHighResolutionLowSpeed,
                         PrintDetail::StartPrinting::AfterOnePage,
                         PrintDetail::HalfTone::TextGraphics,
                         false};
}

}  // namespace

TEST(SDKConnector, SettingsReadBackCategoryByCategory) {
    auto device = std::make_shared<FixedDevice>(ZDElementModelNameNumberHV_2100, "{}");
    auto sdk = SDKConnector::convert(device, fixtureSettings());
    ASSERT_TRUE(sdk);
    // The categories are written as plain numbers, which pins the SDK's numbering as well as the
    // values.
    const std::pair<uint64_t, double> expected[] = {
        {0, 6},   // MediaSize: the split medium goes out as its single width
        {1, 0},   // ImageOrientation Portrait
        {15, 3},  // PrintCopies
        {19, 0},  // PrintCollate
        {10, 1},  // PrintAutoCutEvery
        {13, 1},  // PrintAutoHalfCut
        {9, 0},   // PrintAutoCutLast: chain printing leaves the last cut out
        {12, 0},  // PrintAutoCutDisableForSpecialTape
        {17, 1},  // ImageTrimBlankDataFromTail
        {14, 3},  // PrintQuality
        {3, 1},   // ImageHalftone Dither
        {16, 0},  // PrintBidirectionalCommunication
    };
    for (auto [category, value] : expected) EXPECT_EQ(sdk->getValueForCategory(category), value) << category;
    // Together with the twelve above these make up categories 0 to 19. The converter leaves them
    // unset, so they read back empty and not as zero.
    for (uint64_t untouched : {2, 4, 5, 6, 7, 8, 11, 18}) EXPECT_FALSE(sdk->getValueForCategory(untouched)) << untouched;

    // The last cut depends on chain printing: with chain off it is on, even though automatic
    // cutting is off as well.
    PrintSettings noChain = fixtureSettings();
    noChain.chain = false;
    noChain.autoCut = false;
    EXPECT_EQ(SDKConnector::convert(device, noChain)->getValueForCategory(9), 1.0);
}

TEST(SDKConnector, EveryMediumGoesOutAndComesBackAsItsSingleLabel) {
    for (NCWMedia media : NCWMedia::values()) {
        ZDElementMediaSizeNumber size = SDKConnector::convertMedia(media);
        ASSERT_LE(size, ZDElementMediaSizeNumber_Undefined);
        std::string name = media.mediaName(false);
        // The media the SDK has no size number for: round labels, the 36 mm tape with its split
        // forms, one die-cut NX label and the whole XU series. A new medium without a number has
        // to be added here.
        bool hasSize = !(media.isDia() || media == NCWMedia::NX_36mm || media == NCWMedia::NX_FL_21mm_45mm ||
                         media.printerType() == NCWPrinterType::XU || media == NCWMedia::NX_36mm_x2 ||
                         media == NCWMedia::NX_36mm_x3 || media == NCWMedia::NX_36mm_x4);
        if (!hasSize) {
            // Such media still convert, but to the undefined number, and there is no way back from
            // it, so the rest of the loop is skipped.
            EXPECT_EQ(size, ZDElementMediaSizeNumber_Undefined) << media.position();
            continue;
        }
        // A size number has a meaning only together with the series, so the way back needs the
        // major model too.
        auto back = SDKConnector::convertMedia(media.printerType() == NCWPrinterType::HV ? ZDElementModelMajorNumberHV
                                                                                         : ZDElementModelMajorNumberNX,
                                               size);
        ASSERT_TRUE(back) << media.position();
        // Splitting is lost on the way out: HV_29mm_x3 goes out as 6, and 6 comes back as plain
        // HV_29mm. Converting that once more must give 6 again.
        EXPECT_EQ(back->splitCount(), 1);
        EXPECT_EQ(SDKConnector::convertMedia(*back), size);
        // Only a medium that was not split can be expected to return as itself.
        if (!media.isSplit()) {
            EXPECT_EQ(*back, media);
        }
    }
    EXPECT_EQ(SDKConnector::convertMedia(NCWMedia::HV_29mm_x3), 6u);
    EXPECT_EQ(SDKConnector::convertMedia(ZDElementModelMajorNumberHV, 6), NCWMedia(NCWMedia::HV_29mm));
    EXPECT_FALSE(SDKConnector::convertMedia(ZDElementModelMajorNumberNX, 6));
    // The same number names a different medium in each series: 3 is the 12 mm medium of HV or of
    // NX, while 6 exists for HV alone.
    EXPECT_EQ(SDKConnector::convertMedia(ZDElementModelMajorNumberHV, 3), NCWMedia(NCWMedia::HV_12mm));
    EXPECT_EQ(SDKConnector::convertMedia(ZDElementModelMajorNumberNX, 3), NCWMedia(NCWMedia::NX_12mm));
    EXPECT_EQ(SDKConnector::convertMedia(ZDElementModelMajorNumberNX, 35), NCWMedia(NCWMedia::NX_HS_23_6mm));
    EXPECT_EQ(SDKConnector::convertMedia(ZDElementModelMajorNumberHV, 27), NCWMedia(NCWMedia::HV_103mm_164mm));
    // Numbers that belong to neither series give nothing, whichever major model is passed.
    for (uint64_t none : {28, 29, 30, 36})
        for (auto major : {ZDElementModelMajorNumberHV, ZDElementModelMajorNumberNX})
            EXPECT_FALSE(SDKConnector::convertMedia(major, none)) << none;
    // Series other than HV and NX have no media table, so even a number valid for both of those
    // gives nothing.
    EXPECT_FALSE(SDKConnector::convertMedia(ZDElementModelMajorNumberUV, 3));
    EXPECT_FALSE(SDKConnector::convertMedia(ZDElementModelMajorNumber_Undefined, 3));
}

TEST(SDKConnector, ColourQualityAndHalftoneTables) {
    EXPECT_EQ(SDKConnector::convertPaperColor(0), MediaColor(MediaColor::WHITE));
    EXPECT_EQ(SDKConnector::convertPaperColor(9), MediaColor(MediaColor::CLEAR_WHITE));
    EXPECT_EQ(SDKConnector::convertPaperColor(30), MediaColor(MediaColor::PINK));
    EXPECT_EQ(SDKConnector::convertPaperColor(38), MediaColor(MediaColor::INCOMPATIBLE));
    // The last paper colour is 38, a real entry that stands for an incompatible medium; 39 is the
    // first number past the table and gives nothing.
    EXPECT_FALSE(SDKConnector::convertPaperColor(39));
    // Gold exists as an ink colour only, under number 6, so no paper number may lead to it.
    for (uint64_t n = 0; n < 39; ++n) EXPECT_NE(SDKConnector::convertPaperColor(n), MediaColor(MediaColor::GOLD));
    EXPECT_EQ(SDKConnector::convertInkColor(0), MediaColor(MediaColor::BLACK));
    EXPECT_EQ(SDKConnector::convertInkColor(6), MediaColor(MediaColor::GOLD));
    EXPECT_EQ(SDKConnector::convertInkColor(8), MediaColor(MediaColor::CLEANING_WHITE));
    EXPECT_EQ(SDKConnector::convertInkColor(9), MediaColor(MediaColor::STENCIL_WHITE));
    EXPECT_FALSE(SDKConnector::convertInkColor(11));

    const std::pair<ZDElementPrintQualityNumber, std::optional<PrintResolution>> qualities[] = {
        {ZDElementPrintQualityNumberLowResolutionHighSpeed, PrintResolution::Low},
        {ZDElementPrintQualityNumberNormalResolutionNormalSpeed, PrintResolution::Normal},
        {ZDElementPrintQualityNumberNormalResolutionDoubleSpeed, PrintResolution::Normal},
        {ZDElementPrintQualityNumberHighResolutionLowSpeed, PrintResolution::High},
        {ZDElementPrintQualityNumberHighResolutionUsingHRImageLowSpeed, PrintResolution::High},
        {ZDElementPrintQualityNumber_Undefined, std::nullopt},
        // A number past the SDK's list reads as the lowest quality.
        {static_cast<ZDElementPrintQualityNumber>(6), PrintResolution::Low},
    };
    for (auto [quality, resolution] : qualities) EXPECT_EQ(SDKConnector::convertPrintQuality(quality), resolution);

    // The inner call turns the enum into the SDK's number and the outer overload turns it back, so
    // two halftones sharing one number would fail here.
    for (auto h : {PrintDetail::HalfTone::LogoText, PrintDetail::HalfTone::TextGraphics, PrintDetail::HalfTone::General})
        EXPECT_EQ(SDKConnector::convertHalftone(SDKConnector::convertHalftone(h)), h);
    EXPECT_EQ(SDKConnector::convertHalftone(PrintDetail::HalfTone::General), ZDElementImageHalftoneNumberErrorDiffusion);
    EXPECT_FALSE(SDKConnector::convertHalftone(ZDElementImageHalftoneNumber_Undefined));
    EXPECT_EQ(SDKConnector::convertPaperOrientaion(NCWPaperOrientation::Landscape), ZDElementImageOrientationNumberLandscape);
}

TEST(SDKConnector, ErrorTable) {
    using E = PrinterManagerError;
    // Interruptions up to 17 keep their number, for which the error texts are looked up later. 18
    // and 20 become connection errors and 19 a cancel, so these three lose theirs.
    EXPECT_EQ(SDKConnector::convertInterruption(0, nullptr), E::printerError(0));
    EXPECT_EQ(SDKConnector::convertInterruption(17, nullptr), E::printerError(17));
    EXPECT_EQ(SDKConnector::convertInterruption(18, nullptr), E::connectionError(QString()));
    EXPECT_EQ(SDKConnector::convertInterruption(19, nullptr), E::canceled());
    EXPECT_EQ(SDKConnector::convertInterruption(20, nullptr), E::connectionError(QString()));
    EXPECT_EQ(SDKConnector::convertError(QSIPrintJobResultCanceled, nullptr), E::canceled());
    // The text is fixed by the kind of job, even though an error detail is passed along.
    EXPECT_EQ(SDKConnector::convertError(QSIPrintJobResultError, QSIErrorDetail::create()),
              E::internalError(QStringLiteral("Print Job Error")));
    EXPECT_EQ(SDKConnector::convertError(QSIPrintJobResultSuccess, nullptr), E::success());
    EXPECT_EQ(SDKConnector::convertError(QSIInquireDeviceInfoJobResultCanceled, nullptr), E::canceled());
    // A failed inquiry counts as a connection error, whereas a failed print job above counts as an
    // internal one.
    EXPECT_EQ(SDKConnector::convertError(QSIInquireDeviceInfoJobResultError, nullptr), E::connectionError(QString()));
    EXPECT_EQ(SDKConnector::convertError(QSIPrintJobGeneratorGenerateResultError, nullptr),
              E::internalError(QStringLiteral("Any error")));
    EXPECT_EQ(SDKConnector::convertError(QSIInquireDeviceInfoJobGeneratorGenerateResultWarning, nullptr),
              E::internalError(QStringLiteral("Any warning")));
    EXPECT_EQ(SDKConnector::convertError(QSILayoutPageGenerateResultError), E::internalError(QStringLiteral("Any error")));
    // The checks above mean something only if errors of different kinds compare as unequal, so
    // that is shown here.
    EXPECT_FALSE(E::printerError(3) == E::success());
    EXPECT_FALSE(E::connectionError(QString()) == E::notSet());
}

TEST(SDKConnector, InquiryReplyBySeries) {
    using Cap = qsi::InquireDeviceInfoJob::InquireReply::Capability;
    // Builds one reply for several series. A null major leaves the ModelMajor entry out
    // altogether, which is not the same as an empty name.
    auto reply = [](const char* major) {
        qsi::InquireDeviceInfoJob::InquireReply r;
        // Capability values are JSON texts, so the name needs quotes of its own: HV is passed as
        // "HV" with the quotes included.
        if (major) r.capabilities["ModelMajor"] = Cap{Cap::Property, std::string("\"") + major + "\""};
        // One size for HV, one for NX and one round label, so each series can keep exactly one of
        // the three.
        r.capabilities["MediaSize"] = Cap{Cap::Feature, R"(["L62mm","HS5_8mm","L24mmDia"])"};
        r.capabilities["PrintQuality"] = Cap{Cap::Feature, R"(["NormalResolutionNormalSpeed","Nonsense"])"};
        r.capabilities["ImageHalftone"] = Cap{Cap::Feature, R"(["Dither","Nonsense"])"};
        r.capabilities["PrintAutoCutLast"] = Cap{Cap::Feature, "[]"};
        r.status.data = R"({"MediaSize":"L62mm","MediaBackgroundColor":"Standard","MediaTextColor":"Red"})";
        return QSIInquireDeviceInfoJobInquireReply::initWithReply(r);
    };
    auto [hvStatus, hv] = SDKConnector::convert(*reply("HV"));
    // Sizes that the series does not know are dropped from the list, here the NX tube and the
    // round label.
    EXPECT_EQ(hv.mediaSizes, std::vector<NCWMedia>{NCWMedia::HV_62mm});
    // Unknown names are treated differently by list: an unknown quality stays as the undefined
    // number and keeps its place, while an unknown halftone is left out.
    EXPECT_EQ(hv.qualities, (std::vector<ZDElementPrintQualityNumber>{ZDElementPrintQualityNumberNormalResolutionNormalSpeed,
                                                                      ZDElementPrintQualityNumber_Undefined}));
    EXPECT_EQ(hv.halftones, std::vector<PrintDetail::HalfTone>{PrintDetail::HalfTone::TextGraphics});
    // The presence of the entry is what counts: PrintAutoCutLast has an empty list and is still
    // supported, while PrintAutoCutEvery is missing and is not.
    EXPECT_TRUE(hv.canAutoCutLast);
    EXPECT_FALSE(hv.canAutoCutEvery);
    EXPECT_EQ(hvStatus.media, NCWMedia(NCWMedia::HV_62mm));
    EXPECT_EQ(hvStatus.paperColor, MediaColor(MediaColor::WHITE));
    EXPECT_EQ(hvStatus.inkColor, MediaColor(MediaColor::RED));

    auto [nxStatus, nx] = SDKConnector::convert(*reply("NX"));
    EXPECT_EQ(nx.mediaSizes, std::vector<NCWMedia>{NCWMedia::NX_HS_5_8mm});
    // The loaded medium is an HV size, so read as NX it gives no medium at all rather than a
    // similar one.
    EXPECT_FALSE(nxStatus.media);

    // Without a series nothing of the media converts, the rest still does.
    auto [noStatus, none] = SDKConnector::convert(*reply(nullptr));
    EXPECT_TRUE(none.mediaSizes.empty());
    EXPECT_FALSE(noStatus.media);
    EXPECT_EQ(none.halftones.size(), 1u);
    EXPECT_EQ(noStatus.inkColor, MediaColor(MediaColor::RED));
}

TEST(SDKPrinter, ConnectionNameFromTheIdentity) {
    // The name is the connection name, or the model name where that is missing, empty or not a
    // string, as with the number 7. The interface follows in brackets if it is known. An identity
    // that is not a JSON object, such as an array or plain text, leaves the model name alone.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"ModelInterface":"USB"})", "NX-R230BT(USB)"},
        {R"({"ModelInterface":"Bluetooth","Connection Name":"Desk"})", "Desk(Bluetooth)"},
        {R"({"ModelInterface":"Bluetooth","Connection Name":""})", "NX-R230BT(Bluetooth)"},
        {R"({"Connection Name":"Desk"})", "Desk"},
        {R"({"ModelInterface":"Network","Connection Name":7})", "NX-R230BT(Network)"},
        {R"(["ModelInterface","USB"])", "NX-R230BT"},
        {"not json", "NX-R230BT"},
    };
    for (auto [identity, name] : cases) {
        SDKPrinter printer(std::make_shared<FixedDevice>(ZDElementModelNameNumberNX_R230BT, identity));
        EXPECT_EQ(printer.connectionName(), QString::fromUtf8(name)) << identity;
        // The status can be asked for with each of these identities, even one that cannot be
        // parsed.
        EXPECT_TRUE(printer.canGetStatus());
    }
    // A model the SDK does not know still gets a name, and the interface is added to it in the
    // same way.
    SDKPrinter unknown(std::make_shared<FixedDevice>(ZDElementModelNameNumber_Undefined, R"({"ModelInterface":"USB"})"));
    EXPECT_EQ(unknown.modelName(), QStringLiteral("_Undefined"));
    EXPECT_EQ(unknown.connectionName(), QStringLiteral("_Undefined(USB)"));
}
