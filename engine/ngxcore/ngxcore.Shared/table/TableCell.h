#pragma once
// One cell of a table: its anchor square, its span, its fill and the one
// label object it owns.
#include <libxml/tree.h>

#include <string>

#include "base/CPoint.h"
#include "base/CSize.h"
#include "objects/INxObj.h"
#include "objects/NxColor.h"
#include "table/ITableCell.h"

namespace ngxcore {

class CNgxCtrl;
class CNxObj;
class CTableObj;
class CTextObj;
class CLayoutSheet;
class INxObj;

class CTableCell : public ITableCell {
public:
    CTableCell();
    CTableCell(CTableObj* table, CPoint address, CSize span);
    ~CTableCell() override;
    CTableCell(const CTableCell&) = delete;
    CTableCell& operator=(const CTableCell&) = delete;

    INxObj* GetObject() const override;
    ITextObj* GetTextObject(bool create) override;
    CPoint GetAddress() const override { return m_Address; }
    CSize GetSpan() const override { return m_Span; }
    bool IsEmptyCell() const override { return m_pObj == nullptr; }
    // The previous object is neither deleted nor detached: the caller took it out first.
    bool AssignObj(INxObj* object) override;
    bool RemoveObj() override;
    void SetColorProperties(const _ColorProperty& property) override;
    void GetColorProperties(_ColorProperty& property) const override;
    void SetDrawProperties(const _DrawProperty& property) override;
    void GetDrawProperties(_DrawProperty& property) const override;
    CTableCell* Clone() const override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    // The archive keeps nothing of a cell.
    void Serialize(NxArchive&) override {}

    // With an object the object's colour; without one 1 is the fill, 2 nothing, others the background.
    uint32_t SetColor(int index, uint32_t colour);
    void Copy(const CTableCell& other);
    CNxObj* ReleaseObj();
    void SetParent(CTableObj* table);
    void SetLayoutSheet(CLayoutSheet* sheet);
    CTextObj* GetTextObj() const;
    // The cell's text, or with create a new one in an empty cell; null for any other object.
    CTextObj* GetTextObj(bool create);
    // Adds an object; a cell that holds one already stacks both in a group, the new one below.
    bool AppendObj(CNxObj* object);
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
    // What the cell text's layout depended on after the table last laid it
    // out, and whether that layout left all of it as it found it: then the
    // same layout again would change nothing (TableFit.cpp).
    std::string m_TextLayoutKey;
    bool m_bTextLayoutSettled = false;
    void ForgetTextLayout() {
        m_TextLayoutKey.clear();
        m_bTextLayoutSettled = false;
    }
};

}  // namespace ngxcore
