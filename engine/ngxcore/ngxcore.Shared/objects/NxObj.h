#pragma once
// The base class of every label object: rectangle, angle, pen, brush and
// colours, locks, anchor, links, merge binding, the attribute exchange with
// the kind's panel, the property records, the decorations drawn on screen,
// handles and hit testing, and the common "objectStyle" XML.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "gdi/GdiRecords.h"
#include "objects/HandleStyle.h"
#include "objects/INxObj.h"
#include "objects/NxColor.h"
#include "objects/NxObjRect.h"

namespace ngxcore {

class CLayoutSheet;
class CNgxCtrl;
class CNxObjList;
class CNxPanel;
class CObject;
class Ngx;
class NxArchive;
class NxBitmap;
class NxCanvas;

// Hears of every label object as it is destroyed, whatever frees it: the
// engine API's wrappers stand for objects they do not own and let go of
// them. One listener for the process.
using ObjectEndListener = void (*)(const INxObj* object);
void SetObjectEndListener(ObjectEndListener listener);

class CNxObj : public virtual INxObj {
public:
    CNxObj();
    explicit CNxObj(const CRect& rect);
    ~CNxObj() override;
    CNxObj(const CNxObj&) = delete;
    CNxObj& operator=(const CNxObj&) = delete;

    // ---- INxObj ----
    void DrawHandle(INxCanvas* canvas, SelectMode mode, int32_t active) override;
    tagPOINT GetHandle(int32_t handle, SelectMode mode) override;
    void GetMoveHandleRect(int32_t handle, tagPOINT point, tagRECT& rect) override;
    int32_t GetHandleCount(SelectMode) override { return 8; }
    CRect GetHandleRect(int32_t handle, tagSIZE halfExtent, SelectMode mode) override;
    int32_t GetHandleCursor(int32_t handle, SelectMode mode) override;
    int32_t HitTest(tagPOINT point, INxCanvas* canvas, tagSIZE halfExtent, SelectMode mode) override;
    bool Intersects(const tagRECT& rect) override;
    // Whether Intersects reads nothing of the object but its rectangle and
    // its document's handle size, so that its answer stands until the
    // object tells its watcher of a change. A kind whose test reads more
    // (a shape, points, a pen) answers false, and is asked again each time.
    virtual bool IntersectsByRect() const { return true; }
    bool MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) override;
    tagPOINT GetShiftPoint(int32_t handle, tagPOINT point, SelectMode mode,
                           const tagRECT& reference) override;

