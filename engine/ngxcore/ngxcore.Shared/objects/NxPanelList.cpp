/*
 * Holds raw panel pointers in insertion order and deletes them together in Clear, which also nulls
 * the cached pointers held in a registry common to all lists.
 */
#include "objects/NxPanelList.h"

#include <typeindex>
#include <vector>

#include "objects/NxPanel.h"

namespace ngxcore {

namespace {

std::vector<CNxPanel**>& PanelPointers() {
    // Built on first use, so registration during static initialization works in any order.
    static std::vector<CNxPanel**> pointers;
    return pointers;
}

}  // namespace

void CNxPanelList::RegisterPanelPointer(CNxPanel** pointer) {
    if (!pointer) return;
    for (CNxPanel** p : PanelPointers())
        if (p == pointer) return;
    PanelPointers().push_back(pointer);
}

void CNxPanelList::Add(CNxPanel* panel) {
    if (panel) m_list.push_back(panel);
}

void CNxPanelList::Remove(CNxPanel* panel) {
    m_list.remove(panel);
}

CNxPanel* CNxPanelList::GetPanel(const std::type_info& type) const {
    for (CNxPanel* p : m_list)
        if (std::type_index(typeid(*p)) == std::type_index(type)) return p;
    return nullptr;
}

void CNxPanelList::Clear() {
    std::list<CNxPanel*> panels;
    // With m_list emptied first, a panel destructor that calls Remove on this list cannot
    // invalidate the loop below.
    panels.swap(m_list);
    // A panel entered twice is deleted once.
    std::vector<CNxPanel*> deleted;
    for (CNxPanel* p : panels) {
        bool seen = false;
        for (CNxPanel* d : deleted) seen = seen || d == p;
        if (seen) continue;
        deleted.push_back(p);
        delete p;
    }
    for (CNxPanel** p : PanelPointers()) *p = nullptr;
}

}  // namespace ngxcore
