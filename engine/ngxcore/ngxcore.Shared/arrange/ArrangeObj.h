#pragma once
// Arranged text: one line of text laid along a guide shape (a line, a
// polyline with a bend, an ellipse, a rectangle, an arc or a sine wave) that
// the object owns as ordinary shape objects placed in percent of its frame.
// The base line carries the characters; the sub line above it gives the
// height available at each place; the centre line is kept and saved but
// plays no part in layout.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arrange/GlyphLine.h"
#include "base/CPoint.h"
#include "base/CRect.h"
#include "fonts/objects/FontObj.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/FontProperty.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;
class NxCanvas;

enum enumArrangeTxtHAlign : int32_t { ARRANGE_LEFT = 0, ARRANGE_CENTER, ARRANGE_RIGHT, ARRANGE_JUSTIFY };
enum enumArrangeTxtVAlign : int32_t { ARRANGE_TOP = 0, ARRANGE_VCENTER, ARRANGE_BOTTOM };
enum enumArrangeCategory : int32_t { CAT_LINE = 0, CAT_POLYLINE, CAT_CIRCLE, CAT_RECTANGLE, CAT_ARC, CAT_SINE };
enum enumArrangeOrient : int32_t { ORIENT_ONLINE = 0, ORIENT_REVERSE, ORIENT_TOP, ORIENT_RIGHT, ORIENT_BOTTOM,
                                   ORIENT_LEFT };

struct _ArrangeProperty {
    std::u16string textData;
    int32_t category = 0;
    int32_t orient = 0;
    int32_t HAlign = 1;
    int32_t VAlign = 2;
    bool direction = false;
    int32_t charWidth = 100;
    int32_t charGap = 0;
    int32_t startAngle = 0;
    int32_t endAngle = 100;
    int32_t offsetFromBaseline = 0;
    bool fixRate = false;
};

// The status record of the single arranged setters (attribute class 0x200).
class CArrangeTxtStatus : public CObject {
public:
    CArrangeTxtStatus() {}
    ~CArrangeTxtStatus() override = default;
    int32_t m_nHAlign;
    int32_t m_nVAlign;
    int32_t m_nCharGap;
    int32_t m_nOffsetFromBaseline;
};

// The settings of new arranged-text objects, beside the font defaults.
class CArrangePanel : public CFontPanel {
public:
    void SaveProfile() override {}
    void LoadProfile() override;

    int32_t m_nCategory = 0;
    int32_t m_nCharWidth = 100;
    int32_t m_nCharGap = 0;
    int32_t m_nOrient = 0;
    int32_t m_nOffsetFromBaseline = 0;
    int32_t m_nBeginOfRange = 0;
    int32_t m_nEndOfRange = 100;
    int32_t m_nHAlign = 1;
    int32_t m_nVAlign = 1;
    bool m_bReverse = false;
};

class IArrangeObj : public virtual INxObj {
public:
    virtual void SetProperties(const _ArrangeProperty& p) = 0;
    virtual void GetProperties(_ArrangeProperty& p) = 0;
    virtual void SetFontProperties(const _FontProperty& p) = 0;
    virtual void GetFontProperties(_FontProperty& p) = 0;
    virtual void SetFontSize(int32_t size) = 0;
    virtual void SetFontName(const std::u16string& face) = 0;
    virtual void SetFontColor(uint32_t colour) = 0;
    virtual void SetFontStyle(bool bold, bool italic) = 0;
    virtual void SetFontStyle(const std::u16string& style) = 0;
    virtual void SetFontEffect(int32_t effect) = 0;
    virtual void SetTextHAlign(enumArrangeTxtHAlign align) = 0;
    virtual void SetTextVAlign(enumArrangeTxtVAlign align) = 0;
    virtual void SetTextCharSpace(int32_t gap) = 0;
    virtual void SetTextVAdjust(int32_t offset) = 0;
};

class CArrangeObj : public CFontObj, public IArrangeObj {
public:
    CArrangeObj();
    explicit CArrangeObj(const CRect& rect);
    ~CArrangeObj() override;

