/*
 * Declares a table as an object whose cells can be reached in three ways: by handle, by column and
 * row address, or by a point on the label. HandleToAddress() and AdrToHandle() lead from one
 * numbering to the other, and the range edits take their cells as a rectangle. The interface holds
 * no state, so layout, ownership and limits are up to the implementing class.
 */
#pragma once
// What the engine object bridge needs of a table beyond INxObj: settings,
// font and text settings over all cells, cell lookups and the grid edits.
#include <cstdint>
#include <list>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "fonts/objects/FontProperty.h"
#include "objects/INxObj.h"

namespace ngxcore {

class INxCanvas;
class ITableCell;
class ITextObj;

// The table settings the object bridge exchanges.
struct _TableProperty {
    // The defaults describe a table of two columns and two rows, not an unset record.
    int64_t width = 2;   // columns
    int64_t height = 2;  // rows
    bool autoSize = false;
    bool keepSize = true;
};

// The virtual base lets an implementing class share one INxObj part with other bases that also
// inherit it virtually. The price is that an INxObj pointer cannot be brought down to ITableObj
// with static_cast; it takes dynamic_cast.
class ITableObj : public virtual INxObj {
public:
    // Tells the position queries which outline of a cell is meant. CTableObj places cell contents
    // by Inside and answers its point query with Outside.
    enum CellSide { Inside = 0, Outside = 1, Select = 2 };
    enum UcpMode { Normal = 0, MoveOnly = 1, Html = 2 };

    // The record is passed whole. To change only autoSize on a table of 5 by 4, read it with
    // GetProperties() first, since a fresh _TableProperty would carry counts of 2 by 2.
    virtual void SetProperties(const _TableProperty& property) = 0;
    virtual void GetProperties(_TableProperty& property) const = 0;
    virtual void SetFontProperties(const _FontProperty& property) = 0;
    virtual void SetFontSize(int32_t size) = 0;
    virtual void SetFontName(const std::u16string& face) = 0;
    virtual void SetFontColor(uint32_t colour) = 0;
    // In CTableObj the two overloads take different paths: this one sends a status with bold and
    // italic flags to the cell objects, the one with a string rewrites the font properties of each
    // registered object class.
    virtual void SetFontStyle(bool bold, bool italic) = 0;
    virtual void SetFontStyle(const std::u16string& style) = 0;
    virtual void SetFontEffect(int32_t effect) = 0;
    virtual void SetTextControl(int32_t mode) = 0;
    virtual void SetTextUnderLine(int32_t kind) = 0;
    virtual void SetTextStrikeout(int32_t kind) = 0;
    virtual void SetTextVertical(bool on) = 0;
    virtual void SetTextHAlign(int32_t align) = 0;
    virtual void SetTextVAlign(int32_t align) = 0;
    virtual void SetTextCharSpace(int32_t space) = 0;
    virtual void SetTextLineSpace(int32_t space) = 0;
    virtual bool IsLine(int32_t handle) const = 0;
    virtual INxObj* GetObjAt(tagPOINT point, CellSide side) const = 0;
    // The result is null when no cell lies at the point; the point query of CTableObj relies on
    // that.
    virtual ITableCell* GetCellAt(tagPOINT point, CellSide side) const = 0;
    virtual int32_t GetHandleType(int32_t handle) const = 0;
    // A copy owned by the caller; unless keep is set the cell loses its object.
    virtual INxObj* ReleaseObject(int32_t handle, bool keep) = 0;
    virtual bool ImportObject(INxObj* object, ITableCell* cell, bool copy) = 0;
    virtual bool ImportObjectAt(const tagPOINT& point, INxCanvas* canvas, tagSIZE handleSize, INxObj* object,
                                bool copy) = 0;
    virtual bool CanImportObject(tagPOINT point, INxCanvas* canvas, tagSIZE handleSize, INxObj* object) = 0;
    virtual tagPOINT HandleToAddress(int32_t handle) const = 0;
    virtual ITableCell* GetCell(int32_t handle) const = 0;
    virtual ITableCell* GetCell(tagPOINT address, bool covering) const = 0;
    virtual ITableCell* GetCmbCell(const tagPOINT& address) const = 0;
    virtual ITableCell* GetCellHasObj(const INxObj* object) const = 0;
    virtual int32_t AdrToHandle(tagPOINT address) const = 0;
    virtual INxObj* GetObject(int32_t handle) const = 0;
    virtual int32_t GetCellHandleHasObj(INxObj* object) const = 0;
    virtual CRect GetCellRect(int32_t handle, CellSide side, INxCanvas* canvas) const = 0;
    virtual bool RemoveCellObj(const INxObj* object) = 0;
    virtual int RemoveRangeObjects(tagRECT range) = 0;
    virtual ITextObj* GetTextObjectAt(tagPOINT point, bool create, bool vertical, bool inside) = 0;
    virtual int GetRangeCellCount(int32_t handle1, int32_t handle2) const = 0;
    virtual CRect GetRangeCellRect(int32_t handle1, int32_t handle2) const = 0;
    virtual void DrawSelectCell(INxCanvas* canvas, int32_t firstHandle, int32_t lastHandle) = 0;
    virtual CSize GetSize() const = 0;
    virtual CSize GetCellSize(const ITableCell* cell) const = 0;
    // The objects of the cells anchored in a range; the list does not own them.
    virtual int GetRangeObjects(tagRECT range, std::list<INxObj*>& list) const = 0;
    // Relayout requests in CTableObj end here with mode 0, as does a link update.
    virtual void UpdateSize(int mode) = 0;
    virtual bool UpdateCellObjSize(UcpMode mode) = 0;
    // CTableObj resets the links of its cell objects without laying the table out again.
    virtual void ClearLink() = 0;
    virtual void InsertRow(int32_t anchor, const tagRECT& range) = 0;
    virtual void InsertClm(int32_t anchor, const tagRECT& range) = 0;
    virtual void DeleteRow(const tagRECT& range) = 0;
    virtual void DeleteClm(const tagRECT& range) = 0;
    virtual void EquRow(const tagRECT& range) = 0;
    virtual void EquClm(const tagRECT& range) = 0;
    virtual void CmbOn(const tagRECT& range) = 0;
    virtual void CmbOff(const tagRECT& range) = 0;
    virtual void SetCellWidth(const tagRECT& range, int width) = 0;
    virtual void SetCellHeight(const tagRECT& range, int height) = 0;
};

}  // namespace ngxcore
