#pragma once
// The defaults of new tables, shared by all of them: the counts and the two
// fitting switches last set up.
#include "base/CSize.h"
#include "objects/NxPanel.h"

namespace ngxcore {

class CTablePanel : public CNxPanel {
public:
    CTablePanel() { SetDefaults(); }
    void SaveProfile() override {}
    void LoadProfile() override {
        SetDefaults();
        CNxPanel::LoadProfile();
    }

    CSize m_TableSize{2, 2};
    bool m_bAutoSize = false;
    bool m_bKeepSize = true;

private:
    void SetDefaults() {
        m_TableSize = CSize(2, 2);
        m_bAutoSize = false;
        m_bKeepSize = true;
    }
};

}  // namespace ngxcore
