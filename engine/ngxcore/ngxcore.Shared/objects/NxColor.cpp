/*
 * Keeps a raw colour and a print colour number, and passes reads and writes through the layout
 * sheet when one is attached. Pens and brushes build on the same base assignment and add style,
 * width or hatch. Turning them into a GDI record reads the colour through the sheet, while
 * assigning from a record stores the raw value.
 */
#include "objects/NxColor.h"

#include <vector>

#include "package/NxArchive.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

// ---- CNxColor ----

CNxColor& CNxColor::operator=(const CNxColor& other) {
    m_rgbColor = other.m_rgbColor;
    m_nColorNumber = other.m_nColorNumber;
    if (other.m_pLayoutSheet) m_pLayoutSheet = other.m_pLayoutSheet;
    return *this;
}

CNxColor& CNxColor::operator=(uint32_t colour) {
    if (m_pLayoutSheet)
        m_pLayoutSheet->SetColorByShowMode(m_rgbColor, m_nColorNumber, colour);
    else
        m_rgbColor = colour;
    return *this;
}

CNxColor::operator uint32_t() const {
    return m_pLayoutSheet ? m_pLayoutSheet->GetColorByShowMode(m_rgbColor, m_nColorNumber) : m_rgbColor;
}

CNxColor& CNxColor::operator&=(uint32_t mask) {
    // With a sheet the mask works on the colour as shown, and the result is written back through
    // the sheet as well, so the colour number can follow it.
    if (m_pLayoutSheet)
        *this = uint32_t(*this) & mask;
    else
        m_rgbColor &= mask;
    return *this;
}

uint32_t CNxColor::GetReverseColor() const {
    // The complement is kept to 24 bits: 0x0000FF becomes 0xFFFF00 with a zero top byte.
    const uint32_t r = ~m_rgbColor & 0xFFFFFFu;
    if (!m_pLayoutSheet) return r;
    std::vector<uint32_t> colours;
    int32_t n = m_pLayoutSheet->GetPrintableColorsForMulticolorMedia(colours);
    // At least 1, because n divides below. With n = 3, number 2 gives (3 - 2 + 1) % 3 = 2 and
    // keeps its place.
    if (n < 1) n = 1;
    // With two printable colours this swaps paper and ink; with three, 0 and 1 swap.
    const int32_t m = (n - (m_nColorNumber % n) + 1) % n;
    return m_pLayoutSheet->GetColorByShowMode(r, m);
}

uint8_t CNxColor::GetPrintColorSetID() const {
    return m_pLayoutSheet ? m_pLayoutSheet->m_idPrintColorSet : 0;
}

void CNxColor::LoadProfile(const std::u16string&, const std::u16string&, const std::u16string&,
                           const CNxColor& def) {
    // Copied field by field rather than by assignment, so the default's sheet is not taken over.
    m_rgbColor = def.m_rgbColor;
    m_nColorNumber = def.m_nColorNumber;
}

// ---- CNxPen ----

CNxPen::CNxPen(const tagLOGPEN& pen, int32_t number)
    : CNxColor(pen.lopnColor, number), m_nStyle(pen.lopnStyle), m_width(pen.lopnWidth) {}

CNxPen& CNxPen::operator=(const CNxPen& other) {
    CNxColor::operator=(other);
    m_nStyle = other.m_nStyle;
    m_width = other.m_width;
    return *this;
}

CNxPen& CNxPen::operator=(const tagLOGPEN& pen) {
    // The colour number and the sheet stay as they were.
    m_rgbColor = pen.lopnColor;
    m_nStyle = pen.lopnStyle;
    m_width = pen.lopnWidth;
    return *this;
}

CNxPen::operator tagLOGPEN() const {
    // This is the shown colour, so assigning the record back to a pen with a sheet can replace its
    // raw value.
    return tagLOGPEN{m_nStyle, m_width, uint32_t(*this)};
}

void CNxPen::LoadProfile(const std::u16string&, const CNxPen& def) {
    *this = def;
}

void CNxPen::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) ar << m_nStyle << m_width;
}

// ---- CNxBrush ----

CNxBrush::CNxBrush(const tagLOGBRUSH& brush, int32_t number)
    : CNxColor(brush.lbColor, number), m_nStyle(brush.lbStyle), m_nHatch(uint32_t(brush.lbHatch)) {}

CNxBrush& CNxBrush::operator=(const CNxBrush& other) {
    CNxColor::operator=(other);
    m_nStyle = other.m_nStyle;
    m_nHatch = other.m_nHatch;
    return *this;
}

CNxBrush& CNxBrush::operator=(const tagLOGBRUSH& brush) {
    m_rgbColor = brush.lbColor;
    m_nStyle = brush.lbStyle;
    m_nHatch = uint32_t(brush.lbHatch);
    return *this;
}

CNxBrush::operator tagLOGBRUSH() const {
    return tagLOGBRUSH{m_nStyle, uint32_t(*this), int32_t(m_nHatch)};
}

void CNxBrush::LoadProfile(const std::u16string&, const CNxBrush& def) {
    *this = def;
}

void CNxBrush::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) ar << m_nStyle << m_nHatch;
}

}  // namespace ngxcore
