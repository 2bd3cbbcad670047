#pragma once
// A table on the label: a grid whose cells may be merged and may each hold
// one label object. Cells are handed out as new NCWTableCell views on every
// query; the table refers to the object manager without keeping it alive.
// Changes of the grid (counts, insertions, deletions, merges, splits) empty
// the selection, whose cells the engine may have freed.
#include "ITableObjIOS.h"
#include "NCWObject.h"
#include "NCWPositionalCase.h"
#include "NCWTableCell.h"
#include "TablePropertyIOS.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class NCWCanvas;
class NCWObjectManager;

// Raw values are the engine's handle types; an engine answer outside them
// reads as NoWhere.
class NCWHandleType : public NCWPositionalCase<NCWHandleType, 7> {
public:
    enum Case : int { NoWhere, Size, Center, VerticalLine, HorizontalLine, Cell, Unkown };
    constexpr NCWHandleType(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    static std::optional<NCWHandleType> init(int64_t raw) { return atPosition(raw); }
};

// Which outline of a cell a point is tested against.
class NCWCellSide : public NCWPositionalCase<NCWCellSide, 3> {
public:
    enum Case : int { Inside, Outside, Select };
    constexpr NCWCellSide(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    static std::optional<NCWCellSide> init(int64_t raw) { return atPosition(raw); }
};

// How the objects of the cells are fitted: resized, only moved, or shrunk
// where wider than their cell and then moved.
class NCWUcpMode : public NCWPositionalCase<NCWUcpMode, 3> {
public:
    enum Case : int { Normal, MoveOnly, Html };
    constexpr NCWUcpMode(Case c) : NCWPositionalCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    static std::optional<NCWUcpMode> init(int64_t raw) { return atPosition(raw); }
};

// The top-left position and the columns (widht) and rows covered.
struct NCWCellRange {
    int64_t row = 0;
    int64_t column = 0;
    int64_t widht = 0;
    int64_t height = 0;
    bool operator==(const NCWCellRange&) const = default;
};

struct NCWTableSize {
    int64_t rowNumber = 0;
    int64_t columnNumber = 0;
    bool operator==(const NCWTableSize&) const = default;
};

class NCWTable : public NCWObject, public std::enable_shared_from_this<NCWTable> {
public:
    using CellList = std::vector<std::shared_ptr<NCWTableCell>>;

    // Reads the table's records without marking the document modified.
    NCWTable(std::shared_ptr<ITableObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx,
             std::weak_ptr<NCWObjectManager> manager);
    std::string className() const override { return "TVNGXWrapperMac.NCWTable"; }
    const std::shared_ptr<ITableObjIOS>& iTableObj() const { return iTableObj_; }

    CellList selectedCells;

    NCWTableSize tableSize() const;
    std::vector<std::shared_ptr<NCWObject>> selectedCellObjects() const;
    // Row by row; a merged cell once for every position it covers.
    CellList allCells();

    // Counts from 1 to 100; others are refused.
    int64_t rowNumber() const { return tableProperty_.height; }
    void setRowNumber(int64_t rows);
    int64_t columnNumber() const { return tableProperty_.width; }
    void setColumnNumber(int64_t columns);
    bool autoSize() const { return tableProperty_.autoSize; }
    void setAutoSize(bool on);
    bool keepSize() const { return tableProperty_.keepSize; }
    void setKeepSize(bool on);

    std::shared_ptr<NCWTableCell> cell(int64_t handle);
    // The point is in the canvas's device units.
    std::shared_ptr<NCWTableCell> cell(const DPoint& point, NCWCanvas& canvas);
    std::shared_ptr<NCWTableCell> cell(int64_t row, int64_t column, bool combinedCell = true);
    std::shared_ptr<NCWObject> object(const DPoint& point, NCWCanvas& canvas);
    // Refused for an object that stands on the page by itself.
    bool importObject(const NCWObject& object, const NCWTableCell& cell);
    bool removeCellObject(const NCWObject& object);
    NCWHandleType handleType(int64_t handle);
    NCWCellAddress handleToAddress(int64_t handle);
    int64_t addressToHandle(int64_t row, int64_t column);
    void updateSize();
    bool updateCellObjectSize(NCWUcpMode mode);
    void clearLink();

    // Ranges start at row 1, column 1; one starting before is refused.
    void insertRow(int64_t handle, int64_t row, int64_t column, int64_t width, int64_t height);
    void insertColumn(int64_t handle, int64_t row, int64_t column, int64_t width, int64_t height);
    void deleteRow(int64_t row, int64_t column, int64_t width, int64_t height);
    void deleteColumn(int64_t row, int64_t column, int64_t width, int64_t height);
    void equalizateRow(int64_t row, int64_t column, int64_t width, int64_t height);
    void equalizateColumn(int64_t row, int64_t column, int64_t width, int64_t height);
    void combineOn(int64_t row, int64_t column, int64_t width, int64_t height);
    void combineOff(int64_t row, int64_t column, int64_t width, int64_t height);
    void setCellWidth(int64_t row, int64_t column, int64_t width, int64_t height, int64_t size);
    void setCellHeight(int64_t row, int64_t column, int64_t width, int64_t height, int64_t size);

    NCWCellRange calSelectedCellRange() const;
    // Merged cells are taken at their top-left position only.
    void selectCells(const NCWCellRange& range);
    bool selectedCellRangeIsRect();
    bool selectedCellsContainsMergedCell() const;

    void resetColor() override;
    void updateProperties() override;

private:
    enum class Edit { Layout, Grid };
    // Refuses a range before (1, 1); otherwise sends it, empties the
    // selection when the grid changes, and refreshes.
    template <class Send>
    void rangeOperation(int64_t row, int64_t column, int64_t width, int64_t height, Edit edit, Send send);
    void writeProperty(const TablePropertyIOS& property);
    std::shared_ptr<NCWTableCell> wrap(std::shared_ptr<ITableCellIOS> cell);
    // Every grid position of the range that lies in the grid, row by row.
    template <class Visit>
    void forEachPosition(const NCWCellRange& range, Visit visit) const;

    std::shared_ptr<ITableObjIOS> iTableObj_;
    TablePropertyIOS tableProperty_;
    std::weak_ptr<NCWObjectManager> manager_;
};
