#pragma once
// The wrapper of a table: its grid settings, its cells by address, point or
// handle, the grid edits, objects moved into and out of cells, and font and
// text settings applied to the text of every cell. Ranges of cells are
// rectangles in grid units (x first column, y first row, width columns,
// height rows).
#include "INxObjIOS.h"
#include "ITableCellIOS.h"
#include "TablePropertyIOS.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ngxcore {
class ITableObj;
}

// How many times the grid of one engine table has been rebuilt through any
// of its wrappers; cells compare it with the count they were made at.
struct TableEditCount {
    uint64_t edits = 0;
};

class ITableObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    // The engine destroyed the object: when it was a table, the cells handed
    // out from it lapse.
    static void tableEnded(const ngxcore::INxObj* object);
    ngxcore::ITableObj* getTableObj() const { return pTableObj; }

    void getProperty(TablePropertyIOS& property);
    // A record with a count outside 1 to 100 is not sent: the engine builds
    // the whole grid at once for any count it is given.
    void setProperty(const TablePropertyIOS& property);

    std::shared_ptr<ITableCellIOS> getCellAt(const DPoint& point, int64_t side);
    std::shared_ptr<INxObjIOS> getObjAt(const DPoint& point, int64_t side);
    int64_t getHandleType(int64_t handle);
    DPoint handleToAddress(int64_t handle);
    int64_t addressToHandle(const DPoint& address);
    std::shared_ptr<ITableCellIOS> getCell(int64_t handle);
    // The row comes first, the column second; with wholeCell set a merged
    // cell answers for every position it covers.
    std::shared_ptr<ITableCellIOS> getCellAt(int64_t row, int64_t column, bool wholeCell);
    std::shared_ptr<ITableCellIOS> getCmbCellAt(int64_t row, int64_t column);
    std::shared_ptr<ITableCellIOS> getCellHasObject(INxObjIOS& object);
    int64_t getCellHandleHasObject(INxObjIOS& object);
    using INxObjIOS::getObject;
    // The object the handle's cell holds.
    std::shared_ptr<INxObjIOS> getObject(int64_t handle);
    DRect getCellRect(int64_t handle, int64_t unused = 0);
    int64_t getRangeCellCount(int64_t handle1, int64_t handle2);
    DRect getRangeCellRect(int64_t handle1, int64_t handle2);
    void drawSelectCell(INxCanvasIOS& canvas, int64_t handle1, int64_t handle2);
    DSize getSize();
    DSize getCellSize(const ITableCellIOS& cell);
    // A merged cell's columns and rows together.
    DSize getSpanSize(const ITableCellIOS& cell);
    void updateSize();
    bool updateCellObjectSize(int64_t mode);
    void clearLink();
    void insertRow(int64_t handle, const DRect& range);
    void insertColumn(int64_t handle, const DRect& range);
    void deleteRow(const DRect& range);
    void deleteColumn(const DRect& range);
    void equalizateRow(const DRect& range);
    void equalizateColumn(const DRect& range);
    void combineOn(const DRect& range);
    void combineOff(const DRect& range);
    void setCellWidth(const DRect& range, int64_t size);
    void setCellHeight(const DRect& range, int64_t size);
    bool removeCellObject(INxObjIOS& object);
    int64_t removeRangeObjects(const DRect& range);
    bool importObject(INxObjIOS& object, const ITableCellIOS& cell);
    bool importObjectAt(const DPoint& point, INxCanvasIOS& canvas, const DSize& size, INxObjIOS& object);
    bool canImportObjectAt(const DPoint& point, INxCanvasIOS& canvas, const DSize& size, INxObjIOS& object);

    void setFontSize(int64_t size);
    // The name up to its first NUL.
    void setFontName(const std::string& name);
    void setFontStyle(bool bold, bool italic);
    void setFontEffect(int64_t effect);
    void setTextControl(int64_t control);
    void setTextUnderLine(bool on);
    void setTextVertical(bool on);
    void setTextHAlign(int64_t align);
    void setTextVAlign(int64_t align);
    void setTextCharSpace(int64_t space);
    void setTextLineSpace(int64_t space);

    static int32_t convertToCoreEffect(int64_t effect);
    static int32_t convertToCoreControl(int64_t control);
    static int32_t convertToHAlign(int64_t align);
    static int32_t convertToVAlign(int64_t align);
    // Left and top truncated, right and bottom one past the range:
    // (left + width) and (top + height), truncated.
    static ngxcore::tagRECT convertToCoreRect(const DRect& range);

    // Counts a change that may free cells; every cell made before it lapses.
    void noteStructuralChange();

private:
    std::shared_ptr<ITableCellIOS> wrapCell(ngxcore::ITableCell* cell) const;

    ngxcore::ITableObj* pTableObj = nullptr;
    std::shared_ptr<TableEditCount> edits_;
};
