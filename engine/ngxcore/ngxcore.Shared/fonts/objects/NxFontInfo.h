#pragma once
// The engine's font descriptor: the font of a text run, of a text-bearing
// object, of the font panel and of every entry of the font and style lists.
// It stores itself as the label file's text:nxFontInfo element.
#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/GdiRecords.h"
#include "objects/NxColor.h"

namespace ngxcore {

class CNgxCtrl;
class NxCanvas;

struct tagENUMLOGFONT {
    tagLOGFONT elfLogFont;
    char16_t elfFullName[64];
    char16_t elfStyle[32];
};

// The stored part of a descriptor, as it crosses interfaces.
struct NXFONTINFO {
    tagLOGFONT elfLogFont;
    char16_t elfFullName[64];
    char16_t elfStyle[32];
    uint32_t effect;
    uint32_t underline;
    uint32_t strikeout;
    int32_t size;  // tenths of a point
    uint32_t style;
};

class CNxFontInfo {
public:
    enum Effect : int32_t {
        NOEFFECT = 0,
        SHADOWLIGHT,
        SHADOW,
        HORIZONTAL,
        OUTLINE,
        SURROUND,
        FRAMEOUT,
        REVERSAL,
    };
    // Style bits of m_nStyle.
    static constexpr uint32_t kItalic = 1, kBold = 2, kExtraGlyphs = 0x80;
    static constexpr int32_t kMinPoint = 10, kMaxPoint = 9999;

    CNxFontInfo();
    // Every run cut at a line end copies its font. Copied member by member,
    // the name arrays went one unit at a time (the colour makes the copy
    // non-trivial); they go as blocks.
    CNxFontInfo(const CNxFontInfo& other) : m_color(other.m_color) { CopyPlainFields(other); }
    CNxFontInfo& operator=(const CNxFontInfo& other) {
        if (this != &other) {
            CopyPlainFields(other);
            m_color = other.m_color;
        }
        return *this;
    }

    void Init();
    // A fit sets every run's point at every size it tries: made in place.
    void SetPoint(int point, int orgPoint = 0) {
        m_nPoint = point;
        if (orgPoint > 0) m_nOrgPoint = orgPoint;
        ClampPoint();
    }
    int IsBold() const { return elfLogFont.lfWeight > 500 ? 1 : 0; }
    int IsItalic() const { return elfLogFont.lfItalic != 0 ? 1 : 0; }
    // 0 single-byte, 2 the system's own East Asian character set, 1 another.
    // Asked for every run at every size a fit lays out, mostly of a
    // single-byte set: that answer is made in place.
    int IsMBFont() const { return IsMBCharSet(elfLogFont.lfCharSet) ? MBFontKind() : 0; }
    int IsEnableRTL() const;

    void SetFontInfo(const tagENUMLOGFONT* font);
    void SetFontInfo(const NXFONTINFO* font);
    void GetFontInfo(NXFONTINFO* font) const;
    // Takes the enumeration part of src, keeping its own size, width,
    // decoration, reference size and colour.
    void CopyEnumInfo(const CNxFontInfo& src);

    // The installed style of face that best matches flags (1 italic, 2 bold)
    // and weight; charSetMode -1 takes any character set.
    void QueryEnumLogFont(const std::u16string& face, unsigned flags, int charSetMode, long weight);
    // The installed style of face named style; false when there is none.
    bool QueryEnumLogFont(const std::u16string& face, const std::u16string& style, int charSetMode);
    // Replaces a face that is not installed by a substitute; always 1.
    int ChangeToInstalledFont();
    // A face as a label is read: a substitute where it is not installed, and
    // the style bits of its weight and slant.
    void TakeReadFace();

    int GetOldEffect() const;
    void SetNormalWidth(NxCanvas* canvas);
    int IsExtraGlyphEnabled() const {
        return (m_nStyle & kExtraGlyphs) && elfLogFont.lfCharSet == 222 ? 1 : 0;
    }
    void SetExtraGlyphInfo() {}
    long GetCurrentCodepageFont() const { return 0; }
    static long GetFontFromCodePage() { return 0; }

    std::u16string FaceName() const;
    void SetFaceName(const std::u16string& face);

    bool operator==(const CNxFontInfo& other) const;

    // Writes (save) or reads the nxFontInfo element under node.
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save);

    tagLOGFONT elfLogFont;
    char16_t elfFullName[64];
    char16_t elfStyle[32];
    int32_t m_nEffect;
    int32_t m_nUnderline;
    int32_t m_nStrikeout;
    int32_t m_nPoint;
    uint32_t m_nStyle;
    int32_t m_nOrgPoint;
    uint32_t m_nRTL;
    uint32_t m_nFontType;
    CNxColor m_color;
    int64_t m_nReserved;

    // The character sets that count as East Asian; filled by the first
    // font panel.
    static std::vector<uint8_t> MBCharSetTbl;
    // The table mostly holds the four multi-byte sets, compared at once as
    // the bytes of one word; any other table is searched a set at a time.
    static bool IsMBCharSet(uint8_t charSet) {
        const uint8_t* const sets = MBCharSetTbl.data();
        const size_t count = MBCharSetTbl.size();
        if (count == 4) {
            uint32_t word;
            std::memcpy(&word, sets, sizeof word);
            const uint32_t diff = word ^ (0x01010101u * charSet);
            return ((diff - 0x01010101u) & ~diff & 0x80808080u) != 0;
        }
        for (size_t i = 0; i < count; ++i)
            if (sets[i] == charSet) return true;
        return false;
    }

private:
    // IsMBFont of a multi-byte set.
    int MBFontKind() const;
    void ClampPoint() {
        m_nPoint = std::clamp(m_nPoint, kMinPoint, kMaxPoint);
        elfLogFont.lfHeight = -m_nPoint;
    }
    // All but the colour.
    void CopyPlainFields(const CNxFontInfo& other) {
        elfLogFont = other.elfLogFont;
        std::memcpy(elfFullName, other.elfFullName, sizeof elfFullName);
        std::memcpy(elfStyle, other.elfStyle, sizeof elfStyle);
        m_nEffect = other.m_nEffect;
        m_nUnderline = other.m_nUnderline;
        m_nStrikeout = other.m_nStrikeout;
        m_nPoint = other.m_nPoint;
        m_nStyle = other.m_nStyle;
        m_nOrgPoint = other.m_nOrgPoint;
        m_nRTL = other.m_nRTL;
        m_nFontType = other.m_nFontType;
        m_nReserved = other.m_nReserved;
    }
};

// The text effect of a font, by the name the text layout and painters use.
using enumFontEffect = CNxFontInfo::Effect;

// Named against their meaning, as font lists rely on: a < b when a's face
// name sorts after b's, a > b when it sorts before, so a stable sort on >
// gives ascending face names.
bool operator<(const CNxFontInfo& a, const CNxFontInfo& b);
bool operator>(const CNxFontInfo& a, const CNxFontInfo& b);

using CNxFontInfoList = std::vector<CNxFontInfo>;

}  // namespace ngxcore
