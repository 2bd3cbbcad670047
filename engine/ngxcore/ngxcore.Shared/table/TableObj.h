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
#include "table/ITableObj.h"
#include "table/TableCellList.h"
#include "table/TableGrid.h"

namespace ngxcore {

class CNxGdi;

class NxCanvas;
class CTextObj;
class NxArchive;

class CTableObj : public CNxObj, public ITableObj {
public:
    enum IgMode { IG_DIVIDE = 0, IG_MINIMUM = 1, IG_EXTEND = 2 };
    enum UgMode { UG_FIT = 0, UG_GROW = 1, UG_GROW_TRACK = 2, UG_GROW_KEEP = 3 };
    enum HandleType { NoWhere = 0, Size = 1, Center = 2, VerticalLine = 3, HorizontalLine = 4, Cell = 5, Unkown = 6 };

    // The first cell handle; squares are numbered row by row from it.
    static constexpr int32_t kCellHandleBase = 1024;
    // The widest grid line a table reads: as wide as the widest cell it sets.
    static constexpr int64_t kMaxLineWidth = 7200;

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
    void DrawHandle(INxCanvas* canvas, SelectMode mode, int32_t handle) override;
    int32_t GetHandleCursor(int32_t handle, SelectMode mode) override;
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool shift) override;
    void DrawTracker(INxCanvas* canvas, const tagRECT& rect) override;
    void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* newRect,
                           bool shift) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void SetRTLMode(bool rightToLeft) override;
    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t groups) override;
    bool UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel) override;
    bool UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panel) override;
    // A table without lines hands its cell objects to the list, after its own entry.
    bool ReleaseObjects(CNxObjList& list) override;
    void UpdateLinkObj(const std::u16string& text, uint32_t linkID) override;
    void Serialize(NxArchive& ar) override;
    // Undo steps and the fixing of an edited cell text belong to the
    // application's document on this platform; the table keeps none.
    void UndoRegister(bool) {}
    void FixTextObj(CTextObj*, bool, const CRect&) {}

    // ---- settings ----
    // Rebuilds the grid for new counts; a table outside a document is set up from scratch.
    void SetProperties(const _TableProperty& property) override;
    // A new line width moves the grid inside the lines: the table is laid
    // out in its rectangle as reading the saved label lays it out.
    void SetDrawProperties(_DrawProperty property) override;
    void GetProperties(_TableProperty& property) const override;

    // ---- font and text settings, applied to the objects of all cells ----
    void SetFontProperties(const _FontProperty& property) override;
    void SetFontSize(int32_t size) override;
    void SetFontName(const std::u16string& face) override;
    void SetFontColor(uint32_t colour) override;
    void SetFontStyle(bool bold, bool italic) override;
    void SetFontStyle(const std::u16string& style) override;
    void SetFontEffect(int32_t effect) override;
    void SetTextControl(int32_t mode) override;
    void SetTextUnderLine(int32_t kind) override;
    void SetTextStrikeout(int32_t kind) override;
    void SetTextVertical(bool on) override;
    void SetTextHAlign(int32_t align) override;
    void SetTextVAlign(int32_t align) override;
    void SetTextCharSpace(int32_t space) override;
    void SetTextLineSpace(int32_t space) override;
    void ClearLink() override;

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
    // The grid maps onto quarter turns only: an angle between them (a
    // damaged file's) becomes the quarter turn it lies in.
    void KeepQuarterTurn() {
        if (m_nAngle % 90 != 0) m_nAngle = NormalAngle() / 90 * 90;
    }
    int HalfPen() const;
    CRect GetInnerRect(const CRect& rect, NxCanvas* canvas) const;

    bool LPtoIP(CPoint& point) const;
    void IPtoLP(CPoint& point) const;
    void IPtoDP(CPoint& point, NxCanvas* canvas) const;
    CPoint GetGridPosition(int i, int j) const;
    CRect GetCellPosition(const CTableCell& cell, CellSide side, NxCanvas* canvas) const;
    CRect GetCellPosition(int32_t handle, CellSide side, NxCanvas* canvas) const;

    CSize GetSize() const override { return m_TableSize; }
    int32_t GetHandleType(int32_t handle) const override;
    int HandleToIndex(int32_t handle) const;
    CRect GetAdrPosition(const CRect& addresses, NxCanvas* canvas) const;
    CTableCell* GetCell(tagPOINT address, bool inSpan) const override;
    CTableCell* GetCell(int32_t handle) const override { return GetCell(HandleToAdr(handle), true); }
    CTableCell* GetCellAt(tagPOINT point, CellSide side) const override;
    CNxObj* GetObjAt(tagPOINT point, CellSide side) const override;
    CTableCell* GetCmbCell(const tagPOINT& address) const override;
    // The first cell holding the object; a null object names the first empty cell.
    CTableCell* GetCellHasObj(const INxObj* object) const override;
    int32_t GetCellHandleHasObj(INxObj* object) const override;
    CNxObj* GetObject(int32_t handle) const override { return GetObj(handle); }
    CRect GetCellRect(int32_t handle, CellSide side, INxCanvas* canvas) const override;
    CNxObj* GetObj(int32_t handle) const;
    bool IsEmpty() const;
    CPoint HandleToAdr(int32_t handle) const;
    tagPOINT HandleToAddress(int32_t handle) const override { return HandleToAdr(handle); }
    int32_t AdrToHandle(tagPOINT address) const override;
    int32_t CorrectHandleToCellBase(int32_t& handle) const;
    bool IsCellHandle(int32_t handle) const;
    bool IsLine(int32_t handle) const override;
    CRect GetRangeRect(int32_t handle1, int32_t handle2) const;
    int GetRangeCellCount(int32_t handle1, int32_t handle2) const override;
    CRect GetRangeCellRect(int32_t handle1, int32_t handle2) const override;
    static int64_t GetNewSpan(int64_t start, int64_t span, int first, int count);
    void UpdateCellAssign();
    // ---- cell objects; objects handed out are the caller's, objects handed in the cell's ----
    bool CanImportObjectAt(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object);
    bool CanImportObject(tagPOINT point, INxCanvas* canvas, tagSIZE handleSize, INxObj* object) override;
    bool ImportObjectAt(const tagPOINT& point, INxCanvas* canvas, tagSIZE handleSize, INxObj* object,
                        bool copy) override;
    bool ImportObjectAtImpl(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object, bool copy);
    bool ImportObject(INxObj* object, ITableCell* cell, bool copy) override;
    CNxObj* ReleaseObj(int32_t handle, bool keep);
    INxObj* ReleaseObject(int32_t handle, bool keep) override { return ReleaseObj(handle, keep); }
    // The objects of the cells anchored in a range, in list order; the list does not own them.
    int GetRangeObjects(const CRect& range, CNxObjList& list) const;
    int GetRangeObjects(tagRECT range, std::list<INxObj*>& list) const override;
    int GetObjects(CNxObjList& list, int count, const tagRECT* range) const;
    bool GetCellObjects(CNxObjList& list, int32_t mode, const tagRECT* range) override;
    int RemoveRangeObjects(tagRECT range) override;
    bool RemoveCellObj(const INxObj* object) override;
    CTextObj* GetTextObjAt(const CPoint& point, bool create, bool vertical, bool inside);
    ITextObj* GetTextObjectAt(tagPOINT point, bool create, bool vertical, bool inside) override;
    void Numbering(int32_t step) override;

    // ---- painting ----
    class BandPainter;
    // The boundaries one cell owns, as bands of the pen's device width.
    void DrawDevRect(NxCanvas* canvas, CRect cell, const tagLOGPEN& pen, CPoint lastAddress);
    void DrawCellRect(NxCanvas* canvas, CRect cell, const tagLOGPEN& pen, CPoint lastAddress);
    // Turns a pen without ink into the light guide that shows the cells on screen.
    static void UseGuidePen(NxCanvas* canvas, DrawFlag flags, tagLOGPEN& pen);
    // The common start of drawing a grid: false when the grid cannot be drawn;
    // else the template border is shown, the attributes are selected into
    // `gdi` and `pen` is the pen the grid lines use.
    bool BeginGridDraw(NxCanvas* canvas, DrawFlag flags, CNxGdi& gdi, tagLOGPEN& pen);
    // A pattern or texture fill of a rectangle: the given brush and colour, else the table's.
    void DrawTexture(NxCanvas* canvas, const CRect& rect, DrawFlag flags, bool texture, CNxBrush* brush,
                     CNxColor* backColor);
    // Inverts the cells two handles span, grown to whole merged cells; one cell shows no range.
    void DrawSelectCell(INxCanvas* canvas, int32_t first, int32_t last) override;
    void DrawSelectCell(NxCanvas* canvas, CTableCell* first, CTableCell* last);
    static void LineToH(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late);
    static void LineToV(NxCanvas* canvas, CPoint from, CPoint to, CSize width, bool late);

    // ---- fitting and relayout ----
    void UpdateXGrid(UgMode mode) { UpdateAxisGrid(true, mode); }
    void UpdateYGrid(UgMode mode) { UpdateAxisGrid(false, mode); }
    void UpdateGrid(UgMode mode);
    static void SetUnfixedCmbGrid(CTableGrid& grid);
    // 0 after structural edits and reading, 1 after explicit sizes, 2 after a new rectangle.
    void UpdateSize(int mode) override;
    // The layout reading a table ends with, in the rectangle stored.
    void LayOutAsRead(CRect stored);
    bool UpdateCellObjSize(UcpMode mode) override;

    // ---- boundary drags and moves ----
    // Moves a column or row boundary to a point; shift carries the later lines along.
    // The end every boundary drag shares: the grid rebased, the frame and angle
    // put back and fitted to the grid, and the edge opposite the dragged one
    // kept in its place on the page (`delta`: how far the boundary moved).
    void FinishBoundaryDrag(const CRect& saved, int32_t angle, int32_t handle, int delta, bool update, bool shift);
    bool MoveHandleToBase(int32_t handle, CPoint point, SelectMode mode, bool update, bool shift);
    // Turns the table to 0 degrees and answers the page point in its own axes.
    CPoint TurnToOwnAxes(CPoint point);
    // The resize handle an edge boundary acts as on the page, 0 for other handles.
    int LineHandleToSizeHandle(int32_t handle, int angle, bool shift) const;
    static int RotateHandlePos(int32_t handle, int angle);
    bool MoveToBase(int32_t dx, int32_t dy, bool update);
    // The mid-edge resize handles in the order a quarter turn carries one into the next.
    static const int nHandlePos[4];
    static uint16_t m_wVer;

    // ---- grid edits; a range is of cell addresses, right and bottom exclusive ----
    void InsertRow(int32_t anchor, const tagRECT& range) override { InsertLines(false, anchor, range); }
    void InsertClm(int32_t anchor, const tagRECT& range) override { InsertLines(true, anchor, range); }
    void DeleteRow(const tagRECT& range) override { DeleteLines(false, range); }
    void DeleteClm(const tagRECT& range) override { DeleteLines(true, range); }
    void EquRow(const tagRECT& range) override { EquLines(false, range); }
    void EquClm(const tagRECT& range) override { EquLines(true, range); }
    void CmbOn(const tagRECT& range) override;
    void CmbOff(const tagRECT& range) override;
    void SetCellWidth(const tagRECT& range, int width) override { SetLineSize(true, range, width); }
    void SetCellHeight(const tagRECT& range, int height) override { SetLineSize(false, range, height); }
    CSize GetCellSize(const ITableCell* cell) const override;
    // The columns and rows the whole cell covers, a merged one's all of them;
    // (0, 0) for a null cell.
    CSize GetSpanSize(const ITableCell* cell) const;

    // Gives the grid a consistent shape after reading outside input.
    void RepairGrid();

protected:
    // Sends one font or text status field to every cell object.
    void UpdateCellAttributes(uint64_t groups, int64_t field, CObject& status);

    // While one lives, the relayouts cell objects ask for are gathered into
    // one at its end, so a setting over n cells costs one relayout, not n.
    class RelayoutBatch {
    public:
        explicit RelayoutBatch(CTableObj& table) : m_table(table) { ++m_table.m_nRelayoutBatch; }
        ~RelayoutBatch();
        RelayoutBatch(const RelayoutBatch&) = delete;
        RelayoutBatch& operator=(const RelayoutBatch&) = delete;

    private:
        CTableObj& m_table;
    };
    int m_nRelayoutBatch = 0;
    bool m_bRelayoutPending = false;

protected:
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
