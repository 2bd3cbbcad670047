#pragma once
// The class registry: the one table that ties the storable object classes to
// their element names and namespaces. The names of all kinds are fixed here;
// each kind binds its class, its creators and its cached panel from its own
// file, with a static NxObjKindRegistration.
#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "base/CRect.h"
#include "objects/NxPanelList.h"

namespace ngxcore {

class CNxObj;
class CNxPanel;

struct tagNGXTAG {
    const char* prefix;
    const char* uri;
    const char* element;
    const char* className;
};

// The storable classes with their names, in registration order.
extern const int kNgxTagCount;
// The row of a class name in the name table, or null.
const tagNGXTAG* FindNgxTagRow(const std::string& className);

using NxObjCreator = CNxObj* (*)();
using NxObjRectCreator = CNxObj* (*)(const CRect&);

// Exact run-time class -> its entry; filled as the kinds register.
std::map<std::type_index, tagNGXTAG>& NgxTagRegistry();
extern std::map<std::type_index, tagNGXTAG>& g_ngxTag;

class CNxObjRegistry {
public:
    // Binds a class to the row of its name; false (nothing bound) for a name
    // outside the table or one already bound.
    static bool RegisterClass(const std::type_info& type, const char* className, NxObjCreator create);
    // A kind's insert command: a constructor with the first rectangle.
    static void RegisterInsert(uint32_t insertId, NxObjRectCreator create);
    // A kind's constructor with a rectangle, for the document's own creation.
    static void RegisterRectCreator(const char* className, NxObjRectCreator create);

    static const tagNGXTAG* FindByType(const std::type_info& type);
    static const tagNGXTAG* FindByElement(const char* localName, const char* uri);
    static NxObjCreator FindCreator(const std::string& className);
    // Class name -> creator of an empty object of the class.
    static std::map<std::string, NxObjCreator>& CreatorMap();
    static CNxObj* CreateInsertObject(uint32_t insertId, const CRect& rect);
    static CNxObj* CreateObject(const std::string& className, const CRect& rect);
};

template <typename T>
CNxObj* createInstance() {
    return new T();
}

// Registers a kind when its file's statics are built:
//   static NxObjKindRegistration<CRectObj> reg("CRectObj", &CRectObj::m_pRectPanel);
// The engine library takes every object file, so every kind is registered
// there; a program linking the area archives registers the kinds whose files
// it links.
template <typename T>
struct NxObjKindRegistration {
    explicit NxObjKindRegistration(const char* className, CNxPanel** panel = nullptr,
                                   NxObjRectCreator createInRect = nullptr, uint32_t insertId = 0);
};

template <typename T>
NxObjKindRegistration<T>::NxObjKindRegistration(const char* className, CNxPanel** panel,
                                                NxObjRectCreator createInRect, uint32_t insertId) {
    CNxObjRegistry::RegisterClass(typeid(T), className, &createInstance<T>);
    if (createInRect) {
        CNxObjRegistry::RegisterRectCreator(className, createInRect);
        if (insertId) CNxObjRegistry::RegisterInsert(insertId, createInRect);
    }
    if (panel) CNxPanelList::RegisterPanelPointer(panel);
}

}  // namespace ngxcore
