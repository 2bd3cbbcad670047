#pragma once
// The label object that shows a month calendar: one month on a line or in a
// grid of weeks, or a grid of consecutive months, with weekly and public
// holidays in their colours. Its frame keeps the proportions of its format.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "datetime/DateTimeDraw.h"
#include "datetime/IDateTimeObj.h"
#include "fonts/objects/FontObj.h"

namespace ngxcore {

class CDateTimeObj;
class CNgxCtrl;
class NxArchive;

class CCalendarObj : public CFontObj, public ICalendarObj {
public:
    CCalendarObj();
    explicit CCalendarObj(const CRect& rect);
    ~CCalendarObj() override = default;

    // ---- INxObj / CNxObj / CFontObj ----
    void GetClassName(std::u16string& name) override { name = u"Calendar"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x312F) != 0; }
    INxObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    bool MoveTo(const tagRECT& rect) override;
    using CFontObj::MoveTo;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void GetText(std::u16string& text, bool) const override { text = m_DateTimeDraw.GetDateString(); }
    void SetPosProperties(_PosProperty property) override;
    void SetColorProperties(_ColorProperty property) override;
    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t mask) override;
    bool UpdateAttributes(uint64_t mask, int64_t changed, CObject* source) override;
    bool UpdatePanel(uint64_t mask, int64_t changed, CObject* panel) override;
    void SetLayoutSheet(CLayoutSheet* sheet) override;
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) override;
    void Serialize(NxArchive&) override {}

    // ---- ICalendarObj ----
    void SetProperties(_CalendarProperty p) override;
    void GetProperties(_CalendarProperty& p) override;
    void SetFontProperties(_FontProperty f) override;
    void GetFontProperties(_FontProperty& p) override { CFontObj::GetProperties(p); }
    void SetFontName(std::u16string face) override;
    void SetFontColor(uint32_t colour) override;
    void SetFontStyle(bool bold, bool italic) override;
    void SetFontStyle(std::u16string style) override;
    void SetFontEffect(int32_t effect) override;

    // ---- layout ----
    void SetInitSize();
    void ChangeCalendarSize();
    int GetRectMargin() const { return m_pen.m_nStyle == 5 ? 0 : static_cast<int>(m_pen.m_width.x) + 10; }
    // The months' grid for the format: columns and rows of cells.
    void GetMonthGrid(int& columns, int& rows) const;
    // The cell of the month at (row, column) of the grid inside the text
    // rectangle, turned with the object; its month index beside it (-1 for
    // a cell left empty).
    CRect GetMonthCell(const CRect& text, int columns, int rows, int row, int column, int& month) const;
    void Copy(const CCalendarObj& other);
    CPoint RotatePoint(CPoint point, bool reverse) const;
    // The exchange with the older date/time form of a calendar, identified by
    // the identifiers 13140 to 13151; both leave a null object alone.
    void DateTimeToCalendar(CDateTimeObj* d);
    void CalendarToDateTime(CDateTimeObj* d);

    // The calendar formats in the order of the property record's nFormat.
    static const int IDCONVTBL[4];

    CDateTimeDraw m_DateTimeDraw;
    static CNxPanel* m_pCalendarPanel;

private:
    void ApplyPanel();
    void ClearDecoration();
};

}  // namespace ngxcore
