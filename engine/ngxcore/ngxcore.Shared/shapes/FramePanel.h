/*
 * Keeps the category, style and stretch flag that CFrameObj reads when constructed and overwrites
 * through UpdatePanel.
 */
#pragma once
// The defaults that new frames take.
#include <cstdint>

#include "objects/NxPanel.h"

namespace ngxcore {

class CFramePanel : public CNxPanel {
public:
    CFramePanel() { SetDefaults(); }
    void SaveProfile() override {}
    void LoadProfile() override {
        // Earlier changes are dropped before the base loads its part.
        SetDefaults();
        CNxPanel::LoadProfile();
    }

    int32_t m_nCategory = 0;
    int32_t m_nStyle = 0;
    int32_t m_bStretchCenterOnly = 1;

private:
    void SetDefaults() {
        m_nCategory = 0;
        m_nStyle = 0;
        m_bStretchCenterOnly = 1;
    }
};

}  // namespace ngxcore
