#pragma once
// What the engine object bridge needs of a table cell: its object, its
// place in the grid and its colour and fill records.
#include <libxml/tree.h>

#include "base/CPoint.h"
#include "base/CSize.h"
#include "objects/INxObj.h"

namespace ngxcore {

class CNgxCtrl;
class ITextObj;
class NxArchive;

class ITableCell {
public:
    virtual ~ITableCell() = default;

    virtual INxObj* GetObject() const = 0;
    // The cell's text; an empty cell gets a new one when create is set.
    virtual ITextObj* GetTextObject(bool create) = 0;
    virtual CPoint GetAddress() const = 0;
    virtual CSize GetSpan() const = 0;
    virtual bool IsEmptyCell() const = 0;
    virtual bool AssignObj(INxObj* object) = 0;
    virtual bool RemoveObj() = 0;
    virtual void SetColorProperties(const _ColorProperty& property) = 0;
    virtual void GetColorProperties(_ColorProperty& property) const = 0;
    virtual void SetDrawProperties(const _DrawProperty& property) = 0;
    virtual void GetDrawProperties(_DrawProperty& property) const = 0;
    virtual ITableCell* Clone() const = 0;
    virtual void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) = 0;
    virtual void Serialize(NxArchive& ar) = 0;
};

}  // namespace ngxcore
