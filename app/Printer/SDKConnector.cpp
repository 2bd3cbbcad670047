/*
 * Translates between the print pipeline's own values and the numbers and objects of the printer
 * SDK, in both directions. Print settings are turned into an SDK settings object, an inquiry reply
 * into a status and a capability, and job results into PrinterManagerError. In a reply the
 * capabilities are read first, because they name the model series, and the same media number means
 * different media on HV and NX. The conversions keep no state between calls and rest on fixed
 * tables and number ranges, whose order has to match both the SDK's numbers and the engine's
 * enums.
 */
#include "Printer/SDKConnector.h"

#include <array>

namespace {

// Fills the kMediaSizes places of media that have no size number there, so that the later entries
// keep their positions. The table needs an entry for each medium: a missing one at the end would
// still compile and become 0, which is the number of the NX 3.5 mm tape.
constexpr uint64_t kUndefinedSize = ZDElementMediaSizeNumber_Undefined;

// The SDK size of every medium, in the engine's order of media.
constexpr std::array<uint64_t, NCWMedia::kCaseCount> kMediaSizes = {
    3,  6,  7,  8,  9,  10, 11, 12,                                  // HV continuous widths
    13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,      // HV die-cut
    kUndefinedSize, kUndefinedSize, kUndefinedSize,                  // HV round labels
    3,  6,  7,  8,  9,  10, 11, 12,                                  // HV _x2
    3,  6,  7,  8,  9,  10, 11, 12,                                  // HV _x3
    3,  6,  7,  8,  9,  10, 11, 12,                                  // HV _x4
    0,  1,  2,  3,  4,  5,  kUndefinedSize,                          // NX tapes
    31, 32, 33, 34, 35,                                              // NX heat-shrink tubes
    kUndefinedSize,                                                  // NX flag label
    3,  4,  5,  kUndefinedSize, 3, 4, 5, kUndefinedSize, 3, 4, 5, kUndefinedSize,  // NX split
    kUndefinedSize, kUndefinedSize, kUndefinedSize, kUndefinedSize, kUndefinedSize,  // XU
};

}  // namespace

// Starts from the SDK's defaults for the device's model and overwrites the categories listed
// below; a category not set here keeps its default. Without a device the defaults are those of the
// undefined model.
std::shared_ptr<QSIPrintSettings> SDKConnector::convert(const std::shared_ptr<QSIDevice>& device,
                                                        const PrintSettings& settings) {
    uint64_t model = device ? device->modelName() : uint64_t(ZDElementModelNameNumber_Undefined);
    auto sdk = QSIPrintSettings::generateDefaultWithModelNumber(model);
    // The SDK takes each setting as a double, so enum numbers are cast and switches become 1.0 or
    // 0.0. The value goes before the category in setValue.
    auto set = [&](ZDElementSetPrintSettingsNumber category, double value) { sdk->setValue(value, category); };
    auto flag = [](bool on) { return on ? 1.0 : 0.0; };
    set(ZDElementSetPrintSettingsNumberMediaSize, double(convertMedia(settings.media)));
    set(ZDElementSetPrintSettingsNumberImageOrientation, double(convertPaperOrientaion(settings.orientation)));
    set(ZDElementSetPrintSettingsNumberPrintCopies, double(settings.copies));
    set(ZDElementSetPrintSettingsNumberPrintCollate, flag(settings.collate));
    set(ZDElementSetPrintSettingsNumberPrintAutoCutEvery, flag(settings.autoCut));
    set(ZDElementSetPrintSettingsNumberPrintAutoHalfCut, flag(settings.halfCut));
    // Cutting after the last label is what chain printing leaves out.
    set(ZDElementSetPrintSettingsNumberPrintAutoCutLast, flag(!settings.chain));
    set(ZDElementSetPrintSettingsNumberPrintAutoCutDisableForSpecialTape, flag(settings.spacialTape));
    set(ZDElementSetPrintSettingsNumberImageTrimBlankDataFromTail, flag(settings.trimTapeAfterData));
    set(ZDElementSetPrintSettingsNumberPrintQuality, double(settings.quality));
    set(ZDElementSetPrintSettingsNumberImageHalftone, double(convertHalftone(settings.halfTone)));
    set(ZDElementSetPrintSettingsNumberPrintBidirectionalCommunication, flag(settings.biDirection));
    return sdk;
}

