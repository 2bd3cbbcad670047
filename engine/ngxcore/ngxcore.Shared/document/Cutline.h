#pragma once
// The cut lines of one page on tape media: free cuts placed one by one and
// regular cuts at a fixed interval, merged under the printer's limits (a
// minimum distance between cuts and a range they must stay in) into the
// effective cut positions that drawing, printing and layout ask about.
// Positions run along the label's length: y on a portrait sheet, x on a
// landscape one. Geometry always comes from the document's current sheet.
#include "base/CPoint.h"
#include "base/CRect.h"
#include "package/NxArchive.h"

#include <libxml/tree.h>

#include <cstdint>
#include <vector>

namespace ngxcore {

class CLayoutPage;
class CLayoutSheet;
class CNgxCtrl;
class NxCanvas;
class Ngx;

class CCutline {
public:
    CCutline() = default;
    CCutline(const CCutline&) = delete;
    CCutline& operator=(const CCutline&) = delete;
    ~CCutline() = default;

    virtual bool SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save);
    virtual void Serialize(NxArchive&) {}

    void SetRoot(Ngx* root) { m_pRoot = root; }
    Ngx* GetRoot() const { return m_pRoot; }
    // Copies the cuts and the root; the cached count is not copied.
    CCutline& Copy(const CCutline& other);

    static bool IsEnable(Ngx* doc);
    bool IsCurrentCutline() const;
    CLayoutPage* GetLayoutPage() const;
    int GetMinInterval() const;
    void GetMinMax(int& min, int& max) const;
    void RecalcArray();
    int GetCount(bool withAutoLength);
    int GetPos(int index) const { return m_arrCut[static_cast<size_t>(index)]; }
    CRect GetPrintableRect(int piece, bool withAutoLength);
    CRect GetSheetRect(int piece, bool withAutoLength);
    int SetClipRgn(NxCanvas* canvas);
    int GetIndex(int position) const;
    // 0 no cut near, 1 a free cut, 2 a regular cut.
    int HitTest(const CPoint& point, bool useY, int tolerance) const;
    bool IsRegularCut(int index) const;
    CRect GetCutlineRect() const;
    int GetDeviceArray(std::vector<uint32_t>& out, NxCanvas* canvas, bool useY);
    bool AddCutline(CPoint point);
    bool RemoveCutline(CPoint point);
    bool MoveCutline(CPoint newPoint, CPoint oldPoint);

    int32_t m_nRegular = 0;
    std::vector<int32_t> m_arrFree;
    std::vector<int32_t> m_arrCut;
    Ngx* m_pRoot = nullptr;
    int32_t m_nCount = -1;

private:
    CLayoutSheet* Sheet() const;
    int Along(const CPoint& p) const;
    bool IsFree(int position) const;
    CRect Piece(const CRect& whole, int piece, int count, int lead, int trail) const;
};

}  // namespace ngxcore
