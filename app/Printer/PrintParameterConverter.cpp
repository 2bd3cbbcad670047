/*
 * Builds the inputs of a print from the document and the stored preferences, and chooses the alert
 * text for a print that failed. The methods are static and hold no state between calls. An error
 * text is picked in two steps: first by the kind of failure, then, when the printer itself
 * reported it, by its interruption number and by whether the printer is of the NX series.
 */
#include "Printer/PrintParameterConverter.h"

#include "AppPreferences.h"
#include "Document/NGXDocument.h"

#include <QCoreApplication>

namespace {

// translate returns the key itself when no translation is found, so the English text is also the
// fallback.
QString localized(const char* key) { return QCoreApplication::translate("Localizable", key); }

QString twoLines(const char* first, const char* second) {
    return localized(first) + QLatin1Char('\n') + localized(second);
}

QString communicationMessage() { return twoLines("Communication error", "Cannot communicate with the device."); }

// The flag changes the wording for values 0 and 1 only; the other texts are shared.
QString printerErrorMessage(QSIPrintJobInterruption value, bool isTapePrinter) {
    switch (value) {
    case 0:
        return localized(isTapePrinter ? "Cassette not installed." : "A roll of labels or tape is not installed.");
    case 1:
        return localized(isTapePrinter
                             ? "The tape cassette installed in the machine does not match the type selected in the "
                               "application."
                             : "The roll of labels or tape inside the machine does not match the one selected in the "
                               "application.");
    case 2:
        return localized("Your Nuvex does not support the type of tape in your machine. Replace tape before printing.");
    case 3:
        return localized("Cover open.");
    case 4:
        return localized("The machine is operating.");
    case 5:
        return localized("Tape cutter on the machine does not operate.");
    case 7:
        return twoLines("Battery weak.", "Replace batteries with new ones or use the power cable.");
    case 10:
        return twoLines("Buffer full error in Nuvex.", "Turn the Nuvex off and then on.");
    case 11:
        return localized("Paper cannot be fed.");
    case 19:
        return localized("Print Cancel");
    default:
        break;
    }
    // Values without a text of their own split here: 6 or 12 gives the unknown-cause text, while
    // 18 or 20 gives the communication text.
    if (value <= 17) return localized("Error of unknown cause occurred.");
    return communicationMessage();
}

}  // namespace

PrintSettings PrintParameterConverter::createPrintSettings(NGXDocument& document) {
    using P = AppPreferences::PrintSettings;
    NCWMedia media = document.ngx().sheet().paper().media();
    // Filled by position, so the order must follow the fields of PrintSettings; two neighbouring
    // bools swapped here would still compile and exchange their meaning.
    return PrintSettings{media,
                         NCWPaperOrientation::Landscape,
                         P::copies(),
                         P::collate(),
                         P::autoCut(),
                         P::halfCut(),
                         P::chain(),
                         P::spacialTape(),
                         P::trimTapeAfterData(),
                         P::quality(),
                         P::startPrinting(),
                         P::halfTone(),
                         P::biDirection()};
}

std::optional<QString> PrintParameterConverter::localizeErrorMessage(const PrinterManagerError& error) {
    std::optional<NCWPrinter> printer = AppPreferences::Printer::printer();
    // The wording depends on the series, which is unknown here without a stored printer; a caller
    // that knows it can use the other overload.
    if (!printer) return std::nullopt;
    return localizeErrorMessage(error, printer->printerType());
}

std::optional<QString> PrintParameterConverter::localizeErrorMessage(const PrinterManagerError& error,
                                                                     NCWPrinterType series) {
    const bool isTapePrinter = series == NCWPrinterType::NX;
    switch (error.kind()) {
    // A cancel is grouped with success: neither gives a text, so a caller can pass on any outcome
    // and show an alert only when a text comes back.
    case PrinterManagerError::Case::notSet:
    case PrinterManagerError::Case::success:
    case PrinterManagerError::Case::canceled:
        return std::nullopt;
    case PrinterManagerError::Case::timeout:
    case PrinterManagerError::Case::connectionError:
        return communicationMessage();
    case PrinterManagerError::Case::internalError:
        return localized("Error of unknown cause occurred.");
    case PrinterManagerError::Case::printerError:
        return printerErrorMessage(error.interruption(), isTapePrinter);
    }
    return std::nullopt;
}

PrintImageProviderParameter PrintParameterConverter::createPrintImageProviderParameter(NGXDocument& document,
                                                                                       int64_t imageRegion) {
    using Stored = AppPreferences::PrintSettings;
    // Also filled by position: the record mode, then numbering, then its reset.
    const DatabasePrintParameter database{Stored::databaseMode(), Stored::isNumberingEachRecord(),
                                          Stored::isNumberingResetAfter()};
    return PrintImageProviderParameter(document, database, Stored::numberingCount(), Stored::databaseRecordStart(),
                                       Stored::databaseRecordEnd(), imageRegion);
}
