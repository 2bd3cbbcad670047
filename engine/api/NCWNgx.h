#pragma once
// A label document: engine start-up, creation for a printer model, open,
// save and close, drawing, printers, media, settings and layout. Every
// operation goes through the document wrapper; the sheet keeps the API's
// view of the contents.
#include "CoreSerializeType.h"
#include "DGeometry.h"
#include "INgxIOS.h"
#include "NCWDrawFlag.h"
#include "NCWError.h"
#include "NCWRasterImage.h"
#include "NCWLayoutAlign.h"
#include "NCWMedia.h"
#include "NCWPortType.h"
#include "NCWPrintColorSet.h"
#include "NCWShowMode.h"
#include "NCWColor.h"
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
    // Removes the temporary folders that processes which no longer run (a
    // killed editor) left behind: those the engine unpacks documents in, and
    // those made by makeHeldTemporaryFolder whose names begin with `prefix`.
    // A running process's folders, this one's and another editor's, stay.
    // The number removed.
    static int removeAbandonedTemporaryFolders(const std::string& prefix = {});
    // A new folder from an mkdtemp pattern (a path ending in "XXXXXX"), mode
    // 0700, held while this process runs; empty when none could be made.
    static std::string makeHeldTemporaryFolder(const std::string& pattern);

    explicit NCWNgx(NCWPrinter printer = NCWPrinter::NX_S140W);
    NCWNgx(const NCWNgx&) = delete;
    NCWNgx& operator=(const NCWNgx&) = delete;
    virtual ~NCWNgx() = default;

    const std::shared_ptr<INgxIOS>& iNgx() const { return iNgx_; }
    NCWSheet& sheet() { return *sheet_; }

    NCWError open(const std::string& ngxPath, CoreSerializeType type = CoreSerializePlain);
    void close() { iNgx_->close(); }
    NCWError save(const std::string& savePath);
    // A regular file whose extension is exactly "ngx".
    static bool isNgx(const std::string& ngxPath);
    bool isChangeToInstalledFont() { return iNgx_->isChangeToInstalledFont(); }
    // The pictures the last open could not show, by name: each is drawn as a
    // placeholder and saved again with its file's bytes as they were.
    std::vector<std::string> unshownPictures() { return iNgx_->getUnshownPictures(); }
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

    // Show mode and numbering changes refresh every object, marking the
    // document modified.
    NCWShowMode showMode();
    void setShowMode(NCWShowMode mode);
    DSize handleSize() { return iNgx_->getHandleSize(); }
    void setHandleSize(const DSize& size) { iNgx_->setHandleSize(size); }
    void setHandleStyle(bool isCircle, int64_t width, const NCWColor& frameColor, const NCWColor& brushColor);
    void setObjectFrameStyle(bool isDash, int64_t width, const NCWColor& color);
    std::string defaultFontSB() { return iNgx_->getDefaultFontSB(); }
    void setDefaultFontSB(const std::string& name) { iNgx_->setDefaultFontSB(name); }
    std::string defaultFontMB() { return iNgx_->getDefaultFontMB(); }
    void setDefaultFontMB(const std::string& name) { iNgx_->setDefaultFontMB(name); }
    void setPrintColorId(NCWPrintColorSet) { iNgx_->setPrintColorSetID(NCWPrintColorSet::kEngineNumber); }
    std::vector<std::string> getTextFontList() { return iNgx_->getFontList(false); }
    std::vector<std::string> getTextFontStyleList(const std::string& fontName) {
        return iNgx_->getFontStyleList(fontName);
    }
    std::vector<std::string> getSymbolFontList() { return iNgx_->getSymbolFont(); }
    void increaseNumber(int64_t count);
    // The holiday table is the process's: every document sees a change.
    std::vector<bool> getCalendarHoliday(int64_t month);
    void setCalendarHoliday(int64_t month, const std::vector<bool>& holidays);

    // The rectangle is in device units of the canvas's attached context.
    void draw(NCWCanvas& ngxCanvas, const DRect& rect,
              const std::vector<NCWDrawFlag>& drawFlags = {NCWDrawFlag::Normal});
    // Region 0 is the printable area, 1 the sheet less its smallest margins,
    // anything else the whole sheet.
    std::optional<NCWRasterImage> getPrintingImage(int64_t type) { return iNgx_->getPrintingImage(type); }
    // The same image in the form the engine draws it, which costs the least
    // to take: a page printed in grey as its grey levels, a byte a pixel
    // (rows a multiple of four bytes long); one in colour as above.
    std::optional<NCWRasterImage> getPrintingImageAsDrawn(int64_t type) {
        return iNgx_->getPrintingImageAsDrawn(type);
    }

    // The whole label at `scale` pixels a logical unit inside a transparent
    // border; none for a zero-size sheet or a scale no bitmap can follow.
    static constexpr double thumbnailMargin = 2;
    std::optional<NCWRasterImage> getThumbnailImage(double scale);
    // The scale that gives an image of that many pixels across or down.
    std::optional<NCWRasterImage> getThumbnailImageWidth(double width);
    std::optional<NCWRasterImage> getThumbnailImageHeight(double height);
    // One of the engine's fills on opaque white, the size cut to whole pixels.
    std::optional<NCWRasterImage> getPatternImage(const DSize& size, int64_t id, bool mono = true) {
        return fillImage(size, id, mono, false);
    }
    std::optional<NCWRasterImage> getTextureImage(const DSize& size, int64_t id, bool mono = true) {
        return fillImage(size, id, mono, true);
    }

    void layoutAlign(NCWLayoutAlign align, const std::vector<std::shared_ptr<NCWObject>>& objects);
    void fitPageSize(NCWNgx& replaceNgx);

private:
    std::optional<NCWRasterImage> fillImage(const DSize& size, int64_t id, bool mono, bool texture);
    void refreshObjects();
    void joinHolidayTable();

    static bool isInitialized_;
    std::shared_ptr<INgxIOS> iNgx_;
    std::unique_ptr<NCWSheet> sheet_;
};
