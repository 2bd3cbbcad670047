// Making new objects for the insert commands, with a first rectangle inside
// the printable area below or beside what the page already holds.
#include <algorithm>
#include <string>
#include <typeinfo>

#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "objects/NxObj.h"
#include "objects/NxObjRegistry.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

// typeid of a reference looks up the object's run-time class; a class absent from the registry
// gives an empty name, which matches none of the comparisons below.
std::string KindName(CNxObj& obj) {
    const tagNGXTAG* tag = CNxObjRegistry::FindByType(typeid(obj));
    return tag && tag->className ? std::string(tag->className) : std::string();
}

}  // namespace

INxObj* Ngx::CreateObject(INxObj::ObjectType type, const tagRECT* rect) {
    const int32_t kind = static_cast<int32_t>(type);
    if (kind == 2 || kind == 3) {
        const CRect r = rect ? CRect(*rect) : CRect(GetInitialPosition(0));
        return CNxObjRegistry::CreateObject(kind == 2 ? "CRectObj" : "CPolyObj", r);
    }
    if (kind == 16) return CNxObjRegistry::CreateObject("CGrpObj", CRect(1, 1, 1, 1));
    const auto found = InsertIdMap.find(type);
    if (found == InsertIdMap.end()) return nullptr;
    CNxObj* obj = rect ? OnInsertNxObj(found->second, CRect(*rect), false) : OnInsertNxObj(found->second);
    if (obj && kind == 9) {
        // Kind 9 has to come out of the map as a cable; another class is disposed of with Remove
        // and the caller gets null, so InitCable runs on nothing else.
        if (KindName(*obj) != "CCableObj") {
            obj->Remove();
            return nullptr;
        }
        obj->SetRoot(this);
        obj->InitCable();
    }
    return obj;
}

CNxObj* Ngx::OnInsertNxObj(uint32_t insertID, const CRect& rect, bool) {
    CNxObj* obj = CNxObjRegistry::CreateInsertObject(insertID, rect);
    if (!obj) return nullptr;
    const std::string kind = KindName(*obj);
    CLayoutSheet* sheet = GetLayoutSheet();
    if (kind == "CFrameObj" && sheet && sheet->IsPortrait()) obj->m_nAngle = 90;
    if (!obj->m_pRoot && kind == "CTextObj") obj->SetRoot(this);
    return obj;
}

CNxObj* Ngx::OnInsertNxObj(uint32_t insertID) {
    CLayoutSheet* sheet = GetLayoutSheet();
    CRect r;
    tagRECT s{};
    switch (insertID) {
        case 6012:
        case 6016:
        case 6017:
            r = CRect(GetInitialPosition(6012));
            break;
        case 6007:
        case 6013: {
            // On a fixed-length sheet GetSheetRect succeeds even with no objects, so the new
            // object covers the sheet. On an auto-length sheet it reports false while nothing lies
            // inside, and the initial position is used; 6013 takes that position on auto-length
            // sheets in either case.
            const bool fitted = GetSheetRect(&s, nullptr, true);
            r = (!fitted || (insertID == 6013 && sheet && sheet->IsAuto())) ? CRect(GetInitialPosition(insertID))
                                                                             : CRect(s);
            break;
        }
        case 6020:
            r = GetSheetRect(&s, nullptr, true) ? CRect(s) : CRect(GetInitialPosition(6020));
            break;
        default:
            r = CRect(GetInitialPosition(insertID));
            break;
    }
    return OnInsertNxObj(insertID, r, false);
}

// Starts from the printable area at its unfitted length, caps the size by insertID and then looks
// for free space. For 6007 on a landscape sheet with a printable area of 5000 by 1000, the width
// becomes min(3 * 1000, 5000) = 3000. With no sheet the result has no size.
tagRECT Ngx::GetInitialPosition(uint32_t insertID) {
    tagRECT sT{};
    GetSheetRect(nullptr, &sT, false);
    const CRect s(sT);
    int64_t w = s.Width(), h = s.Height();
    const bool portrait = GetLayoutSheet() && GetLayoutSheet()->IsPortrait();
    switch (insertID) {
        case 6004:
            w = std::min<int64_t>(w, 2880);
            h = std::min<int64_t>(h, 2160);
            break;
        case 6007:
        case 6013:
            if (portrait)
                h = std::min<int64_t>(3 * s.Width(), h);
            else
                w = std::min<int64_t>(3 * s.Height(), w);
            break;
        case 6012:
            w = std::min<int64_t>(w, 2880);
            h = std::min<int64_t>(h, 720);
            break;
        default:
            w = std::min<int64_t>(w, 2160);
            h = std::min<int64_t>(h, 2160);
            break;
    }
    int64_t x = s.left, y = s.top;
    CRect within;
    if (GetWithinRect(&within, &sT) > 0) {
        // Below what is there when there is room, else beside it.
        if (within.bottom + 120 < s.bottom) {
            y = within.bottom;
            h = std::min<int64_t>(s.bottom - within.bottom, h);
        } else if (within.right + 120 < s.right) {
            x = within.right;
            w = std::min<int64_t>(s.right - within.right, w);
        }
    }
    // 6012 becomes a rectangle without height. The default kinds are made square on the shorter
    // side, which may just have been cut by the free space: 2160 by 500 becomes 500 by 500.
    if (insertID == 6012) {
        h = 0;
    } else if (insertID != 6004 && insertID != 6007 && insertID != 6013) {
        w = h = std::min(w, h);
    }
    return CRect(x, y, x + w, y + h);
}

tagRECT Ngx::GetInitialObjectPosition(INxObj::ObjectType type) {
    switch (static_cast<int32_t>(type)) {
        // 6001, 6011 and 6000 have no case of their own in GetInitialPosition, so they get the
        // same square as 0.
        case 0: return GetInitialPosition(6001);
        case 1: return GetInitialPosition(6011);
        case 4: return GetInitialPosition(6007);
        case 10: return GetInitialPosition(6013);
        case 11: return GetInitialPosition(6000);
        case 12: return GetInitialPosition(6004);
        case 13: return GetInitialPosition(6012);
        default: return GetInitialPosition(0);
    }
}

}  // namespace ngxcore
