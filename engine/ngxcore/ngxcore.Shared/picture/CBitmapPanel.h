/*
 * Holds one set of picture settings that starts from fixed values and returns to them whenever the
 * profile is loaded. Saving and serializing do nothing here, so a changed value lasts until the
 * next LoadProfile or the end of the object.
 */
#pragma once
// The defaults that new pictures take.
#include <cstdint>

#include "objects/NxPanel.h"

namespace ngxcore {

class CBitmapPanel : public CNxPanel {
public:
    CBitmapPanel() { SetDefaults(); }
    void SaveProfile() override {}
    void LoadProfile() override {
        // The base class loads first, then the fields below are reset over whatever it did.
        CNxPanel::LoadProfile();
        SetDefaults();
    }
    void Serialize(NxArchive&) override {}

    uint32_t m_transparentColor = 0xFFFFFF;
    bool m_bTrimming = false;
    int32_t m_trimmingShape = 0;
    int32_t m_effect = 36211;
    int32_t m_nBrightness = 50;
    int32_t m_nContrast = 50;
    int32_t m_nPhotoEnhanceIndex = 4;
    int32_t m_operationKind = 3;
    int32_t m_ditherKind = 1;
    uint16_t m_threshold = 128;
    int32_t m_gamma = 100;
    int32_t m_ditherEdge = 0;
    // The three proportions are percentages that add up to 100.
    int32_t m_rgbconvProportionRed = 30;
    int32_t m_rgbconvProportionGreen = 59;
    int32_t m_rgbconvProportionBlue = 11;

private:
    // Repeats the member initializers, so a new default has to be changed in both places.
    void SetDefaults() {
        m_transparentColor = 0xFFFFFF;
        m_bTrimming = false;
        m_trimmingShape = 0;
        m_effect = 36211;
        m_nBrightness = m_nContrast = 50;
        m_nPhotoEnhanceIndex = 4;
        m_operationKind = 3;
        m_ditherKind = 1;
        m_threshold = 128;
        m_gamma = 100;
        m_ditherEdge = 0;
        m_rgbconvProportionRed = 30;
        m_rgbconvProportionGreen = 59;
        m_rgbconvProportionBlue = 11;
    }
};

}  // namespace ngxcore
