#pragma once
// The label object that shows one date or time of day, fixed or taken from
// the clock when drawn (optionally moved by a period), in a frame that is
// fixed (the text shrinks into it) or follows the text. It also stands
// inside text runs as a date/time field.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CRect.h"
#include "datetime/DateTimeDraw.h"
#include "datetime/IDateTimeObj.h"
#include "fonts/objects/FontObj.h"

namespace ngxcore {

class CDateTimePanel;
class CNgxCtrl;
class NxArchive;

class CDateTimeObj : public CFontObj, public IDateTimeObj {
public:
    CDateTimeObj();
    // Type 2 makes a calendar-mode object; the document inserts with 0.
    CDateTimeObj(const CRect& rect, int type);
    ~CDateTimeObj() override = default;

    // ---- INxObj / CNxObj / CFontObj ----
    void GetClassName(std::u16string& name) override { name = u"DateTime"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x312F) != 0; }
    INxObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* out,
                           bool flag) override;
    bool MoveTo(const tagRECT& rect) override;
    using CFontObj::MoveTo;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    void GetText(std::u16string& text, bool) const override { text = FormattedText(); }
    void SetDrawProperties(_DrawProperty property) override;
    void GetDrawProperties(_DrawProperty& property) override { CNxObj::GetDrawProperties(property); }
    CNxPanel* GetPanel() override;
    bool CopyAttributes(CNxObj* source, uint64_t mask) override;
    bool UpdateAttributes(uint64_t mask, int64_t changed, CObject* source) override;
    bool UpdatePanel(uint64_t mask, int64_t changed, CObject* panel) override;
    void SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) override;
    void Serialize(NxArchive&) override {}
    void SetFontInfo(CNxFontInfo& font) override;
    // As the field of a text run: the run sizes the field before measuring.
    void InitSize() override { SetInitSize(); }
    bool IsMBCodeIncluded() const override;

    // ---- IDateTimeObj ----
    void SetProperties(_DateTimeProperty p) override;
    void GetProperties(_DateTimeProperty& p) override;
    void SetTextProperties(_TextProperty t) override;
    void GetTextProperties(_TextProperty& t) override;
    void GetFontProperties(_FontProperty& p) override { CFontObj::GetProperties(p); }
    void SetFontProperties(_FontProperty f) override;
    void SetFontSize(int32_t size) override;
    void SetFontName(std::u16string face) override;
    void SetFontColor(uint32_t colour) override;
    void SetFontStyle(bool bold, bool italic) override;
    void SetFontStyle(std::u16string style) override;
    void SetFontEffect(int32_t effect) override;
    std::u16string GetFormatString(bool isDate, int32_t index) override {
        return CDateTimeDraw::GetDisplayFormatString(isDate, index);
    }
    int32_t GetFormatCount(bool isDate) override { return CDateTimeDraw::GetFormatCount(isDate); }
    std::u16string GetDateString(int32_t index, int32_t year, int32_t month, int32_t day) override;
    std::u16string GetTimeString(int32_t index, int32_t hour, int32_t minute) override;

    // ---- sizing ----
    void SetInitSize();
    void SetStringRect(CRect& rect, CNxFontInfo& font);
    void ChangeObjSize(const CRect* previous);
    int GetRectMargin() const { return m_pen.m_nStyle == 5 ? 0 : static_cast<int>(m_pen.m_width.x) + 10; }
    // Takes the multi-byte font's face and character set into font when the
    // text needs them and font is a single-byte one.
    bool ChangeMBFont(CNxFontInfo& font);
    std::u16string FormattedText() const;
    // The text the object shows, formatted afresh.
    std::u16string GetFormatString() const { return FormattedText(); }
    // point turned about the centre of the object by its angle, or back by it.
    CPoint RotatePoint(CPoint point, bool reverse) const;
    // The frame proportions of the older calendar identifiers on this object's
    // rectangle: twice the cross size along for the odd ones (limited to the
    // printable area), ten times for the even ones.
    void ChangeCalendarSize();
    void Copy(const CDateTimeObj& other);

    CDateTimeDraw m_DateTimeDraw;
    static CNxPanel* m_pDateTimePanel;

private:
    void ApplyPanel();
    void ClearDecoration();
    // Resizes unless the object lies in a document in calendar mode.
    void ResizeIfFree();
    // A measuring run of the text in font, as the sizing measures it.
    void Measure(CNxFontInfo& font, int& along, int& across);
    void DrawMarker(NxCanvas* canvas, DrawFlag flags);
};

}  // namespace ngxcore
