#include "NCWNgx.h"
#include "NgxCoreManager.h"
#include "RefusalMessage.h"

#include <algorithm>

void NCWNgx::addManualPrinter(const std::string& printerName, NCWPrinter driver, NCWPortType portType) {
    NgxCoreManager::instance().addPrinter(printerName, driver.modelName(), portType.rawValue());
}

void NCWNgx::deleteManualPrinter(const std::string& printerName) {
    NgxCoreManager::instance().deletePrinter(printerName);
}

std::vector<std::string> NCWNgx::installedPrinterList() { return NgxCoreManager::instance().getInstalledPrinters(); }

std::vector<NCWPrinter> NCWNgx::installedDriverList() {
    std::vector<NCWPrinter> out;
    for (const std::string& name : NgxCoreManager::instance().getSupportedDrivers())
        for (NCWPrinter p : NCWPrinter::values())
            if (p.modelName() == name) {
                out.push_back(p);
                break;
            }
    return out;
}

NCWPrinter NCWNgx::currentPrinter() {
    std::string driver = iNgx_->getCurrentDriverName();
    for (NCWPrinter p : NCWPrinter::values())
        if (p.modelName() == driver) return p;
    return NCWPrinter::NX_S140W;
}

void NCWNgx::changePrinter(NCWPrinter printer, const std::string& manualPrinterName) {
    std::string name = manualPrinterName.empty() ? printer.modelName() : manualPrinterName;
    std::vector<std::string> installed = NgxCoreManager::instance().getInstalledPrinters();
    if (std::find(installed.begin(), installed.end(), name) == installed.end()) {
        ReportRefusal("PrinterName is not updated because of the invalid value");
        return;
    }
    iNgx_->changePrinter(name, printer.printerId());
}

bool NCWNgx::isSupportedPrinter() {
    int64_t stored = iNgx_->getStoredPrinterId();
    for (NCWPrinter p : NCWPrinter::values())
        if (p.printerId() == stored) return true;
    return false;
}

std::vector<NCWMedia> NCWNgx::getMediaList() {
    NCWPrinterType series = currentPrinter().printerType();
    std::vector<NCWMedia> out;
    for (int64_t id : iNgx_->getCurrentPrinterMediaIdList()) {
        for (NCWMedia m : NCWMedia::values()) {
            if (!(m.printerType() == series) || m.mediaID() != id) continue;
            if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
            break;
        }
    }
    return out;
}

std::vector<NCWMedia> NCWPrinter::mediaList() const {
    NCWNgx passing(NCWPrinter::NX_S140W);
    passing.changePrinter(*this);
    return passing.getMediaList();
}
