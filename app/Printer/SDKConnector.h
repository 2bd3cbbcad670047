#pragma once
// Every translation between the editor's print values and the SDK's. No
// conversion fails: a value without a counterpart gives none, and lists drop
// such values.
#include "Document/PrintResolution.h"
#include "Printer/PrintRecords.h"
#include "Printer/PrinterManagerError.h"
#include "SDKInterface/QSIInquireDeviceInfoJobGenerator.h"
#include "SDKInterface/QSIPageGenerator.h"
#include "SDKInterface/QSIPrintJob.h"

#include <memory>
#include <optional>
#include <utility>

class SDKConnector {
public:
    // The model's default settings with the twelve categories the editor sets.
    static std::shared_ptr<QSIPrintSettings> convert(const std::shared_ptr<QSIDevice>& device,
                                                     const PrintSettings& settings);
    // The capabilities come first: the status needs the series they carry.
    static std::pair<PrinterStatus, PrinterCapability> convert(const QSIInquireDeviceInfoJobInquireReply& reply);
    static std::pair<PrinterCapability, ZDElementModelMajorNumber> convert(
        const QSICapabilityDictionary& capabilities);
    static PrinterStatus convert(ZDElementModelMajorNumber modelMajor,
                                 const QSIInquireDeviceInfoJobInquireReplyStatus& replyStatus);

    // Split media share their single label's size; media the SDK has no size
    // for go out as _Undefined.
    static ZDElementMediaSizeNumber convertMedia(NCWMedia media);
    // The SDK's size number (also as a raw number from a reply) read by the
    // table of the series; none for series other than HV and NX.
    static std::optional<NCWMedia> convertMedia(ZDElementModelMajorNumber modelMajor, uint64_t media);
    static std::optional<NCWMedia> convertMediaHV(uint64_t media);
    static std::optional<NCWMedia> convertMediaNX(uint64_t media);
    static ZDElementImageOrientationNumber convertPaperOrientaion(NCWPaperOrientation orientation);
    static std::optional<MediaColor> convertPaperColor(uint64_t color);
    static std::optional<MediaColor> convertInkColor(uint64_t color);
    static std::optional<PrintResolution> convertPrintQuality(ZDElementPrintQualityNumber quality);
    static ZDElementImageHalftoneNumber convertHalftone(PrintDetail::HalfTone halftone);
    static std::optional<PrintDetail::HalfTone> convertHalftone(ZDElementImageHalftoneNumber halftone);

    // Only the result number decides; the details are never read.
    static PrinterManagerError convertError(QSILayoutPageGenerateResult error);
    static PrinterManagerError convertError(QSIPrintJobGeneratorGenerateResult error,
                                            const std::shared_ptr<QSIErrorDetail>& detail);
    static PrinterManagerError convertError(QSIPrintJobResult error, const std::shared_ptr<QSIErrorDetail>& detail);
    static PrinterManagerError convertInterruption(QSIPrintJobInterruption error,
                                                   const std::shared_ptr<QSIErrorDetail>& detail);
    static PrinterManagerError convertError(QSIInquireDeviceInfoJobGeneratorGenerateResult error,
                                            const std::shared_ptr<QSIErrorDetail>& detail);
    static PrinterManagerError convertError(QSIInquireDeviceInfoJobResult error,
                                            const std::shared_ptr<QSIErrorDetail>& detail);
};
