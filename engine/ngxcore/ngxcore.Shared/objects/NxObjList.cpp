#include "objects/NxObjList.h"

#include "objects/NxObj.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {

std::map<std::string, CNxObj* (*)()>& CNxObjList::m_CreateInstanceMap = CNxObjRegistry::CreatorMap();

CNxObj* CNxObjList::CreateNxObj(xmlNodePtr node) {
    if (!node || node->type != XML_ELEMENT_NODE || !node->ns || !node->ns->href) return nullptr;
    // The prefix a file uses does not matter, only the namespace it is bound to.
    const tagNGXTAG* tag = CNxObjRegistry::FindByElement(reinterpret_cast<const char*>(node->name),
                                                         reinterpret_cast<const char*>(node->ns->href));
    if (!tag) return nullptr;
    const auto creator = m_CreateInstanceMap.find(tag->className);
    return creator != m_CreateInstanceMap.end() && creator->second ? creator->second() : nullptr;
}

void CNxObjList::SerializeXML(CNgxCtrl& ctx, xmlNodePtr owner, bool store) {
    try {
        if (store) {
            xmlNodePtr objects = ctx.CreateNode("objects", owner, CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN]);
            if (!objects) return;
            // Every object the list holds is written, an empty one too: a line
            // is a rectangle of no height and a text may be sized to nothing,
            // and what the user made must come back when the file is opened.
            const bool flatten = ctx.FlattensWrittenObjects();
            for (CNxObj* obj : *this) {
                if (!obj) continue;
                const std::string name = obj->GetTagName();
                if (name.empty()) continue;
                xmlNodePtr element = ctx.CreateNode(name.c_str(), objects);
                if (!element) continue;
                obj->SerializeXML(ctx, element, true);
                if (flatten && !CNgxCtrl::FlattenWrittenElement(element)) ctx.RecordWriteFailure();
            }
            return;
        }
        xmlNodePtr objects = owner ? ctx.GetNode("objects", owner, 0) : nullptr;
        if (!objects) return;
        ctx.ReadObjectElements(objects, [&](xmlNodePtr child) {
            CNxObj* obj = CreateNxObj(child);
            if (!obj) return;
            m_pBeingRead = obj;
            obj->SerializeXML(ctx, child, false);
            m_pBeingRead = nullptr;
            push_back(obj);
        });
        NxObjRoot::RefreshLinksOfCurrentList(ctx.m_pNgx, *this);
    } catch (...) {
        m_pBeingRead = nullptr;
    }
}

void CNxObjList::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        uint32_t count = 0;
        for (CNxObj* obj : *this)
            if (obj) ++count;
        ar.WriteCount(count);
        for (CNxObj* obj : *this)
            if (obj) ar.WriteObject(obj);
        return;
    }
    if (CNxObj* obj = ar.ReadObject()) push_back(obj);
}

}  // namespace ngxcore
