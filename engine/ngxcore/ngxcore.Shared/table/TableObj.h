#pragma once
// The table object: a grid of columns and rows over the object rectangle,
// with merged cells that each own one label object.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "objects/NxObj.h"
#include "table/TableCellList.h"
#include "table/TableGrid.h"

namespace ngxcore {

class NxCanvas;
class CTextObj;

// The table settings the object bridge exchanges.
struct _TableProperty {
    int64_t width = 2;   // columns
    int64_t height = 2;  // rows
    bool autoSize = false;
    bool keepSize = true;
};

class CTableObj : public CNxObj {
public:
    enum CellSide { Inside = 0, Outside = 1, Select = 2 };
    enum IgMode { IG_DIVIDE = 0, IG_MINIMUM = 1, IG_EXTEND = 2 };
    enum UgMode { UG_FIT = 0, UG_GROW = 1, UG_GROW_TRACK = 2, UG_GROW_KEEP = 3 };
    enum UcpMode { Normal = 0, MoveOnly = 1, Html = 2 };
    enum HandleType { NoWhere = 0, Size = 1, Center = 2, VerticalLine = 3, HorizontalLine = 4, Cell = 5, Unkown = 6 };

    // The first cell handle; squares are numbered row by row from it.
    static constexpr int32_t kCellHandleBase = 1024;

    CTableObj();
    explicit CTableObj(const CRect& rect);
    ~CTableObj() override;

