#pragma once
// The cells of a table in the order they were created or read; the list owns them.
#include <libxml/tree.h>

#include <list>
#include <memory>

#include "table/TableCell.h"

namespace ngxcore {

class CNgxCtrl;

class CTableCellList : public std::list<std::unique_ptr<CTableCell>> {
public:
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr parent, bool store);
};

}  // namespace ngxcore
