#pragma once

#include "common/Paper.h"
#include "common/PrinterSpec.h"
#include "common/RasterPrintOption.h"

namespace qorm {

// Picks the print-quality mode from the requested quality, the model's resolution
// modes and the medium, and answers the factors that lengths and line counts are
// multiplied by in that mode.
class PrintQualitySetting {
public:
    enum Mode : int32_t {
        MODE_NORMAL = 1,
        MODE_LOW_RESOLUTION = 2,
        MODE_HIGH_RESOLUTION = 3,
        MODE_HIGH_RESOLUTION_HR_IMAGE = 4,
    };

    // Only the three-argument constructor chooses a mode.
    PrintQualitySetting() = default;
    PrintQualitySetting(const RasterPrintOption& option, const PrinterSpec& spec, const Paper& paper);
    virtual ~PrintQualitySetting() = default;

    void setPrintQualityMode();
    bool isLowResolution() const;
    bool isHighResolution() const;
    bool isHighResolutionHRImage() const;
    bool isHighOrLowResolutionMode() const;
    bool isEnergyUp() const;
    bool isConvert3BlackLineTo1WhiteLine() const;

    float getMagnificationForImageArea() const;
    float getMagnificationForMargin() const;

    float magnificationOfCuttingPaperHeight() const { return getMagnificationForImageArea(); }
    float magnificationOfSpace() const { return getMagnificationForMargin(); }
    float magnificationOfRasterData() const { return isDieCut() ? getMagnificationForImageArea() : 1.0f; }
    float magnificationOfTopMargin() const { return getMagnificationForMargin(); }
    float magnificationOfBitmapData() const { return getMagnificationForImageArea(); }
    float magnificationOfMarginForFitToPaper() const { return getMagnificationForImageArea(); }
    float magnificationOfPaperImageareaHeightForTiff() const {
        return isDieCut() ? getMagnificationForImageArea() : 1.0f;
    }
    float magnificationOfPaperImageareaHeightForRaw() const {
        return isDieCut() ? getMagnificationForImageArea() : 1.0f;
    }
    float magnificationOfPaperImageareaHeightForConvertBitmapToRasterPrnData() const;

    int32_t mode = 0;
    RasterPrintOption option;
    PrinterSpec spec;
    Paper paper;

private:
    bool isDieCut() const { return paper.statusLength_mm != 0; }
};

}  // namespace qorm