std::pair<PrinterStatus, PrinterCapability> SDKConnector::convert(const QSIInquireDeviceInfoJobInquireReply& reply) {
    auto capabilities = reply.capabilities();
    // The series found here is needed to read the status below. A reply without capabilities
    // leaves it undefined, and then the status carries no medium even if the reply names a size,
    // while colours and errors are still converted.
    auto [capability, modelMajor] =
        capabilities ? convert(*capabilities)
                     : std::pair<PrinterCapability, ZDElementModelMajorNumber>{PrinterCapability(),
                                                                              ZDElementModelMajorNumber_Undefined};
    auto status = reply.status();
    // A reply without a status gives a default PrinterStatus next to whatever capability was read.
    return {status ? convert(modelMajor, *status) : PrinterStatus(), capability};
}

std::pair<PrinterCapability, ZDElementModelMajorNumber> SDKConnector::convert(
    const QSICapabilityDictionary& capabilities) {
    PrinterCapability capability;
    auto entry = [&](const char* key) -> std::shared_ptr<QSIInquireDeviceInfoJobInquireReplyCapability> {
        auto it = capabilities.find(key);
        return it == capabilities.end() ? nullptr : it->second;
    };
    // Each text of a feature entry's list, in order.
    auto featureTexts = [&](const char* key) {
        // The list stays empty when the entry, its feature or the array is absent, and items that
        // are not strings are skipped, so the loops below need no checks of their own.
        std::vector<std::string> texts;
        auto c = entry(key);
        auto feature = c ? c->getFeature() : nullptr;
        auto list = feature ? feature->feature() : std::nullopt;
        if (list && list->is_array())
            for (const auto& item : *list)
                if (item.is_string()) texts.push_back(item.get<std::string>());
        return texts;
    };

    // Has to be settled before the media loop, which reads size numbers by series. It stays
    // undefined if any step of the lookup yields nothing, and the media list then stays empty.
    ZDElementModelMajorNumber modelMajor = ZDElementModelMajorNumber_Undefined;
    if (auto c = entry(ZDElementModelMajorKey))
        if (auto property = c->getProperty())
            if (auto text = property->getString())
                modelMajor = static_cast<ZDElementModelMajorNumber>(ZDElementModelMajor::convertToNumber(*text));

    // Sizes without a counterpart in the series are dropped, so this list can be shorter than the
    // printer's own.
    for (const auto& text : featureTexts(ZDElementMediaSizeKey))
        if (auto media = convertMedia(modelMajor, ZDElementMediaSize::convertToNumber(text)))
            capability.mediaSizes.push_back(*media);
    // Qualities are kept as SDK numbers and none is dropped, unlike media and halftones, which are
    // converted to the engine's types.
    for (const auto& text : featureTexts(ZDElementPrintQualityKey))
        capability.qualities.push_back(static_cast<ZDElementPrintQualityNumber>(ZDElementPrintQuality::convertToNumber(text)));
    for (const auto& text : featureTexts(ZDElementImageHalftoneKey))
        if (auto halftone =
                convertHalftone(static_cast<ZDElementImageHalftoneNumber>(ZDElementImageHalftone::convertToNumber(text))))
            capability.halftones.push_back(*halftone);

    // For these four abilities the presence of the key is what counts; the entry's value is not
    // read.
    capability.canAutoCutEvery = capabilities.count("PrintAutoCutEvery") > 0;
    capability.canAutoCutLast = capabilities.count("PrintAutoCutLast") > 0;
    capability.canBidirectionalCommunication = capabilities.count("PrintBidirectionalCommunication") > 0;
    capability.canTrimBlankDataFromTail = capabilities.count("ImageTrimBlankDataFromTail") > 0;
    return {capability, modelMajor};
}

PrinterStatus SDKConnector::convert(ZDElementModelMajorNumber modelMajor,
                                    const QSIInquireDeviceInfoJobInquireReplyStatus& replyStatus) {
    // A field the reply leaves out keeps its default. Error numbers are copied unconverted, in the
    // reply's order.
    PrinterStatus status;
    if (auto size = replyStatus.mediaSize()) status.media = convertMedia(modelMajor, *size);
    if (auto color = replyStatus.mediaBackgroundColor()) status.paperColor = convertPaperColor(*color);
    if (auto color = replyStatus.mediaTextColor()) status.inkColor = convertInkColor(*color);
    for (uint64_t error : replyStatus.errors()) status.error.push_back(error);
    return status;
}

ZDElementMediaSizeNumber SDKConnector::convertMedia(NCWMedia media) {
    // Several media share one number, so the way back is not exact: the 12 mm HV roll and its _x2,
    // _x3 and _x4 forms all give 3, and convertMediaHV turns 3 into HV_12mm.
    return static_cast<ZDElementMediaSizeNumber>(kMediaSizes[static_cast<size_t>(media.position())]);
}

