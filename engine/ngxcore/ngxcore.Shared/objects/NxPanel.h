#pragma once
// The attribute panel: the current attributes that new objects of a kind
// receive and that the application's property panels edit. Each kind has one
// panel for the whole library, made on first use.
#include <cstdint>

#include "objects/CObject.h"
#include "objects/NxColor.h"

namespace ngxcore {

class NxArchive;

class CNxPanel : public CObject {
public:
    CNxPanel();
    ~CNxPanel() override = default;

    virtual void SaveProfile() {}
    // Resets the panel to the class defaults.
    virtual void LoadProfile();
    virtual int64_t Update(int64_t, void*) { return 0; }
    virtual CNxPanel* Copy(CNxPanel* other);
    virtual void Serialize(NxArchive& ar);
    // The groups of the mask 0x305F that the bits ask for.
    virtual uint64_t IsAtrEnable(uint64_t groups) const { return groups & 0x305F; }

    static const tagLOGPEN deflogpen;
    static const tagLOGBRUSH deflogbrush;
    static CNxPen m_DefLogpen;
    static CNxBrush m_DefLogbrush;
    static CNxColor m_DefBkColor;
    static int32_t m_nAdjustDraw;

    CNxPen m_pen;
    CNxBrush m_brush;
    CNxColor m_bkColor;
    int32_t m_nROPMode = 13;
    uint8_t m_nArrowBgn = 0;
    uint8_t m_nArrowEnd = 0;
};

}  // namespace ngxcore
