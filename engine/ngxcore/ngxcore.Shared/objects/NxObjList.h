#pragma once
// An ordered list of label objects in drawing order (the first lies at the
// bottom). The list does not own its objects: whoever holds the list decides
// whether they are deleted.
#include <libxml/tree.h>

#include <list>
#include <map>
#include <string>

namespace ngxcore {

class CNgxCtrl;
class CNxObj;
class NxArchive;

class CNxObjList : public std::list<CNxObj*> {
public:
    CNxObjList() = default;
    virtual ~CNxObjList() = default;

    // An empty object of the class registered for the element (by local name
    // and namespace URI, whatever the prefix), or null. The caller owns it.
    static CNxObj* CreateNxObj(xmlNodePtr node);
    // Class name -> creator of an empty object of that class, one entry per
    // registered kind.
    static std::map<std::string, CNxObj* (*)()>& m_CreateInstanceMap;

    // Writes or reads the list as the "objects" child of the owner's element.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr owner, bool store);
    void Serialize(NxArchive& ar);

    // The object reading itself for this list, not yet in it; null outside a read.
    const CNxObj* ObjectBeingRead() const { return m_pBeingRead; }

private:
    const CNxObj* m_pBeingRead = nullptr;
};

}  // namespace ngxcore