std::optional<NCWMedia> SDKConnector::convertMedia(ZDElementModelMajorNumber modelMajor, uint64_t media) {
    switch (modelMajor) {
    case ZDElementModelMajorNumberHV:
        return convertMediaHV(media);
    case ZDElementModelMajorNumberNX:
        return convertMediaNX(media);
    // Series other than HV and NX, the undefined one included, have no size numbers to read here.
    default:
        return std::nullopt;
    }
}

std::optional<NCWMedia> SDKConnector::convertMediaHV(uint64_t media) {
    if (media == 3) return NCWMedia::HV_12mm;
    // 6 to 12 are the continuous widths from 29 mm, 13 to 27 the die-cut sizes,
    // both in the engine's order.
    if (media >= 6 && media <= 27) return NCWMedia(static_cast<NCWMedia::Case>(NCWMedia::HV_29mm + (media - 6)));
    return std::nullopt;
}

std::optional<NCWMedia> SDKConnector::convertMediaNX(uint64_t media) {
    // Both ranges count on consecutive enum cases: 2 gives the case two places after NX_3_5mm, and
    // 33 the one two places after NX_HS_5_8mm, the third tube. The split media share 3, 4 and 5
    // with the plain tapes and come back as those tapes.
    if (media <= 5) return NCWMedia(static_cast<NCWMedia::Case>(NCWMedia::NX_3_5mm + media));
    if (media >= 31 && media <= 35) return NCWMedia(static_cast<NCWMedia::Case>(NCWMedia::NX_HS_5_8mm + (media - 31)));
    return std::nullopt;
}

ZDElementImageOrientationNumber SDKConnector::convertPaperOrientaion(NCWPaperOrientation orientation) {
    // Any orientation other than Portrait is sent as landscape.
    return orientation == NCWPaperOrientation::Portrait ? ZDElementImageOrientationNumberPortrait
                                                        : ZDElementImageOrientationNumberLandscape;
}

std::optional<MediaColor> SDKConnector::convertPaperColor(uint64_t color) {
    using M = MediaColor;
    // The SDK's colour number is the index, so entries must not be reordered or removed. Both 0
    // and 1 mean white, and 8 means black.
    static constexpr M::Case kColors[] = {
        M::WHITE,          M::WHITE,          M::OTHERS,        M::CLEAR,           M::RED,
        M::BLUE,           M::YELLOW,         M::GREEN,         M::BLACK,           M::CLEAR_WHITE,
        M::PREMIUM_GOLD,   M::PREMIUM_SILVER, M::PREMIUM_OTHERS, M::MASKING_OTHERS, M::MATTE_WHITE,
        M::MATTE_CLEAR,    M::MATTE_SILVER,   M::SATIN_GOLD,    M::SATIN_SILVER,    M::PASTEL_PURPLE,
        M::BLUE_WHITE,     M::RED_WHITE,      M::FLUORESCENT_ORANGE, M::FLUORESCENT_YELLOW, M::BERRY_PINK,
        M::LIGHT_GRAY,     M::LIME_GREEN,     M::SATIN_NAVY_BLUE, M::SATIN_WINE_RED, M::FABRIC_YELLOW,
        M::PINK,           M::FABRIC_BLUE,    M::TUBE_WHITE,    M::SELF_WHITE,      M::FLEXIBLE_WHITE,
        M::FLEXIBLE_YELLOW, M::CLEANING_WHITE, M::STENCIL_WHITE, M::INCOMPATIBLE,
    };
    // The table has 39 entries: 38 is the last, INCOMPATIBLE, and from 39 on the colour is unknown
    // and gives nullopt.
    if (color >= std::size(kColors)) return std::nullopt;
    return MediaColor(kColors[color]);
}

// Ink numbers are a separate series from paper numbers: 0 is black here but white for paper, and 8
// is CLEANING_WHITE here but black for paper. Numbers from 11 on give nullopt.
std::optional<MediaColor> SDKConnector::convertInkColor(uint64_t color) {
    using M = MediaColor;
    // The cleaning and stencil inks name the colour case of their media.
    static constexpr M::Case kColors[] = {M::BLACK, M::WHITE,       M::OTHERS,         M::RED,
                                          M::BLUE,  M::BLACK,       M::GOLD,           M::FABRIC_BLUE,
                                          M::CLEANING_WHITE, M::STENCIL_WHITE, M::INCOMPATIBLE};
    if (color >= std::size(kColors)) return std::nullopt;
    return MediaColor(kColors[color]);
}

