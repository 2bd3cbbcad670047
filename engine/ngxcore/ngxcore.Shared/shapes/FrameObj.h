/*
 * Joins the common object behaviour of CNxObj with the frame calls of IFrameObj, so the engine and
 * the bridge work on one object. Its state is a category, a style and a stretch flag, which are
 * copied from and to the static panel that frames share.
 */
#pragma once
// The decorative border along the inside of its rectangle: bitmap frames cut
// from one square cell per style, outline frames drawn from one picture of
// the built-in outline data.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "objects/NxObj.h"
#include "shapes/IFrameObj.h"

namespace ngxcore {

class CNgxCtrl;
class NxArchive;
class NxCanvas;

class CFrameObj : public CNxObj, public IFrameObj {
public:
    CFrameObj();
    explicit CFrameObj(const CRect& rect);
    ~CFrameObj() override = default;

    // ---- INxObj ----
    bool Intersects(const tagRECT& rect) override;
    bool IntersectsByRect() const override { return false; }
    void GetClassName(std::u16string& name) override { name = u"Frame"; }
    // True when at least one of the bits 0x02, 0x08 and 0x20 is asked for.
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x2A) != 0; }
    INxObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;

    // ---- CNxObj ----
    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t groups) override;
    bool UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel) override;
    bool UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panel) override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;

    // ---- IFrameObj ----
    CRect GetInsideRect() override;
    void SetProperties(_FrameProperty property) override;
    void GetProperties(_FrameProperty& property) override;
    // Styles count from 0, so THIN with 20 styles answers 19.
    int32_t GetMaxIndex(tagFRAMECATEGORY category) override { return GetMaxStyle(category) - 1; }
    void DrawPart(INxCanvas* canvas, tagRECT& rect, tagFRAMECATEGORY category, int32_t style) override;

    CFrameObj* Copy(CFrameObj* source);
    static int32_t GetMaxStyle(int32_t category);
    // The cell counts within the given bitmap, so it differs from the style for the later SIMPLE
    // styles.
    void DrawBmpFrame(NxCanvas* canvas, unsigned bitmapId, int32_t cell, DrawFlag flags, bool highResolution);
    void DrawQekFrame(NxCanvas* canvas, DrawFlag flags);

    static const int32_t nMax[6];
    static const int32_t dwQekID[6];
    static const char* const m_categoryTable;
    static CNxPanel* m_pFramePanel;

    // Kept as a plain integer and not forced into range: the tables are read through a wrapped
    // index, while Draw paints no border for an unknown value.
    int32_t m_nCategory = 0;
    int32_t m_nStyle = 0;
    bool m_bStretchCenterOnly = true;

private:
    void TakePanel();
};

}  // namespace ngxcore
