#pragma once
// Stands for one cell of an engine table without owning it. The engine frees
// and makes cells when the grid changes (counts, insertions, deletions,
// merges), so a cell handed out by a table wrapper lapses at the table's next
// such change: from then on it answers as a cell that is not there (no
// object, address and span (0, 0), empty, false) and never reaches the engine.
#include "ColorPropertyIOS.h"
#include "DGeometry.h"
#include "DrawPropertyIOS.h"

#include <cstdint>
#include <memory>

namespace ngxcore {
class ITableCell;
}

class INxObjIOS;
class ITextObjIOS;
struct TableEditCount;

class ITableCellIOS {
public:
    // A cell whose lifetime the caller vouches for.
    void Initialize(ngxcore::ITableCell* cell);
    // A cell of a table whose structural changes the count follows.
    void Initialize(ngxcore::ITableCell* cell, std::shared_ptr<const TableEditCount> edits);

    // The engine cell; none once the table's grid has changed since.
    ngxcore::ITableCell* getCell() const;
    bool isCurrent() const { return getCell() != nullptr; }

    std::shared_ptr<INxObjIOS> getObject();
    std::shared_ptr<ITextObjIOS> getTextObject(bool create);
    DPoint getAddress();
    DSize getSpan();
    bool isEmptyCell();
    bool assignObj(INxObjIOS& object);
    bool removeObj();
    void getDrawProperty(DrawPropertyIOS& property);
    void setDrawProperty(const DrawPropertyIOS& property);
    void getColorProperty(ColorPropertyIOS& property);
    void setColorProperty(const ColorPropertyIOS& property);

private:
    ngxcore::ITableCell* pTableCell = nullptr;
    std::shared_ptr<const TableEditCount> edits_;
    uint64_t editsAtMaking_ = 0;
};
