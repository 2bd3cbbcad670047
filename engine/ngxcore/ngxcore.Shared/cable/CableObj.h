#pragma once
// The cable label: a table whose grid, cell texts and lines follow one of ten
// label types, each with its own parameter record. The records of the types
// not shown keep the user's last values, and their cells wait in backup lists.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "cable/CableCellList.h"
#include "cable/CableData.h"
#include "cable/ICableObj.h"
#include "table/TableObj.h"

namespace ngxcore {

class CTextObj;
class CFontStatus;
class CTextStatus;
class NxCanvas;

class CCableObj : public CTableObj, public ICableObj {
public:
    // The most columns a repeating cable wrap may have: the table's limit.
    static constexpr int32_t kMaxRepeat = 100;
    static constexpr double kPi = 3.141592653589793;

    CCableObj();
    explicit CCableObj(const CRect& rect);
    ~CCableObj() override;

    // ---- label object ----
    void GetClassName(std::u16string& name) override { name = u"Cable"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x3F) != 0 && (groups & 0x2000) == 0; }
    CCableObj* Clone() override;
    CNxPanel* GetPanel() override;
    bool UpdateAttributes(uint64_t groups, int64_t value, CObject* panel) override;
    bool UpdatePanel(uint64_t groups, int64_t value, CObject* panel) override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive&) override {}
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    int64_t QueryObject(uint32_t code, uint64_t flags, int64_t out) override;
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool shift) override;
    void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* newRect,
                           bool shift) override;
    using CTableObj::MoveTo;
    bool MoveTo(const tagRECT& rect) override;
    bool Rotate(int32_t angle) override;
    void InitCable() override;
    bool IsCableObject() const override { return true; }

    // ---- cable-label interface ----
    void SetProperties(const _CableProperty& property) override;
    void GetProperties(_CableProperty& property) override;
    void SetTextControl(int32_t control) override { SetCellTextStatus(0x20, control); }
    void SetTextVertical(bool on) override { SetCellTextStatus(0x10, on ? 1 : 0); }
    void SetTextHAlign(int32_t align) override { SetCellTextStatus(0x01, align); }
    void SetTextVAlign(int32_t align) override { SetCellTextStatus(0x02, align); }
    void SetTextCharSpace(int32_t space) override { SetCellTextStatus(0x04, space); }
    void SetTextLineSpace(int32_t space) override { SetCellTextStatus(0x08, space); }
    // The extent of a text as the canvas lays it out in the given font; (0, 0) without a canvas.
    CSize GetDrawTextSize(INxCanvas* canvas, std::u16string text, tagLOGFONT* font);
    ITableCell* GetCableCellAt(tagPOINT point, ITableObj::CellSide side) override {
        return GetCellAt(CPoint(point), side);
    }
    // The cable label neither takes nor gives the table's record.
    void SetProperties(const _TableProperty&) override {}
    void GetProperties(_TableProperty&) const override {}

    // ---- construction and layout (new labels) ----
    static bool GetDefultFontName(std::u16string& name);
    void DefaultCableSize(const CRect& rect);
    void InitGeneral() { SetupType(GENERAL); }
    void InitFacePlate() { SetupType(FACEPLATE); }
    void InitSelfLami() { SetupType(SELFLAMI); }
    void InitHeatShrink() { SetupType(HEATSHRINK); }
    void InitCableWrap() { SetupType(CABLEWRAP); }
    void InitCableFlag() { SetupType(CABLEFLAG); }
    void InitPatchpanel() { SetupType(PATCHPANEL); }
    void InitPunchDown() { SetupType(PUNCHDOWN); }
    void InitPVCTube() { SetupType(PVCTUBE); }
    void InitFLeLabel() { SetupType(DIECUTFLAG); }
    void InsertCellObject();
    void InsertPunchDownCellNumber();

    // ---- copying ----
    CCableObj* Copy(const CCableObj& source);

    // ---- common updates ----
    void UpdateLabelType(uint32_t type);
    uint32_t GetLabelType() const { return m_LabelType; }
    void UpdateTextOrientation(bool on);
    void ChangeCellOrientation(CTextObj* text, bool on, int angle);
    void UpdateFontSize(uint32_t size, bool storeOnly);
    void UpdateFontName(const std::u16string& name, bool storeOnly);
    void RefreshFont();
    void UpdateAutoLen(bool on);
    void ChangeCellTextStyle();
    void SetTextStyle(CTextObj* text);
    void AdjustHeight();
    void ResizeTextObj();
    void BackupObjSize(uint32_t type);
    void SynchroObjectSize(const CRect& rect);
    CPoint DiffPoint(CPoint point, CPoint reference) const;
    bool GetCellTextSize(CPoint, CSize&) const { return false; }

    // ---- type-specific updates ----
    void UpdateBlockLength(uint32_t length);
    void UpdateMultipliers(const uint32_t* multipliers);
    void UpdateSeparator(CCablePatchpanelData::Separator_type separator);
    void SelectSeparatorLogpen(CCablePatchpanelData::Separator_type separator);
    void UpdateReverse(bool reverse);
    void ChangeCellReverse();
    void UpdateBlockSize(CSize blocks);
    void UpdateFlagLength(uint32_t length);
    void UpdateFlagDim(uint32_t diameter);
    void UpdateFlagLayout(bool on);
    void UpdateFlagLayout_CableFlag(bool on);
    void InsertLineObj(CTableCell* cell);
    void UpdateCenterMargin(int margin);
    void UpdateFlagLayout_FLeLabel(bool on);
    void UpdateWrapRepeat(bool on);
    uint32_t RepeatCount() const;
    void UpdateRepeatCellAssign(uint32_t count);
    void UpdateWrapUOM(CCableWrapData::UOM_type unit, CCableWrapData::AWG_type gauge);
    void UpdateWrapDia(uint32_t diameter);
    static uint32_t GetAWGLen(uint32_t index);
    void UpdatePunchDownBlockType(uint32_t blockType);
    void UpdatePunchDownSequenceType(CCablePunchDownData::SequenceType sequence);
    void UpdatePunchDownStartValue(uint32_t value);
    CSize PuchDownBlockSize() const;
    void CellTextAlignDigit(char16_t pad);

    // ---- editing ----
    void InsClm(CPoint at, uint32_t count, uint32_t width) { InsLines(true, at, count, width); }
    void InsRow(CPoint at, uint32_t count, uint32_t height) { InsLines(false, at, count, height); }
    void DelClm(CPoint at, uint32_t count) { DelLines(true, at, count); }
    void DelRow(CPoint at, uint32_t count) { DelLines(false, at, count); }
    virtual void UpdateCellAssign();
    virtual bool MoveHandleToBase(int32_t handle, CPoint point, SelectMode mode, bool update, bool shift);
    void MoveLRGrid_CableFlag(int32_t handle, CPoint point, int* delta) { MoveOuterFlagGrid(true, handle, point, delta); }
    void MoveCenterGrid_CableFlag(int32_t handle, CPoint point, int* delta) {
        MoveInnerFlagGrid(true, handle, point, delta);
    }
    void MoveBottomTopGrid_FLeLabel(int32_t handle, CPoint point, int* delta) {
        MoveOuterFlagGrid(false, handle, point, delta);
    }
    void MoveCenterGrid_FLeLabel(int32_t handle, CPoint point, int* delta) {
        MoveInnerFlagGrid(false, handle, point, delta);
    }
    INxObj* CreateLinkObject(CNxObj* parent);
    bool RefreshLinkID(Ngx* document);
    bool CheckLinkID() const;
    bool GetLinkParentID(uint32_t& id) const;
    bool RemoveChildLinkObj();
    bool IsMergeField(CNxObj* object) const;

    // ---- painting ----
    virtual void DrawCellRect(NxCanvas* canvas, CRect cell, DrawFlag flags, const tagLOGPEN& pen, CPoint* last);
    virtual void DrawDevRect(NxCanvas* canvas, CRect cell, DrawFlag flags, const tagLOGPEN& pen, CPoint* last);
    virtual void DrawRect_Patchpanel(NxCanvas* canvas, CRect device, CSize band, CPoint* last);
    virtual void DrawRect_Punchdown(NxCanvas* canvas, CRect device, CSize band, CPoint* last);

    // The record of a type, or null for a value outside the ten.
    ICableData* Record(uint32_t type) { return m_Records.Record(type); }
    CCableCellList* Backup(uint32_t type) { return type < kCableTypeCount ? &m_CellBackups[type] : nullptr; }
    // The label's length along its text and across it.
    int LengthAlong(const CRect& r) const { return NormalAngle() % 180 == 0 ? r.Width() : r.Height(); }
    int LengthAcross(const CRect& r) const { return NormalAngle() % 180 == 0 ? r.Height() : r.Width(); }

    uint32_t m_LabelType = GENERAL;
    std::u16string m_FontName;
    bool m_bPrinterFont = true;
    ICableData* m_pCableData = nullptr;  // one of m_Records, not owned
    CCableRecords m_Records;
    CCableCellList* m_pCellBackup = nullptr;  // one of m_CellBackups, not owned
    CCableCellList m_CellBackups[kCableTypeCount];
    uint32_t m_CellLinkID = 0;

    static CNxPanel* m_pCablePanel;
    // The temporary one-column clone a cable wrap measures its repeat count
    // on while it moves; null otherwise, so that the clone's own move makes
    // no clone of its own.
    static CCableObj* tempObj;