// Folds the SDK's five qualities into three resolutions, so the difference in speed is lost. The
// undefined quality gives nullopt, whereas a number the switch does not list falls through to Low.
std::optional<PrintResolution> SDKConnector::convertPrintQuality(ZDElementPrintQualityNumber quality) {
    switch (quality) {
    case ZDElementPrintQualityNumberLowResolutionHighSpeed:
        return PrintResolution::Low;
    case ZDElementPrintQualityNumberNormalResolutionNormalSpeed:
    case ZDElementPrintQualityNumberNormalResolutionDoubleSpeed:
        return PrintResolution::Normal;
    case ZDElementPrintQualityNumberHighResolutionLowSpeed:
    case ZDElementPrintQualityNumberHighResolutionUsingHRImageLowSpeed:
        return PrintResolution::High;
    case ZDElementPrintQualityNumber_Undefined:
        return std::nullopt;
    }
    // A number past the SDK's list.
    return PrintResolution::Low;
}

ZDElementImageHalftoneNumber SDKConnector::convertHalftone(PrintDetail::HalfTone halftone) {
    switch (halftone) {
    case PrintDetail::HalfTone::LogoText:
        return ZDElementImageHalftoneNumberBinary;
    case PrintDetail::HalfTone::TextGraphics:
        return ZDElementImageHalftoneNumberDither;
    case PrintDetail::HalfTone::General:
        // General leaves the switch and takes the error diffusion below, as would a value outside
        // the enum.
        break;
    }
    return ZDElementImageHalftoneNumberErrorDiffusion;
}

std::optional<PrintDetail::HalfTone> SDKConnector::convertHalftone(ZDElementImageHalftoneNumber halftone) {
    // Numbers up to error diffusion are handed on unchanged; larger ones are replaced by -1 before
    // the lookup.
    return PrintDetail::halfTone(halftone <= ZDElementImageHalftoneNumberErrorDiffusion ? int64_t(halftone) : -1);
}

namespace {
// The generators all answer 0 success, 1 warning, 2 error.
PrinterManagerError generatorError(uint64_t result) {
    // A warning is reported as an internal error too, so a caller that tests for success treats it
    // as a failure. Any number other than 1 and 2 counts as success.
    if (result == 1) return PrinterManagerError::internalError(QStringLiteral("Any warning"));
    if (result == 2) return PrinterManagerError::internalError(QStringLiteral("Any error"));
    return PrinterManagerError::success();
}
}  // namespace

PrinterManagerError SDKConnector::convertError(QSILayoutPageGenerateResult error) { return generatorError(error); }

PrinterManagerError SDKConnector::convertError(QSIPrintJobGeneratorGenerateResult error,
                                               const std::shared_ptr<QSIErrorDetail>&) {
    // The error detail is accepted but not used, here and in the conversions below, so the result
    // number alone decides the outcome.
    return generatorError(error);
}

PrinterManagerError SDKConnector::convertError(QSIInquireDeviceInfoJobGeneratorGenerateResult error,
                                               const std::shared_ptr<QSIErrorDetail>&) {
    return generatorError(error);
}

PrinterManagerError SDKConnector::convertError(QSIPrintJobResult error, const std::shared_ptr<QSIErrorDetail>&) {
    // Error and cancel are singled out; any other result of a print job counts as success.
    if (error == QSIPrintJobResultError) return PrinterManagerError::internalError(QStringLiteral("Print Job Error"));
    if (error == QSIPrintJobResultCanceled) return PrinterManagerError::canceled();
    return PrinterManagerError::success();
}

PrinterManagerError SDKConnector::convertInterruption(QSIPrintJobInterruption error,
                                                      const std::shared_ptr<QSIErrorDetail>&) {
    // Numbers 0 to 17 are the printer's own errors and keep their number as the payload. 19 is a
    // cancel, and the rest, 18 and everything from 20 on, become a connection error with an empty
    // text.
    if (error <= 17) return PrinterManagerError::printerError(error);
    if (error == 19) return PrinterManagerError::canceled();
    return PrinterManagerError::connectionError(QString());
}

PrinterManagerError SDKConnector::convertError(QSIInquireDeviceInfoJobResult error,
                                               const std::shared_ptr<QSIErrorDetail>&) {
    // A failed inquiry is reported as a connection error, where a failed print job gives an
    // internal error, so callers can tell the two apart by kind.
    if (error == QSIInquireDeviceInfoJobResultError) return PrinterManagerError::connectionError(QString());
    if (error == QSIInquireDeviceInfoJobResultCanceled) return PrinterManagerError::canceled();
    return PrinterManagerError::success();
}
