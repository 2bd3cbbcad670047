#include "common/PrintQualitySetting.h"

namespace qorm {

namespace {
constexpr int32_t kLowResolutionBit = 0x80;
constexpr int32_t kHighResolutionBit = 0x10;
}  // namespace

PrintQualitySetting::PrintQualitySetting(const RasterPrintOption& option, const PrinterSpec& spec,
                                         const Paper& paper)
    : option(option), spec(spec), paper(paper) {
    setPrintQualityMode();
}

bool PrintQualitySetting::isLowResolution() const {
    return spec.resolutionModes && (spec.advancedModeMask & kLowResolutionBit) && option.print_quality == 1;
}

bool PrintQualitySetting::isHighResolution() const {
    // A two-colour medium never prints in the high-resolution modes.
    return !paper.isTwoColor && spec.resolutionModes && (spec.advancedModeMask & kHighResolutionBit) &&
           option.print_quality == 4;
}

bool PrintQualitySetting::isHighResolutionHRImage() const {
    return !paper.isTwoColor && spec.resolutionModes && (spec.advancedModeMask & kHighResolutionBit) &&
           option.print_quality == 5;
}

void PrintQualitySetting::setPrintQualityMode() {
    if (isLowResolution())
        mode = MODE_LOW_RESOLUTION;
    else if (isHighResolution())
        mode = MODE_HIGH_RESOLUTION;
    else if (isHighResolutionHRImage())
        mode = MODE_HIGH_RESOLUTION_HR_IMAGE;
    else
        mode = MODE_NORMAL;
}

bool PrintQualitySetting::isHighOrLowResolutionMode() const {
    return mode == MODE_LOW_RESOLUTION || mode == MODE_HIGH_RESOLUTION ||
           mode == MODE_HIGH_RESOLUTION_HR_IMAGE;
}

bool PrintQualitySetting::isEnergyUp() const {
    return option.halftone == 1 && (mode == MODE_HIGH_RESOLUTION || mode == MODE_HIGH_RESOLUTION_HR_IMAGE);
}

bool PrintQualitySetting::isConvert3BlackLineTo1WhiteLine() const {
    return isEnergyUp();
}

float PrintQualitySetting::getMagnificationForImageArea() const {
    switch (mode) {
        case MODE_LOW_RESOLUTION:
            return 0.5f;
        case MODE_HIGH_RESOLUTION:
            return 2.0f;
        default:
            return 1.0f;
    }
}

float PrintQualitySetting::getMagnificationForMargin() const {
    switch (mode) {
        case MODE_LOW_RESOLUTION:
            return 0.5f;
        case MODE_HIGH_RESOLUTION:
        case MODE_HIGH_RESOLUTION_HR_IMAGE:
            return 2.0f;
        default:
            return 1.0f;
    }
}

float PrintQualitySetting::magnificationOfPaperImageareaHeightForConvertBitmapToRasterPrnData() const {
    if (!isDieCut()) return 1.0f;
    return mode == MODE_HIGH_RESOLUTION ? 2.0f : 1.0f;
}

}  // namespace qorm