    CRect GetPosition() override { return m_rect; }
    uint8_t GetAnchor() override;
    void GetClassName(std::u16string& name) override { name.clear(); }
    void GetObjectName(std::u16string& name) override { name = m_strObjectName; }
    void SetObjectName(const std::u16string& name) override { m_strObjectName = name; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x307F) != 0; }
    bool IsLock() override { return (m_nLock & 1) != 0; }
    bool IsMoveLock() override { return (m_nLock & 4) != 0; }
    uint32_t GetLinkState() override { return m_nLinkState; }
    uint32_t GetLinkID() override { return m_nLinkID; }
    INxObj* GetTopParent() override;
    INxObj* Clone() override;

    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawTracker(INxCanvas* canvas, const tagRECT& rect) override;
    void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* out,
                           bool flag) override;
    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool Rotate(int32_t angle) override;
    void Remove() override { delete this; }
    int32_t GetObjectAngle() override { return m_nAngle; }
    void Invalidate(INxCanvas* canvas) override;

    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;
    int64_t QueryObjectRect(uint32_t code, uint64_t parameter, tagRECT* rect) override;
    int64_t QueryObjectPoint(uint32_t code, uint64_t parameter, tagPOINT* point) override;
    int64_t QueryObjectNxObj(uint32_t code, INxObj* object, int64_t out) override;

    void GetText(std::u16string& text, bool) const override { text.clear(); }
    void SetText(const std::u16string&, bool) override { m_bTemplateObject = true; }
    INxObj* GetParent() override { return m_pParent; }
    void SetParent(INxObj* parent) override { m_pParent = dynamic_cast<CNxObj*>(parent); }
    void Numbering(int32_t) override {}
    uint32_t GetColor(ColorIndex index) override;
    uint32_t SetColor(ColorIndex index, uint32_t colour) override;
    bool LoadUserInformation(bool) override { return false; }
    void SetRTLMode(bool) override {}

    void SetDrawProperties(_DrawProperty property) override;
    void GetDrawProperties(_DrawProperty& property) override;
    void SetPosProperties(_PosProperty property) override;
    void GetPosProperties(_PosProperty& property) override;
    void SetColorProperties(_ColorProperty property) override;
    void GetColorProperties(_ColorProperty& property) override;
    void SetExtraProperties(_ExtraProperty property) override;
    void GetExtraProperties(_ExtraProperty& property) override;
    INgx* GetRoot() override;
    void SetDbMergeProperties(_DbMergeProperty property) override;
    void GetDbMergeProperties(_DbMergeProperty& property) override;

    // ---- virtual operations of the base class, after those of INxObj ----
    // Resets the object to the defaults around the rectangle; the flags are the kinds'.
    virtual bool Create(CRect rect, uint32_t flag1, uint32_t flag2);
    virtual void SetFormTemplate(bool on) { m_bFormTemplate = on; }
    virtual CNxPanel* GetPanel();
    virtual bool CopyAttributes(CNxObj* source, uint64_t groups);
    virtual bool UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel);
    virtual bool UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panel);
    virtual void SetRoot(Ngx* root) {
        m_pRoot = root;
        Changed();
    }
    virtual void SetLayoutSheet(CLayoutSheet* sheet);
    virtual bool SetPafLayer(CRect rect, int32_t& counter);
    virtual bool ReleaseObjects(CNxObjList&) { return false; }
    virtual void UpdateLinkObj(const std::u16string& text, uint32_t linkID);
    virtual tagLOGPEN GetLogPen() { return tagLOGPEN(m_pen); }
    virtual void SetLogPen(tagLOGPEN pen) { m_pen = pen; }
    virtual tagLOGBRUSH GetLogBrush() { return tagLOGBRUSH(m_brush); }
    virtual void SetLogBrush(tagLOGBRUSH brush, int32_t fillMethod);
    virtual std::string GetTagName();
    virtual std::string GetTagNameSpaceURI();
    virtual void OnChangeMulticolorMedia() {}
    // The paper of the page changed: an object that is still being made may
    // take the new paper's measure (1) or stay as it is (0).
    virtual int AdjustToPaper(Ngx*) { return 0; }
    virtual void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store);
    virtual void Serialize(NxArchive& ar);
    virtual void OnFinalRelease() {}
    // Branches on a kind ask the object; the base answer is "not that kind".
    virtual bool IsGroupObject() const { return false; }
    virtual bool IsTableObject() const { return false; }
    virtual bool IsCableObject() const { return false; }
    // A table's cell objects (mode 0 or no range: every cell); other kinds hold none.
    virtual bool GetCellObjects(CNxObjList&, int32_t /*mode*/, const tagRECT* /*range*/) { return false; }
    // A table's number of cells; the document refuses a table without cells.
    virtual int32_t GetCellCount() const { return 0; }
    // A symbol recomputes its size after a move to a new rectangle.
    virtual void InitSize() {}
    // A new cable label sets itself up once its document is known.
    virtual void InitCable() {}
    // Whether the text an object shows holds East Asian characters, for the
    // face of a text run that holds it; an object without text says yes.
    virtual bool IsMBCodeIncluded() const { return true; }

    // ---- other members ----
    void InitializeMember(bool withAttributes);
    CNxObj* Copy(CNxObj* source);
    std::u16string GetClassName();
    static int32_t GetMaxIDText() { return 27; }
    std::u16string GetMergeString() { return std::u16string(); }
    void SetActiveLayoutSheet();
    CNxColor GetPtColor(ColorIndex index) const;
    uint32_t GetDrawColor(ColorIndex index, NxCanvas* canvas, DrawFlag flags);
    // A new BMP image reduced to the sheet's print colours, or null.
    unsigned char* makePrintColorBitmap(unsigned char* bmp, bool freeInput) const;
    uint32_t GetAltBkColor();
    void SetSampleColor(NxCanvas* canvas);
    void AdjustRect(NxCanvas* canvas, CRect& rect);
    bool IsTextureUsed() const { return m_nFillMethod == 2; }
    bool IsPatternUsed() const { return m_nFillMethod == 1; }
    bool IsTextPatternUsed() const { return m_nFillMethod == 3; }
    bool IsImagePatternUsed() const { return m_nFillMethod == 4; }
    bool IsPatternUsed2() const { return m_brush.m_nStyle == 3 && m_brush.m_nHatch > 1; }
    void ResetLinkObj() {
        m_nLinkState = 0;
        m_nLinkID = 0;
    }
    static bool IsInsertUserInfoObj() { return false; }

    // Drawing and handle helpers.
    void DrawIconBmp(NxCanvas* canvas, tagRECT rect, int32_t position, NxBitmap* bitmap);
    void DrawIconBmp(NxCanvas* canvas, NxBitmap* bitmap, tagRECT destination, tagRECT source,
                     uint32_t transparent);
    void DrawTemplateObject(NxCanvas* canvas, int32_t unused);
    void DrawBorder(NxCanvas* canvas, tagRECT rect, bool inflate, int32_t width);
    static CRect GetPositionRect(const tagRECT& rect, const CRect& size, int32_t position);
    static CPoint GetPosition(const tagRECT& rect, int32_t position);
    void DrawTrackerHandleBase(NxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode,
                               tagRECT* out);
    void DrawPhysicalHandle(NxCanvas* canvas, const _HandleStyle& style, tagPOINT& point, int32_t kind);
    static int32_t GetHorizontalIndex(int32_t position);
    static int32_t GetVerticalIndex(int32_t position);
    static int32_t GetPosIndex(int32_t column, int32_t row);
    // Icons are drawn at s / 2 times their bitmap size.
    static int32_t IconScale(NxCanvas* canvas);

    // The enumeration name tables of the common XML.
    static const char* const m_penTable;
    static const char* const m_brushTable;
    static const char* const m_ropTable;
    static const char* const m_anchorTable;
    static const char* const m_linkTable;
    static const char* const m_flipTable;
    static const char* const m_userPatternTable;

    static CNxPanel* m_pPanel;

    // The watcher of the object's rectangle; see CNxObjRect.
    void SetWatch(INxObjWatch* watch) { m_pWatch = watch; }
    INxObjWatch* GetWatch() const { return m_pWatch; }
    void Changed() {
        if (m_pWatch) m_pWatch->ObjectChanged(*this);
    }

    CNxObjRect m_rect{*this};
    uint16_t m_nAttributeId = 0;
    std::u16string m_strMergeField;
    int32_t m_nRecordOffset = 0;
    Ngx* m_pRoot = nullptr;       // not owned
    CNxObj* m_pParent = nullptr;  // not owned
    int32_t m_nAngle = 0;
    bool m_bFormTemplate = false;
    uint32_t m_nLock = 2;  // 1 edit lock, 2 fixed layout style, 4 move lock
    std::u16string m_strObjectName;
    uint8_t m_nAnchor = 1;
    uint32_t m_nMergeTarget = 0;
    uint32_t m_nLinkState = 0;
    uint32_t m_nLinkID = 0;
    int32_t m_nFlip = 0;
    CNxPen m_pen;
    CNxBrush m_brush;
    CNxColor m_bkColor{0, 1};
    int32_t m_nFillMethod = 0;
    int32_t m_nROPMode = 13;
    uint8_t m_nArrowBgn = 0;
    uint8_t m_nArrowEnd = 0;
    bool m_bTemplateObject = false;
    int32_t m_nAdjustDraw = 2;
    int32_t m_nPafLayer = 0;

private:
    INxObjWatch* m_pWatch = nullptr;  // not owned
};

inline void CNxObjRect::Set(const tagRECT& r) {
    if (m_r == r) return;
    m_r = r;
    m_owner.Changed();
}

}  // namespace ngxcore
