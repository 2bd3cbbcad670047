#include "IGroupObjIOS.h"

#include "KindWrapper.h"
#include "shapes/IGrpObj.h"

#include <list>

using ngxcore::INxObj;

void IGroupObjIOS::Initialize(INxObj* object) {
    INxObjIOS::Initialize(object);
    pGroupObj = KindOf<ngxcore::IGrpObj>(getObject());
}

std::shared_ptr<INxObjIOS> IGroupObjIOS::clone() {
    return CloneAsKind<IGroupObjIOS>(pGroupObj);
}

bool IGroupObjIOS::group(const std::vector<std::shared_ptr<INxObjIOS>>& objects) {
    if (!pGroupObj) return false;
    std::list<INxObj*> list;
    for (const auto& o : objects)
        if (o && o->getObject()) list.push_back(o->getObject());
    if (!pGroupObj->Group(&list)) return false;
    handedOver();
    return true;
}

std::vector<INxObj*> IGroupObjIOS::ungroup() {
    if (!pGroupObj) return {};
    std::list<INxObj*> list;
    if (!pGroupObj->Ungroup(&list)) return {};
    // The engine destroyed the group with its last member released, and every
    // wrapper of it has let go of it already.
    Initialize(nullptr);
    return {list.begin(), list.end()};
}

std::vector<std::shared_ptr<INxObjIOS>> IGroupObjIOS::objects() {
    std::vector<std::shared_ptr<INxObjIOS>> out;
    if (!pGroupObj) return out;
    std::list<INxObj*> list;
    pGroupObj->GetNxObjects(&list);
    for (INxObj* member : list)
        if (auto wrapper = objectWithCoreObject(member)) out.push_back(std::move(wrapper));
    return out;
}

void IGroupObjIOS::updateSize() {
    if (pGroupObj) pGroupObj->UpdateSize();
}
