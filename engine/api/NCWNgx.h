#pragma once
// A label document: engine start-up, creation for a printer model, open,
// save and close, drawing, printers, media, settings and layout. Every
// operation goes through the document wrapper; the sheet keeps the API's
// view of the contents.
#include "DGeometry.h"
#include "INgxIOS.h"
#include "NCWError.h"
#include "NCWLayoutAlign.h"
#include "NCWMedia.h"
#include "NCWPortType.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"

#include <memory>
#include <string>
#include <vector>

class NCWCanvas;
class NCWObject;

class NCWNgx {
public:
    static void initializeNGX(int64_t localeID, const std::string& appName);
    static void initializeNGX(const std::string& countryCode, const std::string& appName);
    static bool isJapan;

    explicit NCWNgx(NCWPrinter printer = NCWPrinter::NX_S140W);
    NCWNgx(const NCWNgx&) = delete;
    NCWNgx& operator=(const NCWNgx&) = delete;
    virtual ~NCWNgx() = default;

    const std::shared_ptr<INgxIOS>& iNgx() const { return iNgx_; }
    NCWSheet& sheet() { return *sheet_; }

    NCWError open(const std::string& ngxPath, int64_t type = 0);
    void close() { iNgx_->close(); }
    NCWError save(const std::string& savePath);
    // A regular file whose extension is exactly "ngx".
    static bool isNgx(const std::string& ngxPath);
    bool isChangeToInstalledFont() { return iNgx_->isChangeToInstalledFont(); }
    void setModifiedFlag() { iNgx_->setModifiedFlag(); }

    // The registry of printers added by hand.
    static void addManualPrinter(const std::string& printerName, NCWPrinter driver, NCWPortType portType);
    static void deleteManualPrinter(const std::string& printerName);
    static std::vector<std::string> installedPrinterList();
    static std::vector<NCWPrinter> installedDriverList();

    // A driver name the table does not hold reads as NX_S140W.
    NCWPrinter currentPrinter();
    std::string currentManualPrinterName() { return iNgx_->getCurrentPrinterName(); }
    std::string getCurrentDriverName() { return iNgx_->getCurrentDriverName(); }
    void changePrinter(NCWPrinter printer, const std::string& manualPrinterName = "");
    bool isSupportedPrinter();
    // The known media of the printer's series, in the engine's order, once each.
    std::vector<NCWMedia> getMediaList();
    int64_t getCurrentPrinterDpi() { return iNgx_->getCurrentPrinterDpi(); }
    std::vector<DSize> getCurrentPrinterResolutionList() { return iNgx_->getCurrentPrinterResolutionList(); }

    void layoutAlign(NCWLayoutAlign align, const std::vector<std::shared_ptr<NCWObject>>& objects);
    void fitPageSize(NCWNgx& replaceNgx);

private:
    void refreshObjects();

    static bool isInitialized_;
    std::shared_ptr<INgxIOS> iNgx_;
    std::unique_ptr<NCWSheet> sheet_;
};
