#pragma once
// The group: objects moved, scaled, turned, drawn and stored as one. Resizes
// map every member from a snapshot of the rectangles taken when the group
// was formed, so that scaling there and back restores the members exactly.
#include <libxml/tree.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "base/CRect.h"
#include "objects/NxObj.h"
#include "objects/NxObjList.h"
#include "shapes/IGrpObj.h"

namespace ngxcore {

class CGrpObj : public CNxObj, public IGrpObj {
public:
    // The undo record swapped in by PlayUndoChange: common attributes and members.
    struct CUndoBuf {
        CNxObj attributes;
        CNxObjList objects;
    };

    CGrpObj();
    explicit CGrpObj(const CRect& rect);
    ~CGrpObj() override;

    // ---- INxObj ----
    void GetClassName(std::u16string& name) override { name = u"Group"; }
    bool IsAtrEnable(uint64_t groups) override { return (groups & 0x7F) != 0; }
    CGrpObj* Clone() override;
    void Draw(INxCanvas* canvas, DrawFlag flags) override;
    void DrawTrackerHandle(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, tagRECT* out,
                           bool flag) override;
    bool MoveTo(const tagRECT& rect) override;
    bool MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) override;
    bool MoveTo(int32_t dx, int32_t dy) override;
    bool Rotate(int32_t angle) override;
    int64_t QueryObject(uint32_t code, uint64_t parameter, int64_t out) override;

    // ---- CNxObj ----
    void SetRoot(Ngx* root) override;
    void SetLayoutSheet(CLayoutSheet* sheet) override;
    bool ReleaseObjects(CNxObjList& list) override;
    void UpdateLinkObj(const std::u16string& text, uint32_t linkID) override;
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    void Serialize(NxArchive& ar) override;
    bool IsGroupObject() const override { return true; }

    // ---- IGrpObj ----
    bool Group(std::list<INxObj*>* objects) override;
    bool Ungroup(std::list<INxObj*>* objects) override;
    void GetNxObjects(std::list<INxObj*>* objects) override;
    void UpdateSize() override { RecalcBounds(); }

    void Add(CNxObj* obj);
    void snapAllPositions();
    void RemoveObjects();
    bool RecalcBounds();
    CGrpObj* Copy(CGrpObj* source);
    static void PlayUndoChange(CGrpObj* group, CUndoBuf* record);
    bool IsAvailable() const { return false; }

    CNxObjList m_objects;
    std::u16string m_strText;
    // The members' rectangles and the group's, as last taken.
    std::vector<CRect> m_snapRects;
    CRect m_snapGroupRect{0, 0, 0, 0};

private:
    void DeleteMembers();
};

}  // namespace ngxcore
