#pragma once
// A document's paper: medium, length, margins, orientation and resolution,
// all read from and written to the engine document and its sheet. Lengths
// are engine units, 720 to the inch.
#include "DGeometry.h"
#include "INgxIOS.h"
#include "NCWColor.h"
#include "NCWLayoutMediator.h"
#include "NCWMedia.h"
#include "NCWPaperOrientation.h"
#include "NCWPaperProperty.h"

#include <memory>
#include <optional>
#include <string>

class NCWPaper {
public:
    static constexpr double CORE_DPI = 720.0;

    explicit NCWPaper(std::shared_ptr<INgxIOS> iNgx) : iNgx_(std::move(iNgx)) {}
    void setLayoutMediator(NCWLayoutMediator* mediator) { layoutMediator_ = mediator; }

    static double convertPixelToInch(double pixel) { return pixel / CORE_DPI; }
    static double convertInchToPixel(double inch) { return inch * CORE_DPI; }
    static double convertPixelToMM(double pixel) { return (pixel / CORE_DPI) * 25.4; }
    static double convertMMToPixel(double mm) { return (mm / 25.4) * CORE_DPI; }
    // The whole engine length for a requested one; none for a value that is
    // not a number.
    static std::optional<int64_t> normalizeValue(double value);

    DRect getRealSheetRect();
    DRect sheetRect();
    DRect sheetRectMax();
    DRect sheetRectMin();
    DRect printRect();

    NCWMedia media();
    void setMedia(NCWMedia medium);
    double paperLength();
    void setPaperLength(double length);
    bool autoLength();
    void setAutoLength(bool on);
    bool autoResize() { return iNgx_->getAutoResize(); }
    void setAutoResize(bool on) { iNgx_->setAutoResize(on); }
    NCWColor paperColor();
    NCWColor paperInk();
    void setMonoColor(const NCWColor& rgbPaper, const NCWColor& rgbInk);
    DPoint margin();
    void setMargin(const DPoint& margin);
    DPoint marginMax();
    DPoint marginMin();
    NCWPaperOrientation orientation();
    void setOrientation(NCWPaperOrientation orientation);
    DSize resolution();
    void setResolution(const DSize& resolution);
    bool monoMode() { return iNgx_->getMonoMode(); }
    void setMonoMode(bool on) { iNgx_->setMonoMode(on); }
    std::string getMediaName(bool bInch) { return media().mediaName(bInch); }
    bool isDiecutPaper() { return media().isDiecut(); }

    const NCWPaperProperty& paperProperty() const { return paperProperty_; }

private:
    std::shared_ptr<INgxIOS> iNgx_;
    NCWLayoutMediator* layoutMediator_ = nullptr;
    NCWPaperProperty paperProperty_;
};
