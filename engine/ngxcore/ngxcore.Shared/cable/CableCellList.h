#pragma once
// A list of table cells kept aside: the cells of a cable-label type that is
// not shown, or a temporary copy while the grid is rebuilt.
#include "table/TableCellList.h"

namespace ngxcore {

class CCableCellList : public CTableCellList {
public:
    CCableCellList() = default;
    virtual ~CCableCellList() = default;
    CCableCellList(const CCableCellList&) = delete;
    CCableCellList& operator=(const CCableCellList&) = delete;

    void DeleteAllCell() { clear(); }
    // Holds clones of the source's cells, with clones of their objects.
    CCableCellList& Copy(const CTableCellList& source);
    // Gives the destination's cells clones of the objects held here at the same addresses.
    void Restore(CTableCellList* destination) const;
};

}  // namespace ngxcore
