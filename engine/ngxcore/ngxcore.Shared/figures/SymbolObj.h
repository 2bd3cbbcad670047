#pragma once
// One character of a symbol font, stretched so that the glyph fills the
// object's box and turned in quarter turns with it; also carried inline in
// text runs.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "figures/ISymbolObj.h"
#include "gdi/GdiRecords.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;
class NxCanvas;
struct _ABC;

class CSymbolObj : public CNxObj, public ISymbolObj {
public:
    CSymbolObj();
    explicit CSymbolObj(const CRect& rect);
    ~CSymbolObj() override = default;

    // ---- INxObj ----
    void GetClassName(std::u16string& name) override { name = u"Symbol"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x29) != 0; }
    INxObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;

    // ---- CNxObj ----
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    // ---- ISymbolObj ----
    void GetProperties(_SymbolProperty& property) override;
    void SetProperties(_SymbolProperty property) override;
    int32_t GetMaxIndex(std::u16string fontName) override;
    void DrawPart(INxCanvas* canvas, tagRECT& rect, std::u16string fontName, int32_t index) override;

    CSymbolObj* Copy(const CSymbolObj& source);
    void InitSize() override;
    tagLOGFONT SetFontSize(int size);
    bool GetCharABCWidthsEx(NxCanvas* canvas, unsigned code, _ABC* abc);
    static int32_t DataToIndex(const std::u16string& fontName, int32_t code);
    static int32_t IndexToData(const std::u16string& fontName, int32_t index);
    // Fonts whose symbols leave out the codes 127 to 160.
    static bool IsDingbats(const std::u16string& fontName);

    std::u16string fontName;
    uint32_t code = 0;

private:
    tagLOGFONT MeasuringFont(int64_t height) const;
    // Measures the glyph with the font selected: its ABC widths in MM_TEXT, then the text metrics.
    bool Measure(NxCanvas* canvas, const tagLOGFONT& font, _ABC* abc, int64_t* cellHeight, int64_t* averageWidth);
};

}  // namespace ngxcore
