#pragma once
// The attribute panel of the image objects. Images take only the colours
// from the panel machinery: pen, brush and background colour.
#include <cstdint>

#include "objects/NxPanel.h"

namespace ngxcore {

class CImagePanel : public CNxPanel {
public:
    CImagePanel() = default;
    ~CImagePanel() override = default;

    void SaveProfile() override {}
    void LoadProfile() override { CNxPanel::LoadProfile(); }
    void Serialize(NxArchive& ar) override;
    // Of the groups the panel copy transfers, only the colours (8).
    uint64_t IsAtrEnable(uint64_t groups) const override { return groups & 8; }
    using CNxPanel::Copy;
    virtual CImagePanel* Copy(CImagePanel* other);
};

}  // namespace ngxcore
