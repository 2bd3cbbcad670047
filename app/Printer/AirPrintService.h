#pragma once
// What the printer menu needs of the system print panel's printers. The
// manager of supported system print queues is not part of the editor yet, so
// no queue is offered and none has a model code; the flags of the print
// sheets are kept here until the dialogs that raise them set them.
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class AirPrintService {
public:
    // Calls the completion at once, on the calling thread.
    static void searchAirPrintPrinter(const std::function<void(const QStringList&)>& completion) {
        if (completion) completion(QStringList());
    }
    static void setSelectedPrinterName(const std::optional<QString>&) {}
    static std::optional<QString> modelCode(const std::optional<QString>& = std::nullopt) { return std::nullopt; }
    static std::atomic<bool>& isShowingPrintPanel() {
        static std::atomic<bool> shown{false};
        return shown;
    }
    // True while the print settings sheet is up.
    static std::atomic<bool>& isPrintSettingsSheetShown() {
        static std::atomic<bool> shown{false};
        return shown;
    }
};
