#pragma once
// Tables and cable labels register their kinds from their objects' files;
// naming the classes has those files linked into a test binary.
#include "cable/CableObj.h"
#include "table/TableObj.h"

#include <typeinfo>

namespace bridge_test {

inline void LinkTableKinds() {
    [[maybe_unused]] static const std::type_info* volatile named;
    for (const std::type_info* kind : {&typeid(ngxcore::CTableObj), &typeid(ngxcore::CCableObj)})
        named = kind;
}

}  // namespace bridge_test
