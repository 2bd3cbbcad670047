#pragma once
// The montage record that new face montages take.
#include "figures/MontageData.h"
#include "objects/NxPanel.h"

namespace ngxcore {

class CMontagePanel : public CNxPanel {
public:
    CMontagePanel() = default;
    void SaveProfile() override {}
    void LoadProfile() override {
        m_data.LoadProfile();
        CNxPanel::LoadProfile();
    }

    CMontageData m_data;
};

}  // namespace ngxcore
