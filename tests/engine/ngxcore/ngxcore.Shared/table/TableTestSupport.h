#pragma once
// Small helpers the table tests share.
#include <cstdint>
#include <vector>

#include "table/TableGrid.h"

namespace ngxcore::table_test {

inline std::vector<int32_t> Values(const CTableGrid& g) {
    return std::vector<int32_t>(g.begin(), g.end());
}

}  // namespace ngxcore::table_test