    // ---- INxObj ----
    void DrawHandle(INxCanvas* canvas, SelectMode mode, int32_t active) override;
    tagPOINT GetHandle(int32_t handle, SelectMode mode) override;
    int32_t GetHandleCount(SelectMode mode) override;
    int32_t GetHandleCursor(int32_t handle, SelectMode mode) override;
    bool Intersects(const tagRECT& rect) override { return CFontObj::Intersects(rect); }
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    tagPOINT GetShiftPoint(int32_t handle, tagPOINT point, SelectMode mode, const tagRECT& limit) override;
    void GetClassName(std::u16string& name) override { name = u"ArrangeText"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x313F) != 0; }
    CArrangeObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawTracker(INxCanvas* canvas, const tagRECT& rect) override;
    using CFontObj::MoveTo;
    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool Rotate(int32_t angle) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void GetText(std::u16string& text, bool) const override { text = m_strText; }
    void SetText(const std::u16string& text, bool flag) override;
    bool LoadUserInformation(bool) override { return false; }
    void SetRTLMode(bool on) override;

    // ---- CNxObj ----
    CNxPanel* GetPanel() override;
    bool UpdateAttributes(uint64_t flags, int64_t mask, CObject* source) override;
    bool UpdatePanel(uint64_t flags, int64_t mask, CObject* panel) override;
    void SetRoot(Ngx* root) override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) override;
    void Serialize(NxArchive& ar) override;

    // ---- CFontObj ----
    void ResetFont(int) override;
    int GetLine(const CPoint* point) override;
    int GetLineCount() override { return 1; }
    void GetSelectMarkPos(CPoint* pos) override;
    void SetFontInfo(CNxFontInfo& font) override;

    // ---- own virtual operations ----
    virtual void SelectLine(int) {}
    virtual void SerializeXMLLine(CNgxCtrl& ctx, xmlNodePtr node, bool save, CNxObj* guide);

    // ---- IArrangeObj ----
    void SetProperties(const _ArrangeProperty& p) override;
    void GetProperties(_ArrangeProperty& p) override;
    void SetFontProperties(const _FontProperty& p) override;
    void GetFontProperties(_FontProperty& p) override { CFontObj::GetProperties(p); }
    void SetFontSize(int32_t size) override;
    void SetFontName(const std::u16string& face) override;
    void SetFontColor(uint32_t colour) override;
    void SetFontStyle(bool bold, bool italic) override;
    void SetFontStyle(const std::u16string& style) override;
    void SetFontEffect(int32_t effect) override;
    void SetTextHAlign(enumArrangeTxtHAlign align) override;
    void SetTextVAlign(enumArrangeTxtVAlign align) override;
    void SetTextCharSpace(int32_t gap) override;
    void SetTextVAdjust(int32_t offset) override;

    // ---- guide objects ----
    void SetInitParam();
    void InitObjBase();
    int32_t GetAveFontHeight();
    void UpdateEditProperties(int32_t oldCategory);
    void SetPolyPoint(CNxObj* guide, const CRect& rect, bool baseLine);
    CRect GetDrawObjRect(const CRect& rect, bool toPercent) const;
    CNxObj* CreateGuideObj();
    CArrangeObj* Copy(CArrangeObj* other);

    // ---- shaping ----
    bool GetUniscribeText(NxCanvas* canvas);
    bool IsMBCodeIncluded() const override;
    void ChangeFontToMBFont();

    // ---- layout along the guide ----
    void DivBaseline(NxCanvas* canvas, int32_t* positions);
    void GetLenTbl(int& begin, int& end, int& available, int& total, std::vector<int>& table);
    // Saves the canvas state, sets the text mapping mode and reads the metrics of
    // the object's font at natural width; the caller restores the state.
    void InitDCFontData(NxCanvas* canvas, int& saved, tagTEXTMETRIC& metrics);
    // Measures every glyph with the gap (lowered until the text fits or the
    // gap reaches 0) into pitch; the total pitch.
    int GetAllPitch(NxCanvas* canvas, int available, int averageWidth, std::vector<int>& pitch, int& gap,
                    unsigned mode);
    void ReduceCharGap(NxCanvas* canvas, int available, int averageWidth, int& total, std::vector<int>& pitch,
                       int& align, int gap, unsigned mode, int charWidth);
    void AlignHorizontal(int available, int total, std::vector<int>& pitch, int align, int count) const;
    void AlignHorizontalCircle(int32_t* positions, int begin, int end, int available, const std::vector<int>& table,
                               int total, const std::vector<int>& pitch, int align, int count) const;
    CPoint GetEachLineInfo(int position, long* slope, int* height);
    CPoint GetPointKatamukiOnLine(CNxObj* guide, int position, long* slope) const;
    CPoint GetPointOnLine(CNxObj* guide, int position, CPoint* segment) const;
    CPoint GetPointOnCircle(CNxObj* guide, int position, double* half, double* xOffset, double* divisor) const;
    int GetSegmentOfBaseline(CNxObj* guide, std::vector<CPoint>& vertices, std::vector<int>& lengths) const;
    int32_t GetCharData(int glyph) const;
    int GetMaxFontHeight(const int32_t* positions, int count);
    bool GetStringRect(CRect& out);

    // ---- drawing ----
    void DrawArrangeText(NxCanvas* canvas, DrawFlag flags, bool);
    // Saves the canvas state and reads the viewport extent and its aspect (cx * 100 / cy).
    void SetInitDrawArrangeText(NxCanvas* canvas, int& saved, CSize& viewport, int& aspect);
    void DrawTextOnEachLine(NxCanvas* canvas, DrawFlag flags, CSize viewport, int aspect, int count,
                            const int32_t* positions, int first);
    void DrawTextByGlyph(NxCanvas* canvas, tagLOGFONT& lf, int x, int y, int glyph, DrawFlag flags);

    static CArrangePanel* GetArrangePanel();
    static CNxPanel* m_pArrangePanel;

    CNxObj* m_pGuideLine = nullptr;
    CRect m_rcBaseParam;
    CNxObj* m_pSubLine = nullptr;
    CRect m_rcSubParam;
    CNxObj* m_pCenterLine = nullptr;
    CRect m_rcCenterParam;
    bool m_bReverse = false;
    bool m_bFixRate = false;
    int32_t m_nCategory = 0;
    int32_t m_nCharWidth = 100;
    int32_t m_nCharGap = 0;
    int32_t m_nOrient = 0;
    int32_t m_nOffsetFromBaseline = 0;
    int32_t m_nBeginOfRange = 0;
    int32_t m_nEndOfRange = 100;
    int32_t m_nHAlign = 1;
    int32_t m_nVAlign = 2;
    std::vector<int32_t> m_Advances;
    std::u16string m_strText;
    std::vector<int32_t> m_Glyphs;
    std::vector<tagGOFFSET> m_GlyphOffsets;
    bool m_bShaped = false;
    CNxFontInfo m_ResetFontInfo;
    _ArrangeRun m_FirstRun{};
    std::vector<uint16_t> m_ClusterMap;
    int32_t m_nDrawFontSize = 0;
    int32_t m_nMaxLineHeight = 0;

private:
    void Init();
    void DeleteGuides();
    // Glyphs along a guide are drawn without underline or strikeout, so the
    // font never carries them: what the object reports is what it prints,
    // and what it saves reads back the same.
    void ClearLineMarks() { m_fontCur.m_nUnderline = m_fontCur.m_nStrikeout = 0; }
    // One glyph's width at the layout font: 0 for a mark or an unreadable glyph.
    int MeasureGlyph(NxCanvas* canvas, size_t glyph, unsigned mode, FT_FaceRec_* face);
    int MeasureAll(NxCanvas* canvas, int averageWidth, std::vector<int>& pitch, int gap, unsigned mode);
    GlyphLine m_line;
};

}  // namespace ngxcore
