/*
 * Holds the current attributes for new objects, starting from defaults that all panels share.
 * Those defaults are writable statics: a change to them reaches panels built or reset afterwards,
 * not existing ones. Attributes pass between panels group by group, as both sides allow.
 */
#include "objects/NxPanel.h"

#include "package/NxArchive.h"

namespace ngxcore {

const tagLOGPEN CNxPanel::deflogpen = {6, {5, 5}, 0};
const tagLOGBRUSH CNxPanel::deflogbrush = {1, 0, 0};
CNxPen CNxPanel::m_DefLogpen(CNxPanel::deflogpen, 1);
CNxBrush CNxPanel::m_DefLogbrush(CNxPanel::deflogbrush, 1);
CNxColor CNxPanel::m_DefBkColor(0xFFFFFF, 0);
int32_t CNxPanel::m_nAdjustDraw = 2;

// A new panel's background has print colour number 1, a loaded one 0.
CNxPanel::CNxPanel() : m_pen(m_DefLogpen), m_brush(m_DefLogbrush), m_bkColor(0xFFFFFF, 1) {}

void CNxPanel::LoadProfile() {
    m_pen.LoadProfile(u"", m_DefLogpen);
    m_brush.LoadProfile(u"", m_DefLogbrush);
    m_bkColor = m_DefBkColor;
    // Raster operation 13 is GDI's COPYPEN, which draws the pen colour unchanged.
    m_nROPMode = 13;
    m_nArrowBgn = 0;
    m_nArrowEnd = 0;
}

// Takes over the groups that both panels enable and returns this panel, also for null or itself.
CNxPanel* CNxPanel::Copy(CNxPanel* other) {
    if (!other || other == this) return this;
    // The base mask 0x305F contains every bit tested below, so two plain panels exchange all
    // groups; an override that clears a bit on either side blocks that group.
    auto both = [&](uint64_t bit) { return IsAtrEnable(bit) && other->IsAtrEnable(bit); };
    if (both(0x1)) {
        m_brush.m_nStyle = other->m_brush.m_nStyle;
        m_brush.m_nHatch = other->m_brush.m_nHatch;
    }
    if (both(0x2)) {
        m_pen.m_nStyle = other->m_pen.m_nStyle;
        m_pen.m_width = other->m_pen.m_width;
    }
    if (both(0x40)) {
        m_nArrowBgn = other->m_nArrowBgn;
        m_nArrowEnd = other->m_nArrowEnd;
    }
    if (both(0x8)) {
        // The colour part only: the assignment keeps a sheet a sheet-less source lacks.
        static_cast<CNxColor&>(m_brush) = static_cast<const CNxColor&>(other->m_brush);
        static_cast<CNxColor&>(m_pen) = static_cast<const CNxColor&>(other->m_pen);
        m_bkColor = other->m_bkColor;
    }
    if (both(0x10)) m_nROPMode = other->m_nROPMode;
    return this;
}

void CNxPanel::Serialize(NxArchive& ar) {
    m_pen.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_brush.m_nStyle << m_brush.m_nHatch << uint16_t(m_nROPMode) << uint16_t(m_nArrowBgn)
           << uint16_t(m_nArrowEnd);
    } else {
        m_nROPMode = 0;
        m_nArrowBgn = 0;
        m_nArrowEnd = 0;
    }
}

}  // namespace ngxcore
