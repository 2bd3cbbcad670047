#pragma once
// One cell of a table: its anchor square, its span, its fill and the one
// label object it owns.
#include <libxml/tree.h>

#include "base/CPoint.h"
#include "base/CSize.h"
#include "objects/INxObj.h"
#include "objects/NxColor.h"

namespace ngxcore {

class CNgxCtrl;
class CNxObj;
class CTableObj;
class CTextObj;
class CLayoutSheet;
class INxObj;

class CTableCell {
public:
    CTableCell();
    CTableCell(CTableObj* table, CPoint address, CSize span);
    virtual ~CTableCell();
    CTableCell(const CTableCell&) = delete;
    CTableCell& operator=(const CTableCell&) = delete;

    virtual INxObj* GetObject() const;
    virtual CPoint GetAddress() const { return m_Address; }
    virtual CSize GetSpan() const { return m_Span; }
    virtual bool IsEmptyCell() const { return m_pObj == nullptr; }
    // The previous object is neither deleted nor detached: the caller took it out first.
    virtual bool AssignObj(INxObj* object);
    virtual bool RemoveObj();
    virtual void SetColorProperties(const _ColorProperty& property);
    virtual void GetColorProperties(_ColorProperty& property) const;
    virtual void SetDrawProperties(const _DrawProperty& property);
    virtual void GetDrawProperties(_DrawProperty& property) const;
    virtual CTableCell* Clone() const;
    virtual void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store);

    // With an object the object's colour; without one 1 is the fill, 2 nothing, others the background.
    uint32_t SetColor(int index, uint32_t colour);
    void Copy(const CTableCell& other);
    CNxObj* ReleaseObj();
    void SetParent(CTableObj* table);
    void SetLayoutSheet(CLayoutSheet* sheet);
    CTextObj* GetTextObj() const;
    // A new text in the cell, placed at the start of its first line; null when the cell is taken.
    CTextObj* CreateTextObj(bool vertical, bool fullFrame, bool cableDefaults);
    void SetTextOptions(CTextObj& text, bool cableDefaults) const;
    // Places the object in the cell's corner its writing direction starts from.
    void UpdateAlignment();
    int ObjWidth() const;
    int ObjHeight() const;

    CPoint m_Address;
    CSize m_Span{1, 1};
    CNxBrush m_Brush;
    CNxColor m_BackColor;
    CTableObj* m_pTable = nullptr;  // not owned
    CNxObj* m_pObj = nullptr;       // owned
};

}  // namespace ngxcore
