#pragma once
// The API's view of one table cell: where it is, what it holds and its own
// fill and colours. Tables make a new one for every cell they hand out; it
// refers to its table and the object manager without keeping them alive. A
// cell made before the table's grid last changed (counts, insertions,
// deletions, merges) answers as a cell that is not there: handle 0, the zero
// rectangle, no object, false.
#include "ColorPropertyIOS.h"
#include "DGeometry.h"
#include "DrawPropertyIOS.h"
#include "INgxIOS.h"
#include "ITableCellIOS.h"
#include "NCWColor.h"
#include "NCWFillType.h"

#include <cstdint>
#include <memory>

class NCWObject;
class NCWObjectManager;
class NCWTable;

// A grid position, rows and columns counted from 1.
struct NCWCellAddress {
    int64_t row = 0;
    int64_t column = 0;
    bool operator==(const NCWCellAddress&) const = default;
};

// Columns across and rows down.
struct NCWCellExtent {
    int64_t width = 0;
    int64_t height = 0;
    bool operator==(const NCWCellExtent&) const = default;
};

class NCWTableCell {
public:
    NCWTableCell(std::shared_ptr<ITableCellIOS> iCell, std::shared_ptr<INgxIOS> iNgx,
                 std::weak_ptr<NCWTable> table, std::weak_ptr<NCWObjectManager> manager);
    virtual ~NCWTableCell() = default;

    const std::shared_ptr<ITableCellIOS>& iCell() const { return iCell_; }

    virtual int64_t handle() const;
    // In the engine's logical units.
    virtual DRect size() const;
    // The size of the cell's own column and row, in grid units.
    virtual NCWCellExtent cellSize() const;
    // The size of all the columns and rows the cell covers: a merged cell's
    // whole width and height, in grid units.
    virtual NCWCellExtent spanSize() const;
    virtual NCWCellAddress address() const;
    // A new API object on every read.
    virtual std::shared_ptr<NCWObject> object() const;
    virtual NCWCellExtent span() const;
    virtual bool isEmpty() const;
    virtual bool assignObject(NCWObject& object);
    virtual bool removeObject();

    // The cell's own settings; writes leave the document's modified flag
    // and the table alone.
    virtual bool reverse() const { return drawProperty_.bReverse; }
    virtual void setReverse(bool on);
    virtual NCWFillType fillMethod() const;
    virtual void setFillMethod(NCWFillType method);
    virtual NCWColor penColor() const { return NCWColor::init(colorProperty_.rgbPen); }
    virtual void setPenColor(const NCWColor& color);
    virtual NCWColor brushColor() const { return NCWColor::init(colorProperty_.rgbBrush); }
    virtual void setBrushColor(const NCWColor& color);
    virtual NCWColor backColor() const { return NCWColor::init(colorProperty_.rgbBack); }
    virtual void setBackColor(const NCWColor& color);

    const DrawPropertyIOS& drawProperty() const { return drawProperty_; }
    const ColorPropertyIOS& colorProperty() const { return colorProperty_; }

private:
    // The table while it lives and the cell is still one of its cells.
    std::shared_ptr<NCWTable> liveTable() const;
    // A lapsed cell keeps its last records and sends nothing.
    bool writable() const;
    void writeBack();

    std::shared_ptr<ITableCellIOS> iCell_;
    std::shared_ptr<INgxIOS> iNgx_;
    DrawPropertyIOS drawProperty_;
    ColorPropertyIOS colorProperty_;
    std::weak_ptr<NCWObjectManager> manager_;
    std::weak_ptr<NCWTable> table_;
};
