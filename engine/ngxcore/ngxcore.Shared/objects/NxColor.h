#pragma once
// The colour-bearing attributes of label objects and panels. A colour keeps a
// print colour number beside its value; attached to a sheet that shows the
// label in its print colours, reading gives the medium's printable colour of
// that number and writing picks the number of a matching printable colour.
#include <cstdint>
#include <string>

#include "gdi/GdiRecords.h"

namespace ngxcore {

class CLayoutSheet;
class NxArchive;

class CNxColor {
public:
    CNxColor(uint32_t colour = 0, int32_t number = 1) : m_rgbColor(colour), m_nColorNumber(number) {}
    CNxColor(const CNxColor&) = default;
    // A sheet-less source leaves this colour's sheet in place.
    CNxColor& operator=(const CNxColor& other);
    CNxColor& operator=(uint32_t colour);
    operator uint32_t() const;
    CNxColor& operator&=(uint32_t mask);
    uint32_t operator&(uint32_t mask) const { return m_rgbColor & mask; }
    // Value and number; the sheets are not compared.
    bool operator==(const CNxColor& other) const {
        return m_rgbColor == other.m_rgbColor && m_nColorNumber == other.m_nColorNumber;
    }

    uint32_t GetReverseColor() const;
    void SetLayoutSheet(CLayoutSheet* sheet) { m_pLayoutSheet = sheet; }
    CLayoutSheet* GetLayoutSheet() const { return m_pLayoutSheet; }
    uint8_t GetPrintColorSetID() const;

    // Attributes are kept in no settings store: loading takes the default,
    // saving does nothing.
    void LoadProfile(const std::u16string& section, const std::u16string& keyColor,
                     const std::u16string& keyNumber, const CNxColor& def);
    void SaveProfile(const std::u16string&, const std::u16string&, const std::u16string&) const {}
    void Serialize(NxArchive&) {}

    CLayoutSheet* m_pLayoutSheet = nullptr;  // not owned
    uint32_t m_rgbColor;                     // 0x00BBGGRR as stored
    int32_t m_nColorNumber;                  // 0 paper white, 1, 2 ... the medium's colours
};

class CNxPen : public CNxColor {
public:
    // A null pen; the width is set by whoever needs one.
    CNxPen() : CNxColor(0, 1) {}
    CNxPen(const tagLOGPEN& pen, int32_t number);
    CNxPen(const CNxPen&) = default;
    using CNxColor::operator=;
    CNxPen& operator=(const CNxPen& other);
    // The record's colour is stored as it is, without the sheet.
    CNxPen& operator=(const tagLOGPEN& pen);
    operator tagLOGPEN() const;

    void LoadProfile(const std::u16string& section, const CNxPen& def);
    void SaveProfile(const std::u16string&) const {}
    void Serialize(NxArchive& ar);

    uint32_t m_nStyle = 5;   // pen style, 5 NULL
    tagPOINT m_width{0, 0};  // x is the line width; y is kept equal to it
};

class CNxBrush : public CNxColor {
public:
    // A null brush; the hatch is set by whoever needs one.
    CNxBrush() : CNxColor(0, 1) {}
    CNxBrush(const tagLOGBRUSH& brush, int32_t number);
    CNxBrush(const CNxBrush&) = default;
    using CNxColor::operator=;
    CNxBrush& operator=(const CNxBrush& other);
    CNxBrush& operator=(const tagLOGBRUSH& brush);
    operator tagLOGBRUSH() const;

    void LoadProfile(const std::u16string& section, const CNxBrush& def);
    void SaveProfile(const std::u16string&) const {}
    void Serialize(NxArchive& ar);

    uint32_t m_nStyle = 1;  // brush style, 1 NULL
    uint32_t m_nHatch = 0;  // hatch kind, pattern number (style 3) or texture number (style 5)
};

}  // namespace ngxcore
