#pragma once
// The date/time, calendar and arranged-text kinds register themselves from
// their objects' files, and the page background gets its pattern maker from
// the pattern's file; tests link the areas piecemeal, so they name each class
// here to have its file linked in.
#include "arrange/ArrangeObj.h"
#include "arrange/UserPatternObj.h"
#include "datetime/CalendarObj.h"
#include "datetime/DateTimeObj.h"

#include <typeinfo>

namespace bridge_test {

inline void LinkStampKinds() {
    [[maybe_unused]] static const std::type_info* volatile named;
    for (const std::type_info* kind : {&typeid(ngxcore::CDateTimeObj), &typeid(ngxcore::CCalendarObj),
                                       &typeid(ngxcore::CArrangeObj), &typeid(ngxcore::CUserPatternObj)})
        named = kind;
}

}  // namespace bridge_test