private:
    // The per-type table: counts, pen, autoSize and keepSize, the saved
    // rectangle, the record and the backup list.
    void SetupType(uint32_t type);
    // Applies one field of a text status to every cell text.
    void SetCellTextStatus(int64_t field, int32_t value);
    // Font and text-status updates of one text, with its document detached meanwhile.
    void ApplyFont(CTextObj& text, int64_t fields, const std::u16string& face, uint32_t size);
    void ApplyAlignment(CTextObj& text, int32_t hAlign, int32_t vAlign);
    void TurnText(CTextObj& text, int angle, bool vertical);
    // Removes the linked copies of the cells and clears the links.
    void RemoveLinkedCopies();
    // The patch-panel column widths from a block length and the multipliers.
    void SetBlockWidths(uint32_t length, const int32_t* multipliers, bool reverse);
    // The block widths from a length and the record's multipliers, with the rectangle and cells after them.
    void ApplyBlockWidths(uint32_t length);
    // The flag halves, the wrap part and the linked second half from the record.
    void CompleteCableFlag();
    // The grid rebuilt from 0 with the widths of the current grid taken in reverse order.
    void ReverseColumnWidths();
    void RebuildPunchDown();
    // The wrap length for a unit of measure (applied through MoveTo).
    void ApplyWrapUnit(uint32_t unit, uint32_t diameter, uint32_t gauge);
    void TakeFlagGeometry();
    void SetFlagColumns(uint32_t diameter);
    void InsLines(bool columns, CPoint at, uint32_t count, uint32_t size);
    void DelLines(bool columns, CPoint at, uint32_t count);
    void MoveOuterFlagGrid(bool columns, int32_t handle, CPoint point, int* delta);
    void MoveInnerFlagGrid(bool columns, int32_t handle, CPoint point, int* delta);
    void UpdateFlagLayoutAxis(bool columns, bool on);
    bool FlagGridReady(bool columns) const;
};

}  // namespace ngxcore
