#pragma once
// The engine-wide list of attribute panels (the document class's m_panels),
// in registration order. Clear deletes the panels and makes every kind forget
// its cached panel, so the next request builds a fresh one.
#include <list>
#include <typeinfo>

namespace ngxcore {

class CNxPanel;

class CNxPanelList {
public:
    CNxPanelList() = default;
    // Frees the nodes; the panels belong to Clear.
    ~CNxPanelList() = default;
    CNxPanelList(const CNxPanelList&) = delete;
    CNxPanelList& operator=(const CNxPanelList&) = delete;

    void Add(CNxPanel* panel);
    // Every entry of the panel; the panel itself stays.
    void Remove(CNxPanel* panel);
    // The first panel whose dynamic class is exactly the type; null when none.
    CNxPanel* GetPanel(const std::type_info& type) const;
    void Clear();
    bool IsEmpty() const { return m_list.empty(); }

    // Every object kind registers the static pointer in which it caches its
    // panel, so that Clear can reset it.
    static void RegisterPanelPointer(CNxPanel** pointer);

private:
    std::list<CNxPanel*> m_list;
};

}  // namespace ngxcore
