#pragma once
// What the user chose, turned into the settings of a print job, and a failure
// of the print pipeline turned into the text of its alert.
#include "Print/Images/PrintImageProvider.h"
#include "Printer/PrintRecords.h"
#include "Printer/PrinterManagerError.h"

#include "NCWPrinterType.h"

#include <QString>

#include <optional>

class NGXDocument;

class PrintParameterConverter {
public:
    // The document's medium, always landscape, and the stored print choices,
    // read afresh on every call.
    static PrintSettings createPrintSettings(NGXDocument& document);
    // The image request of a print (region 1) or a preview (region 2) from the
    // stored record mode, range and numbering choices.
    static PrintImageProviderParameter createPrintImageProviderParameter(NGXDocument& document, int64_t imageRegion);
    // None when there is nothing to tell (and always while no printer model
    // is stored). Two-line messages are two keys joined by one line feed.
    static std::optional<QString> localizeErrorMessage(const PrinterManagerError& error);
    // The same texts for a printer of the given series, whether or not a
    // model is stored.
    static std::optional<QString> localizeErrorMessage(const PrinterManagerError& error,
                                                       NCWPrinterType series);
};
