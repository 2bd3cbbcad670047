#pragma once
// The date/time and calendar objects hand their whole settings record to
// their panel and take it from another object of their own kind.
#include <cstdint>

#include "objects/CObject.h"
#include "objects/NxObj.h"

namespace ngxcore {

// With all attributes asked for, the panel (the object's own when none is
// given) takes the object's settings; false when it is no Panel.
template <typename Panel, typename Obj>
bool CopySettingsToPanel(Obj& obj, uint64_t mask, CObject* panel) {
    auto* target = dynamic_cast<Panel*>(panel ? panel : obj.GetPanel());
    if (!target || mask != 0xFFFFFFFFu) return false;
    target->m_DateTimeDraw = obj.m_DateTimeDraw;
    return true;
}

// The settings, stored date and calendar settings of another Obj.
template <typename Obj>
bool CopySettingsFrom(Obj& obj, CNxObj* source) {
    auto* other = dynamic_cast<Obj*>(source);
    if (!other) return false;
    obj.m_DateTimeDraw = other->m_DateTimeDraw;
    return true;
}

}  // namespace ngxcore
