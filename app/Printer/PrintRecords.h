#pragma once
// The plain records of printing: what a status inquiry found, what the
// printer offers, the settings of one job and everything a job needs besides
// the printer.
#include "LabelColor/MediaColor.h"
#include "NCWMedia.h"
#include "NCWPaperOrientation.h"
#include "Print/PrintDetailSettings.h"
#include "SDKInterface/QSIInquireDeviceInfoJob.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The print library inside the SDK has a status record of the same name;
// this one lives in a namespace of its own so that the two never meet at
// link time, and the editor's code names it as before.
namespace printer_records {
struct PrinterStatus {
    std::optional<NCWMedia> media;
    std::optional<MediaColor> paperColor;
    std::optional<MediaColor> inkColor;
    std::vector<QSIInquireDeviceInfoJobInquireReplyStatusError> error;
};
}  // namespace printer_records
using printer_records::PrinterStatus;

struct PrinterCapability {
    std::vector<NCWMedia> mediaSizes;
    std::vector<ZDElementPrintQualityNumber> qualities;
    std::vector<PrintDetail::HalfTone> halftones;
    bool canAutoCutEvery = false;
    bool canAutoCutLast = false;
    bool canBidirectionalCommunication = false;
    bool canTrimBlankDataFromTail = false;
};

struct PrintSettings {
    NCWMedia media;
    NCWPaperOrientation orientation;
    int64_t copies;
    bool collate;
    bool autoCut;
    bool halfCut;
    bool chain;
    bool spacialTape;
    bool trimTapeAfterData;
    ZDElementPrintQualityNumber quality;
    PrintDetail::StartPrinting startPrinting;
    PrintDetail::HalfTone halfTone;
    bool biDirection;
};

struct PrintJobParam {
    // One per label, in printing order: given the SDK's image number as
    // decimal text, renders the label and gives the image file's path (empty
    // when no image was made). Called on the SDK's threads.
    std::vector<std::function<QString(const QString&)>> createImageHandlers;
    std::function<void(const QString&)> deleteImageHandler;
    PrintSettings settings;
};
