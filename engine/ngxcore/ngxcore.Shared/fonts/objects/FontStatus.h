#pragma once
// The font state of a selection, handed between the panels and the
// text-bearing objects; the mask of CFontObj::UpdateAttributes says which
// fields count.
#include <cstdint>
#include <string>

#include "objects/CObject.h"

namespace ngxcore {

class CFontPanel;
class CNxFontInfo;

class CFontStatus : public CObject {
public:
    CFontStatus() = default;
    ~CFontStatus() override = default;

    void SetFontStatus(CFontPanel* panel);
    // Face, size and decoration of font; the style bits become 0.
    void SetFontStatus(const CNxFontInfo& font);

    std::u16string m_strFace;
    int32_t m_nStyle = 0;
    // The bits of m_nStyle a style change sets (1 italic, 2 bold); each run
    // keeps its own value of the others.
    int32_t m_nStyleMask = 3;
    int32_t m_nPoint = 0;
    int32_t m_nEffect = 0;
    int32_t m_nStrikeout = 0;
    int32_t m_nUnderline = 0;
    uint32_t m_color = 0;  // set by whoever passes the colour bit
};

}  // namespace ngxcore
