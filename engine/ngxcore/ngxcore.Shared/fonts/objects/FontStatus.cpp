/*
 * Fills a font state either by letting a panel write into it or by copying a descriptor's face,
 * decoration and size, leaving colour and style mask alone.
 */
#include "fonts/objects/FontStatus.h"

#include "fonts/objects/FontPanel.h"
#include "fonts/objects/NxFontInfo.h"

namespace ngxcore {

void CFontStatus::SetFontStatus(CFontPanel* panel) {
    if (panel) panel->GetFontStatus(this);
}

void CFontStatus::SetFontStatus(const CNxFontInfo& font) {
    m_nStyle = 0;
    m_strFace = font.FaceName();
    m_nEffect = font.m_nEffect;
    m_nUnderline = font.m_nUnderline;
    m_nStrikeout = font.m_nStrikeout;
    m_nPoint = font.m_nPoint;
}

}  // namespace ngxcore
