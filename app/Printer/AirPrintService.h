#pragma once
// Printing a label on a system print queue of a supported model (CUPS), and
// what the rest of the editor asks about those queues: which are supported,
// their model codes, the selected one, and whether the print panel is up.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class LabelPdfWriter;
class NGXDocument;
class QPainter;
class QPrinter;

class AirPrintService {
public:
    AirPrintService() = delete;

    // Prints the document's label on the stored printer when that is an
    // available system queue, through the window-modal print dialog when
    // `showsPrintPanel`; otherwise does nothing. Returns at once.
    static void print(NGXDocument& document, bool showsPrintPanel);
    // The end of a print started by print(): clears isShowingPrintPanel and
    // posts "closePrintDialogNotification", then "enablePrinterMenuNotification".
    static void airPrintDialogDidEnd();

    static bool isAvailablePrinter(const QString& printerName);
    // For a name, the model code of that queue; for none, of the selected one.
    static std::optional<QString> modelCode(const std::optional<QString>& printerName = std::nullopt);
    // "AirPrint" when modelCode(printerName) gives a code.
    static std::optional<QString> modelInterface(const std::optional<QString>& printerName);
    // Calls the completion at once, on the calling thread, with the names of
    // the supported queues in the print system's order.
    static void searchAirPrintPrinter(const std::function<void(const QStringList&)>& completion);
    static void setSelectedPrinterName(const std::optional<QString>& name);

    // True from the start of a system print until its dialog has ended.
    static std::atomic<bool>& isShowingPrintPanel() {
        static std::atomic<bool> shown{false};
        return shown;
    }
    // True while the print settings sheet is up.
    static std::atomic<bool>& isPrintSettingsSheetShown() {
        static std::atomic<bool> shown{false};
        return shown;
    }

    // The keys of an "AirPrintModelList" property list (XML): none when the
    // file is missing, unreadable or not a dictionary.
    static std::optional<QStringList> readModelList(const QString& path);
    // Where the editor's list ships: resources/nuvex-editor beside the program.
    static QString modelListPath();
    // What a label image holds: dots of black and white alone, greys, or colours.
    enum class LabelInk { blackAndWhite, grey, colour };
    static LabelInk labelInk(const QImage& image);
    // Sets the printer, before its painter begins, to store the pages of a
    // label without colour in grey.
    static void prepareForLabel(QPrinter& printer, const QImage& image);
    // Draws a label image `label` points in size in the middle of the current
    // page of the printer the painter is open on, losslessly at the image's
    // resolution: one bit a dot for a label of black and white alone, else
    // grey or colour pixels as the printer was prepared (prepareForLabel).
    static void drawLabelOnPage(QPainter& painter, const QPrinter& printer, const QImage& image,
                                const QSizeF& label);
    // Whether the printer writes a PDF file (the dialog's printing to a file)
    // rather than to a queue: the editor then writes the file itself.
    static bool printsToFile(const QPrinter& printer);
    // Appends the label to a PDF written for such a printer: a page of the
    // printer's paper with the label `label` points in size in its middle,
    // as drawLabelOnPage places it on a queue's page.
    static bool addLabelPage(LabelPdfWriter& pdf, const QPrinter& printer, const QImage& image,
                             const QSizeF& label);
    // The label image for a queue of the XU series: pure white becomes
    // (254, 254, 254), as that series' queues are given it.
    static QImage replaceWhiteColor(const QImage& image);
};