    // ---- CNxObj ----
    void GetClassName(std::u16string& name) override { name = u"Table"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x303F) != 0; }
    bool IsTableObject() const override { return true; }
    int32_t GetCellCount() const override { return int32_t(m_CellList.size()); }
    CTableObj* Clone() override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    int32_t GetHandleCount(SelectMode) override { return 8 + int32_t(m_TableSize.cx + m_TableSize.cy) + 2; }
    tagPOINT GetHandle(int32_t handle, SelectMode mode) override;
    CRect GetHandleRect(int32_t handle, tagSIZE halfExtent, SelectMode mode) override;
    int32_t HitTest(tagPOINT point, INxCanvas* canvas, tagSIZE halfExtent, SelectMode mode) override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    bool Rotate(int32_t angle) override;
    using CNxObj::MoveTo;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) override;
    void SetRoot(Ngx* root) override;
    void SetLayoutSheet(CLayoutSheet* sheet) override;
    void SetFormTemplate(bool on) override;

    // ---- settings ----
    // Rebuilds the grid for new counts; a table outside a document is set up from scratch.
    void SetProperties(const _TableProperty& property);
    void GetProperties(_TableProperty& property) const;

    // ---- grid model ----
    void InitializeMember(bool reset);
    void DeleteAllCell() { m_CellList.clear(); }
    CTableObj* Copy(const CTableObj& other);
    void SetGridSize(CSize size);
    void InitGrid(IgMode mode, CSize oldSize);
    void AdjustGridToPosition(CSize size);
    void AdjustPositionToGrid();
    int MinCellSize() const;
    // The table's angle in 0..359.
    int NormalAngle() const { return ((m_nAngle % 360) + 360) % 360; }
    int HalfPen() const;
    CRect GetInnerRect(const CRect& rect, NxCanvas* canvas) const;

    bool LPtoIP(CPoint& point) const;
    void IPtoLP(CPoint& point) const;
    void IPtoDP(CPoint& point, NxCanvas* canvas) const;
    CPoint GetGridPosition(int i, int j) const;
    CRect GetCellPosition(const CTableCell& cell, CellSide side, NxCanvas* canvas) const;
    CRect GetCellPosition(int32_t handle, CellSide side, NxCanvas* canvas) const;

    CSize GetSize() const { return m_TableSize; }
    int32_t GetHandleType(int32_t handle) const;
    int HandleToIndex(int32_t handle) const;
    CRect GetAdrPosition(const CRect& addresses, NxCanvas* canvas) const;
    CTableCell* GetCell(CPoint address, bool inSpan) const;
    CTableCell* GetCell(int32_t handle) const { return GetCell(HandleToAdr(handle), true); }
    CTableCell* GetCellAt(CPoint point, CellSide side) const;
    CNxObj* GetObj(int32_t handle) const;
    bool IsEmpty() const;
    CPoint HandleToAdr(int32_t handle) const;
    int32_t AdrToHandle(CPoint address) const;
    int32_t CorrectHandleToCellBase(int32_t& handle) const;
    bool IsCellHandle(int32_t handle) const;
    bool IsLine(int32_t handle) const;
    CRect GetRangeRect(int32_t handle1, int32_t handle2) const;
    int GetRangeCellCount(int32_t handle1, int32_t handle2) const;
    CRect GetRangeCellRect(int32_t handle1, int32_t handle2) const;
    static int64_t GetNewSpan(int64_t start, int64_t span, int first, int count);
    void UpdateCellAssign();
    // ---- cell objects; objects handed out are the caller's, objects handed in the cell's ----
    bool CanImportObjectAt(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object);
    bool ImportObjectAt(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object, bool copy);
    bool ImportObject(CNxObj* object, CTableCell* cell, bool copy);
    CNxObj* ReleaseObj(int32_t handle, bool keep);
    // The objects of the cells anchored in a range, in list order; the list does not own them.
    int GetRangeObjects(const CRect& range, CNxObjList& list) const;
    int GetObjects(CNxObjList& list, int count, const tagRECT* range) const;
    bool GetCellObjects(CNxObjList& list, int32_t mode, const tagRECT* range) override;
    int RemoveRangeObjects(const CRect& range);
    bool RemoveCellObj(const CNxObj* object);
    CTextObj* GetTextObjAt(const CPoint& point, bool create, bool vertical, bool inside);
    void Numbering(int32_t step) override;

    // ---- painting ----
    // The boundaries one cell owns, as bands of the pen's device width.
    void DrawDevRect(NxCanvas* canvas, CRect cell, const tagLOGPEN& pen, CPoint lastAddress);
    // Inverts the cells two handles span, grown to whole merged cells; one cell shows no range.
    void DrawSelectCell(NxCanvas* canvas, int32_t first, int32_t last);
    static void LineToH(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late);
    static void LineToV(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late);

    // ---- fitting and relayout ----
    void UpdateXGrid(UgMode mode) { UpdateAxisGrid(true, mode); }
    void UpdateYGrid(UgMode mode) { UpdateAxisGrid(false, mode); }
    void UpdateGrid(UgMode mode);
    static void SetUnfixedCmbGrid(CTableGrid& grid);
    // 0 after structural edits and reading, 1 after explicit sizes, 2 after a new rectangle.
    virtual void UpdateSize(int mode);
    bool UpdateCellObjSize(UcpMode mode);

    // ---- grid edits; a range is of cell addresses, right and bottom exclusive ----
    void InsertRow(int32_t anchor, const tagRECT& range) { InsertLines(false, anchor, range); }
    void InsertClm(int32_t anchor, const tagRECT& range) { InsertLines(true, anchor, range); }
    void DeleteRow(const tagRECT& range) { DeleteLines(false, range); }
    void DeleteClm(const tagRECT& range) { DeleteLines(true, range); }
    void EquRow(const tagRECT& range) { EquLines(false, range); }
    void EquClm(const tagRECT& range) { EquLines(true, range); }
    void CmbOn(const tagRECT& range);
    void CmbOff(const tagRECT& range);
    void SetCellWidth(const tagRECT& range, int width) { SetLineSize(true, range, width); }
    void SetCellHeight(const tagRECT& range, int height) { SetLineSize(false, range, height); }
    CSize GetCellSize(const CTableCell* cell) const;

    // Gives the grid a consistent shape after reading outside input.
    void RepairGrid();

private:
    void UpdateAxisGrid(bool columns, UgMode mode);
    // Scales a grid point onto an inner rectangle of document or device units.
    void GridToInner(CPoint& point, const CRect& inner) const;
    bool IsRangeInTable(const tagRECT& range) const;
    void InsertLines(bool columns, int32_t anchor, const tagRECT& range);
    void DeleteLines(bool columns, const tagRECT& range);
    void EquLines(bool columns, const tagRECT& range);
    void SetLineSize(bool columns, const tagRECT& range, int size);

public:
    CSize m_TableSize;
    bool m_bAutoSize = true;
    bool m_bKeepSize = true;
    CTableGrid m_XGrid;
    CTableGrid m_YGrid;
    CTableCellList m_CellList;

    static CNxPanel* m_pTablePanel;
};

}  // namespace ngxcore
