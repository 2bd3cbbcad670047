#pragma once
// The category and part values that new pictograms take.
#include <cstdint>

#include "objects/NxPanel.h"

namespace ngxcore {

class CPictPanel : public CNxPanel {
public:
    CPictPanel() { SetDefaults(); }
    void SaveProfile() override {}
    void LoadProfile() override {
        SetDefaults();
        CNxPanel::LoadProfile();
    }

    int32_t m_nCategory = 0;
    int32_t m_nValue[4] = {1, 1, 1, 1};

private:
    void SetDefaults() {
        m_nCategory = 0;
        for (int32_t& v : m_nValue) v = 1;
    }
};

}  // namespace ngxcore
